// A run on the test screen: its start from the status line, the start picture, the countdown,
// closing the screen, runs one after another, and a whole run through the program's task bank.

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QTemporaryDir>
#include <memory>
#include <random>

#include "engine/texts.h"
#include "tasks/generators.h"
#include "test_test_screen_rig.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives a told value for the first draw and random ones after it, and keeps the order of the
// draws and re-seedings.
class TRecordingRandom final : public RandomSource {
  public:
    explicit TRecordingRandom(int first) : first_(first) {}
    int Draw(int n) override {
        events << u"draw %1"_s.arg(n);
        // The event is added before this test, so a size of 1 means that the draw is the first
        // event of all. After an earlier Reseed() the told value would not be given.
        if (events.size() == 1) return first_;
        return std::uniform_int_distribution<int>(0, n - 1)(engine_);
    }
    // The call is only noted: the engine keeps its fixed seed, so the draws repeat from one test
    // run to the next.
    void Reseed() override { events << u"reseed"_s; }
    QStringList events;

  private:
    int first_;
    std::mt19937 engine_{3};
};

// The colours differ from each other, from the white canvas and from the magenta marker, so one
// pixel tells which picture was drawn, if one was.
const std::array<QColor, 3> kPictureColours = {QColor(200, 0, 0), QColor(0, 150, 0),
                                               QColor(0, 0, 170)};
constexpr QSize kPictureSize(20, 10);

// The three start pictures, each in a colour of its own.
void WriteStartPictures(const QString& dir) {
    for (int k = 0; k < 3; ++k) {
        QImage picture(kPictureSize, QImage::Format_RGB32);
        picture.fill(kPictureColours[k]);
        QVERIFY(picture.save(dir + u"/%1.Bmp"_s.arg(k + 1), "BMP"));
    }
}

}  // namespace

// Drives the screen by direct calls: StartRun() sets the pupil's line and activates the screen,
// Timer1Timer() stands for a second passing, and FormClose() closes the screen. Grading is seen
// from outside, as a ShowResults call on the fake flow and a line in the in-memory log, so
// counting both shows a run graded twice or not at all.
class TTestScreenRun : public QObject {
    Q_OBJECT

  private:
    // The name must belong to a label or a line edit; the label is tried first.
    static QString Text(const TScreenRig& rig, const QString& name) {
        if (const auto* label = rig.Find<QLabel>(name)) return label->text();
        return rig.Find<QLineEdit>(name)->text();
    }
    static int Position(const TScreenRig& rig, const QString& name) {
        return rig.Find<QSlider>(name)->value();
    }

  private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    // Runs before each test and each data row. The scripted answers and gOneTask are global, so
    // one test's changes would otherwise reach the next.
    void init() {
        TQuestionScript::Reset();
        gOneTask = {ansNumber, 4};
    }

    void activationStartsRun() {
        TScreenRig rig;
        rig.Show();
        rig.StartRun();
        const TTestRun& run = rig.test->Engine().run;

        // The status line parts its two halves with \r and the label with \n, while the run keeps
        // the pupil's line alone.
        QCOMPARE(rig.test->StatusLine(), u"Тэст праходзіць\r"_s + kPupil);
        QCOMPARE(Text(rig, u"Label13"_s), u"Тэст праходзіць\n"_s + kPupil);
        QCOMPARE(run.studentLine, kPupil);
        QVERIFY(!run.finished);
        QCOMPARE(Text(rig, u"Edit1"_s), u"600"_s);
        QCOMPARE(Position(rig, u"TrackBar1"_s), 0);
        QCOMPARE(Text(rig, u"Edit2"_s), u"1"_s);
        QCOMPARE(Text(rig, u"Edit4"_s), u"0"_s);
        QCOMPARE(Text(rig, u"Label7"_s), u"(max 66)"_s);
        QCOMPARE(Text(rig, u"Label10"_s), u"Заданне для праверкі клавіш"_s);
        QCOMPARE(Text(rig, u"Label11"_s), InstructionText(ansNumber));
        QVERIFY(rig.Find<QWidget>(u"numberEdit1"_s)->isVisible());
        // Focus needs an active window, which is why Show() comes before StartRun().
        QCOMPARE(QApplication::focusWidget(), rig.Find<QWidget>(u"numberEdit1"_s));
        QCOMPARE(rig.random.reseeds, 1);
    }

