/*
 * Fills the task sheet for three questions on Ohm's law: which statements lead to it, which way
 * the current moves when resistance or voltage changes, and by how many times. Each question
 * writes its texts, gives the options a common base score and then overwrites the scores that
 * differ. The second question leaves its choices in pick1 and pick2 and their wording in phrase1
 * and phrase2. The third reads all four without setting them, so it has to run after the second on
 * the same sheet.
 */
#include "tasks/generators.h"
#include "tasks/task_contract.h"

using namespace Qt::Literals::StringLiterals;

// Options 1 and 2 are the law itself, 3 and 4 turn it round to give the voltage, and 5 to 8 state
// the opposite proportions. The scoring goes by these numbers, so a text moved to another number
// takes over that number's points.
void MakeOhmStatementsTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.taskText = c.Say(u"Укажыце правільныя сцвярджэнні, з якіх вынікае закон Ома."_s,
                       u"Укажите верные утверждения, из которых следует закон Ома."_s);
    s.options[1] = c.Say(u"Сіла току ва участку ланцуга прама прапарцыянальная напружанню на ім."_s,
                         u"Сила тока на участке цепи прямо пропорциональна напряжению на нем."_s);
    s.options[2] =
        c.Say(u"Сіла току ва участку ланцуга адваротна прапарцыянальная яго супраціўленню."_s,
              u"Сила тока на участке цепи обратно пропорциональна его сопротивлению."_s);
    s.options[3] = c.Say(u"Напружанне на ўчастку ланцуга прама прапарцыянальнае сіле току ў ім."_s,
                         u"Напряжение на участке цепи прямо пропорционально силе тока в нем."_s);
    s.options[4] =
        c.Say(u"Напружанне на ўчастку ланцуга прама прапарцыянальнае яго супраціўленню."_s,
              u"Напряжение на участке цепи прямо пропорционально его сопротивлению."_s);
    s.options[5] =
        c.Say(u"Сіла току ва участку ланцуга прама прапарцыянальная яго супраціўленню."_s,
              u"Сила тока на участке цепи прямо пропорциональна его сопротивлению."_s);
    s.options[6] =
        c.Say(u"Сіла току ва участку ланцуга адваротна прапарцыянальная напружанню на ім."_s,
              u"Сила тока на участке цепи обратно пропорциональна напряжению на нем."_s);
    s.options[7] =
        c.Say(u"Напружанне на ўчастку ланцуга адваротна прапарцыянальнае сіле току ў ім."_s,
              u"Напряжение на участке цепи обратно пропорционально силе тока в нем."_s);
    s.options[8] =
        c.Say(u"Напружанне на ўчастку ланцуга адваротна прапарцыянальнае яго супраціўленню."_s,
              u"Напряжение на участке цепи обратно пропорционально его сопротивлению."_s);
    // Statements about the resistance may stand in for options 3, 4, 7 and 8; their points stay.
    if (Coin(c.random) == 1) {
        // Replaces the default text written above, so the swaps must come after the defaults. Each
        // of the four has its own coin, which gives 16 possible sets of statements.
        s.options[3] =
            c.Say(u"Супраціўленне ўчастка ланцуга адваротна прапарцыянальнае сіле тока ў ім."_s,
                  u"Сопротивление участка цепи обратно пропорционально силе тока в нем."_s);
    }
    if (Coin(c.random) == 1) {
        s.options[4] =
            c.Say(u"Супраціўленне ўчастка ланцуга прама прапарцыянальнае напружанню на ім."_s,
                  u"Сопротивление участка цепи прямо пропорционально напряжению на нем."_s);
    }
    if (Coin(c.random) == 1) {
        s.options[7] =
            c.Say(u"Супраціўленне ўчастка ланцуга прама прапарцыянальнае сіле тока ў ім."_s,
                  u"Сопротивление участка цепи прямо пропорционально силе тока в нем."_s);
    }
    if (Coin(c.random) == 1) {
        s.options[8] =
            c.Say(u"Супраціўленне ўчастка ланцуга адваротна прапарцыянальнае напружанню на ім."_s,
                  u"Сопротивление участка цепи обратно пропорционально напряжению на нем."_s);
    }
    s.optionCount = 8;
    s.taskPoints = 4;
    // The sum of the two tasks below, 3 for the direction and 3 for the factor; keep it in step
    // with them.
    s.followUpPoints = 6;
    // The base score goes in first, since the lines below override it for options 1 to 4 and leave
    // -2 on options 5 to 8. A wrong mark thus weighs as much as a right one, 4 / 2 = 2.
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
    // The change as it follows "при" (which way, then which quantity), carried to the next task.
    s.phrase1 = s.pick1 == 1 ? c.Say(u"павелічэнні"_s, u"увеличении"_s)
                             : c.Say(u"памяншэнні"_s, u"уменьшении"_s);
    // Together with pick1 this fixes the answer: 1 and 1 is a growing resistance, 2 and 2 a
    // falling voltage, and both lower the current. Unequal picks raise it.
    s.pick2 = static_cast<uint8_t>(1 + Coin(c.random));
    s.phrase2 = s.pick2 == 1 ? c.Say(u"яго супраціўлення"_s, u"его сопротивления"_s)
                             : c.Say(u"напружання на ім"_s, u"напряжения на нем"_s);
    s.taskText = c.Say(u"Як зменіцца сіла току ва ўчастку ланцуга пры "_s,
                       u"Как изменится сила тока на участке цепи при "_s) +
                 s.phrase1 + u" "_s + s.phrase2 + u"?"_s;
    // The decrease must stay at 1 and the increase at 2, because the scoring below picks between
    // these two numbers.
    s.options[1] = c.Say(u"Паменшыцца."_s, u"Уменьшится."_s);
    s.options[2] = c.Say(u"Павялічыцца."_s, u"Увеличится."_s);
    s.options[3] = c.Say(u"Не зменіцца."_s, u"Не изменится."_s);
    s.options[4] = c.Say(u"Пэўным чынам адказаць нельга."_s, u"Однозначно ответить нельзя."_s);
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
    // The factor is 2, 3 or 4: "разы" and "раза" fit each of them.
    const QString change = s.phrase1 + u" "_s + s.phrase2;
    s.taskText = c.Say(u"Як і ў колькі разоў зменіцца сіла току ва ўчастку ланцуга пры "_s +
                           change + u" ў "_s + QString::number(factor) + u" разы?"_s,
                       u"Как и во сколько раз изменится сила тока на участке цепи при "_s + change +
                           u" в "_s + QString::number(factor) + u" раза?"_s);
    // The conductor factor task uses the same list of options, so a change in its order would
    // upset the scoring of both tasks.
    SetChangeFactorOptions(c);
    s.optionCount = 9;
    s.taskPoints = 3;
    s.followUpPoints = 0;
    FillOptionPoints(s, 9, 0);
    // Options 1 to 3 lower the current by 2 to 4 times, options 5 to 7 raise it.
    const bool currentFalls = s.pick1 == s.pick2;
    // With a factor of 3 a falling current gives option 3 - 1 = 2 and a rising one 3 + 3 = 6.
    // Options 4, 8 and 9 are never the right ones.
    s.optionPoints[currentFalls ? factor - 1 : factor + 3] = 3;
    s.keepOrder = false;
    s.answerKind = ansOne;
    c.run.level = 0;
}
