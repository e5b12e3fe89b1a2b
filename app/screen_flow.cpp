#include "app/screen_flow.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "platform/host_name.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/Unit1.h"
#include "screens/class_list.h"
#include "screens/kto_u.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kDrawUnseenAfterMs = 1000;

}  // namespace

TScreenFlow::TScreenFlow(const TPlatform& platform, const TTaskBank& bank, const QString& workDir,
                         const QRect& screenRect)
    : folderLanguage_(FolderLanguage(ClassListFiles(workDir))),
      platform_(platform),
      bank_(bank),
      workDir_(workDir) {
    title_ = std::make_unique<TForm0>(*this, platform.random, workDir, screenRect);
    title_->SetLanguage(folderLanguage_);
    CreateInnerScreens();
    QObject::connect(title_.get(), &TForm0::Resized, title_.get(), [this] { FollowTitleSize(); });
    platform_.files.SetFateListener([this](const TBlockFate& fate) { BlockSettled(fate); });
}

TScreenFlow::~TScreenFlow() {
    platform_.files.SetFateListener(nullptr);
}

// The inner screens are children of the title screen: their rectangles are in its coordinates,
// wherever the display and the window lie on the desktop.
void TScreenFlow::CreateInnerScreens() {
    const QRect titleRect(QPoint(0, 0), title_->size());
    kto_ = new Tkto(*this, workDir_, titleRect, title_.get());
    kto_->SetFolderLanguage(folderLanguage_);
    test_ = new TTest(*this, *this, platform_, bank_, workDir_, titleRect, title_.get());
    results_ = new TForm1(*this, platform_.files, titleRect, title_.get());
    kto_->hide();
    test_->hide();
    results_->hide();
    builtFor_ = title_->size();
}

// The screens lay themselves out once, from the title screen's size. When the window gets
// another size than the one asked for (a window manager, a Wayland compositor, a display that
// changed), they are made anew for it as soon as no pupil is on them.
void TScreenFlow::FollowTitleSize() {
    if (title_->size() == builtFor_) return;
    const bool busy = front_ != TScreen::Title || !test_->Engine().run.finished ||
                      unfiledGradedRun_ || QApplication::activeModalWidget() != nullptr;
    if (busy) {
        // Tried again each time the title screen comes to the front.
        return;
    }
    for (QWidget* screen : std::initializer_list<QWidget*>{kto_, test_, results_}) {
        screen->hide();
        screen->deleteLater();
    }
    CreateInnerScreens();
}

void TScreenFlow::Start() {
    title_->ShowOnDisplay();
    BringTitleToFront();
    // Drawn once, unseen, while the title screen waits for the first pupil (after its own first
    // paint): the fonts and glyphs of the results screen are ready before a grading needs them.
    QTimer::singleShot(kDrawUnseenAfterMs, results_, [this] { results_->DrawUnseen(); });
}

void TScreenFlow::GradeRunUnderWay() {
    test_->FormClose();
}

void TScreenFlow::SettleRun() {
    GradeRunUnderWay();
    if (!unfiledGradedRun_) return;
    results_->FileProtocol();
    unfiledGradedRun_ = false;
}

void TScreenFlow::BringTitleToFront() {
    front_ = TScreen::Title;
    title_->setFocus(Qt::OtherFocusReason);
    CheckFilesKept();
    title_->ScreenInFrontClosed();
    // Not from inside the handler of a screen that may be made anew.
    if (title_->size() != builtFor_)
        QTimer::singleShot(0, title_.get(), [this] { FollowTitleSize(); });
}

// Between pupils only: whether the results log and "Protokol" can take lines, found out without
// changing them. The teacher learns it from the title screen and the standard error.
void TScreenFlow::CheckFilesKept() {
    logKept_ = platform_.files.CanAppend(LogFileNameFor(platform_.host.NetworkName()));
    protocolKept_ = platform_.files.CanAppend(TForm1::kProtocolFile);
    ShowFilesNotice();
}

// A line or block that did not get in, at once or when its turn came, is told when the title
// screen next shows, never to a pupil on another screen; a later one that gets in takes it away.
void TScreenFlow::BlockSettled(const TBlockFate& fate) {
    const bool wasFailed = failedFiles_.contains(fate.fileName);
    if (fate.written)
        failedFiles_.removeAll(fate.fileName);
    else if (!wasFailed)
        failedFiles_.append(fate.fileName);
    if (front_ == TScreen::Title && wasFailed != !fate.written) ShowFilesNotice();
}

