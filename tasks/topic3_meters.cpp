#include <QPainter>
#include <algorithm>
#include <cmath>

#include "tasks/generators.h"
#include "tasks/task_contract.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The scales by pick2: the picture, its divisions between 0 and 3 and its division value.
struct TScale {
    const char16_t* picture;
    int divisions;
    double divisionValue;
};
constexpr TScale kScales[] = {
    {u"3_2A", 4, 0.75}, {u"3_2B", 6, 0.5}, {u"3_2C", 2, 1.5}, {u"3_2D", 3, 1}};

const TScale& Scale(int pick2) {
    return kScales[std::clamp(pick2, 1, 4) - 1];
}

// The meter of pick1 (1 ammeter, 2 voltmeter) in the genitive.
QString MeterGenitive(const TTaskContext& c) {
    return c.sheet.pick1 == 1 ? c.Say(u"амперметра"_s, u"амперметра"_s)
                              : c.Say(u"вальтметра"_s, u"вольтметра"_s);
}

constexpr double kHalfPi = 1.5707963267948966;
constexpr int kNeedleLength = 120;

// The needle, 120 pixels long, from a pivot 80 pixels below the control's middle (shifted `shift`
// pixels right), leaning `divisionsLeft` / `divisions` radians left of the upward vertical.
void DrawNeedle(ITestScreen& screen, int divisionsLeft, int divisions, int shift) {
    const QSize control = screen.IllustrationSize();
    const int x0 = control.width() / 2 + shift;
    const int y0 = control.height() / 2 + 80;
    const double angle = static_cast<double>(divisionsLeft) / divisions + kHalfPi;
    const int x1 = static_cast<int>(x0 + kNeedleLength * std::cos(angle));
    const int y1 = static_cast<int>(y0 - kNeedleLength * std::sin(angle));
    QPainter painter(&screen.IllustrationCanvas());
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(x0, y0, x1, y1);
}

}  // namespace

void MakeMeterSymbolTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.pick1 = static_cast<uint8_t>(1 + Coin(c.random));
    ShowTaskPicture(c, s.pick1 == 1 ? u"3_1A" : u"3_1V");
    s.taskText =
        c.Say(u"Як называецца прыбор, схематычнае абазначэнне якога паказана на малюнку?"_s,
              u"Как называется прибор, условное обозначение которого изображено на рисунке?"_s);
    s.options[1] = c.Say(u"Амперметр."_s, u"Амперметр."_s);
    s.options[2] = c.Say(u"Вальтметр."_s, u"Вольтметр."_s);
    s.options[3] = c.Say(u"Пэўным чынам адказаць нельга"_s, u"Однозначно ответить нельзя"_s);
    s.optionCount = 3;
    s.taskPoints = 2;
    s.followUpPoints = 8;
    FillOptionPoints(s, 3, 0);
    s.optionPoints[s.pick1 == 1 ? 1 : 2] = 2;
    s.keepOrder = false;
    s.answerKind = ansOne;
    c.run.level = 3;
}

void MakeScaleDivisionTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    s.pick2 = static_cast<uint8_t>(1 + c.random.Draw(4));
    const TScale& scale = Scale(s.pick2);
    ShowTaskPicture(c, scale.picture);
    s.phrase1 = MeterGenitive(c);
    s.phrase2 = s.pick1 == 1 ? c.Say(u"А/дзял."_s, u"А/дел."_s) : c.Say(u"В/дзял."_s, u"В/дел."_s);
    // The Russian sentence ends with the unit's own full stop.
    s.taskText = c.Say(u"На малюнку паказана шкала "_s + s.phrase1 +
                           u". Вызначце цану дзялення гэтай шкалы. "_s +
                           u"Для адказу ўвядзіце лік у "_s + s.phrase2 + u"."_s,
                       u"На рисунке изображена шкала "_s + s.phrase1 +
                           u". Определите цену деления этой шкалы. Ответ введите в "_s + s.phrase2);
    s.correctValue = scale.divisionValue;
    s.tolerance = 0.05;
    s.taskPoints = 4;
    s.followUpPoints = 4;
    s.answerKind = ansNumber;
    c.run.level = 5;
}

void MakeMeterReadingTask(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    const TScale& scale = Scale(s.pick2);
    // On the coarse scales the needle always stands one division left of the middle mark.
    s.pick3 = static_cast<uint8_t>(s.pick2 <= 2 ? 1 + Coin(c.random) : 1);
    const int shift = c.random.Draw(6);
    DrawNeedle(c.screen, s.pick3, scale.divisions, shift);
    c.screen.IllustrationChanged();
    s.phrase1 = MeterGenitive(c);
    // The Belarusian text writes a Latin A for amperes; the Russian one a Cyrillic А, and both a
    // Cyrillic В for volts.
    s.phrase2 = s.pick1 == 1 ? c.Say(u"A"_s, u"А"_s) : c.Say(u"В"_s, u"В"_s);
    s.taskText = c.Say(
        u"Вызначце паказанні "_s + s.phrase1 + u", шкала якога паказана на малюнку. "_s +
            u"Для адказу ўвядзіце лік у "_s + s.phrase2 + u"."_s,
        u"Определите показания "_s + s.phrase1 +
            u", шкала которого изображена на рисунке. Ответ введите в "_s + s.phrase2 + u"."_s);
    s.correctValue = 3 - s.pick3 * scale.divisionValue;
    s.tolerance = 0.05;
    s.taskPoints = 4;
    s.keepOrder = false;
    s.answerKind = ansNumber;
    c.run.level = 0;
}
