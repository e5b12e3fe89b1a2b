#pragma once

#include <memory>

class QApplication;
class QObject;
class TScreenFlow;
class TextAppender;

// What the program owes its files before it ends, however it is ended: a run under way is
// graded, the Protokol block of a graded run is filed, and every line or block that waits for
// another computer to free the file is written. Ways it is ended: a termination signal (SIGTERM,
// SIGINT, SIGHUP), the desktop session's logout, the event loop's end (the close command or
// Esc on the title screen), and the display going away, after which the platform exits the
// process from inside the event loop.
class TProgramEnd {
  public:
    TProgramEnd(TScreenFlow& flow, TextAppender& files);
    ~TProgramEnd();
    TProgramEnd(const TProgramEnd&) = delete;
    TProgramEnd& operator=(const TProgramEnd&) = delete;

    // Connects the ways above; a termination signal also ends the event loop.
    void Watch(QApplication& app);

    // Settles the run and the files; doing it again adds nothing.
    void Settle();
    // The desktop session ends (the session manager asks the program to commit its data).
    void SessionEnds() { Settle(); }

  private:
    TScreenFlow& flow_;
    TextAppender& files_;
    // Holds what Watch() connects, so that nothing reaches this object once it is gone.
    std::unique_ptr<QObject> watching_;
};
