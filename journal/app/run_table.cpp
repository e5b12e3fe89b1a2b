/*
 * Presents a journal's runs as a Qt table and filters them through a proxy. Show turns texts into
 * integer ranks and lays the rows out by class, pupil and time, and TRunFilter::Decide depends on
 * that order to find each pupil's latest run in one pass. The filter then hands its retaken and
 * latest marks back to the table, which draws them as bold or greyed text. Two numberings run side
 * by side: rows are places in the table, runs are indexes into the journal, and rows_ leads from
 * the first to the second.
 */
#include "journal/app/run_table.h"

#include <QBrush>
#include <QCollator>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QSet>
#include <algorithm>
#include <numeric>

#include "journal/lib/language.h"

namespace {

// The newline keeps the two parts apart: without it class "8" with pupil "АБ" and class "8А" with
// pupil "Б" would share one key. Namesakes in different classes count as different pupils.
QString PupilKey(const TJournalRun& run) {
    return run.className + u'\n' + run.pupil;
}

// Each distinct text's place in the collation order of the language, numbers by value, so
// that "8А" sorts before "10А" and "Ё" with the letters around it.
QHash<QString, int> CollationRanks(const QList<QString>& texts, const QCollator& collator) {
    // Duplicates go first, so equal texts share one rank: "10А", "8А", "8А" give 8А rank 0 and 10А
    // rank 1. Texts that differ only in case still get ranks of their own, even where the collator
    // holds them equal, so sorting by rank never interleaves two spellings.
    QList<QString> distinct = QSet<QString>(texts.begin(), texts.end()).values();
    std::sort(distinct.begin(), distinct.end(), collator);
    QHash<QString, int> ranks;
    ranks.reserve(distinct.size());
    for (qsizetype rank = 0; rank < distinct.size(); ++rank)
        ranks.insert(distinct[rank], int(rank));
    return ranks;
}

}  // namespace

TRunTable::TRunTable(QObject* parent) : QAbstractTableModel(parent) {}

// Keeps the bare pointer without owning the journal, which must stay alive and unchanged until the
// next Show, since the lists built here are indexed by its runs. A null journal leaves the table
// empty. The reset signals around the work are also what makes an attached TRunFilter decide anew.
void TRunTable::Show(const TJournal* journal) {
    beginResetModel();
    journal_ = journal;
    rows_.clear();
    classRank_.clear();
    pupilRank_.clear();
    computerRank_.clear();
    pupilRuns_.clear();
    ranks_.clear();
    searchForms_.clear();
    shownRetaken_.clear();
    shownLatest_.clear();
    if (journal_) {
        QCollator collator(JournalLocale());
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        QList<QString> classes, pupils, computers;
        for (const TJournalRun& run : journal_->runs) {
            classes << run.className;
            pupils << run.pupil;
            computers << run.computer;
            ++pupilRuns_[PupilKey(run)];
        }
        classRank_ = CollationRanks(classes, collator);
        pupilRank_ = CollationRanks(pupils, collator);
        computerRank_ = CollationRanks(computers, collator);
        ranks_.reserve(journal_->runs.size());
        searchForms_.reserve(journal_->runs.size());
        // A second pass, because ranks exist only once all the texts have been collected. Each
        // append adds one entry per run in journal order, so these lists are indexed by run and
        // not by row.
        for (const TJournalRun& run : journal_->runs) {
            ranks_.append({classRank_.value(run.className), pupilRank_.value(run.pupil),
                           computerRank_.value(run.computer)});
            searchForms_ << TRunFilter::SearchForm(run.pupil);
            // Starting marks, taken over the whole journal; MarkShown replaces them with marks
            // that count only the runs a filter lets through.
            shownRetaken_ << (pupilRuns_.value(PupilKey(run)) > 1);
            shownLatest_ << run.latest;
        }
        rows_.resize(journal_->runs.size());
        std::iota(rows_.begin(), rows_.end(), 0);
        // This order is a contract with TRunFilter::Decide: a pupil's runs must be neighbours with
        // the latest at the end. Being stable, the sort leaves runs of the same moment in journal
        // order, so the later entry counts as the latest.
        std::stable_sort(rows_.begin(), rows_.end(), [this](int left, int right) {
            const TRanks& a = ranks_[left];
            const TRanks& b = ranks_[right];
            if (a.className != b.className) return a.className < b.className;
            if (a.pupil != b.pupil) return a.pupil < b.pupil;
            return journal_->runs[left].when < journal_->runs[right].when;
        });
    }
    endResetModel();
}

