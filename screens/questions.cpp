#include "screens/questions.h"

#include <QMessageBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

TQuestionAnswer AskQuestion(QWidget* parent, const QString& text, TQuestionButtons buttons) {
    if (!TQuestionScript::answers.empty()) {
        TQuestionScript::asked.append(text);
        const TQuestionAnswer answer = TQuestionScript::answers.front();
        TQuestionScript::answers.pop_front();
        return answer;
    }
    QMessageBox box(QMessageBox::Question, u"Confirm"_s, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(u"&Yes"_s, QMessageBox::YesRole);
    QPushButton* no = nullptr;
    if (buttons == TQuestionButtons::YesNo) no = box.addButton(u"&No"_s, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no != nullptr ? no : yes);
    box.exec();
    if (box.clickedButton() == yes) return TQuestionAnswer::Yes;
    if (no != nullptr && box.clickedButton() == no) return TQuestionAnswer::No;
    return TQuestionAnswer::Dismissed;
}
