// Answer entry on the test screen: what the number fields let through, digits on the options,
// Enter, Tab, Esc and "Далей", all sent through the application's key routing.

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>
#include <memory>

#include "engine/texts.h"
#include "test_test_screen_rig.h"

using namespace Qt::Literals::StringLiterals;

// Types into the test screen as a pupil would and checks what the fields hold, which rows are
// marked, where the focus goes and when an answer is taken. StartTask comes first in each test: it
// sets the global task kind, builds the rig, shows it and starts a run, after which keys go to
// whatever widget has the focus. The outcome is read back through the small helpers, from widgets
// found by object name and from the lines the rig's protocol and log collected. Questions to the
// pupil are answered by a script shared by all tests, so it is reset before each. The metatype
// declarations let the enums serve as columns of test data.
Q_DECLARE_METATYPE(TAnswerKind)
Q_DECLARE_METATYPE(TQuestionAnswer)

class TTestScreenKeys : public QObject {
    Q_OBJECT

  private:
    // Empty until StartTask runs; the helpers below use it unchecked, so they may be called only
    // after that.
    std::unique_ptr<TScreenRig> rig_;

    // Starts a run whose every task is of this kind.
    void StartTask(TAnswerKind kind, int optionCount = 4) {
        // The task is set before the rig and its run exist, so both start with the wanted kind.
        gOneTask = {kind, optionCount};
        rig_ = std::make_unique<TScreenRig>();
        rig_->Show();
        rig_->StartRun();
    }

    // Fields are numbered from 1, as in their object names.
    QString FieldText(int field) const {
        return rig_->Find<QLineEdit>(u"numberEdit%1"_s.arg(field))->text();
    }

    QString FocusName() const {
        const QWidget* focus = QApplication::focusWidget();
        // With no focus at all, the comparison fails with a readable name instead of reading
        // through a null pointer.
        return focus != nullptr ? focus->objectName() : u"<none>"_s;
    }

    // The marked rows of the kind the task uses, as "1,3".
    QString MarkedRows(TAnswerKind kind) const {
        // Only ansOne uses radio buttons; for the other kinds the check boxes are read.
        const QString prefix = kind == ansOne ? u"optionRadio"_s : u"optionCheck"_s;
        QStringList marked;
        // Goes through all rows, not just those the task shows, so a mark on a hidden row is found
        // too. With none marked the result is an empty string.
        for (int row = 1; row <= kOptionRows; ++row) {
            if (rig_->Find<QAbstractButton>(prefix + QString::number(row))->isChecked()) {
                marked << QString::number(row);
            }
        }
        return marked.join(u',');
    }

    // How many answers were taken: each leaves one "Бал: " line in the protocol.
    qsizetype AnswersTaken() const {
        return std::count_if(rig_->results.lines.cbegin(), rig_->results.lines.cend(),
                             [](const QString& line) { return line.startsWith(u"Бал: "_s); });
    }

  private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    // Qt Test calls init and cleanup around every data row, so neither scripted answers nor asked
    // questions carry over from one row to the next.
    void init() { TQuestionScript::Reset(); }
    // Runs after a failed check as well, so the next row does not meet the old screen.
    void cleanup() { rig_.reset(); }

    // A number field starts with one selected space, which the first accepted character replaces.
    // The symbols in the keys stand for keys: ⌫ Backspace, ← Left, ⇥ Tab, ⏎ Enter.
    void numberFieldFiltersKeys_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");

