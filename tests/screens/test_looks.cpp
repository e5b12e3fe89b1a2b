// What a pupil sees on the screens, checked on their pixels: the keyboard focus from the first
// key on, disabled texts that can be read, and long names that keep their class in view.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "engine/grading.h"
#include "platform/cp1251.h"
#include "screens/Unit1.h"
#include "screens/kto_u.h"
#include "screens/looks.h"
#include "test_test_screen_rig.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Relative luminance and contrast ratio as the accessibility guidelines (WCAG 2) define them.
double Luminance(const QColor& colour) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels that changed enough to be seen: some channel moved by a fifth of its range or more.
int VisiblyChangedPixels(const QImage& before, const QImage& after) {
    if (before.size() != after.size()) return before.width() * before.height();
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            const QColor a = before.pixelColor(x, y);
            const QColor b = after.pixelColor(x, y);
            const int most = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                       std::abs(a.blue() - b.blue())});
            if (most >= 51) ++changed;
        }
    }
    return changed;
}

// The contrast of a drawn text: its background is the commonest colour in the area, its text
// the colour that stands out most from that.
double DrawnContrast(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    }
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(background)) background = it.key();
    }
    double most = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        most = std::max(most, Contrast(QColor(background), QColor(it.key())));
    }
    return most;
}

// A pupil line of 60 characters.
const QString kLongName = u"Канстанцінопальская-Завадзкая Аляксандра-Марыя Уладзіміраўна"_s;
const QString kLongPupil = kLongName + u" (8А)"_s;

// Every line of the label fits its width, and all of them fit its height.
void CheckLinesFit(const QLabel* label) {
    const QFontMetrics metrics(label->font());
    const QStringList lines = label->text().split(u'\n');
    for (const QString& line : lines) {
        QVERIFY2(metrics.horizontalAdvance(line) <= label->contentsRect().width(),
                 qPrintable(line));
    }
    QVERIFY(lines.size() * metrics.lineSpacing() <= label->contentsRect().height());
}

// The shown line is the start of the name, "…" and the whole class.
void CheckShowsStartAndClass(const QString& shown) {
    QVERIFY2(shown.endsWith(u"… (8А)"_s), qPrintable(shown));
    QVERIFY2(kLongName.startsWith(shown.left(shown.size() - u"… (8А)"_s.size())),
             qPrintable(shown));
    QVERIFY2(shown.size() > 20, qPrintable(shown));
}

}  // namespace

