#include "screens/kto_u.h"

#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

#include "screens/class_list.h"
#include "screens/fonts.h"
#include "screens/looks.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kButtonWidth = 97;
constexpr int kButtonHeight = 41;
// Entries added to the pupil list between two turns of the event loop: a long list grows in
// steps of some tens of milliseconds, so the keys never wait for it.
constexpr qsizetype kEntriesAtOnce = 20000;
// Characters of an entry the pupil list and the status line show: far more than fits on the
// screen, far fewer than a line of a megabyte, whose layout alone would stall every paint.
constexpr qsizetype kShownCharacters = 1000;

QString Shown(const QString& text) {
    return text.size() > kShownCharacters ? text.left(kShownCharacters) : text;
}

bool IsEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool IsEscape(const QKeyEvent* event) {
    return event->key() == Qt::Key_Escape;
}

// A key that types a character (letters, digits, space, Backspace, Ctrl+letter), as opposed to
// arrows, function keys and lone modifiers.
bool IsCharacterKey(const QKeyEvent* event) {
    return !event->text().isEmpty();
}

bool IsModifierKey(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return false;
    }
}

bool IsArrowKey(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true;
        default:
            return false;
    }
}

// A list box whose screen sees its keys first (and after the list's own handling) and hears of
// double clicks and of a click on the item that was already selected.
class TListBox final : public QListWidget {
  public:
    explicit TListBox(QWidget* parent) : QListWidget(parent) {}

    std::function<bool(QKeyEvent*)> onKeyPress;
    std::function<void(QKeyEvent*)> afterKeyPress;
    std::function<void()> onDoubleClick;
    std::function<void()> onSelectedItemClick;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (onKeyPress && onKeyPress(event)) return;
        if (!SelectFirstOnFreshArrow(event)) QListWidget::keyPressEvent(event);
        if (afterKeyPress) afterKeyPress(event);
    }

    void mousePressEvent(QMouseEvent* event) override {
        const QListWidgetItem* item = itemAt(event->position().toPoint());
        pressedOnSelected_ = item && item->isSelected();
        QListWidget::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        QListWidget::mouseReleaseEvent(event);
        const QListWidgetItem* item = itemAt(event->position().toPoint());
        const bool reclicked = std::exchange(pressedOnSelected_, false) && item &&
                               item->isSelected() && event->button() == Qt::LeftButton;
        if (reclicked && onSelectedItemClick) onSelectedItemClick();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        pressedOnSelected_ = false;
        QListWidget::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton && onDoubleClick) onDoubleClick();
    }

  private:
    // With nothing selected the first arrow selects the first item, wherever the list's cursor
    // was left when it took the focus.
    bool SelectFirstOnFreshArrow(QKeyEvent* event) {
        if (!IsArrowKey(event) || count() == 0 || !selectedItems().isEmpty()) return false;
        setCurrentRow(0);
        event->accept();
        return true;
    }

    bool pressedOnSelected_ = false;
};

// A button whose screen decides what its keys do; a plain push button outside a dialog would
// ignore Enter.
class TKeyButton final : public QPushButton {
  public:
    TKeyButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        setAutoDefault(false);
    }

    std::function<bool(QKeyEvent*)> onKeyPress;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (onKeyPress && onKeyPress(event)) return;
        QPushButton::keyPressEvent(event);
    }
};

// The picture of Далей: a figure walking on.
QIcon WalkingFigureIcon() {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kGreen);
    painter.drawEllipse(QPointF(11.5, 3), 2, 2);
    const QPointF neck(11, 7), hip(10, 12);
    painter.drawLine(neck, hip);
    painter.drawPolyline(QList<QPointF>{hip, {13.5, 15}, {13, 19}});
    painter.drawPolyline(QList<QPointF>{hip, {8, 15.5}, {4.5, 18}});
    painter.drawPolyline(QList<QPointF>{neck, {14, 9.5}, {16.5, 9}});
    painter.drawPolyline(QList<QPointF>{neck, {8.5, 10}, {6.5, 12.5}});
    return QIcon(pixmap);
}

// The picture of Вяртанне: a red cross, painted here because looking up the style's own icon
// searches the icon themes on disk and costs a seventh of the program's start-up.
QIcon CancelCrossIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(3, 3, 12, 12);
    painter.drawLine(12, 3, 3, 12);
    painter.end();
    return QIcon(pixmap);
}

// The colour of a label, greyed while the label is disabled.
void SetLabelColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledText);
    widget->setPalette(palette);
}

