// The test screen's layout from the title screen's size, its fixed texts and its look.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include "test_test_screen_rig.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the test screen for a given title window size and checks its state before a run: places,
// fonts, texts, colours, the mark scale, and which controls are hidden or disabled. Qt Test calls
// a checking slot once for each row of the _data slot with the same name, and each call makes a
// rig of its own, so rows share no screen. Controls are looked up by object name, which makes
// those names part of what the tests fix. The screen stays unshown throughout.
QString ControlText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    // Matches no expected text in the table, so a control of another class fails instead of
    // passing for the row with an empty caption.
    return u"<no text>"_s;
}

}  // namespace

class TTestScreenLayout : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    // The numbers follow from the screen's width w and height h. They fit Panel5 at y = h / 5 + 70
    // in whole numbers, ending at h - 104 and w - 275 wide. For 925x669 that gives y = 133 + 70 =
    // 203, height 565 - 203 = 362 and width 650.
    void placesFromTitleSize_data() {
        QTest::addColumn<QSize>("title");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("panel5");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<QRect>("image2");
        QTest::addColumn<QRect>("button1");
        QTest::addColumn<QRect>("label13");
        QTest::addColumn<QRect>("numberEdit1");

        // Image2 is 32 lower than Panel5, 362 - 32 = 330. Button1 ends level with Panel5's right
        // edge, 556 + 99 = 5 + 650.
        QTest::newRow("1024x768: inset by 50, 99 smaller")
            << QSize(1024, 768) << QRect(50, 50, 925, 669) << QRect(5, 203, 650, 362) << 37
            << QRect(4, 24, 244, 330) << QRect(556, 570, 99, 33) << QRect(107, 570, 454, 36)
            << QRect(165, 23, 320, 21);
        // Halves are cut off: numberEdit1 is centred in Panel5 at (525 - 320) / 2 = 102.5, which
        // gives 102.
        QTest::newRow("800x600: the title's own rectangle")
            << QSize(800, 600) << QRect(0, 0, 800, 600) << QRect(5, 190, 525, 306) << 31
            << QRect(4, 24, 244, 274) << QRect(431, 501, 99, 33) << QRect(107, 501, 329, 36)
            << QRect(102, 23, 320, 21);
        QTest::newRow("1024x700: not taller than 700")
            << QSize(1024, 700) << QRect(0, 0, 1024, 700) << QRect(5, 210, 749, 386) << 40
            << QRect(4, 24, 244, 354) << QRect(655, 601, 99, 33) << QRect(107, 601, 553, 36)
            << QRect(214, 23, 320, 21);
        // One pixel more than the row above and the screen is inset, so it shrinks from 700 to 602
        // high and the row pitch drops from 40 to 31.
        QTest::newRow("1024x701: taller than 700")
            << QSize(1024, 701) << QRect(50, 50, 925, 602) << QRect(5, 190, 650, 308) << 31
            << QRect(4, 24, 244, 276) << QRect(556, 503, 99, 33) << QRect(107, 503, 454, 36)
            << QRect(165, 23, 320, 21);
        // Here the pitch divides evenly, (230 - 23) / 9 = 23, while the first row has (362 - 23) /
        // 9 = 37.67 and keeps 37.
        QTest::newRow("640x505: answer area 230 high")
            << QSize(640, 505) << QRect(0, 0, 640, 505) << QRect(5, 171, 365, 230) << 23
            << QRect(4, 24, 244, 198) << QRect(271, 406, 99, 33) << QRect(107, 406, 169, 36)
            << QRect(22, 23, 320, 21);
    }

    void placesFromTitleSize() {
        QFETCH(QSize, title);
        QFETCH(QRect, screen);
        QFETCH(QRect, panel5);
        QFETCH(int, pitch);
        QFETCH(QRect, image2);
        QFETCH(QRect, button1);
        QFETCH(QRect, label13);
        QFETCH(QRect, numberEdit1);
        TScreenRig rig(title);

        QCOMPARE(rig.test->geometry(), screen);
        QCOMPARE(rig.Find<QFrame>(u"Panel5"_s)->geometry(), panel5);
        QCOMPARE(rig.test->AnswerRowPitch(), pitch);
        QCOMPARE(rig.Find<QWidget>(u"Image2"_s)->geometry(), image2);
        QCOMPARE(rig.test->IllustrationSize(), image2.size());
        // The canvas has the widget's own size, so canvas coordinates can be read as widget
        // coordinates.
        QCOMPARE(rig.test->IllustrationCanvas().size(), image2.size());
        QCOMPARE(rig.Find<QWidget>(u"Button1"_s)->geometry(), button1);
        QCOMPARE(rig.Find<QWidget>(u"Label13"_s)->geometry(), label13);
        QCOMPARE(rig.Find<QWidget>(u"numberEdit1"_s)->geometry(), numberEdit1);
        QCOMPARE(rig.Find<QWidget>(u"numberEdit2"_s)->geometry(), numberEdit1.translated(0, 40));

        for (int row = 1; row <= kOptionRows; ++row) {
            // Both kinds are held to one place per row, so a task can show either without moving
            // its rows.
            for (const QString& kind : {u"optionCheck"_s, u"optionRadio"_s}) {
                const QWidget* option = rig.Find<QWidget>(kind + QString::number(row));
                // Rows count from 1: with a pitch of 37, row 3 is at 23 + 2 * 37 = 97.
                QCOMPARE(option->pos(), QPoint(5, 23 + (row - 1) * pitch));
                QCOMPARE(option->width(), panel5.width() - 11);
            }
        }
        // Names the ninth row outright, apart from the value of kOptionRows. At a pitch of 37 it
        // starts at 319, inside the 362 high panel.
        QCOMPARE(rig.Find<QWidget>(u"optionRadio9"_s)->y(), 23 + 8 * pitch);
        for (const QString& field : {u"1"_s, u"2"_s}) {
            const QWidget* label = rig.Find<QWidget>(u"numberLabel"_s + field);
            const QWidget* edit = rig.Find<QWidget>(u"numberEdit"_s + field);
            QCOMPARE(label->x() + label->width(), edit->x());
            QCOMPARE(label->y(), edit->y());
        }
    }

    // The step follows the title's width, not the screen's: a 1024x768 title gives a screen 925
    // wide, yet the larger fonts are expected.
    void fontsStepUpOnLargeScreens_data() {
        QTest::addColumn<QSize>("title");
        QTest::addColumn<int>("taskPoints");
        QTest::addColumn<int>("smallPoints");

        QTest::newRow("800 wide") << QSize(800, 600) << 10 << 9;
        QTest::newRow("1000 wide: not above 1000") << QSize(1000, 750) << 10 << 9;
        QTest::newRow("1001 wide") << QSize(1001, 750) << 12 << 11;
        QTest::newRow("1024 wide") << QSize(1024, 768) << 12 << 11;
        QTest::newRow("1280 wide") << QSize(1280, 1024) << 12 << 11;
    }

    void fontsStepUpOnLargeScreens() {
        QFETCH(QSize, title);
        QFETCH(int, taskPoints);
        QFETCH(int, smallPoints);
        TScreenRig rig(title);

        // pointSize() gives -1 for a font set in pixels, so these checks also require fonts set in
        // points.
        QCOMPARE(rig.Find<QWidget>(u"Label10"_s)->font().pointSize(), taskPoints);
        QCOMPARE(rig.Find<QWidget>(u"Label11"_s)->font().pointSize(), smallPoints);
        QCOMPARE(rig.Find<QWidget>(u"Label13"_s)->font().pointSize(), smallPoints);
        // The captions that the rows below them are placed from do not change.
        QCOMPARE(rig.Find<QWidget>(u"Label8"_s)->font().pixelSize(), 13);
        QCOMPARE(rig.test->font().pixelSize(), 11);
    }

    // Texts are compared character by character, so runs of spaces and Latin letters among the
    // Cyrillic ones must survive an edit. Retyping a caption with the look-alike letter makes its
    // row fail.
    void fixedTexts_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");

        QTest::newRow("score label, Latin a, 66 appended")
            << u"Label6"_s << u"Сума  бaлаў:                  з 66"_s;
        QTest::newRow("time label, Latin c, 600 appended")
            << u"Label3"_s << u"Запас часу:                 c з 600"_s;
        QTest::newRow("task counter") << u"Label4"_s << u"Заданне          з"_s;
        QTest::newRow("marks over the scale")
            << u"Label5"_s
            << u"    0  1    2     3      4      5      6      7      8      9     10"_s;
        QTest::newRow("time gauge left end") << u"Label1"_s << u"600"_s;
        QTest::newRow("time gauge right end") << u"Label2"_s << u"0"_s;
        QTest::newRow("seconds left") << u"Edit1"_s << u"600"_s;
        QTest::newRow("task positions") << u"Edit3"_s << u"8"_s;
        QTest::newRow("no run yet: task") << u"Edit2"_s << u"0"_s;
        QTest::newRow("no run yet: score") << u"Edit4"_s << u"0"_s;
        QTest::newRow("no run yet: reserve") << u"Label7"_s << u"(max 0)"_s;
        QTest::newRow("task text caption") << u"Label8"_s << u"Тэкст задання"_s;
        QTest::newRow("answer area caption") << u"Label9"_s << u"Вобласць адказаў"_s;
        QTest::newRow("illustration caption") << u"Label14"_s << u"Ілюстрацыя."_s;
        QTest::newRow("three lines")
            << u"Label12"_s << u"Фізіка, 8 клас.\nЭлектрычны ток. Закон Ома\nЗорыдан"_s;
        QTest::newRow("hint") << u"SpeedButton1"_s << u"Падказка"_s;
        QTest::newRow("next") << u"Button1"_s << u"Далей"_s;
        QTest::newRow("number captions stay empty") << u"numberLabel1"_s << QString();
    }

    void fixedTexts() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        TScreenRig rig;
        const QWidget* widget = rig.Find<QWidget>(control);
        // Stops here with the name in the message; a null control would otherwise read as <no
        // text> and hide the cause.
        QVERIFY2(widget != nullptr, qPrintable(control));
        QCOMPARE(ControlText(widget), text);
    }

    void colours_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("colour");

        const int window = QPalette::Window;
        const int text = QPalette::WindowText;
        QTest::newRow("task counter yellow") << u"Panel1"_s << window << QColor(255, 255, 0);
        QTest::newRow("task text aqua") << u"Panel2"_s << window << QColor(0, 255, 255);
        QTest::newRow("illustration lime") << u"Panel3"_s << window << QColor(0, 255, 0);
        QTest::newRow("instruction aqua") << u"Panel4"_s << window << QColor(0, 255, 255);
        QTest::newRow("captions navy") << u"Label8"_s << text << QColor(0, 0, 128);
        QTest::newRow("status red") << u"Label13"_s << text << QColor(255, 0, 0);
        QTest::newRow("subject red") << u"Label12"_s << text << QColor(255, 0, 0);
    }

    void colours() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QColor, colour);
        TScreenRig rig;
        const QWidget* widget = rig.Find<QWidget>(control);
        QCOMPARE(widget->palette().color(static_cast<QPalette::ColorRole>(role)), colour);
        // A panel's Window colour shows only if the panel fills its background, so the palette
        // entry is not enough. The WindowText rows need no fill.
        QVERIFY(widget->autoFillBackground() || role == QPalette::WindowText);
    }

    // Each band of the mark scale is filled with its mark's colour inside a black outline.
    void markScale_data() {
        // x1 is the left outline's column and x2 is one past the right outline, so x2 of a band is
        // x1 of the next. Mark 1, with 10 and 21, has its outline at 10 and 20 and its colour from
        // 11 to 19.
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("x2");
        QTest::addColumn<QColor>("colour");

        QTest::newRow("0 grey") << 1 << 10 << QColor(128, 128, 128);
        QTest::newRow("1 blue") << 10 << 21 << QColor(0, 0, 255);
        QTest::newRow("2 blue") << 21 << 45 << QColor(0, 0, 255);
        QTest::newRow("3 aqua") << 45 << 67 << QColor(0, 255, 255);
        QTest::newRow("4 aqua") << 67 << 91 << QColor(0, 255, 255);
        QTest::newRow("5 lime") << 91 << 116 << QColor(0, 255, 0);
        QTest::newRow("6 lime") << 116 << 137 << QColor(0, 255, 0);
        QTest::newRow("7 yellow") << 137 << 162 << QColor(255, 255, 0);
        QTest::newRow("8 yellow") << 162 << 183 << QColor(255, 255, 0);
        QTest::newRow("9 red") << 183 << 208 << QColor(255, 0, 0);
        QTest::newRow("10 red") << 208 << 233 << QColor(255, 0, 0);
    }

    void markScale() {
        QFETCH(int, x1);
        QFETCH(int, x2);
        QFETCH(QColor, colour);
        TScreenRig rig;
        const auto* image1 = rig.Find<QLabel>(u"Image1"_s);
        QCOMPARE(image1->size(), QSize(233, 15));
        const QImage scale = image1->pixmap().toImage();
        const QColor black(Qt::black);

        QCOMPARE(scale.pixelColor((x1 + x2) / 2, 7), colour);
        QCOMPARE(scale.pixelColor(x1, 7), black);
        // Neighbouring bands do not share a line: columns 9 and 10 are both black. The last band
        // ends at 232, the final column of the image.
        QCOMPARE(scale.pixelColor(x2 - 1, 7), black);
        // One column in from the left outline, a black pixel must come from the top or bottom
        // line. The checks put the box at rows 1 to 12, with row 13 outside it.
        QCOMPARE(scale.pixelColor(x1 + 1, 1), black);
        QCOMPARE(scale.pixelColor(x1 + 1, 12), black);
        QVERIFY(scale.pixelColor(x1 + 1, 13) != black);
    }

    // At creation the screen is hidden, shows no answer control and has nothing to focus but
    // what a task will show.
    void createdHiddenWithGaugesDisabled() {
        TScreenRig rig;
        // isHidden() is true for a widget hidden outright, not for a child whose parent is merely
        // unshown, so showing the title window alone does not bring up the screen.
        QVERIFY(rig.test->isHidden());
        QVERIFY(rig.test->autoFillBackground());
        for (int row = 1; row <= kOptionRows; ++row) {
            QVERIFY(rig.Find<QCheckBox>(u"optionCheck%1"_s.arg(row))->isHidden());
            QVERIFY(rig.Find<QRadioButton>(u"optionRadio%1"_s.arg(row))->isHidden());
            // Qt makes radio buttons under one parent exclusive by default. With that off,
            // checking one row leaves the others as they are, so a single choice has to be kept by
            // code.
            QVERIFY(!rig.Find<QRadioButton>(u"optionRadio%1"_s.arg(row))->autoExclusive());
        }
        for (const QString& name :
             {u"numberEdit1"_s, u"numberEdit2"_s, u"numberLabel1"_s, u"numberLabel2"_s}) {
            QVERIFY2(rig.Find<QWidget>(name)->isHidden(), qPrintable(name));
        }
        for (const QString& name : {u"SpeedButton1"_s, u"Panel1"_s, u"Edit1"_s, u"Edit4"_s,
                                    u"TrackBar1"_s, u"TrackBar2"_s}) {
            // A disabled control takes no focus, so these cannot draw keys away from the answer
            // controls.
            QVERIFY2(!rig.Find<QWidget>(name)->isEnabled(), qPrintable(name));
        }
        const auto* time = rig.Find<QSlider>(u"TrackBar1"_s);
        QCOMPARE(time->maximum(), 600);
        QCOMPARE(time->tickInterval(), 30);
        QCOMPARE(time->tickPosition(), QSlider::TicksAbove);
        const auto* score = rig.Find<QSlider>(u"TrackBar2"_s);
        QCOMPARE(score->maximum(), 66);
        QCOMPARE(score->tickPosition(), QSlider::NoTicks);
        QCOMPARE(rig.Find<QLineEdit>(u"numberEdit1"_s)->maxLength(), 40);
        // isVisible() would be false here because the screen is hidden; isVisibleTo() asks whether
        // Image2 would appear along with it.
        QVERIFY(rig.Find<QWidget>(u"Image2"_s)->isVisibleTo(rig.test));
    }
};

// Makes the QApplication that the widgets need. The .moc include must follow the class, since a
// Q_OBJECT class declared in a .cpp gets its meta-object code that way.
QTEST_MAIN(TTestScreenLayout)
#include "test_test_screen_layout.moc"
