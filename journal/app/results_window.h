#pragma once

// The teacher's window: the class table with its filters, each class's marks, and what the
// class got wrong, over one folder of results that it only ever reads.

#include <QFutureWatcher>
#include <QMainWindow>
#include <memory>

#include "journal/app/run_table.h"
#include "journal/lib/journal.h"
#include "journal/lib/statistics.h"

class QAction;
class QCheckBox;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QTableWidget;
class QTabWidget;

class TResultsWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit TResultsWindow(QWidget* parent = nullptr);
    ~TResultsWindow() override;

    // Reads the folder in the background and fills the window when it is read; the window
    // stays usable meanwhile. The folder is never written to.
    void OpenFolder(const QString& folder);
    bool Reading() const;

    const TJournal& Journal() const { return *journal_; }
    // The runs the table shows, in its order.
    QList<int> ShownRuns() const;
    // What the topic statistics count: the selected rows, or every row shown when none is.
    QList<int> StatisticsRuns() const;
    // The shown runs written to `path` in the format of its extension; a CSV's fields parted
    // by `separator`.
    bool ExportTo(const QString& path, QString* error, char16_t separator = u',');

  signals:
    // The folder is read and the table filled.
    void TableFilled();
    // The summary, the charts and the statistics of a newly read folder are shown, just after
    // the table.
    void AllShown();

  private:
    void BuildWidgets();
    void BuildMenus();
    QWidget* BuildFilters();
    QWidget* BuildMarks();
    QWidget* BuildStatistics();

    void Filled();
    void ChooseFolder();
    void Reload();
    void Export();
    void ShowSkips();
    void ResetFilters();
    void ApplyFilters();
    void ShowSoon();
    TRunFilterSettings FilterSettings() const;
    void ShowReadState(const QString& problem);
    void FitTable();
    qsizetype LostSkips() const;
    void ShowSummary();
    void ShowMarks(const QList<TClassSummary>& classes, const TClassSummary& all);
    void ShowStatistics();

    std::unique_ptr<TJournal> journal_;
    QString folder_;
    QString folderProblem_;  // why the folder could not be read; empty when it was
    QFutureWatcher<TJournal> reading_;
    bool filling_ = false;  // filters are being set from a new journal

    TRunTable* table_ = nullptr;
    TRunFilter* filter_ = nullptr;

    QLabel* folderLabel_ = nullptr;
    QPushButton* skipsButton_ = nullptr;
    QLabel* emptyHint_ = nullptr;
    QComboBox* classBox_ = nullptr;
    QDateEdit* fromEdit_ = nullptr;
    QDateEdit* toEdit_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QCheckBox* latestBox_ = nullptr;
    QTableView* runView_ = nullptr;
    QSplitter* top_ = nullptr;
    QLabel* legend_ = nullptr;

    QTableWidget* summaryTable_ = nullptr;
    QChartView* marksView_ = nullptr;

    QLabel* statisticsCaption_ = nullptr;
    QTabWidget* statisticsTabs_ = nullptr;
    QTableWidget* topicTable_ = nullptr;
    QChartView* topicView_ = nullptr;
    QTableWidget* kindTable_ = nullptr;
    QChartView* kindView_ = nullptr;
};
