#pragma once

// The teacher's journal: every results log and the "Protokol" of a working folder read into one
// class table, each Protokol block matched to its run. No widgets here: the window, the command
// line and the tests share it.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What every results-log line states as the test's maximum and its allowance.
inline constexpr int kJournalMaxPoints = 66;
inline constexpr int kJournalAllowance = 600;

// How a run ended. In a Protokol block: AllTasks when the block has no early-end line (the last
// task answered, the countdown run out, the test screen closed), EarlyStop when the mark could
// no longer rise, EarlyFinish when the pupil ended it with Esc. For a run: the same, except that
// TimeOut stands for AllTasks when every second of the allowance was used, and Unknown for a
// run without a block.
enum class TJournalEnding { AllTasks, EarlyStop, EarlyFinish, TimeOut, Unknown };

// A short text for the ending in the journal's language ("усе заданні", "Esc", ...); empty for
// Unknown.
QString JournalEndingText(TJournalEnding ending);

// One graded run: one results-log line.
struct TJournalRun {
    QString studentLine;  // as the test wrote it: "name (class)"
    QString className;    // from the brackets at its end; empty when there are none
    QString pupil;        // the line without " (class)"
    // Date and time of the grading, to the minute, as the computer's clock showed them: the
    // wall-clock time kept in Qt::UTC, so no zone or daylight-saving rule shifts it. Compare
    // with QDateTime(date, time, Qt::UTC).
    QDateTime when;
    int points = 0;
    int maxPoints = kJournalMaxPoints;  // as the line states it
    int seconds = 0;                    // seconds used
    int allowance = kJournalAllowance;  // as the line states it
    int mark = 0;
    QString computer;     // the results log's file name, which is the computer's network name
    QString sourceFile;   // file name in the folder read
    int sourceLine = 0;   // 1-based
    bool latest = false;  // the pupil's latest run (same class and pupil) in the folder
    int block = -1;       // index into TJournal::blocks of its Protokol block, -1 when none
    // How the run ended, from its Protokol block; Unknown when it has none.
    TJournalEnding ending = TJournalEnding::Unknown;
    // Other files in the folder that hold the very same line (copies of this computer's log);
    // their lines are not counted again.
    QStringList copies;
};

// One task of a run as its Protokol block records it.
struct TJournalTask {
    int position = 0;     // the number of its "Заданне " (or "Задание ") line, 1..8
    QString text;         // the task text
    QStringList answers;  // the answer lines, as written
    int points = 0;       // gained
    int outOf = 0;        // the task's points
    int kind = -1;        // 0..22 (see task_kinds.h), -1 when the text is no task of the test
};

// One Protokol block with its summary line.
struct TJournalBlock {
    int sourceLine = 0;  // 1-based line of its separator in "Protokol"
    // The summary line's fields.
    QString studentLine;
    QDateTime when;    // as TJournalRun::when
    QString computer;  // the network name as the summary line gives it
    int mark = 0;
    int points = 0;
    int seconds = 0;
    TJournalEnding ending = TJournalEnding::AllTasks;
    // The graded run's tasks; lines of a run dropped before them in the same block are left out.
    QList<TJournalTask> tasks;
    int run = -1;  // index into TJournal::runs (a block whose run no log holds is skipped)
};

// Why something in the folder was not read.
enum class TSkipReason {
    Unreadable,        // a file that cannot be opened or read
    Link,              // a symbolic link (or a junction), never followed (where it leads in text)
    NotAFile,          // a directory or another entry that is no regular file
    Empty,             // an empty file
    NotAResultsLog,    // a file without a single results-log line (class lists, pictures, ...)
    ForeignLine,       // a line of a results log that is no results-log line
    TornLine,          // the last line of a file, without its line end
    LongLine,          // a line far longer than any the test writes
    TornBlock,         // a Protokol block cut short, or not in the shape the test writes
    ForeignBlockLine,  // a stretch of lines in "Protokol" outside any block (at its first line)
    UnmatchedBlock,    // a whole block whose run no results log holds
    LogLikeFile,       // a file that looks like a results log in no shape the test writes
    // Not damage: told, but nothing is lost.
    Converted,  // lines of a results file re-saved as UTF-8 or UTF-16, read as such (the
                // encodings in text)
    Duplicate,  // a line the same as one in another file (a copied log); counted once
};

struct TJournalSkip {
    QString file;  // file name in the folder
    int line = 0;  // 1-based; 0 for a whole file
    TSkipReason reason = TSkipReason::Unreadable;
    // The skipped line as decoded, cut to a few hundred characters; for Converted the
    // encodings' names, for Duplicate the file that holds the counted line, for Link where it
    // leads. Empty for another file.
    QString text;
    // Results were lost or a file of the folder could not be looked at, a link among them (the
    // window's button turns red). False for what is only told: other files (pictures, documents),
    // converted files and duplicates. Class lists (*.kl), the program's lock files and empty files
    // that are no results file are not listed at all.
    bool damage = true;
};

// A short text for the reason in the journal's language, for the window and the command line.
QString SkipReasonText(TSkipReason reason);

struct TJournal {
    QString folder;
    QList<TJournalRun> runs;      // in file-name order, then line order
    QList<TJournalBlock> blocks;  // in file order, each with its run
    QList<TJournalSkip> skips;    // in file-name order, then line order
    // Device and inode of the folder and of every file read (or looked at) in it: an export
    // never goes to any of them, whatever path leads there.
    struct TFileId {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const TFileId&) const = default;
    };
    TFileId folderId;
    QList<TFileId> filesRead;
    // Whether any skip is damage.
    bool Damaged() const;
};

// Every member moves as its bytes do: lists of them grow without a move per element.
Q_DECLARE_TYPEINFO(TJournalRun, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(TJournalTask, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(TJournalBlock, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(TJournalSkip, Q_RELOCATABLE_TYPE);

// The name of the protocol file in the folder.
inline constexpr char16_t kJournalProtocolFile[] = u"Protokol";

// Reads every results log and the "Protokol" of the folder (not its subfolders, and through no
// link in it), each line in Windows-1251 or in the UTF-8 or UTF-16 its own bytes show (a line
// re-saved so). Never writes anything and never fails: what cannot be read is skipped and
// listed with its file and line.
TJournal ReadJournal(const QString& folder);
// The same, except that the blocks' tasks are not read (left empty): the blocks are matched to
// their runs and tell how each ended, all the class table and the CSV need, in less time.
TJournal ReadJournalRuns(const QString& folder);

// The pupil's latest run among `shown` (indexes into runs): one per class and pupil, the
// latest date and time, on a tie the later in file order. In the order of `shown`.
QList<int> LatestRuns(const QList<TJournalRun>& runs, const QList<int>& shown);
// Sets `latest` on every run: true for the runs LatestRuns gives over `shown`, false for the
// rest (also for runs not shown).
void MarkLatest(QList<TJournalRun>& runs, const QList<int>& shown);

// Whether these first bytes of a file hold a line the test writes into a results log or
// "Protokol", each line in any encoding the journal reads.
bool LooksLikeResults(QByteArrayView head);

// The device and inode of a path, through links or of the link itself; false when there is
// nothing to look at.
bool JournalFileId(const QString& path, TJournal::TFileId& id, bool followLinks = true);

// "name (class)" split into its two parts; without brackets at the end, no class.
void SplitStudentLine(const QString& studentLine, QString& pupil, QString& className);

// "2026-03-05 09:07", as the exports write dates.
QString JournalDateText(const QDateTime& when);
