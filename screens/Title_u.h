#pragma once

// The title screen: the program's main window between pupils, with its headings, the tiled
// background, the frame whose colours drift along the screen's edges and the scrolling hint.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>

#include "engine/language.h"
#include "screens/screen_flow.h"

class QFrame;
class QLabel;
class QPainter;
class QTimer;
class RandomSource;

// The Windows virtual-key code of a Qt key, as the title screen's key rule counts keys: control
// keys below 32, Windows logo and menu keys 91 to 93, everything else that types or moves 32 and
// above. Keys with no counterpart (and Qt::Key_unknown) give 0.
int VirtualKeyCode(int qtKey);

// Whether a key on the title screen leads into the registration (Esc is taken before).
bool OpensRegistration(int virtualKey);

// The 26 shades of the frame, from the darkest (1) to the peak colour itself (26).
struct TFrameShades {
    std::array<QColor, 26> colours;
    const QColor& Shade(int i) const { return colours[i - 1]; }
};
TFrameShades FrameShades(const QColor& peak);

// A bright random colour for the frame: red, green and blue drawn in that order, all three again
// until the colour is bright enough to glow against the background.
QColor PickPeakColour(RandomSource& random);

// The 52 one-pixel outlines of the frame for a client area of `client`; outline k runs through
// (k, k) and (W - k, H - k), so the outermost one's right and bottom sides fall just outside.
void PaintFrame(QPainter& painter, QSize client, const QColor& peak);

// One channel of the peak colour and the step by which the animation moves it.
struct TChannel {
    int value = 0;
    int step = 10;
    bool operator==(const TChannel&) const = default;
};
// One animation step: the channel moves by its step unless that leaves 50..255, in which case
// only the step turns round.
TChannel DriftChannel(TChannel channel);

// The scrolling hint line: a buffer one character longer each tick and one shorter at its front.
class TTicker {
  public:
    // `visible`: how many characters the ticker's rectangle is counted to hold; the hint runs in
    // `language`.
    explicit TTicker(int visible = 0, TLanguage language = TLanguage::Belarusian);
    void Advance();

    const QString& Buffer() const { return buffer_; }
    int Visible() const { return visible_; }
    // The 1-based position in the hint text of the next character to enter.
    int Position() const { return position_; }

    static const QString& HintText(TLanguage language = TLanguage::Belarusian);

  private:
    TLanguage language_;
    int visible_;
    int position_ = 1;
    QString buffer_;
};

// The ticker's width in characters for a title screen `width` pixels wide.
int TickerVisible(int width);

class TForm0 : public QWidget {
    Q_OBJECT
  public:
    // `screenRect`: the display's geometry; the window takes it (frameless, top-level).
    TForm0(IScreenFlow& flow, RandomSource& random, const QString& workDir,
           const QRect& screenRect);

    // The key rule by virtual-key code.
    void FormKeyDown(int virtualKey);
    // One animation tick.
    void Timer2Timer();

    // Plain lines at the foot of the screen for the teacher, one for each way the results are
    // not being kept (lines apart by "\n"); an empty text takes them away.
    void SetFilesNotice(const QString& text);

    // Shows the window over the whole display, in the full-screen state when its rectangle is
    // a display's, in front and with the keys.
    void ShowOnDisplay();

    // The language of the headings, the hint and the question before the program ends: that of
    // the folder's class lists.
    void SetLanguage(TLanguage language);
    TLanguage Language() const { return language_; }

    // A screen in front closed: the frame is drawn anew in a new colour, even where the screen
    // that comes next lies just where the closed one lay and uncovers nothing.
    void ScreenInFrontClosed();

    QColor PeakColour() const;
    const TTicker& Ticker() const { return ticker_; }
    QRect TickerRect() const { return tickerRect_; }

  signals:
    // The window got another size than it was laid out for (the window manager or the Wayland
    // compositor decides the size in the end); its own controls are placed anew already.
    void Resized();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void FormCreate();
    void CreateHeadings();
    void SayHeadings();
    void CreateBevels();
    void PlaceFromSize();
    void PlaceBevels();
    void PlaceHeadings();
    void PlaceFilesNotice();
    void SetUpTicker();
    void FormPaint(QPainter& painter, const QRegion& region, bool repickPeak);
    void PaintTicker(QPainter& painter) const;
    void SetPeakColour(const QColor& peak);
    QRegion TickRegion() const;

    IScreenFlow& flow_;
    RandomSource& random_;
    QString workDir_;
    QTimer* Timer2 = nullptr;
    QFrame* Bevel1 = nullptr;
    QFrame* Bevel2 = nullptr;
    QFrame* Bevel3 = nullptr;
    QFrame* Bevel4 = nullptr;
    QFrame* Bevel5 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* FilesNotice = nullptr;
    QString filesNotice_;
    QSize placedFor_;
    QPixmap picture_;
    std::array<TChannel, 3> channels_{};
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    TLanguage language_ = TLanguage::Belarusian;
    TTicker ticker_;
    QFont tickerFont_;
    QPoint tickerOrigin_;
    QRect tickerRect_;
    // What the ticks since the last paint asked to draw.
    QRegion tickRegion_;
    bool repickPending_ = false;
    bool quitting_ = false;
};
