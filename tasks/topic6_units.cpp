#include "tasks/generators.h"

// Placeholder until written.
void MakeUnitsTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeOhmComputationTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeUnitPrefixTask(TTaskContext& c) {
    c.run.level = 0;
}
