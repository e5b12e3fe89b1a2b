#include "screens/questions.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps a dialog centred on the program's window, which covers the display. Qt places a dialog by
// a size it guesses before the text is laid out (half the dialog's height too high); the real
// size comes later, as the dialog is resized, and each time it is centred again. A window
// manager's title bar may still move it by half its own height.
class TCentred final : public QObject {
  public:
    TCentred(QWidget& dialog, QWidget* over) : dialog_(dialog), over_(over) {
        if (over_ != nullptr) dialog_.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &dialog_ && over_ != nullptr && moves_ < kMoves &&
            (type == QEvent::Show || type == QEvent::Resize || type == QEvent::Move)) {
            const QRect frame = dialog_.frameGeometry();
            const QPoint place = over_->geometry().center() -
                                 QPoint(frame.width() / 2, frame.height() / 2) + QPoint(1, 1);
            if (frame.topLeft() != place) {
                ++moves_;
                dialog_.move(place);
            }
        }
        return false;
    }

  private:
    // Enough for the guessed size and the frame; a window manager that will not have the dialog
    // there is not fought.
    static constexpr int kMoves = 4;
    QWidget& dialog_;
    QWidget* over_;
    int moves_ = 0;
};

}  // namespace

TQuestionAnswer AskQuestion(QWidget* parent, const QString& text, TQuestionButtons buttons) {
    if (!TQuestionScript::answers.empty()) {
        TQuestionScript::asked.append(text);
        const TQuestionAnswer answer = TQuestionScript::answers.front();
        TQuestionScript::answers.pop_front();
        return answer;
    }
    // The dialog belongs to the program's one window: a window manager keeps it above that window
    // and centres it there, and the keys go back to the screen in front when it closes.
    QWidget* window = parent != nullptr ? parent->window() : QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Question, u"Confirm"_s, text, QMessageBox::NoButton, window);
    QPushButton* yes = box.addButton(u"&Yes"_s, QMessageBox::YesRole);
    QPushButton* no = nullptr;
    if (buttons == TQuestionButtons::YesNo) no = box.addButton(u"&No"_s, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no != nullptr ? no : yes);
    TCentred centred(box, window);
    box.exec();
    if (window != nullptr && window->isVisible()) {
        window->activateWindow();
        // Unless the screen it was on went meanwhile (a countdown ran out behind the dialog).
        if (focus != nullptr && focus->window() == window && focus->isVisible() &&
            focus->isEnabled())
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    if (box.clickedButton() == yes) return TQuestionAnswer::Yes;
    if (no != nullptr && box.clickedButton() == no) return TQuestionAnswer::No;
    return TQuestionAnswer::Dismissed;
}
