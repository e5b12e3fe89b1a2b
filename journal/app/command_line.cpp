/*
 * Turns the program's arguments into a command, carries it out without a window, and writes the
 * chosen runs to a file for the command line and the window alike. Parse only sorts words into a
 * TCommandLine and touches no file; Run then checks the format, the folder, the journal and the
 * target in that order, and each failure has its own exit status. Write picks the writer by the
 * file's extension and asks Refusal first, so a refused target is left as it was.
 */
#include "journal/app/command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTextStream>
#include <cerrno>

#include "journal/app/class_sheet.h"
#include "journal/lib/export.h"
#include "journal/lib/statistics.h"

// Judges by what follows the last dot: "marks.2.CSV" gives "csv", while a name without a dot gives
// an empty suffix and so Unknown.
TExportFormat TExport::FormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv") return TExportFormat::Csv;
    if (suffix == u"xlsx") return TExportFormat::Xlsx;
    if (suffix == u"pdf") return TExportFormat::Pdf;
    return TExportFormat::Unknown;
}

// Compares the identity of the path's parent directory with that of the folder, so the file itself
// need not exist yet. A file in a subfolder does not count, and the answer is false when either
// identity cannot be had.
bool TExport::LiesInFolder(const QString& path, const QString& folder) {
    TJournal::TFileId target, read;
    return JournalFileId(QFileInfo(path).absolutePath(), target) && JournalFileId(folder, read) &&
           target == read;
}

// An empty string means "go ahead". The format comes first because it needs the name alone;
// ExportTargetProblem then looks at the target against the journal that was read.
QString TExport::Refusal(const QString& path, const TJournal& journal) {
    if (FormatOf(path) == TExportFormat::Unknown)
        return tr("невядомы фармат файла «%1»: імя мусіць канчацца на .csv, .xlsx або .pdf")
            .arg(QFileInfo(path).fileName());
    return ExportTargetProblem(path, journal);
}

bool TExport::Write(const QString& path, const TJournal& journal, const QList<int>& runs,
                    QString* error, char16_t separator) {
    // From here `reason` decides the course: while it is empty a writer may run, and a writer that
    // fails puts its own reason there. An empty list of runs is turned down here and not in
    // Refusal, so an empty Refusal does not promise that Write succeeds.
    QString reason = Refusal(path, journal);
    if (reason.isEmpty() && runs.isEmpty()) reason = tr("няма ніводнай працы, каб запісаць");
    bool written = false;
    const TExportFormat format = FormatOf(path);
    if (!reason.isEmpty()) {
        written = false;  // refused before anything was written
    } else if (format == TExportFormat::Csv) {
        written = WriteCsv(path, journal, runs, &reason, separator);
    } else if (format == TExportFormat::Xlsx) {
        written = WriteXlsx(path, journal, runs, CountTasks(journal, runs), &reason);
    } else {
        // Only PDF gets here, since Refusal has already given a reason for an unknown format. The
        // lambda fills the temporary file, and its false with `why` is how a half-made PDF is
        // reported to WriteBeside.
        written = WriteBeside(
            path, journal,
            [&](const QString& temporary, QString* why) {
                if (!TClassSheet::Write(temporary, journal, runs, why)) return false;
                // The PDF writer tells of no failed write: a whole file ends with its mark.
                QFile written(temporary);
                // The end mark is looked for in the last 16 bytes, which leaves room for a line
                // break after it: a file of 20000 bytes is read from 19984. When it is missing,
                // less than 64 KiB free beside the file is reported as a full disk, anything else
                // as a file not written whole.
                const qint64 size = written.size();
                if (written.open(QIODevice::ReadOnly) && size > 16 && written.seek(size - 16) &&
                    written.read(16).contains("%%EOF"))
                    return true;
                *why = QStorageInfo(QFileInfo(temporary).absolutePath()).bytesFree() < 64 * 1024
                           ? SystemErrorText(ENOSPC)
                           : tr("файл запісаны не цалкам");
                return false;
            },
            &reason);
    }
    // A writer may fail without saying why; the general text then keeps the caller from showing an
    // empty message. On success `error` is left untouched.
    if (!written && error) {
        if (reason.isEmpty()) reason = tr("не ўдаецца запісаць файл");
        *error = reason;
    }
    return written;
}

