// Every shape a results file of the folder is found in: the pupil's line with whatever a class
// list carried, logs and Protokol re-saved by an editor in another encoding or with other line
// ends (and the test's runs appended to them after that), a log in a shape no program writes,
// and copies of a log. Each case from a folder built for it.

#include <QStringEncoder>
#include <QtTest>

#include "journal/lib/journal.h"
#include "journal_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

enum class TShape {
    AsWritten,
    LogUtf8Bom,
    LogUtf8,
    LogUtf16LeBom,
    LogUtf16BeBom,
    LogUtf16LeNoBom,
    ProtocolUtf8Bom,
    ProtocolUtf16Le,
    LogUtf16LeThenAppended,
    ProtocolUtf8ThenAppended,
    LogWithAUtf8Line,
    LfEnds,
    CrEnds,
    LogAsTabbedTable,
    LogUtf32,
    CopiedLog,
    CopyWithARunOfItsOwn,
    CopyWithAShorterName,
};

// Four runs on two computers, each with its block. The pupils' lines hold what class lists
// carry: a TAB from a spreadsheet's "Unicode text", other control characters, Ctrl+Z within
// a line, an apostrophe, a letter whose UTF-16 holds the byte of LF (U+040A Њ).
struct TLesson {
    QList<TFixtureRun> runs;

    TLesson() {
        const QString pupils[] = {u"Ян\tМар’я (8А)"_s, u"Пятрова-Његаш Ганна (8А)"_s,
                                  u"Рэдкі\x01\x1A\x7Fзнак (8Б)"_s, u"Шыла Уладзіслаў (8Б)"_s};
        for (int i = 0; i < 4; ++i)
            runs.append({pupils[i], QDateTime(QDate(2026, 3, 5), QTime(9, 10 * i), Qt::UTC), 20 + i,
                         300 + i, GradeFromScore(20 + i), i < 3 ? u"KLAS-1"_s : u"KLAS-2"_s});
    }

    QStringList Log(const QString& computer) const {
        QStringList lines;
        for (const TFixtureRun& run : runs)
            if (run.computer == computer) lines << run.LogLine();
        return lines;
    }
    QStringList Protocol() const {
        QStringList lines;
        const QString task = ChainTexts(4, 7).first();
        for (const TFixtureRun& run : runs)
            lines << BlockLines(run, {{1, task, {u"2"_s}, run.points, 3}});
        return lines;
    }
};

QByteArray Encoded(const QStringList& lines, QStringEncoder::Encoding encoding, bool bom,
                   const char* end = "\r\n") {
    QStringEncoder encoder(encoding,
                           bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    QString text;
    for (const QString& line : lines) text += line + QLatin1String(end);
    return encoder(text);
}

QByteArray WithEnds(const QStringList& lines, const char* end) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += EncodeCp1251(line) + end;
    return bytes;
}

