#include "screens/Title_u.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <cstdlib>

#include "platform/random_source.h"
#include "screens/fonts.h"
#include "screens/looks.h"
#include "screens/pictures.h"
#include "screens/questions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kEscape = 27;
// A key that types a character a US keyboard has no key of its own for (Cyrillic letters and
// the like): one of the OEM codes, so it counts as a key that types.
constexpr int kOtherCharacterKey = 0xDF;

constexpr int kShades = 26;
constexpr int kOutlines = 2 * kShades;
constexpr int kChannelFloor = 50;
constexpr int kChannelCeiling = 255;
constexpr int kPeakBound = 255;
constexpr int kTickInterval = 99;

// Bevel1 lies this far inside every edge of the screen; the ticker runs under it.
constexpr int kBevelInset = 140;
constexpr int kTickerCharWidth = 13;
constexpr int kTickerSpare = 30;
constexpr int kTickerKeep = 7;

struct TKeyCode {
    int key;
    int code;
};

// Punctuation as a US keyboard types it: shifted digits on their digit keys, the rest on the
// OEM keys.
constexpr TKeyCode kPunctuationKeys[] = {
    {')', '0'},  {'!', '1'},  {'@', '2'},   {'#', '3'},  {'$', '4'},  {'%', '5'},   {'^', '6'},
    {'&', '7'},  {'*', '8'},  {'(', '9'},   {';', 0xBA}, {':', 0xBA}, {'=', 0xBB},  {'+', 0xBB},
    {',', 0xBC}, {'<', 0xBC}, {'-', 0xBD},  {'_', 0xBD}, {'.', 0xBE}, {'>', 0xBE},  {'/', 0xBF},
    {'?', 0xBF}, {'`', 0xC0}, {'~', 0xC0},  {'[', 0xDB}, {'{', 0xDB}, {'\\', 0xDC}, {'|', 0xDC},
    {']', 0xDD}, {'}', 0xDD}, {'\'', 0xDE}, {'"', 0xDE},
};

constexpr TKeyCode kSpecialKeys[] = {
    {Qt::Key_Cancel, 0x03},
    {Qt::Key_Backspace, 0x08},
    {Qt::Key_Tab, 0x09},
    {Qt::Key_Backtab, 0x09},
    {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},
    {Qt::Key_Shift, 0x10},
    {Qt::Key_Control, 0x11},
    {Qt::Key_Alt, 0x12},
    {Qt::Key_AltGr, 0x12},
    {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Kana_Lock, 0x15},
    {Qt::Key_Kana_Shift, 0x15},
    {Qt::Key_Katakana, 0x15},
    {Qt::Key_Hiragana, 0x15},
    {Qt::Key_Hiragana_Katakana, 0x15},
    {Qt::Key_Hangul, 0x15},
    {Qt::Key_Hangul_Jeonja, 0x17},
    {Qt::Key_Hangul_End, 0x18},
    {Qt::Key_Kanji, 0x19},
    {Qt::Key_Hangul_Hanja, 0x19},
    {Qt::Key_Zenkaku_Hankaku, 0x19},
    {Qt::Key_Escape, kEscape},
    {Qt::Key_Henkan, 0x1C},
    {Qt::Key_Muhenkan, 0x1D},
    {Qt::Key_Mode_switch, 0x1F},
    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},
    {Qt::Key_Select, 0x29},
    {Qt::Key_Printer, 0x2A},
    {Qt::Key_Execute, 0x2B},
    {Qt::Key_Print, 0x2C},
    {Qt::Key_SysReq, 0x2C},
    {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},
    {Qt::Key_Help, 0x2F},
    {Qt::Key_Meta, 0x5B},
    {Qt::Key_Super_L, 0x5B},
    {Qt::Key_Super_R, 0x5C},
    {Qt::Key_Menu, 0x5D},
    {Qt::Key_Sleep, 0x5F},
    {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},
    {Qt::Key_Back, 0xA6},
    {Qt::Key_Forward, 0xA7},
    {Qt::Key_Refresh, 0xA8},
    {Qt::Key_Stop, 0xA9},
    {Qt::Key_Search, 0xAA},
    {Qt::Key_Favorites, 0xAB},
    {Qt::Key_HomePage, 0xAC},
    {Qt::Key_VolumeMute, 0xAD},
    {Qt::Key_VolumeDown, 0xAE},
    {Qt::Key_VolumeUp, 0xAF},
    {Qt::Key_MediaNext, 0xB0},
    {Qt::Key_MediaPrevious, 0xB1},
    {Qt::Key_MediaStop, 0xB2},
    {Qt::Key_MediaPlay, 0xB3},
    {Qt::Key_MediaPause, 0xB3},
    {Qt::Key_MediaTogglePlayPause, 0xB3},
    {Qt::Key_LaunchMail, 0xB4},
    {Qt::Key_LaunchMedia, 0xB5},
    {Qt::Key_Launch0, 0xB6},
    {Qt::Key_Launch1, 0xB7},
    {Qt::Key_Play, 0xFA},
    {Qt::Key_Zoom, 0xFB},
};

