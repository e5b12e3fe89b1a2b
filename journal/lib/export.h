#pragma once

// The class table and the topic statistics written for the register and the files.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "journal/lib/journal.h"
#include "journal/lib/statistics.h"

#include <functional>

// The columns of the class table in the CSV and the workbook, in order: class, pupil, date and
// time, points, points possible, seconds used, seconds allowed, mark, computer, latest (the
// pupil's latest run among those written), how the run ended. Their header texts in the
// journal's language, each different from the others.
QStringList CsvHeader();

// Classes in the order a register keeps them: the numbers in a name compared as numbers
// (8А before 10А), the rest by letter; negative, 0 or positive.
int CompareClassNames(const QString& a, const QString& b);
// The given runs sorted by class (as above), pupil, then date and time.
QList<int> RegisterOrder(const TJournal& journal, const QList<int>& runs);

// The field separators a CSV may use: the comma, or the semicolon that spreadsheets set to a
// comma as decimal sign (Belarusian, Russian) expect.
inline constexpr char16_t kCsvComma = u',';
inline constexpr char16_t kCsvSemicolon = u';';

// RFC 4180 (the separator, CR LF, fields quoted when they need it), UTF-8 with a byte-order
// mark, one header row and one row per given run (indexes into journal.runs) in register
// order, dates as YYYY-MM-DD HH:MM. A field a spreadsheet would take for a formula ("=", "+",
// "-", "@", TAB or CR first) is written as text: quoted, with an apostrophe before it.
QByteArray CsvBytes(const TJournal& journal, const QList<int>& runs,
                    char16_t separator = kCsvComma);

// Every export is written by these: never into the folder the journal read nor over a file it
// read, by any path (links, "..", another mount of it), first to a temporary file beside the
// target and then renamed over it. False, with a reason in the journal's language in `error`,
// when nothing was written; the target is then as it was.
//
// Empty when `path` may be written; else why not.
QString ExportTargetProblem(const QString& path, const TJournal& journal);
// `write` fills the temporary file whose path it is given.
bool WriteBeside(const QString& path, const TJournal& journal,
                 const std::function<bool(const QString& temporary, QString* error)>& write,
                 QString* error = nullptr);

// The workbook: the class table of the given runs on the first sheet, the statistics by topic
// and by task kind on the second.
bool WriteXlsx(const QString& path, const TJournal& journal, const QList<int>& runs,
               const TTaskStatistics& statistics, QString* error = nullptr);

// The CSV written to a file.
bool WriteCsv(const QString& path, const TJournal& journal, const QList<int>& runs,
              QString* error = nullptr, char16_t separator = kCsvComma);

// The system's reason for an errno value, in the journal's language.
QString SystemErrorText(int errorNumber);
