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
    enum TColumn { Class, Pupil, When, Points, Seconds, Mark, Computer, ColumnCount };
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

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const TJournal* journal_ = nullptr;
    QList<int> rows_;  // run indexes, in row order
    // Collation ranks of the texts that sort as names.
    QHash<QString, int> classRank_, pupilRank_, computerRank_;
    QHash<QString, int> pupilRuns_;  // runs per "class\npupil"
};

// Which rows show: a class (all when empty), a date range, a part of the pupil's name, and
// perhaps each pupil's latest run only.
class TRunFilter : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit TRunFilter(QObject* parent = nullptr);

    void SetJournal(const TJournal* journal);
    void SetClass(const QString& className, bool all);
    void SetDates(QDate from, QDate to);
    void SetSearch(const QString& text);
    void SetLatestOnly(bool latestOnly);

    // The runs shown, in the order shown.
    QList<int> ShownRuns() const;

    // Apostrophes of every shape as one, letters in one case: what the search compares.
    static QString SearchForm(const QString& text);

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    const TJournal* journal_ = nullptr;
    QList<QString> searchForms_;  // per run
    QString className_;
    bool allClasses_ = true;
    QDate from_, to_;
    QString search_;
    bool latestOnly_ = false;
};

// Of the given runs (indexes into journal.runs), each pupil's latest one, in the given order:
// what a class's marks are counted over, so that a retake counts once.
QList<int> LatestOfEachPupil(const TJournal& journal, const QList<int>& runs);
