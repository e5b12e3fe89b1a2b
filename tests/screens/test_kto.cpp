#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/cp1251.h"
#include "screens/fake_flow.h"
#include "screens/fonts.h"
#include "screens/kto_u.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The title screen behind: it counts the keys that reach it and has a field of its own that
// Tab must never reach from the registration.
class TitleStandIn final : public QWidget {
  public:
    // The field is an ordinary focusable child of the title, so if Tab ever left the
    // registration's own cycle, the focus could land here and the object name would show up in the
    // Tab test.
    TitleStandIn() {
        auto* field = new QLineEdit(this);
        field->setObjectName(u"titleField"_s);
        field->setGeometry(2, 2, 40, 20);
    }
    // Stays 0 as long as the registration keeps its keys to itself; the tests compare it with 0
    // after their key presses.
    int keys = 0;

  protected:
    // Qt passes a key event that a widget ignores on to its parent, so a key the registration lets
    // through ends up here. Accepting it stops it from travelling further.
    void keyPressEvent(QKeyEvent* event) override {
        ++keys;
        event->accept();
    }
};

// The last name ends with a full stop of its own, so a status line that closes the sentence after
// it shows two: "3. Сідараў І. С..".
const QStringList k8A{u"Іваноў Іван"_s, u"Пятроў Пётр"_s, u"Сідараў І. С."_s};
const QStringList k9B{u"Ann"_s, u"Bob"_s};

}  // namespace

// QtTest runs the private slots in the order of declaration, with init and cleanup around each
// test and around each row of a _data slot. The helpers in the plain private section are not slots
// and so are not run as tests.
class TestKto : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choosesAPupilWithKeys();
    void onwardHandsOver_data();
    void onwardHandsOver();
    void keysThatLeave_data();
    void keysThatLeave();
    void escapeInPupilListKeepsStateBehindTitle();
    void returnThenCloseResets();
    void enterInFileListNeedsAReadList();
    void unreadableFileLeavesPupilListEmpty();
    void characterKeysUndoTheChoice_data();
    void characterKeysUndoTheChoice();
    void mouseChoosesAndReclickRereads();
    void emptyClassFile();
    void fileListIsFilledOnceAndWithoutListsStaysEmpty();
    void withoutListsTheListAreaNamesTheFolder();
    void aStatusLineTooLongShowsItsStart();
    void tabCyclesWithinTheScreen_data();
    void tabCyclesWithinTheScreen();
    void noKeyReachesTheTitle();
    void layoutFitsTheTitle_data();
    void layoutFitsTheTitle();

  private:
    void WriteList(const QString& name, const QStringList& lines);
    void CreateScreen(QSize titleSize = {1024, 768});
    void ChooseFirstPupilOf8A();
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QWidget* Focus() { return QApplication::focusWidget(); }
    static QStringList Entries(const QListWidget* list);
    static void DoubleClick(QListWidget* list, int row);

    // The accessors search by object name on each call, so they follow kto_ when a test builds a
    // second screen. Renaming a control in Tkto breaks them at run time, not at compile time.
    QListWidget* Files() const { return kto_->findChild<QListWidget*>(u"FileListBox1"_s); }
    QListWidget* Pupils() const { return kto_->findChild<QListWidget*>(u"ListBox1"_s); }
    QPushButton* Onward() const { return kto_->findChild<QPushButton*>(u"BitBtn2"_s); }
    QPushButton* Back() const { return kto_->findChild<QPushButton*>(u"BitBtn1"_s); }
    QLabel* Heading() const { return kto_->findChild<QLabel*>(u"Label4"_s); }
    QString Status() const { return kto_->findChild<QLabel*>(u"Label5"_s)->text(); }

    // Held by pointer so that a test can swap in an empty folder halfway; destroying the old
    // object removes its directory with the lists in it.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TitleStandIn> title_;
    // The screen takes a reference to this object, so it has to outlive the screen. It is replaced
    // only in init, which lets calls add up over two screens built within one test.
    std::unique_ptr<FakeFlow> flow_;
    Tkto* kto_ = nullptr;
};

// Runs once, before the first screen exists, because the layout tests measure texts in the fonts
// the screen gets.
void TestKto::initTestCase() {
    InstallFontSubstitutes();
}