// Both lists are indexed by run. A retaken list without exactly one entry per run is ignored, and
// unchanged marks emit nothing. Only the font, colour and tooltip roles are announced, as the
// marks change no text.
void TRunTable::MarkShown(const QList<bool>& retaken, const QList<bool>& latest) {
    if (!journal_ || retaken.size() != journal_->runs.size()) return;
    if (retaken == shownRetaken_ && latest == shownLatest_) return;
    shownRetaken_ = retaken;
    shownLatest_ = latest;
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, ColumnCount - 1),
                         {Qt::FontRole, Qt::ForegroundRole, Qt::ToolTipRole});
}

QString TRunTable::EndingText(const TJournal& journal, int run) {
    // Short forms for a narrow column; the tooltip gives the long one.
    switch (journal.runs[run].ending) {
        case TJournalEnding::AllTasks:
            return tr("усе заданні");
        case TJournalEnding::EarlyStop:
            return tr("датэрмінова");
        case TJournalEnding::EarlyFinish:
            return tr("Esc");
        case TJournalEnding::TimeOut:
            return tr("скончыўся час");
        case TJournalEnding::Unknown:
            break;
    }
    // An unknown ending gives an empty text; data() tests for that and shows a dash.
    return {};
}

// Counts the pupil's runs in the whole journal, whatever the filter hides; 0 when no journal is
// shown.
int TRunTable::RunsOfPupil(int run) const {
    return journal_ ? pupilRuns_.value(PupilKey(journal_->runs[run])) : 0;
}

// Gives lessThan a plain integer for each column, sparing it a QVariant per comparison. The row is
// the table's own, not the proxy's, and must exist, for nothing is checked here.
qint64 TRunTable::SortKey(int row, int column) const {
    const int runIndex = rows_[row];
    const TJournalRun& run = journal_->runs[runIndex];
    switch (column) {
        case Class:
            return ranks_[runIndex].className;
        case Pupil:
            return ranks_[runIndex].pupil;
        case When:
            return run.when.toMSecsSinceEpoch();
        case Points:
            return run.points;
        case Seconds:
            return run.seconds;
        case Mark:
            return run.mark;
        case Ending:
            return qint64(run.ending);
        case Computer:
            return ranks_[runIndex].computer;
    }
    return 0;
}

int TRunTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int TRunTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TRunTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !journal_ || index.row() >= rows_.size()) return {};
    const int runIndex = rows_[index.row()];
    const TJournalRun& run = journal_->runs[runIndex];
    const bool retaken = shownRetaken_[runIndex];
    const bool latest = shownLatest_[runIndex];
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case Class:
                    return run.className;
                case Pupil:
                    return run.pupil;
                case When:
                    return run.when.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
                // The maximum is spelled out only when it differs from the usual one, so ordinary
                // rows stay a bare number. Seconds below follow the same rule with the allowance.
                case Points:
                    return run.maxPoints == kJournalMaxPoints
                               ? QString::number(run.points)
                               : tr("%1 з %2").arg(run.points).arg(run.maxPoints);
                case Seconds:
                    return run.allowance == kJournalAllowance
                               ? QString::number(run.seconds)
                               : tr("%1 з %2").arg(run.seconds).arg(run.allowance);
                case Mark:
                    return run.mark;
                case Ending: {
                    const QString ending = EndingText(*journal_, runIndex);
                    return ending.isEmpty() ? QStringLiteral("—") : ending;
                }
                case Computer:
                    return run.computer;
            }
            break;
        // The same values as SortKey, column by column; a change to one belongs in the other.
        // Numbers and ranks are given because the displayed texts would sort wrongly: as text "10"
        // comes before "9", and dates would go by day of the month.
        case kSortRole:
            switch (index.column()) {
                case Class:
                    return classRank_.value(run.className);
                case Pupil:
                    return pupilRank_.value(run.pupil);
                case When:
                    return run.when.toMSecsSinceEpoch();
                case Points:
                    return run.points;
                case Seconds:
                    return run.seconds;
                case Mark:
                    return run.mark;
                case Ending:
                    return int(run.ending);
                case Computer:
                    return computerRank_.value(run.computer);
            }
            break;
        case kRunRole:
            return runIndex;
        case Qt::TextAlignmentRole:
            // A range test on the enum: every column placed between Points and Mark is centred, so
            // reordering the columns changes the alignment.
            if (index.column() >= Points && index.column() <= Mark)
                return QVariant::fromValue(Qt::AlignCenter);
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::FontRole:
            // Bold needs both marks, so a pupil with a single run stays in the plain font although
            // that run is the latest.
            if (retaken && latest) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            break;
        case Qt::ForegroundRole:
            if (retaken && !latest) return QBrush(QPalette().color(QPalette::PlaceholderText));
            break;
        case Qt::ToolTipRole:
            // The ending column answers first and always returns, so the hint about retaken work
            // appears only on the other columns.
            if (index.column() == Ending)
                return run.ending == TJournalEnding::Unknown
                           ? tr("У файле Protokol няма блока гэтай працы")
                           : JournalEndingText(run.ending);
            if (retaken)
                return latest ? tr("Апошняя з прац вучня ў табліцы")
                              : tr("Ранейшая праца вучня; апошняя вылучана тлустым");
            break;
    }
    return {};
}

QVariant TRunTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
            case Class:
                return tr("Клас");
            case Pupil:
                return tr("Вучань");
            case When:
                return tr("Дата і час");
            case Points:
                return tr("Балы");
            case Seconds:
                return tr("Час, с");
            case Mark:
                return tr("Адзнака");
            case Ending:
                return tr("Скончаны");
            case Computer:
                return tr("Камп’ютар");
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
            case Points:
                return tr("Балы, набраныя з %1 магчымых").arg(kJournalMaxPoints);
            case Ending:
                return tr(
                    "Як скончыўся тэст: усе заданні, датэрмінова (адзнака ўжо не магла "
                    "вырасці), Esc вучня або скончыўся час; «—», калі ў Protokol няма "
                    "блока");
            case Seconds:
                return tr("Секунды, патрачаныя з %1 дадзеных").arg(kJournalAllowance);
            case Computer:
                return tr("Камп’ютар, на якім ішла праца (назва часопіса вынікаў)");
        }
    }
    return {};
}

TRunFilter::TRunFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(TRunTable::kSortRole);
    setDynamicSortFilter(true);
}

// Applied to the pupils' names and to the typed text alike, so the two compare as plain strings.
// Outer spaces go, inner runs of them shrink to one, case is folded and the apostrophe variants
// become one: "  Мар’яна   А " turns into "мар'яна а".
QString TRunFilter::SearchForm(const QString& text) {
    QString form = text.simplified().toCaseFolded();
    for (QChar& c : form)
        if (c == u'’' || c == u'ʼ' || c == u'‘' || c == u'`' || c == u'´') c = u'\'';
    return form;
}

void TRunFilter::setSourceModel(QAbstractItemModel* model) {
    QSortFilterProxyModel::setSourceModel(model);
    // Connected after the proxy's own handlers, so the marks change once it has the new rows.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { stale_ = true; });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // The proxy may already have asked filterAcceptsRow about the new rows, which decides on
        // demand and clears stale_; the work is done here only if nobody asked. The marks are
        // passed on in either case.
        if (stale_) Decide();
        Table()->MarkShown(retaken_, latest_);
    });
}

void TRunFilter::SetSettings(const TRunFilterSettings& settings) {
    if (settings == settings_) return;
    settings_ = settings;
    // Decide has to come before invalidateFilter, which makes the proxy ask filterAcceptsRow
    // again, and that only reads the stored answers.
    Decide();
    Table()->MarkShown(retaken_, latest_);
    invalidateFilter();
}

