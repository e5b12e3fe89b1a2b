/*
 * Compares DecodeCp1251 and EncodeCp1251 with the platform's own converter, first over the single
 * bytes and the 16-bit characters, then over fixed texts. ReferenceDecode and ReferenceEncode hide
 * which converter answers, so the sweeps are written once for both platforms. Outside Windows the
 * two share one ICU converter, which initTestCase must open before the first sweep and
 * cleanupTestCase closes after the last test. The fixed rows add whole words, lookalike
 * punctuation and surrogates, which the encoding sweep leaves out.
 */
#ifdef _WIN32
#include <windows.h>
#else
#include <unicode/ucnv.h>
#endif
#include <QTest>

#include "platform/cp1251.h"

// Our table is checked against a converter that knows the code page independently of us:
// ICU's windows-1251 on Linux, the system's code page 1251 on Windows. Both map 0x98 to U+0098;
// the program treats that byte as unassigned.
class TestCp1251 : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void decodesEveryByteAsIcu();
    void encodesEveryDecodedByteBack();
    void encodesEveryBmpCharacterAsIcuOrAsATwin();
    void twins_data();
    void twins();
    void knownText_data();
    void knownText();
    void charactersWithoutByte_data();
    void charactersWithoutByte();

  private:
    QString ReferenceDecode(char byte);
    // The reference byte for the character, or -1 when the code page has none.
    int ReferenceEncode(char16_t c);

#ifndef _WIN32
    // Owned by this object: null until initTestCase opens it, then used for both directions. ICU's
    // whole-string calls reset the converter first, so one character's conversion doesn't affect
    // the next.
    UConverter* icu_ = nullptr;
#endif
};

#ifdef _WIN32
// Windows's own converter stands in for ICU.
void TestCp1251::initTestCase() {}
void TestCp1251::cleanupTestCase() {}

QString TestCp1251::ReferenceDecode(char byte) {
    wchar_t out[4];
    const int n = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &byte, 1, out, 4);
    if (n <= 0) return QStringLiteral("<no character>");
    return QString::fromWCharArray(out, n);
}

int TestCp1251::ReferenceEncode(char16_t c) {
    const wchar_t in[1] = {wchar_t(c)};
    char out[8];
    BOOL defaulted = FALSE;
    // Without WC_NO_BEST_FIT_CHARS Windows may pick a similar character's byte, which would pass
    // here as a real mapping.
    const int n = WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, in, 1, out, sizeof out, nullptr,
                                      &defaulted);
    // The flag tells a real question mark from a replacement: U+003F gives '?' with the flag clear
    // and returns 63, while a character without a byte sets the flag and returns -1.
    if (n != 1 || defaulted) return -1;
    // Going through unsigned char keeps bytes from 0x80 up positive. 0xC0 returns 192; as a signed
    // char it would be -64, which the caller takes for "no byte".
    return static_cast<unsigned char>(out[0]);
}
#else
void TestCp1251::initTestCase() {
    UErrorCode error = U_ZERO_ERROR;
    icu_ = ucnv_open("windows-1251", &error);
    QVERIFY2(U_SUCCESS(error) && icu_, u_errorName(error));
    error = U_ZERO_ERROR;
    // ICU by default writes a substitute byte for a character it can't map. ReferenceEncode would
    // then return that byte as a real mapping; with the STOP callback the call fails and it
    // returns -1.
    ucnv_setFromUCallBack(icu_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    QVERIFY(U_SUCCESS(error));
}

void TestCp1251::cleanupTestCase() {
    ucnv_close(icu_);
}

QString TestCp1251::ReferenceDecode(char byte) {
    UChar out[4];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(icu_, out, 4, &byte, 1, &error);
    if (U_FAILURE(error)) return QStringLiteral("<ICU error>");
    return QString(reinterpret_cast<const QChar*>(out), n);
}

int TestCp1251::ReferenceEncode(char16_t c) {
    const UChar in[1] = {c};
    char out[8];
    // Must start clean on each call: ICU functions return at once when handed a failure code, so
    // one unmapped character would spoil the following ones.
    UErrorCode error = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(icu_, out, sizeof out, in, 1, &error);
    if (U_FAILURE(error) || n != 1) return -1;
    return static_cast<unsigned char>(out[0]);
}
#endif

void TestCp1251::decodesEveryByteAsIcu() {
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString ours = DecodeCp1251(QByteArrayView(&byte, 1));
        // The reference gives U+0098 for this byte, so its answer is replaced by U+FFFD, the
        // program's mark for an unassigned byte.
        const QString expected = b == 0x98 ? QString(QChar(0xFFFD)) : ReferenceDecode(byte);
        QVERIFY2(ours == expected,
                 qPrintable(QStringLiteral("byte 0x%1: U+%2, expected U+%3")
                                .arg(b, 2, 16, QChar(u'0'))
                                .arg(ours.isEmpty() ? 0 : ours[0].unicode(), 4, 16)
                                .arg(expected[0].unicode(), 4, 16)));
    }
}

void TestCp1251::encodesEveryDecodedByteBack() {
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        // 0x98 can't make the round trip: it decodes to U+FFFD, which encodes to '?'. The other
        // 255 bytes must give 255 characters and come back unchanged.
        if (b != 0x98) all.append(static_cast<char>(b));
    }
    const QString text = DecodeCp1251(all);
    QCOMPARE(text.size(), all.size());
    QCOMPARE(EncodeCp1251(text), all);
}