// Each test, and each data row, starts with a new folder holding two lists and with a flow that
// has no calls from earlier tests.
void TestKto::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    WriteList(u"8А.kl"_s, k8A);
    WriteList(u"9Б.kl"_s, k9B);
    flow_ = std::make_unique<FakeFlow>();
}

// The title goes first and takes the screen with it while the flow and the folder still exist.
// Left to the member destructors, flow_ would be destroyed before title_, as members go in reverse
// order of declaration.
void TestKto::cleanup() {
    kto_ = nullptr;
    title_.reset();
    dir_.reset();
}

// Writes a class list in the form the screen reads: one pupil a line, CP1251, ended by CR LF. An
// existing file is replaced, and an empty list of lines gives a file of zero bytes.
void TestKto::WriteList(const QString& name, const QStringList& lines) {
    QFile file(dir_->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& line : lines) file.write(EncodeCp1251(line + u"\r\n"_s));
}

void TestKto::CreateScreen(QSize titleSize) {
    title_ = std::make_unique<TitleStandIn>();
    // The size must be set before the screen is built, because the constructor is given
    // title_->rect() and the layout tests expect a geometry derived from it.
    title_->setGeometry(QRect(QPoint(0, 0), titleSize));
    kto_ = new Tkto(*flow_, dir_->path(), title_->rect(), title_.get());
    title_->show();
    // Keys sent without a target go to the focus widget, and there is one only while a window of
    // the application is active; hence the wait.
    QApplication::setActiveWindow(title_.get());
    QVERIFY(QTest::qWaitForWindowActive(title_.get()));
    // Showing a parent also shows its children unless they were hidden explicitly. This makes sure
    // the title does not bring up the registration by itself.
    QVERIFY(!kto_->isVisible());
    kto_->show();
    kto_->FormActivate();
}

// Down selects 8А.kl and reads it, the first Enter moves to the pupil list with entry 1
// highlighted, the second Enter chooses that entry. Afterwards the four controls are enabled and
// the focus is on Далей, which several tests take as their starting point.
void TestKto::ChooseFirstPupilOf8A() {
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    QCOMPARE(Focus(), Onward());
}

void TestKto::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // With a null target QTest sends the key where a user's key press would go, normally the focus
    // widget, so a wrong focus makes a test fail. The cast picks the QWidget overload; a bare
    // nullptr would also match the one for QWindow.
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

QStringList TestKto::Entries(const QListWidget* list) {
    QStringList entries;
    for (int row = 0; row < list->count(); ++row) entries << list->item(row)->text();
    return entries;
}

// What a real double click delivers: press, release, press, double click, release.
void TestKto::DoubleClick(QListWidget* list, int row) {
    // A list's mouse events arrive at its viewport, and visualItemRect gives its rectangle in
    // viewport coordinates, so the two belong together.
    QWidget* viewport = list->viewport();
    const QPoint centre = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centre);
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre);
}

void TestKto::choosesAPupilWithKeys() {
    CreateScreen();
    // The starting state: no file is read, so the pupil list and its heading are disabled and the
    // keys go to the file list.
    QCOMPARE(Focus(), Files());
    QVERIFY(!Pupils()->isEnabled());
    QVERIFY(!Heading()->isEnabled());

    // Moving the highlight is enough to read a file, no Enter is needed. The entries get their
    // numbers from the screen; the file holds bare names.
    Press(Qt::Key_Down);
    QCOMPARE(Status(), u"Выбраны файл: 8А.kl, "_s);
    QCOMPARE(Entries(Pupils()),
             (QStringList{u"1. Іваноў Іван"_s, u"2. Пятроў Пётр"_s, u"3. Сідараў І. С."_s}));
    QVERIFY(Pupils()->isEnabled());
    QVERIFY(Heading()->isEnabled());
    QVERIFY(!Onward()->isEnabled());

    // The first entry is only highlighted: the status line still names the file.
    Press(Qt::Key_Return);
    QCOMPARE(Focus(), Pupils());
    QCOMPARE(Pupils()->currentRow(), 0);
    QVERIFY(Pupils()->item(0)->isSelected());
    QCOMPARE(Status(), u"Выбраны файл: 8А.kl, "_s);

    // Entry 1 is already current, so one Down leads to entry 2. The status line now names the
    // pupil, but Далей stays disabled until Enter confirms the choice.
    Press(Qt::Key_Down);
    QCOMPARE(Status(), u"8А.kl, 2. Пятроў Пётр."_s);
    QVERIFY(!Onward()->isEnabled());

    Press(Qt::Key_Return);
    QCOMPARE(Status(), u"Зроблены выбар: 8А.kl, 2. Пятроў Пётр."_s);
    QVERIFY(Onward()->isEnabled());
    QCOMPARE(Focus(), Onward());

    // What is handed over is put together from the entry without its number and the file name up
    // to its dot: "2. Пятроў Пётр" and "8А.kl" give "Пятроў Пётр (8А)".
    Press(Qt::Key_Return);
    QCOMPARE(flow_->calls, QStringList{u"HandOver"_s});
    QCOMPARE(flow_->handedOver, QStringList{u"Пятроў Пётр (8А)"_s});
}

