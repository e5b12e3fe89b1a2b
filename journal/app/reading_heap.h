#pragma once

// Prepares the process's heap for reading a lab's folder: about half a million small objects
// that are built once and kept. Call it at the start of main(), before any thread starts.
void PrepareHeapForReading();