bool Build(const QString& folder, TShape shape, const TLesson& lesson) {
    const QString log1 = folder + u"/KLAS-1"_s, log2 = folder + u"/KLAS-2"_s,
                  protocol = folder + u"/Protokol"_s;
    QByteArray one = Cp1251Lines(lesson.Log(u"KLAS-1"_s));
    QByteArray two = Cp1251Lines(lesson.Log(u"KLAS-2"_s));
    QByteArray blocks = Cp1251Lines(lesson.Protocol());
    QString extraName;
    QByteArray extra;
    using E = QStringEncoder;
    switch (shape) {
        case TShape::AsWritten:
            break;
        case TShape::LogUtf8Bom:
            one = Encoded(lesson.Log(u"KLAS-1"_s), E::Utf8, true);
            break;
        case TShape::LogUtf8:
            one = Encoded(lesson.Log(u"KLAS-1"_s), E::Utf8, false);
            break;
        case TShape::LogUtf16LeBom:
            one = Encoded(lesson.Log(u"KLAS-1"_s), E::Utf16LE, true);
            break;
        case TShape::LogUtf16BeBom:
            one = Encoded(lesson.Log(u"KLAS-1"_s), E::Utf16BE, true);
            break;
        case TShape::LogUtf16LeNoBom:
            one = Encoded(lesson.Log(u"KLAS-1"_s), E::Utf16LE, false);
            break;
        case TShape::ProtocolUtf8Bom:
            blocks = Encoded(lesson.Protocol(), E::Utf8, true);
            break;
        case TShape::ProtocolUtf16Le:
            blocks = Encoded(lesson.Protocol(), E::Utf16LE, true);
            break;
        // Re-saved by the teacher, then appended to by the test in its own encoding.
        case TShape::LogUtf16LeThenAppended: {
            const QStringList lines = lesson.Log(u"KLAS-1"_s);
            one = Encoded(lines.mid(0, 1), E::Utf16LE, true) + Cp1251Lines(lines.mid(1));
            break;
        }
        case TShape::ProtocolUtf8ThenAppended: {
            const QStringList lines = lesson.Protocol();
            const qsizetype half = lines.size() / 2;
            blocks = Encoded(lines.mid(0, half), E::Utf8, true) + Cp1251Lines(lines.mid(half));
            break;
        }
        // One line retyped in an editor that writes UTF-8.
        case TShape::LogWithAUtf8Line: {
            const QStringList lines = lesson.Log(u"KLAS-1"_s);
            one = Cp1251Lines(lines.mid(0, 1)) + Encoded(lines.mid(1, 1), E::Utf8, false) +
                  Cp1251Lines(lines.mid(2));
            break;
        }
        case TShape::LfEnds:
        case TShape::CrEnds: {
            const char* end = shape == TShape::LfEnds ? "\n" : "\r";
            one = WithEnds(lesson.Log(u"KLAS-1"_s), end);
            two = WithEnds(lesson.Log(u"KLAS-2"_s), end);
            blocks = WithEnds(lesson.Protocol(), end);
            break;
        }
        case TShape::LogAsTabbedTable: {
            // A spreadsheet's table of the log: its fields split by TABs.
            QStringList rows;
            for (QString line : lesson.Log(u"KLAS-2"_s))
                rows << line.replace(u"; "_s, u"\t"_s).replace(u" 2026"_s, u"\t2026"_s);
            two = Cp1251Lines(rows);
            break;
        }
        case TShape::LogUtf32:
            two = Encoded(lesson.Log(u"KLAS-2"_s), E::Utf32LE, false);
            break;
        case TShape::CopiedLog:
            extraName = u"KLAS-1 (копія)"_s;
            extra = one;
            break;
        case TShape::CopyWithARunOfItsOwn: {
            extraName = u"KLAS-1 (копія)"_s;
            TFixtureRun own = lesson.runs[1];
            own.when = own.when.addDays(1);
            extra = Cp1251Lines(lesson.Log(u"KLAS-1"_s).mid(0, 2) << own.LogLine());
            break;
        }
        case TShape::CopyWithAShorterName:
            extraName = u"1"_s;
            extra = one;
            break;
    }
    return WriteBytes(log1, one) && WriteBytes(log2, two) && WriteBytes(protocol, blocks) &&
           (extraName.isEmpty() || WriteBytes(folder + u'/' + extraName, extra));
}

// Each skip, with the encodings a converted file was read in.
QStringList Described(const QList<TJournalSkip>& skips) {
    QStringList parts;
    for (const TJournalSkip& s : skips)
        parts << s.file + u':' + QString::number(s.line) + u' ' + SkipReasonText(s.reason) +
                     (s.reason == TSkipReason::Converted ? u' ' + s.text : QString()) +
                     (s.damage ? u" !"_s : QString());
    return parts;
}

QString Skip(const QString& file, int line, TSkipReason reason, bool damage,
             const QString& text = {}) {
    return Described({{file, line, reason, text, damage}}).first();
}

}  // namespace

