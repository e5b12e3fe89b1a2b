#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/text_append.h"

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <csignal>
#endif

namespace {

const QString kLog = QStringLiteral("Protokol");

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class TestTextAppend : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void appendsExactBytes_data();
    void appendsExactBytes();
    void appendsTwiceInOrder();
    void directoryInTheWayFails();
    void fullDeviceFails();
    void failedWriteLeavesOldBytes_data();
    void failedWriteLeavesOldBytes();
    void finishesWhatAKilledWriterLeft_data();
    void finishesWhatAKilledWriterLeft();
    void appendFinishesTheCutBlockFirst();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString LogPath() const { return QDir(dir_->path()).filePath(kLog); }
    QString JournalPath() const {
        return QDir(dir_->path()).filePath(FileAppender::JournalName(kLog));
    }
};

void TestTextAppend::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// A null "before" means the file does not exist; a null "after" means it still must not.
void TestTextAppend::appendsExactBytes_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("after");

    const QByteArray foreign("\x00\xFF\x1A\r\nold tail", 13);
    QTest::newRow("new file, cyrillic") << QByteArray() << QStringList{QStringLiteral("Заданне 1")}
                                        << QByteArray("\xC7\xE0\xE4\xE0\xED\xED\xE5 1\r\n");
    QTest::newRow("several lines") << QByteArray() << QStringList{"a", "", QStringLiteral("№ €")}
                                   << QByteArray("a\r\n\r\n\xB9 \x88\r\n");
    // Bytes without a final LF get a line end first, so the new lines are not glued to them.
    QTest::newRow("foreign bytes kept, new line starts fresh")
        << foreign << QStringList{QStringLiteral("Ўў"), QStringLiteral("\U0001F600")}
        << foreign + "\r\n\xA1\xA2\r\n?\r\n";
    QTest::newRow("ends with LF alone")
        << QByteArray("unix\n") << QStringList{"x"} << QByteArray("unix\nx\r\n");
    QTest::newRow("ends with CR alone")
        << QByteArray("cut\r") << QStringList{"x"} << QByteArray("cut\r\r\nx\r\n");
    QTest::newRow("ends with Ctrl+Z")
        << QByteArray("a\r\n\x1A") << QStringList{"x"} << QByteArray("a\r\n\x1A\r\nx\r\n");
    QTest::newRow("single foreign byte")
        << QByteArray("\xFF") << QStringList{"x"} << QByteArray("\xFF\r\nx\r\n");
    QTest::newRow("existing empty file")
        << QByteArray("") << QStringList{"x"} << QByteArray("x\r\n");
    QTest::newRow("no lines, no file") << QByteArray() << QStringList{} << QByteArray();
    QTest::newRow("no lines, file as it was") << foreign << QStringList{} << foreign;
}

void TestTextAppend::appendsExactBytes() {
    QFETCH(QByteArray, before);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, after);
    if (!before.isNull()) QVERIFY(WriteFile(LogPath(), before));

    QVERIFY(FileAppender(dir_->path()).AppendLines(kLog, lines));

    QCOMPARE(QFileInfo::exists(LogPath()), !after.isNull());
    if (!after.isNull()) QCOMPARE(ReadAll(LogPath()), after);
    QVERIFY(!QFileInfo::exists(JournalPath()));
}

void TestTextAppend::appendsTwiceInOrder() {
    FileAppender appender(dir_->path());
    QVERIFY(appender.AppendLines(kLog, {"1"}));
    QVERIFY(appender.AppendLines(kLog, {"2", "3"}));
    QCOMPARE(ReadAll(LogPath()), QByteArray("1\r\n2\r\n3\r\n"));
}

void TestTextAppend::directoryInTheWayFails() {
    QVERIFY(QDir(dir_->path()).mkdir(kLog));
    QVERIFY(!FileAppender(dir_->path()).AppendLines(kLog, {"x"}));
    QVERIFY(QFileInfo(LogPath()).isDir());
    QVERIFY(QDir(LogPath()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot));
}

void TestTextAppend::fullDeviceFails() {
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full here");
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), LogPath()));
    QVERIFY(!FileAppender(dir_->path()).AppendLines(kLog, {"x"}));
}

