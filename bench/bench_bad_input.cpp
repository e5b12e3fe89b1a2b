// How long the registration takes to read and show a huge class list, and what a huge
// background or start picture costs the title screen and the test screen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "platform/cp1251.h"
#include "platform/random_source.h"
#include "screens/Title_u.h"
#include "screens/pictures.h"
#include "screens/class_list.h"
#include "screens/kto_u.h"
#include "screens/screen_flow.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A flow that does nothing and reports Registration in front, so a screen can be built and driven
// by keys without the other three; whatever it asks of the flow leaves its widgets as they are.
class NoFlow final : public IScreenFlow {
  public:
    TScreen Front() const override { return TScreen::Registration; }
    void ShowRegistration() override {}
    void CloseRegistration() override {}
    void TitleToFront() override {}
    void HandOver(const QString&, TLanguage) override {}
    void ShowResults() override {}
    void CloseResults() override {}
    bool CloseFront() override { return false; }
};

class FixedRandom final : public RandomSource {
  public:
    // Depends on n alone, so Draw(5) gives 4 on every call and the passes do not differ by chance.
    int Draw(int n) override { return n - 1; }
    void Reseed() override {}
};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A missing or short file would leave a benchmark timing the wrong input, so the program stops
    // here instead; when the open fails, the write is not tried.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

QByteArray ManyLines(int count) {
    QByteArray bytes;
    for (int n = 1; n <= count; ++n)
        bytes +=
            EncodeCp1251(u"Вучань %1 Іваноўскі-Пятроўскі Уладзіслаў"_s.arg(n, 7, 10, QChar(u'0'))) +
            "\r\n";
    return bytes;
}

