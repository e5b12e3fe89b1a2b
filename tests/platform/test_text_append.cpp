#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/lock_file.h"
#include "platform/text_append.h"

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

using namespace std::chrono_literals;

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

// What a writer killed during an append leaves: its record and the journal of the block (the
// file's size before, the block's length, the block) in the lock file, and the block's first
// bytes in the file.
const QByteArray kRecord("volmera-lock other-pc 4242 00000000000000aa-7\n");
const QByteArray kOld("old line\r\n");
const QByteArray kBlock("------\r\nfirst\r\nsecond\r\n \r\n");

QByteArray Journal(qint64 sizeBefore, const QByteArray& block) {
    return "append " + QByteArray::number(sizeBefore) + ' ' + QByteArray::number(block.size()) +
           '\n' + block;
}

// The journal file of the program's earlier versions.
QByteArray OldJournal(qint64 sizeBefore, const QByteArray& block) {
    return QByteArray::number(sizeBefore) + '\n' + QByteArray::number(block.size()) + '\n' + block;
}

// A lock file between appends holds its last holder's record and nothing else.
bool HoldsNoJournal(const QByteArray& lockFile) {
    return lockFile.startsWith("volmera-lock ") && lockFile.count('\n') == 1 &&
           lockFile.endsWith('\n');
}

#ifdef Q_OS_UNIX
// A writer of another process that took the lock file's takeover byte and was then stopped
// (SIGSTOP), as a computer that hangs in the middle of a takeover: it holds the byte for good.
// Killed at the end.
class TFrozenTaker {
  public:
    explicit TFrozenTaker(const std::filesystem::path& lockPath) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            TLockFile lock;
            const char took =
                lock.Open(lockPath) && lock.TryLockTakeover() == TLockTry::Taken ? '1' : '0';
            if (::write(ready[1], &took, 1) == 1 && took == '1') ::raise(SIGSTOP);
            ::_exit(0);
        }
        ::close(ready[1]);
        char took = '0';
        int status = 0;
        frozen_ = pid_ > 0 && ::read(ready[0], &took, 1) == 1 && took == '1' &&
                  ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
        ::close(ready[0]);
    }
    ~TFrozenTaker() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    TFrozenTaker(const TFrozenTaker&) = delete;
    TFrozenTaker& operator=(const TFrozenTaker&) = delete;
    bool Frozen() const { return frozen_; }

  private:
    pid_t pid_ = -1;
    bool frozen_ = false;
};
#endif

}  // namespace

