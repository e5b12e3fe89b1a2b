#pragma once

// Qt ships no Belarusian for its own dialogs and buttons; the journal carries the strings it
// shows (the file dialog, the standard buttons, the text fields' menus) in its resources.

// Installs that translation into the application; false when it is not in the resources.
bool InstallQtBelarusian();
