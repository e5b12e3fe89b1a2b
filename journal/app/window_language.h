#pragma once

// The language of the whole program: the journal's own texts (its library's and its window's)
// and Qt's dialogs and buttons (the file dialog, the standard buttons, the text fields' menus).
// Qt ships no Belarusian for its own strings, and the Windows build has no Qt translations
// beside it: the journal carries both languages' in its resources.

#include "engine/language.h"

// Speaks `language` from now on, in place of the language installed before; false when a
// translation is not in the resources.
bool InstallJournalLanguage(TLanguage language);
