#pragma once

// The class table: one row per graded run, and the filter by class, dates, name and latest run.

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QSortFilterProxyModel>

#include "journal/lib/journal.h"

class TRunTable : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum TColumn { Class, Pupil, When, Points, Seconds, Mark, Ending, Computer, ColumnCount };
    // What a column sorts by: collation ranks for names, numbers for the rest.
    static constexpr int kSortRole = Qt::UserRole;
    // The run's index in the journal.
    static constexpr int kRunRole = Qt::UserRole + 1;

    explicit TRunTable(QObject* parent = nullptr);

    // The runs of the journal, ordered by class, pupil and time, so that a sort by one column
    // keeps that order within its ties. The journal must outlive the table or the next Show.
    void Show(const TJournal* journal);
    // Runs the pupil has in the journal, this one included.
    int RunsOfPupil(int run) const;
    // The run's index in the journal at a row.
    int RunAt(int row) const { return rows_[row]; }
    const TJournal* Journal() const { return journal_; }
    // What a row sorts by in a column (kSortRole without the QVariant).
    qint64 SortKey(int row, int column) const;
    // The pupil's name at a row as the search compares it.
    const QString& SearchForm(int row) const { return searchForms_[rows_[row]]; }
    // The pupil at a row, the same number for the same class and name.
    qint64 PupilAt(int row) const {
        const TRanks& ranks = ranks_[rows_[row]];
        return qint64(ranks.className) << 32 | quint32(ranks.pupil);
    }
    // Which runs the filters let through (per run, before "latest only"): a pupil's latest
    // of them is drawn bold, the earlier ones grey, when the pupil has more than one.
    void MarkShown(const QList<bool>& retaken, const QList<bool>& latest);
    // How the run ended, short, as the table writes it; empty when no Protokol block tells.
    static QString EndingText(const TJournal& journal, int run);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const TJournal* journal_ = nullptr;
    QList<int> rows_;  // run indexes, in row order
    // Collation ranks of the texts that sort as names.
    QHash<QString, int> classRank_, pupilRank_, computerRank_;
    struct TRanks {
        int className, pupil, computer;
    };
    QList<TRanks> ranks_;                     // per run
    QList<QString> searchForms_;              // per run
    QHash<QString, int> pupilRuns_;           // runs per "class\npupil"
    QList<bool> shownRetaken_, shownLatest_;  // per run, see MarkShown
};

// What the filter lets through.
struct TRunFilterSettings {
    QString className;
    bool allClasses = true;
    QDate from, to;  // inclusive; invalid: open
    QString search;
    bool latestOnly = false;
    bool operator==(const TRunFilterSettings&) const = default;
};

// Which rows show: a class (all when empty), a date range, a part of the pupil's name, and
// perhaps each pupil's latest run only.
class TRunFilter : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit TRunFilter(QObject* parent = nullptr);

    // Filters the rows again only when the settings change. "Latest only" keeps each pupil's
    // latest run among those the class, the dates and the search let through.
    void SetSettings(const TRunFilterSettings& settings);
    void setSourceModel(QAbstractItemModel* model) override;

    // The runs shown, in the order shown.
    QList<int> ShownRuns() const;

    // Apostrophes of every shape as one, letters in one case: what the search compares.
    static QString SearchForm(const QString& text);

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    TRunTable* Table() const { return static_cast<TRunTable*>(sourceModel()); }
    void Decide();
    TRunFilterSettings settings_;
    // Decided once per change of the settings or the table, not per row asked.
    bool stale_ = true;
    QList<bool> accepted_;          // per source row
    QList<bool> retaken_, latest_;  // per run, for TRunTable::MarkShown
};

// Of the given runs (indexes into journal.runs), each pupil's latest one, in the given order:
// what a class's marks are counted over, so that a retake counts once.
QList<int> LatestOfEachPupil(const TJournal& journal, const QList<int>& runs);
