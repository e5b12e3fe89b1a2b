// A writer killed with SIGKILL at random moments, run after run: once the next start of the
// program has finished what a kill cut (Linux can end a write of more than one page early on a
// fatal signal), the results log and Protokol hold only whole lines and whole blocks, each
// record at most once. A cut that no journal explains (foreign bytes) is followed by a record
// on a line of its own.

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <random>
#include <thread>

#include "kill_records.h"

using namespace Qt::Literals::StringLiterals;

namespace {

#ifdef VOLMERA_SCALED_DOWN
constexpr int kKills = 120;
#else
constexpr int kKills = 200;
#endif
constexpr int kLongestDelayUs = 30'000;
constexpr int kWatchdogMs = 30'000;

// A piece of `line` that a kill cut off: its start, maybe with the CR of its line end.
bool IsCutOf(const QByteArray& piece, const QByteArray& line) {
    return (line + '\r').startsWith(piece);
}

// Follows a file that only grows, reading each time what came since, against the record that
// the writer appends over and over.
class TRecordReader {
  public:
    TRecordReader(QString path, QList<QByteArray> record)
        : path_(std::move(path)), record_(std::move(record)) {}

    // Empty when everything new is whole lines of whole records, or of records cut by a kill;
    // else what is wrong.
    QString ReadNew() {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly)) return consumed_ == 0 ? QString() : u"file gone"_s;
        if (!file.seek(consumed_)) return u"file shrank"_s;
        const QByteArray bytes = file.readAll();
        qsizetype start = 0;
        for (qsizetype end; (end = bytes.indexOf("\r\n", start)) >= 0; start = end + 2) {
            if (!TakeLine(bytes.mid(start, end - start)))
                return u"line %1 of the file is garbled: %2"_s.arg(lineNo_).arg(
                    QString::fromLatin1(bytes.mid(start, end - start).left(80).toHex(' ')));
        }
        consumed_ += start;
        tail_ = bytes.mid(start);
        if (!tail_.isEmpty() && !IsCutOf(tail_, record_[next_]))
            return u"the file ends in a piece of no line: %1"_s.arg(
                QString::fromLatin1(tail_.left(80).toHex(' ')));
        return QString();
    }

    // The file ends inside a record: the kill cut the write that was under way.
    bool EndsInsideRecord() const { return next_ > 0 || !tail_.isEmpty(); }
    const QString& Path() const { return path_; }

    int whole = 0;
    int cut = 0;

  private:
    bool TakeLine(const QByteArray& line) {
        ++lineNo_;
        if (line == record_[next_]) {
            if (++next_ == record_.size()) {
                next_ = 0;
                ++whole;
            }
            return true;
        }
        // A record cut inside a line, whose piece the next append ended with CR LF.
        if (!line.isEmpty() && IsCutOf(line, record_[next_])) {
            ++cut;
            next_ = 0;
            return true;
        }
        // A record cut at a line end: the next one starts where its rest should be.
        if (next_ > 0 && line == record_[0]) {
            ++cut;
            next_ = record_.size() == 1 ? 0 : 1;
            return true;
        }
        return false;
    }

    QString path_;
    QList<QByteArray> record_;
    qint64 consumed_ = 0;
    int next_ = 0;
    int lineNo_ = 0;
    QByteArray tail_;
};

// What the writers told about one file before they died: appends begun and finished.
struct TFileTally {
    int finished = 0;
    int killedInside = 0;
    // The last append begun on the file did not finish: the file may end inside its record.
    bool lastUnfinished = false;
    // The last writer began an append on the file.
    bool begunNow = false;

    void Add(const QByteArray& markers, char before, char after) {
        finished += int(markers.count(after));
        begunNow = markers.contains(before);
        if (!begunNow) return;
        lastUnfinished = markers.lastIndexOf(before) > markers.lastIndexOf(after);
        killedInside += lastUnfinished ? 1 : 0;
    }
};

// Before the next start finishes it: whether a kill left the file ending inside a line, and at
// which page boundary (Linux stops a write between two pages of the file).
bool ReportCut(const QString& path, int kill, const char* name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return false;
    if (!file.seek(file.size() - 1) || file.read(1) == "\n") return false;
    qInfo("kill %d cut a record of the %s: the file ends at byte %lld, %lld past a 4 KiB page",
          kill, name, file.size(), file.size() % 4096);
    return true;
}

}  // namespace

class TestKillStorm : public QObject {
    Q_OBJECT

  private slots:
    void killed_writers_leave_whole_lines_and_blocks();
    void a_cut_record_is_followed_by_a_whole_one_data();
    void a_cut_record_is_followed_by_a_whole_one();

  private:
    static bool RunWriterOnce(const QString& directory, const QString& mode = u"once"_s);
    void CheckFile(TRecordReader& reader, const TFileTally& tally, const char* name);
};

void TestKillStorm::CheckFile(TRecordReader& reader, const TFileTally&, const char* name) {
    const QString problem = reader.ReadNew();
    QVERIFY2(problem.isEmpty(), qPrintable(QString::fromLatin1(name) + u": "_s + problem));
    QVERIFY2(!reader.EndsInsideRecord(),
             qPrintable(QString::fromLatin1(name) + u" ends inside a record"_s));
    QVERIFY2(reader.cut == 0, qPrintable(QString::fromLatin1(name) + u" holds a cut record"_s));
}

