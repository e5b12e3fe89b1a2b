#include "screens/questions.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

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
    box.exec();
    if (window != nullptr && window->isVisible()) {
        window->activateWindow();
        if (focus != nullptr && focus->window() == window)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    if (box.clickedButton() == yes) return TQuestionAnswer::Yes;
    if (no != nullptr && box.clickedButton() == no) return TQuestionAnswer::No;
    return TQuestionAnswer::Dismissed;
}
