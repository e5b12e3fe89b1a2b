#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

#include "engine/task_bank.h"

// What every task generator shares: option points, the task picture on the illustration, random
// choices and numbers in task texts.

// Sets the points of stored options 1 to `count` to `value`; the others keep theirs.
void FillOptionPoints(TTaskSheet& sheet, uint8_t count, int8_t value);

// Clears the illustration (white 250 x 400 with its outline), turns Panel3 lime and draws the
// named task picture unscaled, centred on the control with the offsets truncated toward zero.
void ShowTaskPicture(TTaskContext& context, QStringView name);

// The nine options of the tasks that ask how and by how many times a quantity changes, in the
// run's language: smaller by 2, 3, 4 and 9 times, larger by the same, and "cannot be said". A coin
// then turns both 9s into 16s together.
void SetChangeFactorOptions(TTaskContext& context);

// A random integer from 0 to 1.
inline int Coin(RandomSource& random) {
    return random.Draw(2);
}

// A number as a task text writes it: the general form with the locale's decimal separator.
QString NumberText(double value);
