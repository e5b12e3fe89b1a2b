/*
 * Checks the conversion between numbers and text in both directions. Formatting depends on the
 * default QLocale, so those tests set it with QLocale::setDefault before each call, and cleanup
 * puts the starting one back. Reading is tested without touching QLocale, with long double results
 * compared exactly. Most tests come as a pair, a _data function that fills a table and a function
 * of the same name that runs once for each row. The last two reading tests stand alone, and one of
 * them switches the C library's numeric locale and must restore it itself.
 */
#include <QLocale>
#include <QTest>
#include <clocale>
#include <cmath>
#include <cstdio>

#include "platform/number_text.h"

// Test table columns travel through QVariant, so these types must be declared as metatypes before
// addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(TFieldState)
Q_DECLARE_METATYPE(long double)

namespace {

// Hexadecimal floating-point text shows every bit, so two neighbouring values that a short decimal
// would print alike still differ in a failure message.
QByteArray Hex(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%La", v);
    return buf;
}

}  // namespace

class TestNumberText : public QObject {
    Q_OBJECT

  private slots:
    void cleanup();
    void decimalSeparator_data();
    void decimalSeparator();
    void formatGeneral_data();
    void formatGeneral();
    void readTypedNumber_data();
    void readTypedNumber();
    void readKeepsExtendedPrecision();
    void readIgnoresProcessLocale();

  private:
    // A default-constructed QLocale takes the default in force at that moment, which is before a
    // test has changed it.
    const QLocale startLocale_;
};

// Qt Test calls this after every data row, also when a check failed and returned early, so a
// locale set by one row does not leak into the next.
void TestNumberText::cleanup() {
    QLocale::setDefault(startLocale_);
}

void TestNumberText::decimalSeparator_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QChar>("separator");
    QTest::newRow("be_BY") << "be_BY" << QChar(u',');
    QTest::newRow("ru_RU") << "ru_RU" << QChar(u',');
    QTest::newRow("C") << "C" << QChar(u'.');
    QTest::newRow("en_US") << "en_US" << QChar(u'.');
}

void TestNumberText::decimalSeparator() {
    QFETCH(QString, locale);
    QFETCH(QChar, separator);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(DecimalSeparator(), separator);
}

// Each row is checked on a comma locale as written and on a point locale with '.' for ','.
void TestNumberText::formatGeneral_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is 0.30000000000000004 as a double,
    // yet must show as 0,3.
    QTest::newRow("202 * 0.3") << 202 * 0.3 << "60,6";
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0,3";
    QTest::newRow("0.2") << 0.2 << "0,2";
    QTest::newRow("101.5") << 101.5 << "101,5";
    QTest::newRow("3.6") << 3.6 << "3,6";
    QTest::newRow("78.2") << 78.2 << "78,2";
    QTest::newRow("negative") << -78.2 << "-78,2";
    QTest::newRow("negative small") << -0.05 << "-0,05";
    QTest::newRow("zero") << 0.0 << "0";
    // The sign of a negative zero must not reach the text.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("whole") << 100.0 << "100";
    QTest::newRow("negative whole") << -42.0 << "-42";
    // Group separators must stay out: in en_US style this value would otherwise read 1,234,567.5.
    QTest::newRow("no grouping") << 1234567.5 << "1234567,5";
    QTest::newRow("1/3") << 1.0 / 3 << "0,333333333333333";
    QTest::newRow("2/3 rounds") << 2.0 / 3 << "0,666666666666667";
    QTest::newRow("15 digits") << 12345678901234.5 << "12345678901234,5";
    QTest::newRow("16th digit rounds") << 1.0000000000000002 << "1";
    QTest::newRow("largest fixed") << 999999999999999.0 << "999999999999999";
    QTest::newRow("1e14") << 1e14 << "100000000000000";
    QTest::newRow("1e15") << 1e15 << "1E15";
    // The choice of notation has to follow the rounding: this value is below 1e15, but at 15
    // digits it becomes 1E15 and no longer fits the fixed form.
    QTest::newRow("rounds up into 1e15") << 999999999999999.9 << "1E15";
    QTest::newRow("1.5e20") << 1.5e20 << "1,5E20";
    QTest::newRow("-1.5e20") << -1.5e20 << "-1,5E20";
    // Rounding to 15 digits goes upwards here, so the text names a number slightly above the
    // largest double.
    QTest::newRow("max") << 1.7976931348623157e308 << "1,79769313486232E308";
    // The fixed form reaches down to 1e-5; the smaller values below switch to an exponent written
    // without padding zeros.
    QTest::newRow("1e-5 is fixed") << 1e-5 << "0,00001";
    QTest::newRow("1.2345e-5") << 1.2345e-5 << "0,000012345";
    QTest::newRow("just below 1e-5 rounds up") << 0.0000099999999999999999 << "0,00001";
    QTest::newRow("1e-6") << 1e-6 << "1E-6";
    QTest::newRow("-2.5e-7") << -2.5e-7 << "-2,5E-7";
    QTest::newRow("9.99e-6") << 9.99e-6 << "9,99E-6";
    QTest::newRow("1e-100") << 1e-100 << "1E-100";
    QTest::newRow("denormal") << 4.9406564584124654e-324 << "4,94065645841247E-324";
}

