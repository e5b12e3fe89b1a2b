// The teacher's window over a small lab's folder: what the table shows under each filter and
// sort, each class's summary, the statistics following the selection, the keys, how each run
// ended, what was not read, the language of the window and its dialogs, and the export of what
// is shown.

#include <QAbstractButton>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "journal/app/results_window.h"
#include "journal/app/run_table.h"
#include "journal/app/window_language.h"
#include "journal/lib/export.h"
#include "journal/lib/language.h"
#include "results_fixture.h"

namespace {

// A key as the keyboard sends it, to whatever has the focus in the active window.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The cast chooses the QWidget overload; a bare nullptr would fit the overload for QWindow as
    // well.
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

// Letters of any alphabet typed one by one into the widget with the focus; `modifiers` with
// each, so that Alt and a letter reach a label's mnemonic.
void Type(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (QChar letter : text) {
        // Qt::Key has no names for Cyrillic letters, but a key's value is the code of its capital:
        // "к" (U+043A) is sent as key U+041A, along with the letter itself as text.
        const auto key = Qt::Key(letter.toUpper().unicode());
        // The focus is looked up anew for each letter, since a mnemonic or a filter may have moved
        // it after the one before.
        QWidget* focus = QApplication::focusWidget();
        QTest::sendKeyEvent(QTest::Press, focus, key, QString(letter), modifiers);
        QTest::sendKeyEvent(QTest::Release, focus, key, QString(letter), modifiers);
    }
}

// "pupil dd.MM HH:mm" of each row, in the order shown.
QStringList Rows(const TResultsWindow& window) {
    QStringList rows;
    // ShownRuns gives indexes into the journal's runs, not the runs themselves, and their order is
    // that of the table's rows.
    for (int run : window.ShownRuns()) {
        const TJournalRun& shown = window.Journal().runs[run];
        rows << shown.pupil + u' ' + shown.when.toString(u"dd.MM HH:mm"_s);
    }
    return rows;
}

QStringList TableColumn(const QTableWidget* table, int column) {
    QStringList texts;
    // Each cell must have its item: item() gives null for a cell that was not filled, and this
    // would then crash.
    for (int row = 0; row < table->rowCount(); ++row) texts << table->item(row, column)->text();
    return texts;
}

// Runs `look` on the modal dialog that `step` opens, once it holds the keyboard focus, then
// closes it; false when none opened.
bool OnModal(const std::function<void()>& step, const std::function<void(QWidget*)>& look) {
    // The step does not return while its dialog is open, so the work is done by a timer that fires
    // inside the dialog's own event loop. The flag is set there and read after the step is over.
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog may be active before it is laid out or has the focus. Looking too early could
        // miss its texts, so the timer just tries again 20 ms later.
        if (!modal || !modal->isVisible() || !QApplication::focusWidget() ||
            QApplication::focusWidget()->window() != modal)
            return;
        // Stopped before the look, so that a callback which lets events run is not entered a
        // second time.
        poll.stop();
        seen = true;
        look(modal);
        // Rejecting ends the dialog's event loop, which lets the step return. The modal widget
        // must therefore be a QDialog, as the cast does not check it.
        static_cast<QDialog*>(modal)->reject();
    });
    poll.start();
    // The timer is also the receiver of this call, so when the function returns earlier and
    // destroys it, the pending stop is dropped with it.
    QTimer::singleShot(10000, &poll, &QTimer::stop);
    // The timer must already be running here, because nothing after this line is reached while the
    // dialog is open.
    step();  // returns when the dialog is closed
    return seen;
}

// Words in Latin letters in a text that a teacher reads: what Qt left untranslated. The names
// of the export formats and file patterns are no such words.
QStringList LatinWords(QString text) {
    // "CSV (*.csv)" leaves no words after this, while "Look in" leaves two. The names are matched
    // in capitals only, so a lone "csv" still counts as a Latin word.
    text.remove(QRegularExpression(u"\\(\\*\\.[a-z]+\\)|\\b(CSV|XLSX|PDF|Excel)\\b"_s));
    QStringList words;
    auto found = QRegularExpression(u"[A-Za-z]{2,}"_s).globalMatch(text);
    while (found.hasNext()) words << found.next().captured();
    return words;
}

// Every text a dialog shows in its own widgets: labels, buttons, fields' hints, lists' choices
// and column headers, tooltips. Not the names of the files and folders it lists.
QStringList ShownTexts(QWidget* dialog) {
    QStringList texts{dialog->windowTitle()};
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        // isVisibleTo leaves out widgets hidden inside the dialog, whose texts the teacher does
        // not see.
        if (!widget->isVisibleTo(dialog)) continue;
        if (!widget->toolTip().isEmpty()) texts << widget->toolTip();
        if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) texts << edit->placeholderText();
        // The choices of an editable box are skipped, since they can be entries typed or
        // remembered rather than the dialog's own wording.
        if (auto* box = qobject_cast<QComboBox*>(widget); box && !box->isEditable())
            for (int item = 0; item < box->count(); ++item) texts << box->itemText(item);
        // The titles of columns are kept by the header's model and not by child widgets, so they
        // are asked for section by section; hidden sections do not count.
        if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model())
            for (int section = 0; section < header->count(); ++section)
                if (!header->isSectionHidden(section))
                    texts << header->model()->headerData(section, header->orientation()).toString();
    }
    // Paths of existing files and folders, such as those a file dialog offers in a list of places,
    // are data and not wording; their Latin letters would look like untranslated text.
    texts.removeIf([](const QString& text) {
        return text.isEmpty() || (text.startsWith(u'/') && QFileInfo::exists(text));
    });
    return texts;
}