// The list keeps its colour when disabled; the selection is navy, as in Windows list boxes.
void SetListColours(QListWidget* list, const QColor& background) {
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, background);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, kNavy);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    list->setPalette(palette);
}

// Plain text only: a line of a class list is shown as it stands, never read as markup.
QLabel* MakeLabel(const QString& name, const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setText(text);
    return label;
}

QFrame* MakeBevel(const QString& name, QFrame::Shape shape, QWidget* parent) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(name);
    bevel->setFrameStyle(shape | QFrame::Sunken);
    return bevel;
}

const QString kHelpText =
    u"Для перамяшчэння паміж палямі выкарыстоўвайце мыш ці клавішу Tab (акорд Shіft+Tab). "
    u"Вылучэнне патрэбнага элемента можно рабіць клікам мышкі ці курсорнымі клавішамі. "
    u"Для выбару вылучанага элемента выкарыстоўвайце двайны клік мышкай ці клавішу \"Enter\"."_s;
const QString kHelpTextRu =
    u"Для перехода между полями используйте мышь или клавишу Tab (сочетание Shift+Tab). "
    u"Выделить нужный элемент можно щелчком мыши или клавишами со стрелками. "
    u"Чтобы выбрать выделенный элемент, дважды щелкните по нему мышью или нажмите клавишу "
    u"\"Enter\"."_s;

QString NoListsNote(TLanguage language) {
    return InLanguage(language, u"У папцы «%1» няма спісаў класаў (файлаў .kl)."_s,
                      u"В папке «%1» нет списков классов (файлов .kl)."_s);
}

}  // namespace

Tkto::Tkto(IScreenFlow& flow, const QString& workDir, const QRect& titleRect, QWidget* parent)
    : QWidget(parent), flow_(flow), workDir_(workDir) {
    InstallScreenLooks();
    setObjectName(u"kto"_s);
    hide();
    setGeometry(titleRect.x() + 50, titleRect.y() + 50, titleRect.width() - 99,
                titleRect.height() - 99);
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setFont(PointFont(faces::kSansSerif, 8));
    setFocusPolicy(Qt::NoFocus);

    entryTimer_ = new QTimer(this);
    entryTimer_->setSingleShot(true);
    entryTimer_->setInterval(0);
    connect(entryTimer_, &QTimer::timeout, this, &Tkto::ShowNextEntries);
    CreateControls(titleRect.width() > 800, titleRect.width() > 1000);
    PlaceControls(width(), height());
    Label4->setEnabled(false);
    ListBox1->setEnabled(false);
    BitBtn2->setEnabled(false);
}