template <size_t N>
int LookUpKey(const TKeyCode (&table)[N], int key, int otherwise) {
    for (const TKeyCode& entry : table) {
        if (entry.key == key) return entry.code;
    }
    return otherwise;
}

int CharacterKeyCode(int key) {
    if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
    if (key == ' ' || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return key;
    return LookUpKey(kPunctuationKeys, key, kOtherCharacterKey);
}

bool IsDeadKey(int key) {
    return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
}

// F1 to F24 and the named keys; keys Windows has no code for give 0, dead keys type a character.
int SpecialKeyCode(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    return LookUpKey(kSpecialKeys, key, IsDeadKey(key) ? kOtherCharacterKey : 0);
}

bool IsBrightPeak(int red, int green, int blue) {
    return red + green + blue > 550 || green > 200 || (red > 200 && blue < 20);
}

// Outline k (0 at the screen's edge) is darkest at both edges of the frame, brightest between.
int OutlineShade(int k) {
    return k < kShades ? k + 1 : kOutlines - k;
}

// A label sized to its text.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                  const QColor& colour) {
    QLabel* label = NamedLabel(parent, name, text, font, colour);
    label->adjustSize();
    return label;
}

// A raised line along one side of its rectangle.
class TBevelLine final : public QFrame {
  public:
    TBevelLine(QWidget* parent, const QString& name, Qt::Edge side) : QFrame(parent), side_(side) {
        setObjectName(name);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        switch (side_) {
            case Qt::LeftEdge:
                painter.fillRect(0, 0, 1, height(), light);
                painter.fillRect(1, 0, 1, height(), dark);
                break;
            case Qt::RightEdge:
                painter.fillRect(width() - 2, 0, 1, height(), light);
                painter.fillRect(width() - 1, 0, 1, height(), dark);
                break;
            case Qt::TopEdge:
                painter.fillRect(0, 0, width(), 1, light);
                painter.fillRect(0, 1, width(), 1, dark);
                break;
            case Qt::BottomEdge:
                painter.fillRect(0, height() - 2, width(), 1, light);
                painter.fillRect(0, height() - 1, width(), 1, dark);
                break;
        }
    }

  private:
    Qt::Edge side_;
};

}  // namespace

int VirtualKeyCode(int qtKey) {
    if (qtKey <= 0 || qtKey == Qt::Key_unknown) return 0;
    return qtKey < Qt::Key_Escape ? CharacterKeyCode(qtKey) : SpecialKeyCode(qtKey);
}

bool OpensRegistration(int virtualKey) {
    return virtualKey >= 32 && (virtualKey < 91 || virtualKey > 93);
}