        QTest::newRow("minus over the single space, then a number") << u"-12.5"_s << u"-12.5"_s;
        QTest::newRow("second full stop suppressed") << u"-12.5."_s << u"-12.5"_s;
        QTest::newRow("comma after a full stop suppressed") << u"-12.5,"_s << u"-12.5"_s;
        // Only a full stop blocks a later separator; a comma blocks neither another comma nor a
        // full stop.
        QTest::newRow("commas are not counted") << u"1,,"_s << u"1,,"_s;
        QTest::newRow("full stop after a comma") << u"1,."_s << u"1,."_s;
        QTest::newRow("exponent with its minus") << u"1e-5"_s << u"1e-5"_s;
        // A minus is taken after a small e but not after a capital one, so the 5 lands directly
        // behind the E.
        QTest::newRow("minus after a capital E suppressed") << u"1E-5"_s << u"1E5"_s;
        QTest::newRow("second e suppressed") << u"1ee"_s << u"1e"_s;
        QTest::newRow("E after e suppressed") << u"1eE"_s << u"1e"_s;
        QTest::newRow("e over the single space") << u"e"_s << u"e"_s;
        QTest::newRow("minus inside a number suppressed") << u"1-"_s << u"1"_s;
        QTest::newRow("minus after the exponent's digits suppressed") << u"1e5-"_s << u"1e5"_s;
        QTest::newRow("second leading minus suppressed") << u"--"_s << u"-"_s;
        QTest::newRow("letters, space and Cyrillic suppressed") << u"1a z2жЕ"_s << u"12"_s;
        QTest::newRow("Backspace accepted") << u"12⌫"_s << u"1"_s;
        // Backspace deletes the selected space. In the field that is then empty an e is refused,
        // though it is accepted over the space, while a minus is accepted in both cases.
        QTest::newRow("e in an emptied field suppressed") << u"⌫e"_s << u""_s;
        QTest::newRow("minus in an emptied field") << u"⌫-3"_s << u"-3"_s;
        // The caret steps back between 1 and 2, and the 3 goes in there.
        QTest::newRow("arrow keys move the caret") << u"12←3"_s << u"132"_s;
        QTest::newRow("at most 40 characters") << QString(45, u'7') << QString(40, u'7');
        QTest::newRow("Tab to Далей and back selects the text") << u"5⇥⇥7"_s << u"7"_s;
    }

    void numberFieldFiltersKeys() {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        StartTask(ansNumber);
        // The keys go to the focused widget, so the first field must have the focus before
        // anything is typed.
        QCOMPARE(FocusName(), u"numberEdit1"_s);
        Type(keys);
        QCOMPARE(FieldText(1), text);
    }

    // Keys with modifiers, given as key sequences ("Alt+A"), through the real routing; "E=€" is a
    // key with the text the system attached to it (AltGr with E on X11). A character reaches the
    // field only by the field's rules, and no modifier lets a letter by; the editing shortcuts
    // work, and a paste goes in as if its characters were typed.
    void numberFieldTakesNoLetterWithAModifier_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");

        QTest::newRow("Alt with letters and Space, a digit between")
            << u"Alt+A Alt+B 1 Alt+Space Alt+X"_s << QString() << u"1"_s;
        QTest::newRow("Alt with a digit, minus or e types nothing")
            << u"Alt+1 Alt+- Alt+E 2"_s << QString() << u"2"_s;
        QTest::newRow("Meta with a letter, a digit or Space types nothing")
            << u"Meta+A Meta+1 Meta+Space 2"_s << QString() << u"2"_s;
        QTest::newRow("Ctrl with a letter or a digit types nothing")
            << u"Ctrl+B Ctrl+1 Ctrl+E 2"_s << QString() << u"2"_s;
        QTest::newRow("Shift with Alt or Ctrl types nothing")
            << u"Shift+Alt+E Ctrl+Shift+E 2"_s << QString() << u"2"_s;
        // Windows reports AltGr as Ctrl and Alt together, so this pair cannot simply be blocked:
        // the digit must get through while the letter is still refused.
        QTest::newRow("Ctrl and Alt together (AltGr) type by the rules")
            << u"Ctrl+Alt+A Ctrl+Alt+1"_s << QString() << u"1"_s;
        // The attached text decides, not the key: a plain e would be accepted over the space, but
        // € is not.
        QTest::newRow("AltGr's own characters are no digits")
            << u"E=€ Q=@ 2"_s << QString() << u"2"_s;
        QTest::newRow("select all, then a digit replaces the text")
            << u"1 2 Ctrl+A 3"_s << QString() << u"3"_s;
        // 12 loses its 1 to Delete, becomes 23, and Backspace with the caret before the 3 removes
        // the 2.
        QTest::newRow("Home, Delete, End, Left, Backspace")
            << u"1 2 Home Del End 3 Left Backspace"_s << QString() << u"3"_s;
        QTest::newRow("cut, then undo") << u"1 2 Ctrl+A Ctrl+X Ctrl+Z"_s << QString() << u"12"_s;
        // End drops the selection, so the paste adds to the text instead of replacing it.
        QTest::newRow("copy and paste")
            << u"1 2 Ctrl+A Ctrl+C End Ctrl+V"_s << QString() << u"1212"_s;
        // Refused in turn are a, the minus after 1, the second full stop and x; the minus after e
        // stays.
        QTest::newRow("a paste is typed by the rules")
            << u"Ctrl+V"_s << u"a1-2.5.e-3x"_s << u"12.5e-3"_s;
        QTest::newRow("a paste over the single space may start with a minus")
            << u"Ctrl+V"_s << u"-4"_s << u"-4"_s;
        QTest::newRow("Shift+Insert pastes by the rules too")
            << u"Shift+Ins"_s << u"ж7 э"_s << u"7"_s;
    }

    void numberFieldTakesNoLetterWithAModifier() {
        QFETCH(QString, keys);
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        // The clipboard is shared by the whole process, so it is set for each row, even to an
        // empty text, to drop what an earlier row copied.
        QGuiApplication::clipboard()->setText(clipboard);
        StartTask(ansNumber);
        // A null pointer of widget type selects the widget overloads and sends the keys to the
        // focused widget.
        QWidget* const routed = nullptr;
        for (const QString& token : keys.split(u' ')) {
            // Without an equals sign the index is -1, and left(-1) returns the whole token. For
            // "E=€" it is 1, which gives the key E and the text €.
            const qsizetype equals = token.indexOf(u'=');
            // A key sequence can hold several combinations; a token here holds one, so the first
            // is taken.
            const QKeyCombination combination = QKeySequence(token.left(equals))[0];
            if (equals < 0) {
                QTest::keyClick(routed, combination.key(), combination.keyboardModifiers());
            } else {
                // keyClick would derive the text from the key, so the text is passed explicitly
                // here.
                QTest::sendKeyEvent(QTest::Click, routed, combination.key(), token.mid(equals + 1),
                                    combination.keyboardModifiers());
            }
        }
        QCOMPARE(FieldText(1), text);
    }

    // The field's own menu pastes by the rules as well.
    void menuPasteIsTypedByTheRules() {
        QGuiApplication::clipboard()->setText(u"x-9,5"_s);
        StartTask(ansNumber);
        auto* field = rig_->Find<QLineEdit>(u"numberEdit1"_s);
        // A context menu event with the keyboard as its reason opens the menu without a mouse
        // press that could move the caret or drop the selection.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                    field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &menuEvent);
        // The line edit shows its menu without waiting for a choice, so sendEvent has returned and
        // the open menu is the active popup.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            // The action's text may go on with the shortcut, hence the comparison of its start
            // only; tr gives the same translation the line edit used.
            if (action->text().startsWith(QLineEdit::tr("&Paste"))) paste = action;
        }
        QVERIFY(paste != nullptr);
        paste->trigger();
        // An open popup would keep taking the keyboard input.
        menu->close();
        // The x is refused, and the minus is then still the first character over the selected
        // space.
        QCOMPARE(FieldText(1), u"-9,5"_s);
    }

    // The second field of a two-number task takes the same characters, and is entered by Enter
    // with its single space selected.
    void secondFieldFiltersKeys() {
        StartTask(ansTwoNumbers);
        Type(u"5⏎"_s);
        QCOMPARE(FocusName(), u"numberEdit2"_s);
        // Refused are the second full stop, the E after e, and x.
        Type(u"-1.5.e-E2x"_s);
        QCOMPARE(FieldText(1), u"5"_s);
        QCOMPARE(FieldText(2), u"-1.5e-2"_s);
    }

    // The focus column names the widget that has the focus after the last key, and answers counts
    // the "Бал: " lines written by then.
    void enterAndDalej_data() {
        QTest::addColumn<TAnswerKind>("kind");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("answers");

        QTest::newRow("number: Enter moves to Далей without taking the answer")
            << ansNumber << u"5⏎"_s << u"Button1"_s << 0;
        // The first Enter only moves the focus and the second takes the answer. The next task is
        // of the same kind, so the focus is back in its first field.
        QTest::newRow("number: Enter on Далей takes the answer once")
            << ansNumber << u"5⏎⏎"_s << u"numberEdit1"_s << 1;
        QTest::newRow("two numbers: Enter in the first field goes to the second")
            << ansTwoNumbers << u"5⏎"_s << u"numberEdit2"_s << 0;
        QTest::newRow("two numbers: Enter in the second field goes to Далей")
            << ansTwoNumbers << u"5⏎7⏎"_s << u"Button1"_s << 0;
        QTest::newRow("several: Enter on an option goes to Далей")
            << ansSeveral << u"2⏎"_s << u"Button1"_s << 0;
        QTest::newRow("one: digit, Enter, Enter") << ansOne << u"2⏎⏎"_s << u"optionRadio1"_s << 1;
        // The trailing blank in the keys is the Space key, which presses a focused button by
        // itself; a second reaction to the same key would count two answers.
        QTest::newRow("Space on Далей takes the answer once")
            << ansSeveral << u"1⏎ "_s << u"optionCheck1"_s << 1;
        QTest::newRow("Tab back from Далей takes nothing")
            << ansSeveral << u"⏎⇥"_s << u"optionCheck1"_s << 0;
    }

    void enterAndDalej() {
        QFETCH(TAnswerKind, kind);
        QFETCH(QString, keys);
        QFETCH(QString, focus);
        QFETCH(int, answers);
        StartTask(kind);
        Type(keys);
        QCOMPARE(AnswersTaken(), answers);
        QCOMPARE(FocusName(), focus);
    }

    void clickOnDalejTakesTheAnswerOnce() {
        // No option is marked, so this also shows that an empty answer is taken.
        StartTask(ansOne);
        QTest::mouseClick(rig_->Find<QWidget>(u"Button1"_s), Qt::LeftButton);
        QCOMPARE(AnswersTaken(), 1);
        // Task 2 means the run moved on by exactly one task.
        QCOMPARE(rig_->test->Engine().run.taskNo, 2);
    }

    // A digit toggles the row of that number and moves the focus there; a digit with no such row
    // changes neither marks nor focus.
    void digitsOnOptions_data() {
        QTest::addColumn<TAnswerKind>("kind");
        QTest::addColumn<int>("optionCount");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("focus");

        QTest::newRow("several: a digit above the count does nothing")
            << ansSeveral << 4 << u"5"_s << u""_s << u"optionCheck1"_s;
        QTest::newRow("several: 3 toggles row 3 and focuses it")
            << ansSeveral << 4 << u"3"_s << u"3"_s << u"optionCheck3"_s;
        QTest::newRow("several: 3 twice unmarks it")
            << ansSeveral << 4 << u"33"_s << u""_s << u"optionCheck3"_s;
        QTest::newRow("several: rows add up")
            << ansSeveral << 4 << u"14"_s << u"1,4"_s << u"optionCheck4"_s;
        QTest::newRow("several: 0 is no row")
            << ansSeveral << 4 << u"0"_s << u""_s << u"optionCheck1"_s;
        QTest::newRow("several: Space toggles the focused box")
            << ansSeveral << 4 << u" "_s << u"1"_s << u"optionCheck1"_s;
        QTest::newRow("one: the task starts with nothing marked")
            << ansOne << 4 << u""_s << u""_s << u"optionRadio1"_s;
        QTest::newRow("one: 2 marks row 2") << ansOne << 4 << u"2"_s << u"2"_s << u"optionRadio2"_s;
        // A second press of the digit clears a radio button, which leaves the task with no mark; a
        // mouse click cannot do that.
        QTest::newRow("one: 2 again unmarks it")
            << ansOne << 4 << u"22"_s << u""_s << u"optionRadio2"_s;
        QTest::newRow("one: 3 after an unmarked 2 marks 3 alone")
            << ansOne << 4 << u"223"_s << u"3"_s << u"optionRadio3"_s;
        QTest::newRow("one: marking 3 unmarks 2")
            << ansOne << 4 << u"23"_s << u"3"_s << u"optionRadio3"_s;
        // With four options the 5 is ignored, so both the mark and the focus stay on row 2.
        QTest::newRow("one: a digit above the count does nothing")
            << ansOne << 4 << u"25"_s << u"2"_s << u"optionRadio2"_s;
        QTest::newRow("one: the ninth row") << ansOne << 9 << u"9"_s << u"9"_s << u"optionRadio9"_s;
    }

    void digitsOnOptions() {
        QFETCH(TAnswerKind, kind);
        QFETCH(int, optionCount);
        QFETCH(QString, keys);
        QFETCH(QString, marked);
        QFETCH(QString, focus);
        StartTask(kind, optionCount);
        Type(keys);
        QCOMPARE(MarkedRows(kind), marked);
        // The rows of the other kind must stay unmarked, so a digit must not reach both sets.
        QCOMPARE(MarkedRows(kind == ansOne ? ansSeveral : ansOne), u""_s);
        QCOMPARE(FocusName(), focus);
    }

    void optionRowsShowTheTask() {
        StartTask(ansSeveral, 4);
        const QString prefix = u"optionCheck"_s;
        for (int row = 1; row <= kOptionRows; ++row) {
            const auto* check = rig_->Find<QAbstractButton>(prefix + QString::number(row));
            // isVisible() is true only if the parents are shown too, so this check relies on
            // StartTask having shown the rig.
            QCOMPARE(check->isVisible(), row <= 4);
            if (row <= 4) QCOMPARE(check->text(), u"%1. "_s.arg(row) + OneTaskOption(row));
            QVERIFY(!rig_->Find<QWidget>(u"optionRadio%1"_s.arg(row))->isVisible());
        }
    }

    // A click marks its radio button and unmarks the others; a click on the marked one keeps it.
    void radioClicks() {
        StartTask(ansOne, 4);
        const auto click = [this](int row) {
            QTest::mouseClick(rig_->Find<QWidget>(u"optionRadio%1"_s.arg(row)), Qt::LeftButton);
        };
        click(2);
        QCOMPARE(MarkedRows(ansOne), u"2"_s);
        click(3);
        QCOMPARE(MarkedRows(ansOne), u"3"_s);
        click(3);
        QCOMPARE(MarkedRows(ansOne), u"3"_s);
    }

    // The focus list has one entry for each key, the place reached after it. Hidden rows are no
    // stops: with three options the third Tab leads to Button1.
    void tabCycles_data() {
        QTest::addColumn<TAnswerKind>("kind");
        QTest::addColumn<int>("optionCount");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("focus");

        QTest::newRow("several: rows, then Далей, then round")
            << ansSeveral << 3 << u"⇥⇥⇥⇥"_s
            << QStringList{u"optionCheck2"_s, u"optionCheck3"_s, u"Button1"_s, u"optionCheck1"_s};
        // Going back from the first row wraps round to Button1 and then to the last shown row.
        QTest::newRow("several: Shift+Tab backwards")
            << ansSeveral << 3 << u"⇤⇤"_s << QStringList{u"Button1"_s, u"optionCheck3"_s};
        QTest::newRow("one: rows, then Далей")
            << ansOne << 2 << u"⇥⇥⇥"_s
            << QStringList{u"optionRadio2"_s, u"Button1"_s, u"optionRadio1"_s};
        QTest::newRow("number: field and Далей")
            << ansNumber << 4 << u"⇥⇥"_s << QStringList{u"Button1"_s, u"numberEdit1"_s};
        QTest::newRow("two numbers: both fields and Далей")
            << ansTwoNumbers << 4 << u"⇥⇥⇥⇤"_s
            << QStringList{u"numberEdit2"_s, u"Button1"_s, u"numberEdit1"_s, u"Button1"_s};
    }

    void tabCycles() {
        QFETCH(TAnswerKind, kind);
        QFETCH(int, optionCount);
        QFETCH(QString, keys);
        QFETCH(QStringList, focus);
        StartTask(kind, optionCount);
        QStringList visited;
        // Taking the keys one by one works because each symbol is a single QChar; a character
        // outside the basic plane would be split in two.
        for (const QChar key : keys) {
            Type(QString(key));
            visited << FocusName();
        }
        QCOMPARE(visited, focus);
    }

    // The kept column is the answer state expected after the question, with two fields joined by a
    // bar. It is empty for Yes, where it is not compared.
    void escAsksEarlyFinish_data() {
        QTest::addColumn<TAnswerKind>("kind");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<TQuestionAnswer>("answer");
        QTest::addColumn<QString>("kept");

        QTest::newRow("number field, No keeps the text")
            << ansNumber << u"12"_s << TQuestionAnswer::No << u"12"_s;
        QTest::newRow("second field, No keeps both")
            << ansTwoNumbers << u"1⏎2"_s << TQuestionAnswer::No << u"1|2"_s;
        QTest::newRow("options, No keeps the marks")
            << ansSeveral << u"13"_s << TQuestionAnswer::No << u"1,3"_s;
        QTest::newRow("Далей, No keeps the mark")
            << ansOne << u"2⏎"_s << TQuestionAnswer::No << u"2"_s;
        // Closing the question without a choice must count as No, not as Yes.
        QTest::newRow("dismissed question keeps the task")
            << ansOne << u"2"_s << TQuestionAnswer::Dismissed << u"2"_s;
        QTest::newRow("number field, Yes grades")
            << ansNumber << u"12"_s << TQuestionAnswer::Yes << QString();
        QTest::newRow("options, Yes grades")
            << ansSeveral << u"13"_s << TQuestionAnswer::Yes << QString();
        QTest::newRow("Далей, Yes grades")
            << ansOne << u"2⏎"_s << TQuestionAnswer::Yes << QString();
    }

    void escAsksEarlyFinish() {
        QFETCH(TAnswerKind, kind);
        QFETCH(QString, keys);
        QFETCH(TQuestionAnswer, answer);
        QFETCH(QString, kept);
        StartTask(kind);
        Type(keys);
        const QString focusBefore = FocusName();
        // The reply has to be scripted before Esc, because the question comes up while that key is
        // being handled.
        TQuestionScript::Answer(answer);
        Type(u"⎋"_s);

        // Comparing the whole list shows that the question was asked exactly once.
        QCOMPARE(TQuestionScript::asked, QStringList{kEarlyFinishQuestion});
        if (answer == TQuestionAnswer::Yes) {
            // Yes ends the run: the results are requested once, one line goes to the log, the
            // protocol notes the early finish, and the disabled screen takes no more answers.
            QCOMPARE(rig_->flow.calls, QStringList{u"ShowResults"_s});
            QCOMPARE(rig_->LogLines().size(), 1);
            QVERIFY(rig_->results.lines.contains(kEarlyFinishLine));
            QVERIFY(!rig_->test->isEnabled());
            return;
        }
        // After No or a dismissed question nothing has been filed, and the pupil goes on at the
        // same widget.
        QVERIFY(rig_->flow.calls.isEmpty());
        QVERIFY(rig_->LogLines().isEmpty());
        QCOMPARE(FocusName(), focusBefore);
        QString state;
        if (kind == ansNumber) state = FieldText(1);
        if (kind == ansTwoNumbers) state = FieldText(1) + u'|' + FieldText(2);
        if (kind == ansSeveral || kind == ansOne) state = MarkedRows(kind);
        QCOMPARE(state, kept);
    }

    // Keys that reach the screen itself stop there: the title window behind never sees them.
    void keysStayOnTheScreen() {
        StartTask(ansNumber);
        rig_->test->setFocus();
        // The event is built by hand because its accepted flag is read afterwards. Qt passes an
        // ignored key press on to the parent widget, so an accepted one stops here.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
        QApplication::sendEvent(rig_->test, &key);
        QVERIFY(key.isAccepted());
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in a .cpp file, not in a header.
QTEST_MAIN(TTestScreenKeys)
#include "test_test_screen_keys.moc"
