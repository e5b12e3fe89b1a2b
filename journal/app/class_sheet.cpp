/*
 * Lays out journal runs as an A4 PDF, one class after another, each class starting on a new page.
 * Write groups the runs by class, sorts them and counts the pages, then a single TSheetWriter
 * draws into a memory buffer whose bytes go to the file at the end. Positions are worked out in
 * millimetres and turned into device pixels by Px and Mm just before drawing. The page total is
 * printed in each footer, so it has to be known before the first page is drawn; PagesFor and Class
 * must therefore split a class's rows in the same way.
 */
#include "journal/app/class_sheet.h"

#include <QBuffer>
#include <QChart>
#include <QCollator>
#include <QDateTime>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QLegend>
#include <QLocale>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QValueAxis>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "journal/app/charts.h"
#include "journal/app/run_table.h"
#include "journal/lib/export.h"
#include "journal/lib/language.h"
#include "journal/lib/statistics.h"

namespace {

constexpr int kDpi = 300;
// The drawing area is A4 less the margins Write sets: 210 - 2 * 15 = 180 wide and 297 - 2 * 12 =
// 273 high. Change the margins and these two together, or the layout runs off the page or leaves a
// gap.
constexpr double kPageWidth = 180;  // mm between the margins of an A4 page
constexpr double kPageHeight = 273;
constexpr double kBottomBlock = 72;  // the chart of marks and the weakest topics
constexpr double kFooter = 6;
// No text on the sheet is smaller than this when printed on A4.
constexpr double kSmallestPoints = 8;

// Millimetres to pixels of the PDF device; 25.4 mm give 300. It holds only while the writer's
// resolution is kDpi.
double Px(double mm) {
    return mm * kDpi / 25.4;
}

QRectF Mm(double left, double top, double width, double height) {
    return QRectF(Px(left), Px(top), Px(width), Px(height));
}

// The sheets' face: one with Cyrillic that every computer of the system has and a PDF can
// carry. A face Windows lacks is drawn there as filled boxes.
#ifdef Q_OS_WIN
const QString kSheetFamily = QStringLiteral("Arial");
#else
const QString kSheetFamily = QStringLiteral("DejaVu Sans");
#endif

QFont Font(double points, bool bold = false) {
    QFont font(kSheetFamily);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The chart's own scene is this wide, and its fonts are in its pixels, so that they scale with
// the chart when it is drawn into the page rather than by the page's resolution.
constexpr double kChartSceneWidth = 330;
constexpr int kChartPixels = 12;  // 88 mm wide on paper: 12 of 330 pixels are 3.2 mm, 9 pt

// Replaces the point sizes the chart was built with. The title gets 14 scene pixels, the legend
// and each axis 12. It has to run before the scene is rendered.
void UseSceneFonts(QChart* chart) {
    auto pixels = [](int size, bool bold = false) {
        QFont font(kSheetFamily);
        font.setPixelSize(size);
        font.setBold(bold);
        return font;
    };
    chart->setTitleFont(pixels(kChartPixels + 2, true));
    chart->legend()->setFont(pixels(kChartPixels));
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsFont(pixels(kChartPixels));
        axis->setTitleFont(pixels(kChartPixels));
    }
}

void DrawChart(QPainter& painter, QChart* owned, const QRectF& target) {
    // The scene owns the chart and deletes it with itself.
    QGraphicsScene scene;
    scene.addItem(owned);
    UseSceneFonts(owned);
    // The scene takes the target's proportions, so rendering scales both directions alike: for a
    // target of 88 by 68 mm it is 330 by 255. The target is in device pixels, but only its ratio
    // matters here.
    const QSizeF size(kChartSceneWidth, kChartSceneWidth * target.height() / target.width());
    owned->setGeometry(QRectF(QPointF(0, 0), size));
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.render(&painter, target, scene.sceneRect());
}

struct TColumn {
    QString title;
    double width;  // mm
    Qt::Alignment align;
};

// Draws the classes one by one through a painter that is already open on the writer. It keeps
// references to the writer, painter and journal, so all three must outlive it. latest_ and
// retaken_ belong to the class being drawn: Class refills them before Table reads them.
class TSheetWriter {
    // The strings are looked up in TClassSheet's translation context, not under this helper's own
    // name.
    Q_DECLARE_TR_FUNCTIONS(TClassSheet)
  public:
    TSheetWriter(QPdfWriter& writer, QPainter& painter, const TJournal& journal)
        : writer_(writer), painter_(painter), journal_(journal) {}

