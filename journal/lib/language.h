#pragma once

// The language the journal speaks to the teacher, in its window, sheets, exports and messages:
// Russian on a Russian system, and Belarusian, the journal's own, on any other. The texts are
// written in Belarusian in the code and put into Russian by translations in the resources;
// dates, numbers and the order of names follow the language's locale.

#include <QLocale>

#include "engine/language.h"

// The language for a system whose locale is `system`.
TLanguage JournalLanguageFor(const QLocale& system);

// Speaks `language` from now on: the library's Russian texts installed into the application, or
// taken out again for Belarusian. False when the Russian texts are not in the resources.
bool SetJournalLanguage(TLanguage language);
TLanguage JournalLanguage();

// be_BY or ru_RU: dates, numbers and the order of names in the language spoken.
QLocale JournalLocale();