    void countdownGradesOnTheTickAfterZero() {
        TScreenRig rig;
        rig.Show();
        rig.StartRun();
        // Edit1 counts time left and TrackBar1 time used, so they add up to 600: here 1 and 599.
        for (int tick = 0; tick < 599; ++tick) rig.test->Timer1Timer();
        QCOMPARE(Text(rig, u"Edit1"_s), u"1"_s);
        QCOMPARE(Position(rig, u"TrackBar1"_s), 599);

        // The 600th tick brings the clock to 0 without grading. The 601st grades, and the log
        // still gives 600 as the time used.
        rig.test->Timer1Timer();
        QCOMPARE(Text(rig, u"Edit1"_s), u"0"_s);
        QCOMPARE(Position(rig, u"TrackBar1"_s), 600);
        QVERIFY(rig.flow.calls.isEmpty());
        QVERIFY(rig.LogLines().isEmpty());

        rig.test->Timer1Timer();
        QCOMPARE(rig.flow.calls, QStringList{u"ShowResults"_s});
        QCOMPARE(rig.LogLines().size(), 1);
        QVERIFY2(rig.LogLines().first().contains(u"; час:600 з 600;"_s),
                 qPrintable(rig.LogLines().first()));
        QVERIFY(!rig.test->isEnabled());

        for (int tick = 0; tick < 5; ++tick) rig.test->Timer1Timer();
        QCOMPARE(rig.flow.calls.size(), 1);
        QCOMPARE(rig.LogLines().size(), 1);
    }

    // The screen's own timer drives the countdown once a second from its creation.
    void timerTicksEverySecond() {
        TScreenRig rig;
        const auto* timer = rig.test->findChild<QTimer*>(u"Timer1"_s);
        QVERIFY(timer != nullptr);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        rig.Show();
        rig.StartRun();
        // The timer has run since creation, so its first tick may come less than a second after
        // the start. The wait handles events while it polls for 599.
        QTRY_COMPARE_WITH_TIMEOUT(Text(rig, u"Edit1"_s), u"599"_s, 2500);
    }

    void ticksBeforeTheFirstRunDoNothing() {
        TScreenRig rig;
        // 700 is more than the 601 ticks that take a started run to its grading, so a countdown
        // running too early would show.
        for (int tick = 0; tick < 700; ++tick) rig.test->Timer1Timer();
        QCOMPARE(Text(rig, u"Edit1"_s), u"600"_s);
        QCOMPARE(Position(rig, u"TrackBar1"_s), 0);
        QVERIFY(rig.flow.calls.isEmpty());
        QVERIFY(rig.LogLines().isEmpty());
        QVERIFY(rig.results.lines.isEmpty());
    }

    void closeGradesOnlyARunUnderWay_data() {
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("gradedBefore");
        QTest::addColumn<int>("grades");

        QTest::newRow("during a run: graded at once") << true << false << 1;
        QTest::newRow("after grading: nothing more") << true << true << 1;
        QTest::newRow("before any run: nothing") << false << false << 0;
    }

    void closeGradesOnlyARunUnderWay() {
        QFETCH(bool, started);
        QFETCH(bool, gradedBefore);
        QFETCH(int, grades);
        TScreenRig rig;
        rig.Show();
        if (started) rig.StartRun();
        if (gradedBefore) {
            // The answer has to be ready before AskEarlyFinish() puts its question.
            TQuestionScript::Answer(TQuestionAnswer::Yes);
            rig.test->Engine().AskEarlyFinish();
        }
        rig.test->FormClose();
        rig.test->FormClose();

        QCOMPARE(rig.LogLines().size(), grades);
        QCOMPARE(rig.flow.calls.count(u"ShowResults"_s), grades);
        // This holds without a run too: the record reads as finished until one starts.
        QCOMPARE(rig.test->Engine().run.finished, true);
    }

    // The picture is chosen by the draw before the run re-seeds, and drawn at (5, 2) over what
    // the illustration shows.
    void startPictureDrawnOverTheIllustration_data() {
        QTest::addColumn<int>("draw");
        QTest::newRow("1.Bmp") << 0;
        QTest::newRow("2.Bmp") << 1;
        QTest::newRow("3.Bmp") << 2;
    }

    void startPictureDrawnOverTheIllustration() {
        QFETCH(int, draw);
        QTemporaryDir dir;
        WriteStartPictures(dir.path());
        TRecordingRandom random(draw);
        // The given source replaces the rig's SeededRandom, so the seed of 0 does not affect the
        // draws. It is declared before the rig because it must outlive it.
        TScreenRig rig(QSize(1024, 768), OneTaskBank(), dir.path(), 0, &random);
        QImage& canvas = rig.test->IllustrationCanvas();
        // A mark outside the picture's area tells drawing over the canvas from clearing it first.
        canvas.setPixelColor(100, 100, Qt::magenta);
        rig.Show();
        rig.StartRun();

        // mid(0, 2) leaves out draws made later for the task.
        QCOMPARE(random.events.mid(0, 2), (QStringList{u"draw 3"_s, u"reseed"_s}));
        const QColor colour = kPictureColours[draw];
        QCOMPARE(canvas.pixelColor(5, 2), colour);
        // The far corner is (5 + 19, 2 + 9) = (24, 11). With the white neighbours checked next, it
        // fixes the picture's place.
        QCOMPARE(canvas.pixelColor(5 + kPictureSize.width() - 1, 2 + kPictureSize.height() - 1),
                 colour);
        QCOMPARE(canvas.pixelColor(4, 2), QColor(Qt::white));
        QCOMPARE(canvas.pixelColor(5, 1), QColor(Qt::white));
        QCOMPARE(canvas.pixelColor(100, 100), QColor(Qt::magenta));
        QCOMPARE(rig.test->Engine().run.startPicture.size(), kPictureSize);
    }

