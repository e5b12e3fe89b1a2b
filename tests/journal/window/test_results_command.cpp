// volmera-results run as a teacher runs it from a terminal, with no display at all: the export
// picks its format by the file's extension, says clearly why it cannot, lists what it could not
// read, and never writes into the folder it reads.

#include <unistd.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QtTest>

#include "results_fixture.h"

namespace {

// What one run of the program left behind. The texts stay empty unless the program ended by
// itself.
struct TOutcome {
    // Stays -1 when the program did not start, crashed or ran out of time; RunProgram sets -2 when
    // a foreign message shows up in the errors. No test expects a negative code, so either one
    // fails the comparison with the expected code.
    int code = -1;
    QString out, errors;
};

// The program with the arguments, without any display or chosen Qt platform; as the user
// "nobody" when `plain` and this process runs as root. The system's language is none unless
// `locale` sets it ("LANG=ru_RU.UTF-8").
TOutcome RunProgram(const QStringList& arguments, bool plain = false,
                    const QStringList& locale = {}) {
    // Starts from the full environment, so that PATH and the like still work, and takes out only
    // what would give the program a display, a platform or a language. Otherwise the outcome would
    // depend on the session the tests run in.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL",
                             "LC_MESSAGES", "LANG"})
        environment.remove(QLatin1String(name));
    // Inserted after the removal above, or it would be wiped out again. Only the first "="
    // divides: "LANG=ru_RU.UTF-8" gives the name LANG and the value ru_RU.UTF-8.
    for (const QString& variable : locale)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QProcess program;
    program.setProcessEnvironment(environment);
    // Only root may change to another user, and only root needs to: any other user is already
    // bound by a folder's permissions. RESULTS_PROGRAM is a string literal supplied by the build;
    // the literals around it join with it into one UTF-16 QString literal.
    if (plain && ::geteuid() == 0)
        program.start(u"setpriv"_s, QStringList{u"--reuid=65534"_s, u"--regid=65534"_s,
                                                u"--clear-groups"_s, u"" RESULTS_PROGRAM ""_s} +
                                        arguments);
    else
        program.start(u"" RESULTS_PROGRAM ""_s, arguments);
    TOutcome outcome;
    // Returns the untouched outcome with its code -1. A program still running after a minute is
    // killed when the QProcess goes out of scope.
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return outcome;
    // Taken before the scan below, which may replace it with -2. A foreign message thus fails a
    // test even where the program's own code was the expected one.
    outcome.code = program.exitCode();
    outcome.out = QString::fromUtf8(program.readAllStandardOutput());
    outcome.errors = QString::fromUtf8(program.readAllStandardError());
    // Nothing but the program's own Belarusian: no library's or Qt's own notes.
    for (const char* foreign :
         {"QStandardPaths", "[ERROR]", "QPainter", "Permission denied", "No space", "qt."})
        if (outcome.errors.contains(QLatin1String(foreign))) outcome.code = -2;
    return outcome;
}

// A file that cannot be opened reads as empty, so callers check for expected bytes rather than for
// an error.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where an export is pointed, each a path that may lead back into the folder read.
enum class TTarget {
    LinkToALog,           // OUT/x.csv -> FOLDER/KLAS-1
    LinkToTheFolder,      // OUT/link -> FOLDER, the export OUT/link/x.csv
    ThroughDotDot,        // OUT/../<the folder's name>/x.csv
    BindMount,            // the folder mounted again at OUT/bind
    HardLinkToALog,       // OUT/x.csv, the same file as FOLDER/KLAS-1
    ResultsLogElsewhere,  // OUT/x.csv holds a computer's log
    ProtocolElsewhere,    // OUT/x.csv holds a Protokol
    LinkOutside,          // OUT/x.csv -> OUT/elsewhere.csv: the link is replaced, not followed
    EarlierExport,        // OUT/x.csv from an earlier export, replaced whole
};

