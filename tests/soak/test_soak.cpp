// Three hundred pupils in a row through the real screens in one process, by keys only, with
// random answers: every graded run must leave exactly one log line and one Protokol block, and
// the program must not grow while it serves them.

#include <malloc.h>

#include <QFile>
#include <QtTest>
#include <random>

#include "platform/number_text.h"
#include "rig/program_rig.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/Unit1.h"
#include "screens/fonts.h"
#include "screens/questions.h"

using namespace Qt::Literals::StringLiterals;

// AddressSanitizer keeps freed memory in quarantine, so resident memory says nothing there.
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

namespace {

constexpr int kRuns = 300;
constexpr int kWarmUpRuns = 20;
constexpr qint64 kAllowedGrowthKiB = 5 * 1024;

// Each class list: its file name, the class it names and its pupils.
struct TClassFile {
    QString fileName;
    QString className;
    QStringList pupils;
};

const QList<TClassFile>& ClassFiles() {
    static const QList<TClassFile> files{
        {u"8А.kl"_s, u"8А"_s, {u"Пятрова Ганна"_s, u"Іваноў Ілья"_s, u"Ўладзімір К."_s}},
        {u"8Б.kl"_s, u"8Б"_s, {u"Шыла Уладзіслаў"_s, u""_s, u"Ян. Я. Ян"_s, u"Ева"_s}},
        {u"9.В.kl"_s, u"9"_s, {u"Богдан Ґаліна"_s}},
    };
    return files;
}

// The bytes of a file from `offset` on.
QByteArray ReadFrom(const QString& path, qint64 offset) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) return {};
    return file.readAll();
}

qint64 ResidentKiB() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// What the idle program would have done by now: posted events delivered, deleted objects gone,
// and the heap's free pages handed back so that only memory still held counts.
qint64 SettledResidentKiB() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    malloc_trim(0);
    return ResidentKiB();
}

// The program in a working directory of its own, driven by a pupil who answers at random.
class TSoak : public TProgramRig {
  public:
    TSoak() : TProgramRig(300) {
        bool written = true;
        for (const TClassFile& file : ClassFiles())
            written = WriteClassList(file.fileName, file.pupils) && written;
        written = WriteStartPictures() && written;
        Start();
        QVERIFY(written);
    }

    // One pupil from the title screen to the title screen again; checks the bytes it appended.
    void ServePupil(int pupilNo) {
        const TClassFile& file = ClassFiles()[pupilNo % ClassFiles().size()];
        const int pupil = Draw(file.pupils.size());
        // The class files are listed by name, and the first Down chooses the first of them.
        Register(int(pupilNo % ClassFiles().size()) + 1, pupil);
        const QString pupilText = file.pupils[pupil] + u" ("_s + file.className + u')';
        QCOMPARE(Engine().run.studentLine, pupilText);

        for (int step = 0; step < 40 && Front() == TScreen::Test; ++step) AnswerAtRandom();
        QCOMPARE(Front(), TScreen::Results);
        QVERIFY(Engine().run.finished);
        const QByteArray logLine = Lines({ExpectedLogLine()});
        const QStringList protocol = flow->Results().ProtocolLines();
        QCOMPARE(protocol.last(), ExpectedSummaryLine());

        LeaveResults();
        QCOMPARE(Front(), TScreen::Title);
        const QByteArray block = ProtocolBlock(protocol);
        QCOMPARE(ReadFrom(LogPath(), logSize_), logLine);
        QCOMPARE(ReadFrom(ProtocolPath(), protocolSize_), block);
        CountEnding(protocol);
        logSize_ += logLine.size();
        protocolSize_ += block.size();
        TQuestionScript::asked.clear();
        QCoreApplication::processEvents();
    }

    // How the runs ended: given up with Esc, stopped early, or through every position.
    int givenUp = 0;
    int stoppedEarly = 0;
    int completed = 0;

    qint64 LogSize() const { return logSize_; }
    qint64 ProtocolSize() const { return protocolSize_; }

  private:
    int Draw(qsizetype n) {
        return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(answers_);
    }
    bool Chance(int percent) { return Draw(100) < percent; }

    // Every question of the program is answered Yes: the early finish and the early stop notice.
    static void KeepYesAnswersReady() {
        while (TQuestionScript::answers.size() < 3) TQuestionScript::Answer(TQuestionAnswer::Yes);
    }

