// One sheet with every task picture as the pupil's illustration shows it, and the needle on each
// meter scale for every reading, written under the build directory to be looked at.

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include "task_fixture.h"
#include "tasks/generators.h"
#include "tasks/task_contract.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Draws every picture named by TaskPictureNames and then six meter readings into one large image,
// each in its own tile with a caption, and saves it beside the test executable. Each tile gets a
// fresh fixture, whose canvas is filled by ShowTaskPicture or by the two meter generators run in
// turn. The only checks are that every named picture loads and that the image is saved; the
// drawing itself is judged by eye.
constexpr QSize kTile(260, 360);
constexpr int kColumns = 7;

void PlaceTile(QPainter& sheet, int index, const QImage& canvas, const QString& caption) {
    // Tiles fill row by row from index 0: index 9 gives column 2, row 1, so its canvas starts at
    // (528, 368).
    const QPoint at((index % kColumns) * kTile.width() + 8,
                    (index / kColumns) * kTile.height() + 8);
    sheet.drawImage(at, canvas);
    sheet.setPen(Qt::black);
    sheet.drawText(QRect(at + QPoint(0, canvas.height() + 2), QSize(kTile.width() - 16, 18)),
                   Qt::AlignLeft, caption);
}

}  // namespace

class TestContactSheet : public QObject {
    Q_OBJECT

  private slots:
    void everyPictureOnOneSheet() {
        struct TNeedle {
            int pick2;
            QList<int> coin;
            QString caption;
        };
        const QList<TNeedle> needles = {{1, {0}, u"3_2A: 2,25"_s}, {1, {1}, u"3_2A: 1,5"_s},
                                        {2, {0}, u"3_2B: 2,5"_s},  {2, {1}, u"3_2B: 2"_s},
                                        {3, {}, u"3_2C: 1,5"_s},   {4, {}, u"3_2D: 2"_s}};
        const QStringList& names = TaskPictureNames();
        const int tiles = int(names.size() + needles.size());
        // The row count rounds up, so 7 tiles take one row and 8 take two.
        QImage sheetImage(kColumns * kTile.width(),
                          ((tiles + kColumns - 1) / kColumns) * kTile.height(),
                          QImage::Format_RGB32);
        sheetImage.fill(QColor(0, 255, 0));  // Panel3 around each illustration
        QPainter sheet(&sheetImage);

        int index = 0;
        for (const QString& name : names) {
            TTaskFixture f;
            f.screen.canvas.fill(Qt::white);
            TTaskContext context{f.run, f.sheet, f.random, f.screen};
            ShowTaskPicture(context, name);
            // An unknown name would only leave a blank tile, so it fails here, before anything is
            // saved.
            QVERIFY2(!TaskPicture(name).isNull(), qPrintable(name));
            PlaceTile(sheet, index++, f.screen.canvas, name);
        }
        for (const TNeedle& needle : needles) {
            TTaskFixture f;
            f.sheet.pick1 = 1;
            f.random.Expect(4, needle.pick2 - 1);
            f.Make(MakeScaleDivisionTask);
            // Scales 3 and 4 have an empty list and expect no coin draw.
            for (int c : needle.coin) f.random.Expect(2, c);
            f.random.Expect(6, 2);
            f.Make(MakeMeterReadingTask);
            PlaceTile(sheet, index++, f.screen.canvas, needle.caption);
        }
        // Painting must end before the image is saved.
        sheet.end();
        const QString path =
            QDir(QCoreApplication::applicationDirPath()).filePath(u"task_illustrations.png"_s);
        QVERIFY(sheetImage.save(path));
        qInfo("contact sheet: %s", qPrintable(path));
    }
};

QTEST_MAIN(TestContactSheet)
#include "test_contact_sheet.moc"