// A 1-bit BMP, `side` pixels square, written by hand: 12.5 MB for 10 000 pixels.
QByteArray OneBitSquare(int side) {
    // BMP rows are padded to a multiple of four bytes: 10 000 pixels need 1250 bytes, and 10031 /
    // 32 = 313 words give 1252.
    const int stride = (side + 31) / 32 * 4;
    // File header, info header and two palette entries of four bytes: the pixels start at byte 62.
    const int offset = 14 + 40 + 8;
    // Fields not set below stay zero, among them the compression field, where zero means
    // uncompressed rows.
    QByteArray bytes(offset, '\0');
    const auto put32 = [&bytes](int at, quint32 value) {
        qToLittleEndian(value, bytes.data() + at);
    };
    const auto put16 = [&bytes](int at, quint16 value) {
        qToLittleEndian(value, bytes.data() + at);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Multiplied in 64 bits, since the product could pass the int range for a large side; for 10
    // 000 it is 62 + 12 520 000.
    put32(2, quint32(offset + qint64(stride) * side));
    put32(10, offset);
    put32(14, 40);
    put32(18, quint32(side));
    put32(22, quint32(side));
    put16(26, 1);
    put16(28, 1);
    put32(46, 2);
    bytes[57] = bytes[58] = bytes[59] = '\xFF';
    // Each byte holds four pixels of palette index 0, then four of index 1.
    const QByteArray row(stride, '\x0F');
    for (int y = 0; y < side; ++y) bytes += row;
    return bytes;
}

struct TListDir {
    // The folder member is already constructed when this body runs, and it deletes the file with
    // itself, so the object has to outlive the reading.
    explicit TListDir(int lines) { WriteFile(dir.filePath(u"a.kl"_s), ManyLines(lines)); }
    QTemporaryDir dir;
};

void BM_ReadClassListText(benchmark::State& state) {
    TListDir list(int(state.range(0)));
    for (auto _ : state) {
        const TClassListText text = ReadClassListText(list.dir.filePath(u"a.kl"_s));
        benchmark::DoNotOptimize(text.Count());
    }
}
BENCHMARK(BM_ReadClassListText)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Down in the class file list until the last entry is in the pupil list and laid out; the
// counter "stall_ms" is the longest the event loop was kept from a queued call meanwhile.
void BM_ShowClassList(benchmark::State& state) {
    const int lines = int(state.range(0));
    TListDir list(lines);
    NoFlow flow;
    QWidget title;
    title.setGeometry(0, 0, 1024, 768);
    // Owned by the title widget, which is declared after the flow and so is destroyed, with this
    // child, before it.
    auto* kto = new Tkto(flow, list.dir.path(), title.rect(), &title);
    title.show();
    kto->show();
    kto->FormActivate();
    auto* pupils = kto->findChild<QListWidget*>(u"ListBox1"_s);
    qint64 longestStall = 0;
    for (auto _ : state) {
        QElapsedTimer stall;
        stall.start();
        QTest::keyClick(kto->findChild<QListWidget*>(u"FileListBox1"_s), Qt::Key_Down);
        // Overwritten in each iteration: the figure reported is that of the last one, for handling
        // the key press alone.
        state.counters["down_ms"] = double(stall.elapsed());
        while (pupils->count() < lines) {
            // The first round records the key press, later ones the previous processEvents() call.
            longestStall = std::max(longestStall, stall.elapsed());
            stall.restart();
            QCoreApplication::processEvents();
        }
        kto->grab();
        // Covers the last processEvents() call, which the loop ended without recording, together
        // with the layout and painting forced by grab().
        longestStall = std::max(longestStall, stall.elapsed());
        state.PauseTiming();
        kto->FormActivate();
        state.ResumeTiming();
    }
    state.counters["stall_ms"] = double(longestStall);
}
BENCHMARK(BM_ShowClassList)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A class list of one line of 1 MB: read, shown, chosen (the status line then holds it too).
void BM_ChooseMegabyteLine(benchmark::State& state) {
    QTemporaryDir dir;
    // 1 048 576 equal bytes with no line break among them, hence a single line.
    WriteFile(dir.filePath(u"a.kl"_s), QByteArray(1 << 20, '\xDF'));
    NoFlow flow;
    QWidget title;
    title.setGeometry(0, 0, 1024, 768);
    auto* kto = new Tkto(flow, dir.path(), title.rect(), &title);
    title.show();
    kto->show();
    for (auto _ : state) {
        // Timed here, unlike in BM_ShowClassList, because it is part of each pass.
        kto->FormActivate();
        auto* files = kto->findChild<QListWidget*>(u"FileListBox1"_s);
        QTest::keyClick(files, Qt::Key_Down);
        kto->grab();
        QTest::keyClick(files, Qt::Key_Return);
        QTest::keyClick(kto->findChild<QListWidget*>(u"ListBox1"_s), Qt::Key_Return);
        kto->grab();
    }
}
BENCHMARK(BM_ChooseMegabyteLine)->Unit(benchmark::kMillisecond);

struct TPictureDir {
    TPictureDir() { WriteFile(dir.filePath(u"bor6.bmp"_s), OneBitSquare(10'000)); }
    QTemporaryDir dir;
};

void BM_ReadHugePicture(benchmark::State& state) {
    TPictureDir pictures;
    QImage picture;
    for (auto _ : state)
        picture = ReadPictureFile(pictures.dir.filePath(u"bor6.bmp"_s), QSize(1024, 768));
    // Checked once, on the last picture read: a failed read leaves a null image, whose size is not
    // 1024 x 768, and the result is then reported as an error.
    if (picture.size() != QSize(1024, 768)) state.SkipWithError("the picture was not read");
}
BENCHMARK(BM_ReadHugePicture)->Unit(benchmark::kMillisecond);

void BM_CreateTitleWithHugeBackground(benchmark::State& state) {
    TPictureDir pictures;
    NoFlow flow;
    FixedRandom random;
    for (auto _ : state) {
        // Built and destroyed within the iteration, so the time includes the destructor.
        TForm0 title(flow, random, pictures.dir.path(), QRect(0, 0, 1024, 768));
        benchmark::DoNotOptimize(&title);
    }
}
BENCHMARK(BM_CreateTitleWithHugeBackground)->Unit(benchmark::kMillisecond);

// One animation tick and the paint it asks for, over a 10 000 pixel square background.
void BM_TitleTickOverHugeBackground(benchmark::State& state) {
    TPictureDir pictures;
    NoFlow flow;
    FixedRandom random;
    TForm0 title(flow, random, pictures.dir.path(), QRect(0, 0, 1024, 768));
    title.show();
    // Delivers the first show and paint before the clock starts.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // The handler is called directly rather than awaited from its timer; the paint it requests
        // is delivered by processEvents() below.
        title.Timer2Timer();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TitleTickOverHugeBackground)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform plugin when constructed; a value already
    // in the environment is replaced.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
