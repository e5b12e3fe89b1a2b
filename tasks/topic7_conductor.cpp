#include "tasks/generators.h"
#include "tasks/task_contract.h"

using namespace Qt::Literals::StringLiterals;

void MakeResistanceFactorsTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.taskText = c.Say(u"Укажыце фактары, ад якіх залежыць супраціўленне правадніка."_s,
                       u"Укажите, от чего зависит сопротивление проводника."_s);
    s.options[1] = c.Say(u"Ад матэрыялу, з якога ён зроблены."_s,
                         u"От материала, из которого он изготовлен."_s);
    s.options[2] = c.Say(u"Ад яго даўжыні."_s, u"От его длины."_s);
    s.options[3] = c.Say(u"Ад яго таўшчыні."_s, u"От его толщины."_s);
    s.options[4] = c.Say(u"Ад сілы току ў ім."_s, u"От силы тока в нем."_s);
    s.options[5] = c.Say(u"Ад напружання на ім."_s, u"От напряжения на нем."_s);
    s.options[6] = c.Say(u"Пэўным чынам адказаць нельга."_s, u"Однозначно ответить нельзя."_s);
    s.optionCount = 6;
    s.taskPoints = 3;
    s.followUpPoints = 6;
    // Every wrong mark costs a point, "cannot be told" included.
    FillOptionPoints(s, 6, -1);
    s.optionPoints[1] = 1;
    s.optionPoints[2] = 1;
    s.optionPoints[3] = 1;
    s.keepOrder = false;
    s.answerKind = ansSeveral;
    c.run.level = 2;
}

void MakeConductorChangeTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.pick1 = static_cast<uint8_t>(1 + Coin(c.random));
    // The quantity and the way it changes: in Belarusian the quantity changes by itself ("яго
    // даўжыня павялічыцца"), in Russian someone changes it ("увеличить его длину").
    s.phrase1 = s.pick1 == 1 ? c.Say(u"даўжыня"_s, u"его длину"_s)
                             : c.Say(u"плошча сячэння"_s, u"площадь его поперечного сечения"_s);
    s.pick2 = static_cast<uint8_t>(1 + Coin(c.random));
    s.phrase2 = s.pick2 == 1 ? c.Say(u"павялічыцца"_s, u"увеличить"_s)
                             : c.Say(u"паменшыцца"_s, u"уменьшить"_s);
    s.taskText = c.Say(u"Як зменіцца супраціўленне правадніка, калі яго "_s + s.phrase1 + u" "_s +
                           s.phrase2 + u"?"_s,
                       u"Как изменится сопротивление проводника, если "_s + s.phrase2 + u" "_s +
                           s.phrase1 + u"?"_s);
    // "Also" marks the option that moves the way the quantity in the question does.
    s.options[1] = c.Say(u"Павялічыцца."_s, u"Увеличится."_s);
    s.options[2] = c.Say(u"Паменшыцца."_s, u"Уменьшится."_s);
    if (s.pick2 == 1) {
        s.options[1] = c.Say(u"Таксама павялічыцца."_s, u"Также увеличится."_s);
    } else {
        s.options[2] = c.Say(u"Таксама паменшыцца."_s, u"Также уменьшится."_s);
    }
    s.options[3] = c.Say(u"Не зменіцца."_s, u"Не изменится."_s);
    s.options[4] = c.Say(u"Пэўным чынам адказаць нельга."_s, u"Однозначно ответить нельзя."_s);
    s.optionCount = 4;
    s.taskPoints = 2;
    s.followUpPoints = 4;
    FillOptionPoints(s, 4, 0);
    // The resistance grows with the length and falls with the cross-section.
    s.optionPoints[s.pick1 == s.pick2 ? 1 : 2] = 2;
    s.keepOrder = false;
    s.answerKind = ansOne;
    c.run.level = 4;
}

void MakeConductorFactorTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    // The change of the task before, in the forms that follow "пры" / "при".
    s.phrase1 = s.pick1 == 1 ? c.Say(u"даўжыні"_s, u"его длины"_s)
                             : c.Say(u"плошчы сячэння"_s, u"площади его поперечного сечения"_s);
    s.phrase2 = s.pick2 == 1 ? c.Say(u"павелічэнні"_s, u"увеличении"_s)
                             : c.Say(u"памяншэнні"_s, u"уменьшении"_s);
    const int factor = 2 + c.random.Draw(3);
    s.pick3 = static_cast<uint8_t>(factor);
    // The factor is 2, 3 or 4: "разы" and "раза" fit each of them.
    const QString change = s.phrase2 + u" "_s + s.phrase1;
    s.taskText = c.Say(u"Як і ў колькі разоў зменіцца супраціўленне ўчастка ланцуга пры "_s +
                           change + u" ў "_s + QString::number(factor) + u" разы?"_s,
                       u"Как и во сколько раз изменится сопротивление проводника при "_s + change +
                           u" в "_s + QString::number(factor) + u" раза?"_s);
    SetChangeFactorOptions(c);
    s.optionCount = 9;
    s.taskPoints = 4;
    s.followUpPoints = 0;
    FillOptionPoints(s, 9, 0);
    // Options 1 to 3 lower the resistance by 2 to 4 times, options 5 to 7 raise it.
    const bool resistanceGrows = s.pick1 == s.pick2;
    s.optionPoints[resistanceGrows ? factor + 3 : factor - 1] = 4;
    s.keepOrder = false;
    s.answerKind = ansOne;
    c.run.level = 0;
}
