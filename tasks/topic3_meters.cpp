#include "tasks/generators.h"

// Placeholder until written.
void MakeMeterSymbolTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeScaleDivisionTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeMeterReadingTask(TTaskContext& c) {
    c.run.level = 0;
}
