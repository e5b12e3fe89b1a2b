#include "tasks/generators.h"

// Placeholder until written.
void MakeOhmStatementsTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeCurrentChangeTask(TTaskContext& c) {
    c.run.level = 0;
}
void MakeCurrentFactorTask(TTaskContext& c) {
    c.run.level = 0;
}
