#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

#include "engine/language.h"

// How the pupil answers the current task. The values are stored and compared as integers.
enum TAnswerKind : int {
    ansSeveral = 0,     // any number of the option check boxes
    ansOne = 1,         // at most one option radio button
    ansNumber = 2,      // numberEdit1
    ansTwoNumbers = 3,  // numberEdit1 (whole part) and numberEdit2 (sixtieths)
};

inline constexpr int kTopicCount = 8;       // task positions of a run, one per topic
inline constexpr int kOptionRows = 9;       // option rows of the answer area
inline constexpr int kTestMaximum = 66;     // the points of all topic chains together
inline constexpr int kTimeAllowance = 600;  // seconds

// The state of one test run. Lists are indexed from 1, as the program counts; entry 0 is unused.
struct TTestRun {
    int32_t taskNo = 0;                                 // task position, 1 to 8 during a run
    std::array<uint8_t, kTopicCount + 1> topicOrder{};  // topic of each position
    int32_t level = 0;                                  // level of the next task of the topic
    int32_t score = 0;
    int32_t reserve = 0;  // the highest score still reachable
    int32_t grade = 0;
    uint16_t timeLeft = 0;
    QString studentLine;
    bool finished = true;  // no run under way
    QImage startPicture;
    TLanguage language = TLanguage::Belarusian;  // of every text the run shows and files
};

// The task on the screen as its generator filled it. A generator overwrites only what it uses:
// the rest keeps the values of the task before.
struct TTaskSheet {
    QString taskText;
    QString instructionText;
    std::array<QString, kOptionRows + 1> options;  // in stored order
    int optionCount = kOptionRows;                 // options in use
    std::array<uint8_t, kOptionRows + 1>
        optionOrder{};  // display row k shows stored option entry k
    std::array<int8_t, kOptionRows + 1> optionPoints{};  // by stored option
    int8_t taskPoints = 0;
    int8_t followUpPoints = 0;  // points of the tasks still ahead in the topic's chain
    bool keepOrder = false;     // show the options in stored order (for one display only)
    TAnswerKind answerKind = ansSeveral;
    double correctValue = 0;
    double tolerance = 0;
    // What a generator hands on to the follow-up task of its topic.
    uint8_t pick1 = 0;
    uint8_t pick2 = 0;
    uint8_t pick3 = 0;
    QString phrase1;
    QString phrase2;
    double carriedValue = 0;
};