TFrameShades FrameShades(const QColor& peak) {
    const int red = peak.red(), green = peak.green(), blue = peak.blue();
    const int redStep = red / kShades, greenStep = green / kShades, blueStep = blue / kShades;
    TFrameShades shades;
    for (int i = 1; i <= kShades; ++i) {
        const int down = kShades - i;
        shades.colours[i - 1] =
            QColor(std::max(0, red - down * redStep), std::max(0, green - down * greenStep),
                   std::max(0, blue - down * blueStep));
    }
    return shades;
}

QColor PickPeakColour(RandomSource& random) {
    for (;;) {
        const int red = random.Draw(kPeakBound);
        const int green = random.Draw(kPeakBound);
        const int blue = random.Draw(kPeakBound);
        if (IsBrightPeak(red, green, blue)) return QColor(red, green, blue);
    }
}

void PaintFrame(QPainter& painter, QSize client, const QColor& peak) {
    const TFrameShades shades = FrameShades(peak);
    const int w = client.width(), h = client.height();
    for (int k = 0; k < kOutlines; ++k) {
        const QColor& colour = shades.Shade(OutlineShade(k));
        // Both ends of every side belong to the outline: (k, k) to (W - k, H - k) inclusive.
        const int across = w - 2 * k + 1, down = h - 2 * k + 1;
        painter.fillRect(k, k, across, 1, colour);
        painter.fillRect(k, h - k, across, 1, colour);
        painter.fillRect(k, k, 1, down, colour);
        painter.fillRect(w - k, k, 1, down, colour);
    }
}

TChannel DriftChannel(TChannel channel) {
    const int moved = channel.value + channel.step;
    if (moved > kChannelCeiling || moved < kChannelFloor) {
        channel.step = -channel.step;
    } else {
        channel.value = moved;
    }
    return channel;
}

TTicker::TTicker(int visible, TLanguage language)
    : language_(language), visible_(visible), buffer_(visible + kTickerSpare, QLatin1Char(' ')) {}

void TTicker::Advance() {
    const QString& hint = HintText(language_);
    buffer_.append(hint.at(position_ - 1));
    if (buffer_.size() > visible_ + kTickerKeep) buffer_.remove(0, 1);
    position_ = position_ < hint.size() ? position_ + 1 : 1;
}

const QString& TTicker::HintText(TLanguage language) {
    static const QString hint =
        u"    Для працягу работы націсніце любую клавішу...       Націсканне клавішы Esc азначае "
        u"завяршэнне работы тесціруючай праграмы.   "_s;
    static const QString russian =
        u"    Для продолжения работы нажмите любую клавишу...       Нажатие клавиши Esc означает "
        u"завершение работы тестирующей программы.   "_s;
    return language == TLanguage::Russian ? russian : hint;
}

int TickerVisible(int width) {
    return std::abs(width - 2 * kBevelInset) / kTickerCharWidth;
}

TForm0::TForm0(IScreenFlow& flow, RandomSource& random, const QString& workDir,
               const QRect& screenRect)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      flow_(flow),
      random_(random),
      workDir_(workDir) {
    setObjectName(u"Form0"_s);
    setWindowTitle(u"Volmera"_s);
    setGeometry(screenRect);
    // The flow gives this window the keys when it is in front. A click never takes them: a click
    // beside the controls of an inner screen would otherwise leave that screen deaf to keys.
    setFocusPolicy(Qt::TabFocus);
    FormCreate();
}

void TForm0::FormCreate() {
    // Every paint covers its whole region: tiles, frame and ticker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    random_.Reseed();
    CreateBevels();
    CreateHeadings();
    FilesNotice =
        NamedLabel(this, u"FilesNotice"_s, QString(), PixelFont(faces::kSansSerif, 14, true), kRed);
    SetBackground(FilesNotice, Qt::white);
    FilesNotice->setContentsMargins(6, 1, 6, 1);
    FilesNotice->setAlignment(Qt::AlignCenter);
    FilesNotice->hide();
    PlaceFromSize();
    Timer2 = new QTimer(this);
    Timer2->setObjectName(u"Timer2"_s);
    Timer2->setInterval(kTickInterval);
    connect(Timer2, &QTimer::timeout, this, &TForm0::Timer2Timer);
    Timer2->start();
}

