#pragma once

// The printable class sheet: a PDF with one A4 page per class, carrying the class, the dates of
// its runs, its table, the chart of its marks and its weakest topics.

#include <QCoreApplication>
#include <QList>
#include <QString>

#include "journal/lib/journal.h"

class TClassSheet {
    Q_DECLARE_TR_FUNCTIONS(TClassSheet)
  public:
    // The given runs (indexes into journal.runs), grouped by class in class order; within a
    // class by pupil, then time. A class too long for one page goes on over the next ones.
    // False, with the reason in `error`, when the file cannot be written.
    static bool Write(const QString& path, const TJournal& journal, const QList<int>& runs,
                      QString* error = nullptr);
};