class TestJournalFiles : public QObject {
    Q_OBJECT

  private slots:
    void every_shape_is_read_data() {
        QTest::addColumn<TShape>("shape");
        QTest::addColumn<int>("runs");  // read, each with its block unless lost
        QTest::addColumn<QStringList>("skips");
        const auto converted = [](const QString& file, const QString& encodings) {
            return QStringList{Skip(file, 0, TSkipReason::Converted, false, encodings)};
        };
        const QString log = u"KLAS-1"_s, protocol = u"Protokol"_s;
        QTest::newRow("as the test writes it") << TShape::AsWritten << 4 << QStringList{};
        QTest::newRow("log in UTF-8 with BOM")
            << TShape::LogUtf8Bom << 4 << converted(log, u"UTF-8 (BOM)"_s);
        QTest::newRow("log in UTF-8") << TShape::LogUtf8 << 4 << converted(log, u"UTF-8"_s);
        QTest::newRow("log in UTF-16LE with BOM")
            << TShape::LogUtf16LeBom << 4 << converted(log, u"UTF-16LE"_s);
        QTest::newRow("log in UTF-16BE with BOM")
            << TShape::LogUtf16BeBom << 4 << converted(log, u"UTF-16BE"_s);
        QTest::newRow("log in UTF-16LE without BOM")
            << TShape::LogUtf16LeNoBom << 4 << converted(log, u"UTF-16LE"_s);
        QTest::newRow("Protokol in UTF-8 with BOM")
            << TShape::ProtocolUtf8Bom << 4 << converted(protocol, u"UTF-8 (BOM)"_s);
        QTest::newRow("Protokol in UTF-16LE")
            << TShape::ProtocolUtf16Le << 4 << converted(protocol, u"UTF-16LE"_s);
        QTest::newRow("log in UTF-16LE, the test's runs after it")
            << TShape::LogUtf16LeThenAppended << 4 << converted(log, u"UTF-16LE"_s);
        QTest::newRow("Protokol in UTF-8, the test's blocks after it")
            << TShape::ProtocolUtf8ThenAppended << 4 << converted(protocol, u"UTF-8 (BOM)"_s);
        QTest::newRow("log with a line in UTF-8")
            << TShape::LogWithAUtf8Line << 4 << converted(log, u"UTF-8"_s);
        QTest::newRow("LF line ends") << TShape::LfEnds << 4 << QStringList{};
        QTest::newRow("CR line ends") << TShape::CrEnds << 4 << QStringList{};
        // Its run is lost, so its block has no run: both are damage.
        // The four blocks are of one size; the last one starts after three.
        const int lastBlock = int(TLesson().Protocol().size()) / 4 * 3 + 1;
        QTest::newRow("log as a tabbed table")
            << TShape::LogAsTabbedTable << 3
            << QStringList{Skip(u"KLAS-2"_s, 0, TSkipReason::LogLikeFile, true),
                           Skip(u"Protokol"_s, lastBlock, TSkipReason::UnmatchedBlock, true)};
        QTest::newRow("log in UTF-32")
            << TShape::LogUtf32 << 3
            << QStringList{Skip(u"KLAS-2"_s, 0, TSkipReason::LogLikeFile, true),
                           Skip(u"Protokol"_s, lastBlock, TSkipReason::UnmatchedBlock, true)};
        QTest::newRow("a copied log")
            << TShape::CopiedLog << 4
            << QStringList{Skip(u"KLAS-1 (копія)"_s, 0, TSkipReason::Duplicate, false)};
        QTest::newRow("a copy with a run of its own")
            << TShape::CopyWithARunOfItsOwn << 5
            << QStringList{Skip(u"KLAS-1 (копія)"_s, 1, TSkipReason::Duplicate, false),
                           Skip(u"KLAS-1 (копія)"_s, 2, TSkipReason::Duplicate, false)};
        // The computer's Protokol blocks name the original, whatever the copy's name.
        QTest::newRow("a copy with a shorter name")
            << TShape::CopyWithAShorterName << 4
            << QStringList{Skip(u"1"_s, 0, TSkipReason::Duplicate, false)};
    }

