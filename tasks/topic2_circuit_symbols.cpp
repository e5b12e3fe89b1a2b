#include "tasks/generators.h"

// Placeholder until written.
void MakeCircuitSymbolTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeCurrentEffectsTask(TTaskContext& c) {
    c.run.level = 0;
}