// Goes through the words once, left to right, and stops at the first help, version or mistake, so
// a help option after a wrong one is not reached. An option that takes a value takes the next word
// whatever it looks like. Checks that depend on several words wait until the loop is over.
TCommandLine TResultsCommand::Parse(const QStringList& arguments) {
    TCommandLine command;
    QStringList positional;
    bool separatorGiven = false;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument == u"-h" || argument == u"--help") {
            command.action = TCommandLine::TAction::Help;
            return command;
        }
        if (argument == u"--version") {
            command.action = TCommandLine::TAction::Version;
            return command;
        }
        // Accepts both "--csv-separator ;" and "--csv-separator=;". With nothing after the option
        // `value` stays empty and is turned down by the same test as a wrong character.
        if (argument == u"--csv-separator" || argument.startsWith(u"--csv-separator=")) {
            QString value;
            if (argument != u"--csv-separator")
                value = argument.mid(int(qstrlen("--csv-separator=")));
            else if (index + 1 < arguments.size())
                value = arguments[++index];
            if (value != u"," && value != u";") {
                command.action = TCommandLine::TAction::Wrong;
                command.error = tr("--csv-separator бывае толькі «,» або «;»");
                return command;
            }
            // The flag is kept apart from the value because an explicit comma looks just like the
            // default, and the check after the loop has to tell them apart.
            command.separator = value == u";" ? kCsvSemicolon : kCsvComma;
            separatorGiven = true;
            continue;
        }
        if (argument == u"--export" || argument.startsWith(u"--export=")) {
            // The action doubles as the mark that an export was already asked for; nothing else in
            // the loop sets it to Export.
            if (command.action == TCommandLine::TAction::Export) {
                command.action = TCommandLine::TAction::Wrong;
                command.error = tr("--export дадзены двойчы");
                return command;
            }
            command.action = TCommandLine::TAction::Export;
            if (argument != u"--export") {
                command.file = argument.mid(int(qstrlen("--export=")));
            } else if (index + 1 < arguments.size()) {
                // Moving the index on takes the file name out of the loop; otherwise the next
                // round would read it as the folder.
                command.file = arguments[++index];
            }
            // Catches both a bare "--export" at the end and "--export=" with nothing after it.
            if (command.file.isEmpty()) {
                command.action = TCommandLine::TAction::Wrong;
                command.error = tr("пасля --export патрэбна імя файла");
                return command;
            }
        } else if (argument.startsWith(u'-') && argument != u"-") {
            command.action = TCommandLine::TAction::Wrong;
            command.error = tr("невядомы параметр «%1»").arg(argument);
            return command;
        } else {
            // A lone "-" ends up here as well and is taken as a folder's name, not as an option.
            positional << argument;
        }
    }
    if (positional.size() > 1) {
        command.action = TCommandLine::TAction::Wrong;
        command.error = tr("тэчка можа быць толькі адна, а дадзена: %1")
                            .arg(positional.join(QStringLiteral(", ")));
        return command;
    }
    // Judged once all words are known, so the order does not matter: "--csv-separator ; --export
    // a.csv" is as good as the other way round, while the same option with a.pdf or without an
    // export is wrong.
    if (separatorGiven && (command.action != TCommandLine::TAction::Export ||
                           TExport::FormatOf(command.file) != TExportFormat::Csv)) {
        command.action = TCommandLine::TAction::Wrong;
        command.error = tr("--csv-separator — толькі для --export у файл .csv");
        return command;
    }
    command.folder = positional.isEmpty() ? QDir::currentPath() : positional.first();
    return command;
}

