// A results log or "Protokol" that cannot be written, or holds foreign bytes: the pupil still
// gets the results and the title screen, the bytes already there stay as they were, and once
// the fault is gone the next pupil's line and block arrive whole.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <csignal>
#include <cstdio>

#include "platform/lock_file.h"
#include "rig/plain_user.h"
#include "rig/program_rig.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/Unit1.h"
#include "screens/fonts.h"
#include "screens/questions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

enum class TFault {
    ReadOnlyDirectory,
    NoPermission,
    DirectoryInTheWay,
    FullDisk,
    ForeignBytes,
    SizeLimit
};
enum class TTarget { ResultsLog, Protocol };

// The user a root test run takes for the permission faults, which root would simply ignore.
// Bytes a fault leaves in place; foreign ones end inside a line, on purpose.
const QByteArray kOldLines("\xD1\xF2\xE0\xF0\xFB 1\r\nold 2\r\n");
const QByteArray kForeign("\xFF\xFE\x00\x1A foreign, no line end", 25);

bool NeedsPlainUser(TFault fault) {
    return fault == TFault::ReadOnlyDirectory || fault == TFault::NoPermission;
}

// What one pupil's graded run wrote, or should have written, to each file.
struct TRecords {
    QByteArray logLine;
    QByteArray block;
};

// The program in a working directory of its own with one class list, driven by keys.
struct TProgram : TProgramRig {
    TProgram() : TProgramRig(77) {
        const bool written = WriteClassList(u"8А.kl"_s, {u"Пятрова Ганна"_s, u"Іваноў Ілья"_s});
        Start();
        QVERIFY(written);
    }

    // Registers the pupil on line `pupilDowns`, answers the first task right, ends the test
    // early with Esc and Yes, and leaves the results with Tab, Tab, Enter.
    TRecords RunPupil(int pupilDowns) {
        TRecords records;
        [&] {
            QCOMPARE(Front(), TScreen::Title);
            Register(1, pupilDowns);
            if (QTest::currentTestFailed()) return;
            AnswerRight();
            FinishEarly();
            if (QTest::currentTestFailed()) return;

            const QStringList lines = flow->Results().ProtocolLines();
            QVERIFY(lines.size() > 2);
            QCOMPARE(lines.last(), ExpectedSummaryLine());
            records.logLine = Lines({ExpectedLogLine()});
            records.block = ProtocolBlock(lines);

            LeaveResults();
            QCOMPARE(Front(), TScreen::Title);
            QVERIFY(flow->Results().ProtocolLines().isEmpty());
        }();
        return records;
    }
};

// Puts one fault in place of the target file and takes it away again; whatever the test's end,
// the directory is writable and the file size unlimited afterwards.
class TFaultInPlace {
  public:
    TFaultInPlace(TFault fault, QString directory, QString path)
        : fault_(fault), directory_(std::move(directory)), path_(std::move(path)) {}
    ~TFaultInPlace() { Remove(); }

    // The bytes the target holds before the first pupil, or a null array for no file.
    QByteArray Put() {
        switch (fault_) {
            case TFault::ReadOnlyDirectory:
                ::chmod(QFile::encodeName(directory_).constData(), 0555);
                return QByteArray();
            case TFault::NoPermission:
                WriteAll(path_, kOldLines);
                ::chmod(QFile::encodeName(path_).constData(), 0);
                return kOldLines;
            case TFault::DirectoryInTheWay:
                QDir(directory_).mkdir(QFileInfo(path_).fileName());
                return QByteArray();
            case TFault::FullDisk:
                QFile::link(u"/dev/full"_s, path_);
                return QByteArray();
            case TFault::ForeignBytes:
                WriteAll(path_, kForeign);
                return kForeign;
            case TFault::SizeLimit:
                return LimitFileSize();
        }
        return QByteArray();
    }