class TestTextAppend : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void appendsExactBytes_data();
    void appendsExactBytes();
    void appendsTwiceInOrder();
    void aFileThatCannotTakeLinesFails_data();
    void aFileThatCannotTakeLinesFails();
    void failedWriteLeavesOldBytes_data();
    void failedWriteLeavesOldBytes();
    void finishesWhatAKilledWriterLeft_data();
    void finishesWhatAKilledWriterLeft();
    void appendFinishesTheCutBlockFirst();
    void blocksWaitWhileAnotherWriterHoldsTheFile();
    void aLockLeftByAWriterThatIsGoneIsTakenOver();
    void aTakeoverWhoseTakerIsGoneIsTakenOver_data();
    void aTakeoverWhoseTakerIsGoneIsTakenOver();
    void aLockFileLeftWithTwoNamesIsMended_data();
    void aLockFileLeftWithTwoNamesIsMended();
    void aLockFileThatCannotBeMadeLocksTheFileItself_data();
    void aLockFileThatCannotBeMadeLocksTheFileItself();
    void everyBlockIsToldWrittenOrFailed_data();
    void everyBlockIsToldWrittenOrFailed();
    void tellsWhetherAFileCanTakeLines_data();
    void tellsWhetherAFileCanTakeLines();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString LogPath() const { return dir_->filePath(kLog); }
    QString LockPath() const { return dir_->filePath(FileAppender::LockName(kLog)); }
    QStringList Entries() const {
        return QDir(dir_->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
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

    QCOMPARE(FileAppender(dir_->path()).AppendLines(kLog, lines), TAppendResult::Written);

    QCOMPARE(QFileInfo::exists(LogPath()), !after.isNull());
    if (!after.isNull()) QCOMPARE(ReadAll(LogPath()), after);
    // Beside the file only its lock file, with no journal left in it.
    if (lines.isEmpty()) return;
    QCOMPARE(Entries(), (QStringList{FileAppender::LockName(kLog), kLog}));
    QVERIFY(HoldsNoJournal(ReadAll(LockPath())));
}

void TestTextAppend::appendsTwiceInOrder() {
    FileAppender appender(dir_->path());
    QCOMPARE(appender.AppendLines(kLog, {"1"}), TAppendResult::Written);
    QCOMPARE(appender.AppendLines(kLog, {"2", "3"}), TAppendResult::Written);
    QCOMPARE(ReadAll(LogPath()), QByteArray("1\r\n2\r\n3\r\n"));
}

void TestTextAppend::aFileThatCannotTakeLinesFails_data() {
    QTest::addColumn<bool>("fullDevice");
    QTest::newRow("a folder in its place") << false;
    QTest::newRow("a link to the full device") << true;
}

void TestTextAppend::aFileThatCannotTakeLinesFails() {
    QFETCH(bool, fullDevice);
    if (fullDevice) {
        if (!QFileInfo::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full here");
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), LogPath()));
    } else {
        QVERIFY(QDir(dir_->path()).mkdir(kLog));
    }
    FileAppender appender(dir_->path());
    QCOMPARE(appender.AppendLines(kLog, {"x"}), TAppendResult::Failed);
    QVERIFY(!appender.HasPending());
    QVERIFY(!appender.CanAppend(kLog));
    if (!fullDevice) {
        QVERIFY(QDir(LogPath()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot));
    }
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
    FileAppender appender(dir_->path());
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit small = saved;
    small.rlim_cur = static_cast<rlim_t>(limit);
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    const TAppendResult result = appender.AppendLines(kLog, {QString(200, u'x')});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(result, TAppendResult::Failed);
    QCOMPARE(ReadAll(LogPath()), old);
    QVERIFY(!ReadAll(LockPath()).contains("append "));
#else
    QSKIP("needs a file size limit");
#endif
}

void TestTextAppend::finishesWhatAKilledWriterLeft_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("lockFile");
    QTest::addColumn<QByteArray>("after");
    const QByteArray journal = kRecord + Journal(kOld.size(), kBlock);
    QTest::newRow("cut inside a line") << kOld + kBlock.left(11) << journal << kOld + kBlock;
    QTest::newRow("cut between CR and LF") << kOld + kBlock.left(7) << journal << kOld + kBlock;
    QTest::newRow("nothing of it arrived") << kOld << journal << kOld + kBlock;
    QTest::newRow("all of it arrived") << kOld + kBlock << journal << kOld + kBlock;
    QTest::newRow("the journal itself was cut") << kOld << journal.chopped(3) << kOld;
    QTest::newRow("a journal without its lengths") << kOld << kRecord + "append 12" << kOld;
    QTest::newRow("a record and no journal") << kOld + "cut" << kRecord << kOld + "cut";
    QTest::newRow("other bytes stand where it went")
        << kOld + QByteArray("xyz") << journal << kOld + QByteArray("xyz");
    QTest::newRow("the file is shorter than before") << kOld.left(3) << journal << kOld.left(3);
    QTest::newRow("the file was new") << kBlock.left(5) << kRecord + Journal(0, kBlock) << kBlock;
}

