#pragma once

#include "engine/task_bank.h"

// The task generators, one per (topic, level) that a run can reach. Each fills the task sheet,
// sets the run's level to that of its follow-up task (0 at the end of the topic's chain) and may
// draw on the illustration.

// Topic 1: cell polarity, current direction, motion of charges.
void MakeCellPolarityTask(TTaskContext& context);
void MakeCurrentDirectionTask(TTaskContext& context);
void MakeChargeMotionTask(TTaskContext& context);

// Topic 2: circuit symbols and effects of current.
void MakeCircuitSymbolTask(TTaskContext& context);
void MakeCurrentEffectsTask(TTaskContext& context);

// Topic 3: ammeter and voltmeter, scales and readings.
void MakeMeterSymbolTask(TTaskContext& context);
void MakeScaleDivisionTask(TTaskContext& context);
void MakeMeterReadingTask(TTaskContext& context);

// Topic 4: meter polarity, resistance from readings, resistance units.
void MakeMeterPolarityTask(TTaskContext& context);
void MakeResistanceFromReadingsTask(TTaskContext& context);
void MakeResistanceUnitsTask(TTaskContext& context);

// Topic 5: Ohm's law statements and proportionality.
void MakeOhmStatementsTask(TTaskContext& context);
void MakeCurrentChangeTask(TTaskContext& context);
void MakeCurrentFactorTask(TTaskContext& context);

// Topic 6: units, Ohm's law computations, unit prefixes.
void MakeUnitsTask(TTaskContext& context);
void MakeOhmComputationTask(TTaskContext& context);
void MakeUnitPrefixTask(TTaskContext& context);

// Topic 7: resistance of a conductor.
void MakeResistanceFactorsTask(TTaskContext& context);
void MakeConductorChangeTask(TTaskContext& context);
void MakeConductorFactorTask(TTaskContext& context);

// Topic 8: current-voltage graphs.
void MakeGraphCurrentTask(TTaskContext& context);
void MakeGraphResistanceTask(TTaskContext& context);
void MakeGraphResistanceValueTask(TTaskContext& context);

// The dispatch table: every generator above under its topic and level.
TTaskBank BuildTaskBank();
