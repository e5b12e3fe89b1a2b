// The exports: the CSV read back equals the class table; the workbook unzipped holds its two
// sheets with the table's and the statistics' cells.

#include <QProcess>
#include <QXmlStreamReader>
#include <QtTest>

#include "journal/lib/export.h"
#include "journal_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// RFC 4180 read back: fields split at commas outside quotes, "" inside quotes as one ".
QList<QStringList> ReadCsv(const QString& text, bool& wellFormed) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    wellFormed = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            wellFormed = wellFormed && field.isEmpty();
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << field;
            field.clear();
            rows << row;
            row.clear();
            ++i;
        } else {
            wellFormed = wellFormed && c != u'\n' && c != u'\r';
            field += c;
        }
    }
    wellFormed = wellFormed && !quoted && field.isEmpty() && row.isEmpty();
    return rows;
}

QByteArray Unzipped(const QString& archive, const QString& member) {
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, archive, member});
    if (!unzip.waitForFinished(30'000) || unzip.exitCode() != 0) return {};
    return unzip.readAllStandardOutput();
}

// A sheet's cells by reference ("B2"), shared strings resolved.
QHash<QString, QString> Cells(const QByteArray& sheet, const QStringList& shared) {
    QHash<QString, QString> cells;
    QXmlStreamReader xml(sheet);
    QString ref;
    QString type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"c"_s) {
            ref = xml.attributes().value(u"r"_s).toString();
            type = xml.attributes().value(u"t"_s).toString();
        } else if (xml.name() == u"v"_s) {
            const QString value = xml.readElementText();
            cells[ref] = type == u"s"_s ? shared.value(value.toInt()) : value;
        }
    }
    return cells;
}

QStringList SharedStrings(const QByteArray& xmlText) {
    QStringList strings;
    QXmlStreamReader xml(xmlText);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t"_s) strings << xml.readElementText();
    }
    return strings;
}

}  // namespace

class TestJournalExport : public QObject {
    Q_OBJECT

  private:
    TSmallLesson lesson_;
    QTemporaryDir folder_;
    QTemporaryDir out_;
    TJournal journal_;

  private slots:
    void initTestCase() {
        // Names with what CSV must quote: a comma, a quotation mark.
        lesson_.runs[1].studentLine = u"Іваноў, Ілья \"Ілюша\" (8А)"_s;
        lesson_.protocol.clear();
        QVERIFY(lesson_.WriteTo(folder_.path()));
        journal_ = ReadJournal(folder_.path());
        QCOMPARE(journal_.runs.size(), 4);
    }

    void csv_read_back_equals_the_table() {
        const QByteArray bytes = CsvBytes(journal_, AllRuns(journal_));
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        bool wellFormed = false;
        const QList<QStringList> rows = ReadCsv(QString::fromUtf8(bytes.mid(3)), wellFormed);
        QVERIFY(wellFormed);
        QCOMPARE(rows.size(), 1 + journal_.runs.size());
        QCOMPARE(rows[0], CsvHeader());
        QCOMPARE(rows[0].size(), 11);
        // By class, pupil and date; the pupil's latest run marked, and how each ended.
        const QList<int> order = RegisterOrder(journal_, AllRuns(journal_));
        QCOMPARE(order, (QList<int>{1, 0, 2, 3}));
        for (int i = 0; i < journal_.runs.size(); ++i) {
            const TJournalRun& run = journal_.runs[order[i]];
            const QStringList& row = rows[i + 1];
            QCOMPARE(row.size(), 11);
            QCOMPARE(row[0], run.className);
            QCOMPARE(row[1], run.pupil);
            QCOMPARE(row[2], run.when.toString(u"yyyy-MM-dd HH:mm"_s));
            QCOMPARE(row[3].toInt(), run.points);
            QCOMPARE(row[4], u"66"_s);
            QCOMPARE(row[5].toInt(), run.seconds);
            QCOMPARE(row[6], u"600"_s);
            QCOMPARE(row[7].toInt(), run.mark);
            QCOMPARE(row[8], u"KLAS-1"_s);
            QCOMPARE(row[9].isEmpty(), order[i] == 0);
            QCOMPARE(row[10], JournalEndingText(run.ending));
        }
        QCOMPARE(rows[2][2], u"2026-03-05 09:07"_s);
        QCOMPARE(rows[1][1], u"Іваноў, Ілья \"Ілюша\""_s);

        const QString path = out_.filePath(u"8А.csv"_s);
        QVERIFY(WriteCsv(path, journal_, {0, 2}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), CsvBytes(journal_, {0, 2}));
    }