void TestKto::onwardHandsOver_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << u"enter"_s;
    QTest::newRow("Space") << u"space"_s;
    QTest::newRow("click") << u"click"_s;
}

void TestKto::onwardHandsOver() {
    QFETCH(QString, how);
    CreateScreen();
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);  // 9Б
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    QCOMPARE(Focus(), Onward());
    if (how == u"enter") Press(Qt::Key_Return);
    if (how == u"space") Press(Qt::Key_Space);
    if (how == u"click") QTest::mouseClick(Onward(), Qt::LeftButton);
    // Comparing the whole list also catches a second hand-over from the same key or click.
    QCOMPARE(flow_->handedOver, QStringList{u"Ann (9Б)"_s});
}

// Two outcomes are told apart: CloseRegistration gives the registration up, TitleToFront only
// brings the title forward and leaves the screen's state as it is. Which one Esc causes depends on
// the control that has the focus.
void TestKto::keysThatLeave_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("call");

    QTest::newRow("Esc in the file list closes")
        << u"FileListBox1"_s << int(Qt::Key_Escape) << u"CloseRegistration"_s;
    QTest::newRow("Esc in the pupil list keeps the screen")
        << u"ListBox1"_s << int(Qt::Key_Escape) << u"TitleToFront"_s;
    QTest::newRow("Esc on Далей closes")
        << u"BitBtn2"_s << int(Qt::Key_Escape) << u"CloseRegistration"_s;
    QTest::newRow("Enter on Вяртанне closes")
        << u"BitBtn1"_s << int(Qt::Key_Return) << u"CloseRegistration"_s;
    QTest::newRow("Space on Вяртанне closes")
        << u"BitBtn1"_s << int(Qt::Key_Space) << u"CloseRegistration"_s;
    QTest::newRow("Esc on Вяртанне keeps the screen")
        << u"BitBtn1"_s << int(Qt::Key_Escape) << u"TitleToFront"_s;
}

void TestKto::keysThatLeave() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, call);
    CreateScreen();
    // A disabled control cannot take the focus. With a pupil chosen, the pupil list and Далей are
    // enabled too, so each row can put the focus on its control.
    ChooseFirstPupilOf8A();
    kto_->findChild<QWidget*>(control)->setFocus(Qt::OtherFocusReason);
    Press(Qt::Key(key));
    QCOMPARE(flow_->calls, QStringList{call});
    QVERIFY(flow_->handedOver.isEmpty());
}

