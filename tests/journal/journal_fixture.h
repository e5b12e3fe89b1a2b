#pragma once

// Results logs and Protokol blocks written as the test writes them, with task texts made by the
// test's own generators, for the journal's tests and its benchmark.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include "engine/fakes.h"
#include "engine/grading.h"
#include "engine/task_bank.h"
#include "engine/texts.h"
#include "platform/cp1251.h"
#include "tasks/generators.h"

// Lines in Windows-1251, each ended by CR LF.
inline QByteArray Cp1251Lines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += EncodeCp1251(line) + "\r\n";
    return bytes;
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool AppendBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

// One graded run as the test's files record it.
struct TFixtureRun {
    QString studentLine;
    QDateTime when;
    int points = 0;
    int seconds = 0;
    int mark = 0;
    QString computer;

    QString LogLine() const {
        return ResultsLogLine(studentLine, DateTimeText(when), points, seconds, mark);
    }
    QString Summary() const {
        return SummaryLine(studentLine, DateTimeText(when), computer, mark, points, seconds);
    }
};

// The protocol lines of one task.
struct TFixtureTask {
    int position = 1;
    QString text;
    QStringList answers;
    int points = 0;
    int outOf = 0;
};

// A whole Protokol block: separator, the pupil's line, the tasks, an ending line when given, the
// summary, the closing space.
inline QStringList BlockLines(const TFixtureRun& run, const QList<TFixtureTask>& tasks,
                              const QString& ending = {}) {
    QStringList lines{QString(42, u'-')};
    for (const TFixtureTask& task : tasks) {
        if (task.position == 1) lines << run.studentLine;
        lines << kTaskLinePrefix + QString::number(task.position) << task.text << kAnswerLine;
        lines << task.answers;
        lines << QStringLiteral(u"Бал: ") + QString::number(task.points) + QStringLiteral(u" з ") +
                     QString::number(task.outOf);
    }
    if (!ending.isEmpty()) lines << ending;
    lines << run.Summary() << QStringLiteral(" ");
    return lines;
}

// The texts of one topic's chain of tasks, as the generators make them from one seed.
inline QStringList ChainTexts(int topic, unsigned seed) {
    static const TTaskBank bank = BuildTaskBank();
    FakeScreen screen;
    SeededRandom random(seed);
    TTestRun run;
    TTaskSheet sheet;
    TTaskContext context{run, sheet, random, screen};
    QStringList texts;
    int level = 0;
    for (int step = 0; step <= kMaxLevel; ++step) {
        const TTaskGenerator generator = bank.Find(topic, level);
        if (generator == nullptr) break;
        run.level = 0;
        generator(context);
        texts << sheet.taskText;
        level = run.level;
        if (level == 0) break;
    }
    return texts;
}
