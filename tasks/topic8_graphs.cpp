#include "tasks/generators.h"
#include "tasks/task_contract.h"

using namespace Qt::Literals::StringLiterals;

// The three tasks read one picture (pick1: 1 "8_1A", 2 "8_1B"). On "8_1A" line I is the steepest
// and III the flattest, on "8_1B" the other way round. The Belarusian options write the numerals
// with the Cyrillic letter І; the Russian texts write them with the Latin I throughout, as the
// Belarusian text of the last task does.

namespace {

QString GraphsLead(const TTaskContext& c) {
    return c.Say(
        u"На малюнку паказаны графікі залежнасці сілы току ў трох розных правадніках ад "
        u"напружання на іх. "_s,
        u"На рисунке изображены графики зависимости силы тока от напряжения для трех различных "
        u"проводников. "_s);
}

}  // namespace

void MakeGraphCurrentTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.pick1 = static_cast<uint8_t>(1 + Coin(c.random));
    ShowTaskPicture(c, s.pick1 == 1 ? u"8_1A" : u"8_1B");
    s.pick2 = static_cast<uint8_t>(1 + Coin(c.random));
    s.phrase1 = s.pick2 == 1 ? c.Say(u"большай"_s, u"большей"_s) : c.Say(u"меншай"_s, u"меньшей"_s);
    s.taskText = GraphsLead(c) + c.Say(
                                     u"Па якому з гэтых праваднікоў пры аднолькавым напружанні "
                                     u"будзе праходзіць ток "_s +
                                         s.phrase1 + u" сілы?"_s,
                                     u"По какому из этих проводников при одинаковом напряжении "
                                     u"будет проходить ток "_s +
                                         s.phrase1 + u" силы?"_s);
    s.options[1] = c.Say(u"Па правадніку, пазначанаму рымскай лічбай І."_s,
                         u"По проводнику, обозначенному римской цифрой I."_s);
    s.options[2] = c.Say(u"Па правадніку, пазначанаму рымскай лічбай ІІ."_s,
                         u"По проводнику, обозначенному римской цифрой II."_s);
    s.options[3] = c.Say(u"Па правадніку, пазначанаму рымскай лічбай ІІІ."_s,
                         u"По проводнику, обозначенному римской цифрой III."_s);
    s.options[4] = c.Say(u"Пэўным чынам адказаць нельга."_s, u"Однозначно ответить нельзя."_s);
    s.optionCount = 4;
    s.taskPoints = 2;
    s.followUpPoints = 4;
    FillOptionPoints(s, 4, 0);
    // The steepest line carries the larger current at equal voltage.
    const bool steepestAsked = (s.pick1 == 1) == (s.pick2 == 1);
    s.optionPoints[steepestAsked ? 1 : 3] = 2;
    s.keepOrder = true;
    s.answerKind = ansOne;
    c.run.level = 1;
}

void MakeGraphResistanceTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.pick2 = static_cast<uint8_t>(1 + Coin(c.random));
    s.phrase1 = s.pick2 == 1 ? c.Say(u"большае"_s, u"больше"_s) : c.Say(u"меншае"_s, u"меньше"_s);
    s.taskText = GraphsLead(c) +
                 c.Say(u"Супраціўленне якога з гэтых праваднікоў "_s,
                       u"Сопротивление какого из этих проводников "_s) +
                 s.phrase1 + u"?"_s;
    s.options[1] = c.Say(u"Правадніка, пазначанага рымскай лічбай І."_s,
                         u"Проводника, обозначенного римской цифрой I."_s);
    s.options[2] = c.Say(u"Правадніка, пазначанага рымскай лічбай ІІ."_s,
                         u"Проводника, обозначенного римской цифрой II."_s);
    s.options[3] = c.Say(u"Правадніка, пазначанага рымскай лічбай ІІІ."_s,
                         u"Проводника, обозначенного римской цифрой III."_s);
    s.options[4] = c.Say(u"Пэўным чынам адказаць нельга."_s, u"Однозначно ответить нельзя."_s);
    s.optionCount = 4;
    s.taskPoints = 2;
    s.followUpPoints = 2;
    FillOptionPoints(s, 4, 0);
    // The flattest line has the larger resistance.
    const bool flattestAsked = (s.pick1 == 1) == (s.pick2 == 1);
    s.optionPoints[flattestAsked ? 3 : 1] = 2;
    s.keepOrder = true;
    s.answerKind = ansOne;
    c.run.level = 3;
}

void MakeGraphResistanceValueTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    const int conductor = 1 + c.random.Draw(3);
    s.pick2 = static_cast<uint8_t>(conductor);
    // Here the numeral is written with Latin capitals in both languages.
    s.phrase1 = QString(conductor, u'I');
    s.taskText = GraphsLead(c) +
                 c.Say(u"Чаму роўнае супраціўленне правадніка "_s + s.phrase1 + u"? "_s +
                           u"Для адказу ўвядзіце лік - значэнне супраціўлення правадніка ў омах"_s,
                       u"Чему равно сопротивление проводника "_s + s.phrase1 +
                           u"? Для ответа введите число — значение сопротивления проводника в "
                           u"омах."_s);
    // Ohms of lines I, II and III on each picture.
    static constexpr double kOhms[2][3] = {{0.5, 1, 2}, {3, 1.5, 0.75}};
    s.correctValue = kOhms[s.pick1 == 2 ? 1 : 0][conductor - 1];
    s.tolerance = 0.001;
    s.taskPoints = 2;
    s.answerKind = ansNumber;
    c.run.level = 0;
}
