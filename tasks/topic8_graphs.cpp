#include "tasks/generators.h"

// Placeholder until written.
void MakeGraphCurrentTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeGraphResistanceTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeGraphResistanceValueTask(TTaskContext& c) {
    c.run.level = 0;
}