// Sets the target up in `out` for the folder `folder`; the path to give --export.
QString PrepareTarget(TTarget target, const QString& folder, const QString& out) {
    // The name most targets use. An empty result from any case means that the target could not be
    // set up, which the caller must tell apart from a refusal by the program.
    const QString csv = out + u"/x.csv"_s;
    const QByteArray log = ReadAll(folder + u"/KLAS-1"_s);
    switch (target) {
        // QFile::link takes the existing file first and the name of the new link second.
        case TTarget::LinkToALog:
            return QFile::link(folder + u"/KLAS-1"_s, csv) ? csv : QString();
        case TTarget::LinkToTheFolder:
            return QFile::link(folder, out + u"/link"_s) ? out + u"/link/x.csv"_s : QString();
        // Works because both temporary folders are made side by side in the system's temporary
        // folder. The text of the path begins with OUT, yet it leads into the folder read, so
        // comparing the beginnings of paths would miss it.
        case TTarget::ThroughDotDot:
            return out + u"/../"_s + QFileInfo(folder).fileName() + u"/x.csv"_s;
        // The mount point has to exist before mounting. Resolving links does not help against this
        // target: OUT/bind is a real directory with a path of its own that shows the same files.
        case TTarget::BindMount: {
            if (!QDir(out).mkdir(u"bind"_s)) return {};
            const int status =
                QProcess::execute(u"mount"_s, {u"--bind"_s, folder, out + u"/bind"_s});
            return status == 0 ? out + u"/bind/x.csv"_s : QString();
        }
        // A hard link is no link to resolve but a second name of the same file, so only the file's
        // identity gives it away. The two encoded names are temporaries that live until the call
        // is over, which keeps their constData() valid.
        case TTarget::HardLinkToALog:
            return ::link(QFile::encodeName(folder + u"/KLAS-1"_s).constData(),
                          QFile::encodeName(csv).constData()) == 0
                       ? csv
                       : QString();
        // A copy with the log's bytes outside the folder read: here only the content can show that
        // a computer's results would be lost.
        case TTarget::ResultsLogElsewhere:
            return WriteBytes(csv, log) ? csv : QString();
        case TTarget::ProtocolElsewhere:
            return WriteBytes(csv, ReadAll(folder + u"/Protokol"_s)) ? csv : QString();
        // The linked file gets known bytes, so that the test can see whether the export wrote
        // through the link.
        case TTarget::LinkOutside:
            return WriteBytes(out + u"/elsewhere.csv"_s, "old") &&
                           QFile::link(out + u"/elsewhere.csv"_s, csv)
                       ? csv
                       : QString();
        // Begins with the same bytes that the test expects of a fresh export, so only the word
        // "old" tells the earlier file from the new one.
        case TTarget::EarlierExport:
            return WriteBytes(csv, "\xEF\xBB\xBF\xD0\x9A\xD0\xBB\xD0\xB0\xD1\x81,old\r\n")
                       ? csv
                       : QString();
    }
    return {};
}

}  // namespace

// folder_ is shared and must keep its six runs and its permissions: a test that damages, locks or
// enlarges a folder writes its own. out_ collects exports under different names.
class TestResultsCommand : public QObject {
    Q_OBJECT

    QTemporaryDir folder_, out_;

  private slots:
    void initTestCase() { QVERIFY(TResultsFolder::Write(folder_.path())); }

