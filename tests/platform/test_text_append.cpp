#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/text_append.h"

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <csignal>
#endif

namespace {

const QString kLog = QStringLiteral("Protokol");

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class TestTextAppend : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void appendsExactBytes_data();
    void appendsExactBytes();
    void appendsTwiceInOrder();
    void directoryInTheWayFails();
    void fullDeviceFails();
    void failedWriteLeavesOldBytes();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString LogPath() const { return QDir(dir_->path()).filePath(kLog); }
};

void TestTextAppend::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// A null "before" means the file does not exist; a null "after" means it still must not.
void TestTextAppend::appendsExactBytes_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("after");

    const QByteArray foreign("\x00\xFF\x1A\r\nold tail", 13);
    QTest::newRow("new file, cyrillic") << QByteArray() << QStringList{QStringLiteral("Заданне 1")}
                                        << QByteArray("\xC7\xE0\xE4\xE0\xED\xED\xE5 1\r\n");
    QTest::newRow("several lines") << QByteArray() << QStringList{"a", "", QStringLiteral("№ €")}
                                   << QByteArray("a\r\n\r\n\xB9 \x88\r\n");
    QTest::newRow("foreign bytes kept")
        << foreign << QStringList{QStringLiteral("Ўў"), QStringLiteral("\U0001F600")}
        << foreign + "\xA1\xA2\r\n?\r\n";
    QTest::newRow("existing empty file")
        << QByteArray("") << QStringList{"x"} << QByteArray("x\r\n");
    QTest::newRow("no lines, no file") << QByteArray() << QStringList{} << QByteArray();
    QTest::newRow("no lines, file as it was") << foreign << QStringList{} << foreign;
}

void TestTextAppend::appendsExactBytes() {
    QFETCH(QByteArray, before);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, after);
    if (!before.isNull()) QVERIFY(WriteFile(LogPath(), before));

    QVERIFY(FileAppender(dir_->path()).AppendLines(kLog, lines));

    QCOMPARE(QFileInfo::exists(LogPath()), !after.isNull());
    if (!after.isNull()) QCOMPARE(ReadAll(LogPath()), after);
}

void TestTextAppend::appendsTwiceInOrder() {
    FileAppender appender(dir_->path());
    QVERIFY(appender.AppendLines(kLog, {"1"}));
    QVERIFY(appender.AppendLines(kLog, {"2", "3"}));
    QCOMPARE(ReadAll(LogPath()), QByteArray("1\r\n2\r\n3\r\n"));
}

void TestTextAppend::directoryInTheWayFails() {
    QVERIFY(QDir(dir_->path()).mkdir(kLog));
    QVERIFY(!FileAppender(dir_->path()).AppendLines(kLog, {"x"}));
    QVERIFY(QFileInfo(LogPath()).isDir());
    QVERIFY(QDir(LogPath()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot));
}

void TestTextAppend::fullDeviceFails() {
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full here");
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), LogPath()));
    QVERIFY(!FileAppender(dir_->path()).AppendLines(kLog, {"x"}));
}

// A disk that fills half-way through the block: the part that got in is cut off again. The file
// size limit stands in for the full disk, and holds for root too.
void TestTextAppend::failedWriteLeavesOldBytes() {
#ifdef Q_OS_UNIX
    const QByteArray old("0123456789");
    QVERIFY(WriteFile(LogPath(), old));

    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit small = saved;
    small.rlim_cur = 64;
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    const bool ok = FileAppender(dir_->path()).AppendLines(kLog, {QString(200, u'x')});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!ok);
    QCOMPARE(ReadAll(LogPath()), old);
#else
    QSKIP("needs a file size limit");
#endif
}

QTEST_GUILESS_MAIN(TestTextAppend)
#include "test_text_append.moc"