void TestKillStorm::killed_writers_leave_whole_lines_and_blocks() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QList<QByteArray> logRecord = EncodedLines(StormLogLines());
    const QList<QByteArray> block = EncodedLines(StormProtocolBlock());
    TRecordReader log(dir.filePath(kStormLogFile), logRecord);
    TRecordReader protocol(dir.filePath(kStormProtocolFile), block);
    TFileTally logTally, protocolTally;
    std::mt19937 random(20260305);
    std::uniform_int_distribution<int> delayUs(0, kLongestDelayUs);
    int cutsFinished = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        QProcess writer;
        writer.start(QStringLiteral(KILL_APPENDER), {dir.path()});
        QVERIFY(writer.waitForStarted(kWatchdogMs));
        QVERIFY(writer.waitForReadyRead(kWatchdogMs));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        QCOMPARE(::kill(static_cast<pid_t>(writer.processId()), SIGKILL), 0);
        QVERIFY(writer.waitForFinished(kWatchdogMs));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        const QByteArray markers = writer.readAllStandardOutput();

        logTally.Add(markers, 'L', 'l');
        protocolTally.Add(markers, 'P', 'p');
        cutsFinished += ReportCut(log.Path(), kill, "results log") ? 1 : 0;
        cutsFinished += ReportCut(protocol.Path(), kill, "Protokol") ? 1 : 0;
        // The program's next start finishes whatever the kill left half-written.
        QVERIFY(RunWriterOnce(dir.path(), u"recover"_s));
        CheckFile(log, logTally, "results log");
        CheckFile(protocol, protocolTally, "Protokol");
        if (QTest::currentTestFailed()) return;
    }

    // One writer left to finish: whatever a kill cut is closed, and the file ends whole.
    QVERIFY(RunWriterOnce(dir.path()));
    logTally.Add("Ll", 'L', 'l');
    protocolTally.Add("Pp", 'P', 'p');
    CheckFile(log, logTally, "results log");
    CheckFile(protocol, protocolTally, "Protokol");
    QVERIFY(!log.EndsInsideRecord());
    QVERIFY(!protocol.EndsInsideRecord());
    // Beside each file only its lock file: no journal or lock piles up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({u'.' + kStormLogFile + u".lock"_s, u'.' + kStormProtocolFile + u".lock"_s,
                          kStormLogFile, kStormProtocolFile}));

    // Every finished append is there whole; besides them only the writes a kill landed in, each
    // at most once.
    QVERIFY(log.whole >= logTally.finished);
    QVERIFY(log.whole + log.cut <= logTally.finished + logTally.killedInside);
    QVERIFY(protocol.whole >= protocolTally.finished);
    QVERIFY(protocol.whole + protocol.cut <= protocolTally.finished + protocolTally.killedInside);
    qInfo(
        "%d kills; results log: %d whole lines, %d kills inside an append; "
        "Protokol: %d whole blocks, %d kills inside an append; %d cut records finished",
        kKills, log.whole, logTally.killedInside, protocol.whole, protocolTally.killedInside,
        cutsFinished);
}

// A cut record that no journal explains (the journal lost, or the bytes copied from elsewhere),
// cut as Linux cuts a killed write: up to a page boundary of the file, which may fall inside a
// line, at a line end or between CR and LF. It stays; the next record is whole after it.
void TestKillStorm::a_cut_record_is_followed_by_a_whole_one_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<int>("kept");
    const QStringList block = StormProtocolBlock();
    const QStringList logLines = StormLogLines();
    const int tenLines = int(EncodedLines(block.mid(0, 10)).join("\r\n").size()) + 2;
    QTest::newRow("Protokol, at 4 KiB") << kStormProtocolFile << block << 4096;
    QTest::newRow("Protokol, at a line end") << kStormProtocolFile << block << tenLines;
    QTest::newRow("Protokol, between CR and LF") << kStormProtocolFile << block << tenLines - 1;
    QTest::newRow("Protokol, before the closing line")
        << kStormProtocolFile << block
        << int(EncodedLines(block.mid(0, block.size() - 1)).join("\r\n").size()) + 2;
    QTest::newRow("results log, half-way") << kStormLogFile << logLines << 30;
}

void TestKillStorm::a_cut_record_is_followed_by_a_whole_one() {
    QFETCH(QString, fileName);
    QFETCH(QStringList, record);
    QFETCH(int, kept);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QList<QByteArray> lines = EncodedLines(record);
    QFile file(dir.filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write((lines.join("\r\n") + "\r\n").left(kept)), qint64(kept));
    file.close();
    TRecordReader reader(file.fileName(), lines);
    QVERIFY(reader.ReadNew().isEmpty());
    QVERIFY(reader.EndsInsideRecord());

    QVERIFY(RunWriterOnce(dir.path()));

    const QString problem = reader.ReadNew();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(reader.cut, 1);
    QCOMPARE(reader.whole, 1);
    QVERIFY(!reader.EndsInsideRecord());
}

bool TestKillStorm::RunWriterOnce(const QString& directory, const QString& mode) {
    QProcess writer;
    writer.start(QStringLiteral(KILL_APPENDER), {directory, mode});
    return writer.waitForFinished(kWatchdogMs) && writer.exitStatus() == QProcess::NormalExit &&
           writer.exitCode() == 0;
}

QTEST_GUILESS_MAIN(TestKillStorm)
#include "test_kill_storm.moc"
