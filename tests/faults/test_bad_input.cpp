// What the pupil may find in the working directory instead of proper class lists and pictures:
// the screens show what can be shown, nothing crashes or freezes, and the keys keep working.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>
#include <functional>
#include <random>

#include "platform/cp1251.h"
#include "rig/program_rig.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/fake_flow.h"
#include "screens/fonts.h"
#include "screens/kto_u.h"
#include "screens/questions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The sanitizer build runs many times slower; there the big cases shrink, keeping their shape.
#ifdef VOLMERA_SCALED_DOWN
constexpr int kManyLines = 100'000;
constexpr int kHugeSide = 4'000;
#else
constexpr int kManyLines = 1'000'000;
constexpr int kHugeSide = 10'000;
#endif
constexpr int kLongLine = 1 << 20;
// A freeze, not a slow machine: far above what any of these cases takes.
constexpr int kWatchdogMs = 5000;
constexpr int kFillWatchdogMs = 120'000;

const QColor kInk(10, 20, 200), kPaper(250, 230, 20);
const QString kBadList = u"a.kl"_s;
const QString kGoodList = u"z.kl"_s;

QString ManyLinesPupil(int n) {
    return u"Вучань %1 Іваноўскі-Пятроўскі Уладзіслаў"_s.arg(n, 7, 10, QLatin1Char('0'));
}

QByteArray ManyLines(int count) {
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * 50);
    for (int n = 1; n <= count; ++n) bytes += EncodeCp1251(ManyLinesPupil(n)) + "\r\n";
    return bytes;
}

// Lines of random bytes, each free of line ends and Ctrl+Z, so only their count is known.
QByteArray RandomLines(int count, int length) {
    std::mt19937 engine(1251);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray bytes;
    for (int line = 0; line < count; ++line) {
        for (int i = 0; i < length; ++i) {
            char c = char(byte(engine));
            if (c == '\n' || c == '\r' || c == '\x1A') c = '\0';
            bytes += c;
        }
        bytes += '\n';
    }
    return bytes;
}

// ---- pictures ----

void PutLe16(QByteArray& bytes, int at, quint16 value) {
    qToLittleEndian(value, bytes.data() + at);
}

void PutLe32(QByteArray& bytes, int at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
}

// A BMP whose columns alternate four of ink and four of paper (1 bit a pixel: a 10 000 pixel
// square is 12.5 MB on disk). With `withPixels` false only the headers are written.
QByteArray StripedBmp(int width, int height, int bits = 1, bool withPixels = true) {
    const int stride = int((qint64(width) * bits + 31) / 32 * 4);
    const int offset = 14 + 40 + 2 * 4;
    const qint64 pixelBytes = qint64(stride) * height;
    QByteArray bytes(offset, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe32(bytes, 2, quint32(offset + pixelBytes));
    PutLe32(bytes, 10, offset);
    PutLe32(bytes, 14, 40);
    PutLe32(bytes, 18, quint32(width));
    PutLe32(bytes, 22, quint32(height));
    PutLe16(bytes, 26, 1);
    PutLe16(bytes, 28, quint16(bits));
    PutLe32(bytes, 34, quint32(pixelBytes));
    PutLe32(bytes, 46, bits == 1 ? 2 : 0);
    const QColor palette[] = {kInk, kPaper};
    for (int i = 0; i < 2; ++i) {
        bytes[54 + 4 * i] = char(palette[i].blue());
        bytes[55 + 4 * i] = char(palette[i].green());
        bytes[56 + 4 * i] = char(palette[i].red());
    }
    if (!withPixels) return bytes;
    const QByteArray row(stride, '\x0F');
    bytes.reserve(offset + pixelBytes);
    for (int y = 0; y < height; ++y) bytes += row;
    return bytes;
}

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage InkImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kInk);
    return image;
}

// The cases of a picture file, with the colour the tiled background shows at (100, 300) and the
// colour of the start picture's top left pixel; none where no picture can be read.
void AddPictureRows() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QColor>("tile");
    QTest::addColumn<QColor>("corner");

    // 24 bits a pixel, bottom row first: the first half holds the lower rows only.
    const QByteArray real = Encoded(InkImage(64, 48).convertToFormat(QImage::Format_RGB888), "BMP");
    const QColor none, white(Qt::white);
    QTest::newRow("missing") << false << QByteArray() << none << none;
    QTest::newRow("empty") << true << QByteArray() << none << none;
    QTest::newRow("first half of a real BMP")
        << true << real.left(real.size() / 2) << white << white;
    QTest::newRow("PNG named .bmp") << true << Encoded(InkImage(5, 5), "PNG") << kInk << kInk;
    QTest::newRow("1x1") << true << Encoded(InkImage(1, 1), "BMP") << kInk << kInk;
    QTest::newRow("huge, 1 bit") << true << StripedBmp(kHugeSide, kHugeSide) << kPaper << kInk;
    QTest::newRow("huge header, no pixels")
        << true << StripedBmp(kHugeSide, kHugeSide, 1, false) << none << none;
    QTest::newRow("header claims 30000x30000, 24 bits")
        << true << StripedBmp(30'000, 30'000, 24, false) << none << none;
}

