// Which results-log lines the results service takes: one line as grading writes it, after a
// pupil's name of any length, and nothing else.
#include <QtTest>

#include "platform/append_service.h"
#include "platform/cp1251.h"

using namespace Qt::Literals::StringLiterals;

// Each check reads BlockFault's answer by emptiness alone: an empty fault means the block is
// taken. The wording of a refusal can therefore change without touching these tests.
class TestBlockShape : public QObject {
    Q_OBJECT

  private slots:
    // Each refused row breaks a good line in one place, so a failing row points at one rule of the
    // shape.
    void a_log_line_is_taken_only_in_the_programs_shape_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("taken");
        // The tail starts at the date, with no blank before it, so a row that puts a name in front
        // must bring the blank itself.
        const QString tail = u"2026-3-5 9:7; бал:19 з 66; час:0 з 600; адзнака:3"_s;
        QTest::newRow("a run") << u"Іваноў Ілья (8А) "_s + tail << true;
        QTest::newRow("a one-letter name") << u"Я "_s + tail << true;
        QTest::newRow("the longest numbers")
            << u"Ёрш Любоў (8Б) 2026-12-31 23:59; бал:66 з 66; час:600 з 600; адзнака:10"_s << true;
        // The name itself holds a date and a score. Only the last ones belong to the run, so a
        // match that stops at the first date would refuse this line.
        QTest::newRow("a name that looks like a date")
            << u"2026-1-1 1:1; бал:1 з 66 "_s + tail << true;
        QTest::newRow("no name") << tail << false;
        QTest::newRow("only a blank for a name") << u" "_s + tail << false;
        QTest::newRow("another maximum")
            << u"Ганна (8А) 2026-3-5 9:7; бал:19 з 67; час:0 з 600; адзнака:3"_s << false;
        QTest::newRow("a three-digit score")
            << u"Ганна (8А) 2026-3-5 9:7; бал:190 з 66; час:0 з 600; адзнака:3"_s << false;
        QTest::newRow("a five-digit year")
            << u"Ганна (8А) 20261-3-5 9:7; бал:19 з 66; час:0 з 600; адзнака:3"_s << false;
        // The tail ends in mark 3, so adding "00" makes it 300; the longest mark taken above is
        // 10.
        QTest::newRow("a three-digit mark") << u"Ганна (8А) "_s + tail + u"00"_s << false;
        QTest::newRow("words after the mark") << u"Ганна (8А) "_s + tail + u" ok"_s << false;
        QTest::newRow("a mark missing")
            << u"Ганна (8А) 2026-3-5 9:7; бал:19 з 66; час:0 з 600; адзнака:"_s << false;
        // The code page has no byte for these digits, so after EncodeCp1251 they no longer reach
        // BlockFault as digits.
        QTest::newRow("Arabic-Indic digits")
            << u"Ганна (8А) 2026-3-5 9:7; бал:١٩ з 66; час:0 з 600; адзнака:3"_s << false;
    }

    void a_log_line_is_taken_only_in_the_programs_shape() {
        QFETCH(QString, line);
        QFETCH(bool, taken);
        const QByteArray block = EncodeCp1251(line) + "\r\n";
        QCOMPARE(BlockFault(block, false).isEmpty(), taken);
    }

    // Two lines, or a line not ended by CR LF, are never one run's log line.
    void a_log_block_is_one_whole_line() {
        const QByteArray line =
            EncodeCp1251(u"Ганна (8А) 2026-3-5 9:7; бал:19 з 66; час:0 з 600; адзнака:3"_s);
        // This shows that the line itself is good, so the two refusals below can only come from
        // how it is ended or repeated.
        QVERIFY(BlockFault(line + "\r\n", false).isEmpty());
        QVERIFY(!BlockFault(line + "\r\n" + line + "\r\n", false).isEmpty());
        QVERIFY(!BlockFault(line, false).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBlockShape)
#include "test_block_shape.moc"
