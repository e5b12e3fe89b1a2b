#pragma once

// The whole program over a working folder of its own: fixed random draws, clock and host, the
// real files, the real task bank and the real screens, driven by keys as a pupil drives it.

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "app/program_end.h"
#include "app/screen_flow.h"
#include "engine/fakes.h"
#include "engine/test_engine.h"
#include "platform/text_append.h"
#include "tasks/generators.h"

// A key as the keyboard sends it, to whatever has the focus in the active window.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Text typed key by key into the widget with the focus.
void Type(const QString& text);

// Lines as the program writes them: Windows-1251, each ended by CR LF.
QByteArray Lines(const QStringList& lines);
// One pupil's Protokol block: the separator, the lines the results screen held, one space.
QByteArray ProtocolBlock(const QStringList& protocolLines);
// All the bytes of a file; none when it cannot be read.
QByteArray ReadAll(const QString& path);
// The file anew with `bytes`; false unless all of them got in.
bool WriteAll(const QString& path, const QByteArray& bytes);

// Which options a choice answer marks: every one that fits, or the first of them only. A task
// that takes one option gets one either way.
enum class TMarks { All, First };

// Where the rig's program works: a folder of its own, made in `parentFolder` (the system's
// temporary folder when empty) and removed afterwards; or, with `sharedFolder`, that folder as
// it is, as the computers of a lab share one. `timings` are its appender's.
struct TRigPlace {
    QString parentFolder{};
    QString sharedFolder{};
    TAppendTimings timings{};
};

class TProgramRig {
  public:
    // The screens come with Start(), so files can be put in place before.
    explicit TProgramRig(unsigned seed, const TRigPlace& place = {});

    // ---- the working folder ----
    const QString& Folder() const { return folder_; }
    QString Path(const QString& name) const;
    bool WriteFile(const QString& name, const QByteArray& bytes);
    // A class list as a teacher's program keeps it: Windows-1251, CR LF.
    bool WriteClassList(const QString& name, const QStringList& pupils);
    // The three start pictures 1.Bmp, 2.Bmp and 3.Bmp, each of its own colour.
    bool WriteStartPictures();

    // Creates the screens over the folder, shows the title screen and makes it the active
    // window, so that keys go where a pupil's would. The program's ending is watched as the
    // program watches it: termination signals, the session's logout, the end of the loop.
    void Start(const QRect& screen = QRect(0, 0, 1024, 768));

    TTestEngine& Engine();
    TScreen Front() const { return flow->Front(); }
    QString LogPath() const;
    QString ProtocolPath() const;
    QByteArray Log() const { return ReadAll(LogPath()); }
    QByteArray Protocol() const { return ReadAll(ProtocolPath()); }

    // ---- a pupil's keys ----
    // Title screen -> registration -> class list `fileDowns` down -> pupil `pupilDowns` down
    // -> Далей: the test is under way.
    void Register(int fileDowns, int pupilDowns);
    // Marks, by their digit keys, the options shown that gain points (or those that gain
    // none), or types the expected number (or a far-off one); then Enter to Далей and Enter to
    // take it.
    void Answer(bool right, TMarks marks = TMarks::All);
    void AnswerRight() { Answer(true); }
    // On the test screen: Esc, with the question that follows answered Yes, grades the run.
    void FinishEarly();
    // From the results screen: Tab twice to Далей, then Enter, which files the Protokol block.
    // Gives the lines the results screen held.
    QStringList LeaveResults();

    // ---- what the run just graded should have written ----
    QString ExpectedLogLine();
    QString ExpectedSummaryLine();

    // Told the name of each moment a pupil's keys come to: "title" and "registration" in
    // Register, "test-number" or "test-choice" in Answer, "results" in LeaveResults.
    std::function<void(const char* moment)> atMoment;

  private:
    std::unique_ptr<QTemporaryDir> ownFolder_;
    QString folder_;

  public:
    SeededRandom random;
    FixedClock clock;
    FixedHost host;
    FileAppender files;
    TPlatform platform{random, clock, host, files};
    TTaskBank bank = BuildTaskBank();
    std::unique_ptr<TScreenFlow> flow;
    std::unique_ptr<TProgramEnd> end;

  private:
    void Moment(const char* name) {
        if (atMoment) atMoment(name);
    }
};
