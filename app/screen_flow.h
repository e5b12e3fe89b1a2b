#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

#include "engine/task_bank.h"
#include "platform/platform.h"
#include "screens/screen_flow.h"

class TForm0;
class Tkto;
class TTest;
class TForm1;

// The four screens of the program and the way from one to the next. The title screen is the one
// window; the other three lie over it as children at their rectangles, so its frame stays in
// view around them. This controller shows and hides them and runs their activation and close
// handlers.
class TScreenFlow final : public IScreenFlow, public IResultsView {
  public:
    // Creates the title, registration, test and results screens in that order, the title screen
    // at `screenRect` (a display's rectangle, in the desktop's coordinates), the others inside it.
    // The screens read their files from `workDir`. The task bank must outlive the flow.
    TScreenFlow(const TPlatform& platform, const TTaskBank& bank, const QString& workDir,
                const QRect& screenRect);
    ~TScreenFlow() override;

    // Shows the title screen, the program's window.
    void Start();
    // Grades a run that is under way, as when the program is made to end during a test.
    void GradeRunUnderWay();
    // What the program owes the files when it is made to end: a run under way is graded, and
    // the Protokol block of a graded run whose results screen was not left is filed, once.
    void SettleRun();
    // The lines the title screen shows while the results cannot be written in the working
    // folder, or while the last line or block given to a results file did not get in; empty
    // while all is well.
    const QString& FilesNotice() const { return filesNotice_; }
    // At the program's end: the standard error learns of every results file whose last line or
    // block did not get in, where the title screen has not told of it yet.
    void TellFailedWrites();

    TForm0& Title() { return *title_; }
    Tkto& Registration() { return *kto_; }
    TTest& Test() { return *test_; }
    TForm1& Results() { return *results_; }

    TScreen Front() const override { return front_; }
    void ShowRegistration() override;
    void CloseRegistration() override;
    void TitleToFront() override;
    void HandOver(const QString& pupilText, TLanguage language) override;
    void ShowResults() override;
    void CloseResults() override;
    bool CloseFront() override;

    // The test engine writes to the results screen, which is created after the test screen.
    void AppendProtocolLine(const QString& line) override;
    void SetResultsHeading(const QString& heading) override;

  private:
    void CreateInnerScreens();
    void FollowTitleSize();
    void BringTitleToFront();
    void CheckFilesKept();
    void ShowFilesNotice();
    QStringList FailedWriteLines() const;
    void BlockSettled(const TBlockFate& fate);

    std::unique_ptr<TForm0> title_;
    Tkto* kto_ = nullptr;  // the inner screens are children of the title screen
    TTest* test_ = nullptr;
    TForm1* results_ = nullptr;
    TScreen front_ = TScreen::Title;
    // The language of the title and of the registration before a list is chosen.
    TLanguage folderLanguage_ = TLanguage::Belarusian;
    TPlatform platform_;
    const TTaskBank& bank_;
    QString workDir_;
    // The title screen's size the inner screens were laid out for.
    QSize builtFor_;
    // A graded run's lines are in the results screen's list and not yet in "Protokol".
    bool unfiledGradedRun_ = false;
    QString filesNotice_;
    // Whether the results log and "Protokol" could take lines when last asked.
    bool logKept_ = true;
    bool protocolKept_ = true;
    // The results files whose last line or block did not get in.
    QStringList failedFiles_;
    // The notice's lines the standard error has been told of, as long as they stay.
    QStringList told_;
};
