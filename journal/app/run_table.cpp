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
        rows_.resize(journal_->runs.size());
        std::iota(rows_.begin(), rows_.end(), 0);
        std::stable_sort(rows_.begin(), rows_.end(), [this](int left, int right) {
            const TJournalRun& a = journal_->runs[left];
            const TJournalRun& b = journal_->runs[right];
            const int classA = classRank_[a.className], classB = classRank_[b.className];
            if (classA != classB) return classA < classB;
            const int pupilA = pupilRank_[a.pupil], pupilB = pupilRank_[b.pupil];
            if (pupilA != pupilB) return pupilA < pupilB;
            return a.when < b.when;
        });
    }
    endResetModel();
}

int TRunTable::RunsOfPupil(int run) const {
    return journal_ ? pupilRuns_.value(PupilKey(journal_->runs[run])) : 0;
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
                return tr("Камп'ютар");
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
            case Points:
                return tr("Балы, набраныя з %1 магчымых").arg(kJournalMaxPoints);
            case Seconds:
                return tr("Секунды, патрачаныя з %1 дадзеных").arg(kJournalAllowance);
            case Computer:
                return tr("Камп'ютар, на якім ішла праца (назва часопіса вынікаў)");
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

void TRunFilter::SetJournal(const TJournal* journal) {
    journal_ = journal;
    searchForms_.clear();
    if (journal_) {
        searchForms_.reserve(journal_->runs.size());
        for (const TJournalRun& run : journal_->runs) searchForms_ << SearchForm(run.pupil);
    }
    invalidateFilter();
}

void TRunFilter::SetClass(const QString& className, bool all) {
    className_ = className;
    allClasses_ = all;
    invalidateFilter();
}

void TRunFilter::SetDates(QDate from, QDate to) {
    from_ = from;
    to_ = to;
    invalidateFilter();
}

void TRunFilter::SetSearch(const QString& text) {
    search_ = SearchForm(text);
    invalidateFilter();
}

void TRunFilter::SetLatestOnly(bool latestOnly) {
    latestOnly_ = latestOnly;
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
    if (!journal_) return false;
    Q_UNUSED(sourceParent);
    const int runIndex = static_cast<const TRunTable*>(sourceModel())->RunAt(sourceRow);
    const TJournalRun& run = journal_->runs[runIndex];
    if (!allClasses_ && run.className != className_) return false;
    const QDate day = run.when.date();
    if (from_.isValid() && day < from_) return false;
    if (to_.isValid() && day > to_) return false;
    if (latestOnly_ && !run.latest) return false;
    return search_.isEmpty() || searchForms_[runIndex].contains(search_);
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
