/*
 * Sets the two linked tasks of topic 2: naming the element whose symbol is shown, then marking the
 * effects of current in that same element. The first stores its random choice in pick1 and moves
 * the run to level 3. The second reads pick1 back from the sheet and draws no picture of its own,
 * so it has to follow the first.
 */
#include <algorithm>

#include "tasks/generators.h"
#include "tasks/task_contract.h"

using namespace Qt::Literals::StringLiterals;

// The elements by pick1: 1 resistor, 2 lamp, 3 electric bell, 4 electric motor, 5 current source.

void MakeCircuitSymbolTask(TTaskContext& c) {
    // In the order of pick1, which starts at 1 while the array starts at 0; hence the minus one
    // below.
    static constexpr const char16_t* kPictures[] = {u"2_1A", u"2_1B", u"2_1C", u"2_1D", u"2_1E"};
    TTaskSheet& s = c.sheet;
    s.pick1 = static_cast<uint8_t>(1 + c.random.Draw(5));
    ShowTaskPicture(c, kPictures[s.pick1 - 1]);
    s.taskText = c.Say(
        u"Укажыце назву часткі электрычнага ланцуга, умоўнае абазначэнне якой паказана на малюнку."_s,
        u"Укажите название элемента электрической цепи, условное обозначение которого изображено "
        u"на рисунке."_s);
    s.options[1] = c.Say(u"Рэзістар"_s, u"Резистор"_s);
    s.options[2] = c.Say(u"Лямпа"_s, u"Электрическая лампа"_s);
    s.options[3] = c.Say(u"Электразванок"_s, u"Электрический звонок"_s);
    s.options[4] = c.Say(u"Электрарухавік"_s, u"Электродвигатель"_s);
    s.options[5] = c.Say(u"Крыніца току"_s, u"Источник тока"_s);
    // pick1 ends at 5, so this option and the next are never the right answer.
    s.options[6] = c.Say(u"Ключ"_s, u"Ключ"_s);
    s.options[7] =
        c.Say(u"Такое абазначэнне мне не вядомае"_s, u"Такое обозначение мне неизвестно"_s);
    s.optionCount = 7;
    FillOptionPoints(s, 7, 0);
    s.taskPoints = 2;
    s.followUpPoints = 4;
    // The number of the element is also the number of its option, so options 1 to 5 must keep the
    // order of the pictures. With pick1 at 3 the bell, option 3, earns the 2 points.
    s.optionPoints[s.pick1] = 2;
    s.keepOrder = false;
    s.answerKind = ansOne;
    c.run.level = 3;
}

void MakeCurrentEffectsTask(TTaskContext& c) {
    // The element named in the genitive, Belarusian and Russian.
    static constexpr const char16_t* kGenitive[][2] = {
        {u"рэзістара", u"резистора"},
        {u"электралямпы", u"электрической лампы"},
        {u"электразванка", u"электрического звонка"},
        {u"электрарухавіка", u"электродвигателя"},
        {u"крыніцы току", u"источника тока"},
    };
    TTaskSheet& s = c.sheet;
    // Clamped because it indexes the table above and comes from the task before; 4 reads row 3,
    // the motor.
    const int element = std::clamp<int>(s.pick1, 1, 5);
    s.phrase1 = c.Say(QString::fromUtf16(kGenitive[element - 1][0]),
                      QString::fromUtf16(kGenitive[element - 1][1]));
    s.taskText = c.Say(u"На малюнку паказана абазначэнне "_s + s.phrase1 + u". "_s +
                           u"Якія дзеянні току найбольш яскрава праяўляюцца пры яго "_s +
                           u"праходжанні праз гэтую частку ланцуга?"_s,
                       u"На рисунке изображено условное обозначение "_s + s.phrase1 +
                           u". Какие действия тока наиболее ярко проявляются, когда он проходит "
                           u"через этот элемент цепи?"_s);
    s.options[1] = c.Say(u"Цеплавое."_s, u"Тепловое."_s);
    s.options[2] = c.Say(u"Магнітнае."_s, u"Магнитное."_s);
    s.options[3] = c.Say(u"Хімічнае."_s, u"Химическое."_s);
    s.optionCount = 3;
    s.taskPoints = 4;
    // A mark where none belongs costs 2 points; the thermal effect is always there.
    FillOptionPoints(s, 3, -2);
    // Resistor and lamp: heat alone carries all 4 points, and the other two options stay at -2.
    if (element <= 2) {
        s.optionPoints[1] = s.taskPoints;
    } else if (element <= 4) {
        // Bell and motor: magnetic 3 and thermal 1 add up to the task's 4 points, so full marks
        // need both; the chemical option stays at -2.
        s.optionPoints[2] = static_cast<int8_t>(s.taskPoints - 1);
        s.optionPoints[1] = 1;
    } else {
        // Current source: chemical takes the 3 points instead, and the magnetic option stays at
        // -2.
        s.optionPoints[3] = static_cast<int8_t>(s.taskPoints - 1);
        s.optionPoints[1] = 1;
    }
    s.keepOrder = false;
    s.answerKind = ansSeveral;
    c.run.level = 0;
}
