#pragma once

#include <QDateTime>
#include <QString>

#include "engine/language.h"

// The mark on the ten-point scale for a score, before the random bump.
int GradeFromScore(int score);

// The scores one point below a mark threshold, whose mark is raised by one half of the time.
bool IsBumpScore(int score);

// After an answer the test ends early when the reserve has fallen below the score from which the
// next higher mark could still come about (with the bump): no further task can raise the mark.
int EarlyStopThreshold(int score);
inline bool ShouldStopEarly(int score, int reserve) {
    return reserve < EarlyStopThreshold(score);
}

// "2026-3-5 9:7": local date and time without leading zeros.
QString DateTimeText(const QDateTime& moment);

// One line of the results log, without its line end. It has one form in every language: programs
// read it.
QString ResultsLogLine(const QString& studentLine, const QString& dateTime, int score,
                       int secondsUsed, int grade);

// The three-line heading of the results screen.
QString ResultsHeading(const QString& studentLine, int grade,
                       TLanguage language = TLanguage::Belarusian);

// The last line of a run's protocol.
QString SummaryLine(const QString& studentLine, const QString& dateTime, const QString& hostName,
                    int grade, int score, int secondsUsed,
                    TLanguage language = TLanguage::Belarusian);

// " секунд." after a number of seconds; in Russian the form the number asks for: 1, 21 секунда,
// 2 to 4, 22 секунды, 5 to 20, 11 to 14 секунд.
QString SecondsWord(int seconds, TLanguage language);
