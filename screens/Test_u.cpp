#include "screens/Test_u.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "engine/illustration.h"
#include "screens/fonts.h"
#include "screens/looks.h"
#include "screens/pictures.h"
#include "screens/questions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Sizes the placement rules take from the controls as they were designed.
constexpr int kPanel1DesignWidth = 193;
constexpr int kPanel1Height = 58;
constexpr int kTrackBarWidth = 250;
constexpr int kSpeedButtonWidth = 97;
constexpr int kSpeedButtonHeight = 33;
constexpr int kPanel3DesignWidth = 265;
constexpr int kButton1Width = 99;
constexpr int kButton1Height = 33;
constexpr int kCaptionTop = 8;
// A 13-pixel bold caption is 16 pixels high; the rows below the captions start from that.
constexpr int kCaptionHeight = 16;
constexpr int kEditHeight = 21;
constexpr int kNumberEditWidth = 8 * 40;  // the answer area's font size times 40
constexpr int kNumberEditMaxLength = 40;
constexpr int kOptionRowHeight = 17;
constexpr int kFirstAnswerRowTop = 23;
constexpr int kSecondNumberTop = 63;
constexpr int kCountdownMs = 1000;

// The fixed texts of the screen in one language. In the gauges' labels the spaces leave room for
// the field that lies over them; the Belarusian ones keep their Latin a and c.
struct TTestScreenWords {
    QString score;     // Label6, before " 66"
    QString timeLeft;  // Label3, before " 600"
    QString task;      // Label4
    QString reserve;   // Label7, before the reserve and ")"
    QString taskText;  // Label8
    QString hint;      // SpeedButton1
    QString next;      // Button1
    QString answers;   // Label9
    QString picture;   // Label14
    QString subject;   // Label12, lines apart by CR
    QString running;   // the status line's first line during a run
};

const TTestScreenWords& Words(TLanguage language) {
    static const TTestScreenWords belarusian{
        .score = u"Сума  бaлаў:                  з"_s,
        .timeLeft = u"Запас часу:                 c з"_s,
        .task = u"Заданне          з"_s,
        .reserve = u"(max "_s,
        .taskText = u"Тэкст задання"_s,
        .hint = u"Падказка"_s,
        .next = u"Далей"_s,
        .answers = u"Вобласць адказаў"_s,
        .picture = u"Ілюстрацыя."_s,
        .subject = u"Фізіка, 8 клас.\rЭлектрычны ток. Закон Ома\rЗорыдан"_s,
        .running = u"Тэст праходзіць"_s,
    };
    static const TTestScreenWords russian{
        .score = u"Сумма баллов:         из"_s,
        .timeLeft = u"Запас времени:        с из"_s,
        .task = u"Задание        из"_s,
        .reserve = u"(макс. "_s,
        .taskText = u"Текст задания"_s,
        .hint = u"Подсказка"_s,
        .next = u"Далее"_s,
        .answers = u"Область ответов"_s,
        .picture = u"Иллюстрация."_s,
        .subject = u"Физика, 8 класс.\rЭлектрический ток. Закон Ома\rЗорыдан"_s,
        .running = u"Идет тестирование"_s,
    };
    return language == TLanguage::Russian ? russian : belarusian;
}

// The eleven bands of the mark scale, marks 0 to 10, from x1 to x2.
struct TMarkBand {
    int x1;
    int x2;
    QColor color;
};
const std::array<TMarkBand, 11> kMarkBands = {{{1, 10, kGrey},
                                               {10, 21, kBlue},
                                               {21, 45, kBlue},
                                               {45, 67, kAqua},
                                               {67, 91, kAqua},
                                               {91, 116, kLime},
                                               {116, 137, kLime},
                                               {137, 162, kYellow},
                                               {162, 183, kYellow},
                                               {183, 208, kRed},
                                               {208, 233, kRed}}};

