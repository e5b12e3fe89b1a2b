// A class takes the test in Russian when its list is tagged ".ru", in Belarusian otherwise: how
// the language is chosen, that every fixed text of the four screens shows whole in both
// languages on the displays a lab has, and whole runs by keys with the files they leave.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "engine/grading.h"
#include "engine/texts.h"
#include "rig/program_rig.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/Unit1.h"
#include "screens/class_list.h"
#include "screens/fonts.h"
#include "screens/kto_u.h"
#include "screens/questions.h"

using namespace Qt::Literals::StringLiterals;

// Lets TLanguage travel through the data columns, where addColumn and QFETCH work on registered
// types. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TLanguage)

namespace {

// Names a widget as "parent/widget" for failure messages, because an object name alone may occur
// on more than one screen.
QString Name(const QWidget* widget) {
    return widget->parentWidget()
               ? widget->parentWidget()->objectName() + u'/' + widget->objectName()
               : widget->objectName();
}

// The letters of a label's text (not its spaces) lie left or right of every field placed over
// the label, never under one.
void CheckNoLetterUnderAField(const QLabel* label, const QList<const QLineEdit*>& fields) {
    const QFontMetrics metrics(label->font());
    const QString text = label->text();
    // Assumes a single line that starts at the left edge of the label's contents. The label and
    // the fields must share a parent, since their x positions are compared directly.
    const int left = label->x() + label->contentsRect().left();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSpace()) continue;
        // A letter reaches from the width of the text before it to the width of the text including
        // it. With left at 100 and prefixes of 30 and 38 pixels it covers 130 to 138: a field from
        // 120 to 135 hides part of it, one that begins at 140 does not.
        const int from = left + metrics.horizontalAdvance(text.left(i));
        const int to = left + metrics.horizontalAdvance(text.left(i + 1));
        for (const QLineEdit* field : fields) {
            const bool under = from < field->geometry().right() && to > field->x();
            QVERIFY2(!under, qPrintable(u"'%1' of %2 lies under %3"_s.arg(text[i]).arg(
                                 Name(label), Name(field))));
        }
    }
}

// Every visible text of the screen shows whole: a label's lines (or its wrapped text) within its
// rectangle, a button's text beside its icon within the button, and each of them within the
// widget it lies on.
void CheckTextsFit(const QWidget* screen) {
    for (const QWidget* widget : screen->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show if the screen did, so the check does not
        // depend on the screen itself being visible at that moment.
        if (!widget->isVisibleTo(screen) || widget->parentWidget() == nullptr) continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->text().isEmpty()) continue;
            const QRect room = label->contentsRect();
            // The last line needs no leading below it.
            if (label->wordWrap()) {
                // A wrapped label is asked how high its text gets at the present width; two pixels
                // of excess are allowed.
                QVERIFY2(label->heightForWidth(label->width()) <= label->height() + 2,
                         qPrintable(Name(label) + u": "_s + label->text()));
            } else {
                // Without wrapping only the line breaks in the text count, so the lines are
                // measured one by one and their heights added. Three lines of 16 pixels need 48:
                // contents 46 high still pass, 45 do not.
                const QFontMetrics metrics(label->font());
                const QStringList lines = label->text().split(u'\n');
                for (const QString& line : lines) {
                    QVERIFY2(metrics.horizontalAdvance(line) <= room.width(),
                             qPrintable(Name(label) + u": "_s + line));
                }
                QVERIFY2(int(lines.size()) * metrics.height() <= room.height() + 2,
                         qPrintable(Name(label) + u": "_s + label->text()));
            }
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (button->text().isEmpty()) continue;
            QString text = button->text();
            // The ampersand marks the shortcut letter and is not drawn, so it must not count
            // towards the width.
            text.remove(u'&');
            // An icon takes its own width and a gap of 4, and the edges take 8 more. A text of 60
            // pixels beside an icon of 16 therefore needs a button at least 88 wide.
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            QVERIFY2(button->fontMetrics().horizontalAdvance(text) + icon + 8 <= button->width(),
                     qPrintable(Name(button) + u": "_s + text));
        } else {
            // Widgets that are neither labels nor buttons are left out altogether, including the
            // check against the parent's area below.
            continue;
        }
        // A widget's geometry is given in its parent's coordinates, so the parent's area is taken
        // from the origin and not from its own position.
        const QRect inParent(QPoint(0, 0), widget->parentWidget()->size());
        QVERIFY2(inParent.contains(widget->geometry()), qPrintable(Name(widget)));
    }
}

