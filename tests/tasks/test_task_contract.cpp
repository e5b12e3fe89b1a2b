// What every generator shares: option points filled from a base value, and a task picture put on
// the illustration.

#include "task_fixture.h"
#include "tasks/task_contract.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The first black pixel of the picture's top row and left column, found on the canvas, gives
// where the picture was drawn; comparing whole regions pins it exactly.
bool CanvasShowsAt(const QImage& canvas, const QImage& picture, QPoint at) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint p(at.x() + x, at.y() + y);
            if (!canvas.rect().contains(p)) continue;
            if (canvas.pixel(p) != picture.pixel(x, y)) return false;
        }
    }
    return true;
}

}  // namespace

class TestTaskContract : public QObject {
    Q_OBJECT

  private slots:
    void fillOptionPoints_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<int>>("points");  // options 1 to 9 afterwards
        QTest::newRow("three at -2") << 3 << -2 << QList<int>{-2, -2, -2, 7, 7, 7, 7, 7, 7};
        QTest::newRow("none") << 0 << 5 << QList<int>{7, 7, 7, 7, 7, 7, 7, 7, 7};
        QTest::newRow("all nine at 0") << 9 << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    void fillOptionPoints() {
        QFETCH(int, count);
        QFETCH(int, value);
        QFETCH(QList<int>, points);
        TTaskSheet sheet;
        sheet.optionPoints.fill(7);
        FillOptionPoints(sheet, uint8_t(count), int8_t(value));
        QList<int> after;
        for (int k = 1; k <= 9; ++k) after.append(sheet.optionPoints[k]);
        QCOMPARE(after, points);
    }

    // Centred on the control, the offsets truncated toward zero; a control smaller than the
    // picture cuts it at both sides.
    void pictureIsCentred_data() {
        QTest::addColumn<QSize>("control");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("244 x 333, scale") << QSize(244, 333) << "3_2A" << QPoint(7, 66);
        QTest::newRow("244 x 330, cell") << QSize(244, 330) << "1_1L" << QPoint(77, 115);
        QTest::newRow("graph on 244 x 281") << QSize(244, 281) << "8_1A" << QPoint(0, 0);
        QTest::newRow("229 wide: -0.5 gives 0") << QSize(229, 330) << "3_2B" << QPoint(0, 65);
        QTest::newRow("227 wide: -1.5 gives -1") << QSize(227, 330) << "3_2B" << QPoint(-1, 65);
        QTest::newRow("graph on 240 x 270") << QSize(240, 270) << "8_1B" << QPoint(-2, -5);
    }
    void pictureIsCentred() {
        QFETCH(QSize, control);
        QFETCH(QString, picture);
        QFETCH(QPoint, at);
        TTaskFixture f;
        f.screen.canvas = QImage(control, QImage::Format_RGB32);
        f.screen.canvas.fill(Qt::gray);
        TTaskContext context{f.run, f.sheet, f.random, f.screen};
        ShowTaskPicture(context, picture);

        const QImage& image = TaskPicture(picture);
        QVERIFY(!image.isNull());
        QVERIFY(CanvasShowsAt(f.screen.canvas, image.convertToFormat(QImage::Format_RGB32), at));
        QCOMPARE(f.screen.panelColor, QColor(0, 255, 0));
        QCOMPARE(f.screen.illustrationChanges, 1);
    }

    // The picture is centred on the control even where its canvas has another size.
    void centredOnTheControlNotTheCanvas() {
        TTaskFixture f;
        f.screen.controlSize = QSize(244, 400);
        TTaskContext context{f.run, f.sheet, f.random, f.screen};
        ShowTaskPicture(context, u"3_2C");
        QVERIFY(CanvasShowsAt(f.screen.canvas,
                              TaskPicture(u"3_2C").convertToFormat(QImage::Format_RGB32),
                              QPoint(7, 100)));
    }

    // The white area is 250 x 400: on a 244-pixel canvas only its left and top edges show, and
    // rows from 400 down keep what they showed.
    void clearsOnlyTheTopArea() {
        TTaskFixture f;
        f.screen.canvas = QImage(244, 450, QImage::Format_RGB32);
        f.screen.canvas.fill(Qt::gray);
        TTaskContext context{f.run, f.sheet, f.random, f.screen};
        ShowTaskPicture(context, u"2_1A");
        const QImage& c = f.screen.canvas;
        QCOMPARE(c.pixel(0, 200), qRgb(0, 0, 0));
        QCOMPARE(c.pixel(120, 0), qRgb(0, 0, 0));
        QCOMPARE(c.pixel(243, 200), qRgb(255, 255, 255));
        QCOMPARE(c.pixel(120, 398), qRgb(255, 255, 255));
        QCOMPARE(c.pixel(120, 399), qRgb(0, 0, 0));
        QCOMPARE(c.pixel(120, 400), QColor(Qt::gray).rgb());
        QCOMPARE(c.pixel(3, 449), QColor(Qt::gray).rgb());
    }

    void unknownPictureOnlyClears() {
        TTaskFixture f;
        TTaskContext context{f.run, f.sheet, f.random, f.screen};
        ShowTaskPicture(context, u"9_9Z");
        QCOMPARE(f.screen.canvas.pixel(120, 160), qRgb(255, 255, 255));
    }
};

QTEST_GUILESS_MAIN(TestTaskContract)
#include "test_task_contract.moc"
