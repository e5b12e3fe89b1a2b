#pragma once

class QWidget;

// For the start-up figure: with VOLMERA_BENCH_PAINTED naming a file, the wall-clock time (ns since
// the epoch) at which `window` has first been painted and put on the display is written there.
void StampFirstPaint(QWidget* window);
