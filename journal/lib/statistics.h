#pragma once

// Numbers over a set of runs: the class summary and what the class got wrong.

#include <QList>
#include <QString>
#include <array>

#include "journal/lib/journal.h"
#include "journal/lib/task_kinds.h"

// A class's runs at a glance.
struct TClassSummary {
    QString className;
    int runs = 0;    // graded runs
    int pupils = 0;  // different pupils among them
    double meanMark = 0;
    double medianMark = 0;
    std::array<int, 11> marks{};  // how many runs got each mark 0..10
};

// One summary per class, in class order, over the given runs (indexes into journal.runs).
QList<TClassSummary> SummariseClasses(const TJournal& journal, const QList<int>& runs);
// One summary over all the given runs, whatever their class (className empty).
TClassSummary Summarise(const TJournal& journal, const QList<int>& runs);

// How a set of answered tasks went.
struct TTaskStat {
    int given = 0;     // tasks given
    int gained = 0;    // points gained
    int possible = 0;  // points that could be gained
    int all = 0;       // answers that gained all of the task's points
    int part = 0;      // some of them
    int none = 0;      // none
    // gained / possible, 0 when nothing was possible.
    double Share() const { return possible > 0 ? double(gained) / possible : 0.0; }
};

struct TTaskStatistics {
    std::array<TTaskStat, kJournalTopicCount + 1> topics{};  // [1..8]; [0] stays empty
    std::array<TTaskStat, kJournalTaskKindCount> kinds{};
    TTaskStat unknown;  // tasks whose text no generator makes
    int blocks = 0;     // runs with a Protokol block among the given ones
};

// Over the Protokol blocks of the given runs (indexes into journal.runs).
TTaskStatistics CountTasks(const TJournal& journal, const QList<int>& runs);

// Topics 1..8, the smallest share of points first (ties: fewer given last, then topic order);
// topics never given come last.
QList<int> TopicsWeakestFirst(const TTaskStatistics& statistics);

// Every run's index, for the functions above.
QList<int> AllRuns(const TJournal& journal);
