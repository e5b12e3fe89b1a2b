#include "journal/app/run_table.h"

#include <QBrush>
#include <QCollator>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QSet>
#include <algorithm>
#include <numeric>

namespace {

QString PupilKey(const TJournalRun& run) {
    return run.className + u'\n' + run.pupil;
}

// Each distinct text's place in the collation order of the language, numbers by value, so
// that "8А" sorts before "10А" and "Ё" with the letters around it.
QHash<QString, int> CollationRanks(const QList<QString>& texts, const QCollator& collator) {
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
    if (journal_) {
        QCollator collator(QLocale(QLocale::Belarusian, QLocale::Belarus));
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
        for (const TJournalRun& run : journal_->runs) {
            ranks_.append({classRank_.value(run.className), pupilRank_.value(run.pupil),
                           computerRank_.value(run.computer)});
            searchForms_ << TRunFilter::SearchForm(run.pupil);
        }
        rows_.resize(journal_->runs.size());
        std::iota(rows_.begin(), rows_.end(), 0);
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

int TRunTable::RunsOfPupil(int run) const {
    return journal_ ? pupilRuns_.value(PupilKey(journal_->runs[run])) : 0;
}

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
    const bool retaken = pupilRuns_.value(PupilKey(run)) > 1;
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case Class:
                    return run.className;
                case Pupil:
                    return run.pupil;
                case When:
                    return run.when.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
                case Points:
                    return tr("%1 з %2").arg(run.points).arg(run.maxPoints);
                case Seconds:
                    return tr("%1 з %2").arg(run.seconds).arg(run.allowance);
                case Mark:
                    return run.mark;
                case Computer:
                    return run.computer;
            }
            break;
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
                case Computer:
                    return computerRank_.value(run.computer);
            }
            break;
        case kRunRole:
            return runIndex;
        case Qt::TextAlignmentRole:
            if (index.column() >= Points && index.column() <= Mark)
                return QVariant::fromValue(Qt::AlignCenter);
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::FontRole:
            if (retaken && run.latest) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            break;
        case Qt::ForegroundRole:
            if (retaken && !run.latest) return QBrush(QPalette().color(QPalette::PlaceholderText));
            break;
        case Qt::ToolTipRole:
            if (retaken)
                return run.latest ? tr("Апошняя з %1 прац вучня").arg(RunsOfPupil(runIndex))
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
            case Computer:
                return tr("Камп’ютар");
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
            case Points:
                return tr("Балы, набраныя з %1 магчымых").arg(kJournalMaxPoints);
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

QString TRunFilter::SearchForm(const QString& text) {
    QString form = text.simplified().toCaseFolded();
    for (QChar& c : form)
        if (c == u'’' || c == u'ʼ' || c == u'‘' || c == u'`' || c == u'´') c = u'\'';
    return form;
}

void TRunFilter::SetSettings(const TRunFilterSettings& settings) {
    if (settings == settings_) return;
    settings_ = settings;
    search_ = SearchForm(settings.search);
    invalidateFilter();
}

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
    const TRunTable* table = Table();
    const TJournalRun& run = table->Journal()->runs[table->RunAt(sourceRow)];
    if (!settings_.allClasses && run.className != settings_.className) return false;
    const QDate day = run.when.date();
    if (settings_.from.isValid() && day < settings_.from) return false;
    if (settings_.to.isValid() && day > settings_.to) return false;
    if (settings_.latestOnly && !run.latest) return false;
    return search_.isEmpty() || table->SearchForm(sourceRow).contains(search_);
}

bool TRunFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    return Table()->SortKey(left.row(), left.column()) <
           Table()->SortKey(right.row(), right.column());
}

QList<int> LatestOfEachPupil(const TJournal& journal, const QList<int>& runs) {
    QHash<QString, int> latest;
    for (int run : runs) {
        const TJournalRun& candidate = journal.runs[run];
        auto found = latest.find(PupilKey(candidate));
        if (found == latest.end())
            latest.insert(PupilKey(candidate), run);
        else if (journal.runs[*found].when <= candidate.when)
            *found = run;
    }
    QList<int> kept;
    for (int run : runs)
        if (latest.value(PupilKey(journal.runs[run])) == run) kept << run;
    return kept;
}