    void xlsx_holds_both_sheets() {
        const QString path = out_.filePath(u"журнал.xlsx"_s);
        const TTaskStatistics statistics = CountTasks(journal_, AllRuns(journal_));
        QString error;
        QVERIFY2(WriteXlsx(path, journal_, AllRuns(journal_), statistics, &error),
                 qPrintable(error));

        const QByteArray workbook = Unzipped(path, u"xl/workbook.xml"_s);
        QVERIFY(workbook.contains("<sheet name=\"Вынікі\""));
        QVERIFY(workbook.contains("<sheet name=\"Тэмы\""));
        const QStringList shared = SharedStrings(Unzipped(path, u"xl/sharedStrings.xml"_s));
        const auto table = Cells(Unzipped(path, u"xl/worksheets/sheet1.xml"_s), shared);
        const QStringList header = CsvHeader();
        const QString columns = u"ABCDEFGHIJK"_s;
        for (int c = 0; c < header.size(); ++c) QCOMPARE(table[columns[c] + u"1"_s], header[c]);
        const QList<int> rowOrder = RegisterOrder(journal_, AllRuns(journal_));
        for (int i = 0; i < journal_.runs.size(); ++i) {
            const TJournalRun& run = journal_.runs[rowOrder[i]];
            const QString row = QString::number(i + 2);
            QCOMPARE(table[u"A"_s + row], run.className);
            QCOMPARE(table[u"B"_s + row], run.pupil);
            QCOMPARE(table[u"D"_s + row].toInt(), run.points);
            QCOMPARE(table[u"E"_s + row], u"66"_s);
            QCOMPARE(table[u"F"_s + row].toInt(), run.seconds);
            QCOMPARE(table[u"H"_s + row].toInt(), run.mark);
            QCOMPARE(table[u"I"_s + row], run.computer);
            QCOMPARE(table.value(u"J"_s + row).isEmpty(), !run.latest);
            QCOMPARE(table.value(u"K"_s + row), JournalEndingText(run.ending));
            // A spreadsheet date: days since 1899-12-30, the time as its fraction.
            const double serial = table[u"C"_s + row].toDouble();
            const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
            QCOMPARE(epoch.addSecs(qRound64(serial * 86400)), run.when);
        }
        QVERIFY(!table.contains(u"A6"_s));

        // The topics weakest first, each with its given count and share.
        const auto topics = Cells(Unzipped(path, u"xl/worksheets/sheet2.xml"_s), shared);
        const QList<int> order = TopicsWeakestFirst(statistics);
        for (int i = 0; i < order.size(); ++i) {
            const QString row = QString::number(i + 2);
            const TTaskStat& stat = statistics.topics[order[i]];
            QCOMPARE(topics[u"A"_s + row], TopicName(order[i]));
            QCOMPARE(topics[u"C"_s + row].toInt(), stat.given);
            QCOMPARE(topics[u"D"_s + row].toDouble(), stat.Share());
            QCOMPARE(topics[u"E"_s + row].toInt(), stat.all);
            QCOMPARE(topics[u"F"_s + row].toInt(), stat.part);
            QCOMPARE(topics[u"G"_s + row].toInt(), stat.none);
        }
        // Then every task kind.
        QCOMPARE(topics[u"B11"_s], TaskKindName(0));
        QCOMPARE(topics[u"B33"_s], TaskKindName(kJournalTaskKindCount - 1));
    }

    void unwritable_targets_fail_with_a_reason() {
        QString error;
        QVERIFY(!WriteXlsx(u"/proc/no-such/x.xlsx"_s, journal_, AllRuns(journal_), {}, &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QVERIFY(!WriteCsv(u"/proc/no-such/x.csv"_s, journal_, AllRuns(journal_), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJournalExport)
#include "test_journal_export.moc"