    void every_shape_is_read() {
        QFETCH(TShape, shape);
        QFETCH(int, runs);
        QFETCH(QStringList, skips);
        const TLesson lesson;
        QTemporaryDir folder;
        QVERIFY(Build(folder.path(), shape, lesson));
        const TJournal journal = ReadJournal(folder.path());
        QCOMPARE(Described(journal.skips), skips);
        QCOMPARE(journal.runs.size(), runs);
        QCOMPARE(journal.Damaged(), std::any_of(journal.skips.begin(), journal.skips.end(),
                                                [](const TJournalSkip& s) { return s.damage; }));
        // Every run the lesson wrote on KLAS-1 is there, as written, with its one task; the
        // copy's names lead to the original.
        for (int i = 0; i < 3; ++i) {
            const TFixtureRun& expected = lesson.runs[i];
            const auto found =
                std::find_if(journal.runs.begin(), journal.runs.end(), [&](const TJournalRun& r) {
                    return r.studentLine == expected.studentLine && r.when == expected.when;
                });
            QVERIFY2(found != journal.runs.end(), qPrintable(expected.studentLine));
            QCOMPARE(found->sourceFile, u"KLAS-1"_s);
            QCOMPARE(found->points, expected.points);
            QVERIFY(found->block >= 0);
            QCOMPARE(journal.blocks[found->block].tasks.size(), 1);
            QCOMPARE(journal.blocks[found->block].tasks[0].points, expected.points);
            if (shape == TShape::CopiedLog)
                QCOMPARE(found->copies, QStringList{u"KLAS-1 (копія)"_s});
        }
        QCOMPARE(journal.runs[0].pupil, u"Ян\tМар’я"_s);
    }

    // What the window and the exports show as a pupil's latest run depends on what is shown:
    // a retake outside the dates chosen leaves the earlier run as the latest.
    void latest_within_what_is_shown_data() {
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QList<int>>("latest");
        // 0, 1: Ганна (8А) on 05.03 and 12.03; 2: Ганна (8Б), another pupil; 3: Ілья (8А).
        QTest::newRow("everything") << QList<int>{0, 1, 2, 3} << QList<int>{1, 2, 3};
        QTest::newRow("05.03 only") << QList<int>{0, 2, 3} << QList<int>{0, 2, 3};
        QTest::newRow("a search for Ганна") << QList<int>{0, 1, 2} << QList<int>{1, 2};
        QTest::newRow("12.03 only") << QList<int>{1} << QList<int>{1};
        QTest::newRow("nothing") << QList<int>{} << QList<int>{};
    }

    void latest_within_what_is_shown() {
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, latest);
        QList<TJournalRun> runs(4);
        const QString lines[] = {u"Ганна (8А)"_s, u"Ганна (8А)"_s, u"Ганна (8Б)"_s, u"Ілья (8А)"_s};
        const QDate days[] = {{2026, 3, 5}, {2026, 3, 12}, {2026, 3, 5}, {2026, 3, 5}};
        for (int i = 0; i < 4; ++i) {
            runs[i].studentLine = lines[i];
            SplitStudentLine(lines[i], runs[i].pupil, runs[i].className);
            runs[i].when = QDateTime(days[i], QTime(9, 0), Qt::UTC);
        }
        QCOMPARE(LatestRuns(runs, shown), latest);
        MarkLatest(runs, shown);
        for (int i = 0; i < 4; ++i) QCOMPARE(runs[i].latest, latest.contains(i));
    }
};

QTEST_GUILESS_MAIN(TestJournalFiles)
#include "test_journal_files.moc"