// At start-up, the rest of a cut block goes after its first bytes, exactly once; whatever else
// is found is left as it is. The journal goes either way, and the lock file stays, holding only
// the new holder's record.
void TestTextAppend::finishesWhatAKilledWriterLeft() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, lockFile);
    QFETCH(QByteArray, after);
    QVERIFY(WriteFile(LogPath(), file));
    QVERIFY(WriteFile(LockPath(), lockFile));

    FileAppender appender(dir_->path());
    appender.FinishUnfinished();
    QCOMPARE(ReadAll(LogPath()), after);
    QVERIFY(HoldsNoJournal(ReadAll(LockPath())));
    appender.FinishUnfinished();
    QCOMPARE(ReadAll(LogPath()), after);
    QCOMPARE(Entries(), (QStringList{FileAppender::LockName(kLog), kLog}));
}

void TestTextAppend::appendFinishesTheCutBlockFirst() {
    QVERIFY(WriteFile(LogPath(), kOld + kBlock.left(9)));
    QVERIFY(WriteFile(LockPath(), kRecord + Journal(kOld.size(), kBlock)));
    QCOMPARE(FileAppender(dir_->path()).AppendLines(kLog, {"next"}), TAppendResult::Written);
    QCOMPARE(ReadAll(LogPath()), kOld + kBlock + QByteArray("next\r\n"));

    // The journal of the program's earlier versions, in a file of its own, is finished at
    // start-up and goes.
    const QString oldJournal = dir_->filePath(QStringLiteral(".Protokol.unfinished"));
    QVERIFY(WriteFile(oldJournal, OldJournal(ReadAll(LogPath()).size(), kBlock)));
    QVERIFY(WriteFile(LogPath(), ReadAll(LogPath()) + kBlock.left(4)));
    FileAppender(dir_->path()).FinishUnfinished();
    QCOMPARE(ReadAll(LogPath()), kOld + kBlock + QByteArray("next\r\n") + kBlock);
    QCOMPARE(Entries(), (QStringList{FileAppender::LockName(kLog), kLog}));
}

// Another writer (here a lock taken by hand) holds the file: the blocks wait, in order, and go
// in as soon as it is free.
void TestTextAppend::blocksWaitWhileAnotherWriterHoldsTheFile() {
    QVERIFY(WriteFile(LogPath(), kOld));
    TLockFile other;
    QVERIFY(other.Open(QFileInfo(LockPath()).filesystemFilePath()));
    QCOMPARE(other.TryLock(), TLockTry::Taken);

    FileAppender appender(dir_->path(), {.waitInAppend = 5ms, .retryEvery = 5ms});
    QCOMPARE(appender.AppendLines(kLog, {"1"}), TAppendResult::Deferred);
    QCOMPARE(appender.AppendLines(kLog, {"2"}), TAppendResult::Deferred);
    QVERIFY(!appender.WritePending(20ms));
    QCOMPARE(ReadAll(LogPath()), kOld);

    other.Unlock();
    QTRY_VERIFY(!appender.HasPending());
    QCOMPARE(ReadAll(LogPath()), kOld + "1\r\n2\r\n");
    QCOMPARE(appender.AppendLines(kLog, {"3"}), TAppendResult::Written);
    QCOMPARE(ReadAll(LogPath()), kOld + "1\r\n2\r\n3\r\n");
}

// A writer holds the lock and is never heard of again (its computer switched off in the
// middle of an append): after the stale time its lock file is taken over, its block finished,
// and nothing of it is left beside the file.
void TestTextAppend::aLockLeftByAWriterThatIsGoneIsTakenOver() {
    QVERIFY(WriteFile(LogPath(), kOld + kBlock.left(10)));
    TLockFile gone;
    QVERIFY(gone.Open(QFileInfo(LockPath()).filesystemFilePath()));
    QCOMPARE(gone.TryLock(), TLockTry::Taken);
    QVERIFY(gone.WriteAt(0, (kRecord + Journal(kOld.size(), kBlock)).toStdString(), true));

    FileAppender appender(dir_->path(),
                          {.waitInAppend = 5ms, .retryEvery = 5ms, .staleAfter = 300ms});
    QCOMPARE(appender.AppendLines(kLog, {"next"}), TAppendResult::Deferred);
    QVERIFY(appender.FinishPending());
    QCOMPARE(ReadAll(LogPath()), kOld + kBlock + "next\r\n");
    // The writer that is gone still holds its lock, on a file no longer in the folder.
    QVERIFY(gone.Identity() != IdentityOfPath(QFileInfo(LockPath()).filesystemFilePath()));
#ifdef Q_OS_WIN
    // Windows keeps a removed file's name until its last handle is closed, that is until the
    // writer is gone for good.
    gone.Close();
#endif
    QCOMPARE(Entries(), (QStringList{FileAppender::LockName(kLog), kLog}));
    QVERIFY(HoldsNoJournal(ReadAll(LockPath())));
}