void TestNumberText::formatGeneral() {
    QFETCH(double, value);
    QFETCH(QString, text);
    for (const char* name : {"be_BY", "ru_RU"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        QCOMPARE(FormatGeneral(value), text);
    }
    // QString::replace changes the string in place, so it works on a copy of the fetched text.
    const QString pointText = QString(text).replace(u',', u'.');
    for (const char* name : {"C", "en_US"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        QCOMPARE(FormatGeneral(value), pointText);
    }
}

void TestNumberText::readTypedNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TFieldState>("state");
    QTest::addColumn<long double>("value");

    const auto number = TFieldState::Number;
    QTest::newRow("whole") << "5" << number << 5.0L;
    QTest::newRow("minus") << "-5" << number << -5.0L;
    QTest::newRow("plus") << "+5" << number << 5.0L;
    // Both marks are accepted without a locale being set, so 12.25 and 12,25 give the same value.
    QTest::newRow("point") << "12.25" << number << 12.25L;
    QTest::newRow("comma") << "12,25" << number << 12.25L;
    QTest::newRow("leading mark") << ".5" << number << 0.5L;
    QTest::newRow("leading comma") << "-,5" << number << -0.5L;
    QTest::newRow("trailing mark") << "5." << number << 5.0L;
    QTest::newRow("leading zeros") << "007" << number << 7.0L;
    QTest::newRow("blanks around") << " \t 3,5\t  " << number << 3.5L;
    QTest::newRow("sign after blanks") << "  -2" << number << -2.0L;
    QTest::newRow("exponent") << "1e3" << number << 1000.0L;
    QTest::newRow("capital exponent") << "2,5E+2" << number << 250.0L;
    QTest::newRow("negative exponent") << "1.5e-3" << number << 1.5e-3L;
    QTest::newRow("mark then exponent") << "-.5e1" << number << -5.0L;
    QTest::newRow("zeros in exponent") << "1e0005" << number << 1e5L;
    QTest::newRow("0.1 in extended") << "0,1" << number << 0.1L;
    QTest::newRow("many digits") << "123456789012345678901234567890" << number
                                 << 123456789012345678901234567890.0L;
    // Above the range of double (about 1.8e308), so this row needs a long double with a wider
    // exponent.
    QTest::newRow("beyond double") << "1e400" << number << 1e400L;
    // Too small a number is still a number and reads as zero, whereas the overflowing 1e99999
    // further down is unreadable.
    QTest::newRow("underflow") << "1e-99999" << number << 0.0L;

    const auto empty = TFieldState::Empty;
    QTest::newRow("nothing") << "" << empty << 0.0L;
    QTest::newRow("space") << " " << empty << 0.0L;
    QTest::newRow("blanks") << "\t \t" << empty << 0.0L;
    // One blank followed by a minus counts as empty, while "-", "  -" and " - " are unreadable.
    QTest::newRow("space minus") << " -" << empty << 0.0L;

    const auto bad = TFieldState::Unreadable;
    // Each text also serves as its row's name. The last one shows that a line feed is not skipped
    // as spaces and tabs are.
    for (const char* text :
         {"-",    "+",     "  -",  " - ",     ".",    ",",   "1.2.3", "1,2.3", "1..2",
          "1e",   "1e+",   "1e-",  "e5",      "abc",  "1 2", "--1",   "+-1",   "- 1",
          "1e5x", "1e5.5", "1e 5", "1e99999", "0x10", "inf", "nan",   "5%",    "1\n"}) {
        QTest::newRow(text) << QString::fromLatin1(text) << bad << 0.0L;
    }
    // Unicode classes these as digits or a space, so a reader built on QChar::isDigit or isSpace
    // would let them through; only the ASCII forms count.
    QTest::newRow("full-width digit") << QStringLiteral("１") << bad << 0.0L;
    QTest::newRow("arabic-indic digit") << QStringLiteral("\u0661") << bad << 0.0L;
    QTest::newRow("no-break space") << QStringLiteral("\u00A05") << bad << 0.0L;
    QTest::newRow("arabic decimal mark") << QStringLiteral("1\u066B5") << bad << 0.0L;
}

void TestNumberText::readTypedNumber() {
    QFETCH(QString, text);
    QFETCH(TFieldState, state);
    QFETCH(long double, value);
    const TTypedNumber read = ReadTypedNumber(text);
    QCOMPARE(read.state, state);
    // For the other states the table's 0.0L is a filler, and the value that came back is not
    // checked.
    if (state == TFieldState::Number) {
        // The plain == allows no tolerance, so a result that passed through double on its way,
        // such as 0,1, would fail where long double is wider.
        QVERIFY2(read.value == value, Hex(read.value) + " != " + Hex(value));
    }
}

// The scoring bands compare the answer in extended precision: 0.75 - 0.7 must be 0.05 there,
// while in doubles it falls just short of it.
void TestNumberText::readKeepsExtendedPrecision() {
    const TTypedNumber read = ReadTypedNumber(u"0.7");
    QCOMPARE(read.state, TFieldState::Number);
    QVERIFY2(read.value == 0.7L, Hex(read.value));
    // Guards against parsing as double and widening afterwards: the double nearest to 0.7 is a
    // different number from 0.7L.
    QVERIFY(read.value != static_cast<long double>(0.7));
    QCOMPARE(static_cast<double>(std::fabs(0.75L - read.value)), 0.05);
    QVERIFY(0.75 - 0.7 != 0.05);  // the fault the extended value avoids
}

// The C library's own numeric locale must not decide what "0.7" means.
void TestNumberText::readIgnoresProcessLocale() {
    // With a null name setlocale only asks for the current setting. The answer is copied because a
    // later setlocale call may overwrite the returned string.
    const QByteArray saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* commaLocale = nullptr;
    // Names as the C libraries of Linux and of Windows know them.
    for (const char* name : {"be_BY.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8",
                             "Belarusian_Belarus.1251", "Russian_Russia.1251"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            commaLocale = name;
            break;
        }
    }
    // Leaving here needs no restore, since no setlocale call in the loop succeeded.
    if (!commaLocale) QSKIP("no C library locale with a decimal comma is installed");
    const TTypedNumber point = ReadTypedNumber(u"0.7");
    const TTypedNumber comma = ReadTypedNumber(u"2,5e1");
    // Restored before the checks, because a failing QVERIFY2 returns at once and cleanup resets
    // only the QLocale default.
    std::setlocale(LC_NUMERIC, saved.constData());
    QVERIFY2(point.value == 0.7L, Hex(point.value));
    QVERIFY2(comma.value == 25.0L, Hex(comma.value));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestNumberText)
#include "test_number_text.moc"
