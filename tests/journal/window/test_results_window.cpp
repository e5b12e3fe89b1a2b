// The teacher's window over a small lab's folder: what the table shows under each filter and
// sort, each class's summary, the statistics following the selection, the keys, and the export
// of what is shown.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include "journal/app/results_window.h"
#include "journal/app/run_table.h"
#include "results_fixture.h"

namespace {

// A key as the keyboard sends it, to whatever has the focus in the active window.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

// Letters of any alphabet typed one by one into the widget with the focus; `modifiers` with
// each, so that Alt and a letter reach a label's mnemonic.
void Type(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (QChar letter : text) {
        const auto key = Qt::Key(letter.toUpper().unicode());
        QWidget* focus = QApplication::focusWidget();
        QTest::sendKeyEvent(QTest::Press, focus, key, QString(letter), modifiers);
        QTest::sendKeyEvent(QTest::Release, focus, key, QString(letter), modifiers);
    }
}

// "pupil dd.MM HH:mm" of each row, in the order shown.
QStringList Rows(const TResultsWindow& window) {
    QStringList rows;
    for (int run : window.ShownRuns()) {
        const TJournalRun& shown = window.Journal().runs[run];
        rows << shown.pupil + u' ' + shown.when.toString(u"dd.MM HH:mm"_s);
    }
    return rows;
}

QStringList TableColumn(const QTableWidget* table, int column) {
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) texts << table->item(row, column)->text();
    return texts;
}

}  // namespace

class TestResultsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::unique_ptr<TResultsWindow> window_;

    template <typename T>
    T* Find(const char* name) {
        T* widget = window_->findChild<T*>(QLatin1String(name));
        if (!widget) qFatal("no widget %s", name);
        return widget;
    }

  private slots:
    void initTestCase() { QVERIFY(TResultsFolder::Write(folder_.path())); }

    void init() {
        window_ = std::make_unique<TResultsWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QSignalSpy filled(window_.get(), &TResultsWindow::AllShown);
        window_->OpenFolder(folder_.path());
        QVERIFY(filled.wait(10000));
    }

    void cleanup() { window_.reset(); }

    void filters_and_sorts_data() {
        QTest::addColumn<QString>("className");  // empty: all classes
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("latestOnly");
        QTest::addColumn<int>("sortColumn");  // -1: as opened
        QTest::addColumn<QStringList>("rows");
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
        QTest::newRow("class and dates together")
            << u"8А"_s << first << QDate(2026, 3, 5) << QString() << false << -1
            << QStringList{u"Агеева Паліна 05.03 09:07"_s, u"Зайцава Дар’я 05.03 09:09"_s};
        QTest::newRow("name in another case")
            << QString() << first << last << u"  агеЕВА "_s << false << -1
            << QStringList{u"Агеева Паліна 05.03 09:07"_s, u"Агеева Паліна 06.03 10:15"_s};
        QTest::newRow("typed apostrophe finds the typographic one")
            << QString() << first << last << u"дар'я"_s << false << -1
            << QStringList{u"Зайцава Дар’я 05.03 09:09"_s};
        QTest::newRow("nobody") << QString() << first << last << u"Іваноў"_s << false << -1
                                << QStringList{};
        QTest::newRow("latest runs only")
            << QString() << first << last << QString() << true << -1
            << QStringList{u"Агеева Паліна 06.03 10:15"_s, u"Зайцава Дар’я 05.03 09:09"_s,
                           u"Бандарэнка Кірыл 06.03 11:40"_s, u"Мароз Ульяна 05.03 11:02"_s,
                           u"Шаўчук Раман 07.03 08:20"_s};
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
        classes->setCurrentIndex(className.isEmpty() ? 0 : classes->findText(className));
        Find<QDateEdit>("from")->setDate(from);
        Find<QDateEdit>("to")->setDate(to);
        Find<QLineEdit>("search")->setText(search);
        Find<QCheckBox>("latest")->setChecked(latestOnly);
        if (sortColumn >= 0) {
            auto* view = Find<QTableView>("runs");
            view->sortByColumn(sortColumn, Qt::DescendingOrder);
        }
        QCOMPARE(Rows(*window_), rows);
    }

    void each_class_is_summed_up_over_its_pupils_latest_runs() {
        const auto* summary = Find<QTableWidget>("summary");
        QCOMPARE(TableColumn(summary, 0), (QStringList{u"8А"_s, u"8Б"_s, u"10А"_s}));
        QCOMPARE(TableColumn(summary, 1), (QStringList{u"2"_s, u"2"_s, u"1"_s}));  // pupils
        QCOMPARE(TableColumn(summary, 2), (QStringList{u"3"_s, u"2"_s, u"1"_s}));  // runs
        // 8А: the retake's 8 and 7, not the first try's 4.
        QCOMPARE(TableColumn(summary, 3), (QStringList{u"7,5"_s, u"6,0"_s, u"5,0"_s}));
        QCOMPARE(TableColumn(summary, 4), (QStringList{u"7,5"_s, u"6"_s, u"5"_s}));

        Find<QComboBox>("class")->setCurrentIndex(Find<QComboBox>("class")->findText(u"10А"_s));
        QCOMPARE(TableColumn(summary, 0), QStringList{u"10А"_s});
    }

    // Every block gains topic 1 in full and nothing of topic 2: the weakest comes first.
    void statistics_follow_the_selection_and_Esc_returns_to_all() {
        const auto* topics = Find<QTableWidget>("topics");
        auto* view = Find<QTableView>("runs");
        QCOMPARE(topics->rowCount(), 2);
        QVERIFY(topics->item(0, 0)->text().startsWith(u"2. "_s));
        QCOMPARE(topics->item(0, 1)->text(), u"6"_s);       // given
        QCOMPARE(topics->item(0, 2)->text(), u"0 з 18"_s);  // points
        QCOMPARE(topics->item(0, 3)->text(), u"0 %"_s);
        QCOMPARE(topics->item(0, 6)->text(), u"6"_s);  // gained none
        QCOMPARE(topics->item(1, 2)->text(), u"12 з 12"_s);
        QCOMPARE(topics->item(1, 4)->text(), u"6"_s);  // gained all

        view->setFocus();
        view->selectRow(1);
        Press(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(window_->StatisticsRuns().size(), 2);
        QCOMPARE(topics->item(0, 1)->text(), u"2"_s);
        QVERIFY(Find<QLabel>("statisticsCaption")->text().contains(u"вылучаных працах: 2"_s));

        Press(Qt::Key_Escape);
        QCOMPARE(window_->StatisticsRuns().size(), 6);
        QCOMPARE(topics->item(0, 1)->text(), u"6"_s);
    }

    void keys_reach_every_filter_and_the_table() {
        Press(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>("search"));
        Type(u"мароз"_s);
        QCOMPARE(Rows(*window_), QStringList{u"Мароз Ульяна 05.03 11:02"_s});
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Find<QCheckBox>("latest"));
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Find<QTableView>("runs"));
        Press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(window_->ShownRuns().size(), 6);

        // The labels' Alt keys take the focus to their fields.
        Type(u"к"_s, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), Find<QComboBox>("class"));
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
        QCOMPARE(lines.size(), 1 + 2 + 1);  // header, two runs, the last line's end
        QVERIFY(lines[1].contains("Бандарэнка Кірыл"));

        const auto before = TResultsFolder::Contents(folder_.path());
        QVERIFY(!window_->ExportTo(folder_.filePath(u"8Б.csv"_s), &error));
        QVERIFY2(error.contains(u"нічога не піша"_s), qPrintable(error));
        QCOMPARE(TResultsFolder::Contents(folder_.path()), before);
    }
};

QTEST_MAIN(TestResultsWindow)
#include "test_results_window.moc"
