/*
 * Turns lists of run indexes into class summaries and task totals. Both summary functions share
 * SummaryOf, one after grouping the indexes by class, the other over the whole list. CountTasks
 * goes from each run to its Protokol block and adds up the tasks there, and TopicsWeakestFirst
 * ranks the topics by those totals. Indexes are not checked here, so they must come from the same
 * journal.
 */
#include "journal/lib/statistics.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <numeric>

namespace {

TClassSummary SummaryOf(const TJournal& journal, const QList<int>& runs) {
    TClassSummary summary;
    QSet<QString> pupils;
    QList<int> marks;
    for (const int i : runs) {
        const TJournalRun& run = journal.runs[i];
        ++summary.runs;
        // The separator keeps class "8А" with pupil "Б" apart from class "8" with pupil "АБ".
        pupils.insert(run.className + u'\x1f' + run.pupil);
        marks.append(run.mark);
        // A mark outside 0..10 gets no slot here but still counts in the mean and median.
        if (run.mark >= 0 && run.mark <= 10) ++summary.marks[run.mark];
    }
    summary.pupils = int(pupils.size());
    if (marks.isEmpty()) return summary;
    summary.meanMark = std::accumulate(marks.begin(), marks.end(), 0.0) / marks.size();
    std::sort(marks.begin(), marks.end());
    const qsizetype middle = marks.size() / 2;
    // Sorted marks 4, 7, 8, 9 give middle = 2 and (7 + 8) / 2.0 = 7.5.
    summary.medianMark =
        marks.size() % 2 != 0 ? marks[middle] : (marks[middle - 1] + marks[middle]) / 2.0;
    return summary;
}

void Count(TTaskStat& stat, const TJournalTask& task) {
    ++stat.given;
    stat.gained += task.points;
    stat.possible += task.outOf;
    if (task.outOf > 0 && task.points >= task.outOf)
        ++stat.all;
    else if (task.points > 0)
        ++stat.part;
    else
        ++stat.none;
}

}  // namespace

QList<TClassSummary> SummariseClasses(const TJournal& journal, const QList<int>& runs) {
    // QMap iterates in key order, so the summaries come out sorted by plain string comparison:
    // "10" before "8".
    QMap<QString, QList<int>> byClass;
    for (const int i : runs) byClass[journal.runs[i].className].append(i);
    QList<TClassSummary> summaries;
    for (auto it = byClass.cbegin(); it != byClass.cend(); ++it) {
        TClassSummary summary = SummaryOf(journal, it.value());
        summary.className = it.key();
        summaries.append(summary);
    }
    return summaries;
}

TClassSummary Summarise(const TJournal& journal, const QList<int>& runs) {
    return SummaryOf(journal, runs);
}

TTaskStatistics CountTasks(const TJournal& journal, const QList<int>& runs) {
    TTaskStatistics statistics;
    for (const int i : runs) {
        const int b = journal.runs[i].block;
        if (b < 0) continue;
        ++statistics.blocks;
        for (const TJournalTask& task : journal.blocks[b].tasks) {
            // The kind indexes an array below, so one out of range must stop here.
            if (task.kind < 0 || task.kind >= kJournalTaskKindCount) {
                Count(statistics.unknown, task);
                continue;
            }
            Count(statistics.kinds[task.kind], task);
            Count(statistics.topics[TopicOfKind(task.kind)], task);
        }
    }
    return statistics;
}

QList<int> TopicsWeakestFirst(const TTaskStatistics& statistics) {
    QList<int> topics;
    for (int topic = 1; topic <= kJournalTopicCount; ++topic) topics.append(topic);
    std::stable_sort(topics.begin(), topics.end(), [&](int a, int b) {
        const TTaskStat& x = statistics.topics[a];
        const TTaskStat& y = statistics.topics[b];
        // A topic never given also has a share of 0 and would otherwise rank among the weakest.
        if ((x.given == 0) != (y.given == 0)) return y.given == 0;
        if (x.Share() != y.Share()) return x.Share() < y.Share();
        return x.given > y.given;
    });
    return topics;
}

QList<int> AllRuns(const TJournal& journal) {
    QList<int> runs(journal.runs.size());
    std::iota(runs.begin(), runs.end(), 0);
    return runs;
}