// One line for each results file whose last line or block did not get in. A file that cannot
// take lines at all is told of by the folder's line.
QStringList TScreenFlow::FailedWriteLines() const {
    const QString logName = LogFileNameFor(platform_.host.NetworkName());
    QStringList lines;
    for (const QString& name : {logName, TForm1::kProtocolFile}) {
        const bool kept = name == logName ? logKept_ : protocolKept_;
        if (!kept || !failedFiles_.contains(name)) continue;
        lines.append(InLanguage(folderLanguage_,
                                u"Увага! Вынікі тэсту не запісаліся ў файл «%1»."_s,
                                u"Внимание! Результаты теста не записались в файл «%1»."_s)
                         .arg(QDir::toNativeSeparators(QDir(workDir_).filePath(name))));
    }
    return lines;
}

void TScreenFlow::ShowFilesNotice() {
    QStringList lines;
    if (!logKept_ || !protocolKept_)
        lines.append(InLanguage(folderLanguage_,
                                u"Увага! Вынікі тэсту не запісваюцца ў папку «%1»."_s,
                                u"Внимание! Результаты теста не записываются в папку «%1»."_s)
                         .arg(QDir::toNativeSeparators(workDir_)));
    lines += FailedWriteLines();
    // Each line once, for as long as it stays.
    for (const QString& line : lines) {
        if (!told_.contains(line)) std::fprintf(stderr, "volmera: %s\n", line.toUtf8().constData());
    }
    told_ = lines;
    filesNotice_ = lines.join(u'\n');
    title_->SetFilesNotice(filesNotice_);
}

void TScreenFlow::TellFailedWrites() {
    for (const QString& line : FailedWriteLines()) {
        if (told_.contains(line)) continue;
        std::fprintf(stderr, "volmera: %s\n", line.toUtf8().constData());
        told_.append(line);
    }
}

void TScreenFlow::ShowRegistration() {
    title_->SetFilesNotice(QString());
    front_ = TScreen::Registration;
    kto_->show();
    kto_->raise();
    kto_->FormActivate();
}

void TScreenFlow::CloseRegistration() {
    kto_->FormClose();
    kto_->hide();
    BringTitleToFront();
}

void TScreenFlow::TitleToFront() {
    // The registration keeps its state; it is only out of sight until a key brings it back.
    kto_->hide();
    BringTitleToFront();
}

void TScreenFlow::HandOver(const QString& pupilText, TLanguage language) {
    test_->SetStatusLine(pupilText);
    test_->SetLanguage(language);
    kto_->FormClose();
    kto_->hide();
    front_ = TScreen::Test;
    test_->setEnabled(true);
    test_->show();
    test_->raise();
    test_->FormActivate();
}

void TScreenFlow::ShowResults() {
    unfiledGradedRun_ = true;
    results_->SetLanguage(test_->Engine().run.language);
    front_ = TScreen::Results;
    results_->show();
    results_->raise();
    test_->hide();
    title_->ScreenInFrontClosed();
    results_->FormActivate();
}

void TScreenFlow::CloseResults() {
    results_->FormClose();
    unfiledGradedRun_ = false;
    // The run is graded by now, so closing the test screen grades nothing again.
    test_->FormClose();
    test_->hide();
    BringTitleToFront();
    results_->hide();
    title_->setFocus(Qt::OtherFocusReason);
}

bool TScreenFlow::CloseFront() {
    switch (front_) {
        case TScreen::Title:
            return true;
        case TScreen::Registration:
            CloseRegistration();
            break;
        case TScreen::Test:
            // Grading brings the results screen; a test screen without a run just goes.
            test_->FormClose();
            if (front_ == TScreen::Test) {
                test_->hide();
                BringTitleToFront();
            }
            break;
        case TScreen::Results:
            CloseResults();
            break;
    }
    return false;
}

void TScreenFlow::AppendProtocolLine(const QString& line) {
    results_->AppendProtocolLine(line);
}

void TScreenFlow::SetResultsHeading(const QString& heading) {
    results_->SetResultsHeading(heading);
}
