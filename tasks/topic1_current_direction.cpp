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

void SetDirectionOptions(TTaskSheet& sheet) {
    sheet.options[1] = u"Уніз"_s;
    sheet.options[2] = u"Уверх"_s;
    sheet.options[3] = u"Улева"_s;
    sheet.options[4] = u"Управа"_s;
    sheet.options[5] = u"Пэўным чынам адказаць нельга"_s;
}

}  // namespace

void MakeCellPolarityTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.pick1 = static_cast<uint8_t>(1 + Coin(c.random));
    s.pick2 = static_cast<uint8_t>(1 + Coin(c.random));
    s.phrase1 = s.pick2 == 1 ? u"левага"_s : u"правага"_s;
    ShowTaskPicture(c, s.pick1 == 1 ? u"1_1L" : u"1_1R");
    s.taskText =
        u"На малюнку паказаны гальванічны элемент. Які знак яго "_s + s.phrase1 + u" полюса?"_s;
    s.options[1] = u"Дадатны"_s;
    s.options[2] = u"Адмоўны"_s;
    s.options[3] = u"Пэўным чынам адказаць нельга"_s;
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
    s.taskText =
        u"На малюнку паказана схема электрычнага ланцуга. Куды накіраваны электрычны ток у рэзістары "_s +
        s.phrase1 + u"?"_s;
    SetDirectionOptions(s);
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
    s.phrase2 = s.pick3 == 1 ? u"дадатныя"_s : u"адмоўныя"_s;
    s.taskText = u"На малюнку паказана схема электрычнага ланцуга. Куды праз рэзістар "_s +
                 s.phrase1 + u" будуць рухацца "_s + s.phrase2 + u" зарады?"_s;
    SetDirectionOptions(s);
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