// A writer that judged the lock stale took the stale file's takeover byte and was never heard of
// again before it renamed the file (its computer switched off or hung just then): the byte goes
// stale as the lock does, and the next writer takes the lock over in its place, within the
// stale time once for each such taker. A taker already at it when the writer first looks is
// timed from that look.
void TestTextAppend::aTakeoverWhoseTakerIsGoneIsTakenOver_data() {
    QTest::addColumn<int>("takers");   // one after the other, each on the next turn
    QTest::addColumn<bool>("frozen");  // the first a process stopped by SIGSTOP
    QTest::newRow("a taker gone") << 1 << false;
    QTest::newRow("a taker frozen") << 1 << true;
    QTest::newRow("two takers gone, one after the other") << 2 << false;
}

void TestTextAppend::aTakeoverWhoseTakerIsGoneIsTakenOver() {
    QFETCH(int, takers);
    QFETCH(bool, frozen);
    QVERIFY(WriteFile(LogPath(), kOld + kBlock.left(10)));
    const std::filesystem::path lockPath = QFileInfo(LockPath()).filesystemFilePath();
    TLockFile gone;
    QVERIFY(gone.Open(lockPath));
    QCOMPARE(gone.TryLock(), TLockTry::Taken);
    QVERIFY(gone.WriteAt(0, (kRecord + Journal(kOld.size(), kBlock)).toStdString(), true));
#ifdef Q_OS_UNIX
    std::unique_ptr<TFrozenTaker> frozenTaker;
    if (frozen) {
        frozenTaker = std::make_unique<TFrozenTaker>(lockPath);
        QVERIFY(frozenTaker->Frozen());
    }
#else
    if (frozen) QSKIP("stops a process with SIGSTOP");
#endif
    std::vector<TLockFile> goneTakers(static_cast<std::size_t>(takers));
    for (int turn = frozen ? 1 : 0; turn < takers; ++turn) {
        QVERIFY(goneTakers[std::size_t(turn)].Open(lockPath));
        QCOMPARE(goneTakers[std::size_t(turn)].TryLockTakeover(unsigned(turn)), TLockTry::Taken);
    }

    const auto stale = 1000ms;
    FileAppender appender(dir_->path(),
                          {.waitInAppend = 5ms, .retryEvery = 5ms, .staleAfter = stale});
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(appender.AppendLines(kLog, {"next"}), TAppendResult::Deferred);
    QVERIFY(appender.FinishPending());
    QVERIFY2(clock.elapsed() < takers * stale.count() + 500,
             qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(ReadAll(LogPath()), kOld + kBlock + "next\r\n");
#ifdef Q_OS_WIN
    gone.Close();
    goneTakers.clear();
#endif
    QCOMPARE(Entries(), (QStringList{FileAppender::LockName(kLog), kLog}));
    QVERIFY(HoldsNoJournal(ReadAll(LockPath())));
}

// A taker that renamed away a lock file that was no stale one gives it its name back, then
// removes the name it had given it; killed between the two, it leaves the lock file under both
// names. The next writer and a start-up recovery take the second name away and go on, also with
// files that must be of one name; while a writer holds the lock file, its file keeps its name
// and its lock, and its cut block is finished once it is gone.
void TestTextAppend::aLockFileLeftWithTwoNamesIsMended_data() {
    QTest::addColumn<bool>("recover");  // a start-up recovery, or the next append
    QTest::addColumn<bool>("plainOnly");
    QTest::addColumn<bool>("held");  // by a writer, until it is gone
    for (const bool recover : {false, true}) {
        for (const bool plainOnly : {false, true}) {
            for (const bool held : {false, true}) {
                QTest::addRow("%s%s%s", recover ? "start-up recovery" : "next append",
                              plainOnly ? ", plain files only" : "",
                              held ? ", held by its writer" : "")
                    << recover << plainOnly << held;
            }
        }
    }
}

void TestTextAppend::aLockFileLeftWithTwoNamesIsMended() {
    QFETCH(bool, recover);
    QFETCH(bool, plainOnly);
    QFETCH(bool, held);
    QVERIFY(WriteFile(LogPath(), kOld + kBlock.left(10)));
    QVERIFY(WriteFile(LockPath(), kRecord + Journal(kOld.size(), kBlock)));
    const std::filesystem::path lockPath = QFileInfo(LockPath()).filesystemFilePath();
    TLockFile holder;
    if (held) {
        QVERIFY(holder.Open(lockPath));
        QCOMPARE(holder.TryLock(), TLockTry::Taken);
    }
    const QString secondName = FileAppender::LockName(kLog) + ".00000000000000aa.retired";
    QVERIFY(LinkFile(lockPath, QFileInfo(dir_->filePath(secondName)).filesystemFilePath()));
    const TFileIdentity lockFile = IdentityOfPath(lockPath);

    FileAppender appender(dir_->path(), {.waitInAppend = 5ms, .retryEvery = 5ms}, plainOnly);
    if (held) {
        if (recover)
            appender.FinishUnfinished();
        else
            QCOMPARE(appender.AppendLines(kLog, {"next"}), TAppendResult::Deferred);
        QCOMPARE(IdentityOfPath(lockPath), lockFile);
        QCOMPARE(ReadAll(LogPath()), kOld + kBlock.left(10));
        holder.Close();
    }
    if (recover)
        appender.FinishUnfinished();
    else if (held)
        QVERIFY(appender.FinishPending());
    else
        QCOMPARE(appender.AppendLines(kLog, {"next"}), TAppendResult::Written);
    const QByteArray next = recover ? QByteArray() : QByteArray("next\r\n");
    QCOMPARE(ReadAll(LogPath()), kOld + kBlock + next);
    QCOMPARE(IdentityOfPath(lockPath), lockFile);
    QCOMPARE(Entries(), (QStringList{FileAppender::LockName(kLog), kLog}));
    QVERIFY(HoldsNoJournal(ReadAll(LockPath())));
}

// What became of each block is told once, also of a block that waited for another writer and
// met a full disk (the file size limit) when its turn came; FinishPending then owns up to it,
// once. A later block that gets in is told too.
// Something in the lock file's place that will never open as one: the block goes in at once,
// under a lock on the file itself, and does not wait for a lock file as for one that another
// writer is renaming at that moment.
void TestTextAppend::aLockFileThatCannotBeMadeLocksTheFileItself_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("a link to nowhere") << false;
    QTest::newRow("a folder") << true;
}

