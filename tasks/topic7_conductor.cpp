#include "tasks/generators.h"

// Placeholder until written.
void MakeResistanceFactorsTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeConductorChangeTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeConductorFactorTask(TTaskContext& c) {
    c.run.level = 0;
}
