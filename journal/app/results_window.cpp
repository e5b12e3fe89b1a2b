/*
 * Builds the main window and carries a folder's results from a background reading to the table,
 * the charts and the export. OpenFolder starts ReadJournal on another thread; Filled takes its
 * result on the window's own thread, puts the new journal under the table and opens the filters
 * wide. After that a changed filter goes through ApplyFilters, which sets the filter model first
 * and then recomputes the summary and the statistics from the rows left. Selected rows narrow the
 * statistics alone, not the summary or the export. While `filling_` is set, the controls are being
 * changed by code and their signals are ignored.
 */
#include "journal/app/results_window.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "journal/app/charts.h"
#include "journal/app/command_line.h"
#include "journal/app/run_table.h"
#include "journal/lib/export.h"
#include "journal/lib/language.h"

namespace {

// One column for each heading, and no rows yet. The table has no parent here; the layout or
// splitter it is put into takes it over.
QTableWidget* NewStatisticsTable(const QStringList& headers) {
    auto* table = new QTableWidget(0, int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setAlternatingRowColors(true);
    // A topic's or a task kind's name is read in full: it wraps rather than being cut.
    table->setWordWrap(true);
    table->setTextElideMode(Qt::ElideNone);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Comes after the call for all columns, which would otherwise undo it: the first column takes
    // the spare width, the others only what their contents need.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->verticalHeader()->setMinimumSectionSize(table->fontMetrics().height() + 6);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

// The item belongs to nobody until setItem hands it to a table. Vertical centring is added to
// whatever alignment is asked for, so Qt::AlignLeft alone is enough for names.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment align = Qt::AlignCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

// One row of a statistics table: the name, then given, points, share, all, part, none.
void FillStatisticsRow(QTableWidget* table, int row, const QStringList& names,
                       const TTaskStat& stat) {
    // The names fill the first columns and six numbers follow, so the table needs names.size() + 6
    // columns: 7 for the topics with one name, 8 for the kinds with two.
    int column = 0;
    for (const QString& name : names) table->setItem(row, column++, Cell(name, Qt::AlignLeft));
    const QList<QString> numbers = {
        QString::number(stat.given),
        QCoreApplication::translate("TResultsWindow", "%1 з %2")
            .arg(stat.gained)
            .arg(stat.possible),
        QCoreApplication::translate("TResultsWindow", "%1 %").arg(qRound(stat.Share() * 100)),
        QString::number(stat.all),
        QString::number(stat.part),
        QString::number(stat.none)};
    for (const QString& number : numbers) table->setItem(row, column++, Cell(number));
    // The share is the third number, hence names.size() + 2: column 3 in the topic table and 4 in
    // the kind table. A row with nothing given is not marked as weak, since its share says
    // nothing.
    if (stat.given > 0 && stat.Share() < TCharts::kWeakShare)
        table->item(row, int(names.size()) + 2)->setForeground(QColor(0xb0, 0x2a, 0x1e));
}

// setChart hands the previous chart back to the caller, who has to delete it; without this each
// refresh would leave one behind. It is deleted only after the view has let go of it.
void ReplaceChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

}  // namespace

// The window starts with an empty journal rather than none, so the methods that read journal_ work
// before the first folder has been read.
TResultsWindow::TResultsWindow(QWidget* parent)
    : QMainWindow(parent), journal_(std::make_unique<TJournal>()) {
    setWindowTitle(tr("Вынікі тэста па фізіцы"));
    // The models come before BuildWidgets, which gives filter_ to the table view and connects to
    // the selection model made for it.
    table_ = new TRunTable(this);
    filter_ = new TRunFilter(this);
    filter_->setSourceModel(table_);
    BuildWidgets();
    BuildMenus();
    // The watcher lives in the window's thread and reports there, so Filled may touch widgets
    // although the reading ran elsewhere.
    connect(&reading_, &QFutureWatcher<TJournal>::finished, this, &TResultsWindow::Filled);
    // The available area leaves out taskbars and panels, so on a small screen the first size still
    // fits beside them.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(1366, screen.width()), std::min(768, screen.height()));
}

// A function started by QtConcurrent::run cannot be cancelled, so closing during a reading waits
// for it to end.
TResultsWindow::~TResultsWindow() {
    reading_.waitForFinished();
}

// Puts the window together from top to bottom: folder row, filters, hint, then the table and marks
// above the statistics. BuildFilters, BuildMarks and BuildStatistics set the members that the tab
// order at the end needs, so they have to run before it.
void TResultsWindow::BuildWidgets() {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(6);

    // The folder: which one, another one, read again, export, and what was not read.
    auto* folderRow = new QHBoxLayout;
    auto* open = new QPushButton(tr("&Тэчка…"));
    open->setToolTip(tr("Адкрыць тэчку з вынікамі (Ctrl+O)"));
    connect(open, &QPushButton::clicked, this, &TResultsWindow::ChooseFolder);
    folderLabel_ = new QLabel;
    folderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label's own width is ignored, so a long path cannot force the window wider. The path may
    // then be cut on screen, and OpenFolder puts it whole into the tooltip.
    folderLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* reload = new QPushButton(tr("А&бнавіць"));
    reload->setToolTip(tr("Прачытаць тэчку зноў (F5)"));
    connect(reload, &QPushButton::clicked, this, &TResultsWindow::Reload);
    auto* exportButton = new QPushButton(tr("&Экспарт…"));
    exportButton->setToolTip(tr("Запісаць табліцу ў CSV, XLSX або PDF (Ctrl+E)"));
    connect(exportButton, &QPushButton::clicked, this, &TResultsWindow::Export);
    skipsButton_ = new QPushButton;
    skipsButton_->setObjectName(QStringLiteral("skips"));
    skipsButton_->setToolTip(tr("Што ў тэчцы не прачытана і чаму"));
    connect(skipsButton_, &QPushButton::clicked, this, &TResultsWindow::ShowSkips);
    folderRow->addWidget(open);
    folderRow->addWidget(folderLabel_, 1);
    folderRow->addWidget(skipsButton_);
    folderRow->addWidget(reload);
    folderRow->addWidget(exportButton);
    layout->addLayout(folderRow);
    layout->addWidget(BuildFilters());

    emptyHint_ = new QLabel;
    emptyHint_->setWordWrap(true);
    emptyHint_->setStyleSheet(QStringLiteral("QLabel { color: #8a2a1e; font-weight: bold; }"));
    emptyHint_->hide();
    layout->addWidget(emptyHint_);

    runView_ = new QTableView;
    runView_->setObjectName(QStringLiteral("runs"));
    // The view shows the filter's rows, not the journal's: a row number here is no index into
    // journal_->runs. StatisticsRuns gets the index through TRunTable::kRunRole.
    runView_->setModel(filter_);
    runView_->setSortingEnabled(true);
    runView_->sortByColumn(TRunTable::Class, Qt::AscendingOrder);
    runView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    runView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    runView_->setAlternatingRowColors(true);
    runView_->setWordWrap(false);
    runView_->verticalHeader()->hide();
    runView_->verticalHeader()->setDefaultSectionSize(runView_->fontMetrics().height() + 6);
    runView_->horizontalHeader()->setHighlightSections(false);
    runView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    runView_->horizontalHeader()->setStretchLastSection(true);
    runView_->setToolTip(
        tr("Стрэлкі — па радках, Shift/Ctrl — вылучыць некалькі, Esc — зняць вылучэнне"));
    // The selection model exists only once the view has its model, and another setModel would
    // bring a new one without this connection. FitTable is connected below after the first
    // sortByColumn, because it reads top_, which is not set until later.
    connect(runView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TResultsWindow::ShowStatistics);
    // The sorted column shows its arrow beside its title.
    connect(runView_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &TResultsWindow::FitTable);
    // The shortcut works only while the table itself has the focus, so Esc keeps its usual meaning
    // elsewhere. Clearing the selection fires selectionChanged, which brings the statistics back
    // to all rows shown.
    auto* unselect = new QShortcut(QKeySequence(Qt::Key_Escape), runView_);
    unselect->setContext(Qt::WidgetShortcut);
    connect(unselect, &QShortcut::activated, runView_, &QTableView::clearSelection);
    legend_ =
        new QLabel(tr("Тлустым — апошняя праца вучня, які пісаў тэст некалькі разоў; "
                      "шэрым — яго ранейшыя працы."));
    legend_->setStyleSheet(QStringLiteral("QLabel { color: palette(placeholder-text); }"));

    auto* tablePane = new QWidget;
    auto* tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(2);
    tableLayout->addWidget(runView_, 1);
    tableLayout->addWidget(legend_);

    auto* top = new QSplitter(Qt::Horizontal);
    top->setObjectName(QStringLiteral("tableAndMarks"));
    top->setChildrenCollapsible(false);
    // Kept as a member because FitTable later divides this splitter anew; the sizes given below
    // hold only until then.
    top_ = top;
    top->addWidget(tablePane);
    top->addWidget(BuildMarks());
    top->setStretchFactor(0, 2);
    top->setStretchFactor(1, 1);
    top->setSizes({880, 460});
    auto* whole = new QSplitter(Qt::Vertical);
    whole->addWidget(top);
    whole->addWidget(BuildStatistics());
    whole->setStretchFactor(0, 3);
    whole->setStretchFactor(1, 2);
    whole->setSizes({360, 320});
    layout->addWidget(whole, 1);
    setCentralWidget(central);

    // Tab goes from the folder row through the filters to the table and the statistics.
    QWidget::setTabOrder(open, skipsButton_);
    // Each call places its second widget right after its first, so every pair has to start where
    // the previous one ended. A new control is added by splitting a pair in two; leaving a gap
    // would break the chain.
    QWidget::setTabOrder(skipsButton_, reload);
    QWidget::setTabOrder(reload, exportButton);
    QWidget::setTabOrder(exportButton, classBox_);
    QWidget::setTabOrder(classBox_, fromEdit_);
    QWidget::setTabOrder(fromEdit_, toEdit_);
    QWidget::setTabOrder(toEdit_, searchEdit_);
    QWidget::setTabOrder(searchEdit_, latestBox_);
    QWidget::setTabOrder(latestBox_, runView_);
    QWidget::setTabOrder(runView_, summaryTable_);
    QWidget::setTabOrder(summaryTable_, statisticsTabs_);
    QWidget::setTabOrder(statisticsTabs_, topicTable_);
    QWidget::setTabOrder(topicTable_, kindTable_);
    // With the focus in the table the arrow keys work at once, without a click.
    runView_->setFocus();
}

// Makes the row of filters and stores its controls in members for FilterSettings to read. Class,
// both dates, search and the check box all report to ApplyFilters, which reads the whole set
// afresh, so no control needs a handler of its own.
QWidget* TResultsWindow::BuildFilters() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    classBox_ = new QComboBox;
    classBox_->setObjectName(QStringLiteral("class"));
    // Keeps room for eight characters, so the box has a usable width even before Filled puts the
    // classes into it.
    classBox_->setMinimumContentsLength(8);
    auto* classLabel = new QLabel(tr("&Клас:"));
    classLabel->setBuddy(classBox_);
    connect(classBox_, &QComboBox::currentIndexChanged, this, &TResultsWindow::ApplyFilters);

    // Makes both date fields alike; only the object name differs.
    auto dateEdit = [this](const char* name) {
        auto* edit = new QDateEdit;
        edit->setObjectName(QLatin1String(name));
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setCalendarPopup(true);
        // The month and day names of the pop-up calendar follow the journal's language rather than
        // the system's.
        edit->setLocale(JournalLocale());
        // Connected last: a change made while the field is being set up would call ApplyFilters
        // before the table view exists.
        connect(edit, &QDateEdit::dateChanged, this, &TResultsWindow::ApplyFilters);
        return edit;
    };
    fromEdit_ = dateEdit("from");
    toEdit_ = dateEdit("to");
    auto* fromLabel = new QLabel(tr("Дат&ы з"));
    fromLabel->setBuddy(fromEdit_);
    auto* toLabel = new QLabel(tr("&па"));
    toLabel->setBuddy(toEdit_);

    searchEdit_ = new QLineEdit;
    searchEdit_->setObjectName(QStringLiteral("search"));
    searchEdit_->setPlaceholderText(tr("частка імя або прозвішча"));
    searchEdit_->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(tr("По&шук:"));
    searchLabel->setBuddy(searchEdit_);
    connect(searchEdit_, &QLineEdit::textChanged, this, &TResultsWindow::ApplyFilters);

    latestBox_ = new QCheckBox(tr("Толькі &апошнія працы"));
    latestBox_->setObjectName(QStringLiteral("latest"));
    latestBox_->setToolTip(tr("Па адной, апошняй, працы кожнага вучня"));
    connect(latestBox_, &QCheckBox::toggled, this, &TResultsWindow::ApplyFilters);

    auto* reset = new QPushButton(tr("&Скінуць"));
    reset->setToolTip(tr("Усе класы, усе даты, без пошуку"));
    connect(reset, &QPushButton::clicked, this, &TResultsWindow::ResetFilters);

    layout->addWidget(classLabel);
    layout->addWidget(classBox_);
    layout->addSpacing(12);
    layout->addWidget(fromLabel);
    layout->addWidget(fromEdit_);
    layout->addWidget(toLabel);
    layout->addWidget(toEdit_);
    layout->addSpacing(12);
    layout->addWidget(searchLabel);
    layout->addWidget(searchEdit_, 1);
    layout->addSpacing(12);
    layout->addWidget(latestBox_);
    layout->addWidget(reset);
    return row;
}

// The summary table stands above the chart, which takes the remaining height. Both are filled
// later by ShowSummary and ShowMarks.
QWidget* TResultsWindow::BuildMarks() {
    auto* box = new QGroupBox(tr("Адзнакі (па апошняй працы вучня)"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    summaryTable_ =
        NewStatisticsTable({tr("Клас"), tr("Вучняў"), tr("Прац"), tr("Сярэдняя"), tr("Медыяна")});
    summaryTable_->setObjectName(QStringLiteral("summary"));
    // Replaces the row heights by content that NewStatisticsTable has set. With one fixed height
    // the limit below can be worked out before there are any rows.
    summaryTable_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    summaryTable_->verticalHeader()->setDefaultSectionSize(summaryTable_->fontMetrics().height() +
                                                           6);
    // Room for four rows and the heading; further classes are reached by scrolling. With a font 16
    // high a row takes 22, so the rows get 88.
    summaryTable_->setMaximumHeight(4 * summaryTable_->verticalHeader()->defaultSectionSize() +
                                    summaryTable_->horizontalHeader()->sizeHint().height() + 4);
    // Every heading whole, in the longer Russian words too: the pane beside the run table is
    // never narrower than the headings.
    int headings = 2 * summaryTable_->frameWidth();
    for (int column = 0; column < summaryTable_->columnCount(); ++column)
        headings += summaryTable_->horizontalHeader()->sectionSizeHint(column);
    summaryTable_->setMinimumWidth(headings);
    // An empty chart stands in until the first reading, and ReplaceChart deletes it when the real
    // one comes.
    marksView_ = new QChartView(TCharts::Marks({}, QString(), false));
    marksView_->setObjectName(QStringLiteral("marks"));
    marksView_->setRenderHint(QPainter::Antialiasing);
    marksView_->setFocusPolicy(Qt::NoFocus);
    marksView_->setMinimumHeight(180);
    layout->addWidget(summaryTable_);
    layout->addWidget(marksView_, 1);
    return box;
}

// Two tabs, by topic and by kind of task, each with a table and its chart side by side.
// ShowStatistics fills both at once, whichever is in front.
QWidget* TResultsWindow::BuildStatistics() {
    auto* box = new QGroupBox(tr("Што клас не ведае"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 4, 6, 6);
    statisticsCaption_ = new QLabel;
    statisticsCaption_->setObjectName(QStringLiteral("statisticsCaption"));

    // The order has to match the numbers in FillStatisticsRow, which writes by position and knows
    // nothing of headings.
    const QStringList counts = {tr("Дадзена"), tr("Балы"),     tr("Доля балаў"),
                                tr("Цалкам"),  tr("Часткова"), tr("Нічога")};
    topicTable_ = NewStatisticsTable(QStringList{tr("Тэма")} + counts);
    topicTable_->setObjectName(QStringLiteral("topics"));
    kindTable_ = NewStatisticsTable(QStringList{tr("Від задання"), tr("Тэма")} + counts);
    kindTable_->setObjectName(QStringLiteral("kinds"));
    kindTable_->horizontalHeaderItem(1)->setToolTip(tr("Нумар тэмы, як у табліцы па тэмах"));
    const QString answers = tr("Колькі адказаў атрымалі ўсе балы задання, частку або нічога");
    // The last three columns are the counts of full, part and no points: 4 to 6 in the topic
    // table, 5 to 7 in the kind table.
    for (QTableWidget* table : {topicTable_, kindTable_})
        for (int column = table->columnCount() - 3; column < table->columnCount(); ++column)
            table->horizontalHeaderItem(column)->setToolTip(answers);
    topicView_ = new QChartView(TCharts::Topics({}));
    kindView_ = new QChartView(TCharts::Kinds({}, 8));
    for (QChartView* view : {topicView_, kindView_}) {
        view->setRenderHint(QPainter::Antialiasing);
        view->setFocusPolicy(Qt::NoFocus);
    }

    auto pane = [](QTableWidget* table, QChartView* chart) {
        auto* splitter = new QSplitter(Qt::Horizontal);
        splitter->addWidget(table);
        splitter->addWidget(chart);
        // The names are in the table, the chart has numbers only: the table takes the room.
        splitter->setStretchFactor(0, 2);
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({860, 480});
        return splitter;
    };
    statisticsTabs_ = new QTabWidget;
    statisticsTabs_->addTab(pane(topicTable_, topicView_), tr("Па тэ&мах"));
    statisticsTabs_->addTab(pane(kindTable_, kindView_), tr("Па &відах заданняў"));
    // In the corner of the tab bar the caption takes no height from the tables and stays in view
    // on both tabs.
    statisticsTabs_->setCornerWidget(statisticsCaption_, Qt::TopRightCorner);
    layout->addWidget(statisticsTabs_, 1);
    return box;
}

// The shortcuts belong to these actions; the buttons only name them in their tooltips, and the
// "about" text lists them again. A changed key has to be changed in all these places.
void TResultsWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&Файл"));
    QAction* open = file->addAction(tr("Адкрыць тэчку…"), this, &TResultsWindow::ChooseFolder);
    open->setShortcut(QKeySequence::Open);
    QAction* reload = file->addAction(tr("Прачытаць зноў"), this, &TResultsWindow::Reload);
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    QAction* exportAction = file->addAction(tr("Экспарт…"), this, &TResultsWindow::Export);
    exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    QAction* skips = file->addAction(tr("Што не прачытана…"), this, &TResultsWindow::ShowSkips);
    Q_UNUSED(skips);
    file->addSeparator();
    QAction* quit = file->addAction(tr("Выйсці"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* view = menuBar()->addMenu(tr("&Выгляд"));
    QAction* search = view->addAction(tr("Пошук па імені"), this, [this] {
        // The old text is selected after the focus moves, so typing at once replaces the previous
        // search.
        searchEdit_->setFocus(Qt::ShortcutFocusReason);
        searchEdit_->selectAll();
    });
    search->setShortcut(QKeySequence::Find);
    QAction* table = view->addAction(tr("Да табліцы"), this,
                                     [this] { runView_->setFocus(Qt::ShortcutFocusReason); });
    table->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    QAction* reset = view->addAction(tr("Скінуць фільтры"), this, &TResultsWindow::ResetFilters);
    reset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));

    QMenu* help = menuBar()->addMenu(tr("&Даведка"));
    help->addAction(tr("Пра праграму"), this, [this] {
        QMessageBox::about(
            this, tr("Пра праграму"),
            tr("<p><b>volmera-results</b> — журнал вынікаў тэста па фізіцы.</p>"
               "<p>Праграма чытае часопісы вынікаў камп’ютараў і файл Protokol у тэчцы, "
               "дзе працаваў тэст, і нічога ў гэтую тэчку не піша.</p>"
               "<p>Ctrl+O — тэчка, F5 — прачытаць зноў, Ctrl+F — пошук, Ctrl+E — экспарт, "
               "Ctrl+R — скінуць фільтры, Esc у табліцы — зняць вылучэнне.</p>"));
    });
}

// Starts a reading and returns at once; the table keeps the old journal until Filled runs. The
// path is made absolute, so Reload finds the same folder even if the current one changes.
void TResultsWindow::OpenFolder(const QString& folder) {
    folder_ = QFileInfo(folder).absoluteFilePath();
    folderLabel_->setText(tr("Тэчка: %1").arg(QDir::toNativeSeparators(folder_)));
    folderLabel_->setToolTip(QDir::toNativeSeparators(folder_));
    statusBar()->showMessage(tr("Чытаю тэчку…"));
    // Two readings never overlap: one still running is waited out first, and the window does not
    // respond meanwhile.
    if (reading_.isRunning()) reading_.waitForFinished();
    // The task gets its own copy of the path, so it shares no member with the window while it
    // runs.
    reading_.setFuture(QtConcurrent::run(ReadJournal, folder_));
}

bool TResultsWindow::Reading() const {
    return reading_.isRunning();
}

// Takes over a finished reading. The steps depend on their order: detach the table, replace the
// journal, reset the controls, hand the settings to the filter, and only then show the new runs.
void TResultsWindow::Filled() {
    const QString problem = TResultsCommand::FolderProblem(folder_);
    // The table works on a pointer to the journal, and the next assignment destroys the old one;
    // without this call the pointer would be left hanging.
    table_->Show(nullptr);
    journal_ = std::make_unique<TJournal>(reading_.result());

    // The filters start wide open over what was read; the table is filtered and sorted once,
    // when it takes the new journal.
    filling_ = true;
    // Numeric mode compares digits as numbers, so class 9 comes before class 10 and not after it.
    QCollator collator(JournalLocale());
    collator.setNumericMode(true);
    QSet<QString> classSet;
    QDate first, last;
    for (const TJournalRun& run : journal_->runs) {
        classSet.insert(run.className);
        const QDate day = run.when.date();
        if (!first.isValid() || day < first) first = day;
        if (!last.isValid() || day > last) last = day;
    }
    QList<QString> classes = classSet.values();
    std::sort(classes.begin(), classes.end(), collator);
    classBox_->clear();
    // This item has to stay first: FilterSettings and ShowMarks take index 0 to mean all classes.
    classBox_->addItem(tr("усе класы", "the class filter, after its label"));
    // The true class name goes into the item's data, since the text may differ: runs without a
    // class are listed under a label, but their data is the empty name the filter needs.
    for (const QString& className : classes)
        classBox_->addItem(className.isEmpty() ? tr("(без класа)") : className, className);
    // Without runs there is no first or last day, and both fields get today's date instead of an
    // invalid one.
    if (!first.isValid()) first = last = QDate::currentDate();
    fromEdit_->setDate(first);
    toEdit_->setDate(last);
    searchEdit_->clear();
    latestBox_->setChecked(false);
    filling_ = false;
    // The signals of the controls were ignored while filling, so the settings are handed over here
    // directly. The table still has no journal at this point, which leaves the real work to the
    // next line.
    filter_->SetSettings(FilterSettings());
    table_->Show(journal_.get());
    ShowSoon();

    ShowReadState(problem);
    // Shown in just the two cases for which ShowReadState sets a text: a problem with the folder,
    // or no runs.
    emptyHint_->setVisible(!problem.isEmpty() || journal_->runs.isEmpty());
    // The widths are measured from the contents, so the new runs have to be in the table already.
    FitTable();
    // Comes before AllShown, which waits for the event loop: at this moment the summary and the
    // statistics may still be those of the previous folder.
    emit TableFilled();
}

// One message per state: the folder could not be read; nothing was lost but there are no
// results; results were lost; everything was read. Whole files that are no results (class
// lists, pictures) are expected in a lab's folder and count as nothing lost.
void TResultsWindow::ShowReadState(const QString& problem) {
    // Kept for ShowSkips, which may be opened much later and has to give the same reason.
    folderProblem_ = problem;
    const qsizetype lost = LostSkips();
    QString button, tip;
    if (!problem.isEmpty()) {
        button = tr("Тэчка не прачытана");
        tip = tr("Тэчку не ўдалося прачытаць: гл. паведамленне над табліцай");
    } else if (lost > 0) {
        button = tr("&Не прачытана: %1").arg(lost);
        tip = tr("Частка вынікаў не прачытана: паглядзіце, што і чаму");
    } else {
        button = tr("Усё прачытана");
        // Skips without damage do not raise an alarm, but the tooltip still says that there is
        // something to look at.
        tip = journal_->skips.isEmpty()
                  ? tr("Усе файлы ў тэчцы прачытаны")
                  : tr("Усе вынікі прачытаны; што яшчэ ёсць у тэчцы (малюнкі, копіі, "
                       "перазахаваныя файлы) — паглядзіце тут");
    }
    const bool alarm = !problem.isEmpty() || lost > 0;
    skipsButton_->setText(button);
    skipsButton_->setToolTip(tip);
    skipsButton_->setStyleSheet(
        alarm ? QStringLiteral("QPushButton { color: #8a2a1e; font-weight: bold; }") : QString());
    // The hint gets a text only in these two states and otherwise keeps the old one, because
    // Filled hides it then. The folder's problem goes first, as an unreadable folder has no runs
    // either.
    if (!problem.isEmpty()) {
        emptyHint_->setText(
            tr("Не ўдаецца прачытаць: %1. Адкрыйце іншую тэчку (Ctrl+O).").arg(problem));
    } else if (journal_->runs.isEmpty()) {
        emptyHint_->setText(
            tr("У гэтай тэчцы няма вынікаў тэста. Адкрыйце тэчку, у якой "
               "працаваў тэст (Ctrl+O)."));
    }
}

// Counts the skips marked as damage, the ones that cost results; both the alarm on the button and
// the dialog's text rest on this number.
qsizetype TResultsWindow::LostSkips() const {
    return std::count_if(journal_->skips.begin(), journal_->skips.end(),
                         [](const TJournalSkip& skip) { return skip.damage; });
}

// Every column whole: the table takes the width its columns need, the marks what is left.
void TResultsWindow::FitTable() {
    // A column as wide as its widest text or its header's, without the room the header keeps
    // in every section for a sort arrow, which only the sorted column shows.
    const QFontMetrics header(runView_->horizontalHeader()->font());
    const int padding = 2 * runView_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
    // Starts with the frame and the vertical scroll bar, counted even when the bar is hidden, so
    // that its appearance does not cover part of the last column.
    int need = 2 * runView_->frameWidth() + runView_->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < TRunTable::ColumnCount; ++column) {
        const QString title = filter_->headerData(column, Qt::Horizontal).toString();
        // QTableView makes sizeHintForColumn protected while its base class has it public; the
        // cast only gives access, and the table's own version is still the one called.
        int width = std::max(static_cast<QAbstractItemView*>(runView_)->sizeHintForColumn(column),
                             header.horizontalAdvance(title) + padding);
        // The sorted column also needs room for the arrow. With a header margin of 4 the padding
        // is 12, so a title 50 wide needs 62; with an arrow of 16 it needs 62 + 16 + 8 = 86.
        if (column == runView_->horizontalHeader()->sortIndicatorSection())
            width =
                std::max(width, header.horizontalAdvance(title) + padding +
                                    runView_->style()->pixelMetric(QStyle::PM_HeaderMarkSize) + 8);
        // Keeps the names' column from shrinking when the names shown are short or there are none.
        if (column == TRunTable::Pupil) width = std::max(width, 160);
        runView_->setColumnWidth(column, width);
        need += width;
    }
    const int whole = top_->width() - top_->handleWidth();
    // With 1300 to share and 900 needed, the table gets 900 and the marks 400. When the columns
    // need all the width or more, the division stays as it is and the table scrolls sideways.
    if (whole > need) top_->setSizes({need, whole - need});
}

TRunFilterSettings TResultsWindow::FilterSettings() const {
    TRunFilterSettings settings;
    // Index 0 is the item for all classes and -1 a box still empty; both mean no limit by class.
    // The flag is needed because the class name alone is empty both for "all classes" and for runs
    // without a class.
    settings.allClasses = classBox_->currentIndex() <= 0;
    settings.className = classBox_->currentData().toString();
    settings.from = fromEdit_->date();
    settings.to = toEdit_->date();
    settings.search = searchEdit_->text();
    settings.latestOnly = latestBox_->isChecked();
    return settings;
}

// The one way from a changed control to the screen. The filter is set first, because the summary
// and the statistics ask it which runs are shown.
void TResultsWindow::ApplyFilters() {
    if (filling_) return;
    filter_->SetSettings(FilterSettings());
    ShowSummary();
    ShowStatistics();
}

// A timer of zero runs its function when control is back in the event loop. With the window as its
// context, the call is dropped if the window is gone by then.
void TResultsWindow::ShowSoon() {
    // The table paints first; the summary, the charts and the statistics right after.
    QTimer::singleShot(0, this, [this] {
        ShowSummary();
        ShowStatistics();
        emit AllShown();
    });
}

// Changing the controls one by one would recompute everything for each of them; with `filling_`
// set it happens once, at the end.
void TResultsWindow::ResetFilters() {
    filling_ = true;
    classBox_->setCurrentIndex(0);
    searchEdit_->clear();
    latestBox_->setChecked(false);
    QDate first, last;
    for (const TJournalRun& run : journal_->runs) {
        const QDate day = run.when.date();
        if (!first.isValid() || day < first) first = day;
        if (!last.isValid() || day > last) last = day;
    }
    // With no runs the dates keep what they have, as there is no range to open them to.
    if (first.isValid()) {
        fromEdit_->setDate(first);
        toEdit_->setDate(last);
    }
    filling_ = false;
    ApplyFilters();
}

QList<int> TResultsWindow::ShownRuns() const {
    return filter_->ShownRuns();
}

// The runs the statistics are about: the selected rows, or all rows shown when none is selected.
// The result holds indexes into journal_->runs.
QList<int> TResultsWindow::StatisticsRuns() const {
    const QModelIndexList rows = runView_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return ShownRuns();
    QList<int> runs;
    for (const QModelIndex& row : rows) runs << row.data(TRunTable::kRunRole).toInt();
    // selectedRows gives no promise about order. Sorting makes the result independent of how the
    // rows were picked: 7, 2, 5 becomes 2, 5, 7.
    std::sort(runs.begin(), runs.end());
    return runs;
}

// Marks and pupils are counted over one run per pupil, the number of runs over everything shown: a
// pupil with three runs in the table adds one to the pupils and three to the runs.
void TResultsWindow::ShowSummary() {
    const QList<int> shown = ShownRuns();
    // Chosen from the shown runs, not from the whole journal, so narrowing the dates can make an
    // earlier run the one that counts.
    const QList<int> latest = LatestOfEachPupil(*journal_, shown);
    QList<TClassSummary> classes = SummariseClasses(*journal_, latest);
    QCollator collator(JournalLocale());
    collator.setNumericMode(true);
    // The same collation as in the class box, so both list the classes in one order; a stable sort
    // keeps names that compare equal as they came.
    std::stable_sort(classes.begin(), classes.end(),
                     [&](const TClassSummary& left, const TClassSummary& right) {
                         return collator.compare(left.className, right.className) < 0;
                     });
    QHash<QString, int> runsOfClass;
    for (int run : shown) ++runsOfClass[journal_->runs[run].className];
    const QLocale locale = JournalLocale();
    // Rows left over from a longer list go away with their items, and setItem below replaces the
    // items that remain.
    summaryTable_->setRowCount(int(classes.size()));
    for (qsizetype row = 0; row < classes.size(); ++row) {
        const TClassSummary& summary = classes[row];
        const int at = int(row);
        summaryTable_->setItem(
            at, 0,
            Cell(summary.className.isEmpty() ? tr("(без класа)") : summary.className,
                 Qt::AlignLeft));
        summaryTable_->setItem(at, 1, Cell(QString::number(summary.pupils)));
        summaryTable_->setItem(at, 2, Cell(QString::number(runsOfClass.value(summary.className))));
        summaryTable_->setItem(at, 3, Cell(locale.toString(summary.meanMark, 'f', 1)));
        summaryTable_->setItem(at, 4, Cell(locale.toString(summary.medianMark)));
    }
    // Worked out from the runs again rather than from the class summaries, since a median over
    // everyone cannot be had from the medians of the classes.
    const TClassSummary all = Summarise(*journal_, latest);
    ShowMarks(classes, all);

    statusBar()->showMessage(tr("У табліцы прац: %1 з %2, вучняў: %3, класаў: %4")
                                 .arg(shown.size())
                                 .arg(journal_->runs.size())
                                 .arg(all.pupils)
                                 .arg(classes.size()));
}

// One class shown: its marks against the whole school's in the same dates, as shares, so a
// class of 12 and a school of 400 read on one scale. Otherwise the marks of all that is shown.
void TResultsWindow::ShowMarks(const QList<TClassSummary>& classes, const TClassSummary& all) {
    // Comparing makes sense only when one class is picked, it has runs to show, and there is
    // another to compare with. The box counts "all classes" too, so more than 2 items means at
    // least two classes.
    if (classBox_->currentIndex() > 0 && classes.size() == 1 && classBox_->count() > 2) {
        const TRunFilterSettings settings = FilterSettings();
        QList<int> school;
        // The school is limited by the dates alone, both ends included. The search and the "latest
        // only" box do not apply to it, though they do to the class it is set against.
        for (qsizetype run = 0; run < journal_->runs.size(); ++run) {
            const QDate day = journal_->runs[run].when.date();
            if (day >= settings.from && day <= settings.to) school << int(run);
        }
        ReplaceChart(marksView_, TCharts::MarksAgainst(
                                     classes.first(), classBox_->currentText(),
                                     Summarise(*journal_, LatestOfEachPupil(*journal_, school))));
        return;
    }
    // Looks the name up by the item's data to get the label shown in the box, which for runs
    // without a class is not their empty name.
    const QString name = classes.size() == 1
                             ? classBox_->itemText(classBox_->findData(classes.first().className))
                             : tr("усе класы");
    ReplaceChart(marksView_, TCharts::Marks(all, name, false));
}

void TResultsWindow::ShowStatistics() {
    // Needed here as well as in ApplyFilters, because a changed selection calls this method
    // directly.
    if (filling_) return;
    const bool selected = runView_->selectionModel()->hasSelection();
    const QList<int> runs = StatisticsRuns();
    const TTaskStatistics statistics = CountTasks(*journal_, runs);
    QString caption =
        selected ? tr("Па вылучаных працах: %1 (Esc у табліцы — па ўсіх).").arg(runs.size())
                 : tr("Па ўсіх працах у табліцы: %1 (вылучыце радкі, каб "
                      "глядзець толькі іх).")
                       .arg(runs.size());
    // Not every run has its block of tasks: with 30 runs and 28 blocks the figures cover 28, and
    // the caption says so.
    if (statistics.blocks < runs.size())
        caption += u' ' + tr("Пратакол знойдзены для %1 з іх.").arg(statistics.blocks);
    statisticsCaption_->setText(caption);

    const QList<int> topics = TopicsWeakestFirst(statistics);
    topicTable_->setRowCount(0);
    for (int topic : topics) {
        // A topic that was not given has no share to judge, so it gets no row.
        if (statistics.topics[topic].given == 0) continue;
        const int row = topicTable_->rowCount();
        // The row has to exist before it is filled, as setItem works only inside the table's
        // present size.
        topicTable_->insertRow(row);
        FillStatisticsRow(topicTable_, row, {tr("%1. %2").arg(topic).arg(TopicName(topic))},
                          statistics.topics[topic]);
    }
    kindTable_->setRowCount(0);
    for (int kind : TCharts::KindsWeakestFirst(statistics)) {
        const int row = kindTable_->rowCount();
        kindTable_->insertRow(row);
        // A kind is numbered by its place in this list, weakest first, while a topic keeps its own
        // number in both tables. The same kind may thus get another number when the filter
        // changes; the topic's number does not.
        const int topic = TopicOfKind(kind);
        FillStatisticsRow(
            kindTable_, row,
            {tr("%1. %2").arg(row + 1).arg(TaskKindName(kind)), QString::number(topic)},
            statistics.kinds[kind]);
        // FillStatisticsRow aligns every name to the left; the topic's number is centred
        // afterwards, once its item exists.
        kindTable_->item(row, 1)->setTextAlignment(Qt::AlignCenter);
        kindTable_->item(row, 1)->setToolTip(TopicName(topic));
    }
    // Tasks whose text was not recognised have neither kind nor topic. They come last, outside the
    // order by weakness, with the topic's cell left empty.
    if (statistics.unknown.given > 0) {
        const int row = kindTable_->rowCount();
        kindTable_->insertRow(row);
        FillStatisticsRow(kindTable_, row, {tr("Заданні з невядомым тэкстам"), QString()},
                          statistics.unknown);
    }
    ReplaceChart(topicView_, TCharts::Topics(statistics));
    ReplaceChart(kindView_, TCharts::Kinds(statistics, 8));
}

void TResultsWindow::ChooseFolder() {
    // Qt's own dialog, not the desktop's: it speaks the journal's language.
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Тэчка з вынікамі тэста"), folder_.isEmpty() ? QDir::homePath() : folder_,
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // A cancelled dialog returns an empty string, and the present folder stays.
    if (!folder.isEmpty()) OpenFolder(folder);
}

// Does nothing before the first folder. Otherwise it is a full reading, which ends in Filled and
// so puts the filters back to wide open too.
void TResultsWindow::Reload() {
    if (!folder_.isEmpty()) OpenFolder(folder_);
}

// Writes the rows the filter lets through, whether selected or not. Export calls it after the
// dialog, so a known path can be written without asking for one.
bool TResultsWindow::ExportTo(const QString& path, QString* error, char16_t separator) {
    return TExport::Write(path, *journal_, ShownRuns(), error, separator);
}

void TResultsWindow::Export() {
    const QString csv = tr("Табліца CSV (*.csv)");
    // Excel with Belarusian or Russian settings reads a CSV by semicolons.
    const QString semicolonCsv = tr("Табліца CSV праз кропку з коскай, для Excel (*.csv)");
    const QString xlsx = tr("Кніга Excel (*.xlsx)");
    const QString pdf = tr("Ліст класа для друку, PDF (*.pdf)");
    QString name = tr("Вынікі");
    // With one class picked, its label goes into the suggested file name.
    if (classBox_->currentIndex() > 0) name += u' ' + classBox_->currentText();
    QString where = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name no documents folder, or one that does not exist; the home folder is
    // offered then.
    if (where.isEmpty() || !QFileInfo(where).isDir()) where = QDir::homePath();
    // Goes in as the filter selected at first and comes back as the one the user picked.
    QString chosen = xlsx;
    QString path = QFileDialog::getSaveFileName(
        this, tr("Экспарт табліцы"), where + u'/' + name + QStringLiteral(".xlsx"),
        QStringList{xlsx, csv, semicolonCsv, pdf}.join(u";;"), &chosen,
        QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) return;
    // A known extension typed by hand wins over the picked filter: "marks.csv" stays CSV with the
    // PDF filter. Anything else is added to and not replaced, so "marks.may" with the Excel filter
    // becomes "marks.may.xlsx".
    if (TExport::FormatOf(path) == TExportFormat::Unknown)
        path += chosen == csv || chosen == semicolonCsv ? QStringLiteral(".csv")
                : chosen == pdf                         ? QStringLiteral(".pdf")
                                                        : QStringLiteral(".xlsx");
    QString error;
    // The picked filter decides between semicolon and comma, as both kinds of CSV have the same
    // extension. The other formats make no use of it.
    if (!ExportTo(path, &error, chosen == semicolonCsv ? kCsvSemicolon : kCsvComma)) {
        QMessageBox::warning(this, tr("Экспарт"), tr("Файл не запісаны: %1.").arg(error));
        return;
    }
    // The message leaves the status bar after ten seconds.
    statusBar()->showMessage(
        tr("Запісана прац: %1, у %2").arg(ShownRuns().size()).arg(QDir::toNativeSeparators(path)),
        10000);
}

void TResultsWindow::ShowSkips() {
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Што не прачытана"));
    auto* layout = new QVBoxLayout(&dialog);
    const qsizetype lost = LostSkips();
    QString text;
    // The cases go in the same order as in ShowReadState, so the dialog and the button that opens
    // it tell of the same state.
    if (!folderProblem_.isEmpty())
        text = tr("Тэчку не ўдалося прачытаць: %1.").arg(folderProblem_);
    else if (journal_->skips.isEmpty())
        text = tr("Прачытана ўсё, што ёсць у тэчцы.");
    else if (lost == 0)
        text = tr("Усе вынікі прачытаны. У тэчцы ёсць і іншае (%1), яно не вынікі або ўжо "
                  "палічана:")
                   .arg(journal_->skips.size());
    else
        text = tr("Гэтыя радкі і файлы з вынікамі не ўвайшлі ў табліцу: %1 (чырвоным). "
                  "Астатняе прачытана.")
                   .arg(lost);
    auto* intro = new QLabel(text);
    intro->setObjectName(QStringLiteral("skipsIntro"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* table = NewStatisticsTable({tr("Файл"), tr("Радок"), tr("Чаму"), tr("Што ў радку")});
    table->setObjectName(QStringLiteral("skipsTable"));
    // NewStatisticsTable gives the spare width to the first column; here the quoted line is the
    // long one, so the two change roles.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    table->setRowCount(int(journal_->skips.size()));
    for (qsizetype row = 0; row < journal_->skips.size(); ++row) {
        const TJournalSkip& skip = journal_->skips[row];
        const int at = int(row);
        table->setItem(at, 0, Cell(skip.file, Qt::AlignLeft));
        // A skip without a line number concerns the file as a whole.
        table->setItem(at, 1, Cell(skip.line > 0 ? QString::number(skip.line) : tr("увесь файл")));
        table->setItem(at, 2, Cell(SkipReasonText(skip.reason), Qt::AlignLeft));
        table->setItem(at, 3, Cell(skip.text, Qt::AlignLeft));
        if (skip.damage)
            for (int column = 0; column < 4; ++column)
                table->item(at, column)->setForeground(QColor(0x8a, 0x2a, 0x1e));
    }
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role, so it is `rejected` that has to close the dialog.
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(std::min(980, width() - 40), 440);
    // Blocks here until the dialog is closed; the dialog then goes out of scope and takes its
    // table and buttons with it.
    dialog.exec();
}
