#pragma once

#include <QString>

#include "engine/language.h"

// The four screens of the program.
enum class TScreen { Title, Registration, Test, Results };

// How a screen hands over to the next one. The flow controller of the program implements it:
// it shows, hides, enables and disables the screens and runs their activation and close
// handlers, so a screen never reaches into another one.
class IScreenFlow {
  public:
    virtual ~IScreenFlow() = default;

    // The screen in front, the one that takes the keys.
    virtual TScreen Front() const = 0;

    // Title screen: a key that leads into the registration.
    virtual void ShowRegistration() = 0;
    // Registration: Вяртанне or Esc; the registration is reset and the title screen is in front.
    virtual void CloseRegistration() = 0;
    // Registration: Esc in the pupil list; it stays behind the title screen with its state.
    virtual void TitleToFront() = 0;
    // Registration: Далей with a pupil chosen; the pupil text goes to the test screen, the
    // registration is reset and closed, and the test screen starts a run in the language of the
    // pupil's class list.
    virtual void HandOver(const QString& pupilText, TLanguage language) = 0;
    // Test screen: the run is graded; the results screen comes to the front.
    virtual void ShowResults() = 0;
    // Results: Далей; the protocol is filed, the test screen closed, the title screen in front.
    virtual void CloseResults() = 0;
    // The system's close command (Alt+F4, the window manager): acts on the screen in front.
    // Returns true when that is the title screen, which then closes and ends the program.
    virtual bool CloseFront() = 0;
};

// The results screen as the test engine writes to it: its protocol list and its summary label.
class IResultsView {
  public:
    virtual ~IResultsView() = default;
    virtual void AppendProtocolLine(const QString& line) = 0;
    virtual void SetResultsHeading(const QString& heading) = 0;
};
