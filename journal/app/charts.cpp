#include "journal/app/charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// Colours that stay apart on paper and on a projector, one per class.
const QList<QColor> kClassColours = {QColor(0x2b, 0x6c, 0xb0), QColor(0xe0, 0x8a, 0x1e),
                                     QColor(0x3a, 0x9a, 0x5b), QColor(0x8e, 0x4d, 0xa8),
                                     QColor(0xc0, 0x39, 0x2b), QColor(0x5d, 0x6d, 0x7e)};
const QColor kShareColour(0x2b, 0x6c, 0xb0);
const QColor kWeakColour(0xc0, 0x39, 0x2b);

QChart* NewChart() {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignTop);
    return chart;
}

// Whole counts on the axis: 0, then steps of 1, 2, 5, 10... up to at least `top`.
void CountAxis(QValueAxis* axis, int top) {
    int step = 1;
    while (top / step > 5) step = step == 1 ? 2 : step == 2 ? 5 : step * 2;
    const int end = std::max(step, (top + step - 1) / step * step);
    axis->setRange(0, end);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%d"));
}

// Horizontal bars of shares in percent, the first of `names` at the top; shares below the weak
// line in the warning colour.
QChart* ShareChart(const QStringList& names, const QList<double>& shares, const QString& title) {
    QChart* chart = NewChart();
    auto* set = new QBarSet(title);
    set->setColor(kShareColour);
    set->setSelectedColor(kWeakColour);
    QStringList categories;
    // The category axis runs from the bottom up.
    for (qsizetype row = names.size() - 1; row >= 0; --row) {
        categories << names[row];
        set->append(std::round(shares[row] * 100));
        if (shares[row] < TCharts::kWeakShare) set->selectBar(int(categories.size() - 1));
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    series->setLabelsFormat(QStringLiteral("@value %"));
    series->setBarWidth(0.7);
    chart->addSeries(series);
    chart->legend()->hide();

    // Qt Charts hides a category's name when its row is lower than the name's font.
    auto* names_axis = new QBarCategoryAxis;
    names_axis->append(categories);
    QFont small = names_axis->labelsFont();
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 1));
    names_axis->setLabelsFont(small);
    chart->addAxis(names_axis, Qt::AlignLeft);
    series->attachAxis(names_axis);
    auto* share_axis = new QValueAxis;
    share_axis->setRange(0, 100);
    share_axis->setTickCount(6);
    share_axis->setLabelFormat(QStringLiteral("%d %%"));
    share_axis->setTitleText(title);
    share_axis->setTitleFont(small);
    share_axis->setLabelsFont(small);
    chart->addAxis(share_axis, Qt::AlignBottom);
    series->attachAxis(share_axis);
    return chart;
}

}  // namespace

QChart* TCharts::Marks(const QList<TClassSummary>& classes, bool titled) {
    QChart* chart = NewChart();
    if (titled) chart->setTitle(tr("Адзнакі"));
    auto* series = new QBarSeries;
    int top = 1;
    for (qsizetype index = 0; index < classes.size(); ++index) {
        const TClassSummary& summary = classes[index];
        auto* set = new QBarSet(summary.className.isEmpty() ? tr("Без класа") : summary.className);
        set->setColor(kClassColours[index % kClassColours.size()]);
        set->setBorderColor(set->color().darker(130));
        for (int count : summary.marks) {
            set->append(count);
            top = std::max(top, count);
        }
        series->append(set);
    }
    series->setBarWidth(0.8);
    chart->addSeries(series);
    chart->legend()->setVisible(classes.size() > 1);

    auto* marks_axis = new QBarCategoryAxis;
    for (int mark = 0; mark <= 10; ++mark) marks_axis->append(QString::number(mark));
    marks_axis->setTitleText(tr("Адзнака"));
    chart->addAxis(marks_axis, Qt::AlignBottom);
    series->attachAxis(marks_axis);
    auto* count_axis = new QValueAxis;
    CountAxis(count_axis, top);
    count_axis->setTitleText(tr("Вучняў"));
    chart->addAxis(count_axis, Qt::AlignLeft);
    series->attachAxis(count_axis);
    return chart;
}

QChart* TCharts::Topics(const TTaskStatistics& statistics) {
    QStringList names;
    QList<double> shares;
    for (int topic : TopicsWeakestFirst(statistics)) {
        if (statistics.topics[topic].given == 0) continue;
        names << TopicName(topic);
        shares << statistics.topics[topic].Share();
    }
    return ShareChart(names, shares, tr("Доля атрыманых балаў па тэмах"));
}

QList<int> TCharts::KindsWeakestFirst(const TTaskStatistics& statistics) {
    QList<int> kinds;
    for (int kind = 0; kind < kJournalTaskKindCount; ++kind)
        if (statistics.kinds[kind].given > 0) kinds << kind;
    std::stable_sort(kinds.begin(), kinds.end(), [&](int left, int right) {
        return statistics.kinds[left].Share() < statistics.kinds[right].Share();
    });
    return kinds;
}

QChart* TCharts::Kinds(const TTaskStatistics& statistics, int count) {
    QStringList names;
    QList<double> shares;
    for (int kind : KindsWeakestFirst(statistics).mid(0, count)) {
        names << TaskKindName(kind);
        shares << statistics.kinds[kind].Share();
    }
    return ShareChart(names, shares, tr("Доля атрыманых балаў: самыя слабыя віды заданняў"));
}
