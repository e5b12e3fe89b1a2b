#pragma once

// The class table and the topic statistics written for the register and the files.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "journal/lib/journal.h"
#include "journal/lib/statistics.h"

// The CSV columns, in order: class, pupil, date and time, points, out of, seconds used, out of,
// mark, computer. Their Belarusian header texts.
QStringList CsvHeader();

// RFC 4180 (comma, CR LF, fields quoted when they need it), UTF-8 with a byte-order mark, one
// header row and one row per given run (indexes into journal.runs), dates as YYYY-MM-DD HH:MM.
QByteArray CsvBytes(const TJournal& journal, const QList<int>& runs);

// The workbook: the class table of the given runs on the first sheet, the statistics by topic
// and by task kind on the second. False, with the reason in `error`, when it cannot be written.
bool WriteXlsx(const QString& path, const TJournal& journal, const QList<int>& runs,
               const TTaskStatistics& statistics, QString* error = nullptr);

// The CSV written to a file; false, with the reason in `error`, when it cannot be.
bool WriteCsv(const QString& path, const TJournal& journal, const QList<int>& runs,
              QString* error = nullptr);
