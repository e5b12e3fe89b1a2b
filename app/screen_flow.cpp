#include "app/screen_flow.h"

#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/Unit1.h"
#include "screens/kto_u.h"

TScreenFlow::TScreenFlow(const TPlatform& platform, const TTaskBank& bank, const QString& workDir,
                         const QRect& screenRect) {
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
}

void TScreenFlow::GradeRunUnderWay() {
    test_->FormClose();
}

void TScreenFlow::BringTitleToFront() {
    front_ = TScreen::Title;
    title_->setFocus(Qt::OtherFocusReason);
}

void TScreenFlow::ShowRegistration() {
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
    front_ = TScreen::Results;
    results_->show();
    results_->raise();
    test_->hide();
    results_->FormActivate();
}

void TScreenFlow::CloseResults() {
    results_->FormClose();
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
