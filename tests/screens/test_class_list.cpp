/*
 * Checks how the bytes of a class list become lines, how a chosen entry and a file label become
 * the pupil's text, and which files of a folder count as class lists. Parsing is checked on bytes
 * in memory, through tables of encodings and line ends; reading and listing use real files in
 * temporary folders. Each test builds its own input, so none depends on another having run.
 */
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/cp1251.h"
#include "screens/class_list.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The text as Notepad saves it as "Unicode" (little endian) or "Unicode big endian": the byte
// order mark, then the code units.
QByteArray Utf16(QStringView text, QSysInfo::Endian order) {
    QByteArray bytes;
    // Goes by code units, so a character beyond the BMP is written as two units, each in the given
    // byte order. Б, U+0411, becomes 11 04 in little endian and 04 11 in big endian. An empty text
    // still gives the two bytes of the mark.
    for (const QChar unit : QString(QChar(0xFEFF)) + text.toString()) {
        const char high = char(unit.unicode() >> 8);
        const char low = char(unit.unicode() & 0xFF);
        bytes.append(order == QSysInfo::LittleEndian ? low : high);
        bytes.append(order == QSysInfo::LittleEndian ? high : low);
    }
    return bytes;
}

}  // namespace

// Qt Test runs the private slots as tests; a slot ending in _data only fills the table, and its
// partner then runs once per row.
class TestClassList : public QObject {
    Q_OBJECT

  private slots:
    void parsesLines_data();
    void parsesLines();
    void undecodableUtf8FallsBackToCp1251ByteForByte();
    void readsFileAndReportsUnopenable();
    void composesPupilText_data();
    void composesPupilText();
    void listsClassFiles();
};

