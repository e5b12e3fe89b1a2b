/*
 * Builds the task bank from a fixed table that ties each pair of topic and level to one generator.
 * A generator leaves the level of its follow-up task in the run, so the rows here and the levels
 * set in the generators together form one chain per topic.
 */
#include "tasks/generators.h"

TTaskBank BuildTaskBank() {
    struct TEntry {
        int topic;
        int level;
        TTaskGenerator generator;
    };
    // Levels may skip numbers: MakeCircuitSymbolTask sets level 3, which is the second row of
    // topic 2, so both places must change together.
    static constexpr TEntry kTable[] = {
        {1, 0, MakeCellPolarityTask},
        {1, 3, MakeCurrentDirectionTask},
        {1, 5, MakeChargeMotionTask},
        {2, 0, MakeCircuitSymbolTask},
        {2, 3, MakeCurrentEffectsTask},
        {3, 0, MakeMeterSymbolTask},
        {3, 3, MakeScaleDivisionTask},
        {3, 5, MakeMeterReadingTask},
        {4, 0, MakeMeterPolarityTask},
        {4, 1, MakeResistanceFromReadingsTask},
        {4, 3, MakeResistanceUnitsTask},
        {5, 0, MakeOhmStatementsTask},
        {5, 2, MakeCurrentChangeTask},
        {5, 4, MakeCurrentFactorTask},
        {6, 0, MakeUnitsTask},
        {6, 2, MakeOhmComputationTask},
        {6, 3, MakeUnitPrefixTask},
        {7, 0, MakeResistanceFactorsTask},
        {7, 2, MakeConductorChangeTask},
        {7, 4, MakeConductorFactorTask},
        {8, 0, MakeGraphCurrentTask},
        {8, 1, MakeGraphResistanceTask},
        {8, 3, MakeGraphResistanceValueTask},
    };
    TTaskBank bank;
    for (const TEntry& entry : kTable) bank.Register(entry.topic, entry.level, entry.generator);
    return bank;
}
