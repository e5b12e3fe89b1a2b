/*
 * Checks the title screen, from its plain functions up to the live window. Shades, the peak colour
 * rule, the drift of a channel and the ticker are compared by value; after that a form is built to
 * test keys, closing and painting. The form gets a fake flow, which records the calls made on it
 * and says which screen is in front, a random source and a folder for its background. The scripted
 * questions are shared static state, emptied before a test runs. Paint tests queue the random
 * draws first, let the form paint, then compare pixels or regions.
 */
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "engine/fakes.h"
#include "screens/Title_u.h"
#include "screens/fake_flow.h"
#include "screens/fonts.h"
#include "screens/questions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Given to the forms as their screen, so the pixel positions written out below do not depend on
// the real monitor.
const QRect kScreen(0, 0, 1024, 768);
// Width of the frame on a side: outlines 0 to 51, brightening to the middle and darkening again.
constexpr int kStrip = 52;
const QColor kTileA(30, 90, 140), kTileB(200, 180, 60);

// A scripted source that records a wrong draw instead of throwing it through a paint event;
// it then answers the highest value, which the peak colour accepts at once.
class GuardedScript final : public RandomSource {
  public:
    // An exception must not pass through Qt's event handling, so it stops here. For n = 255 the
    // answer is 254, and a green above 200 ends the search for a peak, so a paint with nothing
    // scripted still comes to an end.
    int Draw(int n) override {
        try {
            return script.Draw(n);
        } catch (const std::logic_error& fault) {
            faults << QString::fromStdString(fault.what());
            return n - 1;
        }
    }
    void Reseed() override { script.Reseed(); }
    ScriptedRandom script;
    // A wrong draw does not fail a test by itself; a test that scripts its paints has to look at
    // this list afterwards.
    QStringList faults;
};

// The title screen with what its paints covered kept for inspection.
class WatchedTitle final : public TForm0 {
  public:
    using TForm0::TForm0;
    // Overwritten by each paint, so it holds the region of the latest one, not a sum.
    QRegion painted;
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        painted = event->region();
        ++paints;
        TForm0::paintEvent(event);
    }
};

// A 7 x 5 picture, left columns in one colour and the rest in another, so tiling shows.
void WriteBackground(const QString& dir) {
    // BMP keeps these colours exactly, so the tests can compare pixels for equality.
    QImage tile(7, 5, QImage::Format_RGB32);
    tile.fill(kTileB);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 3; ++x) tile.setPixelColor(x, y, kTileA);
    }
    QVERIFY(tile.save(dir + u"/bor6.bmp"_s, "BMP"));
}

// Tiles are counted from the window's left edge, not from the inside of the frame: x = 52 gives 52
// % 7 = 3, the second colour, and x = 100 gives 2, the first. The rows of the picture are alike,
// so y plays no part.
QColor TileColourAt(int x, int y) {
    Q_UNUSED(y);
    return x % 7 < 3 ? kTileA : kTileB;
}

// Keys are routed by focus, so the window has to be active before PressKey is used.
void ShowActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Keys go where the application routes them, as a pupil's would.
void PressKey(Qt::Key key) {
    // Key codes below Key_Escape are character codes and double as the typed text; from Key_Escape
    // on they are special keys, sent with empty text.
    const QString text = key < Qt::Key_Escape ? QString(QChar(char16_t(key))) : QString();
    // A null widget makes QTest look up the focused one itself. The cast picks the widget
    // overload, since a bare nullptr would fit the window one too.
    QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), key, text, Qt::NoModifier);
}

// A tick draws from the random source and changes the peak colour, which would upset a scripted
// paint. The timer must exist once the form is constructed, as the result is used unchecked.
void StopAnimation(TForm0& form) {
    form.findChild<QTimer*>(u"Timer2"_s)->stop();
}

// One try at a peak colour takes three draws below 255, in the order red, green, blue.
void ExpectPeak(ScriptedRandom& script, int red, int green, int blue) {
    script.Expect(255, red).Expect(255, green).Expect(255, blue);
}

}  // namespace

class TitleTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        InstallFontSubstitutes();
        // Tests here close their windows, and by default closing the last one asks the application
        // to quit.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    // Runs before each data row too, so no answer or recorded question carries over.
    void init() { TQuestionScript::Reset(); }

    // The step of a channel is its peak divided by 26, rounded down, and shade k lies 26 - k steps
    // below the peak. Red 250 has step 9, so shade 1 is 250 - 25 * 9 = 25 and shade 13 is 250 - 13
    // * 9 = 133. A channel below 26 has step 0 and keeps its value, as green 25 does.
    void shadesOfThePeak() {
        const TFrameShades shades = FrameShades(QColor(250, 210, 100));
        QCOMPARE(shades.Shade(1), QColor(25, 10, 25));
        QCOMPARE(shades.Shade(13), QColor(133, 106, 61));
        QCOMPARE(shades.Shade(25), QColor(241, 202, 97));
        QCOMPARE(shades.Shade(26), QColor(250, 210, 100));
        QCOMPARE(FrameShades(QColor(0, 25, 255)).Shade(1), QColor(0, 25, 30));
    }

    // Outline k has shade k + 1 up to k = 25 and shade 52 - k from there on, so 25 and 26 share
    // the peak. Magenta marks what the frame must leave alone.
    void frameOutlinesAtTheirOffsets() {
        const QSize client(160, 120);
        QImage image(client, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        PaintFrame(painter, client, QColor(250, 210, 100));
        painter.end();

        const TFrameShades shades = FrameShades(QColor(250, 210, 100));
        const int w = client.width(), h = client.height(), y = h / 2;
        QCOMPARE(image.pixelColor(0, y), shades.Shade(1));
        QCOMPARE(image.pixelColor(25, y), shades.Shade(26));
        QCOMPARE(image.pixelColor(26, y), shades.Shade(26));
        QCOMPARE(image.pixelColor(51, y), shades.Shade(1));
        QCOMPARE(image.pixelColor(52, y), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(w / 2, 0), shades.Shade(1));
        // Outline k's right and bottom sides lie at W - k and H - k: outline 0's are outside.
        QCOMPARE(image.pixelColor(w - 1, y), shades.Shade(2));
        QCOMPARE(image.pixelColor(w / 2, h - 1), shades.Shade(2));
        QCOMPARE(image.pixelColor(w - 26, y), shades.Shade(26));
        QCOMPARE(image.pixelColor(w - 51, y), shades.Shade(1));
        QCOMPARE(image.pixelColor(w - 52, y), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(w / 2, h - 52), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(w - 1, h - 1), shades.Shade(2));
    }

    // A colour is taken when its sum exceeds 550, or green exceeds 200, or red exceeds 200 with
    // blue below 20. The rows sit on both sides of these limits; the last colour of a row is the
    // one to be taken.
    void peakColourRule_data() {
        QTest::addColumn<QList<QColor>>("drawn");
        QTest::newRow("sum 550 redrawn, 551 taken")
            << QList<QColor>{QColor(200, 200, 150), QColor(200, 200, 151)};
        QTest::newRow("green 201 alone") << QList<QColor>{QColor(0, 201, 0)};
        QTest::newRow("green 200 redrawn") << QList<QColor>{QColor(0, 200, 0), QColor(10, 201, 40)};
        QTest::newRow("red 201 with blue 19") << QList<QColor>{QColor(201, 0, 19)};
        QTest::newRow("red 200 with blue 19 redrawn")
            << QList<QColor>{QColor(200, 0, 19), QColor(201, 5, 19)};
        QTest::newRow("red 201 with blue 20 redrawn")
            << QList<QColor>{QColor(201, 0, 20), QColor(250, 210, 100)};
        QTest::newRow("dark ones redrawn until bright")
            << QList<QColor>{QColor(0, 0, 0), QColor(120, 200, 230), QColor(19, 30, 254),
                             QColor(254, 3, 254), QColor(254, 40, 0)};
    }
    void peakColourRule() {
        QFETCH(QList<QColor>, drawn);
        ScriptedRandom random;
        for (const QColor& colour : drawn)
            ExpectPeak(random, colour.red(), colour.green(), colour.blue());
        try {
            QCOMPARE(PickPeakColour(random), drawn.last());
        } catch (const std::logic_error& fault) {
            QFAIL(fault.what());
        }
        // Draws left over would mean that a colour meant to be refused was accepted early.
        QVERIFY(random.AllDrawn());
    }

    // A step is taken if the result lies within 50 to 255; otherwise the value stays and the step
    // changes sign. A channel at 39 is therefore stuck: 39 + 10 = 49 and 39 - 10 = 29 are both too
    // low, so it just turns.
    void channelDrift_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("newValue");
        QTest::addColumn<int>("newStep");
        QTest::newRow("dark channel rising only turns") << 39 << 10 << 39 << -10;
        QTest::newRow("dark channel falling only turns") << 39 << -10 << 39 << 10;
        QTest::newRow("250 rising turns and stays") << 250 << 10 << 250 << -10;
        QTest::newRow("250 after turning falls to 240") << 250 << -10 << 240 << -10;
        QTest::newRow("falling to 50 is taken") << 60 << -10 << 50 << -10;
        QTest::newRow("falling to 49 turns") << 59 << -10 << 59 << 10;
        QTest::newRow("rising to 255 is taken") << 245 << 10 << 255 << 10;
        QTest::newRow("rising to 256 turns") << 246 << 10 << 246 << -10;
    }
    void channelDrift() {
        QFETCH(int, value);
        QFETCH(int, step);
        QFETCH(int, newValue);
        QFETCH(int, newStep);
        QCOMPARE(DriftChannel({value, step}), (TChannel{newValue, newStep}));
    }

    void tickerMovesOneCharacterPerTick() {
        QCOMPARE(TickerVisible(1024), 57);
        TTicker ticker(TickerVisible(1024));
        // Starts as blanks: the 57 visible characters and 30 more.
        QCOMPARE(ticker.Buffer(), QString(87, u' '));

        const QString hint = TTicker::HintText();
        QString expected = ticker.Buffer();
        // Five ticks beyond the length of the text take it past its end, so the wrap to the first
        // character is covered.
        for (int tick = 0; tick < hint.size() + 5; ++tick) {
            ticker.Advance();
            expected = expected.mid(1) + hint.at(tick % hint.size());
            QCOMPARE(ticker.Buffer().size(), 87);
        }
        // The text starts over right after its last character, with no gap of its own.
        QCOMPARE(ticker.Buffer(), expected);
        // The 82 and 5 characters together make up the buffer's 87.
        QVERIFY(ticker.Buffer().endsWith(hint.right(82) + hint.left(5)));
        // The position counts from 1 and names the next character: after the wrap five have been
        // used, so the sixth is due.
        QCOMPARE(ticker.Position(), 6);
    }

    void keysOnTheTitle_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Space") << int(Qt::Key_Space) << true;
        QTest::newRow("A") << int(Qt::Key_A) << true;
        QTest::newRow("5") << int(Qt::Key_5) << true;
        QTest::newRow("Left") << int(Qt::Key_Left) << true;
        QTest::newRow("F1") << int(Qt::Key_F1) << true;
        // Not a named Qt key but the letter's own code, which PressKey also sends as text.
        QTest::newRow("Cyrillic Б") << 0x0411 << true;
        QTest::newRow("Comma") << int(Qt::Key_Comma) << true;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << false;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << false;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << false;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << false;
        QTest::newRow("Shift") << int(Qt::Key_Shift) << false;
        QTest::newRow("Control") << int(Qt::Key_Control) << false;
        QTest::newRow("Alt") << int(Qt::Key_Alt) << false;
        QTest::newRow("Pause") << int(Qt::Key_Pause) << false;
        QTest::newRow("CapsLock") << int(Qt::Key_CapsLock) << false;
        QTest::newRow("Meta") << int(Qt::Key_Meta) << false;
        QTest::newRow("Super_R") << int(Qt::Key_Super_R) << false;
        QTest::newRow("Menu") << int(Qt::Key_Menu) << false;
    }
    void keysOnTheTitle() {
        QFETCH(int, key);
        QFETCH(bool, opens);
        FakeFlow flow;
        SeededRandom random(7);
        QTemporaryDir dir;
        TForm0 form(flow, random, dir.path(), kScreen);
        ShowActive(form);
        QCOMPARE(QApplication::focusWidget(), &form);

        PressKey(Qt::Key(key));
        // The fake flow opens nothing, so the form stays visible even for a key that opens
        // registration.
        QCOMPARE(flow.calls, opens ? QStringList{u"ShowRegistration"_s} : QStringList{});
        QVERIFY(TQuestionScript::asked.isEmpty());
        QVERIFY(form.isVisible());
    }

    void escapeAsksBeforeEnding_data() {
        QTest::addColumn<TQuestionAnswer>("answer");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("No keeps the title") << TQuestionAnswer::No << true;
        QTest::newRow("dialog dismissed keeps the title") << TQuestionAnswer::Dismissed << true;
        QTest::newRow("Yes closes it") << TQuestionAnswer::Yes << false;
    }
    void escapeAsksBeforeEnding() {
        QFETCH(TQuestionAnswer, answer);
        QFETCH(bool, stillOpen);
        FakeFlow flow;
        SeededRandom random(7);
        QTemporaryDir dir;
        TForm0 form(flow, random, dir.path(), kScreen);
        ShowActive(form);

        // The answer must be queued before the key is sent, because the question is asked and
        // answered while the key is being handled.
        TQuestionScript::Answer(answer);
        PressKey(Qt::Key_Escape);
        QCOMPARE(TQuestionScript::asked,
                 QStringList{u"Вы сапраўды жадаеце скончыць работу з праграмай?"_s});
        QCOMPARE(form.isVisible(), stillOpen);
        QVERIFY(flow.calls.isEmpty());
        QCOMPARE(form.findChild<QTimer*>(u"Timer2"_s)->isActive(), true);
    }

    void keysAndClicksWhileAnotherScreenIsInFront() {
        FakeFlow flow;
        SeededRandom random(7);
        QTemporaryDir dir;
        TForm0 form(flow, random, dir.path(), kScreen);
        ShowActive(form);

        flow.front = TScreen::Registration;
        PressKey(Qt::Key_Space);
        PressKey(Qt::Key_Escape);
        // The click is tried with the title in front again, so it is shown to do nothing even
        // there. The checks below cover both keys and the click.
        flow.front = TScreen::Title;
        QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(300, 300));
        QVERIFY(flow.calls.isEmpty());
        QVERIFY(TQuestionScript::asked.isEmpty());
        QVERIFY(form.isVisible());
    }

    void systemCloseActsOnTheScreenInFront() {
        FakeFlow flow;
        SeededRandom random(7);
        QTemporaryDir dir;
        TForm0 form(flow, random, dir.path(), kScreen);
        ShowActive(form);

        flow.front = TScreen::Test;
        // A close request is refused while another screen is in front and passed on to the flow
        // instead.
        QVERIFY(!form.close());
        QCOMPARE(flow.calls, QStringList{u"CloseFront"_s});
        QVERIFY(form.isVisible());

        flow.front = TScreen::Title;
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
        // Still the one call from before: closing the title itself goes neither through the flow
        // nor through a question.
        QCOMPARE(flow.calls.size(), 1);
        QVERIFY(TQuestionScript::asked.isEmpty());
    }

    void paintShowsTiledBackgroundAndFrame() {
        QTemporaryDir dir;
        WriteBackground(dir.path());
        FakeFlow flow;
        GuardedScript random;
        TForm0 form(flow, random, dir.path(), kScreen);
        StopAnimation(form);
        QCOMPARE(random.script.reseeds, 1);

        // Sum 300 with green 100 and red 100 is refused, so this paint has to go on to the second
        // colour.
        ExpectPeak(random.script, 100, 100, 100);
        ExpectPeak(random.script, 250, 210, 100);
        const QImage image = form.grab().toImage();
        QVERIFY2(random.faults.isEmpty(), qPrintable(random.faults.join(u'\n')));
        QVERIFY(random.script.AllDrawn());
        QCOMPARE(form.PeakColour(), QColor(250, 210, 100));

        const TFrameShades shades = FrameShades(QColor(250, 210, 100));
        const int y = 400;
        QCOMPARE(image.pixelColor(0, y), shades.Shade(1));
        QCOMPARE(image.pixelColor(25, y), shades.Shade(26));
        QCOMPARE(image.pixelColor(26, y), shades.Shade(26));
        QCOMPARE(image.pixelColor(51, y), shades.Shade(1));
        QCOMPARE(image.pixelColor(1023, y), shades.Shade(2));
        for (const QPoint& at : {QPoint(52, y), QPoint(100, 60), QPoint(61, 100), QPoint(964, 708),
                                 QPoint(1023 - 51 - 1, y)}) {
            QCOMPARE(image.pixelColor(at), TileColourAt(at.x(), at.y()));
        }
        // The ticker under Bevel1, in the peak colour.
        const QRect ticker = form.TickerRect();
        QCOMPARE(ticker.topLeft(), QPoint(140, 768 - 119));
        QCOMPARE(ticker.width(), 1024 - 280);
        // No tick has run, so the ticker holds blanks and this pixel shows its fill.
        QCOMPARE(image.pixelColor(ticker.topLeft()), QColor(250, 210, 100));
    }

    void tickRepaintsOnlyFrameAndTicker() {
        QTemporaryDir dir;
        WriteBackground(dir.path());
        FakeFlow flow;
        GuardedScript random;
        WatchedTitle form(flow, random, dir.path(), kScreen);
        StopAnimation(form);
        ShowActive(form);
        // Lets late paints from showing the window arrive. With nothing scripted they leave
        // faults, which are then cleared.
        QTest::qWait(50);
        random.faults.clear();
        // Showing the window may paint it more than once; this repaint fixes the peak.
        ExpectPeak(random.script, 250, 150, 10);
        // Paints at once, unlike update(), so the script can be checked on the next line.
        form.repaint();
        QVERIFY(random.script.AllDrawn());

        // The tick makes one draw out of three to choose the channel; 1 is green, which goes from
        // 150 to 160.
        random.script.Expect(3, 1);
        const int before = form.paints;
        form.Timer2Timer();
        // The tick's paint comes later through the event loop, so the count is waited for before
        // the region is read.
        QTRY_VERIFY(form.paints > before);
        QVERIFY2(random.faults.isEmpty(), qPrintable(random.faults.join(u'\n')));
        QVERIFY(random.script.AllDrawn());
        QCOMPARE(form.PeakColour(), QColor(250, 160, 10));

        QRegion allowed(0, 0, 1024, kStrip);
        allowed += QRect(0, 768 - kStrip, 1024, kStrip);
        allowed += QRect(0, 0, kStrip, 768);
        allowed += QRect(1024 - kStrip, 0, kStrip, 768);
        allowed += form.TickerRect();
        QVERIFY(!form.painted.isEmpty());
        // Nothing outside the four strips and the ticker may be painted; the two checks after it
        // make sure that the frame's far corner and the ticker really were.
        QVERIFY((form.painted - allowed).isEmpty());
        QVERIFY(form.painted.contains(QPoint(1023, 767)));
        QVERIFY(form.painted.contains(form.TickerRect().center()));
        QCOMPARE(form.Ticker().Position(), 2);

        // A repaint that is not the tick's takes a new peak colour.
        ExpectPeak(random.script, 10, 240, 10);
        form.update();
        QTRY_VERIFY(random.script.AllDrawn());
        QTRY_COMPARE(form.PeakColour(), QColor(10, 240, 10));
        QVERIFY(random.faults.isEmpty());
    }

    // The first two rows have the same content, so the flag tells a missing file from an empty
    // one.
    void unreadableBackground_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("not a picture") << QByteArray("BM garbage") << true;
    }
    void unreadableBackground() {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        QTemporaryDir dir;
        if (present) {
            // Closed at the end of this block, so the content is on disk before the form is built.
            QFile file(dir.filePath(u"bor6.bmp"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        FakeFlow flow;
        SeededRandom random(3);
        TForm0 form(flow, random, dir.path(), kScreen);
        const QImage image = form.grab().toImage();
        const QColor plain = image.pixelColor(100, 60);
        QCOMPARE(image.pixelColor(61, 100), plain);
        QCOMPARE(image.pixelColor(964, 708), plain);
        // Without a usable picture the background is the palette's button colour.
        QCOMPARE(plain, form.palette().color(QPalette::Button));
    }
};

// Creates the QApplication that the widgets need. The moc output is included after it because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TitleTest)
#include "test_title.moc"
