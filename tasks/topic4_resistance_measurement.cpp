#include "tasks/generators.h"

// Placeholder until written.
void MakeMeterPolarityTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeResistanceFromReadingsTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeResistanceUnitsTask(TTaskContext& c) {
    c.run.level = 0;
}