// ---- the program ----

// The whole program in a temporary working directory, driven by keys, with the controls of the
// registration screen at hand.
struct TProgram : TProgramRig {
    TProgram() : TProgramRig(2026) {}

    Tkto& Kto() { return flow->Registration(); }
    QListWidget* Files() { return Kto().findChild<QListWidget*>(u"FileListBox1"_s); }
    QListWidget* Pupils() { return Kto().findChild<QListWidget*>(u"ListBox1"_s); }
    QPushButton* Onward() { return Kto().findChild<QPushButton*>(u"BitBtn2"_s); }
    QString Status() { return Kto().findChild<QLabel*>(u"Label5"_s)->text(); }

    QStringList FileNames() {
        QStringList names;
        for (int row = 0; row < Files()->count(); ++row) names << Files()->item(row)->text();
        return names;
    }

    // On the test screen: Esc, confirmed, grades the run; the results screen is left by its
    // Далей, which files the protocol.
    void FinishEarlyAndLeaveResults() {
        FinishEarly();
        if (QTest::currentTestFailed()) return;
        LeaveResults();
        QCOMPARE(Front(), TScreen::Title);
    }
};

// Whether the event loop still runs: a queued call must come through.
bool EventLoopAnswers() {
    bool answered = false;
    QTimer::singleShot(0, [&answered] { answered = true; });
    QElapsedTimer waited;
    waited.start();
    while (!answered && waited.elapsed() < kWatchdogMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return answered;
}

constexpr int kNoUnprivilegedUser = 100;

// Runs `check` in a forked child, as the user and group "nobody" (65534) when this process is
// root; nothing is executed, the child goes on in this program's image. Gives the child's exit
// code: `check`'s result, or kNoUnprivilegedUser, or 128 + the signal that ended it.
int RunUnprivileged(const std::function<int()>& check) {
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 ||
                               setuid(65534) != 0 || geteuid() == 0))
            _exit(kNoUnprivilegedUser);
        // No clean-up in the child: the parent owns the directory and the windows.
        _exit(check());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

class TestBadInput : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    void init() { TQuestionScript::Reset(); }

    void classListShowsWhatItCan_data();
    void classListShowsWhatItCan();
    void unreadableClassListReadsNothing();
    void folderNamedLikeAClassListIsNotListed();
    void longLineHandedOverWhole();
    void backgroundPictureFaults_data() { AddPictureRows(); }
    void backgroundPictureFaults();
    void startPictureFaults_data() { AddPictureRows(); }
    void startPictureFaults();

  private:
    static void ShowRegistrationFresh(TProgram& program);
    static void ChooseGoodListPupil(TProgram& program);
};

void TestBadInput::ShowRegistrationFresh(TProgram& program) {
    Press(Qt::Key_Space);
    QCOMPARE(program.Front(), TScreen::Registration);
    QCOMPARE(QApplication::focusWidget(), program.Files());
}

// From a fresh registration: the good list (after the bad one), its first pupil, Далей.
void TestBadInput::ChooseGoodListPupil(TProgram& program) {
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    QCOMPARE(program.Files()->currentItem()->text(), kGoodList);
    QCOMPARE(program.Status(), u"Выбраны файл: z.kl, "_s);
    QCOMPARE(program.Pupils()->count(), 2);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    QCOMPARE(program.Status(), u"Зроблены выбар: z.kl, 1. Ann."_s);
    Press(Qt::Key_Return);
    QCOMPARE(program.Front(), TScreen::Test);
    QCOMPARE(program.Engine().run.studentLine, u"Ann (z)"_s);
}