    void Class(const QString& className, const QList<int>& runs, int& pages, int total);
    static int PagesFor(int rows);

  private:
    // A short class gets rows of up to kRowMax; a long one is squeezed down to kRowMin, and what
    // still does not fit goes to further pages.
    static constexpr double kRowMax = 6.2, kRowMin = 4.2;  // mm
    static int RowsPerPage(bool firstPage);

    double Heading(const QString& className, const QList<int>& runs, bool continued);
    // `firstNumber`: the number of the first row, so that a class's rows are numbered on
    // across its pages.
    void Table(const QList<int>& runs, double top, double rowHeight, int firstNumber);
    void Bottom(const QList<int>& runs, double top);
    void Footer(int page, int total);

    QPdfWriter& writer_;
    QPainter& painter_;
    const TJournal& journal_;
    // Over the whole class on the sheet, whatever page a row falls on: each pupil's latest run,
    // and the pupils with more than one.
    QSet<int> latest_;
    QSet<QString> retaken_;
    QLocale locale_ = JournalLocale();
};

// Heading, period and summary; the table's header row of two lines.
constexpr double kHeading = 24;
constexpr double kHeaderRow = 8;

// Counts rows at their smallest height, rounding down. The first page has 273 - 6 - 24 - 8 - 72 =
// 163 mm, which is 38 rows of 4.2 mm; a following page has 235 mm, which is 55 rows.
int TSheetWriter::RowsPerPage(bool firstPage) {
    const double room =
        kPageHeight - kFooter - kHeading - kHeaderRow - (firstPage ? kBottomBlock : 0);
    return int(room / kRowMin);
}

// The page count of a class without drawing it: 38 rows give 1 page, 39 give 2, 93 still 2 and 94
// give 3. The loop in Class must cut the rows at the same places, or the total in the footers will
// be wrong.
int TSheetWriter::PagesFor(int rows) {
    int pages = 1;
    // The chart and the topics stay on the class's first page; the rest of the table follows.
    for (rows -= RowsPerPage(true); rows > 0; rows -= RowsPerPage(false)) ++pages;
    return pages;
}

// Draws the top block and returns the height at which the table starts. The runs must not be
// empty, since the period begins from the first one. Class passes the whole class on continuation
// pages too, so the period and numbers repeat unchanged there.
double TSheetWriter::Heading(const QString& className, const QList<int>& runs, bool continued) {
    painter_.setPen(Qt::black);
    painter_.setFont(Font(17, true));
    const QString name = className.isEmpty() ? tr("Без класа") : tr("Клас %1").arg(className);
    painter_.drawText(Mm(0, 0, kPageWidth, 9), Qt::AlignLeft | Qt::AlignVCenter,
                      continued ? tr("%1 (працяг)").arg(name) : name);
    painter_.setFont(Font(9));
    painter_.setPen(Qt::darkGray);
    painter_.drawText(Mm(0, 0, kPageWidth, 9), Qt::AlignRight | Qt::AlignVCenter,
                      tr("Тэст па фізіцы, 8 клас: электрычны ток"));

    // The runs are sorted by pupil, not by date, so the earliest and latest days have to be
    // searched for.
    QDate first = journal_.runs[runs.first()].when.date(), last = first;
    for (int run : runs) {
        first = std::min(first, journal_.runs[run].when.date());
        last = std::max(last, journal_.runs[run].when.date());
    }
    const QString format = QStringLiteral("dd.MM.yyyy");
    const QString period =
        first == last ? tr("Дата: %1").arg(first.toString(format))
                      : tr("Перыяд: %1 – %2").arg(first.toString(format), last.toString(format));
    // Pupils, mean and median come from each pupil's latest run, while the number of works counts
    // every run, so a retake raises the second figure but adds no second mark to the mean.
    const QList<int> latest = LatestOfEachPupil(journal_, runs);
    const TClassSummary summary = Summarise(journal_, latest);
    const QString numbers =
        tr("Вучняў: %1    Прац: %2    Сярэдняя адзнака: %3    Медыяна: %4")
            .arg(summary.pupils)
            .arg(runs.size())
            .arg(locale_.toString(summary.meanMark, 'f', 1), locale_.toString(summary.medianMark));
    painter_.setPen(Qt::black);
    painter_.setFont(Font(11));
    painter_.drawText(Mm(0, 10, kPageWidth, 6), Qt::AlignLeft | Qt::AlignVCenter, period);
    painter_.drawText(Mm(0, 16, kPageWidth, 6), Qt::AlignLeft | Qt::AlignVCenter, numbers);
    return kHeading;
}

void TSheetWriter::Table(const QList<int>& runs, double top, double rowHeight, int firstNumber) {
    // The widths add up to kPageWidth: 8 + 55 + 34 + 18 + 19 + 18 + 28 = 180. Widening one column
    // means narrowing another. The order must match the cells listed for each run below.
    const QList<TColumn> columns = {
        {tr("№"), 8, Qt::AlignRight},
        {tr("Вучань"), 55, Qt::AlignLeft},
        {tr("Дата і час"), 34, Qt::AlignLeft},
        {tr("Балы\nз %1").arg(kJournalMaxPoints), 18, Qt::AlignHCenter},
        {tr("Час, с\nз %1").arg(kJournalAllowance), 19, Qt::AlignHCenter},
        {tr("Адзнака"), 18, Qt::AlignHCenter},
        {tr("Камп’ютар"), 28, Qt::AlignLeft},
    };
    // Text follows the row height within narrow limits: a 6.2 mm row would give 8.68 and is held
    // to 8.5 points, a 4.2 mm row would give 5.88 and is raised to 8.
    const double points = std::clamp(rowHeight * 1.4, kSmallestPoints, 8.5);
    const double pad = 1.2;
    auto row = [&](double y, double height, const QStringList& cells, const QFont& font) {
        painter_.setFont(font);
        // Measured for the PDF device, because the cell's width is in its pixels; metrics for the
        // screen would cut the text at the wrong place.
        const QFontMetricsF metrics(font, painter_.device());
        double x = 0;
        for (qsizetype column = 0; column < columns.size(); ++column) {
            const QRectF cell = Mm(x + pad, y, columns[column].width - 2 * pad, height);
            // Text with a line break, such as the two-line column titles, is drawn as it is; other
            // text is shortened with an ellipsis to stay inside its column.
            painter_.drawText(
                cell, int(columns[column].align | Qt::AlignVCenter),
                cells[column].contains(u'\n')
                    ? cells[column]
                    : metrics.elidedText(cells[column], Qt::ElideRight, cell.width()));
            x += columns[column].width;
        }
    };

    painter_.fillRect(Mm(0, top, kPageWidth, kHeaderRow), QColor(0xe4, 0xe9, 0xf0));
    painter_.setPen(Qt::black);
    QStringList header;
    for (const TColumn& column : columns) header << column.title;
    row(top, kHeaderRow, header, Font(kSmallestPoints, true));

    double y = top + kHeaderRow;
    for (qsizetype index = 0; index < runs.size(); ++index, y += rowHeight) {
        const TJournalRun& run = journal_.runs[runs[index]];
        const bool retaken = retaken_.contains(run.pupil);
        const bool latest = latest_.contains(runs[index]);
        if (index % 2 == 1)
            painter_.fillRect(Mm(0, y, kPageWidth, rowHeight), QColor(0xf5, 0xf6, 0xf8));
        // The row lambda sets the font but not the pen, so the colour is chosen here. A pupil with
        // one run gets plain black; with several, the latest is bold black and the earlier ones
        // grey, as the footer explains.
        painter_.setPen(retaken && !latest ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black));
        row(y, rowHeight,
            {QString::number(firstNumber + index), run.pupil,
             run.when.toString(QStringLiteral("dd.MM.yyyy HH:mm")), QString::number(run.points),
             QString::number(run.seconds), QString::number(run.mark), run.computer},
            Font(points, retaken && latest));
    }
    // The rules are drawn after the row backgrounds, which would otherwise paint over them. By now
    // y is the lower edge of the last row.
    painter_.setPen(QPen(QColor(0x90, 0x98, 0xa4), Px(0.2)));
    painter_.drawLine(QPointF(0, Px(top + kHeaderRow)),
                      QPointF(Px(kPageWidth), Px(top + kHeaderRow)));
    painter_.drawLine(QPointF(0, Px(y)), QPointF(Px(kPageWidth), Px(y)));
}