    // The target holds exactly what it held before the failed writes; foreign bytes are
    // written after, never over.
    void CheckUntouched(const QByteArray& before) const {
        switch (fault_) {
            case TFault::ReadOnlyDirectory:
                QVERIFY(!QFileInfo::exists(path_));
                break;
            case TFault::NoPermission:
                ::chmod(QFile::encodeName(path_).constData(), 0644);
                QCOMPARE(ReadAll(path_), before);
                break;
            case TFault::DirectoryInTheWay:
                QVERIFY(QFileInfo(path_).isDir());
                QVERIFY(QDir(path_).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                            QDir::NoDotAndDotDot));
                break;
            case TFault::FullDisk:
                QCOMPARE(QFileInfo(path_).symLinkTarget(), u"/dev/full"_s);
                break;
            case TFault::SizeLimit:
                QCOMPARE(ReadAll(path_), before);
                break;
            case TFault::ForeignBytes:
                QVERIFY(ReadAll(path_).startsWith(before));
                break;
        }
    }

    void Remove() {
        switch (fault_) {
            case TFault::ReadOnlyDirectory:
                ::chmod(QFile::encodeName(directory_).constData(), 0755);
                break;
            case TFault::NoPermission:
                ::chmod(QFile::encodeName(path_).constData(), 0644);
                break;
            case TFault::DirectoryInTheWay:
                QDir(directory_).rmdir(QFileInfo(path_).fileName());
                break;
            case TFault::FullDisk:
                if (QFileInfo(path_).isSymLink()) QFile::remove(path_);
                break;
            case TFault::ForeignBytes:
                break;
            case TFault::SizeLimit:
                if (limited_) {
                    ::setrlimit(RLIMIT_FSIZE, &savedLimit_);
                    std::signal(SIGXFSZ, savedHandler_);
                    limited_ = false;
                }
                break;
        }
    }

  private:
    // 64 KiB of old lines, and a file size limit 20 bytes above them: the next write to this
    // file gets partly in, then fails, as on a disk that fills up during it. The other file
    // stays far below the limit.
    QByteArray LimitFileSize() {
        QByteArray old;
        while (old.size() < 65536) old += kOldLines;
        WriteAll(path_, old);
        ::getrlimit(RLIMIT_FSIZE, &savedLimit_);
        rlimit small = savedLimit_;
        small.rlim_cur = static_cast<rlim_t>(old.size() + 20);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        return old;
    }

    TFault fault_;
    QString directory_;
    QString path_;
    rlimit savedLimit_{};
    void (*savedHandler_)(int) = SIG_DFL;
    bool limited_ = false;
};

// What the program writes on its standard error while this lives.
class TStandardError {
  public:
    TStandardError() : file_(QDir::tempPath() + u"/volmera-stderr-XXXXXX"_s) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        if (file_.open()) ::dup2(file_.handle(), STDERR_FILENO);
    }
    ~TStandardError() {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // Only the program's own lines: Qt's warnings go elsewhere in a test.
    QString Text() {
        std::fflush(stderr);
        QFile read(file_.fileName());
        if (!read.open(QIODevice::ReadOnly)) return {};
        QString text;
        for (const QByteArray& line : read.readAll().split('\n')) {
            if (line.startsWith("volmera: ")) text += QString::fromUtf8(line) + u'\n';
        }
        return text;
    }

  private:
    QTemporaryFile file_;
    int saved_ = -1;
};

// A results notice on the title screen, with the standard error told once: the next pupil's run
// shows nothing of it, the title screen shows it again without telling the standard error twice,
// and a run once the fault is mended clears it.
void ShownOnTitleOnlyUntilMended(TProgram& program, const QLabel& notice,
                                 TStandardError& error, const QString& expected,
                                 TFaultInPlace& fault) {
    program.Register(1, 1);
    QVERIFY(!notice.isVisible());
    program.FinishEarly();
    QVERIFY(!notice.isVisible());
    program.LeaveResults();
    QVERIFY(notice.isVisible());
    QCOMPARE(error.Text(), u"volmera: "_s + expected + u'\n');

    fault.Remove();
    program.RunPupil(0);
    QVERIFY(!notice.isVisible());
    QVERIFY(program.flow->FilesNotice().isEmpty());
}

}  // namespace

