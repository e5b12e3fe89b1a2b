#include "tasks/generators.h"
#include "tasks/task_contract.h"

using namespace Qt::Literals::StringLiterals;

void MakeResistanceFactorsTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.taskText = u"Укажыце фактары, ад якіх залежыць супраціўленне правадніка."_s;
    s.options[1] = u"Ад матэрыялу, з якога ён зроблены."_s;
    s.options[2] = u"Ад яго даўжыні."_s;
    s.options[3] = u"Ад яго таўшчыні."_s;
    s.options[4] = u"Ад сілы току ў ім."_s;
    s.options[5] = u"Ад напружання на ім."_s;
    s.options[6] = u"Пэўным чынам адказаць нельга."_s;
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
    s.phrase1 = s.pick1 == 1 ? u"даўжыня"_s : u"плошча сячэння"_s;
    s.pick2 = static_cast<uint8_t>(1 + Coin(c.random));
    s.phrase2 = s.pick2 == 1 ? u"павялічыцца"_s : u"паменшыцца"_s;
    s.taskText = u"Як зменіцца супраціўленне правадніка, калі яго "_s + s.phrase1 + u" "_s +
                 s.phrase2 + u"?"_s;
    // "Also" marks the option that moves the way the quantity in the question does.
    s.options[1] = u"Павялічыцца."_s;
    s.options[2] = u"Паменшыцца."_s;
    if (s.pick2 == 1) {
        s.options[1] = u"Таксама павялічыцца."_s;
    } else {
        s.options[2] = u"Таксама паменшыцца."_s;
    }
    s.options[3] = u"Не зменіцца."_s;
    s.options[4] = u"Пэўным чынам адказаць нельга."_s;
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
    // The change of the task before, in the forms that follow "пры".
    s.phrase1 = s.pick1 == 1 ? u"даўжыні"_s : u"плошчы сячэння"_s;
    s.phrase2 = s.pick2 == 1 ? u"павелічэнні"_s : u"памяншэнні"_s;
    const int factor = 2 + c.random.Draw(3);
    s.pick3 = static_cast<uint8_t>(factor);
    s.taskText = u"Як і ў колькі разоў зменіцца супраціўленне ўчастка ланцуга пры "_s + s.phrase2 +
                 u" "_s + s.phrase1 + u" ў "_s + QString::number(factor) + u" разы?"_s;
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
