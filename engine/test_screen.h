#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Which of the two sets of option rows.
enum class TOptionKind { CheckBox, Radio };

enum class TQuestionButtons { YesNo, YesOnly };
// Dismissed: the question was closed without a button (Esc, the window's close command).
enum class TQuestionAnswer { Yes, No, Dismissed };

// What the engine needs of the screens: the answer controls and displays of the test screen, its
// illustration, the modal questions, and the protocol list and heading of the results screen.
// The screens implement it; engine tests use a recording fake.
class ITestScreen {
  public:
    virtual ~ITestScreen() = default;

    // Option rows 1 to 9 of either kind. Marking a radio button unmarks the other radio buttons.
    virtual void SetOptionText(TOptionKind kind, int row, const QString& text) = 0;
    virtual void SetOptionVisible(TOptionKind kind, int row, bool visible) = 0;
    virtual bool IsOptionMarked(TOptionKind kind, int row) const = 0;
    virtual void SetOptionMarked(TOptionKind kind, int row, bool marked) = 0;
    virtual void FocusOption(TOptionKind kind, int row) = 0;

    // numberEdit1/numberEdit2 and numberLabel1/numberLabel2 (field 1 or 2).
    virtual QString NumberEditText(int field) const = 0;
    virtual void SetNumberEditText(int field, const QString& text) = 0;
    virtual void SetNumberEditVisible(int field, bool visible) = 0;
    virtual void FocusNumberEdit(int field) = 0;
    virtual QString NumberLabelText(int field) const = 0;
    virtual void SetNumberLabelVisible(int field, bool visible) = 0;

    // The task text (Label10), the instruction (Label11), the progress and time displays.
    virtual void SetTaskText(const QString& text) = 0;
    virtual void SetInstructionText(const QString& text) = 0;
    virtual void ShowProgress(int taskNo, int score, int reserve) = 0;
    virtual void ShowTimeLeft(int timeLeft) = 0;

    // The illustration Image2: its canvas is as large as the control. After drawing on it the
    // engine and the generators call IllustrationChanged so that the screen repaints it.
    virtual QImage& IllustrationCanvas() = 0;
    // The size of the control itself, on which task pictures are centred.
    virtual QSize IllustrationSize() const = 0;
    // Panel3, the frame around the illustration.
    virtual void SetIllustrationPanelColor(const QColor& color) = 0;
    virtual void SetIllustrationVisible(bool visible) = 0;
    virtual void IllustrationChanged() = 0;

    // A modal question with a question icon. Timers keep running while it is open, so the run
    // may be graded before it returns.
    virtual TQuestionAnswer Ask(const QString& text, TQuestionButtons buttons) = 0;

    // The results screen: its protocol list, its heading, and the hand-over to it.
    virtual void AppendProtocolLine(const QString& line) = 0;
    virtual void SetResultsHeading(const QString& heading) = 0;
    virtual void SetTestScreenEnabled(bool enabled) = 0;
    virtual void ShowResults() = 0;
};
