#pragma once
// Root may read and write everything, so a test row about permissions runs again in a copy of its
// own test program as the plain user "nobody", in a directory that user can enter (the build tree
// may not be one), and takes over that copy's verdict.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

constexpr uid_t kNobody = 65534;

inline void RunRowAsPlainUser() {
    using namespace Qt::StringLiterals;
    QTemporaryDir place(QDir::tempPath() + u"/volmera-plain-XXXXXX"_s);
    QVERIFY(place.isValid());
    QVERIFY(::chmod(QFile::encodeName(place.path()).constData(), 0755) == 0);
    const QString copy =
        place.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0755) == 0);
    const QString home = place.filePath(u"home"_s);
    QVERIFY(QDir().mkdir(home));
    QVERIFY(::chown(QFile::encodeName(home).constData(), kNobody, kNobody) == 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"TMPDIR"_s, home);
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(home);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString id = QString::number(kNobody);
    child.start(u"setpriv"_s, {u"--reuid="_s + id, u"--regid="_s + id, u"--clear-groups"_s, copy,
                               QString::fromLatin1(QTest::currentTestFunction()) + u':' +
                                   QString::fromLatin1(QTest::currentDataTag())});
    QVERIFY2(child.waitForStarted(), "setpriv did not start");
    QVERIFY(child.waitForFinished(120'000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
    // initTestCase, the row and cleanupTestCase
    QVERIFY2(output.contains("Totals: 3 passed, 0 failed"), output.constData());
}
