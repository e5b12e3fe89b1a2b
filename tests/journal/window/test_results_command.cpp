// volmera-results run as a teacher runs it from a terminal, with no display at all: the export
// picks its format by the file's extension, says clearly why it cannot, lists what it could not
// read, and never writes into the folder it reads.

#include <unistd.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include "results_fixture.h"

namespace {

struct TOutcome {
    int code = -1;
    QString out, errors;
};

// The program with the arguments, without any display or chosen Qt platform; as the user
// "nobody" when `plain` and this process runs as root.
TOutcome RunProgram(const QStringList& arguments, bool plain = false) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    if (plain && ::geteuid() == 0)
        program.start(u"setpriv"_s, QStringList{u"--reuid=65534"_s, u"--regid=65534"_s,
                                                u"--clear-groups"_s, u"" RESULTS_PROGRAM ""_s} +
                                        arguments);
    else
        program.start(u"" RESULTS_PROGRAM ""_s, arguments);
    TOutcome outcome;
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.code = program.exitCode();
    outcome.out = QString::fromUtf8(program.readAllStandardOutput());
    outcome.errors = QString::fromUtf8(program.readAllStandardError());
    return outcome;
}

}  // namespace

class TestResultsCommand : public QObject {
    Q_OBJECT

    QTemporaryDir folder_, out_;

  private slots:
    void initTestCase() { QVERIFY(TResultsFolder::Write(folder_.path())); }

    void the_extension_picks_the_format_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("csv") << u"вынікі.csv"_s << QByteArray("\xEF\xBB\xBF\xD0\x9A");  // BOM, К
        QTest::newRow("xlsx") << u"вынікі.xlsx"_s << QByteArray("PK\x03\x04");
        QTest::newRow("pdf") << u"вынікі.pdf"_s << QByteArray("%PDF-");
        QTest::newRow("extension in capitals") << u"ВЫНІКІ.PDF"_s << QByteArray("%PDF-");
    }

    void the_extension_picks_the_format() {
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        const auto before = TResultsFolder::Contents(folder_.path());
        const QString file = out_.filePath(name);
        const TOutcome outcome = RunProgram({u"--export"_s, file, folder_.path()});
        QVERIFY2(outcome.code == 0, qPrintable(outcome.errors));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.read(start.size()), start);
        QVERIFY(outcome.out.contains(u"6"_s));
        QCOMPARE(TResultsFolder::Contents(folder_.path()), before);
    }

    // The class list and the picture are named, so the teacher knows what was passed over.
    void what_was_not_read_is_listed_with_file_and_line() {
        QTemporaryDir folder;
        QVERIFY(TResultsFolder::Write(folder.path()));
        QVERIFY(AppendBytes(folder.filePath(u"KLAS-1"_s), "\xC0\xC1 garbage\r\n"));
        const TOutcome outcome =
            RunProgram({u"--export"_s, out_.filePath(u"skips.csv"_s), folder.path()});
        QCOMPARE(outcome.code, 0);
        QVERIFY2(outcome.errors.contains(u"KLAS-1, радок 4"_s), qPrintable(outcome.errors));
        QVERIFY2(outcome.errors.contains(u"8А.kl"_s), qPrintable(outcome.errors));
        QVERIFY2(outcome.errors.contains(u"bor6.bmp"_s), qPrintable(outcome.errors));
    }

    void fails_clearly_data() {
        QTest::addColumn<QStringList>("arguments");  // FOLDER and OUT stand for the folders
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown extension")
            << QStringList{u"--export"_s, u"OUT/x.doc"_s, u"FOLDER"_s} << 2
            << u"невядомы фармат файла «OUT/x.doc»"_s;
        QTest::newRow("no extension") << QStringList{u"--export"_s, u"OUT/x"_s, u"FOLDER"_s} << 2
                                      << u"мусіць канчацца на .csv, .xlsx або .pdf"_s;
        QTest::newRow("no file after --export")
            << QStringList{u"--export"_s} << 2 << u"пасля --export патрэбна імя файла"_s;
        QTest::newRow("unknown option")
            << QStringList{u"--expotr"_s, u"OUT/x.csv"_s} << 2 << u"невядомы параметр «--expotr»"_s;
        QTest::newRow("two folders")
            << QStringList{u"--export"_s, u"OUT/x.csv"_s, u"FOLDER"_s, u"OUT"_s} << 2
            << u"тэчка можа быць толькі адна"_s;
        QTest::newRow("missing folder")
            << QStringList{u"--export"_s, u"OUT/x.csv"_s, u"FOLDER/няма"_s} << 1 << u"няма"_s;
        QTest::newRow("a file for the folder")
            << QStringList{u"--export"_s, u"OUT/x.csv"_s, u"FOLDER/KLAS-1"_s} << 1
            << u"гэта не тэчка"_s;
        QTest::newRow("a folder without results")
            << QStringList{u"--export"_s, u"OUT/x.csv"_s, u"OUT"_s} << 1
            << u"няма ніводнага выніку тэста"_s;
        QTest::newRow("into the folder read")
            << QStringList{u"--export"_s, u"FOLDER/x.csv"_s, u"FOLDER"_s} << 2
            << u"нічога не піша"_s;
        QTest::newRow("a folder that cannot be written")
            << QStringList{u"--export"_s, u"/proc/x.pdf"_s, u"FOLDER"_s} << 1 << u"не запісаны"_s;
        QTest::newRow("the window without a display")
            << QStringList{u"FOLDER"_s} << 1 << u"--export ФАЙЛ.xlsx"_s;
    }

    void fails_clearly() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, says);
        QTemporaryDir empty;
        for (QString& argument : arguments)
            argument.replace(u"FOLDER"_s, folder_.path()).replace(u"OUT"_s, empty.path());
        says.replace(u"OUT"_s, empty.path());
        const auto before = TResultsFolder::Contents(folder_.path());
        const TOutcome outcome = RunProgram(arguments);
        QCOMPARE(outcome.code, code);
        QVERIFY2(outcome.errors.contains(says), qPrintable(outcome.errors));
        QVERIFY(outcome.out.isEmpty());
        QCOMPARE(TResultsFolder::Contents(folder_.path()), before);
        QCOMPARE(QDir(empty.path()).entryList(QDir::Files).size(), 0);
    }

    // Root reads every folder, so the program runs as a plain user here.
    void a_folder_without_read_permission() {
        QTemporaryDir locked;
        QVERIFY(TResultsFolder::Write(locked.path()));
        QVERIFY(QFile::setPermissions(locked.path(), QFileDevice::Permissions{}));
        const TOutcome outcome =
            RunProgram({u"--export"_s, QDir::temp().filePath(u"never.csv"_s), locked.path()}, true);
        QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        QCOMPARE(outcome.code, 1);
        QVERIFY2(outcome.errors.contains(u"няма дазволу чытаць тэчку"_s),
                 qPrintable(outcome.errors));
        QVERIFY(!QFile::exists(QDir::temp().filePath(u"never.csv"_s)));
    }
};

QTEST_GUILESS_MAIN(TestResultsCommand)
#include "test_results_command.moc"
