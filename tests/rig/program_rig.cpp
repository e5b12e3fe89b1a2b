/*
 * Drives the whole program from a test the way a pupil would, with key presses, and works out the
 * file contents the test should then find. A rig first chooses its working folder, the test puts
 * input files there, and Start builds the screen flow. After that Register, Answer, FinishEarly
 * and LeaveResults carry a run from title to results, each expecting the screen the one before it
 * left in front. The expected lines are built from the same run, clock and host name that the rig
 * holds.
 */
#include "rig/program_rig.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

#include "engine/grading.h"
#include "platform/cp1251.h"
#include "platform/host_name.h"
#include "platform/number_text.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/Unit1.h"
#include "screens/questions.h"

using namespace Qt::Literals::StringLiterals;

// With a null widget Qt Test chooses the receiver itself, so the key goes wherever the keyboard
// points at that moment, even after a change of screen. The cast picks the QWidget overload over
// the QWindow one.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

void Type(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}

QByteArray Lines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += EncodeCp1251(line) + "\r\n";
    return bytes;
}

QByteArray ProtocolBlock(const QStringList& protocolLines) {
    return Lines(QStringList{QString(42, u'-')} + protocolLines + QStringList{u" "_s});
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

namespace {

// Null means the folder belongs to the caller and outlives the rig. Otherwise the QTemporaryDir
// owns a fresh folder and deletes it when destroyed.
std::unique_ptr<QTemporaryDir> MakeWorkingFolder(const TRigPlace& place) {
    if (!place.sharedFolder.isEmpty()) return nullptr;
    if (place.parentFolder.isEmpty()) return std::make_unique<QTemporaryDir>();
    return std::make_unique<QTemporaryDir>(QDir(place.parentFolder).filePath(u"volmera-XXXXXX"_s));
}

}  // namespace

// folder_ reads ownFolder_, and files reads folder_, so the members must stay declared in that
// order in the class.
TProgramRig::TProgramRig(unsigned seed, const TRigPlace& place)
    : ownFolder_(MakeWorkingFolder(place)),
      folder_(ownFolder_ ? ownFolder_->path() : place.sharedFolder),
      random(seed),
      files(folder_, place.timings) {
    if (ownFolder_ && !ownFolder_->isValid()) qFatal("the rig's working folder cannot be made");
}

QString TProgramRig::Path(const QString& name) const {
    return QDir(folder_).filePath(name);
}

bool TProgramRig::WriteFile(const QString& name, const QByteArray& bytes) {
    return WriteAll(Path(name), bytes);
}

bool TProgramRig::WriteClassList(const QString& name, const QStringList& pupils) {
    return WriteFile(name, Lines(pupils));
}

bool TProgramRig::WriteStartPictures() {
    bool saved = true;
    for (int n = 1; n <= 3; ++n) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(n * 60, 200, 90));
        // save stands before `saved` so that the remaining pictures are still written after one
        // fails.
        saved = picture.save(Path(QString::number(n) + u".Bmp"_s), "BMP") && saved;
    }
    return saved;
}

// The end watcher holds on to the flow, so the flow is made first; watching begins before the flow
// starts. Engine and the key-driven steps need this call to have been made.
void TProgramRig::Start(const QRect& screen) {
    flow = std::make_unique<TScreenFlow>(platform, bank, folder_, screen);
    end = std::make_unique<TProgramEnd>(*flow, files);
    end->Watch(*qApp);
    flow->Start();
    QApplication::setActiveWindow(&flow->Title());
}

TTestEngine& TProgramRig::Engine() {
    return flow->Test().Engine();
}

QString TProgramRig::LogPath() const {
    return Path(LogFileNameFor(host.name));
}

QString TProgramRig::ProtocolPath() const {
    return Path(TForm1::kProtocolFile);
}

// The counts are Down presses from the first entry, so 0 and 0 keep the initial choices. A failed
// check returns from this method alone, and the calling test goes on unless it looks for the
// failure.
void TProgramRig::Register(int fileDowns, int pupilDowns) {
    Moment("title");
    Press(Qt::Key_Space);
    QCOMPARE(Front(), TScreen::Registration);
    for (int i = 0; i < fileDowns; ++i) Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    for (int i = 0; i < pupilDowns; ++i) Press(Qt::Key_Down);
    Moment("registration");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    QCOMPARE(Front(), TScreen::Test);
    QVERIFY(!Engine().run.finished);
}

void TProgramRig::Answer(bool right, TMarks marks) {
    const TTaskSheet& sheet = Engine().sheet;
    Moment(sheet.answerKind == ansNumber ? "test-number" : "test-choice");
    if (sheet.answerKind == ansNumber) {
        Type(right ? FormatGeneral(sheet.correctValue) : u"-987"_s);
    } else {
        for (int row = 1; row <= sheet.optionCount; ++row) {
            // Rows on screen are shuffled, and optionOrder turns a row into its option. If row 3
            // shows option 4 and that alone has points, a right answer presses 3 and a wrong one
            // the first other row.
            const bool gains = sheet.optionPoints[sheet.optionOrder[row]] > 0;
            if (gains == right) {
                Press(Qt::Key(Qt::Key_0 + row));
                // Stops after one mark for a single-choice task or when asked for the first only;
                // otherwise every matching row is marked.
                if (sheet.answerKind == ansOne || marks == TMarks::First) break;
            }
        }
    }
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
}

void TProgramRig::FinishEarly() {
    // Set before Escape, so that the answer is ready when the question comes up.
    TQuestionScript::Answer(TQuestionAnswer::Yes);
    Press(Qt::Key_Escape);
    QCOMPARE(Front(), TScreen::Results);
}

QStringList TProgramRig::LeaveResults() {
    Moment("results");
    // Taken while the results are still showing, before the keys leave the screen.
    const QStringList lines = flow->Results().ProtocolLines();
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Return);
    return lines;
}

QString TProgramRig::ExpectedLogLine() {
    // Reads the run as it stands now, so call it before another run begins. The time written is
    // the time used: the allowance less what is left.
    const TTestRun& run = Engine().run;
    return ResultsLogLine(run.studentLine, DateTimeText(clock.moment), run.score,
                          kTimeAllowance - run.timeLeft, run.grade);
}

QString TProgramRig::ExpectedSummaryLine() {
    const TTestRun& run = Engine().run;
    return SummaryLine(run.studentLine, DateTimeText(clock.moment), host.name, run.grade, run.score,
                       kTimeAllowance - run.timeLeft, run.language);
}