// Draws the marks chart on the left and the topics on the right. The chart uses each pupil's
// latest run, whereas the topic shares are counted over all the runs passed in, retakes included.
void TSheetWriter::Bottom(const QList<int>& runs, double top) {
    const QList<int> latest = LatestOfEachPupil(journal_, runs);
    TClassSummary summary = Summarise(journal_, latest);
    // The runs are all of one class, so the first one's name stands for the group; the list must
    // not be empty.
    summary.className = journal_.runs[runs.first()].className;
    DrawChart(
        painter_,
        TCharts::Marks(summary, summary.className.isEmpty() ? tr("Без класа") : summary.className),
        Mm(0, top, 88, kBottomBlock - 4));

    const double left = 93, width = kPageWidth - left;
    painter_.setPen(Qt::black);
    painter_.setFont(Font(11, true));
    painter_.drawText(Mm(left, top, width, 7), Qt::AlignLeft | Qt::AlignVCenter,
                      tr("Тэмы, ад самай слабай"));
    const TTaskStatistics statistics = CountTasks(journal_, runs);
    double y = top + 8;
    painter_.setFont(Font(9));
    // Without task blocks there are no shares to list, so a note takes the place of the topics.
    if (statistics.blocks == 0) {
        painter_.drawText(Mm(left, y, width, 12), Qt::AlignLeft | Qt::TextWordWrap,
                          tr("У файле Protokol няма блокаў гэтых прац."));
        return;
    }
    for (int topic : TopicsWeakestFirst(statistics)) {
        const TTaskStat& stat = statistics.topics[topic];
        if (stat.given == 0) continue;
        const double share = stat.Share();
        // The colour goes by the exact share and the text by the rounded one: 0.496 is printed as
        // 50 % and still drawn in red.
        painter_.setPen(share < TCharts::kWeakShare ? QColor(0xc0, 0x39, 0x2b) : QColor(Qt::black));
        painter_.drawText(Mm(left, y, 13, 6), Qt::AlignRight | Qt::AlignVCenter,
                          tr("%1 %").arg(qRound(share * 100)));
        painter_.setPen(Qt::black);
        painter_.drawText(Mm(left + 15, y, width - 15, 6), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(painter_.font(), painter_.device())
                              .elidedText(TopicName(topic), Qt::ElideRight, Px(width - 15)));
        y += 6.2;
    }
    painter_.setPen(Qt::darkGray);
    painter_.setFont(Font(kSmallestPoints));
    painter_.drawText(
        Mm(left, y + 1, width, 10), Qt::AlignLeft | Qt::TextWordWrap,
        tr("Доля балаў, атрыманых за заданні тэмы, па %1 пратаколах.").arg(statistics.blocks));
}