void TestTextAppend::aLockFileThatCannotBeMadeLocksTheFileItself() {
    QFETCH(bool, folder);
    if (folder)
        QVERIFY(QDir(dir_->path()).mkdir(FileAppender::LockName(kLog)));
    else
        QVERIFY(QFile::link(dir_->filePath(QStringLiteral("missing/x")), LockPath()));
    QVERIFY(WriteFile(LogPath(), "0\r\n"));
    FileAppender appender(dir_->path());
    QCOMPARE(appender.AppendLines(kLog, {"1"}), TAppendResult::Written);
    QCOMPARE(ReadAll(LogPath()), QByteArray("0\r\n1\r\n"));
}

void TestTextAppend::everyBlockIsToldWrittenOrFailed_data() {
    QTest::addColumn<bool>("held");  // another writer holds the file at the append
    QTest::addColumn<bool>("full");  // the disk is full when the block's turn comes
    QTest::addColumn<TAppendResult>("first");
    QTest::addColumn<bool>("finished");  // FinishPending's answer
    QTest::newRow("written at once") << false << false << TAppendResult::Written << true;
    QTest::newRow("failed at once") << false << true << TAppendResult::Failed << true;
    QTest::newRow("waited, then written") << true << false << TAppendResult::Deferred << true;
    QTest::newRow("waited, then met a full disk")
        << true << true << TAppendResult::Deferred << false;
}