// A failing QVERIFY returns only from the function it stands in, so after a failed helper the test
// would carry on. This stops the calling test as well. The do-while makes the macro one statement,
// and commas within the call's own parentheses do not split the argument.
#define CHECKED(call)                           \
    do {                                        \
        call;                                   \
        if (QTest::currentTestFailed()) return; \
    } while (false)

// A row for each display and language: "800x600 Russian".
void DisplayRows(const QList<QSize>& displays) {
    // The columns must be declared before the first row. Every display is paired with both
    // languages, so three displays give six rows.
    QTest::addColumn<QSize>("display");
    QTest::addColumn<TLanguage>("language");
    for (const QSize display : displays) {
        for (const TLanguage language : {TLanguage::Belarusian, TLanguage::Russian}) {
            const QString row =
                u"%1x%2 %3"_s.arg(display.width())
                    .arg(display.height())
                    .arg(language == TLanguage::Russian ? u"Russian"_s : u"Belarusian"_s);
            QTest::newRow(qPrintable(row)) << display << language;
        }
    }
}

// Both lists are of one kind, so the folder as a whole, and with it the title screen, gets the
// same language as the class.
QStringList ListsOf(TLanguage language) {
    return language == TLanguage::Russian ? QStringList{u"8А.ru.kl"_s, u"8Б.ru.kl"_s}
                                          : QStringList{u"8А.kl"_s, u"8Б.kl"_s};
}

}  // namespace