// Skips argv[0] and keeps only the action. Wrong arguments give false too, so their message goes
// out through Run. The texts made here are dropped: main parses again once the language is
// installed.
bool TResultsCommand::OpensWindow(int argc, char* argv[]) {
    QStringList arguments;
    for (int index = 1; index < argc; ++index) arguments << QString::fromLocal8Bit(argv[index]);
    return Parse(arguments).action == TCommandLine::TAction::Window;
}

// The exit statuses listed at the end repeat TResultsExit and have to be changed together with it.
QString TResultsCommand::Usage() {
    return tr(
        "Журнал вынікаў тэста па фізіцы: табліца класа, адзнакі і тэмы, у якіх клас "
        "памыляўся.\n"
        "\n"
        "  volmera-results [ТЭЧКА]\n"
        "      акно з вынікамі з ТЭЧКІ (калі не дадзена, з бягучай тэчкі)\n"
        "  volmera-results --export ФАЙЛ [ТЭЧКА]\n"
        "      запісаць вынікі ў ФАЙЛ без акна; фармат — па канцы імя:\n"
        "      .csv (табліца), .xlsx (кніга Excel), .pdf (ліст класа для друку)\n"
        "  --csv-separator ';'\n"
        "      у CSV падзяляць палі кропкай з коскай (для Excel з беларускімі ці\n"
        "      рускімі наладамі); без яго — коскай\n"
        "  --help, --version\n"
        "\n"
        "Праграма толькі чытае тэчку з вынікамі і нічога ў яе не піша.\n"
        "\n"
        "Код выхаду: 0 — усё прачытана і запісана; 1 — файл не запісаны; 2 — памылка ў\n"
        "параметрах або файл, які праграма не перапісвае; 3 — тэчку нельга прачытаць або ў\n"
        "ёй няма вынікаў; 4 — файл запісаны, але пашкоджаныя вынікі прапушчаны.\n");
}

// The macro has to be a string literal, as QStringLiteral takes nothing else. Run prints the
// version through QCoreApplication, where main has put this value.
QString TResultsCommand::Version() {
    return QStringLiteral(VOLMERA_VERSION);
}

// Looks only at whether one of the variables is set and not empty; it does not try to connect to
// the display it names.
bool TResultsCommand::HasDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

QString TResultsCommand::NoDisplay() {
    return tr(
        "volmera-results: няма экрана, каб адкрыць акно. Без экрана вынікі можна "
        "запісаць у файл:\n  volmera-results --export ФАЙЛ.xlsx [ТЭЧКА]\n");
}

// A line number above zero is shown after the file's name; otherwise the name stands alone, for
// the whole file. The quoted text is left out when there is none.
QString TResultsCommand::SkipLine(const TJournalSkip& skip) {
    const QString where =
        skip.line > 0 ? tr("%1, радок %2").arg(skip.file).arg(skip.line) : skip.file;
    if (skip.text.isEmpty()) return tr("%1: %2").arg(where, SkipReasonText(skip.reason));
    // All three values go into one arg() call: the text comes from a file, and with chained calls
    // a "%2" inside it would be taken for a placeholder.
    return tr("%1: %2: «%3»").arg(where, SkipReasonText(skip.reason), skip.text);
}