void TSheetWriter::Footer(int page, int total) {
    painter_.setPen(Qt::darkGray);
    painter_.setFont(Font(kSmallestPoints));
    const QRectF line = Mm(0, kPageHeight - kFooter + 1, kPageWidth, kFooter - 1);
    painter_.drawText(
        line, Qt::AlignLeft | Qt::AlignVCenter,
        tr("volmera-results, %1. Тлустым — апошняя праца вучня, шэрым — ранейшыя.")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    painter_.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                      tr("Старонка %1 з %2").arg(page).arg(total));
}

// Draws one class from its sorted, non-empty runs. `pages` runs on across the classes and is
// raised as each footer is drawn; `total` is the count for the whole document.
void TSheetWriter::Class(const QString& className, const QList<int>& runs, int& pages, int total) {
    const QList<int> latest = LatestOfEachPupil(journal_, runs);
    latest_ = QSet<int>(latest.begin(), latest.end());
    QHash<QString, int> runsOfPupil;
    for (int run : runs) ++runsOfPupil[journal_.runs[run].pupil];
    retaken_.clear();
    for (auto pupil = runsOfPupil.begin(); pupil != runsOfPupil.end(); ++pupil)
        if (pupil.value() > 1) retaken_.insert(pupil.key());
    const int firstRows = RowsPerPage(true);
    // Shares the first page's 163 mm among the rows: 20 rows would get 8.15 mm and are held to
    // 6.2, 30 get 5.43, and 60 would get 2.7 and are raised to 4.2, with the surplus left to
    // `rest`.
    double rowHeight =
        std::min(kRowMax, (kPageHeight - kFooter - kHeading - kHeaderRow - kBottomBlock) /
                              double(runs.size()));
    rowHeight = std::max(rowHeight, kRowMin);
    QList<int> rest = runs.mid(firstRows);
    // The painter starts on a page of its own, so the first class must not ask for another.
    if (pages > 0) writer_.newPage();
    const double top = Heading(className, runs, false);
    const QList<int> first = runs.mid(0, firstRows);
    Table(first, top, rowHeight, 1);
    // Placed right under the table rather than at the foot of the page. With 38 rows of 4.2 mm it
    // starts at 196.6 mm and the 68 mm chart ends at 264.6, above the footer's text at 268.
    Bottom(runs, top + kHeaderRow + first.size() * rowHeight + 5);
    Footer(++pages, total);
    int number = int(first.size()) + 1;
    // The remaining rows go out in parts of up to 55 at the smallest height, numbered on from the
    // first page: a class of 100 makes pages of 38, 55 and 7 rows.
    while (!rest.isEmpty()) {
        const QList<int> part = rest.mid(0, RowsPerPage(false));
        rest = rest.mid(part.size());
        writer_.newPage();
        Heading(className, runs, true);
        Table(part, kHeading, kRowMin, number);
        number += int(part.size());
        Footer(++pages, total);
    }
}

}  // namespace

