#pragma once

// The way to the results service: a Unix socket (Linux), a named pipe (Windows). One request, one
// answer, then the connection ends. The system calls only: no Qt, so that the results helper
// that relays a block for the program carries nothing more.

#include <string>

// Sends `request` to the service at `name` (a socket's path, a pipe's name) and reads its answer
// to the end, within `timeoutMs` for each step. False when the service cannot be reached or
// gives no answer in time.
bool AskService(const std::string& name, const std::string& request, int timeoutMs,
                std::string& answer);