void TestKto::escapeInPupilListKeepsStateBehindTitle() {
    CreateScreen();
    ChooseFirstPupilOf8A();
    // Далей comes right after the pupil list in the Tab order, so one step back lands there.
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(Focus(), Pupils());
    Press(Qt::Key_Escape);
    QCOMPARE(flow_->calls, QStringList{u"TitleToFront"_s});
    const QString chosen = u"Зроблены выбар: 8А.kl, 1. Іваноў Іван."_s;
    QCOMPARE(Status(), chosen);
    QVERIFY(Onward()->isEnabled());

    // Coming back clears the pupil list and the selection in the file list, but the status line,
    // the heading and Далей keep what the earlier choice left. FormClose, in contrast, resets
    // those as well.
    kto_->FormActivate();
    QCOMPARE(Pupils()->count(), 0);
    QVERIFY(Files()->selectedItems().isEmpty());
    QCOMPARE(Files()->currentRow(), -1);
    QCOMPARE(Focus(), Files());
    QCOMPARE(Status(), chosen);
    QVERIFY(Onward()->isEnabled());
    QVERIFY(Heading()->isEnabled());

    // No pupil is selected any more, so Далей does nothing.
    QTest::mouseClick(Onward(), Qt::LeftButton);
    // Still the single call from Esc: the click on Далей added neither a HandOver nor anything
    // else.
    QCOMPARE(flow_->calls, QStringList{u"TitleToFront"_s});

    // The click took the focus to Далей; back in the file list the arrows start again from the
    // first file.
    Files()->setFocus(Qt::OtherFocusReason);
    Press(Qt::Key_Down);
    QCOMPARE(Status(), u"Выбраны файл: 8А.kl, "_s);
    QVERIFY(!Onward()->isEnabled());
}

void TestKto::returnThenCloseResets() {
    CreateScreen();
    ChooseFirstPupilOf8A();
    QTest::mouseClick(Back(), Qt::LeftButton);
    QCOMPARE(flow_->calls, QStringList{u"CloseRegistration"_s});

    // The click on Вяртанне was only recorded by the flow, so the test performs the close itself.
    // Unlike FormActivate alone, it also empties the status line and disables the heading and
    // Далей.
    kto_->FormClose();
    QVERIFY(!Heading()->isEnabled());
    QCOMPARE(Status(), QString());
    QVERIFY(!Onward()->isEnabled());
    QCOMPARE(Pupils()->count(), 0);
    QVERIFY(Files()->selectedItems().isEmpty());
    QCOMPARE(Focus(), Files());

    // Reset means no list counts as read: Enter in the file list stays there.
    Press(Qt::Key_Return);
    QCOMPARE(Focus(), Files());
}

// On a fresh screen no file is selected and none has been read, so Enter must neither move the
// focus nor call the flow.
void TestKto::enterInFileListNeedsAReadList() {
    CreateScreen();
    Press(Qt::Key_Return);
    QCOMPARE(Focus(), Files());
    QVERIFY(!Pupils()->isEnabled());
    QVERIFY(flow_->calls.isEmpty());
}

void TestKto::unreadableFileLeavesPupilListEmpty() {
    CreateScreen();
    Press(Qt::Key_Down);
    QCOMPARE(Pupils()->count(), 3);
    // The file goes after the screen has listed it, so its name is still on offer although it can
    // no longer be opened.
    QVERIFY(QFile::remove(dir_->filePath(u"9Б.kl"_s)));

    // The highlight moves on to 9Б.kl and the three pupils of 8А vanish, but the status line keeps
    // naming the last list that was read.
    Press(Qt::Key_Down);
    QCOMPARE(Files()->currentItem()->text(), u"9Б.kl"_s);
    QCOMPARE(Pupils()->count(), 0);
    QVERIFY(Pupils()->isEnabled());
    QCOMPARE(Status(), u"Выбраны файл: 8А.kl, "_s);
    QVERIFY(Heading()->isEnabled());

    // A list was read before, so Enter still leads to the (empty) pupil list.
    Press(Qt::Key_Return);
    QCOMPARE(Focus(), Pupils());
    // There is no entry to choose in the empty list, so Enter changes nothing.
    Press(Qt::Key_Return);
    QVERIFY(!Onward()->isEnabled());
    QCOMPARE(Status(), u"Выбраны файл: 8А.kl, "_s);
}

// In the pupil list and on Вяртанне a letter takes the status line back from "Зроблены выбар:
// 8А.kl, 1. ..." to the unconfirmed "8А.kl, 1. ...". In the file list the line stays as it was,
// although Далей is disabled there too.
void TestKto::characterKeysUndoTheChoice_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("status");
    QTest::newRow("letter in the pupil list") << u"ListBox1"_s << u"8А.kl, 1. Іваноў Іван."_s;
    QTest::newRow("letter on Вяртанне") << u"BitBtn1"_s << u"8А.kl, 1. Іваноў Іван."_s;
    QTest::newRow("letter in the file list")
        << u"FileListBox1"_s << u"Зроблены выбар: 8А.kl, 1. Іваноў Іван."_s;
}

