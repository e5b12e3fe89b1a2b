#pragma once

// The journal's charts on Qt Charts, shared by the window and the class sheet.

#include <QCoreApplication>
#include <QList>

#include "journal/lib/statistics.h"

class QChart;

class TCharts {
    Q_DECLARE_TR_FUNCTIONS(TCharts)
  public:
    // The marks 0..10: how many pupils got each, one bar set per class.
    static QChart* Marks(const QList<TClassSummary>& classes, bool titled = true);
    // The share of points gained per topic, the weakest at the top.
    static QChart* Topics(const TTaskStatistics& statistics);
    // The same for the `count` weakest task kinds that were given.
    static QChart* Kinds(const TTaskStatistics& statistics, int count);
    // The task kinds that were given, the smallest share of points first.
    static QList<int> KindsWeakestFirst(const TTaskStatistics& statistics);
    // Shares below this are drawn in the warning colour.
    static constexpr double kWeakShare = 0.5;
};