void TestBadInput::classListShowsWhatItCan_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");

    const QString nul(QChar(0));
    QTest::newRow("empty") << QByteArray() << 0 << QString() << QString();
    QTest::newRow("binary with NUL bytes")
        << QByteArray("\0\x01\xFF\xFE\n\x80\x98\0z\r\n\x1A\0tail", 17) << 2
        << u"1. "_s + nul + QChar(1) + u"яю"_s << u"2. Ђ\uFFFD"_s + nul + u"z"_s;
    QTest::newRow("random bytes") << RandomLines(200, 300) << 200 << QString() << QString();
    QTest::newRow("a million lines")
        << ManyLines(kManyLines) << kManyLines << u"1. "_s + ManyLinesPupil(1)
        << QString::number(kManyLines) + u". "_s + ManyLinesPupil(kManyLines);
    // Shown cut to its first 1000 characters; see longLineHandedOverWhole.
    QTest::newRow("one line of 1 MB")
        << QByteArray(kLongLine, '\xDF') << 1 << u"1. "_s + QString(997, u'Я') << QString();
    QTest::newRow("only CRs") << QByteArray(64, '\r') << 1 << u"1. "_s << QString();
    QTest::newRow("Ctrl+Z inside a line")
        << EncodeCp1251(u"Аня\u001AБоб\r\nВера\r\n\u001AЗоя\r\n"_s) << 2 << u"1. Аня\u001AБоб"_s
        << u"2. Вера"_s;
    QTest::newRow("Windows-1251, not UTF-8") << Lines({u"Іваноў Іван"_s, u"Ўладзь «Ё»"_s}) << 2
                                             << u"1. Іваноў Іван"_s << u"2. Ўладзь «Ё»"_s;
}

// The bad list is read and shown as far as it goes; its first pupil can be chosen; then the
// pupil goes back to the title, picks the good list and starts a test.
void TestBadInput::classListShowsWhatItCan() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);

    TProgram program;
    QVERIFY(program.WriteFile(kBadList, bytes));
    bytes.clear();
    QVERIFY(program.WriteClassList(kGoodList, {u"Ann"_s, u"Bob"_s}));
    program.Start();
    ShowRegistrationFresh(program);
    QCOMPARE(program.FileNames(), (QStringList{kBadList, kGoodList}));

    Press(Qt::Key_Down);
    QCOMPARE(program.Status(), u"Выбраны файл: a.kl, "_s);
    // A long list fills in steps; the screen answers and paints meanwhile.
    QVERIFY(EventLoopAnswers());
    QVERIFY(!program.flow->Title().grab().isNull());
    QTRY_COMPARE_WITH_TIMEOUT(program.Pupils()->count(), count, kFillWatchdogMs);
    if (!first.isEmpty()) QCOMPARE(program.Pupils()->item(0)->text(), first);
    if (!last.isEmpty()) QCOMPARE(program.Pupils()->item(count - 1)->text(), last);
    QVERIFY(!program.flow->Title().grab().isNull());

    Press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), program.Pupils());
    Press(Qt::Key_Return);
    if (count > 0) {
        const QString entry = program.Pupils()->item(0)->text();
        // The status line shows at most 1000 characters, as the list does.
        QCOMPARE(program.Status(), (u"Зроблены выбар: a.kl, "_s + entry + u'.').left(1000));
        QCOMPARE(QApplication::focusWidget(), program.Onward());
        Press(Qt::Key_Tab, Qt::ShiftModifier);
    } else {
        QVERIFY(!program.Onward()->isEnabled());
    }
    // Esc in the pupil list: back to the title; a key brings the registration again.
    Press(Qt::Key_Escape);
    QCOMPARE(program.Front(), TScreen::Title);
    ShowRegistrationFresh(program);
    QCOMPARE(program.Pupils()->count(), 0);
    ChooseGoodListPupil(program);
    program.FinishEarlyAndLeaveResults();
    QVERIFY(program.Log().startsWith(EncodeCp1251(u"Ann (z)"_s)));
}

