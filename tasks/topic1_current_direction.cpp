#include "tasks/generators.h"

// Placeholder until written.
void MakeCellPolarityTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeCurrentDirectionTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeChargeMotionTask(TTaskContext& c) {
    c.run.level = 0;
}