void Tkto::CreateControls(bool wideTitle, bool wideText) {
    Label1 =
        MakeLabel(u"Label1"_s, QString(), PixelFont(faces::kScript, 37, true, true, true), this);
    SetLabelColour(Label1, kRed);
    Bevel1 = MakeBevel(u"Bevel1"_s, QFrame::Panel, this);
    Label3 = MakeLabel(u"Label3"_s, QString(), PixelFont(faces::kSansSerif, 16, true), this);
    Bevel4 = MakeBevel(u"Bevel4"_s, QFrame::VLine, this);
    Label4 = MakeLabel(u"Label4"_s, QString(), PixelFont(faces::kSansSerif, 16, true), this);
    for (QLabel* label : {Label3, Label4}) SetLabelColour(label, Qt::black);
    Label5 = MakeLabel(u"Label5"_s, QString(), PointFont(faces::kSansSerif, 10), this);
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label6 =
        MakeLabel(u"Label6"_s, QString(), PointFont(faces::kSansSerif, wideText ? 10 : 8), this);
    Label6->setWordWrap(true);
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetLabelColour(Label6, kNavy);

    auto* files = new TListBox(this);
    files->setObjectName(u"FileListBox1"_s);
    files->setFont(PointFont(faces::kSansSerif, wideTitle ? 12 : 10));
    SetListColours(files, kLime);
    files->onKeyPress = [this](QKeyEvent* event) { return FileListBox1KeyPress(event); };
    files->onDoubleClick = [this] { FileListBox1DblClick(); };
    files->onSelectedItemClick = [this] { FileListBox1Click(); };
    connect(files, &QListWidget::itemSelectionChanged, this, &Tkto::FileListBox1Click);
    FileListBox1 = files;

    auto* pupils = new TListBox(this);
    pupils->setObjectName(u"ListBox1"_s);
    pupils->setFont(PointFont(faces::kSansSerif, wideTitle ? 11 : 10));
    SetListColours(pupils, kAqua);
    // Two columns, filled top to bottom, scrolled sideways when the class is long.
    pupils->setFlow(QListView::TopToBottom);
    pupils->setWrapping(true);
    pupils->setUniformItemSizes(true);
    pupils->setTextElideMode(Qt::ElideNone);
    pupils->onKeyPress = [this](QKeyEvent* event) { return ListBox1KeyPress(event); };
    pupils->afterKeyPress = [this](QKeyEvent* event) {
        if (IsCharacterKey(event)) ListBox1Click();
    };
    pupils->onDoubleClick = [this] { ListBox1DblClick(); };
    connect(pupils, &QListWidget::itemSelectionChanged, this, &Tkto::ListBox1Click);
    ListBox1 = pupils;

    auto* back = new TKeyButton(QString(), this);
    back->setObjectName(u"BitBtn1"_s);
    back->setIcon(CancelCrossIcon());
    back->onKeyPress = [this](QKeyEvent* event) { return BitBtn1KeyPress(event); };
    connect(back, &QPushButton::clicked, this, &Tkto::BitBtn1Click);
    BitBtn1 = back;

    auto* onward = new TKeyButton(QString(), this);
    onward->setObjectName(u"BitBtn2"_s);
    onward->setIcon(WalkingFigureIcon());
    onward->setIconSize(QSize(20, 20));
    onward->onKeyPress = [this](QKeyEvent* event) { return BitBtn2KeyPress(event); };
    connect(onward, &QPushButton::clicked, this, &Tkto::BitBtn2Click);
    BitBtn2 = onward;

    setTabOrder(FileListBox1, ListBox1);
    setTabOrder(ListBox1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);
    Say(language_);
}

// Every fixed text of the screen in one language. The buttons keep their keys in both: Alt+В
// and Alt+Д.
void Tkto::Say(TLanguage l) {
    language_ = l;
    Label1->setText(InLanguage(l, u"Рэгістрацыя вучня"_s, u"Регистрация ученика"_s));
    Label3->setText(InLanguage(l, u"Выбар класа."_s, u"Выбор класса."_s));
    Label4->setText(InLanguage(l, u"Спіс выбранага класа."_s, u"Список выбранного класса."_s));
    Label6->setText(InLanguage(l, kHelpText, kHelpTextRu));
    FileListBox1->setToolTip(
        InLanguage(l, u"Выкарыстоўваючы мыш (ці курсорныя клавішы), выдзеліце патрэбны файл."_s,
                   u"С помощью мыши (или клавиш со стрелками) выделите нужный файл."_s));
    ListBox1->setToolTip(InLanguage(
        l, u"Выкарыстоўваючы мыш (ці курсорныя клавішы), выдзеліце патрэбнае прозвішча."_s,
        u"С помощью мыши (или клавиш со стрелками) выделите нужную фамилию."_s));
    BitBtn1->setText(InLanguage(l, u"&Вяртанне"_s, u"&Возврат"_s));
    BitBtn2->setText(InLanguage(l, u"&Далей"_s, u"&Далее"_s));
    auto* note = ListBox1->viewport()->findChild<QLabel*>(u"NoListsNote"_s);
    if (note != nullptr) note->setText(NoListsNote(l).arg(note->property("folder").toString()));
    if (width() > 0) PlaceControls(width(), height());
}

void Tkto::SetFolderLanguage(TLanguage language) {
    folderLanguage_ = language;
    if (FileListBox1->selectedItems().isEmpty()) Say(language);
}