class TestFileFaults : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    void init() { TQuestionScript::Reset(); }
    void cleanup() { TQuestionScript::Reset(); }

    void each_fault_keeps_the_old_bytes_and_the_flow_data() {
        QTest::addColumn<TFault>("fault");
        QTest::addColumn<TTarget>("target");
        const std::pair<TFault, const char*> faults[] = {
            {TFault::ReadOnlyDirectory, "read-only directory"},
            {TFault::NoPermission, "mode 000"},
            {TFault::DirectoryInTheWay, "directory in the way"},
            {TFault::FullDisk, "full disk"},
            {TFault::ForeignBytes, "foreign bytes without line end"},
            {TFault::SizeLimit, "disk fills during the write"},
        };
        for (const auto& [fault, name] : faults) {
            QTest::addRow("%s, results log", name) << fault << TTarget::ResultsLog;
            QTest::addRow("%s, Protokol", name) << fault << TTarget::Protocol;
        }
    }

    void each_fault_keeps_the_old_bytes_and_the_flow() {
        QFETCH(TFault, fault);
        QFETCH(TTarget, target);
        if (NeedsPlainUser(fault) && ::geteuid() == 0) return RunRowAsPlainUser();

        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        const bool onLog = target == TTarget::ResultsLog;
        const QString path = onLog ? program.LogPath() : program.ProtocolPath();
        const QString other = onLog ? program.ProtocolPath() : program.LogPath();
        // In a read-only directory only a file that is there already can take its lines.
        if (fault == TFault::ReadOnlyDirectory) QVERIFY(WriteAll(other, QByteArray()));

        TFaultInPlace inPlace(fault, program.Folder(), path);
        const QByteArray before = inPlace.Put();
        const TRecords first = program.RunPupil(0);
        if (QTest::currentTestFailed()) return;
        inPlace.CheckUntouched(before);
        if (QTest::currentTestFailed()) return;
        const QByteArray afterFault = fault == TFault::ForeignBytes
                                          ? before + "\r\n" + (onLog ? first.logLine : first.block)
                                          : before;
        if (fault == TFault::ForeignBytes) QCOMPARE(ReadAll(path), afterFault);

        inPlace.Remove();
        const TRecords second = program.RunPupil(1);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(ReadAll(path), afterFault + (onLog ? second.logLine : second.block));
        QCOMPARE(ReadAll(other),
                 onLog ? first.block + second.block : first.logLine + second.logLine);
    }

    // A file the program may write but not read: its last byte cannot be looked at, and the
    // line or block goes in as it is, with no extra line end before it.
    void a_write_only_file_gets_no_blank_line_data() {
        QTest::addColumn<TTarget>("target");
        QTest::newRow("results log") << TTarget::ResultsLog;
        QTest::newRow("Protokol") << TTarget::Protocol;
    }
    void a_write_only_file_gets_no_blank_line() {
        QFETCH(TTarget, target);
        if (::geteuid() == 0) return RunRowAsPlainUser();
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        const QString path =
            target == TTarget::ResultsLog ? program.LogPath() : program.ProtocolPath();
        QVERIFY(WriteAll(path, kOldLines));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0200) == 0);
        const TRecords records = program.RunPupil(0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QCOMPARE(ReadAll(path),
                 kOldLines + (target == TTarget::ResultsLog ? records.logLine : records.block));
    }

    // A name typed with characters the files' code page lacks keeps their look-alikes in the
    // files; the screens show it as it is.
    void names_keep_their_twins_in_the_files() {
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        const QString name = u"Марʼяна Дзіц‐Сабалеўская"_s;
        QVERIFY(program.WriteFile(u"8В.kl"_s, "\xEF\xBB\xBF" + name.toUtf8() + "\r\n"));
        program.Register(2, 0);
        QCOMPARE(program.Engine().run.studentLine, name + u" (8В)"_s);
        program.FinishEarly();
        const QStringList shown = program.LeaveResults();
        QVERIFY(shown.last().startsWith(name));
        const QByteArray inFiles =
            "\xCC\xE0\xF0\x92\xFF\xED\xE0 \xC4\xE7\xB3\xF6-"
            "\xD1\xE0\xE1\xE0\xEB\xE5\xA2\xF1\xEA\xE0\xFF (8\xC2)";
        QVERIFY2(program.Log().startsWith(inFiles), program.Log().constData());
        QVERIFY(program.Protocol().contains("\r\n" + inFiles + " 2026-3-5 9:7 KLAS-3."));
        QVERIFY(!program.Log().contains('?') && !program.Protocol().contains('?'));
    }

    // Between pupils the title screen, and the standard error, tell the teacher that the
    // working folder does not keep the results; during a run nothing shows; once the folder
    // keeps them again, the line goes.
    void the_title_tells_when_results_are_not_kept_data() {
        QTest::addColumn<TFault>("fault");
        QTest::addColumn<TTarget>("target");
        QTest::newRow("folder takes no files") << TFault::ReadOnlyDirectory << TTarget::Protocol;
        QTest::newRow("Protokol is a folder") << TFault::DirectoryInTheWay << TTarget::Protocol;
        QTest::newRow("results log may not be written")
            << TFault::NoPermission << TTarget::ResultsLog;
    }
    void the_title_tells_when_results_are_not_kept() {
        QFETCH(TFault, fault);
        QFETCH(TTarget, target);
        if (NeedsPlainUser(fault) && ::geteuid() == 0) return RunRowAsPlainUser();
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        auto* notice = program.flow->Title().findChild<QLabel*>(u"FilesNotice"_s);
        QVERIFY(notice != nullptr);
        QVERIFY(!notice->isVisible());
        QVERIFY(program.flow->FilesNotice().isEmpty());

        TFaultInPlace inPlace(
            fault, program.Folder(),
            target == TTarget::ResultsLog ? program.LogPath() : program.ProtocolPath());
        inPlace.Put();
        const QString expected = u"Увага! Вынікі тэсту не запісваюцца ў папку «"_s +
                                 QDir::toNativeSeparators(program.Folder()) + u"»."_s;
        TStandardError error;
        program.RunPupil(0);
        QCOMPARE(program.flow->FilesNotice(), expected);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), expected);
        QVERIFY(notice->geometry().bottom() < program.flow->Title().height() - 51);
        QCOMPARE(error.Text(), u"volmera: "_s + expected + u'\n');

        // The next pupil's run shows nothing of it; back on the title screen, it is there again,
        // and the standard error is not told twice; a run once the fault is gone clears it.
        ShownOnTitleOnlyUntilMended(program, *notice, error, expected, inPlace);
    }

    // A line or block that does not get in, though the file looked fit (a disk that fills up),
    // at once or when its turn came after waiting for another computer: the title screen and the
    // standard error name the file, never while a pupil is on another screen, until a later
    // line or block gets in.
    void the_title_tells_of_a_write_that_failed_data() {
        QTest::addColumn<TTarget>("target");
        QTest::addColumn<bool>("later");  // the file is held by another writer at first
        QTest::newRow("results log, at once") << TTarget::ResultsLog << false;
        QTest::newRow("Protokol, at once") << TTarget::Protocol << false;
        QTest::newRow("results log, when its turn came") << TTarget::ResultsLog << true;
        QTest::newRow("Protokol, when its turn came") << TTarget::Protocol << true;
    }
    void the_title_tells_of_a_write_that_failed() {
        QFETCH(TTarget, target);
        QFETCH(bool, later);
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        auto* notice = program.flow->Title().findChild<QLabel*>(u"FilesNotice"_s);
        QVERIFY(notice != nullptr);
        const bool onLog = target == TTarget::ResultsLog;
        const QString path = onLog ? program.LogPath() : program.ProtocolPath();
        const QString expected = u"Увага! Вынікі тэсту не запісаліся ў файл «"_s +
                                 QDir::toNativeSeparators(path) + u"»."_s;
        TFaultInPlace inPlace(TFault::SizeLimit, program.Folder(), path);
        TLockFile other;
        // The file fills up while the program waits for the other writer to let it go.
        const auto letGo = [&] {
            inPlace.Put();
            other.Close();
            QTRY_VERIFY(!program.files.HasPending());
        };
        if (later) {
            QVERIFY(other.Open(
                QFileInfo(program.Path(FileAppender::LockName(QFileInfo(path).fileName())))
                    .filesystemFilePath()));
            QCOMPARE(other.TryLock(), TLockTry::Taken);
        } else {
            inPlace.Put();
        }
        TStandardError error;

        program.Register(1, 0);
        program.FinishEarly();
        if (later && onLog) letGo();
        QVERIFY(!notice->isVisible());
        program.LeaveResults();
        if (later && !onLog) {
            QVERIFY(program.files.HasPending());
            QVERIFY(!notice->isVisible());
            letGo();
        }
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), expected);
        QCOMPARE(program.flow->FilesNotice(), expected);
        QCOMPARE(error.Text(), u"volmera: "_s + expected + u'\n');

        // The next pupil's run shows nothing of it; back on the title screen, it is there again,
        // and the standard error is not told twice; a run once the fault is gone clears it.
        ShownOnTitleOnlyUntilMended(program, *notice, error, expected, inPlace);
    }

    // A block whose turn comes only as the program ends, and fails: the standard error names
    // the file, once, though no title screen follows.
    void a_write_that_fails_at_the_end_is_told() {
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        const QString path = program.ProtocolPath();
        TFaultInPlace inPlace(TFault::SizeLimit, program.Folder(), path);
        TLockFile other;
        QVERIFY(other.Open(QFileInfo(program.Path(FileAppender::LockName(TForm1::kProtocolFile)))
                               .filesystemFilePath()));
        QCOMPARE(other.TryLock(), TLockTry::Taken);
        program.Register(1, 0);
        program.FinishEarly();
        program.LeaveResults();
        QVERIFY(program.files.HasPending());

        TStandardError error;
        const QByteArray before = inPlace.Put();
        other.Close();
        program.end->Settle();
        program.end->Settle();
        inPlace.CheckUntouched(before);
        QCOMPARE(error.Text(),
                 u"volmera: Увага! Вынікі тэсту не запісаліся ў файл «"_s +
                     QDir::toNativeSeparators(path) +
                     u"».\nvolmera: a results line could not be written before the end\n"_s);
    }
};

QTEST_MAIN(TestFileFaults)
#include "test_file_faults.moc"