template <typename Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font) {
    auto* label = Named(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setText(text);
    label->adjustSize();
    return label;
}

// A navy caption over a panel: its height is fixed so that what lies below it does not move
// with the font's metrics.
QLabel* NewCaption(QWidget* parent, const QString& name, const QString& text) {
    QLabel* label = NewLabel(parent, name, text, PixelFont(faces::kSansSerif, 13, true, true));
    SetTextColour(label, kNavy);
    label->resize(label->width(), kCaptionHeight);
    label->move(label->x(), kCaptionTop);
    return label;
}

QLabel* NewWrappedLabel(QWidget* parent, const QString& name) {
    auto* label = Named(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A bold label with fields lying over the runs of spaces in its text. The bitmap face the screen
// was drawn with is wider than its substitutes: a pixel more per character keeps the fields off
// the words.
QLabel* NewFieldLabel(QWidget* parent, const QString& name, const QString& text) {
    QFont font = PixelFont(faces::kSansSerif, 13, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return NewLabel(parent, name, text, font);
}

// The task counter's panel is disabled for input only: its texts keep their normal look.
void KeepEnabledLook(QWidget* widget) {
    QPalette palette = widget->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Active, r));
    }
    widget->setPalette(palette);
}

QLineEdit* NewReadOnlyEdit(QWidget* parent, const QString& name, int width) {
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setFont(PixelFont(faces::kSansSerif, 11, true));
    edit->resize(width, kEditHeight);
    return edit;
}

// A panel whose bevel lies inside a single black border line.
class TBorderedPanel final : public QFrame {
  public:
    using QFrame::QFrame;

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QFrame::resizeEvent(event);
        setFrameRect(rect().adjusted(1, 1, -1, -1));
    }
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

enum class TBorder { None, Single };

QFrame* NewPanel(QWidget* parent, const QString& name, const QColor& color, int bevel,
                 TBorder border = TBorder::None) {
    QFrame* frame = border == TBorder::Single ? new TBorderedPanel(parent) : new QFrame(parent);
    auto* panel = Named(frame, name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(bevel);
    SetBackground(panel, color);
    return panel;
}

QSlider* NewGauge(QWidget* parent, const QString& name, int maximum) {
    auto* gauge = Named(new QSlider(Qt::Horizontal, parent), name);
    gauge->setRange(0, maximum);
    gauge->setFocusPolicy(Qt::NoFocus);
    gauge->setEnabled(false);
    return gauge;
}

// The hint button's light bulb: lit, and grey for the button's disabled state.
QPixmap LightBulb(const QColor& glass, const QColor& outline) {
    QPixmap bulb(16, 16);
    bulb.fill(Qt::transparent);
    QPainter painter(&bulb);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(glass);
    QPainterPath glassShape;
    glassShape.addEllipse(QRectF(3.5, 0.5, 9, 9));
    glassShape.addRect(QRectF(5.5, 7.5, 5, 3));
    painter.drawPath(glassShape.simplified());
    painter.setBrush(QColor(160, 160, 160));
    painter.drawRect(QRectF(5.5, 10.5, 5, 3));
    painter.drawLine(QPointF(5.5, 12), QPointF(10.5, 12));
    painter.setBrush(outline);
    painter.drawRect(QRectF(6.5, 13.5, 3, 1.5));
    return bulb;
}

QIcon LightBulbIcon() {
    QIcon icon;
    icon.addPixmap(LightBulb(kYellow, Qt::black), QIcon::Normal);
    icon.addPixmap(LightBulb(QColor(220, 220, 220), kGrey), QIcon::Disabled);
    return icon;
}

// Image2: shows the illustration canvas the engine and the task pictures draw on.
class TIllustrationView final : public QWidget {
  public:
    TIllustrationView(QWidget* parent, const QImage& canvas) : QWidget(parent), canvas_(canvas) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, canvas_);
    }

  private:
    const QImage& canvas_;
};

// An option row answers a click anywhere on it, not only on its box and text.
template <typename Button>
class TOptionRow final : public Button {
  public:
    using Button::Button;

  protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

bool IsEditingKey(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
    const QString text = key->text();
    return text.isEmpty() || !text.at(0).isPrint();
}

// Keys that type no character: arrows, Home, End, Delete, Backspace, function keys, and the
// control codes of Ctrl with a letter.
bool TypesNothing(const QKeyEvent* key) {
    const QString text = key->text();
    return text.isEmpty() || !text.at(0).isPrint();
}

// A key with Alt or Meta, or with Ctrl alone, types no character on the school's Windows
// computers, whatever the text the system attaches to it here. Ctrl and Alt together are AltGr
// there, which types the layout's third character.
bool ModifierTypesNothing(const QKeyEvent* key) {
    const Qt::KeyboardModifiers held =
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return held != Qt::NoModifier && held != (Qt::ControlModifier | Qt::AltModifier);
}

// The shortcuts that edit a number field without typing into it; a paste is typed instead.
bool IsEditingShortcut(const QKeyEvent* key) {
    for (const auto shortcut : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::SelectAll,
                                QKeySequence::Undo, QKeySequence::Redo}) {
        if (key->matches(shortcut)) return true;
    }
    return false;
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Only what a number can be written with gets into a number field; `t` is the field's text.
bool AcceptsNumberCharacter(const QString& t, QChar c) {
    if (IsAsciiDigit(c)) return true;
    if (c == u'.' || c == u',') return !t.contains(u'.');
    if (c == u'-') {
        if (t.isEmpty() || t == u" "_s) return true;
        // A minus after the exponent's e.
        const qsizetype e = t.indexOf(u'e');
        return e >= 0 && e == t.size() - 1;
    }
    if (c == u'e' || c == u'E') return !t.isEmpty() && !t.contains(u'e', Qt::CaseInsensitive);
    return false;
}

bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Text that comes into a number field in one piece (a paste, an input method's text) goes in
// character by character, as if typed, so that the field's rules hold for it too.
void TypeInto(QLineEdit* field, const QString& text) {
    for (const QChar c : text) {
        if (AcceptsNumberCharacter(field->text(), c)) field->insert(QString(c));
    }
}

void PasteInto(QLineEdit* field, QClipboard::Mode mode) {
    if (field->isReadOnly()) return;
    TypeInto(field, QGuiApplication::clipboard()->text(mode));
}

// The field's own menu, its Paste typed in as well.
void ShowNumberFieldMenu(QLineEdit* field, const QPoint& at) {
    QMenu* menu = field->createStandardContextMenu();
    // The menu names its Paste in the field's own words, followed by the shortcut.
    const QString pasteName = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (!action->text().startsWith(pasteName)) continue;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, field,
                         [field] { PasteInto(field, QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

}  // namespace

TTest::TTest(IScreenFlow& flow, IResultsView& results, const TPlatform& platform,
             const TTaskBank& bank, const QString& workDir, const QRect& titleRect, QWidget* parent)
    : QWidget(parent),
      flow_(flow),
      results_(results),
      platform_(platform),
      workDir_(workDir),
      engine_(*this, platform, bank) {
    InstallScreenLooks();
    setObjectName(u"Test"_s);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFont(PixelFont(faces::kSansSerif, 11));
    SetBackground(this, palette().color(QPalette::Button));
    setGeometry(titleRect.height() > 700 ? titleRect.adjusted(50, 50, -49, -49) : titleRect);
    hide();

    CreateControls();
    PlaceFromSize(titleRect.width() > 1000);
    SpeedButton1->setEnabled(false);
    Panel1->setEnabled(false);
    Edit1->setEnabled(false);
    Edit4->setEnabled(false);
    CreateAnswerControls();
    PlaceAnswerControls();
    FillFixedTexts();
    DrawMarkScale();
    Image2->setVisible(true);

    Timer1 = Named(new QTimer(this), u"Timer1"_s);
    connect(Timer1, &QTimer::timeout, this, &TTest::Timer1Timer);
    Timer1->start(kCountdownMs);
}

void TTest::CreateControls() {
    CreateGauges();
    CreateTaskCounter();
    CreatePanels();
}

// The score and time gauges along the top; each field lies over the spaces of its label.
void TTest::CreateGauges() {
    Label6 = NewFieldLabel(this, u"Label6"_s, QString());
    Label7 = NewLabel(this, u"Label7"_s, QString(), PixelFont(faces::kSansSerif, 11, true, true));
    Label7->setAlignment(Qt::AlignRight | Qt::AlignTop);
    SetTextColour(Label7, Qt::black);
    Label5 = NewLabel(this, u"Label5"_s,
                      u"    0  1    2     3      4      5      6      7      8      9     10"_s,
                      PixelFont(faces::kSansSerif, 11));
    Image1 = Named(new QLabel(this), u"Image1"_s);
    TrackBar2 = NewGauge(this, u"TrackBar2"_s, kTestMaximum);
    TrackBar2->setTickPosition(QSlider::NoTicks);
    Edit4 = NewReadOnlyEdit(this, u"Edit4"_s, 28);

    Label3 = NewFieldLabel(this, u"Label3"_s, QString());
    Label1 = NewLabel(this, u"Label1"_s, QString(), font());
    Label2 = NewLabel(this, u"Label2"_s, u"0"_s, font());
    TrackBar1 = NewGauge(this, u"TrackBar1"_s, kTimeAllowance);
    TrackBar1->setTickPosition(QSlider::TicksAbove);
    Edit1 = NewReadOnlyEdit(this, u"Edit1"_s, 28);
}

void TTest::CreateTaskCounter() {
    Panel1 = NewPanel(this, u"Panel1"_s, kYellow, 2);
    Label4 = NewFieldLabel(Panel1, u"Label4"_s, QString());
    Edit2 = NewReadOnlyEdit(Panel1, u"Edit2"_s, 26);
    Edit3 = NewReadOnlyEdit(Panel1, u"Edit3"_s, 26);
    ProgressBar1 = Named(new QProgressBar(Panel1), u"ProgressBar1"_s);
    ProgressBar1->setTextVisible(false);
    for (QWidget* widget : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(Edit2),
                            static_cast<QWidget*>(Edit3), static_cast<QWidget*>(ProgressBar1)}) {
        KeepEnabledLook(widget);
    }
}

void TTest::CreatePanels() {
    Panel2 = NewPanel(this, u"Panel2"_s, kAqua, 4, TBorder::Single);
    Label8 = NewCaption(Panel2, u"Label8"_s, Words(language_).taskText);
    Label10 = NewWrappedLabel(Panel2, u"Label10"_s);

    Label12 = NewWrappedLabel(this, u"Label12"_s);
    Label12->setFont(PixelFont(faces::kSansSerif, 11, true));
    Label12->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetTextColour(Label12, kRed);
    Label13 = NewWrappedLabel(this, u"Label13"_s);
    // Its lines are cut to its width instead, so that a long name cannot push the class out.
    Label13->setWordWrap(false);
    Label13->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetTextColour(Label13, kRed);

    SpeedButton1 = Named(new QToolButton(this), u"SpeedButton1"_s);

    SpeedButton1->setIcon(LightBulbIcon());
    SpeedButton1->setIconSize(QSize(16, 16));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);

    Button1 = Named(new QPushButton(this), u"Button1"_s);
    Button1->setFont(PixelFont(faces::kSansSerif, 13, true, true));
    Button1->setAutoDefault(false);
    Button1->setFocusPolicy(Qt::StrongFocus);
    Button1->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &TTest::Button1Click);

    // Panel4 lies over the lower part of Label12's area.
    Panel4 = NewPanel(this, u"Panel4"_s, kAqua, 2);
    Label11 = NewWrappedLabel(Panel4, u"Label11"_s);

    Panel5 = NewPanel(this, u"Panel5"_s, palette().color(QPalette::Button), 2);
    Label9 = NewCaption(Panel5, u"Label9"_s, Words(language_).answers);

    // Silver as designed; the screen paints it lime once it is placed.
    Panel3 = NewPanel(this, u"Panel3"_s, kSilver, 4, TBorder::Single);
    Label14 = NewCaption(Panel3, u"Label14"_s, Words(language_).picture);
    Image2 = Named(new TIllustrationView(Panel3, canvas_), u"Image2"_s);
}

void TTest::PlaceFromSize(bool largeScreen) {
    PlaceGauges();
    PlaceTaskCounter();
    PlacePanels(largeScreen);
}

void TTest::PlaceGauges() {
    const int w = width();
    TrackBar1->setGeometry(w - kTrackBarWidth - 3, 40, kTrackBarWidth, 25);
    Label1->move(TrackBar1->x() + 5, 25);
    Label2->move(w - 20, 25);
    Label3->move(w - 225, 2);
    Edit1->move(Label3->x() + 120, 0);
    Label6->move(2, 2);
    Edit4->move(120, 1);
    Label7->move(216, 2);
    TrackBar2->setGeometry(3, 45, kTrackBarWidth, 20);
    Image1->setGeometry(13, 33, 233, 15);
    Label5->move(2, 20);
}

void TTest::PlaceTaskCounter() {
    Panel1->setGeometry(width() / 2 - kPanel1DesignWidth / 2, 2, width() / 4, kPanel1Height);
    ProgressBar1->setGeometry(6, 32, Panel1->width() - 12, 18);
    Label4->move(Panel1->width() / 2 - 75, 7);
    Edit2->move(Label4->x() + 68, 4);
    Edit3->move(Label4->x() + 120, 4);
}

void TTest::PlacePanels(bool largeScreen) {
    const int w = width();
    const int h = height();
    Panel2->setGeometry(5, 65, w - 10, h / 5);
    Label10->setGeometry(9, Label8->y() + Label8->height(), Panel2->width() - 21,
                         Panel2->height() - 36);
    Label10->setFont(PointFont(faces::kSansSerif, largeScreen ? 12 : 10));
    Label8->move(Panel2->width() / 2 - Label8->width() / 2 - 5, Label8->y());

    Panel4->setGeometry(5, h - 61, w - 10, 60);
    Label11->setGeometry(10, 4, Panel4->width() - 15, 52);
    Label11->setFont(PointFont(faces::kSansSerif, largeScreen ? 11 : 9));
    SpeedButton1->setGeometry(5, Panel4->y() - kSpeedButtonHeight - 5, kSpeedButtonWidth,
                              kSpeedButtonHeight);

    const int panel5Top = Panel2->y() + Panel2->height() + 5;
    Panel5->setGeometry(5, panel5Top, w - kPanel3DesignWidth - 10,
                        SpeedButton1->y() - panel5Top - 5);
    Label9->move(Panel5->width() / 2 - Label9->width() / 2, 5);
    const int panel5Right = Panel5->x() + Panel5->width();
    Button1->setGeometry(panel5Right - kButton1Width, SpeedButton1->y(), kButton1Width,
                         kButton1Height);

    Panel3->setGeometry(panel5Right + 10, Panel5->y(), w - (panel5Right + 14), Panel5->height());
    SetBackground(Panel3, kLime);
    Label14->move(Panel3->width() / 2 - Label14->width() / 2, Label8->y());
    const int imageTop = Label14->y() + Label14->height();
    Image2->setGeometry(4, imageTop, Panel3->width() - 12, Panel3->height() - imageTop - 8);
    canvas_ = QImage(Image2->size(), QImage::Format_RGB32);
    canvas_.fill(Qt::white);

    const int label12Top = Button1->y() - 4;
    Label12->setGeometry(Panel3->x(), label12Top, Panel3->width(), h - label12Top - 10);
    // Two lines fit between "Далей"'s top and the instruction panel.
    Label13->setGeometry(SpeedButton1->x() + SpeedButton1->width() + 5, Button1->y(),
                         Panel5->width() - SpeedButton1->width() - Button1->width(),
                         Panel4->y() - Button1->y() - 2);
    Label13->setFont(PointFont(faces::kSansSerif, largeScreen ? 11 : 9));
    // "Далей" stays clickable where the centred status line reaches over it.
    Button1->raise();
}

void TTest::CreateAnswerControls() {
    for (int row = 1; row <= kOptionRows; ++row) {
        auto* check = Named(new TOptionRow<QCheckBox>(Panel5), u"optionCheck%1"_s.arg(row));
        check->installEventFilter(this);
        check->hide();
        optionChecks_[row] = check;
    }
    for (int row = 1; row <= kOptionRows; ++row) {
        auto* radio = Named(new TOptionRow<QRadioButton>(Panel5), u"optionRadio%1"_s.arg(row));
        // One of the nine is marked at most; the screen does that itself, since a digit on the
        // marked one must be able to unmark it.
        radio->setAutoExclusive(false);
        radio->installEventFilter(this);
        radio->hide();
        connect(radio, &QRadioButton::clicked, this, [this, row] { RadioClicked(row); });
        optionRadios_[row] = radio;
    }
    for (int field = 1; field <= 2; ++field) {
        auto* edit = Named(new QLineEdit(Panel5), u"numberEdit%1"_s.arg(field));
        edit->setMaxLength(kNumberEditMaxLength);
        // Dropped text would pass by the field's rules.
        edit->setAcceptDrops(false);
        edit->installEventFilter(this);
        edit->hide();
        (field == 1 ? numberEdit1 : numberEdit2) = edit;
    }
    for (int field = 1; field <= 2; ++field) {
        auto* label = Named(new QLabel(Panel5), u"numberLabel%1"_s.arg(field));
        label->setTextFormat(Qt::PlainText);
        label->hide();
        (field == 1 ? numberLabel1 : numberLabel2) = label;
    }
}

void TTest::PlaceAnswerControls() {
    answerRowWidth_ = static_cast<quint16>(Panel5->width() - 11);
    answerRowPitch_ = static_cast<quint16>((Panel5->height() - kFirstAnswerRowTop) / kOptionRows);
    for (int row = 1; row <= kOptionRows; ++row) {
        const QRect place(5, kFirstAnswerRowTop + (row - 1) * answerRowPitch_, answerRowWidth_,
                          kOptionRowHeight);
        optionChecks_[row]->setGeometry(place);
        optionRadios_[row]->setGeometry(place);
    }
    const int editLeft = (Panel5->width() - kNumberEditWidth) / 2;
    numberEdit1->setGeometry(editLeft, kFirstAnswerRowTop, kNumberEditWidth, kEditHeight);
    numberEdit2->setGeometry(editLeft, kSecondNumberTop, kNumberEditWidth, kEditHeight);
    for (QLabel* label : {numberLabel1, numberLabel2}) {
        const int width = label->sizeHint().width();
        const QLineEdit* edit = label == numberLabel1 ? numberEdit1 : numberEdit2;
        label->setGeometry(editLeft - width, edit->y(), width, kEditHeight);
    }
}

void TTest::FillFixedTexts() {
    Label1->setText(u"600"_s);
    Label1->adjustSize();
    Edit1->setText(u"600"_s);
    ProgressBar1->setRange(1, kTopicCount);
    Edit2->setText(QString::number(engine_.run.taskNo));
    Edit3->setText(u"8"_s);
    Edit4->setText(QString::number(engine_.run.score));
    TrackBar2->setTickInterval(6);
    TrackBar1->setTickInterval(30);
    SayFixedTexts();
}

// The texts the language changes. Label7 keeps its right edge where the Belarusian "(max 66)"
// ends, whatever the length of its words.
void TTest::SayFixedTexts() {
    const TTestScreenWords& words = Words(language_);
    Label6->setText(words.score + u" 66"_s);
    Label6->adjustSize();
    Label3->setText(words.timeLeft + u" 600"_s);
    Label3->adjustSize();
    Label4->setText(words.task);
    Label4->adjustSize();
    // As wide as the widest reserve, 66.
    const auto widthOf = [this](const QString& text) {
        Label7->setText(text);
        return Label7->sizeHint().width();
    };
    const int reserveRight = 216 + widthOf(u"(max 66)"_s);
    const int reserveWidth = widthOf(words.reserve + u"66)"_s);
    Label7->setGeometry(reserveRight - reserveWidth, Label7->y(), reserveWidth,
                        Label7->sizeHint().height());
    Label7->setText(ReserveText(engine_.run.reserve));
    for (QLabel* caption : {Label8, Label9, Label14}) {
        caption->setText(caption == Label8   ? words.taskText
                         : caption == Label9 ? words.answers
                                             : words.picture);
        caption->resize(caption->sizeHint().width(), kCaptionHeight);
    }
    Label8->move(Panel2->width() / 2 - Label8->width() / 2 - 5, Label8->y());
    Label9->move(Panel5->width() / 2 - Label9->width() / 2, Label9->y());
    Label14->move(Panel3->width() / 2 - Label14->width() / 2, Label14->y());
    SpeedButton1->setText(words.hint);
    Button1->setText(words.next);
    Label12->setText(DisplayLines(words.subject));
}

QString TTest::ReserveText(int reserve) const {
    return Words(language_).reserve + QString::number(reserve) + u')';
}

void TTest::SetLanguage(TLanguage language) {
    if (language == language_) return;
    language_ = language;
    SayFixedTexts();
}

void TTest::DrawMarkScale() {
    QImage scale(233, 15, QImage::Format_RGB32);
    scale.fill(Qt::white);
    QPainter painter(&scale);
    painter.setPen(QPen(Qt::black, 0));
    for (const TMarkBand& band : kMarkBands) {
        painter.setBrush(band.color);
        // A band covers x1 to x2 - 1 and rows 1 to 12, outline included.
        painter.drawRect(QRect(band.x1, 1, band.x2 - band.x1 - 1, 11));
    }
    painter.end();
    Image1->setPixmap(QPixmap::fromImage(scale));
}

void TTest::SetStatusLine(const QString& text) {
    statusLine_ = text;
    // A long name shows its start and the class; the whole text is in the tooltip and the run.
    SetElidedLines(Label13, text);
}

void TTest::FormActivate() {
    // The start picture is drawn before the run re-seeds the random source.
    const int picture = platform_.random.Draw(3);
    engine_.run.startPicture =
        ReadPictureFile(workDir_ + u'/' + QString::number(picture + 1) + u".Bmp"_s, canvas_.size());
    DrawPicture(canvas_, engine_.run.startPicture, QPoint(5, 2));
    IllustrationChanged();

    const QString studentLine = StatusLine();
    SetStatusLine(Words(language_).running + u'\r' + studentLine);
    ProgressBar1->setValue(ProgressBar1->minimum());
    TrackBar2->setValue(0);
    show();
    raise();
    engine_.StartRun(studentLine, language_);
}

void TTest::FormClose() {
    if (!engine_.run.finished) engine_.FinishRun();
}

void TTest::Timer1Timer() {
    engine_.CountdownTick();
}

void TTest::Button1Click() {
    engine_.EvaluateAnswer();
}

QLineEdit* TTest::NumberEdit(int field) const {
    return field == 2 ? numberEdit2 : numberEdit1;
}

QLabel* TTest::NumberLabel(int field) const {
    return field == 2 ? numberLabel2 : numberLabel1;
}

QAbstractButton* TTest::Option(TOptionKind kind, int row) const {
    const int k = std::clamp(row, 1, kOptionRows);
    if (kind == TOptionKind::Radio) return optionRadios_[k];
    return optionChecks_[k];
}

void TTest::SetOptionText(TOptionKind kind, int row, const QString& text) {
    Option(kind, row)->setText(text);
}

void TTest::SetOptionVisible(TOptionKind kind, int row, bool visible) {
    Option(kind, row)->setVisible(visible);
}

bool TTest::IsOptionMarked(TOptionKind kind, int row) const {
    return Option(kind, row)->isChecked();
}

void TTest::SetOptionMarked(TOptionKind kind, int row, bool marked) {
    if (kind == TOptionKind::Radio && marked) {
        for (int k = 1; k <= kOptionRows; ++k) optionRadios_[k]->setChecked(false);
    }
    Option(kind, row)->setChecked(marked);
}

void TTest::FocusOption(TOptionKind kind, int row) {
    Option(kind, row)->setFocus(Qt::OtherFocusReason);
}

QString TTest::NumberEditText(int field) const {
    return NumberEdit(field)->text();
}

void TTest::SetNumberEditText(int field, const QString& text) {
    NumberEdit(field)->setText(text);
}

void TTest::SetNumberEditVisible(int field, bool visible) {
    NumberEdit(field)->setVisible(visible);
}

void TTest::FocusNumberEdit(int field) {
    // The field's text is selected, so the first key typed replaces it.
    QLineEdit* edit = NumberEdit(field);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

QString TTest::NumberLabelText(int field) const {
    return NumberLabel(field)->text();
}

void TTest::SetNumberLabelVisible(int field, bool visible) {
    NumberLabel(field)->setVisible(visible);
}

void TTest::SetTaskText(const QString& text) {
    Label10->setText(DisplayLines(text));
}

void TTest::SetInstructionText(const QString& text) {
    Label11->setText(DisplayLines(text));
}

void TTest::ShowProgress(int taskNo, int score, int reserve) {
    ProgressBar1->setValue(std::clamp(taskNo, ProgressBar1->minimum(), ProgressBar1->maximum()));
    Edit2->setText(QString::number(taskNo));
    TrackBar2->setValue(score);
    Edit4->setText(QString::number(score));
    Label7->setText(ReserveText(reserve));
}

void TTest::ShowTimeLeft(int timeLeft) {
    TrackBar1->setValue(kTimeAllowance - timeLeft);
    Edit1->setText(QString::number(timeLeft));
}

QSize TTest::IllustrationSize() const {
    return Image2->size();
}

void TTest::SetIllustrationPanelColor(const QColor& color) {
    SetBackground(Panel3, color);
}

void TTest::SetIllustrationVisible(bool visible) {
    Image2->setVisible(visible);
}

void TTest::IllustrationChanged() {
    Image2->update();
}

TQuestionAnswer TTest::Ask(const QString& text, TQuestionButtons buttons) {
    return AskQuestion(this, text, buttons);
}

void TTest::AppendProtocolLine(const QString& line) {
    results_.AppendProtocolLine(line);
}

void TTest::SetResultsHeading(const QString& heading) {
    results_.SetResultsHeading(heading);
}

void TTest::SetTestScreenEnabled(bool enabled) {
    setEnabled(enabled);
}

void TTest::ShowResults() {
    flow_.ShowResults();
}

bool TTest::eventFilter(QObject* watched, QEvent* event) {
    if (watched == numberEdit1 || watched == numberEdit2) {
        return NumberFieldEvent(static_cast<QLineEdit*>(watched), event);
    }
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == Button1) return Button1KeyPress(key);
    // Every other watched control is an option row.
    return CheckKeyPress(key);
}

bool TTest::InputKeyPress(QLineEdit* field, QKeyEvent* key) {
    if (IsEnter(key)) {
        if (field == numberEdit1 && engine_.sheet.answerKind == ansTwoNumbers) {
            FocusNumberEdit(2);
        } else {
            Button1->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        engine_.AskEarlyFinish();
        return true;
    }
    if (key->matches(QKeySequence::Paste)) {
        PasteInto(field, QClipboard::Clipboard);
        return true;
    }
    if (IsEditingShortcut(key) || TypesNothing(key)) return false;
    if (ModifierTypesNothing(key)) return true;
    return !AcceptsNumberCharacter(field->text(), key->text().at(0));
}

// Every way in which text reaches a number field keeps to the rules of its keys.
bool TTest::NumberFieldEvent(QLineEdit* field, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            return InputKeyPress(field, static_cast<QKeyEvent*>(event));
        case QEvent::ContextMenu:
            ShowNumberFieldMenu(field, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        case QEvent::MouseButtonRelease: {
            // The middle button pastes the X11 selection.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::MiddleButton ||
                !QGuiApplication::clipboard()->supportsSelection())
                return false;
            field->deselect();
            PasteInto(field, QClipboard::Selection);
            return true;
        }
        case QEvent::InputMethod: {
            auto* input = static_cast<QInputMethodEvent*>(event);
            if (input->commitString().isEmpty()) return false;
            const QString committed = input->commitString();
            // The composing text goes on as the field shows it; what is committed is typed.
            input->setCommitString(QString(), input->replacementStart(),
                                   input->replacementLength());
            field->event(input);
            TypeInto(field, committed);
            return true;
        }
        default:
            return false;
    }
}

bool TTest::CheckKeyPress(QKeyEvent* key) {
    if (IsEnter(key)) {
        Button1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        engine_.AskEarlyFinish();
        return true;
    }
    if (IsEditingKey(key)) return false;
    const QChar typed = key->text().at(0);
    if (typed < u'1' || typed > u'9') return false;
    ToggleOptionByDigit(typed.unicode() - u'0');
    return true;
}

// The digit names the row as numbered on the screen, not the stored option.
void TTest::ToggleOptionByDigit(int row) {
    if (row > engine_.sheet.optionCount) return;
    TOptionKind kind = TOptionKind::CheckBox;
    if (engine_.sheet.answerKind == ansOne) {
        kind = TOptionKind::Radio;
    } else if (engine_.sheet.answerKind != ansSeveral) {
        return;
    }
    SetOptionMarked(kind, row, !IsOptionMarked(kind, row));
    FocusOption(kind, row);
}

void TTest::RadioClicked(int row) {
    // A click never unmarks: it marks its row and unmarks the others.
    SetOptionMarked(TOptionKind::Radio, row, true);
}

bool TTest::Button1KeyPress(QKeyEvent* key) {
    if (IsEnter(key)) {
        Button1Click();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        engine_.AskEarlyFinish();
        return true;
    }
    return false;
}

// Tab and Shift+Tab go round the answer controls on view and "Далей", and never leave the screen.
bool TTest::focusNextPrevChild(bool next) {
    QList<QWidget*> chain;
    const auto add = [&chain](QWidget* widget) {
        if (widget->isVisible() && widget->isEnabled()) chain.append(widget);
    };
    for (int row = 1; row <= kOptionRows; ++row) add(optionChecks_[row]);
    for (int row = 1; row <= kOptionRows; ++row) add(optionRadios_[row]);
    add(numberEdit1);
    add(numberEdit2);
    add(Button1);
    if (chain.isEmpty()) return true;
    const qsizetype current = chain.indexOf(QApplication::focusWidget());
    const qsizetype count = chain.size();
    qsizetype target = 0;
    if (current < 0) {
        target = next ? 0 : count - 1;
    } else {
        target = (current + (next ? 1 : count - 1)) % count;
    }
    chain[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TTest::keyPressEvent(QKeyEvent* event) {
    // Keys stop here: the title screen behind must not see them.
    event->accept();
}

void TTest::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}