    void runStartsWithoutItsPicture_data() {
        QTest::addColumn<QByteArray>("file");
        // An empty array means that no file is written.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("unreadable") << QByteArray("BM not a picture");
    }

    void runStartsWithoutItsPicture() {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        if (!file.isEmpty()) {
            // The bad content goes into all three files, since the draw may pick any of them.
            for (int k = 1; k <= 3; ++k) {
                QFile picture(dir.path() + u"/%1.Bmp"_s.arg(k));
                QVERIFY(picture.open(QIODevice::WriteOnly));
                picture.write(file);
            }
        }
        TScreenRig rig(QSize(1024, 768), OneTaskBank(), dir.path());
        rig.Show();
        rig.StartRun();

        QVERIFY(rig.test->Engine().run.startPicture.isNull());
        QVERIFY(!rig.test->Engine().run.finished);
        QCOMPARE(Text(rig, u"Edit1"_s), u"600"_s);
        QCOMPARE(Text(rig, u"Label10"_s), u"Заданне для праверкі клавіш"_s);
        QCOMPARE(rig.test->IllustrationCanvas().pixelColor(5, 2), QColor(Qt::white));
    }

    void secondRunStartsAfresh() {
        // Set before StartRun(), because OneTask() reads gOneTask when it fills the sheet.
        gOneTask = {ansOne, 4};
        TScreenRig rig;
        rig.Show();
        rig.StartRun();
        Type(u"1⏎⏎"_s);  // the right option
        // Ten ticks leave 590 seconds, so finding 600 after the second start proves a reset.
        for (int tick = 0; tick < 10; ++tick) rig.test->Timer1Timer();
        // A reference to the engine's record, so the later checks read the second run through the
        // same name.
        const TTestRun& run = rig.test->Engine().run;
        QCOMPARE(run.score, 2);
        QCOMPARE(Position(rig, u"TrackBar2"_s), 2);
        rig.test->FormClose();
        QVERIFY(run.finished);

        rig.StartRun(u"Другі вучань"_s);
        QVERIFY(!run.finished);
        QCOMPARE(run.studentLine, u"Другі вучань"_s);
        QCOMPARE(run.timeLeft, 600);
        QCOMPARE(run.score, 0);
        QCOMPARE(run.reserve, 66);
        QCOMPARE(run.taskNo, 1);
        QCOMPARE(Text(rig, u"Edit1"_s), u"600"_s);
        QCOMPARE(Position(rig, u"TrackBar1"_s), 0);
        QCOMPARE(Position(rig, u"TrackBar2"_s), 0);
        QCOMPARE(Text(rig, u"Edit4"_s), u"0"_s);
        QCOMPARE(Text(rig, u"Edit2"_s), u"1"_s);
        QCOMPARE(Text(rig, u"Label7"_s), u"(max 66)"_s);
        QCOMPARE(rig.test->StatusLine(), u"Тэст праходзіць\rДругі вучань"_s);
        QCOMPARE(rig.random.reseeds, 2);
        // The one line is from closing the first run; starting the second adds none.
        QCOMPARE(rig.LogLines().size(), 1);
    }

    // Pupils who press Enter twice on every task of the program's own bank reach the results
    // screen; every task on the way leaves the focus on the screen.
    void wholeRunWithTheProgramsTasks_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::newRow("seed 1") << 1U;
        QTest::newRow("seed 2") << 2U;
        QTest::newRow("seed 3") << 3U;
    }

    void wholeRunWithTheProgramsTasks() {
        QFETCH(unsigned, seed);
        static const TTaskBank bank = BuildTaskBank();
        TScreenRig rig(QSize(1024, 768), bank, QString(), seed);
        // The notice of an early stop.
        TQuestionScript::Answer(TQuestionAnswer::Yes);
        rig.Show();
        rig.StartRun();
        // The limit of 30 ends the loop if the run does not, and the ShowResults check then fails.
        for (int task = 0; task < 30 && rig.flow.calls.isEmpty(); ++task) {
            // isAncestorOf() is false for a null widget, so a lost focus fails here too, before
            // keys are sent.
            QVERIFY(rig.test->isAncestorOf(QApplication::focusWidget()));
            Type(u"⏎⏎"_s);
        }
        QCOMPARE(rig.flow.calls, QStringList{u"ShowResults"_s});
        QCOMPARE(rig.LogLines().size(), 1);
        // On a list, contains() looks for a whole line, not a part of one.
        QVERIFY(rig.results.lines.contains(u"Заданне 1"_s));
        QVERIFY(!rig.results.heading.isEmpty());
    }
};

QTEST_MAIN(TTestScreenRun)
#include "test_test_screen_run.moc"