// Writes a folder of runs, one log per computer and a Protokol block per run (with the given
// early-end line, or none when the run is in `withoutBlock`), and further files as given.
bool WriteFolder(const QString& folder, const QList<TFixtureRun>& runs,
                 const QStringList& endings = {}, const QMap<QString, QByteArray>& files = {}) {
    // Keyed by computer, so runs of one computer gather in a single log in the order they were
    // given, whatever runs of other computers stand between them.
    QMap<QString, QStringList> logs;
    QStringList protocol;
    // One and the same task goes into each block, so the blocks differ only by their run and their
    // ending line.
    const QString polarity = ChainTexts(1, 11).first();
    for (qsizetype index = 0; index < runs.size(); ++index) {
        logs[runs[index].computer] << runs[index].LogLine();
        // value() gives an empty text past the end of the list, so a caller may leave the endings
        // out: each run then gets a block without an early-end line. An ending of "-" means that
        // the run gets no block at all.
        const QString ending = endings.value(index);
        if (ending != u"-"_s)
            protocol << BlockLines(runs[index], {{1, polarity, {u"+"_s}, 2, 2}}, ending);
    }
    // From here on WriteBytes stands to the left of &&, so the remaining files are still written
    // after one has failed, and a single failure makes the result false.
    bool written = WriteBytes(folder + u"/Protokol"_s, Cp1251Lines(protocol));
    for (auto log = logs.begin(); log != logs.end(); ++log)
        written = WriteBytes(folder + u'/' + log.key(), Cp1251Lines(log.value())) && written;
    for (auto file = files.begin(); file != files.end(); ++file)
        written = WriteBytes(folder + u'/' + file.key(), file.value()) && written;
    return written;
}

}  // namespace

