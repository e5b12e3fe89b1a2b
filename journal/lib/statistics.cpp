#include "journal/lib/statistics.h"
QList<TClassSummary> SummariseClasses(const TJournal&, const QList<int>&) {
    return {};
}
TClassSummary Summarise(const TJournal&, const QList<int>&) {
    return {};
}
TTaskStatistics CountTasks(const TJournal&, const QList<int>&) {
    return {};
}
QList<int> TopicsWeakestFirst(const TTaskStatistics&) {
    return {};
}
QList<int> AllRuns(const TJournal&) {
    return {};
}
