#pragma once

#include <QString>

#include "engine/language.h"
#include "engine/test_run.h"

// Fixed texts of the test engine, as the pupil and the teacher read them, in both languages.

QString InstructionText(TAnswerKind kind, TLanguage language = TLanguage::Belarusian);

// The engine's questions and its lines in the protocol, in one language. The protocol's lines are
// read back by the results journal, line by line, in either language.
struct TEngineWords {
    QString earlyStopMessage;
    QString earlyStopLine;
    QString earlyFinishQuestion;
    QString earlyFinishLine;
    QString taskLinePrefix;  // before the task's number
    QString answerLine;
    QString pointsPrefix;  // "Бал: " + gained + pointsOf + the task's points
    QString pointsOf;
};

inline const TEngineWords kBelarusianWords{
    .earlyStopMessage = QStringLiteral(u"Тэст завершаны! Для працягу націсніце кнопку..."),
    .earlyStopLine = QStringLiteral(u"Тэст завершаны датэрмінова..."),
    .earlyFinishQuestion = QStringLiteral(u"Вы хочаце датэрмінова скончыць работу з тэстам?"),
    .earlyFinishLine = QStringLiteral(u"Тэст перарваны па запатрабаванню..."),
    .taskLinePrefix = QStringLiteral(u"Заданне "),
    .answerLine = QStringLiteral(u"Адказ"),
    .pointsPrefix = QStringLiteral(u"Бал: "),
    .pointsOf = QStringLiteral(u" з "),
};

inline const TEngineWords kRussianWords{
    .earlyStopMessage = QStringLiteral(u"Тест завершен! Для продолжения нажмите кнопку..."),
    .earlyStopLine = QStringLiteral(u"Тест завершен досрочно..."),
    .earlyFinishQuestion = QStringLiteral(u"Вы хотите досрочно завершить работу с тестом?"),
    .earlyFinishLine = QStringLiteral(u"Тест прерван по требованию..."),
    .taskLinePrefix = QStringLiteral(u"Задание "),
    .answerLine = QStringLiteral(u"Ответ"),
    .pointsPrefix = QStringLiteral(u"Балл: "),
    .pointsOf = QStringLiteral(u" из "),
};

inline const TEngineWords& EngineWords(TLanguage language) {
    return language == TLanguage::Russian ? kRussianWords : kBelarusianWords;
}

// "Бал: 2 з 4": the points an answer gained out of the task's points.
QString PointsLine(int gained, int taskPoints, TLanguage language = TLanguage::Belarusian);

// The Belarusian words under the names the program has always read them by.
inline const QString& kEarlyStopMessage = kBelarusianWords.earlyStopMessage;
inline const QString& kEarlyStopLine = kBelarusianWords.earlyStopLine;
inline const QString& kEarlyFinishQuestion = kBelarusianWords.earlyFinishQuestion;
inline const QString& kEarlyFinishLine = kBelarusianWords.earlyFinishLine;
inline const QString& kTaskLinePrefix = kBelarusianWords.taskLinePrefix;
inline const QString& kAnswerLine = kBelarusianWords.answerLine;