// The tests share one folder, written once at the start, and must leave it unchanged; a test that
// needs other files makes a folder of its own. The window is built anew for each test and each
// data row, in Belarusian, with the shared folder already open and its panes filled, so the
// filters, sorting and selection left by one test do not reach the next.
class TestResultsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Declared after the folder and therefore destroyed before it. Tests of another language
    // replace the window in place.
    std::unique_ptr<TResultsWindow> window_;

    template <typename T>
    T* Find(const char* name) {
        // Widgets are found by object name, so renaming one in the window means renaming it here.
        // A missing widget ends the whole run with its name, where a null pointer would crash
        // later with no explanation.
        T* widget = window_->findChild<T*>(QLatin1String(name));
        if (!widget) qFatal("no widget %s", name);
        return widget;
    }

    // Opens another folder in the window and waits until every pane is filled.
    bool Open(const QString& folder) {
        // The spy's wait counts only signals that arrive while it waits, so this relies on
        // AllShown being emitted from the event loop, after OpenFolder has returned.
        QSignalSpy filled(window_.get(), &TResultsWindow::AllShown);
        window_->OpenFolder(folder);
        return filled.wait(10000);
    }

  private slots:
    void initTestCase() {
        // The language comes before any window is made, since init builds the first one straight
        // after this.
        QVERIFY(InstallJournalLanguage(TLanguage::Belarusian));
        QVERIFY(TResultsFolder::Write(folder_.path()));
    }

    void init() {
        window_ = std::make_unique<TResultsWindow>();
        window_->show();
        // Keys are sent to whatever has the focus in the active window, so a test that started
        // before the window was active would type into nothing.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QVERIFY(Open(folder_.path()));
    }

    void cleanup() {
        // The window goes first, so it is not there to meet the change of language. The language
        // is then put back for the next test, also after one that installed Russian and failed
        // halfway.
        window_.reset();
        QVERIFY(InstallJournalLanguage(TLanguage::Belarusian));
    }

    void filters_and_sorts_data() {
        QTest::addColumn<QString>("className");  // empty: all classes
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("latestOnly");
        QTest::addColumn<int>("sortColumn");  // -1: as opened
        QTest::addColumn<QStringList>("rows");
        // These two days span all six runs of the shared folder, so the rows that use both of them
        // filter nothing by date.
        const QDate first(2026, 3, 5), last(2026, 3, 7);
        QTest::newRow("opened: classes by number, pupils by name, then time")
            << QString() << first << last << QString() << false << -1
            << QStringList{u"Агеева Паліна 05.03 09:07"_s, u"Агеева Паліна 06.03 10:15"_s,
                           u"Зайцава Дар’я 05.03 09:09"_s, u"Бандарэнка Кірыл 06.03 11:40"_s,
                           u"Мароз Ульяна 05.03 11:02"_s,  u"Шаўчук Раман 07.03 08:20"_s};
        QTest::newRow("one class")
            << u"8Б"_s << first << last << QString() << false << -1
            << QStringList{u"Бандарэнка Кірыл 06.03 11:40"_s, u"Мароз Ульяна 05.03 11:02"_s};
        QTest::newRow("one day") << QString() << QDate(2026, 3, 6) << QDate(2026, 3, 6) << QString()
                                 << false << -1
                                 << QStringList{u"Агеева Паліна 06.03 10:15"_s,
                                                u"Бандарэнка Кірыл 06.03 11:40"_s};
        // Each filter alone would let one more run or more through: the class has a run on 6
        // March, and the day has one of 8Б.
        QTest::newRow("class and dates together")
            << u"8А"_s << first << QDate(2026, 3, 5) << QString() << false << -1
            << QStringList{u"Агеева Паліна 05.03 09:07"_s, u"Зайцава Дар’я 05.03 09:09"_s};
        // Spaces around the text and the case of its letters must not matter to the search.
        QTest::newRow("name in another case")
            << QString() << first << last << u"  агеЕВА "_s << false << -1
            << QStringList{u"Агеева Паліна 05.03 09:07"_s, u"Агеева Паліна 06.03 10:15"_s};
        // The keyboard gives a straight apostrophe while the name in the journal has the curly
        // one, so a plain comparison of characters would find nobody.
        QTest::newRow("typed apostrophe finds the typographic one")
            << QString() << first << last << u"дар'я"_s << false << -1
            << QStringList{u"Зайцава Дар’я 05.03 09:09"_s};
        QTest::newRow("nobody") << QString() << first << last << u"Іваноў"_s << false << -1
                                << QStringList{};
        // Агеева is the only pupil with two runs: her first try goes and the other five rows stay
        // in their order.
        QTest::newRow("latest runs only")
            << QString() << first << last << QString() << true << -1
            << QStringList{u"Агеева Паліна 06.03 10:15"_s, u"Зайцава Дар’я 05.03 09:09"_s,
                           u"Бандарэнка Кірыл 06.03 11:40"_s, u"Мароз Ульяна 05.03 11:02"_s,
                           u"Шаўчук Раман 07.03 08:20"_s};
        // The order cuts across classes and pupils: Агеева's retake with 8 comes second, and her
        // first try with 4 is fifth.
        QTest::newRow("by mark, highest first")
            << QString() << first << last << QString() << false << int(TRunTable::Mark)
            << QStringList{u"Мароз Ульяна 05.03 11:02"_s,  u"Агеева Паліна 06.03 10:15"_s,
                           u"Зайцава Дар’я 05.03 09:09"_s, u"Шаўчук Раман 07.03 08:20"_s,
                           u"Агеева Паліна 05.03 09:07"_s, u"Бандарэнка Кірыл 06.03 11:40"_s};
        QTest::newRow("by time, latest first")
            << QString() << first << last << QString() << false << int(TRunTable::When)
            << QStringList{u"Шаўчук Раман 07.03 08:20"_s,  u"Бандарэнка Кірыл 06.03 11:40"_s,
                           u"Агеева Паліна 06.03 10:15"_s, u"Мароз Ульяна 05.03 11:02"_s,
                           u"Зайцава Дар’я 05.03 09:09"_s, u"Агеева Паліна 05.03 09:07"_s};
        // The first two runs share a computer. They stay in ascending order of name although the
        // column is sorted downwards, so the sort direction must not turn the ties round.
        QTest::newRow("by computer, then as opened")
            << u"8А"_s << first << last << QString() << false << int(TRunTable::Computer)
            << QStringList{u"Агеева Паліна 06.03 10:15"_s, u"Зайцава Дар’я 05.03 09:09"_s,
                           u"Агеева Паліна 05.03 09:07"_s};
    }

    // Sorting a column twice turns it to the largest first.
    void filters_and_sorts() {
        QFETCH(QString, className);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, search);
        QFETCH(bool, latestOnly);
        QFETCH(int, sortColumn);
        QFETCH(QStringList, rows);
        auto* classes = Find<QComboBox>("class");
        // Entry 0 stands for all classes. For a class that is not in the list findText would give
        // -1, which leaves the box with no choice at all.
        classes->setCurrentIndex(className.isEmpty() ? 0 : classes->findText(className));
        Find<QDateEdit>("from")->setDate(from);
        Find<QDateEdit>("to")->setDate(to);
        Find<QLineEdit>("search")->setText(search);
        Find<QCheckBox>("latest")->setChecked(latestOnly);
        // For -1 the view is not touched, so the row checks the order that the window itself sets
        // on opening.
        if (sortColumn >= 0) {
            auto* view = Find<QTableView>("runs");
            view->sortByColumn(sortColumn, Qt::DescendingOrder);
        }
        // There is no wait before the check: the rows have to follow each filter at once, within
        // the call that changed it.
        QCOMPARE(Rows(*window_), rows);
    }

    void each_class_is_summed_up_over_its_pupils_latest_runs() {
        const auto* summary = Find<QTableWidget>("summary");
        // Classes go by number; sorted as text, "10А" would come before "8А".
        QCOMPARE(TableColumn(summary, 0), (QStringList{u"8А"_s, u"8Б"_s, u"10А"_s}));
        QCOMPARE(TableColumn(summary, 1), (QStringList{u"2"_s, u"2"_s, u"1"_s}));  // pupils
        // 8А has two pupils but three runs, as Агеева wrote the test twice; this is what tells the
        // two columns apart.
        QCOMPARE(TableColumn(summary, 2), (QStringList{u"3"_s, u"2"_s, u"1"_s}));  // runs
        // 8А: the retake's 8 and 7, not the first try's 4.
        QCOMPARE(TableColumn(summary, 3), (QStringList{u"7,5"_s, u"6,0"_s, u"5,0"_s}));
        // This column shows a whole number without decimals, "6", where the one before it shows
        // "6,0".
        QCOMPARE(TableColumn(summary, 4), (QStringList{u"7,5"_s, u"6"_s, u"5"_s}));

        // The summary follows the class filter too: three rows become one, in the same table
        // widget, so the pointer taken above is still good.
        Find<QComboBox>("class")->setCurrentIndex(Find<QComboBox>("class")->findText(u"10А"_s));
        QCOMPARE(TableColumn(summary, 0), QStringList{u"10А"_s});
    }

    // Every block gains topic 1 in full and nothing of topic 2: the weakest comes first.
    void statistics_follow_the_selection_and_Esc_returns_to_all() {
        const auto* topics = Find<QTableWidget>("topics");
        auto* view = Find<QTableView>("runs");
        QCOMPARE(topics->rowCount(), 2);
        // Topic 2 stands above topic 1 because its share is 0 %, which shows that the rows go by
        // result and not by number.
        QVERIFY(topics->item(0, 0)->text().startsWith(u"2. "_s));
        QCOMPARE(topics->item(0, 1)->text(), u"6"_s);       // given
        // Topic 2 was given once in each of the six runs, for 3 points each time: 6 × 3 = 18.
        QCOMPARE(topics->item(0, 2)->text(), u"0 з 18"_s);  // points
        QCOMPARE(topics->item(0, 3)->text(), u"0 %"_s);
        QCOMPARE(topics->item(0, 6)->text(), u"6"_s);  // gained none
        // Topic 1 is worth 2 points in each of the six runs, and all were gained: 6 × 2 = 12.
        QCOMPARE(topics->item(1, 2)->text(), u"12 з 12"_s);
        QCOMPARE(topics->item(1, 4)->text(), u"6"_s);  // gained all

        // Without the focus in the table, Shift+Down would go to another widget and the selection
        // would stay at one row.
        view->setFocus();
        // Row 1 is selected here and Shift+Down adds row 2. The statistics then cover two runs, so
        // the count for topic 2 falls from 6 to 2.
        view->selectRow(1);
        Press(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(window_->StatisticsRuns().size(), 2);
        QCOMPARE(topics->item(0, 1)->text(), u"2"_s);
        QVERIFY(Find<QLabel>("statisticsCaption")->text().contains(u"вылучаных працах: 2"_s));

        // Esc clears the selection, and with nothing selected the statistics return to all six
        // runs shown.
        Press(Qt::Key_Escape);
        QCOMPARE(window_->StatisticsRuns().size(), 6);
        QCOMPARE(topics->item(0, 1)->text(), u"6"_s);
    }

    void keys_reach_every_filter_and_the_table() {
        Press(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>("search"));
        // The table narrows while the letters are typed; Enter is not needed. The search is in
        // small letters and the name has a capital.
        Type(u"мароз"_s);
        QCOMPARE(Rows(*window_), QStringList{u"Мароз Ульяна 05.03 11:02"_s});
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Find<QCheckBox>("latest"));
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Find<QTableView>("runs"));
        // The focus is in the table at this point, so Ctrl+R has to work from there and not just
        // from the search field.
        Press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(window_->ShownRuns().size(), 6);

        // The labels' Alt keys take the focus to their fields.
        Type(u"к"_s, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), Find<QComboBox>("class"));
        // Down on the closed box takes the next choice straight away: from all classes to the
        // first class, 8А, with its three runs.
        Press(Qt::Key_Down);
        QCOMPARE(Find<QComboBox>("class")->currentText(), u"8А"_s);
        QCOMPARE(window_->ShownRuns().size(), 3);
    }

    void export_writes_what_is_shown_and_never_into_the_folder() {
        Find<QComboBox>("class")->setCurrentIndex(Find<QComboBox>("class")->findText(u"8Б"_s));
        QTemporaryDir elsewhere;
        QString error;
        QVERIFY2(window_->ExportTo(elsewhere.filePath(u"8Б.csv"_s), &error), qPrintable(error));
        QFile csv(elsewhere.filePath(u"8Б.csv"_s));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        // Splitting at each line feed leaves an empty piece after the last one, so two runs give
        // four pieces.
        QCOMPARE(lines.size(), 1 + 2 + 1);  // header, two runs, the last line's end
        // Compared as bytes: the file has to be in UTF-8, as the literal is.
        QVERIFY(lines[1].contains("Бандарэнка Кірыл"));

        // Taken just before the refused export and compared after it, so a file left behind or
        // changed by the attempt would show. The same file name was accepted elsewhere a moment
        // ago, so it is the place that is refused.
        const auto before = TResultsFolder::Contents(folder_.path());
        QVERIFY(!window_->ExportTo(folder_.filePath(u"8Б.csv"_s), &error));
        QVERIFY2(error.contains(u"нічога не піша"_s), qPrintable(error));
        QCOMPARE(TResultsFolder::Contents(folder_.path()), before);
    }

    void latest_only_is_the_latest_within_what_is_shown_data() {
        QTest::addColumn<QString>("className");  // empty: all classes
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("pupilsAndMeanOf8A");
        const QDate first(2026, 3, 5), last(2026, 3, 7);
        // Агеева's retake is on 6 March, so on 5 March alone her first try is the latest one in
        // view. With her 4 and Зайцава's 7 the mean of 8А is 11 / 2 = 5,5.
        QTest::newRow("the retake is after the dates shown")
            << QString() << first << first << QString()
            << QStringList{u"Агеева Паліна 05.03 09:07"_s, u"Зайцава Дар’я 05.03 09:09"_s,
                           u"Мароз Ульяна 05.03 11:02"_s}
            << u"2 5,5"_s;
        // Зайцава has no run from 6 March on, so 8А is down to one pupil, whose 8 is also the
        // mean.
        QTest::newRow("the first try is before the dates shown")
            << QString() << QDate(2026, 3, 6) << last << QString()
            << QStringList{u"Агеева Паліна 06.03 10:15"_s, u"Бандарэнка Кірыл 06.03 11:40"_s,
                           u"Шаўчук Раман 07.03 08:20"_s}
            << u"1 8,0"_s;
        QTest::newRow("one class on the first day")
            << u"8А"_s << first << first << QString()
            << QStringList{u"Агеева Паліна 05.03 09:07"_s, u"Зайцава Дар’я 05.03 09:09"_s}
            << u"2 5,5"_s;
        // The search is on the name and both of Агеева's runs match it, so it is the box for the
        // latest runs that drops the first of them.
        QTest::newRow("a search over every day")
            << QString() << first << last << u"агеева"_s
            << QStringList{u"Агеева Паліна 06.03 10:15"_s} << u"1 8,0"_s;
    }

    // Counts and means follow the rows, and no row shown is greyed as an earlier run.
    void latest_only_is_the_latest_within_what_is_shown() {
        QFETCH(QString, className);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, search);
        QFETCH(QStringList, rows);
        QFETCH(QString, pupilsAndMeanOf8A);
        auto* classes = Find<QComboBox>("class");
        classes->setCurrentIndex(className.isEmpty() ? 0 : classes->findText(className));
        Find<QDateEdit>("from")->setDate(from);
        Find<QDateEdit>("to")->setDate(to);
        Find<QLineEdit>("search")->setText(search);
        Find<QCheckBox>("latest")->setChecked(true);
        QCOMPARE(Rows(*window_), rows);

        const auto* summary = Find<QTableWidget>("summary");
        // indexOf gives -1 when 8А is not in the summary; the check below stops the test before
        // that is used as a row.
        const int of8A = int(TableColumn(summary, 0).indexOf(u"8А"_s));
        QVERIFY(of8A >= 0);
        QCOMPARE(summary->item(of8A, 1)->text() + u' ' + summary->item(of8A, 3)->text(),
                 pupilsAndMeanOf8A);
        const auto* view = Find<QTableView>("runs");
        // A text colour of its own is how the table marks an earlier run. With only the latest
        // runs shown no row may have one, also not a first try whose retake lies outside the
        // dates.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            QVERIFY2(!view->model()->index(row, 0).data(Qt::ForegroundRole).isValid(),
                     qPrintable(Rows(*window_).value(row)));
    }

    void sorting_survives_every_filter_data() {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("search");  // typed, then the filters are reset with Ctrl+R
        QTest::addColumn<QString>("className");
        QTest::addColumn<QStringList>("rows");
        const QStringList opened = {
            u"Агеева Паліна 05.03 09:07"_s, u"Агеева Паліна 06.03 10:15"_s,
            u"Зайцава Дар’я 05.03 09:09"_s, u"Бандарэнка Кірыл 06.03 11:40"_s,
            u"Мароз Ульяна 05.03 11:02"_s,  u"Шаўчук Раман 07.03 08:20"_s};
        QTest::newRow("a search and Ctrl+R: classes and pupils in order again")
            << int(TRunTable::Class) << int(Qt::AscendingOrder) << u"а"_s << QString() << opened;
        // Three runs were written on each of the two computers. After the class filter is lifted,
        // the runs of each computer must again stand by class and pupil, not in the order in which
        // they came back.
        QTest::newRow("a class and back: ties by class and pupil")
            << int(TRunTable::Computer) << int(Qt::AscendingOrder) << QString() << u"8Б"_s
            << QStringList{u"Агеева Паліна 05.03 09:07"_s, u"Бандарэнка Кірыл 06.03 11:40"_s,
                           u"Мароз Ульяна 05.03 11:02"_s,  u"Агеева Паліна 06.03 10:15"_s,
                           u"Зайцава Дар’я 05.03 09:09"_s, u"Шаўчук Раман 07.03 08:20"_s};
        // "ар" is found in Зайцава Дар’я, Бандарэнка and Мароз. The other three rows leave the
        // table and have to return to their places by mark.
        QTest::newRow("by mark, highest first, through a search")
            << int(TRunTable::Mark) << int(Qt::DescendingOrder) << u"ар"_s << QString()
            << QStringList{u"Мароз Ульяна 05.03 11:02"_s,  u"Агеева Паліна 06.03 10:15"_s,
                           u"Зайцава Дар’я 05.03 09:09"_s, u"Шаўчук Раман 07.03 08:20"_s,
                           u"Агеева Паліна 05.03 09:07"_s, u"Бандарэнка Кірыл 06.03 11:40"_s};
    }

    void sorting_survives_every_filter() {
        QFETCH(int, sortColumn);
        QFETCH(int, order);
        QFETCH(QString, search);
        QFETCH(QString, className);
        QFETCH(QStringList, rows);
        // The sorting is set before any filter, and is not set again: the final rows must come
        // from the table keeping it.
        Find<QTableView>("runs")->sortByColumn(sortColumn, Qt::SortOrder(order));
        if (!className.isEmpty()) {
            auto* classes = Find<QComboBox>("class");
            classes->setCurrentIndex(classes->findText(className));
        }
        // Also done when there is nothing to type: Type does nothing for an empty text, and Ctrl+R
        // then lifts the class filter alone.
        Press(Qt::Key_F, Qt::ControlModifier);
        Type(search);
        Press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(Rows(*window_), rows);
    }

    // Each run's Protokol block tells how it ended; a run without one has no ending to tell.
    void how_each_run_ended_is_a_column() {
        QTemporaryDir folder;
        const QDate day(2026, 3, 5);
        // All five pupils are in one class and listed by name, so the opened table shows them in
        // this very order and the endings can be compared as a list. The first and the fourth have
        // no ending line, so their different endings must come from the runs' own figures: 60 and
        // 500 against 30 and 600.
        const QList<TFixtureRun> runs = {
            {u"Агеева Паліна (8А)"_s, QDateTime(day, QTime(9, 0)), 60, 500, 9, u"K1"_s},
            {u"Бандарэнка Кірыл (8А)"_s, QDateTime(day, QTime(9, 1)), 9, 200, 2, u"K1"_s},
            {u"Варановіч Аліна (8А)"_s, QDateTime(day, QTime(9, 2)), 20, 300, 4, u"K1"_s},
            {u"Гаўрылавіч Максім (8А)"_s, QDateTime(day, QTime(9, 3)), 30, 600, 5, u"K1"_s},
            {u"Дземідовіч Ксенія (8А)"_s, QDateTime(day, QTime(9, 4)), 40, 400, 6, u"K1"_s},
        };
        // The endings match the runs by position. The last, "-", leaves its run in the computer's
        // log but without a block in Protokol.
        QVERIFY(WriteFolder(folder.path(), runs,
                            {QString(), kEarlyStopLine, kEarlyFinishLine, QString(), u"-"_s}));
        QVERIFY(Open(folder.path()));
        const auto* view = Find<QTableView>("runs");
        QStringList endings;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            endings << view->model()->index(row, TRunTable::Ending).data().toString();
        QCOMPARE(endings, (QStringList{u"усе заданні"_s, u"датэрмінова"_s, u"Esc"_s,
                                       u"скончыўся час"_s, u"—"_s}));
    }

    void one_message_for_each_state_of_the_folder_data() {
        QTest::addColumn<QString>("folderCase");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");     // a part of the message above the table; empty: none
        QTest::addColumn<QString>("skipped");  // a part of the skip list's text; empty: none
        // Any case other than "damaged" and "missing" opens the shared folder as it is.
        QTest::newRow("class lists and pictures are nothing lost")
            << u"lesson"_s << u"Усё прачытана"_s << QString() << QString();
        QTest::newRow("a damaged line is counted and shown as it reads")
            << u"damaged"_s << u"&Не прачытана: 1"_s << QString() << u"сапсаваны радок 17"_s;
        QTest::newRow("a folder that is not there")
            << u"missing"_s << u"Тэчка не прачытана"_s << u"тэчкі"_s << u"тэчкі"_s;
    }

    void one_message_for_each_state_of_the_folder() {
        QFETCH(QString, folderCase);
        QFETCH(QString, button);
        QFETCH(QString, hint);
        QFETCH(QString, skipped);
        QTemporaryDir folder;
        QString path = folder_.path();
        if (folderCase == u"damaged"_s) {
            path = folder.path();
            // The damaged line goes into a separate copy, because the shared folder is read by the
            // tests that follow.
            QVERIFY(TResultsFolder::Write(path));
            QVERIFY(AppendBytes(path + u"/KLAS-1"_s,
                                Cp1251Lines({u"Мароз Ульяна (8Б) сапсаваны радок 17"_s})));
        } else if (folderCase == u"missing"_s) {
            // A name inside a fresh temporary folder, so it is certain that nothing is there.
            path = folder.filePath(u"няма"_s);
        }
        // The window has to report that all is shown for a missing folder too, otherwise this
        // would time out.
        QVERIFY(Open(path));
        QCOMPARE(Find<QPushButton>("skips")->text(), button);
        QString shownHint;
        // The message is found by how it begins, among visible labels only, so one that is filled
        // but hidden counts as not shown.
        for (const QLabel* label : window_->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith(u"Не ўдаецца прачытаць"_s))
                shownHint = label->text();
        // Fails both ways: when an expected message is not there and when one appears that nobody
        // expects.
        QCOMPARE(shownHint.isEmpty(), hint.isEmpty());
        if (!hint.isEmpty()) QVERIFY2(shownHint.contains(hint), qPrintable(shownHint));

        QString listed;
        // The click returns only after the sheet is closed, so its texts are copied out while it
        // is open and checked afterwards.
        QVERIFY(OnModal([&] { Find<QPushButton>("skips")->click(); },
                        [&](QWidget* dialog) {
                            listed = ShownTexts(dialog).join(u'\n');
                            const auto* table = dialog->findChild<QTableWidget*>(u"skipsTable"_s);
                            // ShownTexts covers labels, buttons, headers and the like but not the
                            // cells of a table, so these are added one by one.
                            for (int row = 0; row < table->rowCount(); ++row)
                                for (int column = 0; column < table->columnCount(); ++column)
                                    listed += u'\n' + table->item(row, column)->text();
                        }));
        if (!skipped.isEmpty()) QVERIFY2(listed.contains(skipped), qPrintable(listed));
        // Checked in each case: the sheet names no .kl file as skipped, and does not repeat the
        // button's "all read" text.
        QVERIFY2(!listed.contains(u".kl"_s) && !listed.contains(u"Усё прачытана"_s),
                 qPrintable(listed));
    }

    // Qt carries no Belarusian of its own, and the Windows build none of Qt's translations: without
    // the program's own these dialogs say "Look in", "File name", "Save", "Cancel".
    void dialogs_speak_the_systems_language_data() {
        QTest::addColumn<QLocale>("system");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");  // a text the dialog must show
        const QLocale be(QLocale::Belarusian, QLocale::Belarus);
        const QLocale ru(QLocale::Russian, QLocale::Russia);
        QTest::newRow("the export's save dialog, Belarusian")
            << be << int(Qt::Key_E) << u"&Імя файла:"_s;
        QTest::newRow("the folder dialog, Belarusian") << be << int(Qt::Key_O) << u"Тэчка:"_s;
        QTest::newRow("the export's save dialog, Russian")
            << ru << int(Qt::Key_E) << u"&Имя файла:"_s;
        QTest::newRow("the folder dialog, Russian") << ru << int(Qt::Key_O) << u"Папка:"_s;
        // An English system gets the Belarusian dialog, not an English one.
        QTest::newRow("the folder dialog, English system")
            << QLocale(QLocale::English, QLocale::UnitedStates) << int(Qt::Key_O) << u"Тэчка:"_s;
    }

    void dialogs_speak_the_systems_language() {
        QFETCH(QLocale, system);
        QFETCH(int, key);
        QFETCH(QString, expected);
        // The window was built by init in Belarusian and is not rebuilt; just the dialog opened
        // from now on has to be in the new language.
        QVERIFY(InstallJournalLanguage(JournalLanguageFor(system)));
        QStringList texts;
        QVERIFY(OnModal([&] { Press(Qt::Key(key), Qt::ControlModifier); },
                        [&](QWidget* dialog) {
                            // QVERIFY returns from the lambda alone. The test goes on, the dialog
                            // is still closed, and the empty list of texts fails the checks after
                            // it.
                            QVERIFY(qobject_cast<QFileDialog*>(dialog));
                            texts = ShownTexts(dialog);
                        }));
        // The whole text has to match, with its "&" and its colon, not just a part of it.
        QVERIFY2(texts.contains(expected), qPrintable(texts.join(u" | "_s)));
        QVERIFY2(LatinWords(texts.join(u'\n')).isEmpty(), qPrintable(texts.join(u" | "_s)));

        // The standard buttons of a question, as the file dialog asks before replacing a file.
        QMessageBox question(QMessageBox::Question, u"?"_s, u"?"_s,
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The question is not shown at all: its buttons have their texts as soon as they are
        // created.
        QStringList buttons;
        for (QAbstractButton* button : question.buttons()) buttons << button->text();
        QCOMPARE(LatinWords(buttons.join(u' ')), QStringList());
    }

    // The window, its sheets and Qt's buttons speak Russian on a Russian system, and Belarusian,
    // as they always have, on any other.
    void the_window_speaks_the_systems_language_data() {
        QTest::addColumn<QLocale>("system");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");  // the folder row's
        QTest::addColumn<QStringList>("columns");  // the class table's first three
        QTest::addColumn<QString>("allClasses");
        QTest::addColumn<QString>("topic");        // a row of the topic statistics
        QTest::addColumn<QString>("csvHeader");    // also the workbook's first row
        QTest::addColumn<QStringList>("answers");  // a question's Yes, No and Cancel
        const QString belarusianHeader =
            u"Клас,Вучань,Дата і час,Балы,Балаў магчыма,Секунд скарыстана,Секунд дадзена,"
            u"Адзнака,Камп’ютар,Апошняя праца,Як скончана"_s;
        QTest::newRow("Russian system")
            << QLocale(QLocale::Russian, QLocale::Russia) << u"Результаты теста по физике"_s
            << QStringList{u"&Папка…"_s, u"&Обновить"_s, u"&Экспорт…"_s}
            << QStringList{u"Класс"_s, u"Ученик"_s, u"Дата и время"_s} << u"все"_s
            << u"1. Направление тока, полюсы источника"_s
            << u"Класс,Ученик,Дата и время,Баллы,Баллов возможно,Секунд использовано,"
               u"Секунд отведено,Оценка,Компьютер,Последняя работа,Как завершена"_s
            << QStringList{u"&Да"_s, u"&Нет"_s, u"Отмена"_s};
        const QStringList belarusianButtons{u"&Тэчка…"_s, u"А&бнавіць"_s, u"&Экспарт…"_s};
        const QStringList belarusianColumns{u"Клас"_s, u"Вучань"_s, u"Дата і час"_s};
        const QStringList belarusianAnswers{u"&Так"_s, u"&Не"_s, u"Скасаваць"_s};
        // German stands here for a system that is neither Belarusian nor Russian, and it shares
        // all its expected texts with the Belarusian one.
        for (const QLocale::Language language : {QLocale::Belarusian, QLocale::German})
            QTest::addRow("%s system", qPrintable(QLocale::languageToString(language)))
                << QLocale(language) << u"Вынікі тэста па фізіцы"_s << belarusianButtons
                << belarusianColumns << u"усе класы"_s << u"1. Напрамак току, полюсы крыніцы"_s
                << belarusianHeader << belarusianAnswers;
    }

    void the_window_speaks_the_systems_language() {
        QFETCH(QLocale, system);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, columns);
        QFETCH(QString, allClasses);
        QFETCH(QString, topic);
        QFETCH(QString, csvHeader);
        QFETCH(QStringList, answers);
        const TLanguage language = JournalLanguageFor(system);
        // The language is installed before the new window is built, so the window made by init is
        // replaced and not just reopened.
        QVERIFY(InstallJournalLanguage(language));
        window_ = std::make_unique<TResultsWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QVERIFY(Open(folder_.path()));

        QCOMPARE(window_->windowTitle(), title);
        QStringList shown;
        for (const QPushButton* button : window_->findChildren<QPushButton*>())
            shown << button->text();
        // Other buttons of the window may be among those found; each expected one only has to be
        // there.
        for (const QString& button : buttons) QVERIFY2(shown.contains(button), qPrintable(button));
        const QAbstractItemModel* table = Find<QTableView>("runs")->model();
        for (int column = 0; column < columns.size(); ++column)
            QCOMPARE(table->headerData(column, Qt::Horizontal).toString(), columns[column]);
        QCOMPARE(Find<QComboBox>("class")->itemText(0), allClasses);
        QVERIFY2(TableColumn(Find<QTableWidget>("topics"), 0).contains(topic),
                 qPrintable(TableColumn(Find<QTableWidget>("topics"), 0).join(u" | "_s)));
        // Dates and the order of names in the language's own locale.
        QCOMPARE(Find<QDateEdit>("from")->locale().language(),
                 language == TLanguage::Russian ? QLocale::Russian : QLocale::Belarusian);

        QTemporaryDir out;
        QString error;
        QVERIFY2(window_->ExportTo(out.filePath(u"x.csv"_s), &error), qPrintable(error));
        QFile csv(out.filePath(u"x.csv"_s));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The byte order mark, if it is still in the text, and the line's end are taken off, so
        // the header is compared as a whole line.
        QCOMPARE(QString::fromUtf8(csv.readLine()).remove(u'\uFEFF').trimmed(), csvHeader);

        QMessageBox question(QMessageBox::Question, u"?"_s, u"?"_s,
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(question.button(QMessageBox::Yes)->text(), answers[0]);
        QCOMPARE(question.button(QMessageBox::No)->text(), answers[1]);
        QCOMPARE(question.button(QMessageBox::Cancel)->text(), answers[2]);
    }

    void export_errors_are_told_in_belarusian_data() {
        QTest::addColumn<QString>("target");  // under a fresh folder
        QTest::addColumn<QString>("reason");
        // Each format fails in two ways: its folder does not exist, or its own name is already
        // taken by a folder.
        for (const QString& format : {u"pdf"_s, u"csv"_s, u"xlsx"_s}) {
            QTest::addRow("%s into a folder that is not there", qPrintable(format))
                << u"няма/вынікі."_s + format << u"няма"_s;
            QTest::addRow("%s over a folder", qPrintable(format))
                << u"тэчка."_s + format << u"тэчка"_s;
        }
    }

    // No library's English on stderr either, such as QPainter's complaint of a PDF not begun.
    void export_errors_are_told_in_belarusian() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QTemporaryDir out;
        // The folder gets the suffix of the target, as in "тэчка.pdf", so that it stands exactly
        // where the second kind of row wants to write its file.
        QVERIFY(QDir(out.path()).mkdir(u"тэчка."_s + QFileInfo(target).suffix()));
        // Static because a message handler is a plain function pointer and its lambda cannot
        // capture anything. The list therefore outlives each data row and is cleared before use.
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
        QString error;
        const bool written = window_->ExportTo(out.filePath(target), &error);
        // Put back before the first check: a failing QVERIFY returns at once and would leave this
        // handler in place for later tests.
        qInstallMessageHandler(previous);
        QVERIFY(!written);
        QVERIFY2(error.contains(reason), qPrintable(error));
        // The path has Latin letters of its own and is taken out first, the full target before its
        // folder. The other way round "вынікі.pdf" would be left over, and its "pdf" would count
        // as an English word.
        QVERIFY2(
            LatinWords(QString(error).remove(out.filePath(target)).remove(out.path())).isEmpty(),
            qPrintable(error));
        QCOMPARE(messages, QStringList());
    }

    void export_parts_csv_fields_by_the_separator_chosen_data() {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("commas") << QChar(u',');
        QTest::newRow("semicolons, as Excel in Belarusian expects") << QChar(u';');
    }

    void export_parts_csv_fields_by_the_separator_chosen() {
        QFETCH(QChar, separator);
        QTemporaryDir out;
        QString error;
        const QString path = out.filePath(u"вынікі.csv"_s);
        QVERIFY2(window_->ExportTo(path, &error, separator.unicode()), qPrintable(error));
        QFile csv(path);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The lines must end in CR LF; with a bare line feed the file would be one piece and have
        // no second line.
        const QStringList lines = QString::fromUtf8(csv.readAll()).split(u"\r\n"_s);
        // The first run's line has to split into as many fields as the header has names. If there
        // is no such line, value() gives an empty text, which splits into a single field and
        // fails.
        QCOMPARE(lines.value(1).split(separator).size(), CsvHeader().size());
    }

    // With twenty classes, twenty coloured series would be unreadable: the chart shows all the
    // pupils, or the chosen class against the whole school, each set named in the legend.
    void the_marks_chart_stays_readable_with_twenty_classes_data() {
        QTest::addColumn<QString>("className");  // empty: all classes
        QTest::addColumn<QStringList>("sets");
        QTest::newRow("all classes") << QString() << QStringList{u"усе класы"_s};
        QTest::newRow("one class against the school")
            << u"11Б"_s << QStringList{u"11Б"_s, u"уся школа"_s};
    }

    void the_marks_chart_stays_readable_with_twenty_classes() {
        QFETCH(QString, className);
        QFETCH(QStringList, sets);
        QTemporaryDir folder;
        QList<TFixtureRun> runs;
        // Twenty classes from 2А to 11Б: index 0 gives number 2 and "А", index 19 gives 2 + 19 / 2
        // = 11 and "Б". With three pupils in each there are 60 runs, all at different times.
        for (int index = 0; index < 20; ++index)
            for (int pupil = 0; pupil < 3; ++pupil)
                runs.append({u"Вучань %1 (%2%3)"_s.arg(pupil)
                                 .arg(2 + index / 2)
                                 .arg(index % 2 ? u"Б"_s : u"А"_s),
                             QDateTime(QDate(2026, 3, 5), QTime(8 + pupil, index)),
                             3 * index + pupil, 300, (index + pupil) % 11, u"K1"_s});
        QVERIFY(WriteFolder(folder.path(), runs));
        QVERIFY(Open(folder.path()));
        if (!className.isEmpty()) {
            auto* classes = Find<QComboBox>("class");
            classes->setCurrentIndex(classes->findText(className));
        }
        QStringList shown;
        // The cast relies on the chart holding bar series only. The sets are compared in order, so
        // the chosen class must come before the whole school.
        for (QAbstractSeries* series : Find<QChartView>("marks")->chart()->series())
            for (QBarSet* set : static_cast<QBarSeries*>(series)->barSets()) shown << set->label();
        QCOMPARE(shown, sets);
    }

    // Nothing a teacher needs is cut at the school's display sizes: every column of the class
    // table whole and in view without scrolling sideways, every topic and task kind name whole
    // in its wrapped cell.
    void nothing_is_cut_at_the_displays_sizes_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<TLanguage>("language");
        for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
            QTest::addRow("%dx%d", size.width(), size.height()) << size << TLanguage::Belarusian;
            QTest::addRow("%dx%d, Russian", size.width(), size.height())
                << size << TLanguage::Russian;
        }
    }

    void nothing_is_cut_at_the_displays_sizes() {
        QFETCH(QSize, size);
        QFETCH(TLanguage, language);
        QVERIFY(InstallJournalLanguage(language));
        window_ = std::make_unique<TResultsWindow>();
        // Sized before it is shown, so that the columns are first laid out at the size under test.
        window_->resize(size);
        window_->show();
        // Being exposed is enough, as this test sends no keys and needs no focus.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // A run given a task of every topic: every topic's name in the tables, the longest
        // ones included.
        QTemporaryDir folder;
        const TFixtureRun run{u"Агеева Паліна (8А)"_s,
                              QDateTime(QDate(2026, 3, 5), QTime(9, 7)),
                              10,
                              400,
                              2,
                              u"KLAS-1"_s};
        QList<TFixtureTask> tasks;
        for (int topic = 1; topic <= 8; ++topic)
            tasks.append({topic, ChainTexts(topic, 11).first(), {}, 0, 2});
        // Written by hand, since WriteFolder puts the same single task into each block and would
        // fill only one topic.
        QVERIFY(WriteBytes(folder.filePath(u"KLAS-1"_s), Cp1251Lines({run.LogLine()})));
        QVERIFY(WriteBytes(folder.filePath(u"Protokol"_s), Cp1251Lines(BlockLines(run, tasks))));
        QVERIFY(Open(folder.path()));
        QCOMPARE(Find<QTableWidget>("topics")->rowCount(), 8);
        // Contents that need more room would have pushed the window beyond the size under test,
        // and the checks below would then prove nothing about it.
        QCOMPARE(window_->size(), size);

        auto* view = Find<QTableView>("runs");
        const int last = view->model()->columnCount() - 1;
        // The right edge of the last column has to lie within the viewport; otherwise the table
        // would have to be scrolled sideways.
        QVERIFY2(view->columnViewportPosition(last) + view->columnWidth(last) <=
                     view->viewport()->width(),
                 qPrintable(QString::number(view->viewport()->width())));
        for (int column = 0; column <= last; ++column) {
            const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
            // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, so it
            // is called through the base class. It gives the width that the cells' contents ask
            // for.
            QVERIFY2(view->columnWidth(column) >=
                         static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column),
                     qPrintable(title));
            // The title is measured apart from the cells, because a long title may stand over
            // short contents.
            QVERIFY2(view->columnWidth(column) >
                         view->horizontalHeader()->fontMetrics().horizontalAdvance(title),
                     qPrintable(title));
        }

        for (const char* name : {"topics", "kinds"}) {
            auto* table = Find<QTableWidget>(name);
            // The table's grandparent has to be the page of the tabs. The page is brought to the
            // front because a hidden one may not have been laid out, and its row heights would
            // then mean little.
            table->window()->findChild<QTabWidget*>()->setCurrentWidget(
                table->parentWidget()->parentWidget());
            // Lets the pending layout run before anything is measured.
            QCoreApplication::processEvents();
            for (int row = 0; row < table->rowCount(); ++row) {
                const QString text = table->item(row, 0)->text();
                // 8 pixels are left for the margins of the cell. The height of 10000 is simply
                // more than any name needs, so only the width makes the text wrap.
                const QRect room(0, 0, table->columnWidth(0) - 8, 10000);
                const int needed =
                    table->fontMetrics().boundingRect(room, Qt::TextWordWrap, text).height();
                // A row that is too low would hide the last lines of a wrapped name.
                QVERIFY2(needed <= table->rowHeight(row), qPrintable(text));
                // Wrapping happens between words, so a single word wider than the cell would be
                // cut. The last one is measured here: "крыніцы" in "1. Напрамак току, полюсы
                // крыніцы".
                QVERIFY2(table->columnWidth(0) - 8 >=
                             table->fontMetrics().horizontalAdvance(text.section(u' ', -1)),
                         qPrintable(text));
            }
        }
    }
};

// Makes a full QApplication, which widgets, focus and dialogs need.
QTEST_MAIN(TestResultsWindow)
#include "test_results_window.moc"
