/*
 * Checks how a computer's network name becomes the name of its log file. Fixed pairs go through
 * LogFileNameFor, covering forbidden characters, names made of dots, an embedded NUL and the
 * length limit. The running machine's own name, taken from SystemHostInfo, is then used to create
 * a real file. The NUL rows also fix an order: the name is cut there before it is tested for being
 * empty or a dot name.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/host_name.h"

class TestHostName : public QObject {
    Q_OBJECT

  private slots:
    void logFileName_data();
    void logFileName();
    void ownNameMakesFileInDirectory();
#ifdef Q_OS_WIN
    void windowsNameIsTheComputerName();
#endif
};

void TestHostName::logFileName_data() {
    QTest::addColumn<QString>("networkName");
    QTest::addColumn<QString>("fileName");

    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("plain") << "PC-12"
                           << "PC-12";
    QTest::newRow("cyrillic") << QStringLiteral("Клас-3.школа") << QStringLiteral("Клас-3.школа");
    QTest::newRow("three dots stay") << "..."
                                     << "...";
    QTest::newRow("empty") << ""
                           << "localhost";
    // "." and ".." stand for directories and can't be opened as files, so their dots are replaced.
    // Three dots are an ordinary name, and "../x" keeps its dots once the slash is gone.
    QTest::newRow("dot") << "."
                         << "_";
    QTest::newRow("dot dot") << ".."
                             << "__";
    QTest::newRow("separators") << "a/b\\c"
                                << "a_b_c";
    QTest::newRow("parent path") << "../x"
                                 << ".._x";
    QTest::newRow("windows forbidden") << "a:b*c?d\"e<f>g|h"
                                       << "a_b_c_d_e_f_g_h";
    QTest::newRow("controls") << "\t\n\x01x\x1F"
                              << "___x_";
    // QStringLiteral takes the literal's full length, so the NUL and what follows reach the
    // function. A plain char literal would end at the NUL, and the row would test nothing.
    QTest::newRow("cut at nul") << QStringLiteral("pc\0/rest") << "pc";
    QTest::newRow("nul first") << QStringLiteral("\0abc") << "localhost";
    QTest::newRow("dot dot before nul") << QStringLiteral("..\0x") << "__";
    QTest::newRow("259 kept") << QString(259, u'a') << QString(259, u'a');
    QTest::newRow("300 cut") << QString(300, u'a') << QString(259, u'a');
    QTest::newRow("cyrillic cut by characters") << QString(300, u'ж') << QString(259, u'ж');
    // The limit counts characters, not UTF-16 units: 258 letters and the emoji make 259 characters
    // in 260 units, and only the "b" is dropped. A cut at 259 units would leave half a pair.
    QTest::newRow("pair kept whole at the end")
        << QString(258, u'a') + emoji + u'b' << QString(258, u'a') + emoji;
    QTest::newRow("pair beyond the end") << QString(259, u'a') + emoji << QString(259, u'a');
    QTest::newRow("cut before replacing") << QString(259, u'a') + u'/' << QString(259, u'a');
}

void TestHostName::logFileName() {
    QFETCH(QString, networkName);
    QFETCH(QString, fileName);
    QCOMPARE(LogFileNameFor(networkName), fileName);
}

// The log of this very machine can be created, and lands in the working directory itself.
void TestHostName::ownNameMakesFileInDirectory() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = LogFileNameFor(SystemHostInfo().NetworkName());
    QFile file(QDir(dir.path()).filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(name));
    file.close();
    // Comparing the whole listing catches a name that opens but lands elsewhere, or is stored
    // under another spelling.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
}

#ifdef Q_OS_WIN
// Windows names the computer in COMPUTERNAME as it does for GetComputerNameA, in upper case;
// the lower-case name that gethostname gives would name another log.
void TestHostName::windowsNameIsTheComputerName() {
    const QString expected = qEnvironmentVariable("COMPUTERNAME");
    // Without this check a missing variable would look like a wrong computer name in the
    // comparison below.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(SystemHostInfo().NetworkName(), expected);
}
#endif

QTEST_GUILESS_MAIN(TestHostName)
#include "test_host_name.moc"