// The answers are fragments without a capital or a full stop, because Run and the window put them
// inside sentences of their own.
QString TResultsCommand::FolderProblem(const QString& folder) {
    const QFileInfo info(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    if (!info.exists()) return tr("тэчкі «%1» няма").arg(shown);
    if (!info.isDir()) return tr("«%1» — гэта не тэчка").arg(shown);
    // On Unix a directory's read permission lets its names be listed and its execute permission
    // lets the files in it be opened; reading the results takes both.
    if (!info.isReadable() || !info.isExecutable() || !QDir(folder).isReadable())
        return tr("няма дазволу чытаць тэчку «%1»").arg(shown);
    return {};
}

// Help and version go to `out` and end at once. For an export, what was skipped is told before the
// checks that may still stop it, so the reasons are seen even when nothing is written.
int TResultsCommand::Run(const TCommandLine& command, QTextStream& out, QTextStream& errors) {
    const QString name = QStringLiteral("volmera-results: ");
    switch (command.action) {
        case TCommandLine::TAction::Help:
            out << Usage();
            return kExitDone;
        case TCommandLine::TAction::Version:
            out << QCoreApplication::applicationName() << u' '
                << QCoreApplication::applicationVersion() << u'\n';
            return kExitDone;
        case TCommandLine::TAction::Wrong:
            errors << name << command.error << u'\n' << tr("Даведка: volmera-results --help\n");
            return kExitUsage;
        case TCommandLine::TAction::Window:
            return kExitDone;
        case TCommandLine::TAction::Export:
            break;
    }
    // Refusal would find this as well, but only after the reading; a mistyped extension is
    // reported at once.
    if (TExport::FormatOf(command.file) == TExportFormat::Unknown) {
        errors << name
               << tr("невядомы фармат файла «%1»: імя мусіць канчацца на .csv, .xlsx або .pdf\n")
                      .arg(command.file);
        return kExitUsage;
    }
    if (const QString problem = FolderProblem(command.folder); !problem.isEmpty()) {
        errors << name << problem << u'\n';
        return kExitFolder;
    }
    // The CSV holds no task: the blocks are read only for how each run ended.
    const QString folder = QFileInfo(command.folder).absoluteFilePath();
    const TJournal journal = TExport::FormatOf(command.file) == TExportFormat::Csv
                                 ? ReadJournalRuns(folder)
                                 : ReadJournal(folder);
    // Damaged results go to `lost` and later decide the exit status; the rest is only mentioned
    // and changes nothing.
    QList<TJournalSkip> lost, told;
    for (const TJournalSkip& skip : journal.skips) (skip.damage ? lost : told).append(skip);
    if (!lost.isEmpty()) {
        errors << tr("Не прачытана (%1):\n").arg(lost.size());
        for (const TJournalSkip& skip : lost)
            errors << QStringLiteral("  ") << SkipLine(skip) << u'\n';
    }
    if (!told.isEmpty()) {
        errors << tr("Для ведама (нічога не страчана):\n");
        for (const TJournalSkip& skip : told)
            errors << QStringLiteral("  ") << SkipLine(skip) << u'\n';
    }
    if (journal.runs.isEmpty()) {
        errors << name
               << tr("у тэчцы «%1» няма ніводнага выніку тэста; нічога не запісана\n")
                      .arg(QDir::toNativeSeparators(command.folder));
        return kExitFolder;
    }
    // Write asks the same again. Asking here first separates status 2, a target that is not to be
    // written, from status 1, a writing that failed. It needs the journal, so it cannot come
    // before the reading.
    if (const QString refusal = TExport::Refusal(command.file, journal); !refusal.isEmpty()) {
        errors << name << tr("%1 не запісаны: %2\n").arg(command.file, refusal);
        return kExitUsage;
    }
    QString error;
    if (!TExport::Write(command.file, journal, AllRuns(journal), &error, command.separator)) {
        errors << name << tr("%1 не запісаны: %2\n").arg(command.file, error);
        return kExitNotWritten;
    }
    out << tr("Запісана прац: %1, у %2\n").arg(journal.runs.size()).arg(command.file);
    // The file is complete for what could be read, yet the status is not zero, so a script can
    // notice that some results are missing from it.
    if (!lost.isEmpty()) {
        errors << name
               << tr("увага: частка вынікаў у тэчцы пашкоджана і не запісана (гл. вышэй)\n");
        return kExitDamaged;
    }
    return kExitDone;
}