// Everything placed by the window's size; again whenever the window gets another size.
void TForm0::PlaceFromSize() {
    placedFor_ = size();
    PlaceBevels();
    PlaceHeadings();
    SetUpTicker();
    PlaceFilesNotice();
    // Only the part of the background that the window shows is kept.
    if (picture_.isNull() || picture_.width() < width() || picture_.height() < height()) {
        picture_ =
            QPixmap::fromImage(ReadPictureFile(QDir(workDir_).filePath(u"bor6.bmp"_s), size()));
    }
}

void TForm0::ShowOnDisplay() {
    // A window manager's panel or a Wayland shell keeps a plain window off its own part of the
    // display; only the full-screen state covers it. Without a window manager the state does
    // nothing, and the geometry set at creation covers the display by itself.
    QScreen* display = QGuiApplication::screenAt(geometry().center());
    if (display != nullptr && display->geometry() == geometry()) {
        setScreen(display);
        setWindowState(Qt::WindowFullScreen);
    }
    show();
    raise();
    // The keys come to the program at once, with or without a window manager.
    activateWindow();
}

void TForm0::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (size() == placedFor_) return;
    PlaceFromSize();
    update();
    emit Resized();
}

void TForm0::CreateBevels() {
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(u"Bevel1"_s);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel2 = new TBevelLine(this, u"Bevel2"_s, Qt::LeftEdge);
    Bevel3 = new TBevelLine(this, u"Bevel3"_s, Qt::TopEdge);
    Bevel4 = new TBevelLine(this, u"Bevel4"_s, Qt::RightEdge);
    Bevel5 = new TBevelLine(this, u"Bevel5"_s, Qt::BottomEdge);
}

void TForm0::PlaceBevels() {
    const int w = width(), h = height();
    Bevel1->setGeometry(kBevelInset, kBevelInset, w - 2 * kBevelInset, h - 2 * kBevelInset);
    Bevel2->setGeometry(70, 55, 17, h - 210);
    Bevel3->setGeometry(55, 70, w - 265, 17);
    Bevel4->setGeometry(w - 90, 150, 18, h - 210);
    Bevel5->setGeometry(210, h - 90, w - 265, 18);
}

void TForm0::CreateHeadings() {
    const QColor red(Qt::red), black(Qt::black);
    Label1 =
        MakeLabel(this, u"Label1"_s, QString(), PixelFont(faces::kScript, 37, true, true), red);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const QFont heading = PixelFont(faces::kTimes, 24, true, true);
    Label2 = MakeLabel(this, u"Label2"_s, QString(), heading, black);
    Label3 = MakeLabel(this, u"Label3"_s, QString(), heading, black);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label4 = MakeLabel(this, u"Label4"_s, QString(), PointFont(faces::kTimes, 48, true), red);
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const QFont credit = PixelFont(faces::kSansSerif, 16, true, true);
    Label5 = MakeLabel(this, u"Label5"_s, u"Зорыдан"_s, credit, black);
    Label6 = MakeLabel(this, u"Label6"_s, QString(), credit, black);
    Label6->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label7 =
        MakeLabel(this, u"Label7"_s, u"2011 г."_s, PixelFont(faces::kSansSerif, 17, true), black);
    SayHeadings();
}

// The headings in the title's language, each sized to its text.
void TForm0::SayHeadings() {
    const TLanguage l = language_;
    Label1->setText(
        InLanguage(l, u"Камп'ютарны кантроль ведаў"_s, u"Компьютерный контроль знаний"_s));
    Label2->setText(InLanguage(l, u"Фізіка"_s, u"Физика"_s));
    Label3->setText(InLanguage(l, u"8 клас"_s, u"8 класс"_s));
    // The three lines are kept with CR between them; a label breaks lines only at LF.
    Label4->setText(DisplayLines(InLanguage(l, u"Электрычны ток.\rЗакон Ома.\rСупраціўленне."_s,
                                            u"Электрический ток.\rЗакон Ома.\rСопротивление."_s)));
    Label6->setText(InLanguage(l, u"Аўтар: настаўнік фізікі"_s, u"Автор: учитель физики"_s));
    for (QLabel* label : {Label2, Label3, Label6}) label->adjustSize();
}

