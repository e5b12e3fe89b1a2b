#include "tasks/generators.h"
#include "tasks/task_contract.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The positive pole of the meter on the named side, by circuit (pick1 1..4 for "4_1A".."4_1D"),
// meter (1 ammeter, 2 voltmeter) and side (1 above or left, 2 below or right). The current leaves
// the cell's long plate and enters the ammeter from above in "4_1A" and "4_1C", from below in
// "4_1B" and "4_1D"; the resistor's higher end is on the side of the cell's long plate.
bool SideIsPositive(int circuit, int meter, int side) {
    const bool cellPositiveLeft = circuit <= 2;
    const bool currentEntersFromAbove = circuit == 1 || circuit == 3;
    const bool firstSidePositive = meter == 1 ? currentEntersFromAbove : cellPositiveLeft;
    return (side == 1) == firstSidePositive;
}

}  // namespace

void MakeMeterPolarityTask(TTaskContext& c) {
    static constexpr const char16_t* kPictures[] = {u"4_1A", u"4_1B", u"4_1C", u"4_1D"};
    TTaskSheet& s = c.sheet;
    s.pick1 = static_cast<uint8_t>(1 + c.random.Draw(4));
    ShowTaskPicture(c, kPictures[s.pick1 - 1]);
    s.pick2 = static_cast<uint8_t>(1 + Coin(c.random));
    s.phrase1 = s.pick2 == 1 ? c.Say(u"амперметра"_s, u"амперметра"_s)
                             : c.Say(u"вальтметра"_s, u"вольтметра"_s);
    s.pick3 = static_cast<uint8_t>(1 + Coin(c.random));
    // The ammeter stands in an upright wire, the voltmeter lies across the resistor.
    if (s.pick2 == 1) {
        s.phrase2 = s.pick3 == 1 ? c.Say(u"зверху"_s, u"сверху"_s) : c.Say(u"знізу"_s, u"снизу"_s);
    } else {
        s.phrase2 = s.pick3 == 1 ? c.Say(u"злева"_s, u"слева"_s) : c.Say(u"справа"_s, u"справа"_s);
    }
    s.taskText =
        c.Say(u"Які полюс "_s + s.phrase1 + u" павінен знаходзіцца "_s + s.phrase2 + u" ад яго?"_s,
              u"Какой полюс "_s + s.phrase1 + u" должен находиться "_s + s.phrase2 + u"?"_s);
    s.options[1] = c.Say(u"Дадатны."_s, u"Положительный."_s);
    s.options[2] = c.Say(u"Адмоўны."_s, u"Отрицательный."_s);
    s.options[3] = c.Say(u"Пэўным чынам адказаць нельга."_s, u"Однозначно ответить нельзя."_s);
    s.optionCount = 3;
    s.taskPoints = 2;
    s.followUpPoints = 8;
    FillOptionPoints(s, 3, 0);
    s.optionPoints[SideIsPositive(s.pick1, s.pick2, s.pick3) ? 1 : 2] = 2;
    s.keepOrder = false;
    s.answerKind = ansOne;
    c.run.level = 1;
}

void MakeResistanceFromReadingsTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    // The resistance in ohms, 4 to 203, kept for the next task in the 8-bit pick1.
    s.pick1 = static_cast<uint8_t>(4 + c.random.Draw(200));
    const double current = (2 + c.random.Draw(4)) / 10.0;
    const double voltage = s.pick1 * current;
    // The Russian readings take the unit's sign, which no number bends.
    s.taskText = c.Say(
        u"Пры рабоце схемы, паказанай на рысунку, амперметр паказаў сілу току "_s +
            NumberText(current) + u" ампер, а вальтметр - напружанне "_s + NumberText(voltage) +
            u" вольт. "_s +
            u"Якое супраціўленне рэзістара? Для адказу ўвядзіце лік - значэнне супраціўлення ў омах"_s,
        u"В цепи, схема которой изображена на рисунке, амперметр показал силу тока "_s +
            NumberText(current) + u" А, а вольтметр — напряжение "_s + NumberText(voltage) +
            u" В. Каково сопротивление резистора? Для ответа введите число — значение "
            u"сопротивления в омах."_s);
    s.correctValue = s.pick1;
    s.tolerance = 0.05;
    s.taskPoints = 4;
    s.followUpPoints = 4;
    s.answerKind = ansNumber;
    c.run.level = 3;
}

void MakeResistanceUnitsTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    const int resistance = s.pick1;
    s.pick2 = static_cast<uint8_t>(1 + Coin(c.random));
    s.phrase1 =
        s.pick2 == 1 ? c.Say(u"міліомах"_s, u"миллиомах"_s) : c.Say(u"кілаомах"_s, u"килоомах"_s);
    const QString ohms = QString::number(resistance);
    s.taskText =
        c.Say(u"У схеме, паказанай на малюнку, супраціўленне рэзістара складае "_s + ohms +
                  u" Ом. Выразіце супраціўленне гэтага рэзістара ў "_s + s.phrase1 + u"? "_s +
                  u"Для адказу ўвядзіце лік - значэнне супраціўлення ў "_s + s.phrase1 + u"."_s,
              u"В цепи, схема которой изображена на рисунке, сопротивление резистора "
              u"равно "_s +
                  ohms + u" Ом. Выразите сопротивление этого резистора в "_s + s.phrase1 +
                  u". Для ответа введите число — значение сопротивления в "_s + s.phrase1 + u"."_s);
    s.correctValue = s.pick2 == 1 ? resistance * 1000.0 : resistance / 1000.0;
    s.tolerance = 0.001;
    s.taskPoints = 4;
    s.answerKind = ansNumber;
    c.run.level = 0;
}
