#include "screens/Unit1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

#include "screens/fonts.h"
#include "screens/looks.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kEntryHeight = 16;

// A heading of a fixed size with its text centred.
QLabel* Heading(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                const QColor& colour, QSize size) {
    QLabel* label = NamedLabel(parent, name, text, font, colour);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->resize(size);
    return label;
}

}  // namespace

TForm1::TForm1(IScreenFlow& flow, TextAppender& files, const QRect& titleRect, QWidget* parent)
    : QWidget(parent), flow_(flow), files_(files) {
    InstallScreenLooks();
    setObjectName(u"Form1"_s);
    FormCreate(titleRect);
    hide();
}

void TForm1::FormCreate(const QRect& titleRect) {
    setGeometry(titleRect.x() + 50, titleRect.y() + 50, titleRect.width() - 99,
                titleRect.height() - 99);
    setAutoFillBackground(true);
    setFont(PixelFont(faces::kSansSerif, 11));
    const int W = width();
    const int H = height();

    Label2 = Heading(this, u"Label2"_s, QString(), PixelFont(faces::kTimes, 27, true, false, true),
                     kNavy, {625, 41});
    Label2->move(W / 2 - Label2->width() / 2, 20);

    const int summaryPoints = titleRect.width() > 800 ? 14 : 12;
    Label1 = Heading(this, u"Label1"_s, QString(), PointFont(faces::kTahoma, summaryPoints, true),
                     kRed, {633, 105});
    Label1->move(W / 2 - Label1->width() / 2, Label2->geometry().bottom() + 1 + 20);

    Label3 = Heading(this, u"Label3"_s, QString(), PixelFont(faces::kTimes, 19, true, true), kNavy,
                     {617, 25});
    Label3->move(W / 2 - Label3->width() / 2, Label1->geometry().bottom() + 1);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(u"ListBox1"_s);
    ListBox1->setFont(PixelFont(faces::kCourier, 13));
    ListBox1->setUniformItemSizes(true);
    const int listTop = Label3->geometry().bottom() + 1 + 10;
    ListBox1->setGeometry(20, listTop, W - 40, H - listTop - 70);

    Button1 = new QPushButton(this);
    Button1->setObjectName(u"Button1"_s);
    Button1->setFont(PixelFont(faces::kSansSerif, 16, true));
    Button1->resize(97, 41);
    Button1->move(ListBox1->geometry().right() + 1 - Button1->width(), H - Button1->height() - 20);
    Button1->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    // Takes the focus when the screen is shown, so that a key still held from the test does
    // not leave the results at once.
    Button2 = new QPushButton(this);
    Button2->setObjectName(u"Button2"_s);
    Button2->setGeometry(0, 0, 1, 1);
    Button2->installEventFilter(this);
    language_ = TLanguage::Russian;
    SetLanguage(TLanguage::Belarusian);
}

void TForm1::SetLanguage(TLanguage language) {
    if (language == language_) return;
    language_ = language;
    Label2->setText(InLanguage(language, u"Рэзультаты работы з тэсціруючай праграмай"_s,
                               u"Результаты работы с тестирующей программой"_s));
    Label3->setText(
        InLanguage(language, u"Пратакол апошняй работы"_s, u"Протокол последней работы"_s));
    Button1->setText(InLanguage(language, u"Далей"_s, u"Далее"_s));
}

void TForm1::FormActivate() {
    Button2->setFocus(Qt::OtherFocusReason);
}

void TForm1::FormClose() {
    if (filed_ == 0 || ListBox1->count() > filed_) FileProtocol();
    ListBox1->clear();
    filed_ = 0;
}

void TForm1::FileProtocol() {
    AppendProtocolLine(u" "_s);
    QStringList block{QString(42, u'-')};
    block += ProtocolLines().mid(filed_);
    // A protocol that cannot be written is passed over; the pupil goes back to the title screen.
    // One that waits for another computer goes in as soon as that one is done.
    files_.AppendLines(kProtocolFile, block);
    filed_ = ListBox1->count();
}

void TForm1::AppendProtocolLine(const QString& line) {
    auto* item = new QListWidgetItem(line, ListBox1);
    item->setSizeHint(QSize(0, kEntryHeight));
}

void TForm1::SetResultsHeading(const QString& heading) {
    // A long name shows its start and the class; the whole text is in the tooltip.
    SetElidedLines(Label1, heading);
}

void TForm1::DrawUnseen() {
    const QStringList letters{u"АБВГДЕЁЖЗИІЙКЛМНОПРСТУЎФХЦЧШЩЪЫЬЭЮЯ"_s,
                              u"абвгдеёжзиійклмнопрстуўфхцчшщъыьэюя"_s,
                              u"0123456789 .,:;-+()!?'/=%"_s};
    const QString heading = Label1->text();
    const int entries = ListBox1->count();
    Label1->setText(letters.join(u'\n'));
    for (const QString& line : letters) AppendProtocolLine(line);
    // Only the parts that show text, each on its own, so the picture drawn stays small.
    const QRect list(ListBox1->pos(), QSize(ListBox1->width(), 4 * kEntryHeight));
    for (const QRect& part :
         {Label1->geometry(), Label2->geometry(), Label3->geometry(), Button1->geometry(), list}) {
        QPixmap unseen(part.size());
        render(&unseen, QPoint(), QRegion(part));
    }
    while (ListBox1->count() > entries) delete ListBox1->takeItem(ListBox1->count() - 1);
    Label1->setText(heading);
}

QStringList TForm1::ProtocolLines() const {
    QStringList lines;
    lines.reserve(ListBox1->count());
    for (int i = 0; i < ListBox1->count(); ++i) lines.append(ListBox1->item(i)->text());
    return lines;
}

void TForm1::Button1Click() {
    flow_.CloseResults();
}

// Any key that types a character closes the screen from Далей, Esc, Backspace and Enter
// included; keys that type nothing (arrows, function keys) do not.
void TForm1::Button1KeyPress(QKeyEvent* event) {
    Button1Click();
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return QWidget::eventFilter(watched, event);
    if (watched == Button1) {
        const bool typesCharacter = !key->text().isEmpty() || key->key() == Qt::Key_Return ||
                                    key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape ||
                                    key->key() == Qt::Key_Backspace;
        if (typesCharacter) {
            Button1KeyPress(key);
            return true;
        }
        return true;
    }
    if (watched == Button2) return true;  // the placeholder has no action at all
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Keys stop here: the title screen behind must not see them.
    event->accept();
}

bool TForm1::focusNextPrevChild(bool next) {
    const QList<QWidget*> order{Button1, Button2, ListBox1};
    const qsizetype at = order.indexOf(focusWidget());
    const qsizetype count = order.size();
    const qsizetype from = at < 0 ? 0 : at;
    const qsizetype to = (from + (next ? 1 : count - 1)) % count;
    order[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