void Tkto::PlaceControls(int width, int height) {
    Label1->adjustSize();
    Label1->move(width / 2 - Label1->width() / 2 - 5, 20);

    const QRect frame(20, 90, width - 40, height - 180);
    Bevel1->setGeometry(frame);
    Label3->adjustSize();
    Label3->move(frame.left() + 20, frame.top() + 10);

    const int listTop = Label3->y() + 30;
    const int listHeight = frame.height() - 80;
    FileListBox1->setGeometry(Label3->x(), listTop, width / 4, listHeight);
    const int dividerLeft = FileListBox1->x() + FileListBox1->width() + 20;
    Bevel4->setGeometry(dividerLeft, frame.top() + (frame.height() - listHeight) / 2, 2,
                        listHeight);
    ListBox1->setGeometry(dividerLeft + 20, listTop, frame.width() - FileListBox1->width() - 80,
                          listHeight);
    const int columnWidth = (ListBox1->width() - 2 * ListBox1->frameWidth()) / 2;
    ListBox1->setGridSize(QSize(columnWidth, ListBox1->fontMetrics().height() + 2));

    Label4->adjustSize();
    Label4->move(ListBox1->x() + (ListBox1->width() - Label4->width()) / 2, Label3->y());
    Label5->setGeometry(ListBox1->x(), ListBox1->y() + ListBox1->height() + 10, ListBox1->width(),
                        Label5->fontMetrics().height() + 4);

    const int buttonTop = height - 80;
    BitBtn1->setGeometry(frame.left(), buttonTop, kButtonWidth, kButtonHeight);
    BitBtn2->setGeometry(frame.right() + 1 - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    const int helpLeft = BitBtn1->x() + kButtonWidth + 10;
    Label6->setGeometry(helpLeft, buttonTop, BitBtn2->x() - 10 - helpLeft, 57);
}

void Tkto::FormActivate() {
    if (!filesListed_) ListClassFiles();
    EmptyPupilList();
    FileListBox1->setFocus(Qt::OtherFocusReason);
    ClearFileSelection();
    Say(folderLanguage_);
}

void Tkto::FormClose() {
    Say(folderLanguage_);
    Label4->setEnabled(false);
    SetStatusLine(QString());
    BitBtn2->setEnabled(false);
    EmptyPupilList();
    ClearFileSelection();
    FileListBox1->setFocus(Qt::OtherFocusReason);
}

// The status line is centred; one too long for it shows its start, where the file and the entry
// number stand, and the whole of it as its tooltip.
void Tkto::SetStatusLine(const QString& text) {
    Label5->setText(text);
    const bool fits = Label5->sizeHint().width() <= Label5->width();
    Label5->setAlignment((fits ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    Label5->setToolTip(fits ? QString() : text);
}

void Tkto::ListClassFiles() {
    const QSignalBlocker blocker(FileListBox1);
    FileListBox1->addItems(ClassListFiles(workDir_));
    filesListed_ = true;
    if (FileListBox1->count() == 0) ShowNoListsNote();
}

// Without a class list the pupil list stays empty for good; it says where the lists were looked
// for, so that a teacher knows where to put them.
void Tkto::ShowNoListsNote() {
    QString folder = QDir::toNativeSeparators(QDir(workDir_).absolutePath());
    // A path has no blanks to break at: it may break after each of its separators.
    folder.replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B));
    auto* note = MakeLabel(u"NoListsNote"_s, NoListsNote(language_).arg(folder), ListBox1->font(),
                           ListBox1->viewport());
    note->setProperty("folder", folder);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setContentsMargins(10, 10, 10, 10);
    // Navy though the empty list beneath it is disabled (on a list a text would take the list's
    // text colour).
    note->setForegroundRole(QPalette::WindowText);
    SetTextColour(note, kNavy);
    note->setGeometry(ListBox1->viewport()->rect());
    note->show();
}

// Without the list's signals, so that taking the selection away reads nothing and leaves Далей
// as it was.
void Tkto::ClearFileSelection() {
    const QSignalBlocker blocker(FileListBox1);
    FileListBox1->selectionModel()->clear();
}

void Tkto::EmptyPupilList() {
    entryTimer_->stop();
    classList_ = TClassListText();
    entriesShown_ = 0;
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
}

// Without the list's signals: adding entries changes no selection and reads nothing.
void Tkto::ShowNextEntries() {
    const qsizetype end = std::min(classList_.Count(), entriesShown_ + kEntriesAtOnce);
    const int firstRow = ListBox1->count();
    QStringList entries;
    entries.reserve(end - entriesShown_);
    for (; entriesShown_ < end; ++entriesShown_) entries.append(classList_.Entry(entriesShown_));
    const QSignalBlocker blocker(ListBox1);
    ListBox1->addItems(entries);
    // An entry too long to show is shown cut; the whole of it stays for the hand-over.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].size() <= kShownCharacters) continue;
        QListWidgetItem* item = ListBox1->item(firstRow + int(i));
        item->setData(Qt::UserRole, entries[i]);
        item->setText(Shown(entries[i]));
    }
    if (entriesShown_ < classList_.Count()) {
        entryTimer_->start();
    } else {
        classList_ = TClassListText();
    }
}