void TestClassList::parsesLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("CR LF") << "a\r\nb\r\n"_ba << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("LF") << "a\nb\n"_ba << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("lone CR dropped") << "a\rb\n"_ba << QStringList{u"ab"_s};
    // The dropped CR still begins a line, so a second, empty entry appears, where "a\n" alone
    // gives one.
    QTest::newRow("lone CR as the whole line") << "a\n\r"_ba << QStringList{u"a"_s, u""_s};
    // The literal is split after \x1A because b is a hex digit and would otherwise be read as part
    // of the escape.
    QTest::newRow("Ctrl+Z at a line start ends") << "a\n\x1A"
                                                    "b\nc\n"_ba
                                                 << QStringList{u"a"_s};
    QTest::newRow("Ctrl+Z first byte") << "\x1A"
                                          "a\n"_ba
                                       << QStringList{};
    QTest::newRow("Ctrl+Z mid-line kept") << "a\x1A"
                                             "b\nc"_ba
                                          << QStringList{
                                                 u"a\x1A"
                                                 "b"_s,
                                                 u"c"_s};
    // The CR leaves no character but still counts as the line's first, so the Ctrl+Z after it is
    // kept as text.
    QTest::newRow("Ctrl+Z after a dropped CR is mid-line")
        << "\r\x1A\n"_ba << QStringList{u"\x1A"_s};
    QTest::newRow("no final line end") << "a\nb"_ba << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("final line end adds no entry") << "a\n"_ba << QStringList{u"a"_s};
    QTest::newRow("empty lines kept")
        << "\na\n\n\nb\n\n"_ba << QStringList{u""_s, u"a"_s, u""_s, u""_s, u"b"_s, u""_s};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("blanks and dots kept")
        << EncodeCp1251(u"  Іваноў І. І. \r\n") << QStringList{u"  Іваноў І. І. "_s};
    QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF"
                                       "Ann\nБорис\n"_ba
                                    << QStringList{u"Ann"_s, u"Борис"_s};
    // ASCII letters read the same in both encodings, so only the mark tells them apart here: taken
    // as cp1251, its three bytes would show up as characters before Ann.
    QTest::newRow("ASCII after a BOM is still UTF-8 without the BOM") << "\xEF\xBB\xBF"
                                                                         "Ann"_ba
                                                                      << QStringList{u"Ann"_s};
    // Only the mark at the start of the file is removed; the same three bytes at the start of the
    // second line stay as U+FEFF.
    QTest::newRow("a line of UTF-8 may start with U+FEFF") << "\xEF\xBB\xBF"
                                                              "Ann\n\xEF\xBB\xBF\xD0\x91\n"_ba
                                                           << QStringList{u"Ann"_s, u"\uFEFFБ"_s};
    QTest::newRow("UTF-8 without BOM")
        << u"Пятроў Пётр\r\nЎладзімір"_s.toUtf8() << QStringList{u"Пятроў Пётр"_s, u"Ўладзімір"_s};
    // These bytes cannot be UTF-8: П is CF, which needs a continuation byte after it, but я is FF.
    QTest::newRow("cp1251 Cyrillic") << EncodeCp1251(u"Пятроў Пётр\r\nЎладзімір\r\n")
                                     << QStringList{u"Пятроў Пётр"_s, u"Ўладзімір"_s};
    for (const auto order : {QSysInfo::LittleEndian, QSysInfo::BigEndian}) {
        const char* endian = order == QSysInfo::LittleEndian ? "LE" : "BE";
        // The reference return type must be spelled out: a deduced one would copy the QTestData,
        // which cannot be copied.
        const auto row = [endian](const char* what) -> QTestData& {
            return QTest::addRow("UTF-16 %s: %s", endian, what);
        };
        row("Cyrillic with CR LF, a spreadsheet's Unicode text")
            << Utf16(u"Пятроў Пётр\tЎ\r\nІваноў\r\n", order)
            << QStringList{u"Пятроў Пётр\tЎ"_s, u"Іваноў"_s};
        row("no final line end, empty lines kept")
            << Utf16(u"\nАння\n\nБ", order) << QStringList{u""_s, u"Ання"_s, u""_s, u"Б"_s};
        row("lone CR dropped") << Utf16(u"а\rб\n", order) << QStringList{u"аб"_s};
        row("Ctrl+Z at a line start ends, mid-line kept")
            << Utf16(u"а\x1Aб\n\x1Aв\n", order) << QStringList{u"а\x1Aб"_s};
        // Guards against splitting by bytes: in little endian U+0A0D is stored as 0D 0A, and in
        // big endian U+0D0A is. Line ends and Ctrl+Z have to be looked for among whole units.
        row("a unit whose byte is LF is no line end")
            << Utf16(u"\u0A0D\u0D0A\u1A0A", order) << QStringList{u"\u0A0D\u0D0A\u1A0A"_s};
        row("a line may start with U+FEFF")
            << Utf16(u"а\n\uFEFFб", order) << QStringList{u"а"_s, u"\uFEFFб"_s};
        row("a character beyond the BMP") << Utf16(u"Ян 😀\n", order) << QStringList{u"Ян 😀"_s};
        row("only the mark") << Utf16(u"", order) << QStringList{};
    }
    // The length 6 is given because the literal holds zero bytes, at which a plain C string would
    // end. The units are DC00, a low surrogate with no high one before it, then LF, then D800 with
    // nothing after it.
    QTest::newRow("UTF-16 BE: a lone surrogate reads as a replacement character")
        << Utf16(u"а", QSysInfo::BigEndian) + QByteArray("\xDC\x00\x00\n\xD8\x00", 6)
        << QStringList{u"а\uFFFD"_s, QString(QChar::ReplacementCharacter)};
    QTest::newRow("UTF-16 LE: an odd byte alone reads as a replacement character")
        << Utf16(u"", QSysInfo::LittleEndian) + "b"
        << QStringList{QString(QChar::ReplacementCharacter)};
    QTest::newRow("UTF-16 LE: an odd last byte reads as a replacement character")
        << Utf16(u"а\n", QSysInfo::LittleEndian) + "b"
        << QStringList{u"а"_s, QString(QChar::ReplacementCharacter)};
    const QByteArray utf8Line = u"Борис"_s.toUtf8();
    // Борис alone is valid UTF-8, but Ева in cp1251 starts C5 E2, which is not. The choice is made
    // for the whole file, so the first line's ten bytes come out as ten cp1251 characters.
    QTest::newRow("one byte that is not UTF-8 makes the whole file cp1251")
        << utf8Line + "\n" + EncodeCp1251(u"Ева") << QStringList{DecodeCp1251(utf8Line), u"Ева"_s};
}

void TestClassList::parsesLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const TClassList list = ParseClassList(bytes);
    // Holds for the empty file too: having no lines is not the same as failing to open.
    QVERIFY(list.opened);
    QCOMPARE(list.lines, lines);
}