// Which rows pass: the class, the dates and the search first; of what they let through, each
// pupil's latest run, which "latest only" keeps and the table marks.
void TRunFilter::Decide() {
    stale_ = false;
    TRunTable* table = Table();
    const TJournal* journal = table->Journal();
    const int rows = table->rowCount();
    // accepted_ is indexed by table row, while retaken_ and latest_ are indexed by run, as
    // MarkShown expects.
    accepted_.fill(false, rows);
    retaken_.clear();
    latest_.clear();
    if (!journal) return;
    const QString search = SearchForm(settings_.search);
    // Rows go by class, pupil and time, so a pupil's runs are neighbours, the latest last.
    QList<bool>& retaken = retaken_;
    QList<bool>& latest = latest_;
    retaken.fill(false, journal->runs.size());
    latest.fill(false, journal->runs.size());
    int first = -1, last = -1, count = 0;  // the current pupil's passing rows
    // Settles one pupil once all their rows are seen. If rows 4 and 6 pass and row 5 is outside
    // the dates, first is 4, last is 6 and count is 2: row 6 is the latest, and "latest only"
    // drops row 4. Retaken is set from the count before that drop, so the one row left is still
    // shown in bold.
    auto closePupil = [&] {
        if (count == 0) return;
        latest[table->RunAt(last)] = true;
        if (count > 1)
            for (int row = first; row <= last; ++row) retaken[table->RunAt(row)] = true;
        if (settings_.latestOnly)
            for (int row = first; row < last; ++row) accepted_[row] = false;
    };
    qint64 pupil = -1;
    for (int row = 0; row < rows; ++row) {
        // A new pupil closes the previous one. On the very first row count is still 0, so closing
        // does nothing.
        if (table->PupilAt(row) != pupil) {
            closePupil();
            pupil = table->PupilAt(row);
            first = -1;
            count = 0;
        }
        const TJournalRun& run = journal->runs[table->RunAt(row)];
        if (!settings_.allClasses && run.className != settings_.className) continue;
        const QDate day = run.when.date();
        // An invalid date leaves that end of the period open; both end days are themselves
        // included.
        if (settings_.from.isValid() && day < settings_.from) continue;
        if (settings_.to.isValid() && day > settings_.to) continue;
        if (!search.isEmpty() && !table->SearchForm(row).contains(search)) continue;
        accepted_[row] = true;
        if (first < 0) first = row;
        last = row;
        ++count;
    }
    // No further row follows to close the last pupil, so it is done here.
    closePupil();
}

// Walks the proxy's rows, so the runs come in the order on screen, sorted and filtered, and are
// returned as journal indexes.
QList<int> TRunFilter::ShownRuns() const {
    QList<int> runs;
    runs.reserve(rowCount());
    const auto* table = static_cast<const TRunTable*>(sourceModel());
    for (int row = 0; row < rowCount(); ++row)
        runs << table->RunAt(mapToSource(index(row, 0)).row());
    return runs;
}

bool TRunFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    Q_UNUSED(sourceParent);
    // During a reset the proxy can ask before the modelReset handler above has run, when accepted_
    // still describes the old rows. The cast is needed because Qt declares this method const.
    if (stale_) const_cast<TRunFilter*>(this)->Decide();
    return sourceRow < accepted_.size() && accepted_[sourceRow];
}

// Ties keep the table's own order (class, pupil, time) whichever way the column is sorted, so
// that rows coming back after a filter land where a fresh sort would put them.
bool TRunFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const qint64 a = Table()->SortKey(left.row(), left.column());
    const qint64 b = Table()->SortKey(right.row(), right.column());
    if (a != b) return a < b;
    // For a descending sort the proxy calls this with the two sides swapped, so the tie test is
    // reversed too. With equal keys in rows 3 and 5 it asks whether 5 is less than 3, gets true,
    // and row 3 stays ahead.
    return sortOrder() == Qt::AscendingOrder ? left.row() < right.row() : left.row() > right.row();
}

// Works on any list of run indexes through LatestRuns, needing neither the table nor the filter.
QList<int> LatestOfEachPupil(const TJournal& journal, const QList<int>& runs) {
    return LatestRuns(journal.runs, runs);
}