class TestLanguages : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    // The question script is static and so shared by the tests. It is reset on both sides of each
    // one, so that prepared answers and recorded questions do not carry over.
    void init() { TQuestionScript::Reset(); }
    void cleanup() { TQuestionScript::Reset(); }

    // The rows pin the rule down: the tag is the piece right before ".kl", in capitals or not, and
    // it needs a class name in front of it. "8В.ru.2026.kl" fails because ru is not last, and
    // "ru.kl" because ru is the name itself.
    void a_list_tagged_ru_is_a_russian_class_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<TLanguage>("language");
        QTest::addColumn<QString>("className");
        QTest::newRow("plain list") << u"8А.kl"_s << TLanguage::Belarusian << u"8А"_s;
        QTest::newRow("tagged ru") << u"8А.ru.kl"_s << TLanguage::Russian << u"8А"_s;
        QTest::newRow("tag in capitals") << u"8Б.RU.KL"_s << TLanguage::Russian << u"8Б"_s;
        QTest::newRow("a class named ru") << u"ru.kl"_s << TLanguage::Belarusian << u"ru"_s;
        QTest::newRow("ru not last") << u"8В.ru.2026.kl"_s << TLanguage::Belarusian << u"8В"_s;
        QTest::newRow("rus is no tag") << u"8В.rus.kl"_s << TLanguage::Belarusian << u"8В"_s;
        QTest::newRow("two tags, ru last") << u"8Г.2026.ru.kl"_s << TLanguage::Russian << u"8Г"_s;
    }

    // The class is still the name up to its first dot, as an older program reads it.
    void a_list_tagged_ru_is_a_russian_class() {
        QFETCH(QString, file);
        QFETCH(TLanguage, language);
        QFETCH(QString, className);
        QCOMPARE(ListLanguage(file), language);
        // The arguments have the form the registration keeps them in: a numbered entry, and the
        // file name with ", " after it. The number, the tags and the extension must all be gone
        // from the result.
        QCOMPARE(PupilText(u"3. Іванова Анна"_s, file + u", "_s),
                 u"Іванова Анна ("_s + className + u')');
    }

    // Russian needs at least one list and no untagged one among them. An empty folder and a mixed
    // one are both Belarusian.
    void the_folder_is_russian_when_every_list_is_data() {
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<TLanguage>("language");
        QTest::newRow("no lists") << QStringList{} << TLanguage::Belarusian;
        QTest::newRow("one Russian list") << QStringList{u"8А.ru.kl"_s} << TLanguage::Russian;
        QTest::newRow("Russian lists only")
            << QStringList{u"8А.ru.kl"_s, u"8Б.RU.kl"_s} << TLanguage::Russian;
        QTest::newRow("both kinds")
            << QStringList{u"8А.ru.kl"_s, u"8Б.kl"_s} << TLanguage::Belarusian;
        QTest::newRow("Belarusian lists only") << QStringList{u"8А.kl"_s} << TLanguage::Belarusian;
    }

    // Through the program: the title screen's language follows its folder's lists.
    void the_folder_is_russian_when_every_list_is() {
        QFETCH(QStringList, lists);
        QFETCH(TLanguage, language);
        // The rule is tested on its own first, so a failure here points to FolderLanguage and a
        // later one to the way the program uses it.
        QCOMPARE(FolderLanguage(lists), language);
        TProgramRig program(7);
        // The lists have to be in the folder before Start, as the title takes its language from
        // them.
        for (const QString& list : lists) QVERIFY(program.WriteClassList(list, {u"Вучань"_s}));
        program.Start();
        TForm0& title = program.flow->Title();
        QCOMPARE(title.Language(), language);
        QCOMPARE(title.findChild<QLabel*>(u"Label1"_s)->text(),
                 language == TLanguage::Russian ? u"Компьютерный контроль знаний"_s
                                                : u"Камп'ютарны кантроль ведаў"_s);
        // The timer's slot is called directly instead of waiting. Thirty ticks must bring in the
        // first thirty characters of the hint, one a tick, at the end of the ticker's buffer.
        for (int tick = 0; tick < 30; ++tick) title.Timer2Timer();
        QVERIFY(title.Ticker().Buffer().endsWith(TTicker::HintText(language).left(30)));
        // No list is chosen yet, so the registration still has the folder's language.
        QCOMPARE(program.flow->Registration().Language(), language);
    }

    void every_fixed_text_shows_whole_data() {
        DisplayRows({QSize(800, 600), QSize(1024, 768), QSize(1366, 768)});
    }

    // Each screen as a pupil of the class meets it: the title, the registration with the list
    // chosen, the test with every instruction, the results.
    void every_fixed_text_shows_whole() {
        QFETCH(QSize, display);
        QFETCH(TLanguage, language);
        TProgramRig program(11);
        // Written before Start, with two pupils in each of the two lists, so the lists on the
        // registration have some content when it is measured.
        for (const QString& list : ListsOf(language))
            QVERIFY(program.WriteClassList(list, {u"Пятрова Ганна"_s, u"Іваноў Ілья"_s}));
        QVERIFY(program.WriteStartPictures());
        program.Start(QRect(QPoint(0, 0), display));
        TForm0& title = program.flow->Title();
        CHECKED(CheckTextsFit(&title));

        // Space on the title opens the registration; Down then selects the first list, and with it
        // the class's language.
        Press(Qt::Key_Space);
        Tkto& registration = program.flow->Registration();
        Press(Qt::Key_Down);
        QCOMPARE(registration.Language(), language);
        // The first Enter goes to the pupil list and the second one chooses, so the screen is
        // measured with its status line filled and Далей enabled.
        Press(Qt::Key_Return);
        Press(Qt::Key_Return);
        CHECKED(CheckTextsFit(&registration));
        Press(Qt::Key_Return);
        QCOMPARE(program.Front(), TScreen::Test);

        TTest& test = program.flow->Test();
        QCOMPARE(test.Language(), language);
        // The screen and the engine each hold a language, and the two must agree, because the
        // results and the files are made from the run.
        QCOMPARE(program.Engine().run.language, language);
        CHECKED(CheckTextsFit(&test));
        const auto field = [&test](const char* name) -> const QLineEdit* {
            return test.findChild<QLineEdit*>(QString::fromLatin1(name));
        };
        // These labels leave gaps of spaces in their text with input fields laid over them. The
        // gaps depend on the wording and the font, so a changed translation can push a letter
        // under a field.
        CHECKED(CheckNoLetterUnderAField(test.findChild<QLabel*>(u"Label6"_s),
                                         QList<const QLineEdit*>{field("Edit4")}));
        CHECKED(CheckNoLetterUnderAField(test.findChild<QLabel*>(u"Label3"_s),
                                         QList<const QLineEdit*>{field("Edit1")}));
        CHECKED(CheckNoLetterUnderAField(test.findChild<QLabel*>(u"Label4"_s),
                                         QList<const QLineEdit*>{field("Edit2"), field("Edit3")}));
        // The reserve's widest text, right of the score's line.
        auto* reserve = test.findChild<QLabel*>(u"Label7"_s);
        test.ShowProgress(1, 66, 66);
        CHECKED(CheckTextsFit(&test));
        // Fitting its own rectangle is not enough for the reserve: it must also begin to the right
        // of the score's label, or the two would overlap.
        QVERIFY(reserve->x() > test.findChild<QLabel*>(u"Label6"_s)->geometry().right());
        // The four instructions are set directly, so the check does not depend on which kinds of
        // task this run happens to offer.
        for (const TAnswerKind kind : {ansSeveral, ansOne, ansNumber, ansTwoNumbers}) {
            test.SetInstructionText(InstructionText(kind, language));
            CHECKED(CheckTextsFit(&test));
        }

        // Ends the run without answering its tasks; only the results screen is of interest here.
        program.FinishEarly();
        TForm1& results = program.flow->Results();
        QCOMPARE(results.Language(), language);
        CHECKED(CheckTextsFit(&results));
    }

    // Two displays in two languages, four rows in all. The number of displays is kept small, as
    // each row plays forty whole runs.
    void every_task_shows_whole_data() { DisplayRows({QSize(800, 600), QSize(1024, 768)}); }

    // Every task of every chain, over many runs: its text within the task panel and each option
    // within its row, on the smallest display and a common one.
    void every_task_shows_whole() {
        QFETCH(QSize, display);
        QFETCH(TLanguage, language);
        TProgramRig program(31);
        QVERIFY(program.WriteClassList(ListsOf(language).first(), {u"Вучань"_s}));
        program.Start(QRect(QPoint(0, 0), display));
        TTest& test = program.flow->Test();
        // The label is looked up once, because the test screen and its task label serve all the
        // runs and only the text changes.
        const auto* task = test.findChild<QLabel*>(u"Label10"_s);
        int tasks = 0;
        for (int run = 0; run < 40; ++run) {
            program.Register(1, 0);
            // AnswerRight moves on to the next task, and the loop ends when the last answer brings
            // up another screen.
            while (program.Front() == TScreen::Test) {
                ++tasks;
                QVERIFY2(task->heightForWidth(task->width()) <= task->height() + 2,
                         qPrintable(task->text()));
                for (const QAbstractButton* option : test.findChildren<QAbstractButton*>()) {
                    // Only buttons named "option..." are answer rows, and those the present task
                    // does not use are hidden, so their old size does not matter.
                    if (!option->objectName().startsWith(u"option"_s) ||
                        !option->isVisibleTo(&test))
                        continue;
                    // A button's size hint covers its indicator as well as its text, so the whole
                    // row is compared with the width it has.
                    QVERIFY2(option->sizeHint().width() <= option->width(),
                             qPrintable(option->text()));
                }
                program.AnswerRight();
            }
            // Leaves the results so that the next Register finds the program ready for another
            // pupil.
            program.LeaveResults();
        }
        // A run with only right answers takes 23 tasks, so forty of them show 920. Any other total
        // means that a run ended early or went on too long, and that the checks above saw a
        // different set of tasks.
        QCOMPARE(tasks, 40 * 23);
    }

    // Pupils of a Russian and a Belarusian class take turns at one computer: each run keeps its
    // class's language from its first task to its results and its Protokol block; the results
    // log has one form for both; the title and the registration stay the folder's.
    void a_russian_run_and_a_belarusian_one_after_it() {
        TProgramRig program(2026);
        QVERIFY(program.WriteClassList(u"8А.kl"_s, {u"Пятрова Ганна"_s}));
        QVERIFY(program.WriteClassList(u"8Г.ru.kl"_s, {u"Смирнова Ольга"_s, u"Щукин Илья"_s}));
        QVERIFY(program.WriteStartPictures());
        program.Start();
        // One list of each kind makes the folder Belarusian, so the Russian run below differs from
        // the screens around it.
        QCOMPARE(program.flow->Title().Language(), TLanguage::Belarusian);

        // Lists are counted from 1 and pupils from 0: the second list is 8Г.ru.kl, and its pupil 1
        // is Щукин.
        program.Register(2, 1);
        QCOMPARE(program.Engine().run.language, TLanguage::Russian);
        // The status line has two parts with a carriage return between them: the state of the test
        // in the run's language, then the pupil with the class, from which the tag is gone.
        QCOMPARE(program.flow->Test().StatusLine(), u"Идет тестирование\rЩукин Илья (8Г)"_s);
        QCOMPARE(program.flow->Test().findChild<QAbstractButton*>(u"Button1"_s)->text(),
                 u"Далее"_s);
        // Some answers wrong: the run may stop early, with its notice in Russian.
        TQuestionScript::Answer(TQuestionAnswer::Yes);
        // Answers 1, 4, 7 and so on, counted from 0, are wrong and the others right. The limit of
        // 40 keeps the loop from running on for ever if the test screen never gives way.
        for (int task = 0; task < 40 && program.Front() == TScreen::Test; ++task)
            program.Answer(task % 3 != 1);
        QCOMPARE(program.Front(), TScreen::Results);
        // Whether the run stops early is left open: if no question was asked, the loop has nothing
        // to check, and if one was, it must be the Russian notice.
        for (const QString& question : TQuestionScript::asked)
            QCOMPARE(question, kRussianWords.earlyStopMessage);
        // Clears the questions of the first run, because the second one is compared with an exact
        // list.
        TQuestionScript::Reset();
        QCOMPARE(program.flow->Results().findChild<QLabel*>(u"Label3"_s)->text(),
                 u"Протокол последней работы"_s);
        // Taken while the results are still showing and kept for the comparison with the whole log
        // at the end. The field names in it are Belarusian even for a Russian run.
        const QString russianLog = program.ExpectedLogLine();
        QVERIFY(russianLog.contains(u"; бал:"_s) && russianLog.contains(u"; адзнака:"_s));
        const QStringList russian = program.LeaveResults();
        QCOMPARE(russian.first(), u"Щукин Илья (8Г)"_s);
        QCOMPARE(russian.at(1), u"Задание 1"_s);
        QCOMPARE(russian.at(3), u"Ответ"_s);
        // At least the second task was answered wrong, so some task has no points. The maximum
        // varies from task to task, hence the three forms.
        QVERIFY(russian.contains(u"Балл: 0 из 2"_s) || russian.contains(u"Балл: 0 из 3"_s) ||
                russian.contains(u"Балл: 0 из 4"_s));
        QVERIFY(russian.last().contains(u". Оценка "_s));
        QVERIFY(russian.last().contains(u". Баллы "_s));
        // The ending depends on the number, so "секунда", "секунды" and "секунд" are all accepted.
        // The pattern is tied to the end of the line, which must close with a full stop.
        QVERIFY2(QRegularExpression(u"\\. Время \\d+ секунд[аы]?\\.$"_s)
                     .match(russian.last())
                     .hasMatch(),
                 qPrintable(russian.last()));
        // Looks for Belarusian words left among the Russian lines. "Бал: " cannot match the
        // Russian "Балл: ", because there a second л comes before the colon.
        for (const QString& line : russian) {
            QVERIFY2(!line.contains(u"Заданне"_s) && !line.contains(u"Бал: "_s), qPrintable(line));
        }
        // The Russian run must not leave its language behind on the title, which goes by the
        // folder.
        QCOMPARE(program.flow->Title().Language(), TLanguage::Belarusian);

        program.Register(1, 0);
        QCOMPARE(program.Engine().run.language, TLanguage::Belarusian);
        QCOMPARE(program.flow->Test().StatusLine(), u"Тэст праходзіць\rПятрова Ганна (8А)"_s);
        program.FinishEarly();
        // Finishing early asks exactly one question. The comparison relies on the reset after the
        // first run.
        QCOMPARE(TQuestionScript::asked, QStringList{kEarlyFinishQuestion});
        QCOMPARE(program.flow->Results().findChild<QLabel*>(u"Label3"_s)->text(),
                 u"Пратакол апошняй работы"_s);
        const QString belarusianLog = program.ExpectedLogLine();
        const QStringList belarusian = program.LeaveResults();
        // The note about the early finish is the last line but one, and the summary with the mark
        // still closes the block.
        QCOMPARE(belarusian.at(belarusian.size() - 2), kEarlyFinishLine);
        QVERIFY(belarusian.last().contains(u". Адзнака "_s));

        // Both files are compared as a whole, so the runs must stand in the order they were taken,
        // each once and with nothing in between.
        QCOMPARE(program.Log(), Lines({russianLog, belarusianLog}));
        QCOMPARE(program.Protocol(), ProtocolBlock(russian) + ProtocolBlock(belarusian));
    }

    // The registration speaks the chosen list's language, and the folder's again once it is
    // reset; the run is handed over in the list's language.
    void the_registration_follows_the_chosen_list() {
        TProgramRig program(5);
        QVERIFY(program.WriteClassList(u"8А.kl"_s, {u"Пятрова Ганна"_s}));
        QVERIFY(program.WriteClassList(u"8Г.ru.kl"_s, {u"Смирнова Ольга"_s}));
        // With one list of each kind the folder is Belarusian, so a change to Russian can only
        // come from the list chosen.
        program.Start();
        Tkto& registration = program.flow->Registration();
        auto* heading = registration.findChild<QLabel*>(u"Label1"_s);
        auto* onward = registration.findChild<QAbstractButton*>(u"BitBtn2"_s);
        Press(Qt::Key_Space);
        QCOMPARE(heading->text(), u"Рэгістрацыя вучня"_s);
        // The first Down selects 8А.kl, which leaves the language as it is; the second one selects
        // 8Г.ru.kl and turns the fixed texts Russian at once, before any pupil is chosen.
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        QCOMPARE(registration.Language(), TLanguage::Russian);
        QCOMPARE(heading->text(), u"Регистрация ученика"_s);
        QCOMPARE(onward->text(), u"&Далее"_s);
        QCOMPARE(registration.findChild<QLabel*>(u"Label5"_s)->text(),
                 u"Выбран файл: 8Г.ru.kl, "_s);
        // The language has to follow the highlight back as well, not only change once.
        Press(Qt::Key_Up);
        QCOMPARE(heading->text(), u"Рэгістрацыя вучня"_s);
        QCOMPARE(onward->text(), u"&Далей"_s);
        // Selects the Russian list again, so that the registration is left in Russian. Otherwise
        // the Belarusian heading after the return would prove nothing.
        Press(Qt::Key_Down);
        Press(Qt::Key_Escape);
        QCOMPARE(program.Front(), TScreen::Title);
        Press(Qt::Key_Space);
        QCOMPARE(registration.Language(), TLanguage::Belarusian);
        QCOMPARE(heading->text(), u"Рэгістрацыя вучня"_s);
    }
};

// Supplies main with the application object, and the moc output is included since the test class
// lives in this .cpp file.
QTEST_MAIN(TestLanguages)
#include "test_languages.moc"
