#pragma once

#include <QRect>
#include <QStringList>
#include <QWidget>

#include "platform/text_append.h"
#include "screens/screen_flow.h"

class QLabel;
class QListWidget;
class QPushButton;

// The results screen: the pupil's mark and the protocol of the run. Leaving it files the protocol
// in "Protokol" and hands back to the title screen.
class TForm1 : public QWidget, public IResultsView {
    Q_OBJECT
  public:
    TForm1(IScreenFlow& flow, TextAppender& files, const QRect& titleRect, QWidget* parent);

    // Shown after grading: the keys do nothing until the pupil reaches Далей.
    void FormActivate();
    // Appends the closing entry, files the list as one block and empties it. What was filed
    // already, when the program was made to end meanwhile, is not filed again.
    void FormClose();
    // Files the lines not filed yet as one block, with its closing entry, and keeps them on the
    // screen: the block that leaving the screen would write. For the end of the program.
    void FileProtocol();

    void AppendProtocolLine(const QString& line) override;
    void SetResultsHeading(const QString& heading) override;

    QStringList ProtocolLines() const;

    // Draws the screen once with a run's texts, unseen, so that its fonts and glyphs are ready
    // before the first grading shows it.
    void DrawUnseen();

    // The headings and the button in the language of the run just graded.
    void SetLanguage(TLanguage language);
    TLanguage Language() const { return language_; }

    static inline const QString kProtocolFile = QStringLiteral("Protokol");

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void FormCreate(const QRect& titleRect);
    void Button1Click();
    void Button1KeyPress(QKeyEvent* event);

    IScreenFlow& flow_;
    TextAppender& files_;
    TLanguage language_ = TLanguage::Belarusian;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    // The first entries of the list that are in "Protokol" already.
    int filed_ = 0;
};
