#include "tasks/generators.h"
#include "tasks/task_contract.h"

using namespace Qt::Literals::StringLiterals;

void MakeOhmStatementsTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.taskText = u"Укажыце правільныя сцвярджэнні, з якіх вынікае закон Ома."_s;
    s.options[1] = u"Сіла току ва участку ланцуга прама прапарцыянальная напружанню на ім."_s;
    s.options[2] = u"Сіла току ва участку ланцуга адваротна прапарцыянальная яго супраціўленню."_s;
    s.options[3] = u"Напружанне на ўчастку ланцуга прама прапарцыянальнае сіле току ў ім."_s;
    s.options[4] = u"Напружанне на ўчастку ланцуга прама прапарцыянальнае яго супраціўленню."_s;
    s.options[5] = u"Сіла току ва участку ланцуга прама прапарцыянальная яго супраціўленню."_s;
    s.options[6] = u"Сіла току ва участку ланцуга адваротна прапарцыянальная напружанню на ім."_s;
    s.options[7] = u"Напружанне на ўчастку ланцуга адваротна прапарцыянальнае сіле току ў ім."_s;
    s.options[8] = u"Напружанне на ўчастку ланцуга адваротна прапарцыянальнае яго супраціўленню."_s;
    // Statements about the resistance may stand in for options 3, 4, 7 and 8; their points stay.
    if (Coin(c.random) == 1) {
        s.options[3] =
            u"Супраціўленне ўчастка ланцуга адваротна прапарцыянальнае сіле тока ў ім."_s;
    }
    if (Coin(c.random) == 1) {
        s.options[4] = u"Супраціўленне ўчастка ланцуга прама прапарцыянальнае напружанню на ім."_s;
    }
    if (Coin(c.random) == 1) {
        s.options[7] = u"Супраціўленне ўчастка ланцуга прама прапарцыянальнае сіле тока ў ім."_s;
    }
    if (Coin(c.random) == 1) {
        s.options[8] =
            u"Супраціўленне ўчастка ланцуга адваротна прапарцыянальнае напружанню на ім."_s;
    }
    s.optionCount = 8;
    s.taskPoints = 4;
    s.followUpPoints = 6;
    FillOptionPoints(s, 8, -2);
    // The two statements of Ohm's law share the points; the true statements that do not lead to
    // it (options 3 and 4) neither earn nor cost anything.
    s.optionPoints[1] = s.taskPoints / 2;
    s.optionPoints[2] = s.taskPoints / 2;
    s.optionPoints[3] = 0;
    s.optionPoints[4] = 0;
    s.keepOrder = false;
    s.answerKind = ansSeveral;
    c.run.level = 2;
}

void MakeCurrentChangeTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.pick1 = static_cast<uint8_t>(1 + Coin(c.random));
    s.phrase1 = s.pick1 == 1 ? u"павелічэнні"_s : u"памяншэнні"_s;
    s.pick2 = static_cast<uint8_t>(1 + Coin(c.random));
    s.phrase2 = s.pick2 == 1 ? u"яго супраціўлення"_s : u"напружання на ім"_s;
    s.taskText = u"Як зменіцца сіла току ва ўчастку ланцуга пры "_s + s.phrase1 + u" "_s +
                 s.phrase2 + u"?"_s;
    s.options[1] = u"Паменшыцца."_s;
    s.options[2] = u"Павялічыцца."_s;
    s.options[3] = u"Не зменіцца."_s;
    s.options[4] = u"Пэўным чынам адказаць нельга."_s;
    s.optionCount = 4;
    s.taskPoints = 3;
    s.followUpPoints = 3;
    FillOptionPoints(s, 4, 0);
    // A growing resistance or a falling voltage lowers the current.
    s.optionPoints[s.pick1 == s.pick2 ? 1 : 2] = 3;
    s.keepOrder = false;
    s.answerKind = ansOne;
    c.run.level = 4;
}

void MakeCurrentFactorTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    const int factor = 2 + c.random.Draw(3);
    s.pick3 = static_cast<uint8_t>(factor);
    s.taskText = u"Як і ў колькі разоў зменіцца сіла току ва ўчастку ланцуга пры "_s + s.phrase1 +
                 u" "_s + s.phrase2 + u" ў "_s + QString::number(factor) + u" разы?"_s;
    SetChangeFactorOptions(c);
    s.optionCount = 9;
    s.taskPoints = 3;
    s.followUpPoints = 0;
    FillOptionPoints(s, 9, 0);
    // Options 1 to 3 lower the current by 2 to 4 times, options 5 to 7 raise it.
    const bool currentFalls = s.pick1 == s.pick2;
    s.optionPoints[currentFalls ? factor - 1 : factor + 3] = 3;
    s.keepOrder = false;
    s.answerKind = ansOne;
    c.run.level = 0;
}
