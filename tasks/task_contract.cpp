/*
 * Helpers the task generators share for filling the task sheet and showing a picture. They write
 * straight into the sheet or the screen's canvas and leave the rest, such as the option count and
 * the right answer's points, to the calling generator.
 */
#include "tasks/task_contract.h"

#include <QColor>
#include <QImage>

#include "engine/illustration.h"
#include "platform/number_text.h"
#include "resources/task_pictures.h"

using namespace Qt::Literals::StringLiterals;

void FillOptionPoints(TTaskSheet& sheet, uint8_t count, int8_t value) {
    // Options count from 1, so slot 0 is left alone, and a count beyond the array stops at its
    // last slot. Generators call this before they set the right option's points, which it would
    // otherwise overwrite.
    for (int k = 1; k <= count && k < static_cast<int>(sheet.optionPoints.size()); ++k) {
        sheet.optionPoints[k] = value;
    }
}

void ShowTaskPicture(TTaskContext& context, QStringView name) {
    ITestScreen& screen = context.screen;
    QImage& canvas = screen.IllustrationCanvas();
    ClearIllustration(canvas);
    screen.SetIllustrationPanelColor(QColor(0, 255, 0));
    const QImage& picture = TaskPicture(name);
    // Centred on the control, not on its canvas; a conversion to int truncates toward zero, so a
    // control smaller than the picture gives -0.5 -> 0 and -1.5 -> -1.
    const QSize control = screen.IllustrationSize();
    // A control 250 wide and a picture 201 wide give 24.5, so x is 24.
    const int x = static_cast<int>((control.width() - picture.width()) / 2.0);
    const int y = static_cast<int>((control.height() - picture.height()) / 2.0);
    DrawPicture(canvas, picture, QPoint(x, y));
    screen.IllustrationChanged();
}

void SetChangeFactorOptions(TTaskContext& c) {
    TTaskSheet& s = c.sheet;
    // 2, 3 and 4 take "разы" / "раза", 9 and 16 "разоў" / "раз".
    s.options[1] = c.Say(u"Паменшыцца ў 2 разы."_s, u"Уменьшится в 2 раза."_s);
    s.options[2] = c.Say(u"Паменшыцца ў 3 разы."_s, u"Уменьшится в 3 раза."_s);
    s.options[3] = c.Say(u"Паменшыцца ў 4 разы."_s, u"Уменьшится в 4 раза."_s);
    s.options[4] = c.Say(u"Паменшыцца ў 9 разоў."_s, u"Уменьшится в 9 раз."_s);
    s.options[5] = c.Say(u"Павялічыцца ў 2 разы."_s, u"Увеличится в 2 раза."_s);
    s.options[6] = c.Say(u"Павялічыцца ў 3 разы."_s, u"Увеличится в 3 раза."_s);
    s.options[7] = c.Say(u"Павялічыцца ў 4 разы."_s, u"Увеличится в 4 раза."_s);
    s.options[8] = c.Say(u"Павялічыцца ў 9 разоў."_s, u"Увеличится в 9 раз."_s);
    s.options[9] = c.Say(u"Пэўным чынам адказаць нельга."_s, u"Однозначно ответить нельзя."_s);
    // Only the wording of slots 4 and 8 changes. Slots 1 to 4 stay the decreases and 5 to 8 the
    // increases, so points given by index fit either outcome of the coin.
    if (Coin(c.random) == 1) {
        s.options[4] = c.Say(u"Паменшыцца ў 16 разоў."_s, u"Уменьшится в 16 раз."_s);
        s.options[8] = c.Say(u"Павялічыцца ў 16 разоў."_s, u"Увеличится в 16 раз."_s);
    }
}

QString NumberText(double value) {
    return FormatGeneral(value);
}
