#include <algorithm>

#include "tasks/generators.h"
#include "tasks/task_contract.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The right option for the current in resistor 1..3 of the circuit whose positive plate is on
// the left (picture 1) or the right (picture 2): down/up/left/right are options 1/2/3/4.
int CurrentDirectionOption(int picture, int resistor) {
    static constexpr int kOptions[3][4] = {{0, 0, 0, 0}, {0, 1, 4, 2}, {0, 2, 3, 1}};
    return kOptions[picture == 1 ? 1 : 2][std::clamp(resistor, 1, 3)];
}

// Down and up, left and right swap; option 5 stays.
int OppositeDirection(int option) {
    static constexpr int kOpposite[] = {0, 2, 1, 4, 3, 5};
    return kOpposite[option];
}

void SetDirectionOptions(const TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.options[1] = c.Say(u"Уніз"_s, u"Вниз"_s);
    s.options[2] = c.Say(u"Уверх"_s, u"Вверх"_s);
    s.options[3] = c.Say(u"Улева"_s, u"Влево"_s);
    s.options[4] = c.Say(u"Управа"_s, u"Вправо"_s);
    s.options[5] = c.Say(u"Пэўным чынам адказаць нельга"_s, u"Однозначно ответить нельзя"_s);
}

}  // namespace

void MakeCellPolarityTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.pick1 = static_cast<uint8_t>(1 + Coin(c.random));
    s.pick2 = static_cast<uint8_t>(1 + Coin(c.random));
    s.phrase1 = s.pick2 == 1 ? c.Say(u"левага"_s, u"левый"_s) : c.Say(u"правага"_s, u"правый"_s);
    ShowTaskPicture(c, s.pick1 == 1 ? u"1_1L" : u"1_1R");
    s.taskText = c.Say(
        u"На малюнку паказаны гальванічны элемент. Які знак яго "_s + s.phrase1 + u" полюса?"_s,
        u"На рисунке изображен гальванический элемент. Какой знак имеет его "_s + s.phrase1 +
            u" полюс?"_s);
    s.options[1] = c.Say(u"Дадатны"_s, u"Положительный"_s);
    s.options[2] = c.Say(u"Адмоўны"_s, u"Отрицательный"_s);
    s.options[3] = c.Say(u"Пэўным чынам адказаць нельга"_s, u"Однозначно ответить нельзя"_s);
    s.optionCount = 3;
    s.taskPoints = 2;
    s.followUpPoints = 5;
    FillOptionPoints(s, 3, 0);
    // The left pole of the cell with its positive plate on the left is positive, and so on.
    s.optionPoints[(s.pick1 + s.pick2) % 2 == 0 ? 1 : 2] = 2;
    s.keepOrder = false;
    s.answerKind = ansOne;
    c.run.level = 3;
}

void MakeCurrentDirectionTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    ShowTaskPicture(c, s.pick1 == 1 ? u"1_2L" : u"1_2R");
    s.pick2 = static_cast<uint8_t>(1 + c.random.Draw(3));
    s.phrase1 = u"R"_s + QString::number(s.pick2);
    s.taskText = c.Say(
        u"На малюнку паказана схема электрычнага ланцуга. Куды накіраваны электрычны ток у рэзістары "_s +
            s.phrase1 + u"?"_s,
        u"На рисунке изображена схема электрической цепи. Куда направлен электрический ток в "
        u"резисторе "_s +
            s.phrase1 + u"?"_s);
    SetDirectionOptions(c);
    s.optionCount = 5;
    s.taskPoints = 3;
    s.followUpPoints = 2;
    FillOptionPoints(s, 5, 0);
    s.optionPoints[CurrentDirectionOption(s.pick1, s.pick2)] = 3;
    s.keepOrder = false;
    s.answerKind = ansOne;
    c.run.level = 5;
}

void MakeChargeMotionTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.pick3 = static_cast<uint8_t>(1 + Coin(c.random));
    s.phrase2 = s.pick3 == 1 ? c.Say(u"дадатныя"_s, u"положительные"_s)
                             : c.Say(u"адмоўныя"_s, u"отрицательные"_s);
    // The resistor's name (phrase1) is the one the task before asked about.
    s.taskText = c.Say(u"На малюнку паказана схема электрычнага ланцуга. Куды праз рэзістар "_s +
                           s.phrase1 + u" будуць рухацца "_s + s.phrase2 + u" зарады?"_s,
                       u"На рисунке изображена схема электрической цепи. Куда будут двигаться "_s +
                           s.phrase2 + u" заряды в резисторе "_s + s.phrase1 + u"?"_s);
    SetDirectionOptions(c);
    s.optionCount = 5;
    s.taskPoints = 2;
    FillOptionPoints(s, 5, 0);
    // Positive charges move with the current, negative ones against it.
    const int withCurrent = CurrentDirectionOption(s.pick1, s.pick2);
    s.optionPoints[s.pick3 == 1 ? withCurrent : OppositeDirection(withCurrent)] = 2;
    s.keepOrder = false;
    s.answerKind = ansOne;
    c.run.level = 0;
}
