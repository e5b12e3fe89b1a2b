#include "journal/app/charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QHorizontalBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// A class and the school: colours that stay apart on paper and on a projector.
const QColor kClassColour(0x2b, 0x6c, 0xb0);
const QColor kSchoolColour(0xb8, 0xbf, 0xc8);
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
// line in the warning colour. The names are short (numbers), so that none is cut: the table
// beside the chart gives them in full.
QChart* ShareChart(const QStringList& names, const QList<double>& shares, const QString& title,
                   const QString& namesTitle) {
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
    names_axis->setTitleText(namesTitle);
    names_axis->setTitleFont(small);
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

namespace {

QBarSet* MarksSet(const QString& name, const QColor& colour) {
    // The legend draws its text as rich text; a class's name comes from the results files, which
    // a pupil may have forged, so it is shown as written, never as markup.
    auto* set = new QBarSet(name.toHtmlEscaped());
    set->setColor(colour);
    set->setBorderColor(colour.darker(130));
    return set;
}

QChart* MarksChart(QBarSeries* series, const QString& countTitle, int top, bool titled) {
    QChart* chart = NewChart();
    if (titled) chart->setTitle(TCharts::tr("Адзнакі"));
    // Room on the right for the last mark's label, which Qt Charts cuts at the plot's edge.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setMargins(QMargins(2, 4, 14, 2));
    series->setBarWidth(0.8);
    chart->addSeries(series);
    chart->legend()->setVisible(series->count() > 1);
    // Marks on a value axis: Qt Charts cuts a category's label ("10" to "…") once its bar is
    // narrower than it would like, a value axis keeps its numbers whole.
    auto* marks_axis = new QValueAxis;
    marks_axis->setRange(-0.5, 10.5);
    marks_axis->setTickType(QValueAxis::TicksDynamic);
    marks_axis->setTickAnchor(0);
    marks_axis->setTickInterval(1);
    marks_axis->setLabelFormat(QStringLiteral("%d"));
    marks_axis->setGridLineVisible(false);
    QFont small = marks_axis->labelsFont();
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 1));
    marks_axis->setLabelsFont(small);
    marks_axis->setTitleText(TCharts::tr("Адзнака"));
    chart->addAxis(marks_axis, Qt::AlignBottom);
    series->attachAxis(marks_axis);
    auto* count_axis = new QValueAxis;
    CountAxis(count_axis, top);
    count_axis->setTitleText(countTitle);
    chart->addAxis(count_axis, Qt::AlignLeft);
    series->attachAxis(count_axis);
    return chart;
}

}  // namespace

QChart* TCharts::Marks(const TClassSummary& summary, const QString& name, bool titled) {
    auto* series = new QBarSeries;
    QBarSet* set = MarksSet(name, kClassColour);
    int top = 1;
    for (int count : summary.marks) {
        set->append(count);
        top = std::max(top, count);
    }
    series->append(set);
    return MarksChart(series, tr("Вучняў"), top, titled);
}

QChart* TCharts::MarksAgainst(const TClassSummary& chosen, const QString& chosenName,
                              const TClassSummary& school) {
    auto* series = new QBarSeries;
    int top = 1;
    const auto shares = [&](const TClassSummary& summary, QBarSet* set) {
        int pupils = 0;
        for (int count : summary.marks) pupils += count;
        for (int count : summary.marks) {
            const int percent = pupils > 0 ? int(std::lround(100.0 * count / pupils)) : 0;
            set->append(percent);
            top = std::max(top, percent);
        }
        series->append(set);
    };
    shares(chosen, MarksSet(chosenName, kClassColour));
    shares(school, MarksSet(tr("уся школа"), kSchoolColour));
    QChart* chart = MarksChart(series, tr("Доля вучняў, %"), top, false);
    return chart;
}

QChart* TCharts::Topics(const TTaskStatistics& statistics) {
    QStringList names;
    QList<double> shares;
    for (int topic : TopicsWeakestFirst(statistics)) {
        if (statistics.topics[topic].given == 0) continue;
        names << QString::number(topic);
        shares << statistics.topics[topic].Share();
    }
    return ShareChart(names, shares, tr("Доля атрыманых балаў па тэмах"), tr("Тэма"));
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
        names << QString::number(names.size() + 1);
        shares << statistics.kinds[kind].Share();
    }
    return ShareChart(names, shares, tr("Доля атрыманых балаў: самыя слабыя віды заданняў"),
                      tr("Радок табліцы"));
}