// A disk that fills half-way through the block: the part that got in is cut off again, also
// when only the line end put before it got in. The file size limit stands in for the full
// disk, and holds for root too.
void TestTextAppend::failedWriteLeavesOldBytes_data() {
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<int>("limit");
    QTest::newRow("cut inside the line") << QByteArray("0123456789\r\n") << 64;
    QTest::newRow("cut inside the line, old ends mid-line") << QByteArray("0123456789") << 64;
    QTest::newRow("only the CR put first got in") << QByteArray("0123456789") << 11;
    QTest::newRow("only the line end put first got in") << QByteArray("0123456789") << 12;
    QTest::newRow("nothing got in") << QByteArray("0123456789") << 10;
}

void TestTextAppend::failedWriteLeavesOldBytes() {
#ifdef Q_OS_UNIX
    QFETCH(QByteArray, old);
    QFETCH(int, limit);
    QVERIFY(WriteFile(LogPath(), old));

    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit small = saved;
    small.rlim_cur = static_cast<rlim_t>(limit);
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    const bool ok = FileAppender(dir_->path()).AppendLines(kLog, {QString(200, u'x')});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!ok);
    QCOMPARE(ReadAll(LogPath()), old);
    QVERIFY(!QFileInfo::exists(JournalPath()));
#else
    QSKIP("needs a file size limit");
#endif
}

// What a writer killed during an append leaves: the journal of the block (the file's size
// before, the block's length, the block) and the block's first bytes in the file.
namespace {
const QByteArray kOld("old line\r\n");
const QByteArray kBlock("------\r\nfirst\r\nsecond\r\n \r\n");

QByteArray Journal(qint64 sizeBefore, const QByteArray& block) {
    return QByteArray::number(sizeBefore) + '\n' + QByteArray::number(block.size()) + '\n' + block;
}
}  // namespace

void TestTextAppend::finishesWhatAKilledWriterLeft_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<QByteArray>("after");
    const QByteArray journal = Journal(kOld.size(), kBlock);
    QTest::newRow("cut inside a line") << kOld + kBlock.left(11) << journal << kOld + kBlock;
    QTest::newRow("cut between CR and LF") << kOld + kBlock.left(7) << journal << kOld + kBlock;
    QTest::newRow("nothing of it arrived") << kOld << journal << kOld + kBlock;
    QTest::newRow("all of it arrived") << kOld + kBlock << journal << kOld + kBlock;
    QTest::newRow("the journal itself was cut") << kOld << journal.chopped(3) << kOld;
    QTest::newRow("a journal without its lengths") << kOld << QByteArray("12") << kOld;
    QTest::newRow("other bytes stand where it went")
        << kOld + QByteArray("xyz") << journal << kOld + QByteArray("xyz");
    QTest::newRow("the file is shorter than before") << kOld.left(3) << journal << kOld.left(3);
    QTest::newRow("the file was new") << kBlock.left(5) << Journal(0, kBlock) << kBlock;
}

// The rest of a cut block goes after its first bytes, exactly once; whatever else is found is
// left as it is. The journal goes either way.
void TestTextAppend::finishesWhatAKilledWriterLeft() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, journal);
    QFETCH(QByteArray, after);
    QVERIFY(WriteFile(LogPath(), file));
    QVERIFY(WriteFile(JournalPath(), journal));

    FileAppender appender(dir_->path());
    appender.FinishUnfinished();
    QCOMPARE(ReadAll(LogPath()), after);
    QVERIFY(!QFileInfo::exists(JournalPath()));
    appender.FinishUnfinished();
    QCOMPARE(ReadAll(LogPath()), after);
}

void TestTextAppend::appendFinishesTheCutBlockFirst() {
    QVERIFY(WriteFile(LogPath(), kOld + kBlock.left(9)));
    QVERIFY(WriteFile(JournalPath(), Journal(kOld.size(), kBlock)));
    QVERIFY(FileAppender(dir_->path()).AppendLines(kLog, {"next"}));
    QCOMPARE(ReadAll(LogPath()), kOld + kBlock + QByteArray("next\r\n"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{kLog});
}

QTEST_GUILESS_MAIN(TestTextAppend)
#include "test_text_append.moc"
