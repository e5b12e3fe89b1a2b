// The results screen: the protocol block it files, and the keys that leave it.

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "engine/fakes.h"
#include "platform/cp1251.h"
#include "screens/Unit1.h"
#include "screens/fake_flow.h"
#include "screens/fonts.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks that closing the results form appends its lines to the protocol file as one block, and
// that a click or the right keys ask the flow to close the screen. Tests of the file, the heading
// and the layout build a form with no parent, leave it hidden and call its methods directly. Tests
// of keys and clicks use Shown, because a key press goes to the focused widget and so needs an
// active window. Results are read from the file's bytes, from child widgets found by object name
// and from the calls the fake flow records.
const QRect kTitle(0, 0, 1024, 768);

// The bytes one closed run must add: a rule of 42 hyphens, the lines in cp1251, then a line
// holding a single space, each ended by CR LF.
QByteArray Block(const QStringList& lines) {
    QByteArray bytes = QByteArray(42, '-') + "\r\n";
    for (const QString& line : lines) bytes += EncodeCp1251(line) + "\r\n";
    return bytes + " \r\n";
}

// A key sent the way a real one goes: to the focused widget.
void Press(Qt::Key key) {
    // The cast picks the widget overload, since a bare nullptr fits the window one too; Qt Test
    // then looks up the focused widget itself.
    QTest::keyClick(static_cast<QWidget*>(nullptr), key);
}

// The results screen inside a window, as the program shows it.
struct Shown {
    explicit Shown(TextAppender& files) : form(flow, files, kTitle, &window) {
        window.setGeometry(kTitle);
        window.show();
        form.show();
        QApplication::setActiveWindow(&window);
        form.FormActivate();
    }
    QWidget window;
    FakeFlow flow;
    // Declared last, so it is built after the window and flow its constructor takes, and destroyed
    // before the window, which would otherwise delete a child that is a member.
    TForm1 form;
};

}  // namespace

class TestResults : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void closing_appends_one_block_per_run_and_empties_the_list() {
        QTemporaryDir dir;
        FileAppender files(dir.path());
        QFile existing(dir.filePath(TForm1::kProtocolFile));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        // Earlier content shows whether the block is appended or the file overwritten.
        existing.write("earlier\r\n");
        existing.close();

        FakeFlow flow;
        TForm1 form(flow, files, kTitle, nullptr);
        const QStringList first{u"Пятрова Ганна (8А)"_s, u"Заданне 1"_s, u"Бал: 3 з 3"_s};
        const QStringList second{u"Іваноў Ілья (8Б)"_s, u"Заданне 1"_s};
        for (const QString& line : first) form.AppendProtocolLine(line);
        form.FormClose();
        // Lines left in the list here would be repeated in the second block.
        QVERIFY(form.ProtocolLines().isEmpty());
        for (const QString& line : second) form.AppendProtocolLine(line);
        form.FormClose();

        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), "earlier\r\n" + Block(first) + Block(second));
        QVERIFY(flow.calls.isEmpty());
    }

    // The list must empty even when the write fails, or these lines would turn up in the next
    // run's block.
    void a_protocol_that_cannot_be_written_still_empties_the_list() {
        MemoryFiles files;
        files.failing = true;
        FakeFlow flow;
        TForm1 form(flow, files, kTitle, nullptr);
        form.AppendProtocolLine(u"line"_s);
        form.FormClose();
        QVERIFY(form.ProtocolLines().isEmpty());
    }

    void layout_follows_the_title_screen() {
        MemoryFiles files;
        FakeFlow flow;
        TForm1 form(flow, files, kTitle, nullptr);
        // A 1024 by 768 title leaves margins of 50 pixels at the left and top and 49 at the right
        // and bottom.
        QCOMPARE(form.geometry(), QRect(50, 50, 925, 669));
        auto* heading = form.findChild<QLabel*>(u"Label2"_s);
        auto* list = form.findChild<QListWidget*>(u"ListBox1"_s);
        auto* next = form.findChild<QPushButton*>(u"Button1"_s);
        QCOMPARE(heading->geometry(), QRect(925 / 2 - 625 / 2, 20, 625, 41));
        QCOMPARE(list->x(), 20);
        QCOMPARE(list->width(), 925 - 40);
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge: 669
        // - 70 = 599.
        QCOMPARE(list->geometry().bottom() + 1, 669 - 70);
        QCOMPARE(next->geometry(), QRect(20 + 885 - 97, 669 - 41 - 20, 97, 41));
    }

    void the_heading_shows_its_three_lines() {
        MemoryFiles files;
        FakeFlow flow;
        TForm1 form(flow, files, kTitle, nullptr);
        form.SetResultsHeading(u"Пятрова Ганна (8А)\rТэст скончаны!\rВаша адзнака 7"_s);
        QCOMPARE(form.findChild<QLabel*>(u"Label1"_s)->text(),
                 u"Пятрова Ганна (8А)\nТэст скончаны!\nВаша адзнака 7"_s);
    }

    void keys_do_nothing_until_the_focus_reaches_Dalei() {
        MemoryFiles files;
        Shown shown(files);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        QCOMPARE(QApplication::focusWidget()->objectName(), u"Button2"_s);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_A})
            Press(key);
        QVERIFY(shown.flow.calls.isEmpty());

        Press(Qt::Key_Tab);
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"Button1"_s);
        // Activating again puts the focus back on the placeholder, from where one Backtab wraps
        // round to Button1; from Button1 itself it would move away.
        shown.form.FormActivate();
        Press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"Button1"_s);
    }

    void keys_on_Dalei_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << true;
        QTest::newRow("letter") << int(Qt::Key_D) << true;
        QTest::newRow("space") << int(Qt::Key_Space) << true;
        QTest::newRow("arrow") << int(Qt::Key_Left) << false;
        QTest::newRow("function key") << int(Qt::Key_F1) << false;
        QTest::newRow("Shift") << int(Qt::Key_Shift) << false;
    }
    void keys_on_Dalei() {
        QFETCH(int, key);
        QFETCH(bool, closes);
        MemoryFiles files;
        Shown shown(files);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        Press(Qt::Key_Backtab);
        Press(Qt::Key(key));
        // Comparing the whole list also fails if one key closes the screen twice.
        QCOMPARE(shown.flow.calls, closes ? QStringList{u"CloseResults"_s} : QStringList{});
    }

    void a_click_on_Dalei_closes() {
        MemoryFiles files;
        Shown shown(files);
        QTest::mouseClick(shown.form.findChild<QPushButton*>(u"Button1"_s), Qt::LeftButton);
        QCOMPARE(shown.flow.calls, QStringList{u"CloseResults"_s});
    }
};

QTEST_MAIN(TestResults)
#include "test_results.moc"