// The highlight alone is no choice yet: the status line keeps the name of the file.
void Tkto::HighlightFirstPupil() {
    const QSignalBlocker blocker(ListBox1);
    if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
}

QString Tkto::SelectedPupil() const {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty()) return QString();
    const QVariant whole = selected.first()->data(Qt::UserRole);
    return whole.isValid() ? whole.toString() : selected.first()->text();
}

void Tkto::FileListBox1Click() {
    BitBtn2->setEnabled(false);
    const QList<QListWidgetItem*> selected = FileListBox1->selectedItems();
    if (selected.isEmpty()) return;
    const QString name = selected.first()->text();
    Say(ListLanguage(name));
    EmptyPupilList();
    ListBox1->setEnabled(true);
    TClassListText list = ReadClassListText(QDir(workDir_).filePath(name));
    if (!list.Opened()) return;
    Label4->setEnabled(true);
    fileLabel_ = name + u", "_s;
    SetStatusLine(InLanguage(language_, u"Выбраны файл: "_s, u"Выбран файл: "_s) + fileLabel_);
    classList_ = std::move(list);
    ShowNextEntries();
}

void Tkto::FileListBox1DblClick() {
    BitBtn2->setEnabled(false);
    ListBox1->setEnabled(true);
    HighlightFirstPupil();
    ListBox1->setFocus(Qt::OtherFocusReason);
}

bool Tkto::FileListBox1KeyPress(QKeyEvent* event) {
    if (IsModifierKey(event)) return false;
    BitBtn2->setEnabled(false);
    if (IsEnter(event)) {
        // Heading enabled: a class list has been read since the screen was last reset.
        if (Label4->isEnabledTo(this)) FileListBox1DblClick();
        return true;
    }
    if (IsEscape(event)) {
        flow_.CloseRegistration();
        return true;
    }
    return false;
}

void Tkto::ListBox1Click() {
    BitBtn2->setEnabled(false);
    const QString entry = SelectedPupil();
    if (!entry.isEmpty()) SetStatusLine(Shown(fileLabel_ + entry + u'.'));
}

void Tkto::ListBox1DblClick() {
    const QString entry = SelectedPupil();
    if (entry.isEmpty()) return;
    SetStatusLine(Shown(InLanguage(language_, u"Зроблены выбар: "_s, u"Сделан выбор: "_s) +
                        fileLabel_ + entry + u'.'));
    BitBtn2->setEnabled(true);
    BitBtn2->setFocus(Qt::OtherFocusReason);
}

bool Tkto::ListBox1KeyPress(QKeyEvent* event) {
    if (IsEnter(event)) {
        ListBox1DblClick();
        return true;
    }
    if (IsEscape(event)) {
        flow_.TitleToFront();
        return true;
    }
    return false;
}

void Tkto::BitBtn2Click() {
    const QString entry = SelectedPupil();
    if (entry.isEmpty()) return;
    flow_.HandOver(PupilText(entry, fileLabel_), language_);
}

bool Tkto::BitBtn2KeyPress(QKeyEvent* event) {
    if (IsEnter(event)) {
        BitBtn2->click();
        return true;
    }
    if (IsEscape(event)) {
        flow_.CloseRegistration();
        return true;
    }
    return false;
}

void Tkto::BitBtn1Click() {
    flow_.CloseRegistration();
}

// Вяртанне passes its keys on to the pupil list's handling, except Enter, which presses it.
bool Tkto::BitBtn1KeyPress(QKeyEvent* event) {
    if (IsEnter(event)) {
        BitBtn1->click();
        return true;
    }
    if (IsEscape(event)) return ListBox1KeyPress(event);
    if (IsCharacterKey(event)) ListBox1Click();
    return false;
}

QList<QWidget*> Tkto::TabOrder() const {
    return {FileListBox1, ListBox1, BitBtn2, BitBtn1};
}

// Tab and Shift+Tab stay among this screen's own controls.
bool Tkto::focusNextPrevChild(bool next) {
    const QList<QWidget*> order = TabOrder();
    const qsizetype count = order.size();
    qsizetype at = order.indexOf(focusWidget());
    if (at < 0) at = next ? count - 1 : 0;
    for (qsizetype step = 1; step <= count; ++step) {
        QWidget* candidate = order[(at + (next ? step : count - step)) % count];
        if (candidate->isVisible() && candidate->isEnabled() &&
            (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

// Keys the controls leave alone end here, so none reaches the title screen behind.
void Tkto::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

void Tkto::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}
