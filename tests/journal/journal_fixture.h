#pragma once

// Results logs and Protokol blocks written as the test writes them, with task texts made by the
// test's own generators, for the journal's tests and its benchmark.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <utility>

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

// One graded run as the test's files record it, in its language.
struct TFixtureRun {
    QString studentLine;
    QDateTime when;
    int points = 0;
    int seconds = 0;
    int mark = 0;
    QString computer;
    TLanguage language = TLanguage::Belarusian;

    QString LogLine() const {
        return ResultsLogLine(studentLine, DateTimeText(when), points, seconds, mark);
    }
    QString Summary() const {
        return SummaryLine(studentLine, DateTimeText(when), computer, mark, points, seconds,
                           language);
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

// The protocol lines of a run's tasks in the run's language, the pupil's line before each task
// at position 1: all that a run dropped before its grading leaves.
inline QStringList TaskLines(const TFixtureRun& run, const QList<TFixtureTask>& tasks) {
    const TEngineWords& words = EngineWords(run.language);
    QStringList lines;
    for (const TFixtureTask& task : tasks) {
        if (task.position == 1) lines << run.studentLine;
        lines << words.taskLinePrefix + QString::number(task.position) << task.text
              << words.answerLine;
        lines << task.answers;
        lines << PointsLine(task.points, task.outOf, run.language);
    }
    return lines;
}

// A whole Protokol block: separator, the pupil's line, the tasks, an ending line when given, the
// summary, the closing space.
inline QStringList BlockLines(const TFixtureRun& run, const QList<TFixtureTask>& tasks,
                              const QString& ending = {}) {
    QStringList lines{QString(42, u'-')};
    lines << TaskLines(run, tasks);
    if (!ending.isEmpty()) lines << ending;
    lines << run.Summary() << QStringLiteral(" ");
    return lines;
}

// One topic's chain of tasks as the generators make them from one seed: the first task and each
// follow-up the last one names, every sheet handed to onTask as it is made.
template <class OnTask>
void WalkChain(int topic, unsigned seed, OnTask onTask,
               TLanguage language = TLanguage::Belarusian) {
    static const TTaskBank bank = BuildTaskBank();
    FakeScreen screen;
    SeededRandom random(seed);
    TTestRun run;
    run.language = language;
    TTaskSheet sheet;
    TTaskContext context{run, sheet, random, screen};
    int level = 0;
    for (int step = 0; step <= kMaxLevel; ++step) {
        const TTaskGenerator generator = bank.Find(topic, level);
        if (generator == nullptr) break;
        run.level = 0;
        generator(context);
        onTask(std::as_const(sheet));
        level = run.level;
        if (level == 0) break;
    }
}

// The texts of one topic's chain of tasks, as the generators make them from one seed.
inline QStringList ChainTexts(int topic, unsigned seed,
                              TLanguage language = TLanguage::Belarusian) {
    QStringList texts;
    WalkChain(
        topic, seed, [&](const TTaskSheet& sheet) { texts << sheet.taskText; }, language);
    return texts;
}

// A small lesson whose statistics are counted by hand: four runs on one computer, three with
// their blocks; the third block starts with the lines of a run dropped before it was graded.
struct TSmallLesson {
    QList<TFixtureRun> runs;
    QStringList protocol;
    QStringList topic1 = ChainTexts(1, 11);
    QStringList topic6 = ChainTexts(6, 12);
    QString topic8 = ChainTexts(8, 13).first();
    QString topic7 = ChainTexts(7, 14).first();
    QString topic3 = ChainTexts(3, 15).first();
    QString topic5 = ChainTexts(5, 16).first();
    QString foreign = QStringLiteral(u"Пытанне, якога тэст не задае.");

    TSmallLesson() {
        const auto run = [](const char* pupil, QDateTime when, int points, int seconds, int mark) {
            return TFixtureRun{QString::fromUtf8(pupil), when, points, seconds, mark,
                               QStringLiteral("KLAS-1")};
        };
        runs = {run("Пятрова Ганна (8А)", {{2026, 3, 5}, {9, 7}}, 41, 412, 7),
                run("Іваноў Ілья (8А)", {{2026, 3, 5}, {9, 30}}, 22, 600, 4),
                run("Пятрова Ганна (8А)", {{2026, 3, 6}, {10, 0}}, 55, 300, 9),
                run("Шыла Уладзіслаў (8Б)", {{2026, 3, 6}, {11, 5}}, 66, 250, 10)};
        const QStringList option{QStringLiteral(u"Адказ варыянта")};
        protocol << BlockLines(runs[0], {{1, topic1[0], option, 2, 2},
                                         {1, topic1[1], option, 1, 3},
                                         {2, topic6[0], option, 0, 2}});
        protocol << BlockLines(runs[1],
                               {{1, topic6[0], option, 2, 2},
                                {1, topic6[1], {QStringLiteral("3,6")}, 4, 4},
                                {1, topic6[2], {QStringLiteral("-987")}, 0, 2},
                                {2, topic8, {}, 0, 3},
                                {3, foreign, option, 1, 2}},
                               kEarlyFinishLine);
        protocol << BlockLines(runs[2], {{1, topic3, option, 2, 2},
                                         {2, topic5, option, 1, 1},
                                         {1, topic1[0], option, 0, 2},
                                         {2, topic7, option, 3, 3}});
    }

    QStringList LogLines() const {
        QStringList lines;
        for (const TFixtureRun& run : runs) lines << run.LogLine();
        return lines;
    }

    bool WriteTo(const QString& folder) const {
        return WriteBytes(folder + QStringLiteral("/KLAS-1"), Cp1251Lines(LogLines())) &&
               WriteBytes(folder + QStringLiteral("/Protokol"), Cp1251Lines(protocol));
    }
};
