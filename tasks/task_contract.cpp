#include "tasks/task_contract.h"

#include <QColor>
#include <QImage>

#include "engine/illustration.h"
#include "platform/number_text.h"
#include "resources/task_pictures.h"

void FillOptionPoints(TTaskSheet& sheet, uint8_t count, int8_t value) {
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
    const int x = static_cast<int>((control.width() - picture.width()) / 2.0);
    const int y = static_cast<int>((control.height() - picture.height()) / 2.0);
    DrawPicture(canvas, picture, QPoint(x, y));
    screen.IllustrationChanged();
}

QString NumberText(double value) {
    return FormatGeneral(value);
}
