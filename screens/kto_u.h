#pragma once

// The registration screen: the pupil picks a class list file, then his or her own line in it;
// the two make the pupil text that names the pupil during the test.

#include <QRect>
#include <QString>
#include <QWidget>

#include "screens/class_list.h"
#include "screens/screen_flow.h"

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

class Tkto : public QWidget {
    Q_OBJECT

  public:
    // The screen lies inside the title screen (its parent), 50 pixels in from its top left corner
    // and 99 pixels smaller; it is created hidden.
    Tkto(IScreenFlow& flow, const QString& workDir, const QRect& titleRect, QWidget* parent);

    // Each time the screen is shown: the pupil list emptied, no file selected, the focus on
    // the class file list. The first time it also lists the class list files.
    void FormActivate();
    // When the screen closes: back to the fresh state.
    void FormClose();

    // The language of the screen while no class list is chosen (the folder's); a chosen list's
    // language takes over until the screen is reset.
    void SetFolderLanguage(TLanguage language);
    TLanguage Language() const { return language_; }

  protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private slots:
    void FileListBox1Click();
    void FileListBox1DblClick();
    void ListBox1Click();
    void ListBox1DblClick();
    void BitBtn2Click();
    void BitBtn1Click();

  private:
    // Each returns true when it took the key, so the control's own handling is skipped.
    bool FileListBox1KeyPress(QKeyEvent* event);
    bool ListBox1KeyPress(QKeyEvent* event);
    bool BitBtn2KeyPress(QKeyEvent* event);
    bool BitBtn1KeyPress(QKeyEvent* event);

    void CreateControls(bool wideTitle, bool wideText);
    void Say(TLanguage language);
    void PlaceControls(int width, int height);
    void SetStatusLine(const QString& text);
    void ListClassFiles();
    void ShowNoListsNote();
    void ClearFileSelection();
    void EmptyPupilList();
    void ShowNextEntries();
    void HighlightFirstPupil();
    QString SelectedPupil() const;
    QList<QWidget*> TabOrder() const;

    IScreenFlow& flow_;
    QString workDir_;
    TLanguage folderLanguage_ = TLanguage::Belarusian;
    TLanguage language_ = TLanguage::Belarusian;
    QString fileLabel_;
    bool filesListed_ = false;
    // The class list being shown, and how many of its entries the pupil list holds so far.
    TClassListText classList_;
    qsizetype entriesShown_ = 0;
    QTimer* entryTimer_ = nullptr;

    QLabel* Label1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* FileListBox1 = nullptr;
    QFrame* Bevel4 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* Label6 = nullptr;
};
