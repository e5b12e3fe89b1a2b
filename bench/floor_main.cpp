// The floor: an empty frameless full-screen window whose frame strips are repainted every 99 ms,
// as the title screen's are, in 26 shades of a drifting colour. What this costs is what the
// platform costs; the program is measured against it.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <array>

#include "first_paint.h"

namespace {

constexpr int kShades = 26;
constexpr int kStrip = 2 * kShades;
constexpr int kTickMs = 99;

class TFloorWindow final : public QWidget {
  public:
    explicit TFloorWindow(const QRect& screen)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setWindowTitle(QStringLiteral("bench_floor"));
        setGeometry(screen);
        // BENCH_FLOOR_BACKGROUND=1: lay a picture under the strips first, as the title screen
        // lays its tiled background, to see what that copy costs on its own.
        if (qEnvironmentVariableIntValue("BENCH_FLOOR_BACKGROUND") == 1) BuildBackground();
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &TFloorWindow::Tick);
        timer->start(kTickMs);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        if (!background_.isNull()) {
            for (const QRect& rect : event->region()) painter.drawPixmap(rect, background_, rect);
        }
        const int w = width(), h = height();
        for (int k = 0; k < kStrip; ++k) {
            const QColor colour = Shade(k < kShades ? k + 1 : kStrip - k);
            painter.fillRect(k, k, w - 2 * k + 1, 1, colour);
            painter.fillRect(k, h - k, w - 2 * k + 1, 1, colour);
            painter.fillRect(k, k, 1, h - 2 * k + 1, colour);
            painter.fillRect(w - k, k, 1, h - 2 * k + 1, colour);
        }
    }

  private:
    // One channel of the peak colour moves by 10 each tick, turning round at 50 and 255.
    void Tick() {
        const int c = QRandomGenerator::global()->bounded(3);
        const int moved = peak_[c] + step_[c];
        if (moved > 255 || moved < 50)
            step_[c] = -step_[c];
        else
            peak_[c] = moved;
        update(Strips());
    }

    QRegion Strips() const {
        const int w = width(), h = height();
        QRegion region(0, 0, w, kStrip);
        region += QRect(0, h - kStrip, w, kStrip);
        region += QRect(0, 0, kStrip, h);
        region += QRect(w - kStrip, 0, kStrip, h);
        return region;
    }

    void BuildBackground() {
        background_ = QPixmap(size());
        QPainter painter(&background_);
        for (int y = 0; y < height(); y += 64) {
            for (int x = 0; x < width(); x += 64)
                painter.fillRect(x, y, 64, 64, ((x + y) / 64) % 2 ? Qt::darkGreen : Qt::darkGray);
        }
    }

    QColor Shade(int i) const {
        std::array<int, 3> rgb{};
        for (int c = 0; c < 3; ++c)
            rgb[c] = std::max(0, peak_[c] - (kShades - i) * (peak_[c] / kShades));
        return QColor(rgb[0], rgb[1], rgb[2]);
    }

    std::array<int, 3> peak_{250, 210, 100};
    std::array<int, 3> step_{10, 10, 10};
    QPixmap background_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TFloorWindow window(QGuiApplication::primaryScreen()->geometry());
    StampFirstPaint(&window);
    window.show();
    return QApplication::exec();
}
