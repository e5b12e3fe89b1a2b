#pragma once

// The test's 8 topics and 23 task kinds, told apart by the task texts that the test's own
// generators make, in Belarusian and in Russian alike.

#include <QString>
#include <QStringView>

inline constexpr int kJournalTopicCount = 8;
inline constexpr int kJournalTaskKindCount = 23;

// Topic 1..8 of kind 0..22; 0 for an unknown kind.
int TopicOfKind(int kind);
// Level of the kind in its topic's chain: 1 for the first task, 2, 3 for the follow-ups.
int StepOfKind(int kind);

// Short names in the journal's language for the window and the exports.
QString TopicName(int topic);
QString TaskKindName(int kind);

// The kind 0..22 whose generator makes this task text, -1 when none does.
int TaskKindOfText(QStringView text);
