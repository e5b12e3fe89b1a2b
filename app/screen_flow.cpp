#include "app/screen_flow.h"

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
    : platform_(platform), workDir_(workDir) {
    title_ = std::make_unique<TForm0>(*this, platform.random, workDir, screenRect);
    const QRect titleRect = title_->geometry();
    kto_ = new Tkto(*this, workDir, titleRect, title_.get());
    test_ = new TTest(*this, *this, platform, bank, workDir, titleRect, title_.get());
    results_ = new TForm1(*this, platform.files, titleRect, title_.get());
    kto_->hide();
    test_->hide();
    results_->hide();
}

TScreenFlow::~TScreenFlow() = default;

void TScreenFlow::Start() {
    title_->show();
    title_->activateWindow();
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