void TForm0::SetLanguage(TLanguage language) {
    if (language == language_) return;
    language_ = language;
    SayHeadings();
    PlaceFromSize();
    update();
}

void TForm0::PlaceHeadings() {
    const int w = width(), h = height();
    const int bevelTop = kBevelInset, bevelRight = w - kBevelInset;
    const int bevelBottom = h - kBevelInset, bevel3Top = 70;
    Label1->setGeometry(w / 2 - 537 / 2 - 5, (bevel3Top + bevelTop) / 2 - 49 / 2 - 4, 537, 49);
    Label2->move(kBevelInset + 30, bevelTop + 30);
    Label3->move(bevelRight - 30 - Label3->width(), bevelTop + 30);
    Label4->setGeometry(w / 2 - 673 / 2, h / 2 - 217 / 2, 673, 217);
    Label5->move(Label2->x(), bevelBottom - 40 - Label5->height());
    Label6->move(bevelRight - 30 - Label6->width(), Label5->y());
    Label7->move(w / 2 - Label7->width() / 2 + 5, Label5->y());
}

void TForm0::SetUpTicker() {
    const int w = width(), h = height();
    tickerFont_ = PointFont(faces::kCourier, 13);
    tickerFont_.setFixedPitch(true);
    tickerFont_.setStyleHint(QFont::TypeWriter);
    ticker_ = TTicker(TickerVisible(w), language_);
    // Midway between Bevel1's bottom and Bevel5's top, lifted by 4 pixels.
    tickerOrigin_ = QPoint(kBevelInset, (kBevelInset + (h - 2 * kBevelInset) + (h - 90)) / 2 - 4);
    tickerRect_ = QRect(tickerOrigin_,
                        QSize(w - 2 * kBevelInset, 5 + QFontMetrics(tickerFont_, this).height()));
}

void TForm0::SetFilesNotice(const QString& text) {
    filesNotice_ = text;
    PlaceFilesNotice();
}

void TForm0::PlaceFilesNotice() {
    if (filesNotice_.isEmpty()) {
        FilesNotice->hide();
        return;
    }
    // Between Bevel5 and the frame along the bottom; a long folder name loses its middle.
    const int room = width() - 2 * kOutlines - 20;
    QStringList lines = filesNotice_.split(u'\n');
    for (QString& line : lines)
        line = FilesNotice->fontMetrics().elidedText(line, Qt::ElideMiddle, room - 12);
    FilesNotice->setText(lines.join(u'\n'));
    FilesNotice->adjustSize();
    FilesNotice->move(width() / 2 - FilesNotice->width() / 2,
                      height() - kOutlines - 2 - FilesNotice->height());
    FilesNotice->show();
    FilesNotice->raise();
}

QColor TForm0::PeakColour() const {
    return QColor(channels_[0].value, channels_[1].value, channels_[2].value);
}

void TForm0::SetPeakColour(const QColor& peak) {
    channels_[0].value = peak.red();
    channels_[1].value = peak.green();
    channels_[2].value = peak.blue();
}

namespace {

// The pixels the frame's outlines cover whole: 52 rows and columns at the top and left, 51 at
// the bottom and right, where the outermost outline falls just outside the window.
QRegion FramePixels(QSize client) {
    const int w = client.width(), h = client.height(), far = kOutlines - 1;
    QRegion region(0, 0, w, kOutlines);
    region += QRect(0, 0, kOutlines, h);
    region += QRect(0, h - far, w, far);
    region += QRect(w - far, 0, far, h);
    return region;
}

}  // namespace