void TestTextAppend::everyBlockIsToldWrittenOrFailed() {
#ifdef Q_OS_UNIX
    QFETCH(bool, held);
    QFETCH(bool, full);
    QFETCH(TAppendResult, first);
    QFETCH(bool, finished);
    QVERIFY(WriteFile(LogPath(), kOld));
    TLockFile other;
    if (held) {
        QVERIFY(other.Open(QFileInfo(LockPath()).filesystemFilePath()));
        QCOMPARE(other.TryLock(), TLockTry::Taken);
    }
    FileAppender appender(dir_->path(), {.waitInAppend = 5ms, .retryEvery = 5ms});
    QList<QPair<std::uint64_t, bool>> told;
    appender.SetFateListener([&told](const TBlockFate& fate) {
        QCOMPARE(fate.fileName, kLog);
        told.append({fate.block, fate.written});
    });

    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit small = saved;
    small.rlim_cur = static_cast<rlim_t>(kOld.size());
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const auto fill = [&] {
        if (full) ::setrlimit(RLIMIT_FSIZE, &small);
    };
    if (!held) fill();
    const TAppendResult result = appender.AppendLines(kLog, {"x"});
    const std::uint64_t block = appender.LastBlock();
    // Nothing is told of a block that waits.
    const qsizetype toldAtOnce = told.size();
    if (held) {
        fill();
        other.Unlock();
    }
    const bool finishedNow = appender.FinishPending();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(result, first);
    QCOMPARE(toldAtOnce, held ? 0 : 1);
    QCOMPARE(finishedNow, finished);
    QCOMPARE(told, (QList<QPair<std::uint64_t, bool>>{{block, !full}}));
    QCOMPARE(ReadAll(LogPath()), full ? kOld : kOld + "x\r\n");
    QVERIFY(appender.FinishPending());

    QCOMPARE(appender.AppendLines(kLog, {"y"}), TAppendResult::Written);
    QCOMPARE(told.last(), qMakePair(appender.LastBlock(), true));
    QVERIFY(appender.LastBlock() > block);
#else
    QSKIP("needs a file size limit");
#endif
}

void TestTextAppend::tellsWhetherAFileCanTakeLines_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("folderInPlace");
    QTest::addColumn<bool>("can");
    QTest::newRow("no file yet") << QByteArray() << false << true;
    QTest::newRow("a file") << kOld << false << true;
    QTest::newRow("a folder in its place") << QByteArray() << true << false;
}

// Finding out changes nothing: no file is made, and an existing one keeps its bytes.
void TestTextAppend::tellsWhetherAFileCanTakeLines() {
    QFETCH(QByteArray, before);
    QFETCH(bool, folderInPlace);
    QFETCH(bool, can);
    if (!before.isNull()) QVERIFY(WriteFile(LogPath(), before));
    if (folderInPlace) QVERIFY(QDir(dir_->path()).mkdir(kLog));
    const QStringList entries = Entries();

    QCOMPARE(FileAppender(dir_->path()).CanAppend(kLog), can);
    QCOMPARE(Entries(), entries);
    if (!before.isNull()) QCOMPARE(ReadAll(LogPath()), before);
}

QTEST_GUILESS_MAIN(TestTextAppend)
#include "test_text_append.moc"