void TestKto::characterKeysUndoTheChoice() {
    QFETCH(QString, control);
    QFETCH(QString, status);
    CreateScreen();
    ChooseFirstPupilOf8A();
    kto_->findChild<QWidget*>(control)->setFocus(Qt::OtherFocusReason);
    // Press takes a Qt::Key, so the character overload is called directly. No entry begins with x,
    // so the key cannot move a list's highlight by searching for its text.
    QTest::keyClick(static_cast<QWidget*>(nullptr), 'x');
    QVERIFY(!Onward()->isEnabled());
    QCOMPARE(Status(), status);
    QVERIFY(flow_->calls.isEmpty());
}

void TestKto::mouseChoosesAndReclickRereads() {
    CreateScreen();
    const auto itemCentre = [](QListWidget* list, int row) {
        return list->visualItemRect(list->item(row)).center();
    };
    QTest::mouseClick(Files()->viewport(), Qt::LeftButton, {}, itemCentre(Files(), 0));
    QCOMPARE(Pupils()->count(), 3);
    // Row 2 is the third pupil. A double click does the work of highlighting and Enter together:
    // the choice is confirmed and the focus goes to Далей.
    DoubleClick(Pupils(), 2);
    QCOMPARE(Status(), u"Зроблены выбар: 8А.kl, 3. Сідараў І. С.."_s);
    QCOMPARE(Focus(), Onward());

    // The file changes on disk while it is still the selected one. A click on it must read it
    // again, although the selection does not change, and must undo the confirmed choice.
    WriteList(u"8А.kl"_s, {u"Новы"_s});
    QTest::mouseClick(Files()->viewport(), Qt::LeftButton, {}, itemCentre(Files(), 0));
    QCOMPARE(Entries(Pupils()), QStringList{u"1. Новы"_s});
    QVERIFY(!Onward()->isEnabled());

    // A double click on the selected file reads it once more and then moves on, keeping the
    // highlight on the first pupil.
    DoubleClick(Files(), 0);
    QCOMPARE(Focus(), Pupils());
    QCOMPARE(Entries(Pupils()), QStringList{u"1. Новы"_s});
    QVERIFY(Pupils()->item(0)->isSelected());

    // On a file that was not selected, the same gesture selects and reads it and then moves to the
    // pupil list.
    DoubleClick(Files(), 1);
    QCOMPARE(Status(), u"Выбраны файл: 9Б.kl, "_s);
    QCOMPARE(Focus(), Pupils());
    QCOMPARE(Pupils()->currentRow(), 0);
    // The first pupil is only highlighted, not chosen, so Далей hands nothing over.
    QTest::mouseClick(Onward(), Qt::LeftButton);
    QVERIFY(flow_->calls.isEmpty());
}

void TestKto::emptyClassFile() {
    // "10В" sorts before "8А" as text, so the first Down lands on this file.
    WriteList(u"10В.kl"_s, {});
    CreateScreen();
    Press(Qt::Key_Down);
    // An empty file counts as read: the status line names it and Enter leads on to the pupil list.
    // That sets it apart from a file that cannot be opened, which leaves the status line
    // unchanged.
    QCOMPARE(Status(), u"Выбраны файл: 10В.kl, "_s);
    QCOMPARE(Pupils()->count(), 0);
    Press(Qt::Key_Return);
    QCOMPARE(Focus(), Pupils());
    Press(Qt::Key_Return);
    QVERIFY(!Onward()->isEnabled());
    QCOMPARE(Status(), u"Выбраны файл: 10В.kl, "_s);
}