QRegion TForm0::TickRegion() const {
    return FramePixels(size()) + tickerRect_;
}

void TForm0::Timer2Timer() {
    TChannel& channel = channels_[random_.Draw(3)];
    channel = DriftChannel(channel);
    ticker_.Advance();
    // Where an inner screen lies over the frame, the frame is hidden; repainting it is waste.
    const QRegion region = TickRegion() - childrenRegion();
    tickRegion_ += region;
    update(region);
}

void TForm0::ScreenInFrontClosed() {
    repickPending_ = true;
    update(TickRegion() - childrenRegion());
}

void TForm0::paintEvent(QPaintEvent* event) {
    // Every repaint takes a new peak colour except the ones the ticks asked for. A paint that
    // reaches a pixel no tick asked to draw is a real repaint: a screen in front closed or moved
    // away (even when what it uncovers is only the margin a tick would draw, as when the test
    // screen covered the whole window), the window was exposed, or it got another size.
    const bool tickOnly =
        !repickPending_ && !tickRegion_.isEmpty() && (event->region() - tickRegion_).isEmpty();
    tickRegion_ = QRegion();
    repickPending_ = false;
    QPainter painter(this);
    FormPaint(painter, event->region(), !tickOnly);
}

void TForm0::FormPaint(QPainter& painter, const QRegion& region, bool repickPeak) {
    // The frame and the ticker cover their pixels whole, so the tiles go only where they show.
    for (const QRect& rect : region - FramePixels(size()) - tickerRect_) {
        if (picture_.isNull()) {
            painter.fillRect(rect, palette().color(QPalette::Button));
        } else {
            const QPoint offset(rect.x() % picture_.width(), rect.y() % picture_.height());
            painter.drawTiledPixmap(rect, picture_, offset);
        }
    }
    clientWidth_ = width();
    clientHeight_ = height();
    if (repickPeak) SetPeakColour(PickPeakColour(random_));
    PaintFrame(painter, QSize(clientWidth_, clientHeight_), PeakColour());
    PaintTicker(painter);
}

void TForm0::PaintTicker(QPainter& painter) const {
    const QColor peak = PeakColour();
    painter.save();
    painter.setClipRect(tickerRect_, Qt::IntersectClip);
    painter.fillRect(tickerRect_, peak);
    painter.setFont(tickerFont_);
    painter.setPen(peak.green() < 200 ? Qt::white : Qt::black);
    painter.drawText(tickerOrigin_ + QPoint(0, QFontMetrics(tickerFont_).ascent()),
                     ticker_.Buffer());
    painter.restore();
}

void TForm0::FormKeyDown(int virtualKey) {
    if (virtualKey == kEscape) {
        const TQuestionAnswer answer =
            AskQuestion(this,
                        InLanguage(language_, u"Вы сапраўды жадаеце скончыць работу з праграмай?"_s,
                                   u"Вы действительно хотите завершить работу с программой?"_s),
                        TQuestionButtons::YesNo);
        if (answer == TQuestionAnswer::Yes) {
            quitting_ = true;
            close();
        }
    } else if (OpensRegistration(virtualKey)) {
        flow_.ShowRegistration();
    }
}

void TForm0::keyPressEvent(QKeyEvent* event) {
    // Keys an inner screen leaves alone travel up to this window; they are not the title's.
    if (flow_.Front() != TScreen::Title) {
        event->ignore();
        return;
    }
    event->accept();
    FormKeyDown(VirtualKeyCode(event->key()));
}

void TForm0::closeEvent(QCloseEvent* event) {
    // The system's close command acts on the screen in front; only a confirmed Esc or a close
    // with the title in front ends the program.
    if (!quitting_ && flow_.Front() != TScreen::Title) {
        flow_.CloseFront();
        event->ignore();
        return;
    }
    quitting_ = false;
    picture_ = QPixmap();
    event->accept();
}

void TForm0::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
