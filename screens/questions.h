#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "engine/test_screen.h"

class QWidget;

// The program's modal questions: a question icon, the caption "Confirm" and the buttons "&Yes"
// and "&No" (Yes alone for a notice). The dialog runs its own event loop, so the timers of the
// screens keep ticking while it is open.
TQuestionAnswer AskQuestion(QWidget* parent, const QString& text, TQuestionButtons buttons);

// For tests: answers queued here are taken, in order, instead of opening a dialog; every text
// asked while the queue is in use is kept. With the queue empty the real dialog opens.
struct TQuestionScript {
    static void Answer(TQuestionAnswer answer) { answers.push_back(answer); }
    static void Reset() {
        answers.clear();
        asked.clear();
        active = false;
    }
    static inline std::deque<TQuestionAnswer> answers;
    static inline QStringList asked;
    // Set while a scripted answer is being given; a test can still see the question then.
    static inline bool active = false;
};
