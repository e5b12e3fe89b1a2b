/*
 * Fills the task sheet for three questions: the unit of a quantity, a meter reading worked out by
 * Ohm's law, and that reading in a prefixed unit. The computation draws a resistance and a
 * current, derives the voltage, shows one reading and asks for the other. It passes the asked
 * value on in carriedValue, with pick1 telling a voltage from a current. The prefix question only
 * rescales that value, so it has to follow the computation on the same sheet.
 */
#include "tasks/generators.h"
#include "tasks/task_contract.h"

using namespace Qt::Literals::StringLiterals;

void MakeUnitsTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    // Both the quantity asked about and the number of its right option, so the phrases below and
    // options 1 to 3 must keep the same order.
    s.pick1 = static_cast<uint8_t>(1 + c.random.Draw(3));
    s.phrase1 = s.pick1 == 1   ? c.Say(u"сіла току"_s, u"сила тока"_s)
                : s.pick1 == 2 ? c.Say(u"напружанне"_s, u"напряжение"_s)
                               : c.Say(u"супраціўленне"_s, u"сопротивление"_s);
    s.taskText = c.Say(u"У якіх адзінках вымяраецца "_s, u"В каких единицах измеряется "_s) +
                 s.phrase1 + u"?"_s;
    s.options[1] = c.Say(u"У амперах."_s, u"В амперах."_s);
    s.options[2] = c.Say(u"У вольтах."_s, u"В вольтах."_s);
    s.options[3] = c.Say(u"У омах."_s, u"В омах."_s);
    s.options[4] = c.Say(u"У джоулях."_s, u"В джоулях."_s);
    s.options[5] = c.Say(u"У ватах."_s, u"В ваттах."_s);
    // Only the wrong options vary. The two coins are independent, so four pairs can appear, for
    // example joules with coulombs.
    if (Coin(c.random) == 1) s.options[4] = c.Say(u"У ньютанах."_s, u"В ньютонах."_s);
    if (Coin(c.random) == 1) s.options[5] = c.Say(u"У кулонах."_s, u"В кулонах."_s);
    s.optionCount = 5;
    s.taskPoints = 2;
    // The 4 points of the computation plus the 2 of the prefix task.
    s.followUpPoints = 6;
    FillOptionPoints(s, 5, 0);
    // Amperes, volts and ohms stand in the order of the quantities.
    s.optionPoints[s.pick1] = 2;
    s.keepOrder = false;
    s.answerKind = ansOne;
    c.run.level = 2;
}

void MakeOhmComputationTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.pick1 = static_cast<uint8_t>(1 + Coin(c.random));
    // The picture must be chosen here, while pick1 still holds the circuit; a second draw below
    // gives pick1 another meaning.
    ShowTaskPicture(c, s.pick1 == 1 ? u"4_1A" : u"4_1B");
    // Runs from 12 to 46, and the tenths below from 3 to 17, so both fit the 8-bit picks. The
    // voltage then lies between 3.6 and 78.2 V.
    const int resistance = 12 + c.random.Draw(35);  // ohms
    const int tenths = 3 + c.random.Draw(15);       // the current in tenths of an ampere
    s.pick2 = static_cast<uint8_t>(resistance);
    s.pick3 = static_cast<uint8_t>(tenths);
    // From here on pick1 says which reading is asked: 1 the voltage, 2 the current.
    s.pick1 = static_cast<uint8_t>(1 + Coin(c.random));

    // Both readings are worked out in extended precision (long double) from whole numbers, so
    // that 12 ohms at 0.3 A make exactly the double nearest to 3.6 V; the asked one is kept as a
    // double for the answer and for the unit task after this one.
    const long double voltage = static_cast<long double>(resistance * tenths) / 10;
    // Whole tenths keep both readings to one decimal place: 20 ohms and 15 tenths give 300 / 10 =
    // 30 V and 1.5 A. No division by the resistance is needed, even when the current is asked.
    const long double current = static_cast<long double>(tenths) / 10;
    const QString ohms = QString::number(resistance);
    const QString circuit = c.Say(
        u"На малюнку паказана схема электрычнага ланцуга. Супраціўленне ўключанага ў яго "
        u"рэзістара роўнае "_s +
            ohms + u" Ом. Пры гэтым "_s,
        u"На рисунке изображена схема электрической цепи. Сопротивление резистора, "
        u"включенного в цепь, равно "_s +
            ohms + u" Ом. При этом "_s);
    if (s.pick1 == 1) {
        // The asked reading goes into carriedValue and the other one into the text; the branch
        // below does the reverse.
        s.carriedValue = static_cast<double>(voltage);
        const QString reading = NumberText(static_cast<double>(current));
        s.taskText =
            circuit +
            c.Say(u"амперметр паказвае сілу току "_s + reading +
                      u" А. Якое значэнне напружання павінен паказваць вальтметр? "_s +
                      u"Для адказу ўвядзіце лік - значэнне напружання ў вольтах."_s,
                  u"амперметр показывает силу тока "_s + reading +
                      u" А. Какое напряжение должен показывать вольтметр? Для ответа введите "
                      u"число — значение напряжения в вольтах."_s);
    } else {
        s.carriedValue = static_cast<double>(current);
        const QString reading = NumberText(static_cast<double>(voltage));
        s.taskText =
            circuit +
            c.Say(u"вальтметр паказвае напружанне "_s + reading +
                      u" В. Якое значэнне сілы току павінен паказваць амперметр? "_s +
                      u"Для адказу ўвядзіце лік - значэнне сілы току ў амперах."_s,
                  u"вольтметр показывает напряжение "_s + reading +
                      u" В. Какую силу тока должен показывать амперметр? Для ответа введите "
                      u"число — значение силы тока в амперах."_s);
    }
    s.correctValue = s.carriedValue;
    // Half of the 0.1 step between possible readings, so a neighbouring value is not taken for the
    // right one.
    s.tolerance = 0.05;
    s.taskPoints = 4;
    s.followUpPoints = 2;
    s.answerKind = ansNumber;
    c.run.level = 3;
}

void MakeUnitPrefixTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    // Overwrites the resistance that the computation left in pick2. pick1 must stay untouched, as
    // it still selects the unit below.
    s.pick2 = static_cast<uint8_t>(1 + Coin(c.random));
    if (s.pick2 == 1) {
        // The bare prefix is joined without a space to the unit's ending in the texts below,
        // giving one word.
        s.phrase1 = c.Say(u"мілі"_s, u"милли"_s);
        s.correctValue = s.carriedValue * 1000;
        // The tolerance follows the scale of the answer: 3.6 V becomes 3600, give or take 0.5.
        s.tolerance = 0.5;
    } else {
        s.phrase1 = c.Say(u"кіла"_s, u"кило"_s);
        s.correctValue = s.carriedValue / 1000;
        // 3.6 V becomes 0.0036 here. A step of 0.1 V is only 0.0001 in the larger unit, and the
        // tolerance is half of that; the 0.05 of the computation task would swamp the answer.
        s.tolerance = 0.00005;
    }
    // The reading the computation task asked for: 1 a voltage, 2 a current. The Russian text
    // names the unit first, so that "В" and "в" do not meet.
    const QString reading = NumberText(s.carriedValue);
    if (s.pick1 == 1) {
        s.taskText = c.Say(
            u"Выразіце значэнне напружання "_s + reading + u" В у "_s + s.phrase1 + u"вольтах. "_s +
                u"Для адказу ўвядзіце лік - значэнне напружання ў "_s + s.phrase1 + u"вольтах."_s,
            u"Выразите в "_s + s.phrase1 + u"вольтах напряжение "_s + reading +
                u" В. Для ответа введите число — значение напряжения в "_s + s.phrase1 +
                u"вольтах."_s);
    } else {
        s.taskText = c.Say(
            u"Выразіце значэнне сілы току "_s + reading + u" А ў "_s + s.phrase1 + u"амперах. "_s +
                u"Для адказу ўвядзіце лік - значэнне сілы току ў "_s + s.phrase1 + u"амперах."_s,
            u"Выразите в "_s + s.phrase1 + u"амперах силу тока "_s + reading +
                u" А. Для ответа введите число — значение силы тока в "_s + s.phrase1 +
                u"амперах."_s);
    }
    s.taskPoints = 2;
    s.answerKind = ansNumber;
    c.run.level = 0;
}