class TTestLooks : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TScreenRig> rig_;

    void StartTask(TAnswerKind kind) {
        gOneTask = {kind, 4};
        rig_ = std::make_unique<TScreenRig>();
        rig_->Show();
        rig_->StartRun();
    }

  private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    void init() { TQuestionScript::Reset(); }
    void cleanup() { rig_.reset(); }

    // Keys move the focus on the test screen with no Tab pressed before: the control that has
    // it must show it. `keys` move the focus onto `control` (`onto`) or away from it.
    void testScreenFocusIsSeen_data() {
        QTest::addColumn<TAnswerKind>("kind");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("onto");

        QTest::newRow("Далей after Enter in a number field")
            << ansNumber << u"5⏎"_s << u"Button1"_s << true;
        QTest::newRow("Далей after Enter on an option row")
            << ansSeveral << u"⏎"_s << u"Button1"_s << true;
        QTest::newRow("the first check row, focused as the task shows")
            << ansSeveral << u"⏎"_s << u"optionCheck1"_s << false;
        QTest::newRow("the first radio row, focused as the task shows")
            << ansOne << u"⏎"_s << u"optionRadio1"_s << false;
    }

    void testScreenFocusIsSeen() {
        QFETCH(TAnswerKind, kind);
        QFETCH(QString, keys);
        QFETCH(QString, control);
        QFETCH(bool, onto);
        StartTask(kind);
        auto* widget = rig_->Find<QWidget>(control);
        QCOMPARE(QApplication::focusWidget() == widget, !onto);
        const QImage before = Grab(widget);
        Type(keys);
        QCOMPARE(QApplication::focusWidget() == widget, onto);
        const int changed = VisiblyChangedPixels(before, Grab(widget));
        QVERIFY2(changed >= 30, qPrintable(u"%1 pixels show the focus"_s.arg(changed)));
    }

    // On the results screen the focus starts on the placeholder; Tab Tab brings it to Далей,
    // which must show it.
    void resultsDalejShowsTheFocusAfterTabTab() {
        MemoryFiles files;
        FakeFlow flow;
        QWidget window;
        window.setGeometry(0, 0, 1024, 768);
        TForm1 form(flow, files, window.geometry(), &window);
        window.show();
        form.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        form.FormActivate();
        auto* dalej = form.findChild<QPushButton*>(u"Button1"_s);
        const QImage before = Grab(dalej);
        Type(u"⇥⇥"_s);
        QCOMPARE(QApplication::focusWidget(), dalej);
        QVERIFY(VisiblyChangedPixels(before, Grab(dalej)) >= 30);
    }

    // The seconds left and the score are disabled fields, as the screen was designed; their
    // texts must still read at 4.5 : 1 at least, in the colours the palette gives and on the
    // pixels drawn.
    void disabledFieldsAreReadable_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("seconds left") << u"Edit1"_s;
        QTest::newRow("score") << u"Edit4"_s;
    }

    void disabledFieldsAreReadable() {
        QFETCH(QString, field);
        StartTask(ansNumber);
        auto* edit = rig_->Find<QLineEdit>(field);
        QVERIFY(!edit->isEnabled());
        const QPalette& palette = edit->palette();
        const double colours = Contrast(palette.color(QPalette::Disabled, QPalette::Text),
                                        palette.color(QPalette::Disabled, QPalette::Base));
        QVERIFY2(colours >= 4.5, qPrintable(QString::number(colours)));
        const QImage image = Grab(edit);
        const double drawn = DrawnContrast(image, image.rect().adjusted(3, 3, -3, -3));
        QVERIFY2(drawn >= 4.5, qPrintable(QString::number(drawn)));
    }

    // The registration's heading over the pupil list is greyed until a list is read.
    void disabledRegistrationHeadingIsReadable() {
        QTemporaryDir dir;
        FakeFlow flow;
        QWidget window;
        window.setGeometry(0, 0, 1024, 768);
        Tkto kto(flow, dir.path(), window.geometry(), &window);
        window.show();
        kto.show();
        kto.FormActivate();
        auto* heading = kto.findChild<QLabel*>(u"Label4"_s);
        QVERIFY(!heading->isEnabled());
        const double colours =
            Contrast(heading->palette().color(QPalette::Disabled, QPalette::WindowText),
                     kto.palette().color(QPalette::Window));
        QVERIFY2(colours >= 4.5, qPrintable(QString::number(colours)));
        const QImage image = kto.grab(heading->geometry()).toImage();
        const double drawn = DrawnContrast(image, image.rect());
        QVERIFY2(drawn >= 4.5, qPrintable(QString::number(drawn)));
    }

    // A long pupil line: the status line keeps its two lines, the second with the start of the
    // name and the class; the whole text is in the tooltip and in the results log and protocol.
    void testScreenShowsALongNameWithItsClass() {
        gOneTask = {ansNumber, 4};
        rig_ = std::make_unique<TScreenRig>();
        rig_->Show();
        rig_->StartRun(kLongPupil);
        const auto* status = rig_->Find<QLabel>(u"Label13"_s);
        const QStringList lines = status->text().split(u'\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], u"Тэст праходзіць"_s);
        CheckShowsStartAndClass(lines[1]);
        CheckLinesFit(status);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(status->toolTip(), u"Тэст праходзіць\n"_s + kLongPupil);

        rig_->test->Engine().FinishRun();
        QVERIFY(rig_->LogLines().value(0).startsWith(kLongPupil + u' '));
        QVERIFY(rig_->results.lines.constLast().startsWith(kLongPupil + u' '));
        QVERIFY(rig_->results.heading.startsWith(kLongPupil + u'\r'));
    }

    void shortNamesStayWhole() {
        StartTask(ansNumber);
        const auto* status = rig_->Find<QLabel>(u"Label13"_s);
        QCOMPARE(status->text(), u"Тэст праходзіць\n"_s + kPupil);
        QVERIFY(status->toolTip().isEmpty());
    }

    // The results heading shows the start of the name and the class, then the mark; Protokol
    // gets the protocol lines whole.
    void resultsHeadingShowsALongNameWithItsClass() {
        MemoryFiles files;
        FakeFlow flow;
        QWidget window;
        window.setGeometry(0, 0, 1024, 768);
        TForm1 form(flow, files, window.geometry(), &window);
        const QString heading = ResultsHeading(kLongPupil, 7);
        form.SetResultsHeading(heading);
        const auto* label = form.findChild<QLabel*>(u"Label1"_s);
        const QStringList lines = label->text().split(u'\n');
        QCOMPARE(lines.size(), 3);
        CheckShowsStartAndClass(lines[0]);
        QCOMPARE(lines[2], u"Ваша адзнака 7"_s);
        CheckLinesFit(label);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(label->toolTip(), DisplayLines(heading));

        const QString summary =
            SummaryLine(kLongPupil, u"15.12.2026 10:00:00"_s, u"PC1"_s, 7, 40, 300);
        form.AppendProtocolLine(summary);
        form.FormClose();
        QVERIFY(files.files.value(TForm1::kProtocolFile).contains(summary));
    }
};

QTEST_MAIN(TTestLooks)
#include "test_looks.moc"
