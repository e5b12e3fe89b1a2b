// The class sheet read back as a teacher's PDF viewer would: one page per class, and on each
// page every pupil's row with the marks, the class, and its weakest topics.

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <numeric>

#include "journal/app/class_sheet.h"
#include "journal/lib/statistics.h"
#include "results_fixture.h"

namespace {

// The text of one page (from 1), laid out as printed; empty when pdftotext fails.
QString PageText(const QString& pdf, int page) {
    QProcess tool;
    tool.start(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, QString::number(page), u"-l"_s,
                                QString::number(page), pdf, u"-"_s});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

int Pages(const QString& pdf) {
    QProcess tool;
    tool.start(u"pdfinfo"_s, {pdf});
    if (!tool.waitForFinished(30000)) return -1;
    const auto match = QRegularExpression(u"Pages:\\s+(\\d+)"_s)
                           .match(QString::fromUtf8(tool.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A row of the table: the name, date and time, points, seconds, mark and computer, in order.
bool HasRow(const QString& text, const TFixtureRun& run) {
    QString pupil, className;
    SplitStudentLine(run.studentLine, pupil, className);
    const QString row = QRegularExpression::escape(pupil) + u"\\s+"_s +
                        run.when.toString(u"dd\\.MM\\.yyyy HH:mm"_s) +
                        u"\\s+%1\\s+%2\\s+%3\\s+%4"_s.arg(run.points)
                            .arg(run.seconds)
                            .arg(run.mark)
                            .arg(run.computer);
    return text.contains(QRegularExpression(row));
}

// The height of every word's box on every page, in points, from pdftotext's layout.
QList<double> WordHeights(const QString& pdf) {
    QProcess tool;
    tool.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
    QList<double> heights;
    auto words = QRegularExpression(u"yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\""_s)
                     .globalMatch(QString::fromUtf8(tool.readAllStandardOutput()));
    while (words.hasNext()) {
        const auto word = words.next();
        heights << word.captured(2).toDouble() - word.captured(1).toDouble();
    }
    return heights;
}

// A class of `pupils` runs on one computer, written as its log.
TJournal LongClass(const QString& folder, int pupils, QList<TFixtureRun>* written = nullptr) {
    QStringList log;
    QList<TFixtureRun> runs;
    for (int pupil = 0; pupil < pupils; ++pupil) {
        runs.append({u"Вучань %1 (9Б)"_s.arg(pupil, 2, 10, QChar(u'0')),
                     QDateTime(QDate(2026, 4, 1), QTime(9, pupil % 60)), pupil % 67, 300,
                     pupil % 11, u"KLAS-5"_s});
        log << runs.last().LogLine();
    }
    WriteBytes(folder + u"/KLAS-5"_s, Cp1251Lines(log));
    if (written) *written = runs;
    return ReadJournal(folder);
}

}  // namespace

class TestClassSheet : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY2(QStandardPaths::findExecutable(u"pdftotext"_s).size() > 0,
                 "pdftotext and pdfinfo are needed (Debian: poppler-utils)");
    }

    void one_page_per_class_with_its_pupils_and_marks() {
        QTemporaryDir folder, out;
        QVERIFY(TResultsFolder::Write(folder.path()));
        const TJournal journal = ReadJournal(folder.path());
        QCOMPARE(journal.runs.size(), TResultsFolder::Runs().size());
        const QString pdf = out.filePath(u"classes.pdf"_s);
        QString error;
        QVERIFY2(TClassSheet::Write(pdf, journal, AllRuns(journal), &error), qPrintable(error));

        // Classes in the order of their numbers.
        const QStringList classes = {u"8А"_s, u"8Б"_s, u"10А"_s};
        QCOMPARE(Pages(pdf), int(classes.size()));
        for (int page = 1; page <= classes.size(); ++page) {
            const QString text = PageText(pdf, page);
            const QString className = classes[page - 1];
            QVERIFY2(text.contains(u"Клас "_s + className), qPrintable(text));
            for (const TFixtureRun& run : TResultsFolder::Runs()) {
                const bool ofThisClass = run.studentLine.endsWith(u'(' + className + u')');
                QVERIFY2(HasRow(text, run) == ofThisClass,
                         qPrintable(className + u": "_s + run.LogLine() + u"\n"_s + text));
            }
            // The blocks give topic 2 nothing and topic 1 everything: the weakest comes first.
            const auto share = [&](int percent, int topic) {
                return text.indexOf(QRegularExpression(
                    u"\\b%1 %\\s+"_s.arg(percent) + QRegularExpression::escape(TopicName(topic))));
            };
            const qsizetype weak = share(0, 2);
            const qsizetype strong = share(100, 1);
            QVERIFY2(weak >= 0 && strong > weak, qPrintable(text));
        }
        QVERIFY(PageText(pdf, 1).contains(u"Перыяд: 05.03.2026 – 06.03.2026"_s));
        QVERIFY(PageText(pdf, 3).contains(u"Дата: 07.03.2026"_s));
        QVERIFY(PageText(pdf, 1).contains(u"Сярэдняя адзнака: 7,5"_s));
    }

    // A class far longer than a page: its table goes on over a second page, heading repeated.
    void a_long_class_goes_on_over_the_next_page() {
        QTemporaryDir folder, out;
        QStringList log;
        QList<TFixtureRun> runs;
        for (int pupil = 0; pupil < 70; ++pupil) {
            runs.append({u"Вучань %1 (9Б)"_s.arg(pupil, 2, 10, QChar(u'0')),
                         QDateTime(QDate(2026, 4, 1), QTime(9, pupil % 60)), pupil % 67, 300,
                         pupil % 11, u"KLAS-5"_s});
            log << runs.last().LogLine();
        }
        QVERIFY(WriteBytes(folder.filePath(u"KLAS-5"_s), Cp1251Lines(log)));
        const TJournal journal = ReadJournal(folder.path());
        const QString pdf = out.filePath(u"long.pdf"_s);
        QVERIFY(TClassSheet::Write(pdf, journal, AllRuns(journal)));
        QCOMPARE(Pages(pdf), 2);
        const QString both = PageText(pdf, 1) + PageText(pdf, 2);
        QVERIFY(PageText(pdf, 2).contains(u"Клас 9Б (працяг)"_s));
        for (const TFixtureRun& run : runs) QVERIFY2(HasRow(both, run), qPrintable(run.LogLine()));
    }

    // A pupil's line is free text: it is drawn as written, never read as markup or a formula.
    void names_are_drawn_as_written() {
        QTemporaryDir folder, out;
        const TFixtureRun run{u"=1+1 <b>Ян</b> &amp; (<i>8А</i>)"_s,
                              QDateTime(QDate(2026, 4, 1), QTime(9, 5)),
                              40,
                              300,
                              7,
                              u"KLAS-5"_s};
        QVERIFY(WriteBytes(folder.filePath(u"KLAS-5"_s), Cp1251Lines({run.LogLine()})));
        const TJournal journal = ReadJournal(folder.path());
        const QString pdf = out.filePath(u"names.pdf"_s);
        QVERIFY(TClassSheet::Write(pdf, journal, AllRuns(journal)));
        const QString text = PageText(pdf, 1);
        QVERIFY2(text.contains(u"Клас <i>8А</i>"_s), qPrintable(text));
        QVERIFY2(HasRow(text, run), qPrintable(text));
    }

    void nothing_to_write_fails_with_a_reason() {
        QTemporaryDir out;
        QString error;
        QVERIFY(!TClassSheet::Write(out.filePath(u"none.pdf"_s), TJournal{}, {}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(out.filePath(u"none.pdf"_s)));
    }

    // The numbers go on from page to page, so that a teacher can say "row 57".
    void rows_are_numbered_on_across_pages() {
        QTemporaryDir folder, out;
        const TJournal journal = LongClass(folder.path(), 130);
        const QString pdf = out.filePath(u"long.pdf"_s);
        QVERIFY(TClassSheet::Write(pdf, journal, AllRuns(journal)));
        QCOMPARE(Pages(pdf), 3);
        QList<int> numbers;
        const QRegularExpression row(u"^\\s*(\\d+)\\s+Вучань \\d+"_s,
                                     QRegularExpression::MultilineOption);
        for (int page = 1; page <= 3; ++page) {
            auto found = row.globalMatch(PageText(pdf, page));
            while (found.hasNext()) numbers << found.next().captured(1).toInt();
        }
        QList<int> expected(130);
        std::iota(expected.begin(), expected.end(), 1);
        QCOMPARE(numbers, expected);
    }

    // pdftotext's box of a DejaVu Sans word is 1.15 times the font's size: 9.2 points for 8 pt.
    void no_text_prints_under_8_points_on_a4_data() {
        QTest::addColumn<int>("pupils");
        QTest::newRow("a class on one page, with its chart") << 9;
        QTest::newRow("a class over three pages, rows at their smallest") << 130;
    }

    void no_text_prints_under_8_points_on_a4() {
        QFETCH(int, pupils);
        QTemporaryDir folder, out;
        const TJournal journal = LongClass(folder.path(), pupils);
        const QString pdf = out.filePath(u"sizes.pdf"_s);
        QVERIFY(TClassSheet::Write(pdf, journal, AllRuns(journal)));
        const QList<double> heights = WordHeights(pdf);
        QVERIFY(heights.size() > pupils * 6);
        const double smallest = *std::min_element(heights.begin(), heights.end());
        QVERIFY2(smallest >= 9.2 - 0.01, qPrintable(QString::number(smallest / 1.15) + u" pt"_s));
    }
};

QTEST_MAIN(TestClassSheet)
#include "test_class_sheet.moc"
