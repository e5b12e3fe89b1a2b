#include "app/screen_flow.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "platform/host_name.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/Unit1.h"
#include "screens/kto_u.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kDrawUnseenAfterMs = 1000;

}  // namespace

TScreenFlow::TScreenFlow(const TPlatform& platform, const TTaskBank& bank, const QString& workDir,
                         const QRect& screenRect)
    : platform_(platform), bank_(bank), workDir_(workDir) {
    title_ = std::make_unique<TForm0>(*this, platform.random, workDir, screenRect);
    CreateInnerScreens();
    QObject::connect(title_.get(), &TForm0::Resized, title_.get(), [this] { FollowTitleSize(); });
}

TScreenFlow::~TScreenFlow() = default;

// The inner screens are children of the title screen: their rectangles are in its coordinates,
// wherever the display and the window lie on the desktop.
void TScreenFlow::CreateInnerScreens() {
    const QRect titleRect(QPoint(0, 0), title_->size());
    kto_ = new Tkto(*this, workDir_, titleRect, title_.get());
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
    const bool kept = platform_.files.CanAppend(LogFileNameFor(platform_.host.NetworkName())) &&
                      platform_.files.CanAppend(TForm1::kProtocolFile);
    const QString notice = kept ? QString()
                                : u"Увага! Вынікі тэсту не запісваюцца ў папку «%1»."_s.arg(
                                      QDir::toNativeSeparators(workDir_));
    if (!notice.isEmpty() && notice != filesNotice_)
        std::fprintf(stderr, "volmera: %s\n", notice.toUtf8().constData());
    filesNotice_ = notice;
    title_->SetFilesNotice(notice);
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

void TScreenFlow::HandOver(const QString& pupilText) {
    test_->SetStatusLine(pupilText);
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
