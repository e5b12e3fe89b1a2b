#pragma once

// A task sheet compared field by field: a sheet of leftovers that no generator would write, and
// the list of fields in which two sheets differ.

#include <QStringList>
#include <type_traits>

#include "engine/test_run.h"

using namespace Qt::Literals::StringLiterals;

// The sheet as a task of another topic left it: every field holds a value that no generator of
// this topic would put there, so a field that still holds it was left alone.
inline TTaskSheet Leftovers() {
    TTaskSheet s;
    s.taskText = u"Ранейшае заданне"_s;
    s.instructionText = u"Ранейшая інструкцыя"_s;
    for (int k = 0; k <= kOptionRows; ++k) {
        s.options[k] = u"Ранейшы варыянт %1"_s.arg(k);
        s.optionOrder[k] = static_cast<uint8_t>(kOptionRows - k);
        s.optionPoints[k] = 5;
    }
    s.optionCount = 3;
    s.taskPoints = 9;
    s.followUpPoints = 7;
    s.keepOrder = true;
    s.answerKind = ansTwoNumbers;
    s.correctValue = 12.5;
    s.tolerance = 0.25;
    s.pick1 = 77;
    s.pick2 = 78;
    s.pick3 = 79;
    s.phrase1 = u"ранейшая фраза 1"_s;
    s.phrase2 = u"ранейшая фраза 2"_s;
    s.carriedValue = 99.5;
    return s;
}

template <class T>
QString Shown(const T& value) {
    if constexpr (std::is_same_v<T, QString>) {
        return u'"' + value + u'"';
    } else if constexpr (std::is_floating_point_v<T>) {
        return QString::number(value, 'g', 17);
    } else {
        return QString::number(static_cast<long long>(value));
    }
}

// Every field in which `actual` differs from `expected`, with both values; empty when none does.
// Doubles must match to the last bit.
inline QString Differences(const TTaskSheet& actual, const TTaskSheet& expected) {
    QStringList out;
    const auto check = [&out](const QString& field, const auto& a, const auto& e) {
        if (!(a == e)) out << field + u": "_s + Shown(a) + u", expected "_s + Shown(e);
    };
    check(u"taskText"_s, actual.taskText, expected.taskText);
    check(u"instructionText"_s, actual.instructionText, expected.instructionText);
    for (int k = 0; k <= kOptionRows; ++k) {
        check(u"options[%1]"_s.arg(k), actual.options[k], expected.options[k]);
        check(u"optionOrder[%1]"_s.arg(k), actual.optionOrder[k], expected.optionOrder[k]);
        check(u"optionPoints[%1]"_s.arg(k), actual.optionPoints[k], expected.optionPoints[k]);
    }
    check(u"optionCount"_s, actual.optionCount, expected.optionCount);
    check(u"taskPoints"_s, actual.taskPoints, expected.taskPoints);
    check(u"followUpPoints"_s, actual.followUpPoints, expected.followUpPoints);
    check(u"keepOrder"_s, actual.keepOrder, expected.keepOrder);
    check(u"answerKind"_s, actual.answerKind, expected.answerKind);
    check(u"correctValue"_s, actual.correctValue, expected.correctValue);
    check(u"tolerance"_s, actual.tolerance, expected.tolerance);
    check(u"pick1"_s, actual.pick1, expected.pick1);
    check(u"pick2"_s, actual.pick2, expected.pick2);
    check(u"pick3"_s, actual.pick3, expected.pick3);
    check(u"phrase1"_s, actual.phrase1, expected.phrase1);
    check(u"phrase2"_s, actual.phrase2, expected.phrase2);
    check(u"carriedValue"_s, actual.carriedValue, expected.carriedValue);
    return out.join(u"; "_s);
}

// Stored options 1 to n with their points; the rows after them stay as they were.
inline void SetOptions(TTaskSheet& sheet, const QStringList& texts, const QList<int>& points) {
    sheet.optionCount = static_cast<int>(texts.size());
    for (int k = 1; k <= sheet.optionCount; ++k) {
        sheet.options[k] = texts[k - 1];
        sheet.optionPoints[k] = static_cast<int8_t>(points[k - 1]);
    }
}

// The options of the tasks that ask how and by how many times a quantity changes; `many` is "9"
// or "16". Russian counts "в 2 раза" but "в 9 раз" and "в 16 раз".
inline QStringList ChangeFactorOptions(const QString& many, bool russian = false) {
    if (russian) {
        return {u"Уменьшится в 2 раза."_s,       u"Уменьшится в 3 раза."_s,
                u"Уменьшится в 4 раза."_s,       u"Уменьшится в "_s + many + u" раз."_s,
                u"Увеличится в 2 раза."_s,       u"Увеличится в 3 раза."_s,
                u"Увеличится в 4 раза."_s,       u"Увеличится в "_s + many + u" раз."_s,
                u"Однозначно ответить нельзя."_s};
    }
    return {u"Паменшыцца ў 2 разы."_s,         u"Паменшыцца ў 3 разы."_s,
            u"Паменшыцца ў 4 разы."_s,         u"Паменшыцца ў "_s + many + u" разоў."_s,
            u"Павялічыцца ў 2 разы."_s,        u"Павялічыцца ў 3 разы."_s,
            u"Павялічыцца ў 4 разы."_s,        u"Павялічыцца ў "_s + many + u" разоў."_s,
            u"Пэўным чынам адказаць нельга."_s};
}

inline TLanguage Language(bool russian) {
    return russian ? TLanguage::Russian : TLanguage::Belarusian;
}
