#pragma once

#include <functional>

class TScreenFlow;

// Starts the program on the display: the four screens over the working directory, the event
// loop, and a graceful end on termination signals. `beforeStart`, when given, sees the screen
// flow once it exists and before the title screen is shown.
int RunProgram(int argc, char* argv[], const std::function<void(TScreenFlow&)>& beforeStart = {});