// Returns false when there is nothing to draw or the file can't be written, with the reason in
// `error` if it is not null. `runs` holds indices into journal.runs.
bool TClassSheet::Write(const QString& path, const TJournal& journal, const QList<int>& runs,
                        QString* error) {
    if (runs.isEmpty()) {
        if (error) *error = tr("няма ніводнай працы для ліста");
        return false;
    }
    QCollator collator(JournalLocale());
    // Digits compare as numbers, so class 8 comes before class 10.
    collator.setNumericMode(true);
    // Classes in their collation order, each one's runs by pupil and then time.
    QList<QString> classes;
    QHash<QString, QList<int>> byClass;
    for (int run : runs) {
        const QString& className = journal.runs[run].className;
        if (!byClass.contains(className)) classes << className;
        byClass[className] << run;
    }
    std::sort(classes.begin(), classes.end(), collator);
    int total = 0;
    for (const QString& className : classes) {
        QList<int>& ofClass = byClass[className];
        // Sorted in place in byClass, which the drawing loop reads again below. Runs with equal
        // names and times keep the order in which they were passed in.
        std::stable_sort(ofClass.begin(), ofClass.end(), [&](int left, int right) {
            const TJournalRun& a = journal.runs[left];
            const TJournalRun& b = journal.runs[right];
            const int byName = collator.compare(a.pupil, b.pupil);
            return byName != 0 ? byName < 0 : a.when < b.when;
        });
        total += TSheetWriter::PagesFor(int(ofClass.size()));
    }

    // The sheet is drawn in memory and written in one piece, so that a file that cannot be
    // written gives the teacher its reason, not Qt's "QPainter::begin(): Returned false".
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(kDpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
        writer.setTitle(tr("Вынікі тэста па класах"));
        writer.setCreator(QStringLiteral("volmera-results"));
        // The braces matter: the painter and then the writer are destroyed at the closing one,
        // which completes the PDF in the buffer before its bytes are read.
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        TSheetWriter sheet(writer, painter, journal);
        int pages = 0;
        for (const QString& className : classes)
            sheet.Class(className, byClass[className], pages, total);
    }
    QFile file(path);
    // Cleared so that an error left by some earlier call is not reported as this one's.
    errno = 0;
    // QFile buffers what it is given, so a full disk may show up only at the flush; a matching
    // byte count alone does not prove that the data was written.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf.data()) != pdf.size() || !file.flush()) {
        if (error) *error = SystemErrorText(errno);
        return false;
    }
    return true;
}