// A character the code page has keeps its own byte; one it lacks becomes '?' or the byte of an
// apostrophe, quotation mark, dash, hyphen or space, and nothing else.
void TestCp1251::encodesEveryBmpCharacterAsIcuOrAsATwin() {
    const QByteArray twinBytes("\x91\x92\x93\x94\"-\x96\x97 \xA0");
    // The counter is an int because a char16_t would wrap from 0xFFFF to 0 and the loop would
    // never end.
    for (int u = 0; u < 0x10000; ++u) {
        const auto c = static_cast<char16_t>(u);
        // A surrogate alone is no character, and for U+0098 the reference returns a byte that the
        // program leaves unassigned. Both have rows in charactersWithoutByte_data.
        if (QChar::isSurrogate(c) || c == 0x0098) continue;
        const int icu = ReferenceEncode(c);
        const QByteArray ours = EncodeCp1251(QStringView(&c, 1));
        // A mapped character must give exactly the reference byte. For an unmapped one the size
        // check matters, because contains() is also true for an empty array and for neighbouring
        // bytes in the list.
        const bool right = icu >= 0 ? ours == QByteArray(1, static_cast<char>(icu))
                                    : ours == "?" || (ours.size() == 1 && twinBytes.contains(ours));
        QVERIFY2(right, qPrintable(QStringLiteral("U+%1: %2, ICU's byte %3")
                                       .arg(u, 4, 16, QChar(u'0'))
                                       .arg(QString::fromLatin1(ours.toHex()))
                                       .arg(icu)));
    }
}

// Names as typed on keyboards and in spreadsheets that use these characters.
void TestCp1251::twins_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("modifier apostrophe")
        << QStringLiteral("Марʼяна") << QByteArray("\xCC\xE0\xF0\x92\xFF\xED\xE0");
    QTest::newRow("prime, acute, fullwidth")
        << QStringLiteral("′´＇") << QByteArray("\x92\x92\x92");
    QTest::newRow("right single quote stays") << QStringLiteral("’") << QByteArray("\x92");
    // All three become the plain ASCII hyphen, while the dashes in the next row keep their width
    // as 0x96 and 0x97.
    QTest::newRow("hyphen, non-breaking hyphen, minus")
        << QStringLiteral("Іваноў‐Пятроў‑Сідар−")
        << QByteArray("\xB2\xE2\xE0\xED\xEE\xA2-\xCF\xFF\xF2\xF0\xEE\xA2-\xD1\xB3\xE4\xE0\xF0-");
    QTest::newRow("figure dash, horizontal bar") << QStringLiteral("‒―") << QByteArray("\x96\x97");
    // The narrow no-break space becomes 0xA0, so it still forbids a break; the other two become
    // plain blanks. The expected literal is split because "\xA0d" would be read as one hex escape.
    QTest::newRow("thin, em and narrow no-break spaces") << QStringLiteral("a\u2009b\u2003c\u202Fd")
                                                         << QByteArray(
                                                                "a b c\xA0"
                                                                "d");
    QTest::newRow("quotation marks") << QStringLiteral("‛‟″＂") << QByteArray("\x91\x93\x94\"");
    QTest::newRow("no twin") << QStringLiteral("Zoë ✓") << QByteArray("Zo? ?");
}

// Checks encoding only: several characters share a byte here, so decoding can't give the typed
// text back.
void TestCp1251::twins() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EncodeCp1251(text), bytes);
}

void TestCp1251::knownText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x88");
    QTest::newRow("numero") << QStringLiteral("№") << QByteArray("\xB9");
    QTest::newRow("belarusian") << QStringLiteral("Ўў Іі Ёё Заданне")
                                << QByteArray(
                                       "\xA1\xA2 \xB2\xB3 \xA8\xB8 \xC7\xE0\xE4\xE0\xED\xED\xE5");
    QTest::newRow("ascii and controls") << QStringLiteral("a\r\n\t~") << QByteArray("a\r\n\t~");
    // Built by count, since a QByteArray made from the literal "\0" would be empty.
    QTest::newRow("nul") << QString(QChar(0)) << QByteArray(1, '\0');
}

void TestCp1251::knownText() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EncodeCp1251(text), bytes);
    // These rows hold only characters with a byte of their own, so the way back must be exact too.
    QCOMPARE(DecodeCp1251(bytes), text);
}

void TestCp1251::charactersWithoutByte_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("replacement char") << QStringLiteral("\uFFFD") << QByteArray("?");
    QTest::newRow("U+0098") << QStringLiteral("\u0098") << QByteArray("?");
    QTest::newRow("latin") << QStringLiteral("ä ß") << QByteArray("? ?");
    // The emoji takes two UTF-16 units but counts as one character, so four units give three
    // bytes.
    QTest::newRow("non-BMP is one ?") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("two non-BMP") << QStringLiteral("\U0001F600\U00010000") << QByteArray("??");
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + u'x' << QByteArray("?x");
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) + u'x' << QByteArray("?x");
    // In this order the halves don't form a pair, so each gets its own '?'.
    QTest::newRow("low before high") << QString(QChar(0xDE00)) + QChar(0xD83D) << QByteArray("??");
}

void TestCp1251::charactersWithoutByte() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const QByteArray encoded = EncodeCp1251(text);
    QCOMPARE(encoded, bytes);
    QVERIFY(!encoded.contains('\x1A'));
}

QTEST_GUILESS_MAIN(TestCp1251)
#include "test_cp1251.moc"
