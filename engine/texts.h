#pragma once

#include <QString>

#include "engine/test_run.h"

// Fixed texts of the test engine, as the pupil and the teacher read them.

QString InstructionText(TAnswerKind kind);

inline const QString kEarlyStopMessage =
    QStringLiteral(u"Тэст завершаны! Для працягу націсніце кнопку...");
inline const QString kEarlyStopLine = QStringLiteral(u"Тэст завершаны датэрмінова...");
inline const QString kEarlyFinishQuestion =
    QStringLiteral(u"Вы хочаце датэрмінова скончыць работу з тэстам?");
inline const QString kEarlyFinishLine = QStringLiteral(u"Тэст перарваны па запатрабаванню...");
inline const QString kTaskLinePrefix = QStringLiteral(u"Заданне ");
inline const QString kAnswerLine = QStringLiteral(u"Адказ");
