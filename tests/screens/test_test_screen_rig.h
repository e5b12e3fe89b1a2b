#pragma once

// The test screen inside a stand-in title window, with the system, the flow and the results
// screen faked, and a task bank whose one task is set by the test.

#include <QApplication>
#include <QWidget>
#include <QtTest>

#include "engine/fakes.h"
#include "screens/Test_u.h"
#include "screens/fake_flow.h"
#include "screens/fonts.h"
#include "screens/questions.h"

class TRecordedResults final : public IResultsView {
  public:
    void AppendProtocolLine(const QString& line) override { lines.append(line); }
    void SetResultsHeading(const QString& text) override { heading = text; }
    QStringList lines;
    QString heading;
};

// The task every topic starts with; a task that gains nothing or everything ends the topic.
struct TOneTask {
    TAnswerKind kind = ansSeveral;
    int optionCount = 4;
};
inline TOneTask gOneTask;

inline QString OneTaskOption(int k) {
    return QStringLiteral("Варыянт %1").arg(k);
}

inline void OneTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.taskText = QStringLiteral("Заданне для праверкі клавіш");
    s.answerKind = gOneTask.kind;
    s.taskPoints = 2;
    s.correctValue = 1;
    s.tolerance = 0.1;
    c.run.level = 0;
    if (gOneTask.kind == ansNumber || gOneTask.kind == ansTwoNumbers) return;
    s.optionCount = gOneTask.optionCount;
    // Stored order on the screen, so that a row and its option are the same number.
    s.keepOrder = true;
    for (int k = 1; k <= s.optionCount; ++k) {
        s.options[k] = OneTaskOption(k);
        s.optionPoints[k] = 0;
    }
    s.optionPoints[1] = 2;
}

inline const TTaskBank& OneTaskBank() {
    static const TTaskBank bank = [] {
        TTaskBank b;
        for (int topic = 1; topic <= kTopicCount; ++topic) b.Register(topic, 0, &OneTask);
        return b;
    }();
    return bank;
}

inline const QString kPupil = QStringLiteral("Іваноў Пятро, 8 \"А\"");

struct TScreenRig {
    explicit TScreenRig(QSize titleSize = QSize(1024, 768), const TTaskBank& bank = OneTaskBank(),
                        const QString& workDir = QString(), unsigned seed = 11,
                        RandomSource* source = nullptr)
        : random(seed), platform{source != nullptr ? *source : random, clock, host, files} {
        title.setGeometry(QRect(QPoint(0, 0), titleSize));
        test = new TTest(flow, results, platform, bank, workDir, title.geometry(), &title);
    }

    // Shows the screens as the flow does and makes the window the active one.
    void Show() {
        title.show();
        test->show();
        QApplication::setActiveWindow(&title);
        QVERIFY(QTest::qWaitForWindowActive(&title));
    }

    void StartRun(const QString& pupil = kPupil) {
        test->setEnabled(true);
        test->SetStatusLine(pupil);
        test->FormActivate();
    }

    template <typename Widget>
    Widget* Find(const QString& name) const {
        return test->findChild<Widget*>(name);
    }

    // The results log; the fake host gives its name.
    QStringList LogLines() const { return files.files.value(LogFileNameFor(host.name)); }

    SeededRandom random;
    FixedClock clock;
    FixedHost host;
    MemoryFiles files;
    TPlatform platform;
    FakeFlow flow;
    TRecordedResults results;
    QWidget title;
    TTest* test = nullptr;
};

// Keys through the application's own routing, to the widget with the focus. Symbols stand for
// the keys that type nothing: ⌫ Backspace, ← Left, ⏎ Enter, ⎋ Esc, ⇥ Tab, ⇤ Shift+Tab.
inline void Type(const QString& keys) {
    QWidget* const routed = nullptr;
    for (const QChar c : keys) {
        switch (c.unicode()) {
            case u'⌫':
                QTest::keyClick(routed, Qt::Key_Backspace);
                break;
            case u'←':
                QTest::keyClick(routed, Qt::Key_Left);
                break;
            case u'⏎':
                QTest::keyClick(routed, Qt::Key_Return);
                break;
            case u'⎋':
                QTest::keyClick(routed, Qt::Key_Escape);
                break;
            case u'⇥':
                QTest::keyClick(routed, Qt::Key_Tab);
                break;
            case u'⇤':
                QTest::keyClick(routed, Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            default:
                if (c.unicode() < 128) {
                    QTest::keyClick(routed, c.toLatin1());
                } else {
                    QTest::sendKeyEvent(QTest::Click, routed, Qt::Key_unknown, QString(c),
                                        Qt::NoModifier);
                }
        }
    }
}
