/*
 * Lets a screen be tested without the others: requests are appended to calls in the order they
 * come, no window opens or closes, and front changes only when the test sets it.
 */
#pragma once

// A screen flow that only records what the screens asked of it.

#include <QStringList>

#include "screens/screen_flow.h"

class FakeFlow final : public IScreenFlow {
  public:
    TScreen Front() const override { return front; }
    void ShowRegistration() override { calls << QStringLiteral("ShowRegistration"); }
    void CloseRegistration() override { calls << QStringLiteral("CloseRegistration"); }
    void TitleToFront() override { calls << QStringLiteral("TitleToFront"); }
    void HandOver(const QString& pupilText, TLanguage language) override {
        calls << QStringLiteral("HandOver");
        handedOver << pupilText;
        languages << language;
    }
    void ShowResults() override { calls << QStringLiteral("ShowResults"); }
    void CloseResults() override { calls << QStringLiteral("CloseResults"); }
    bool CloseFront() override {
        calls << QStringLiteral("CloseFront");
        // Depends on front alone: true for the title screen, false for any other.
        return front == TScreen::Title;
    }

    TScreen front = TScreen::Title;
    QStringList calls;
    // Grows in step with languages: the same index in both belongs to one HandOver.
    QStringList handedOver;
    QList<TLanguage> languages;
};
