#pragma once

// The export, shared by the window and the command line, and the command line itself:
//   volmera-results [FOLDER]                 the window over FOLDER (the current one when none)
//   volmera-results --export FILE [FOLDER]   FILE's extension picks CSV, XLSX or PDF
//   volmera-results --export FILE.csv --csv-separator ';' [FOLDER]
//
// Exit status of the command line:
//   0  every file of the folder read, the file written
//   1  the file could not be written (or no display for the window)
//   2  wrong arguments, or a target the journal never writes (the folder read, a results file)
//   3  the folder cannot be read, or holds no results at all
//   4  the file was written, but damaged results in the folder were skipped

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include "journal/lib/export.h"
#include "journal/lib/journal.h"

class QTextStream;

enum class TExportFormat { Unknown, Csv, Xlsx, Pdf };

class TExport {
    Q_DECLARE_TR_FUNCTIONS(TExport)
  public:
    // By the file name's extension, in any letter case.
    static TExportFormat FormatOf(const QString& path);
    // True when writing `path` would put a file into `folder` itself, by any path.
    static bool LiesInFolder(const QString& path, const QString& folder);
    // The given runs (indexes into journal.runs) written to `path` in the format its extension
    // names, through a temporary file beside it. Refuses the folder read and every file in it,
    // by any path, and any results file. False, with a reason fit to show the teacher in
    // `error`, when nothing usable was written. `separator` is for CSV.
    static bool Write(const QString& path, const TJournal& journal, const QList<int>& runs,
                      QString* error, char16_t separator = kCsvComma);
    // Why Write refuses `path` before writing anything; empty when it does not.
    static QString Refusal(const QString& path, const TJournal& journal);
};

struct TCommandLine {
    enum class TAction { Window, Export, Help, Version, Wrong };
    TAction action = TAction::Window;
    QString file;    // for Export
    QString folder;  // the folder to read, as given; the current folder when none was
    QString error;   // for Wrong
    char16_t separator = kCsvComma;  // for a CSV export
};

// The command line's exit status.
enum TResultsExit : int {
    kExitDone = 0,
    kExitNotWritten = 1,
    kExitUsage = 2,
    kExitFolder = 3,
    kExitDamaged = 4,
};

class TResultsCommand {
    Q_DECLARE_TR_FUNCTIONS(TResultsCommand)
  public:
    // The arguments after the program's name.
    static TCommandLine Parse(const QStringList& arguments);
    // Whether these arguments (argv without the program's name) open the window, looked at
    // before any Qt application exists: everything else needs no display.
    static bool OpensWindow(int argc, char* argv[]);
    // The command-line actions; the exit status. Skips and errors go to `errors`.
    static int Run(const TCommandLine& command, QTextStream& out, QTextStream& errors);
    static QString Usage();
    static QString Version();
    // Whether a window can open: a display, or a platform chosen by hand. On other systems
    // than Linux and the BSDs there always is one.
    static bool HasDisplay();
    static QString NoDisplay();
    // A line of the teacher's own: what could not be read, file and line.
    static QString SkipLine(const TJournalSkip& skip);
    // Empty when the folder can be read; else why not.
    static QString FolderProblem(const QString& folder);
};