// Root reads a mode 000 file all the same, so the registration runs in a child process as the
// user "nobody" there; the child reports the checks that failed as bits of its exit code.
void TestBadInput::unreadableClassListReadsNothing() {
    TProgram program;
    QVERIFY(program.WriteClassList(kBadList, {u"Hidden"_s}));
    QVERIFY(program.WriteClassList(kGoodList, {u"Ann"_s, u"Bob"_s}));
    QVERIFY(QFile::setPermissions(program.Path(kBadList), {}));
    QVERIFY(QFile::setPermissions(program.Folder(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ReadOther |
                                                        QFile::ExeOther));
    const int failed = RunUnprivileged([&program] {
        int faults = 0;
        program.Start();
        Press(Qt::Key_Space);
        if (program.FileNames() != QStringList{kBadList, kGoodList}) faults |= 1;
        // The file cannot be opened: the pupil list stays empty, nothing else changes.
        Press(Qt::Key_Down);
        if (program.Pupils()->count() != 0 || !program.Pupils()->isEnabled() ||
            !program.Status().isEmpty())
            faults |= 2;
        // No list has been read yet, so Enter stays in the file list.
        Press(Qt::Key_Return);
        if (QApplication::focusWidget() != program.Files()) faults |= 4;
        Press(Qt::Key_Down);
        if (program.Pupils()->count() != 2 || program.Status() != u"Выбраны файл: z.kl, "_s)
            faults |= 8;
        Press(Qt::Key_Return);
        Press(Qt::Key_Return);
        if (program.Status() != u"Зроблены выбар: z.kl, 1. Ann."_s ||
            !program.Onward()->isEnabled())
            faults |= 16;
        return faults;
    });
    QVERIFY2(failed >= 0, "no child process");
    QVERIFY2(failed != kNoUnprivilegedUser, "could not become the user nobody");
    QCOMPARE(failed, 0);
}

void TestBadInput::folderNamedLikeAClassListIsNotListed() {
    TProgram program;
    QVERIFY(QDir(program.Folder()).mkdir(u"x.kl"_s));
    QVERIFY(program.WriteFile(u"x.kl/inner.kl"_s, "Hidden\r\n"));
    QVERIFY(program.WriteClassList(kGoodList, {u"Ann"_s, u"Bob"_s}));
    program.Start();
    ShowRegistrationFresh(program);
    QCOMPARE(program.FileNames(), QStringList{kGoodList});
    ChooseGoodListPupil(program);
}

// The pupil list and the status line show a cut entry; the pupil text is the whole line.
void TestBadInput::longLineHandedOverWhole() {
    QTemporaryDir dir;
    QVERIFY(WriteAll(dir.filePath(kBadList), QByteArray(kLongLine, '\xDF') + "\r\n"));
    FakeFlow flow;
    QWidget title;
    title.setGeometry(0, 0, 1024, 768);
    auto* kto = new Tkto(flow, dir.path(), title.rect(), &title);
    title.show();
    QApplication::setActiveWindow(&title);
    kto->show();
    kto->FormActivate();
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    QCOMPARE(kto->findChild<QLabel*>(u"Label5"_s)->text(),
             u"Зроблены выбар: a.kl, 1. "_s + QString(1000 - 25, u'Я'));
    Press(Qt::Key_Return);
    QCOMPARE(flow.handedOver, QStringList{QString(kLongLine, u'Я') + u" (a)"_s});
}

void TestBadInput::backgroundPictureFaults() {
    QFETCH(bool, present);
    QFETCH(QByteArray, bytes);
    QFETCH(QColor, tile);
    QFETCH(QColor, corner);
    Q_UNUSED(corner);

    QTemporaryDir dir;
    if (present) QVERIFY(WriteAll(dir.filePath(u"bor6.bmp"_s), bytes));
    bytes.clear();
    FakeFlow flow;
    SeededRandom random(5);
    TForm0 title(flow, random, dir.path(), QRect(0, 0, 1024, 768));
    title.show();
    const QImage shot = title.grab().toImage();
    QCOMPARE(shot.size(), QSize(1024, 768));
    // Between Bevel2 and Bevel1, where only the background shows.
    const QColor expected = tile.isValid() ? tile : title.palette().color(QPalette::Button);
    QCOMPARE(shot.pixelColor(100, 300), expected);
    for (int tick = 0; tick < 5; ++tick) {
        title.Timer2Timer();
        title.repaint(title.rect());
    }
    QVERIFY(EventLoopAnswers());
}

void TestBadInput::startPictureFaults() {
    QFETCH(bool, present);
    QFETCH(QByteArray, bytes);
    QFETCH(QColor, tile);
    QFETCH(QColor, corner);
    Q_UNUSED(tile);

    TProgram program;
    for (const QString& name : {u"1.Bmp"_s, u"2.Bmp"_s, u"3.Bmp"_s, u"bor6.bmp"_s}) {
        if (present) QVERIFY(program.WriteFile(name, bytes));
    }
    bytes.clear();
    QVERIFY(program.WriteClassList(kGoodList, {u"Ann"_s, u"Bob"_s}));
    program.Start();
    QVERIFY(!program.flow->Title().grab().isNull());
    ShowRegistrationFresh(program);
    ChooseGoodListPupil(program);

    const QImage& picture = program.Engine().run.startPicture;
    QCOMPARE(picture.isNull(), !corner.isValid());
    if (corner.isValid()) {
        QCOMPARE(picture.pixelColor(0, 0), corner);
        // Only what the illustration can show of the picture is kept.
        const QSize canvas = program.flow->Test().IllustrationCanvas().size();
        QVERIFY(picture.width() <= canvas.width() && picture.height() <= canvas.height());
    }
    QVERIFY(!program.flow->Title().grab().isNull());
    // A wrong answer at the first level: the next task comes at the same level, and the start
    // picture is drawn again for it.
    program.Answer(false, TMarks::First);
    QCOMPARE(program.Front(), TScreen::Test);
    QVERIFY(!program.flow->Title().grab().isNull());
    QVERIFY(EventLoopAnswers());
    program.FinishEarlyAndLeaveResults();
    QCOMPARE(program.Log().count("\r\n"), 1);
}

QTEST_MAIN(TestBadInput)
#include "test_bad_input.moc"
