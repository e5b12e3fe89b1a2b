#pragma once

// The journal's charts on Qt Charts, shared by the window and the class sheet.

#include <QCoreApplication>
#include <QList>

#include "journal/lib/statistics.h"

class QChart;

class TCharts {
    Q_DECLARE_TR_FUNCTIONS(TCharts)
  public:
    // The marks 0..10 of one group of pupils: how many got each. `name` goes in the legend.
    static QChart* Marks(const TClassSummary& summary, const QString& name, bool titled = true);
    // A class against the whole school: the share of each group's pupils that got each mark,
    // two bar sets however many classes there are.
    static QChart* MarksAgainst(const TClassSummary& chosen, const QString& chosenName,
                                const TClassSummary& school);
    // The share of points gained per topic, the weakest at the top, each bar named by the
    // topic's number as the topic table numbers it.
    static QChart* Topics(const TTaskStatistics& statistics);
    // The same for the `count` weakest task kinds that were given, each bar named by its row
    // in the kind table (1 the weakest).
    static QChart* Kinds(const TTaskStatistics& statistics, int count);
    // The task kinds that were given, the smallest share of points first.
    static QList<int> KindsWeakestFirst(const TTaskStatistics& statistics);
    // Shares below this are drawn in the warning colour.
    static constexpr double kWeakShare = 0.5;
};
