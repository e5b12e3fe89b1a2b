#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <QWidget>
#include <array>
#include "engine/language.h"

#include "engine/task_bank.h"
#include "engine/test_engine.h"
#include "engine/test_screen.h"
#include "platform/platform.h"
#include "screens/screen_flow.h"

class QAbstractButton;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;
class QToolButton;

// The test screen: one run of the test takes place on it. It lays itself out once from the title
// screen's size, owns the run's engine and shows the engine's task sheet in its answer controls.
class TTest : public QWidget, public ITestScreen {
    Q_OBJECT

  public:
    TTest(IScreenFlow& flow, IResultsView& results, const TPlatform& platform,
          const TTaskBank& bank, const QString& workDir, const QRect& titleRect, QWidget* parent);

    TTestEngine& Engine() { return engine_; }

    // Label13: the pupil's text from the registration, then the run's two-line status. A CR in
    // the text separates the lines.
    void SetStatusLine(const QString& text);
    QString StatusLine() const { return statusLine_; }
    // The language of the screen's fixed texts and of the next run, that of the pupil's class
    // list; set before the screen is activated.
    void SetLanguage(TLanguage language);
    TLanguage Language() const { return language_; }

    // Starts a run for the pupil named in the status line.
    void FormActivate();
    // A run that is still under way is graded before the screen goes.
    void FormClose();
    // One second of the countdown.
    void Timer1Timer();
    // "Далей": takes the answer.
    void Button1Click();

    quint16 AnswerRowPitch() const { return answerRowPitch_; }

    // The engine's view of the screen.
    void SetOptionText(TOptionKind kind, int row, const QString& text) override;
    void SetOptionVisible(TOptionKind kind, int row, bool visible) override;
    bool IsOptionMarked(TOptionKind kind, int row) const override;
    void SetOptionMarked(TOptionKind kind, int row, bool marked) override;
    void FocusOption(TOptionKind kind, int row) override;
    QString NumberEditText(int field) const override;
    void SetNumberEditText(int field, const QString& text) override;
    void SetNumberEditVisible(int field, bool visible) override;
    void FocusNumberEdit(int field) override;
    QString NumberLabelText(int field) const override;
    void SetNumberLabelVisible(int field, bool visible) override;
    void SetTaskText(const QString& text) override;
    void SetInstructionText(const QString& text) override;
    void ShowProgress(int taskNo, int score, int reserve) override;
    void ShowTimeLeft(int timeLeft) override;
    QImage& IllustrationCanvas() override { return canvas_; }
    QSize IllustrationSize() const override;
    void SetIllustrationPanelColor(const QColor& color) override;
    void SetIllustrationVisible(bool visible) override;
    void IllustrationChanged() override;
    TQuestionAnswer Ask(const QString& text, TQuestionButtons buttons) override;
    void AppendProtocolLine(const QString& line) override;
    void SetResultsHeading(const QString& heading) override;
    void SetTestScreenEnabled(bool enabled) override;
    void ShowResults() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void CreateControls();
    void CreateGauges();
    void CreateTaskCounter();
    void CreatePanels();
    void CreateAnswerControls();
    void PlaceFromSize(bool largeScreen);
    void PlaceGauges();
    void PlaceTaskCounter();
    void PlacePanels(bool largeScreen);
    void PlaceAnswerControls();
    void FillFixedTexts();
    void SayFixedTexts();
    QString ReserveText(int reserve) const;
    void DrawMarkScale();

    // Returns true when the key is used up here and must not reach the control.
    bool InputKeyPress(QLineEdit* field, QKeyEvent* key);
    bool NumberFieldEvent(QLineEdit* field, QEvent* event);
    bool CheckKeyPress(QKeyEvent* key);
    bool Button1KeyPress(QKeyEvent* key);
    void ToggleOptionByDigit(int row);
    void RadioClicked(int row);

    QLineEdit* NumberEdit(int field) const;
    QLabel* NumberLabel(int field) const;
    QAbstractButton* Option(TOptionKind kind, int row) const;

    IScreenFlow& flow_;
    IResultsView& results_;
    TPlatform platform_;
    QString workDir_;
    TTestEngine engine_;

    QString statusLine_;
    TLanguage language_ = TLanguage::Belarusian;
    quint16 answerRowWidth_ = 0;
    quint16 answerRowPitch_ = 0;
    QImage canvas_;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QSlider* TrackBar2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Image1 = nullptr;
    QWidget* Image2 = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* Panel4 = nullptr;
    QFrame* Panel5 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer* Timer1 = nullptr;

    std::array<QCheckBox*, kOptionRows + 1> optionChecks_{};
    std::array<QRadioButton*, kOptionRows + 1> optionRadios_{};
    QLineEdit* numberEdit1 = nullptr;
    QLineEdit* numberEdit2 = nullptr;
    QLabel* numberLabel1 = nullptr;
    QLabel* numberLabel2 = nullptr;
};