    // Now and then the pupil gives up with Esc; otherwise an answer of some sort, maybe none,
    // then Enter to Далей and Enter to take it.
    void AnswerAtRandom() {
        KeepYesAnswersReady();
        if (Chance(3)) {
            Press(Qt::Key_Escape);
            return;
        }
        if (!Chance(10)) {
            if (Engine().sheet.answerKind == ansNumber) {
                TypeNumber();
            } else {
                MarkOptions();
            }
        }
        Press(Qt::Key_Return);
        Press(Qt::Key_Return);
    }

    // The right number, one near it, or a jumble of the keys a number is typed with.
    void TypeNumber() {
        const double right = Engine().sheet.correctValue;
        const int kind = Draw(3);
        if (kind == 0) {
            Type(FormatGeneral(right));
        } else if (kind == 1) {
            Type(FormatGeneral(right * (0.5 + Draw(1001) / 1000.0)));
        } else {
            static const QString keys = u"0123456789.,-eE+ "_s;
            QString text;
            for (int i = Draw(9); i >= 0; --i) text += keys[Draw(keys.size())];
            Type(text);
        }
    }

    // The rows that gain points, or any rows at all, by their digit keys.
    void MarkOptions() {
        const TTaskSheet& sheet = Engine().sheet;
        const bool right = Chance(40);
        for (int row = 1; row <= sheet.optionCount; ++row) {
            const bool gains = sheet.optionPoints[sheet.optionOrder[row]] > 0;
            if (right ? gains : Chance(35)) Press(Qt::Key(Qt::Key_0 + row));
        }
    }

    void CountEnding(const QStringList& protocol) {
        if (protocol.contains(u"Тэст перарваны па запатрабаванню..."_s)) {
            ++givenUp;
        } else if (protocol.contains(u"Тэст завершаны датэрмінова..."_s)) {
            ++stoppedEarly;
        } else {
            ++completed;
        }
    }

    std::mt19937 answers_{4711};
    qint64 logSize_ = 0;
    qint64 protocolSize_ = 0;
};

// Splits a file's bytes into its CR LF lines; a byte after the last CR LF is a fault.
QList<QByteArray> CrLfLines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

class TestSoak : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    void init() { TQuestionScript::Reset(); }
    void cleanup() { TQuestionScript::Reset(); }

    void three_hundred_pupils_in_one_process() {
        QElapsedTimer clock;
        clock.start();
        TSoak soak;
        QVERIFY(QTest::qWaitForWindowActive(&soak.flow->Title()));

        qint64 warmKiB = -1;
        for (int pupil = 0; pupil < kRuns; ++pupil) {
            soak.ServePupil(pupil);
            if (QTest::currentTestFailed()) QFAIL(qPrintable(u"pupil %1"_s.arg(pupil + 1)));
            if (pupil + 1 == kWarmUpRuns) warmKiB = SettledResidentKiB();
        }
        const qint64 endKiB = SettledResidentKiB();
        qInfo("%d runs in %lld ms; resident %lld KiB after run %d, %lld KiB after run %d", kRuns,
              clock.elapsed(), warmKiB, kWarmUpRuns, endKiB, kRuns);
        qInfo("%d given up with Esc, %d stopped early, %d through every position", soak.givenUp,
              soak.stoppedEarly, soak.completed);
        // The random pupil must have met every way a run ends.
        QVERIFY(soak.givenUp > 0 && soak.stoppedEarly > 0 && soak.completed > 0);

        const QByteArray log = soak.Log();
        QCOMPARE(log.size(), soak.LogSize());
        const QList<QByteArray> logLines = CrLfLines(log);
        QCOMPARE(logLines.size(), kRuns);
        for (const QByteArray& line : logLines) QVERIFY(line.endsWith('\r') && line.size() > 1);

        const QByteArray protocol = soak.Protocol();
        QCOMPARE(protocol.size(), soak.ProtocolSize());
        QVERIFY(protocol.endsWith("\r\n \r\n"));
        const QByteArray separator = QByteArray(42, '-') + '\r';
        qsizetype blocks = 0;
        for (const QByteArray& line : CrLfLines(protocol)) {
            QVERIFY(line.endsWith('\r'));
            blocks += line == separator;
        }
        QCOMPARE(blocks, kRuns);

#ifdef SOAK_UNDER_ASAN
        qInfo("resident memory not checked under AddressSanitizer");
#else
        QVERIFY(warmKiB > 0 && endKiB > 0);
        QVERIFY2(endKiB - warmKiB < kAllowedGrowthKiB,
                 qPrintable(u"grew by %1 KiB"_s.arg(endKiB - warmKiB)));
#endif
    }
};

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
