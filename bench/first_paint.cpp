#include "first_paint.h"

#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <ctime>

namespace {

qint64 WallClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Waits for the window's first paint; the stamp is taken on the next turn of the event loop, once
// the painted region has been flushed to the display.
class TFirstPaintWatch final : public QObject {
  public:
    TFirstPaintWatch(QWidget* window, QString path) : QObject(window), path_(std::move(path)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { WriteStamp(); });
        }
        return false;
    }

  private:
    void WriteStamp() {
        const qint64 painted = WallClockNs();
        QFile file(path_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QByteArray::number(painted) + '\n');
    }

    QString path_;
};

}  // namespace

void StampFirstPaint(QWidget* window) {
    const QString path = qEnvironmentVariable("VOLMERA_BENCH_PAINTED");
    if (!path.isEmpty()) new TFirstPaintWatch(window, path);
}