void TestKto::fileListIsFilledOnceAndWithoutListsStaysEmpty() {
    CreateScreen();
    QCOMPARE(Entries(Files()), (QStringList{u"8А.kl"_s, u"9Б.kl"_s}));
    // The new list would sort first. It does not appear even after a close and a new activation,
    // because the folder is not listed again.
    WriteList(u"7В.kl"_s, k9B);
    kto_->FormClose();
    kto_->FormActivate();
    QCOMPARE(Entries(Files()), (QStringList{u"8А.kl"_s, u"9Б.kl"_s}));

    // The old folder is removed together with its lists, and the second screen is built on an
    // empty one.
    dir_ = std::make_unique<QTemporaryDir>();
    CreateScreen();
    QCOMPARE(Files()->count(), 0);
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    QCOMPARE(Focus(), Files());
    QCOMPARE(Pupils()->count(), 0);
    QVERIFY(!Pupils()->isEnabled());
    Press(Qt::Key_Escape);
    // Both screens used the same flow, so a single entry also shows that nothing before this Esc
    // called it.
    QCOMPARE(flow_->calls, QStringList{u"CloseRegistration"_s});
}

// With no class list the pupil list area says, in one sentence, that none is in the working
// folder, and which folder that is; with lists it says nothing.
void TestKto::withoutListsTheListAreaNamesTheFolder() {
    CreateScreen();
    const auto* note = kto_->findChild<QLabel*>(u"NoListsNote"_s);
    // Either form will do: no note was created, or it exists and is hidden.
    QVERIFY(note == nullptr || !note->isVisible());

    dir_ = std::make_unique<QTemporaryDir>();
    const QString folder = QDir::toNativeSeparators(dir_->path());
    CreateScreen();
    note = kto_->findChild<QLabel*>(u"NoListsNote"_s);
    QVERIFY(note != nullptr);
    QVERIFY(note->isVisible());
    QString shown = note->text();
    // U+200B is a zero-width space. It lets a long path wrap without a visible mark, so it is
    // taken out before the text is compared.
    shown.remove(QChar(0x200B));
    QCOMPARE(shown, u"У папцы «"_s + folder + u"» няма спісаў класаў (файлаў .kl)."_s);
    // Inside the pupil list and wholly readable there.
    QVERIFY(Pupils()->viewport()->rect().contains(note->geometry()));
    // The wrapped text needs no more height than the label has, so no line of a long folder path
    // is cut off.
    QVERIFY(note->heightForWidth(note->width()) <= note->height());
}

// The status line is centred; a choice too long for it (a long name on a small screen) shows its
// start, where the file and the entry number stand, with the whole line as its tooltip.
void TestKto::aStatusLineTooLongShowsItsStart() {
    const QString name = u"Канстанцінопальская-Завадзкая Аляксандра-Марыя Уладзіміраўна"_s;
    // Replaces the list written by init. The short first name gives a status line that fits, the
    // second one gives a line that does not.
    WriteList(u"8А.kl"_s, {u"Ann"_s, name});
    CreateScreen({800, 600});
    const auto* status = kto_->findChild<QLabel*>(u"Label5"_s);
    ChooseFirstPupilOf8A();
    // The short choice is checked first, to show that left alignment and the tooltip come from the
    // length of the text and are not there from the start.
    QVERIFY(status->alignment() & Qt::AlignHCenter);
    QVERIFY(status->toolTip().isEmpty());

    Press(Qt::Key_Tab, Qt::ShiftModifier);
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    const QString chosen = u"Зроблены выбар: 8А.kl, 2. "_s + name + u'.';
    QCOMPARE(Status(), chosen);
    // Makes sure the text really is wider than the label; otherwise the two checks after it would
    // prove nothing about a line that is too long.
    QVERIFY(status->sizeHint().width() > status->width());
    QVERIFY(status->alignment() & Qt::AlignLeft);
    QCOMPARE(status->toolTip(), chosen);
}

// Each list names the controls that successive Tabs reach, starting from the file list. It runs
// one step past the file list, which shows that the cycle closes. On a fresh screen the pupil list
// and Далей are disabled, so Tab skips them.
void TestKto::tabCyclesWithinTheScreen_data() {
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QStringList>("forward");
    QTest::newRow("fresh: only the file list and Вяртанне")
        << false << QStringList{u"BitBtn1"_s, u"FileListBox1"_s, u"BitBtn1"_s};
    QTest::newRow("pupil chosen: all four")
        << true
        << QStringList{u"ListBox1"_s, u"BitBtn2"_s, u"BitBtn1"_s, u"FileListBox1"_s, u"ListBox1"_s};
}

