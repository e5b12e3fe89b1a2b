// Appending through the results service, by its messenger the results helper, as the installed
// program does: what is written, what waits for another writer (and then goes in, in order),
// what fails and leaves the file as it was, and what the title screen's question "can results be
// kept?" gets. Each test runs a service of its own that serves its folder.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

#include "platform/cp1251.h"
#include "platform/helper_append.h"
#include "platform/host_name.h"
#include "platform/lock_file.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kProtocol = u"Protokol"_s;
const QString kLog = u"KLAS-3"_s;

QStringList Block(int n) {
    return {QString(42, u'-'), u"Заданне %1. Адказ 5. Бал 1 з 3"_s.arg(n), u" "_s};
}

QByteArray Bytes(const QStringList& lines) {
    return EncodeLines(lines);
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A results service serving `folder`, started under `wrapper` (a command that changes its lot,
// as `prlimit --fsize=4`), and reached by the helpers this process starts.
class TService {
  public:
    explicit TService(const QString& folder, const QString& wrapper = {}, int limit = 0) {
        if (!place_.isValid()) return;
        const QString list = place_.filePath(u"folders"_s);
        QDir().mkdir(place_.filePath(u"state"_s));
        ::chmod(QFile::encodeName(place_.path()).constData(), 0777);
        ::chmod(QFile::encodeName(place_.filePath(u"state"_s)).constData(), 0777);
        if (!Write(list, folder.toUtf8() + '\n')) return;
        QStringList call = wrapper.split(u' ', Qt::SkipEmptyParts);
        call << QStringLiteral(VOLMERA_APPENDD) << u"listen"_s << Socket() << u"--folders"_s << list
             << u"--state"_s << place_.filePath(u"state"_s);
        if (limit > 0) call << u"--limit"_s << QString::number(limit);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(call.takeFirst(), call);
        if (!process_.waitForStarted()) return;
        for (int i = 0; i < 300 && !QFile::exists(Socket()); ++i) QThread::msleep(10);
        qputenv("VOLMERA_APPEND_SERVICE", Socket().toLocal8Bit());
    }
    ~TService() {
        qunsetenv("VOLMERA_APPEND_SERVICE");
        process_.kill();
        process_.waitForFinished();
    }
    bool Running() const { return QFile::exists(Socket()); }
    QString Socket() const { return place_.filePath(u"sock"_s); }

  private:
    QTemporaryDir place_;
    QProcess process_;
};

enum class TSetting {
    Free,           // nobody else writes
    HeldAWhile,     // another writer holds the file a little while
    HeldForGood,    // a writer that is gone holds it and never lets go
    FileSizeLimit,  // the helper may not make the file any longer (a full disk)
    HeldThenFull,   // held a while, and when the blocks' turn comes the file may grow no more
    Unwritable,     // the service's account may not write the folder
    Fifo,           // a FIFO stands in the file's place
    NoHelper,       // the helper cannot be run
};

}  // namespace

class TestHelperAppend : public QObject {
    Q_OBJECT

  private slots:
    void blocks_go_in_wait_or_fail_data() {
        QTest::addColumn<TSetting>("setting");
        QTest::addColumn<TAppendResult>("first");  // the first append's result
        QTest::addColumn<bool>("canAppend");       // the title screen's question, before
        QTest::addColumn<bool>("finished");        // FinishPending's answer
        QTest::addColumn<bool>("landed");          // both blocks in the file, in order
        QTest::newRow("free") << TSetting::Free << TAppendResult::Written << true << true << true;
        QTest::newRow("held a while by another writer")
            << TSetting::HeldAWhile << TAppendResult::Deferred << true << true << true;
        QTest::newRow("held for good by a writer that is gone")
            << TSetting::HeldForGood << TAppendResult::Deferred << true << true << true;
        QTest::newRow("the file may grow no more")
            << TSetting::FileSizeLimit << TAppendResult::Failed << true << true << false;
        QTest::newRow("held a while, then the file may grow no more")
            << TSetting::HeldThenFull << TAppendResult::Deferred << true << false << false;
        QTest::newRow("a folder the account may not write")
            << TSetting::Unwritable << TAppendResult::Failed << false << true << false;
        QTest::newRow("a helper that cannot be run")
            << TSetting::NoHelper << TAppendResult::Failed << false << true << false;
        QTest::newRow("a FIFO in the file's place")
            << TSetting::Fifo << TAppendResult::Failed << false << true << false;
    }

    void blocks_go_in_wait_or_fail() {
        QFETCH(TSetting, setting);
        QFETCH(TAppendResult, first);
        QFETCH(bool, canAppend);
        QFETCH(bool, finished);
        QFETCH(bool, landed);
        QTemporaryDir place;
        QVERIFY(place.isValid());
        QVERIFY(::chmod(QFile::encodeName(place.path()).constData(), 0755) == 0);
        const QString folder = place.filePath(u"work"_s);
        QVERIFY(QDir().mkdir(folder));
        const QString protocol = QDir(folder).filePath(kProtocol);
        const QByteArray before = "earlier\r\n";

        QString helper = QStringLiteral(VOLMERA_APPEND);
        QString wrapper;
        if (setting == TSetting::FileSizeLimit || setting == TSetting::HeldThenFull)
            wrapper = u"prlimit --fsize=4"_s;
        if (setting == TSetting::Unwritable) {
            if (::geteuid() != 0) QSKIP("needs root to act as another account");
            wrapper = u"setpriv --reuid=65534 --regid=65534 --clear-groups"_s;
        }
        if (setting == TSetting::NoHelper) helper = place.filePath(u"gone"_s);
        const TService service(folder, wrapper);
        QVERIFY(service.Running());
        if (setting == TSetting::Fifo)
            QVERIFY(::mkfifo(QFile::encodeName(protocol).constData(), 0664) == 0);
        else if (setting != TSetting::Unwritable)
            QVERIFY(Write(protocol, before));

        TLockFile other;
        const bool held = setting == TSetting::HeldAWhile || setting == TSetting::HeldForGood ||
                          setting == TSetting::HeldThenFull;
        if (held) {
            QVERIFY(other.Open(
                QFileInfo(QDir(folder).filePath(u".Protokol.lock"_s)).filesystemFilePath()));
            QCOMPARE(other.TryLock(), TLockTry::Taken);
        }

        TAppendTimings timings;
        timings.waitInAppend = 1000ms;
        HelperAppender files(folder, helper, kLog, timings);
        QList<QPair<std::uint64_t, bool>> told;
        files.SetFateListener([&told](const TBlockFate& fate) {
            QCOMPARE(fate.fileName, kProtocol);
            told.append({fate.block, fate.written});
        });
        QCOMPARE(files.CanAppend(kProtocol), canAppend);
        QCOMPARE(files.AppendLines(kProtocol, Block(1)), first);
        const std::uint64_t firstBlock = files.LastBlock();
        // A block behind one that waits waits too, whatever the file's state.
        const TAppendResult second = files.AppendLines(kProtocol, Block(2));
        if (first == TAppendResult::Deferred) QCOMPARE(second, TAppendResult::Deferred);
        if (setting == TSetting::HeldAWhile || setting == TSetting::HeldThenFull) other.Close();
        QCOMPARE(files.FinishPending(), finished);
        QVERIFY(!files.HasPending());
        // Each block is told once, in order, written or not as the file shows.
        QCOMPARE(told, (QList<QPair<std::uint64_t, bool>>{{firstBlock, landed},
                                                          {files.LastBlock(), landed}}));

        if (landed)
            QCOMPARE(Read(protocol), before + Bytes(Block(1)) + Bytes(Block(2)));
        else if (setting == TSetting::Unwritable)
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        else if (setting != TSetting::Fifo)
            QCOMPARE(Read(protocol), before);
    }

    // A Russian class's block and its log line go in as a Belarusian class's do: the helper
    // knows a block by its shape, and the log line has one form in both languages.
    void a_russian_runs_files_go_in() {
        QTemporaryDir place;
        QVERIFY(place.isValid());
        const QStringList block{QString(42, u'-'),
                                u"Щукин Илья (8Г)"_s,
                                u"Задание 1"_s,
                                u"Какой знак имеет его левый полюс?"_s,
                                u"Ответ"_s,
                                u"Положительный"_s,
                                u"Балл: 2 из 2"_s,
                                u"Тест прерван по требованию..."_s,
                                u"Щукин Илья (8Г) 2026-3-5 9:7 KLAS-3. Оценка 1. Баллы 2. "
                                u"Время 41 секунда."_s,
                                u" "_s};
        const QStringList log{
            u"Щукин Илья (8Г) 2026-3-5 9:7; бал:2 з 66; час:41 з 600; "
            u"адзнака:1"_s};
        const TService service(place.path());
        QVERIFY(service.Running());
        // The helper names the log after this computer, as the program does.
        const QString logName = LogFileNameFor(QSysInfo::machineHostName());
        TAppendTimings timings;
        timings.waitInAppend = 2000ms;
        HelperAppender files(place.path(), QStringLiteral(VOLMERA_APPEND), logName, timings);
        QCOMPARE(files.AppendLines(kProtocol, block), TAppendResult::Written);
        QCOMPARE(files.AppendLines(logName, log), TAppendResult::Written);
        QCOMPARE(Read(QDir(place.path()).filePath(kProtocol)), Bytes(block));
        QCOMPARE(Read(QDir(place.path()).filePath(logName)), Bytes(log));
    }

    // Runs of one account (a lab's computers often share one) wait for the file each for itself:
    // one that waits long for a busy file holds up no other. A block that did not go in is not
    // counted against the account's hourly limit.
    void one_accounts_runs_wait_each_for_itself() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString protocol = folder.filePath(kProtocol);
        const TService service(folder.path(), {}, 2);
        QVERIFY(service.Running());
        TLockFile other;
        QVERIFY(other.Open(QFileInfo(folder.filePath(u".Protokol.lock"_s)).filesystemFilePath()));
        QCOMPARE(other.TryLock(), TLockTry::Taken);
        const auto start = [&folder](QProcess& messenger, int waitMs, int block) {
            messenger.setWorkingDirectory(folder.path());
            messenger.start(QStringLiteral(VOLMERA_APPEND),
                            {u"append"_s, u"protokol"_s, QString::number(waitMs)});
            messenger.write(Bytes(Block(block)));
            messenger.closeWriteChannel();
        };
        QProcess patient;
        start(patient, 20'000, 1);
        QVERIFY(patient.waitForStarted());
        QVERIFY(patient.waitForBytesWritten(5000));
        // The service has the patient one's block and waits for the file.
        QTest::qWait(1000);
        // A run that may wait half a second is told at once that the file is busy.
        // (Held up behind the patient one, it would wait until the file is freed below.)
        QProcess hasty;
        start(hasty, 500, 2);
        QVERIFY(hasty.waitForFinished(10'000));
        QCOMPARE(hasty.exitCode(), 75);
        QVERIFY(patient.state() == QProcess::Running);
        // The patient one's run goes in once the file is free; the busy one was not counted, so
        // the account's second run of the hour goes in too, and a third is refused.
        other.Unlock();
        QVERIFY(patient.waitForFinished(10'000));
        QCOMPARE(patient.exitCode(), 0);
        QCOMPARE(Read(protocol), Bytes(Block(1)));
        TAppendTimings timings;
        timings.waitInAppend = 10'000ms;
        HelperAppender files(folder.path(), QStringLiteral(VOLMERA_APPEND), kLog, timings);
        QCOMPARE(files.AppendLines(kProtocol, Block(3)), TAppendResult::Written);
        QCOMPARE(files.AppendLines(kProtocol, Block(4)), TAppendResult::Failed);
        QCOMPARE(Read(protocol), Bytes(Block(1)) + Bytes(Block(3)));
    }

    // The installed program finds the helper where the package puts it, and only there; without
    // one it appends itself.
    void the_installed_helper_is_found_data() {
        QTest::addColumn<QString>("made");  // what stands at the helper's place
        QTest::addColumn<bool>("found");
        QTest::newRow("the helper") << u"program"_s << true;
        QTest::newRow("nothing") << u""_s << false;
        QTest::newRow("a file that cannot be run") << u"file"_s << false;
        QTest::newRow("a folder") << u"folder"_s << false;
    }

    void the_installed_helper_is_found() {
        QFETCH(QString, made);
        QFETCH(bool, found);
        QTemporaryDir prefix;
        QVERIFY(QDir().mkpath(prefix.filePath(u"bin"_s)) &&
                QDir().mkpath(prefix.filePath(u"libexec/volmera"_s)));
        const QString helper = prefix.filePath(u"libexec/volmera/volmera-append"_s);
        if (made == u"folder") QVERIFY(QDir().mkdir(helper));
        if (made == u"program" || made == u"file") QVERIFY(Write(helper, "#!/bin/sh\n"));
        if (made == u"program") QVERIFY(::chmod(QFile::encodeName(helper).constData(), 0755) == 0);
        QCOMPARE(HelperAppender::InstalledHelper(prefix.filePath(u"bin"_s)),
                 found ? QFileInfo(helper).canonicalFilePath() : QString());
    }

    // Only the two results files can be reached through the helper.
    void another_name_fails() {
        QTemporaryDir folder;
        const TService service(folder.path());
        HelperAppender files(folder.path(), QStringLiteral(VOLMERA_APPEND), kLog);
        QCOMPARE(files.AppendLines(u"8А.kl"_s, Block(1)), TAppendResult::Failed);
        QVERIFY(!files.CanAppend(u"8А.kl"_s));
        QVERIFY(!QFile::exists(folder.filePath(u"8А.kl"_s)));
    }

    // At start-up: a block that a killed writer left cut, with its journal in the lock file, is
    // finished, so the next block does not glue on to it.
    void start_up_finishes_a_cut_block() {
        QTemporaryDir folder;
        const TService service(folder.path());
        const QString protocol = folder.filePath(kProtocol);
        const QByteArray earlier = Bytes(Block(0));
        const QByteArray block = Bytes(Block(1));
        QVERIFY(Write(protocol, earlier + block.left(20)));
        QVERIFY(Write(folder.filePath(u".Protokol.lock"_s),
                      "volmera-lock KLAS-3 1 00000000000000aa-1\nappend " +
                          QByteArray::number(earlier.size()) + ' ' +
                          QByteArray::number(block.size()) + '\n' + block));
        TAppendTimings timings;
        timings.waitInAppend = 1000ms;
        HelperAppender files(folder.path(), QStringLiteral(VOLMERA_APPEND), kLog, timings);
        files.FinishUnfinished();
        QCOMPARE(files.AppendLines(kProtocol, Block(2)), TAppendResult::Written);
        QCOMPARE(Read(protocol), earlier + block + Bytes(Block(2)));
    }
};

QTEST_GUILESS_MAIN(TestHelperAppend)
#include "test_helper_append.moc"