void TestClassList::undecodableUtf8FallsBackToCp1251ByteForByte() {
    QByteArray bytes;
    // The run starts with 80, a continuation byte with no lead, so it is not UTF-8. It has no CR,
    // LF or Ctrl+Z, hence the single line.
    for (int b = 0x80; b <= 0xFF; ++b) bytes.append(char(b));
    const TClassList list = ParseClassList(bytes);
    QCOMPARE(list.lines.size(), 1);
    QCOMPARE(list.lines.first(), DecodeCp1251(bytes));
    QByteArray expected = bytes;
    expected[0x98 - 0x80] = '?';  // the one byte without a character
    // Encoding back shows that the other 127 bytes survive the round trip unchanged.
    QCOMPARE(EncodeCp1251(list.lines.first()), expected);
}

void TestClassList::readsFileAndReportsUnopenable() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"8А.kl"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(EncodeCp1251(u"Іваноў\r\n\r\nПятроў"));
    // Closing flushes the buffered bytes, so the read below finds the whole text.
    file.close();

    const TClassList read = ReadClassList(path);
    QVERIFY(read.opened);
    QCOMPARE(read.lines, (QStringList{u"Іваноў"_s, u""_s, u"Пятроў"_s}));

    const TClassList missing = ReadClassList(dir.filePath(u"missing.kl"_s));
    QVERIFY(!missing.opened);
    QVERIFY(missing.lines.isEmpty());

    QVERIFY(QDir(dir.path()).mkdir(u"folder.kl"_s));
    // For a folder only the absence of lines is required; opened is left unchecked.
    const TClassList folder = ReadClassList(dir.filePath(u"folder.kl"_s));
    QVERIFY(folder.lines.isEmpty());
}

void TestClassList::composesPupilText_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("fileLabel");
    QTest::addColumn<QString>("pupilText");
    QTest::addColumn<QString>("className");

    // The label carries a comma and a blank after the file name; the class is what stands before
    // its first dot, so neither reaches the text.
    QTest::newRow("number dropped") << u"12. N"_s << u"8А.kl, "_s << u"N (8А)"_s << u"8А"_s;
    QTest::newRow("class up to the first dot")
        << u"1. N"_s << u"8.А.kl, "_s << u"N (8)"_s << u"8"_s;
    QTest::newRow("nameless file gives an empty class")
        << u"1. N"_s << u".kl, "_s << u"N ()"_s << u""_s;
    QTest::newRow("empty line") << u"3. "_s << u"8А.kl, "_s << u" (8А)"_s << u"8А"_s;
    QTest::newRow("dots in the line kept")
        << u"1. Іваноў І. І."_s << u"8А.kl, "_s << u"Іваноў І. І. (8А)"_s << u"8А"_s;
    // Only one blank goes with the number: of the two after "10." the second stays, and the one
    // after Ann stands beside the blank before the bracket.
    QTest::newRow("blanks in the line kept")
        << u"10.  Ann "_s << u"8А.kl, "_s << u" Ann  (8А)"_s << u"8А"_s;
}

void TestClassList::composesPupilText() {
    QFETCH(QString, entry);
    QFETCH(QString, fileLabel);
    QFETCH(QString, pupilText);
    QFETCH(QString, className);
    QCOMPARE(PupilText(entry, fileLabel), pupilText);
    QCOMPARE(ClassName(fileLabel), className);
}

void TestClassList::listsClassFiles() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto touch = [&](const QString& name) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    };
    // Three names must be left out: .a.kl starts with a dot, a.klx has a longer extension, and kl
    // has no dot at all. X.KL counts despite its capitals.
    for (const QString& name : {u"b.kl"_s, u"X.KL"_s, u"A.kl"_s, u".a.kl"_s, u"a.klx"_s, u"kl"_s,
                                u"8А.kl"_s, u"read-only.kl"_s})
        touch(name);
    QVERIFY(QFile::setPermissions(dir.filePath(u"read-only.kl"_s), QFile::ReadOwner));
    // A folder with a fitting name must not be listed as a class file.
    QVERIFY(QDir(dir.path()).mkdir(u"d.kl"_s));

    // The order ignores case: comparing by character code would put X.KL before b.kl.
    QCOMPARE(ClassListFiles(dir.path()),
             (QStringList{u"8А.kl"_s, u"A.kl"_s, u"b.kl"_s, u"read-only.kl"_s, u"X.KL"_s}));
    QVERIFY(ClassListFiles(dir.filePath(u"missing"_s)).isEmpty());
}

// Supplies main(). The class is declared in a source file, so its generated meta-object code has
// to be included after it.
QTEST_MAIN(TestClassList)
#include "test_class_list.moc"