void TestKto::tabCyclesWithinTheScreen() {
    QFETCH(bool, chosen);
    QFETCH(QStringList, forward);
    CreateScreen();
    if (chosen) ChooseFirstPupilOf8A();
    Files()->setFocus(Qt::OtherFocusReason);
    for (const QString& name : forward) {
        Press(Qt::Key_Tab);
        QCOMPARE(Focus()->objectName(), name);
    }
    // The way back starts where the way forward ended, so that name is dropped and the starting
    // point is added. With a pupil chosen, the reversed list without its first name is file list,
    // Вяртанне, Далей, pupil list, and the appended file list closes the circle.
    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());
    backward.removeFirst();
    backward.append(u"FileListBox1"_s);
    for (const QString& name : backward) {
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focus()->objectName(), name);
    }
    QCOMPARE(title_->keys, 0);
}

void TestKto::noKeyReachesTheTitle() {
    CreateScreen();
    ChooseFirstPupilOf8A();
    // None of these keys has a task on the screen. Each must end there instead of climbing to the
    // title, and none may leave the registration.
    for (QWidget* control : QList<QWidget*>{Files(), Pupils(), Onward(), Back()}) {
        control->setFocus(Qt::OtherFocusReason);
        Press(Qt::Key_F5);
        Press(Qt::Key_Backspace);
        Press(Qt::Key_PageUp);
    }
    QCOMPARE(title_->keys, 0);
    QVERIFY(flow_->calls.isEmpty());
}

void TestKto::layoutFitsTheTitle_data() {
    QTest::addColumn<QSize>("titleSize");
    QTest::addColumn<int>("filePoints");
    QTest::addColumn<int>("pupilPoints");
    QTest::addColumn<int>("helpPoints");
    QTest::newRow("800x600") << QSize(800, 600) << 10 << 10 << 8;
    QTest::newRow("1024x768") << QSize(1024, 768) << 12 << 11 << 10;
    // The fonts do not follow one common step: at this size the lists already have the points of
    // 1024x768, while the help text still has those of 800x600.
    QTest::newRow("1000x700") << QSize(1000, 700) << 12 << 11 << 8;
}

void TestKto::layoutFitsTheTitle() {
    QFETCH(QSize, titleSize);
    QFETCH(int, filePoints);
    QFETCH(int, pupilPoints);
    QFETCH(int, helpPoints);
    CreateScreen(titleSize);
    // The screen starts 50 pixels in and is 99 smaller than the title both ways: 800x600 gives
    // 701x501, which leaves 49 pixels free on the right and at the bottom.
    QCOMPARE(kto_->geometry(), QRect(50, 50, titleSize.width() - 99, titleSize.height() - 99));
    QCOMPARE(Files()->font().pointSize(), filePoints);
    QCOMPARE(Pupils()->font().pointSize(), pupilPoints);
    const auto* help = kto_->findChild<QLabel*>(u"Label6"_s);
    QCOMPARE(help->font().pointSize(), helpPoints);

    // Nothing sticks out of the screen, and the texts fit their labels.
    for (const QWidget* child : kto_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(kto_->rect().contains(child->geometry()), qPrintable(child->objectName()));
    // The help text fits its height when wrapped, and it stands between Вяртанне on the left and
    // Далей on the right without touching either.
    QVERIFY(help->heightForWidth(help->width()) <= help->height());
    QVERIFY(help->geometry().right() < Onward()->geometry().left());
    QVERIFY(help->geometry().left() > Back()->geometry().right());
    // These labels are measured by their size hint, so the width must hold the text as it stands.
    for (const char* name : {"Label1", "Label3", "Label4"}) {
        const auto* label = kto_->findChild<QLabel*>(QString::fromLatin1(name));
        QVERIFY2(label->width() >= label->sizeHint().width(), name);
    }
    const auto* status = kto_->findChild<QLabel*>(u"Label5"_s);
    const auto* frame = kto_->findChild<QWidget*>(u"Bevel1"_s);
    QVERIFY(status->geometry().bottom() < frame->geometry().bottom());
    QVERIFY(Pupils()->geometry().right() < frame->geometry().right());
}

// Supplies a main that creates the QApplication and runs the tests. The moc file has to be
// included because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestKto)
#include "test_kto.moc"