    // The start column holds the first bytes that mark each format, so a file with the right name
    // but the wrong content fails. The last row shows that the extension counts in any case.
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
        // Taken before the program runs and compared with the bytes of every file afterwards, so a
        // changed, added or removed file would show.
        const auto before = TResultsFolder::Contents(folder_.path());
        const QString file = out_.filePath(name);
        const TOutcome outcome = RunProgram({u"--export"_s, file, folder_.path()});
        QVERIFY2(outcome.code == 0, qPrintable(outcome.errors));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Reads just as many bytes as the row gives, since the rest of the file varies.
        QCOMPARE(written.read(start.size()), start);
        // The fixture has six runs, and the program reports how many it wrote.
        QVERIFY(outcome.out.contains(u"6"_s));
        QCOMPARE(TResultsFolder::Contents(folder_.path()), before);
    }

    // The class list and the picture are named, so the teacher knows what was passed over.
    void what_was_not_read_is_listed_with_file_and_line() {
        // Its own folder, since the line appended below would change the exit code of every test
        // that shares folder_.
        QTemporaryDir folder;
        QVERIFY(TResultsFolder::Write(folder.path()));
        QVERIFY(AppendBytes(folder.filePath(u"KLAS-1"_s), "\xC0\xC1 garbage\r\n"));
        const TOutcome outcome =
            RunProgram({u"--export"_s, out_.filePath(u"skips.csv"_s), folder.path()});
        // Written, but a damaged line was skipped: a status of its own.
        QCOMPARE(outcome.code, 4);
        QVERIFY(QFile::exists(out_.filePath(u"skips.csv"_s)));
        QVERIFY2(outcome.errors.contains(u"KLAS-1, радок 4: чужы радок: «АБ garbage»"_s),
                 qPrintable(outcome.errors));
        // The picture is told apart from what was lost; the class list is not told at all.
        QVERIFY2(outcome.errors.indexOf(u"bor6.bmp"_s) > outcome.errors.indexOf(u"Для ведама"_s),
                 qPrintable(outcome.errors));
        QVERIFY2(!outcome.errors.contains(u"8А.kl"_s), qPrintable(outcome.errors));
    }

    // The codes fall into groups: 2 for a command line that is refused, 3 for a folder that gives
    // no results, and 1 when the arguments are fine but the file cannot be written or the window
    // cannot open.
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
            << QStringList{u"--export"_s, u"OUT/x.csv"_s, u"FOLDER/няма"_s} << 3 << u"няма"_s;
        // KLAS-1 exists but is a log, so a check for existence alone would let it through.
        QTest::newRow("a file for the folder")
            << QStringList{u"--export"_s, u"OUT/x.csv"_s, u"FOLDER/KLAS-1"_s} << 3
            << u"гэта не тэчка"_s;
        // OUT is a fresh empty folder in each row, so it can be read but holds no runs.
        QTest::newRow("a folder without results")
            << QStringList{u"--export"_s, u"OUT/x.csv"_s, u"OUT"_s} << 3
            << u"няма ніводнага выніку тэста"_s;
        QTest::newRow("into the folder read")
            << QStringList{u"--export"_s, u"FOLDER/x.csv"_s, u"FOLDER"_s} << 2
            << u"нічога не піша"_s;
        // Nobody can create a file in /proc, not even root, so the row holds for whichever user
        // runs the tests.
        QTest::newRow("a folder that cannot be written")
            << QStringList{u"--export"_s, u"/proc/x.pdf"_s, u"FOLDER"_s} << 1 << u"не запісаны"_s;
        QTest::newRow("a separator that is neither comma nor semicolon")
            << QStringList{u"--export"_s, u"OUT/x.csv"_s, u"--csv-separator"_s, u"|"_s} << 2
            << u"«,» або «;»"_s;
        // The separator itself is allowed here; it is the .xlsx that rules it out. This row also
        // covers the form with "=", the row above the form with two arguments.
        QTest::newRow("a separator for a workbook")
            << QStringList{u"--export"_s, u"OUT/x.xlsx"_s, u"--csv-separator=;"_s} << 2
            << u"толькі для --export у файл .csv"_s;
        // A folder without --export asks for the window. RunProgram took the display away, so the
        // program has to point to the export instead of dying in Qt's platform start.
        QTest::newRow("the window without a display")
            << QStringList{u"FOLDER"_s} << 1 << u"--export ФАЙЛ.xlsx"_s;
    }

    void fails_clearly() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, says);
        QTemporaryDir empty;
        // QFETCH made local copies, so replacing in them leaves the row's data alone.
        for (QString& argument : arguments)
            argument.replace(u"FOLDER"_s, folder_.path()).replace(u"OUT"_s, empty.path());
        // Some messages quote the path as it was given, so the expected words need the same
        // replacement.
        says.replace(u"OUT"_s, empty.path());
        const auto before = TResultsFolder::Contents(folder_.path());
        const TOutcome outcome = RunProgram(arguments);
        QCOMPARE(outcome.code, code);
        QVERIFY2(outcome.errors.contains(says), qPrintable(outcome.errors));
        // A failure speaks on the error stream only, so that a script reading the output gets
        // nothing false.
        QVERIFY(outcome.out.isEmpty());
        QCOMPARE(TResultsFolder::Contents(folder_.path()), before);
        // A refused or failed export must not leave even an empty file behind.
        QCOMPARE(QDir(empty.path()).entryList(QDir::Files).size(), 0);
    }

    // The system's language as a teacher's session sets it: Russian speaks Russian in the
    // messages, the table and the class sheet; any other language, Belarusian as always.
    void speaks_the_systems_language_data() {
        QTest::addColumn<QStringList>("locale");
        QTest::addColumn<QString>("help");       // the first words of --help
        QTest::addColumn<QString>("written");    // what the export says
        QTest::addColumn<QString>("header");     // the CSV's first columns
        QTest::addColumn<QStringList>("sheet");  // on the class sheet's first page
        QTest::addColumn<QString>("missing");    // a folder that is not there
        const QString russianHelp = u"Журнал результатов теста по физике"_s;
        // The fixture has three classes and the sheet gives each its own page, hence 1 of 3; 8А
        // comes first.
        const QStringList russianSheet{u"Класс 8А"_s,
                                       u"Тест по физике, 8 класс: электрический ток"_s, u"Ученик"_s,
                                       u"Оценка"_s, u"Страница 1 из 3"_s};
        QTest::newRow("LANG=ru_RU.UTF-8")
            << QStringList{u"LANG=ru_RU.UTF-8"_s} << russianHelp << u"Записано работ: 6"_s
            << u"Класс,Ученик,Дата и время"_s << russianSheet << u"папки «"_s;
        // LC_ALL takes precedence over LANG, so the Belarusian LANG must lose. The country does
        // not matter either: ru_BY is Russian just as ru_RU is.
        QTest::newRow("LC_ALL=ru_BY.UTF-8 over LANG=be_BY.UTF-8")
            << QStringList{u"LANG=be_BY.UTF-8"_s, u"LC_ALL=ru_BY.UTF-8"_s} << russianHelp
            << u"Записано работ: 6"_s << u"Класс,Ученик,Дата и время"_s << russianSheet
            << u"папки «"_s;
        const QStringList belarusianSheet{u"Клас 8А"_s, u"Тэст па фізіцы, 8 клас: электрычны ток"_s,
                                          u"Вучань"_s, u"Адзнака"_s, u"Старонка 1 з 3"_s};
        // The empty string stands for no variable at all, not for an empty LANG: its row passes an
        // empty list. English falls back to Belarusian like everything that is not Russian.
        for (const char* locale : {"LANG=be_BY.UTF-8", "LANG=en_US.UTF-8", ""})
            QTest::newRow(*locale ? locale : "no language set")
                << (*locale ? QStringList{QString::fromLatin1(locale)} : QStringList())
                << u"Журнал вынікаў тэста па фізіцы"_s << u"Запісана прац: 6"_s
                << u"Клас,Вучань,Дата і час"_s << belarusianSheet << u"тэчкі «"_s;
    }

    void speaks_the_systems_language() {
        QFETCH(QStringList, locale);
        QFETCH(QString, help);
        QFETCH(QString, written);
        QFETCH(QString, header);
        QFETCH(QStringList, sheet);
        QFETCH(QString, missing);
        QVERIFY(RunProgram({u"--help"_s}, false, locale).out.startsWith(help));

        QTemporaryDir out;
        const QString csv = out.filePath(u"x.csv"_s);
        TOutcome outcome = RunProgram({u"--export"_s, csv, folder_.path()}, false, locale);
        QVERIFY2(outcome.code == 0, qPrintable(outcome.errors));
        QVERIFY2(outcome.out.startsWith(written), qPrintable(outcome.out));
        // The byte order mark is no part of the first column's name, so it goes before the
        // comparison.
        const QString table = QString::fromUtf8(ReadAll(csv)).remove(u'\uFEFF');
        // The added comma makes sure that the third column's name ends there and is not just the
        // beginning of a longer one.
        QVERIFY2(table.startsWith(header + u','), qPrintable(table));

        const QString pdf = out.filePath(u"x.pdf"_s);
        outcome = RunProgram({u"--export"_s, pdf, folder_.path()}, false, locale);
        QVERIFY2(outcome.code == 0, qPrintable(outcome.errors));
        QProcess text;
        // Only the first page is needed, and without -layout, since single phrases are looked for
        // and not rows.
        text.start(u"pdftotext"_s, {u"-l"_s, u"1"_s, pdf, u"-"_s});
        QVERIFY(text.waitForFinished(30000));
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString& words : sheet) QVERIFY2(page.contains(words), qPrintable(page));

        // The CSV's name is fine, so the code 3 and the message can only come from the missing
        // folder.
        outcome = RunProgram({u"--export"_s, csv, folder_.filePath(u"няма"_s)}, false, locale);
        QCOMPARE(outcome.code, 3);
        QVERIFY2(outcome.errors.contains(missing), qPrintable(outcome.errors));
    }

    // Two different refusals: the first five targets lead into the folder read, the next two lie
    // outside it but hold results themselves. The last two must succeed; their empty text is
    // contained in any output, so that check passes by itself.
    void never_writes_into_the_folder_read_data() {
        QTest::addColumn<TTarget>("target");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        const QString inFolder = u"нічога не піша"_s;
        QTest::newRow("a link to a log") << TTarget::LinkToALog << 2 << inFolder;
        QTest::newRow("a link to the folder") << TTarget::LinkToTheFolder << 2 << inFolder;
        QTest::newRow("..") << TTarget::ThroughDotDot << 2 << inFolder;
        QTest::newRow("a bind mount") << TTarget::BindMount << 2 << inFolder;
        QTest::newRow("a hard link to a log") << TTarget::HardLinkToALog << 2 << inFolder;
        QTest::newRow("a results log elsewhere")
            << TTarget::ResultsLogElsewhere << 2 << u"файл вынікаў тэста"_s;
        QTest::newRow("a Protokol elsewhere")
            << TTarget::ProtocolElsewhere << 2 << u"файл вынікаў тэста"_s;
        QTest::newRow("a link elsewhere is replaced") << TTarget::LinkOutside << 0 << QString();
        QTest::newRow("an earlier export is replaced") << TTarget::EarlierExport << 0 << QString();
    }

    void never_writes_into_the_folder_read() {
        QFETCH(TTarget, target);
        QFETCH(int, code);
        QFETCH(QString, says);
        // Asked before anything is set up. Root may still be refused, as in a container, which the
        // empty path below shows.
        if (target == TTarget::BindMount && ::geteuid() != 0) QSKIP("mounting takes root");
        QTemporaryDir folder, out;
        QVERIFY(TResultsFolder::Write(folder.path()));
        const QString path = PrepareTarget(target, folder.path(), out.path());
        if (path.isEmpty() && target == TTarget::BindMount) QSKIP("no mount allowed here");
        // For any target but the mount, a failed set-up is an error of the test and not a reason
        // to skip.
        QVERIFY(!path.isEmpty());
        // Declared after the two folders, so it runs before their destructors, also when a check
        // returns early. Otherwise the removal of OUT would meet a folder that is still mounted
        // and go on into the folder read.
        const auto cleanUp = qScopeGuard([&] {
            if (target == TTarget::BindMount)
                QProcess::execute(u"umount"_s, {out.filePath(u"bind"_s)});
        });
        const auto before = TResultsFolder::Contents(folder.path());
        // Taken after PrepareTarget, which itself puts files into OUT.
        const auto outBefore = TResultsFolder::Contents(out.path());

        const TOutcome outcome = RunProgram({u"--export"_s, path, folder.path()});
        QCOMPARE(outcome.code, code);
        QVERIFY2(outcome.errors.contains(says), qPrintable(outcome.errors));
        QCOMPARE(TResultsFolder::Contents(folder.path()), before);
        // A refusal must leave the target as it was, too: the log or Protokol that lies elsewhere
        // keeps its bytes.
        if (code != 0) {
            QCOMPARE(TResultsFolder::Contents(out.path()), outBefore);
            return;
        }
        // Written whole over the old name, nothing left beside it, a linked file untouched.
        const QFileInfo written(path);
        // The name must now be a file of its own; a link still in place would mean that the export
        // went through it.
        QVERIFY(!written.isSymLink());
        QVERIFY(ReadAll(path).startsWith("\xEF\xBB\xBF\xD0\x9A\xD0\xBB\xD0\xB0\xD1\x81,"));
        QVERIFY(!ReadAll(path).contains("old"));
        QStringList left =
            QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Does nothing unless the target was LinkOutside, the one that makes this file. Hidden
        // names are listed as well, so a temporary file left over from the writing would show up
        // in the comparison.
        left.removeOne(u"elsewhere.csv"_s);
        QCOMPARE(left, QStringList{u"x.csv"_s});
        if (target == TTarget::LinkOutside)
            QCOMPARE(ReadAll(out.filePath(u"elsewhere.csv"_s)), "old");
    }

    // The file in register order (classes by their numbers), the pupil's latest run marked,
    // with the separator asked for.
    void csv_rows_in_register_order_data() {
        QTest::addColumn<QStringList>("option");
        QTest::addColumn<QString>("separator");
        QTest::newRow("comma by default") << QStringList{} << u","_s;
        QTest::newRow("semicolon") << QStringList{u"--csv-separator"_s, u";"_s} << u";"_s;
    }

    // Keeps four of the eleven fields of each line: class, pupil, date and the mark of the latest
    // run.
    void csv_rows_in_register_order() {
        QFETCH(QStringList, option);
        QFETCH(QString, separator);
        const QString path = out_.filePath(u"order.csv"_s);
        const TOutcome outcome =
            RunProgram(QStringList{u"--export"_s, path} + option + QStringList{folder_.path()});
        QCOMPARE(outcome.code, 0);
        // Skips the three bytes of the byte order mark. The last line ends with a line break too,
        // and the empty piece after it is dropped.
        const QStringList lines =
            QString::fromUtf8(ReadAll(path).mid(3)).split(u"\r\n"_s, Qt::SkipEmptyParts);
        QStringList rows;
        for (const QString& line : lines) {
            // A plain split knows nothing of quoted fields, which is enough as long as no field in
            // the fixture contains a separator.
            const QStringList fields = line.split(separator);
            QCOMPARE(fields.size(), 11);
            // Ten characters are the date without its time, "2026-03-05"; the heading "Дата і час"
            // is ten characters long as well and stays whole.
            rows << fields[0] + u' ' + fields[1] + u' ' + fields[2].left(10) + u' ' + fields[9];
        }
        // 10А comes after 8Б, where sorting as text would put it first. Within a class the order
        // is by pupil and then by time: Бандарэнка precedes Мароз despite the later date. Агеева's
        // first run has an empty last field, hence the space at the end of its row.
        QCOMPARE(rows,
                 (QStringList{
                     u"Клас Вучань Дата і час Апошняя праца"_s, u"8А Агеева Паліна 2026-03-05 "_s,
                     u"8А Агеева Паліна 2026-03-06 так"_s, u"8А Зайцава Дар’я 2026-03-05 так"_s,
                     u"8Б Бандарэнка Кірыл 2026-03-06 так"_s, u"8Б Мароз Ульяна 2026-03-05 так"_s,
                     u"10А Шаўчук Раман 2026-03-07 так"_s}));
    }

    // A disk that fills up mid-way: the reason in Belarusian, no library's own text, and no
    // half file left under the name.
    void a_full_disk_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << u"x.csv"_s;
        QTest::newRow("xlsx") << u"x.xlsx"_s;
        QTest::newRow("pdf") << u"x.pdf"_s;
    }

    void a_full_disk() {
        QFETCH(QString, name);
        if (::geteuid() != 0) QSKIP("mounting takes root");
        QTemporaryDir big, small;
        // Many runs, so that no export fits in one page.
        QVERIFY(TResultsFolder::Write(big.path()));
        QStringList more;
        // One run a minute. 3000 minutes are 50 hours, so the hour is taken modulo 24 to stay a
        // valid time; the times repeat, but the number in the name keeps the pupils apart.
        for (int i = 0; i < 3000; ++i)
            more << TFixtureRun{u"Вучань нумар %1 (8А)"_s.arg(i),
                                QDateTime(QDate(2026, 3, 9), QTime(i / 60 % 24, i % 60)),
                                30,
                                400,
                                5,
                                u"KLAS-3"_s}
                        .LogLine();
        QVERIFY(WriteBytes(big.filePath(u"KLAS-3"_s), Cp1251Lines(more)));
        // A file system of 8 KB in memory, mounted over the empty folder, fills up without
        // touching the real disk.
        if (QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=8k"_s, u"tmpfs"_s,
                                           small.path()}) != 0)
            QSKIP("no mount allowed here");
        // Unmounts before the destructor of `small` runs, as a folder cannot be removed while
        // something is mounted on it.
        const auto cleanUp = qScopeGuard([&] { QProcess::execute(u"umount"_s, {small.path()}); });
        const TOutcome outcome = RunProgram({u"--export"_s, small.filePath(name), big.path()});
        QCOMPARE(outcome.code, 1);
        QVERIFY2(outcome.errors.contains(u"не запісаны"_s), qPrintable(outcome.errors));
        QVERIFY2(!outcome.errors.contains(u"[ERROR]"_s) && !outcome.errors.contains(u"No space"_s),
                 qPrintable(outcome.errors));
        // Looks at hidden names too, so a temporary file that was cut short also counts as left
        // behind.
        QVERIFY(QDir(small.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    }

    // Root reads every folder, so the program runs as a plain user here.
    void a_folder_without_read_permission() {
        QTemporaryDir locked;
        QVERIFY(TResultsFolder::Write(locked.path()));
        QVERIFY(QFile::setPermissions(locked.path(), QFileDevice::Permissions{}));
        // The export goes straight into the system's temporary folder, because a QTemporaryDir is
        // open to its owner only and "nobody" could not write there. That leaves reading as the
        // one thing that can fail.
        const TOutcome outcome =
            RunProgram({u"--export"_s, QDir::temp().filePath(u"never.csv"_s), locked.path()}, true);
        // Given back before the checks: a failing check returns at once, and without these
        // permissions an ordinary user's QTemporaryDir could not remove its files.
        QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        QCOMPARE(outcome.code, 3);
        QVERIFY2(outcome.errors.contains(u"няма дазволу чытаць тэчку"_s),
                 qPrintable(outcome.errors));
        QVERIFY(!QFile::exists(QDir::temp().filePath(u"never.csv"_s)));
    }
};

// The test needs no display of its own: the window and the drawing are the business of the program
// it starts.
QTEST_GUILESS_MAIN(TestResultsCommand)
#include "test_results_command.moc"
