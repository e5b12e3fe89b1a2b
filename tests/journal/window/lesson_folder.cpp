// A lab's folder after four lessons, written by the real program driven by keys: four classes
// on two computers (the last one takes the test in Russian), pupils of every skill, a retake,
// early stops, an Esc finish and a run that the countdown ends. For looking at the journal's
// window and for timing it.
//
//   journal_lesson_folder FOLDER [SEED]

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <random>

#include "rig/program_rig.h"
#include "screens/Test_u.h"
#include "screens/fonts.h"
#include "screens/questions.h"

using namespace Qt::StringLiterals;

namespace {

struct TPupil {
    int classIndex;  // the class list's place among the lists, from 0
    int line;        // the pupil's line in it, from 0
    double skill;    // the chance that an answer is right
};

struct TLesson {
    QDate day;
    QTime start;
    QString computerA;
    QString computerB;
};

const QStringList kClassFiles = {u"8А.kl"_s, u"8Б.kl"_s, u"8В.kl"_s, u"8Г.ru.kl"_s};
const QList<QStringList> kClassPupils = {
    {u"Агеева Паліна"_s, u"Бандарэнка Кірыл"_s, u"Варановіч Аліна"_s, u"Гаврыловіч Максім"_s,
     u"Дземідовіч Ксенія"_s, u"Жукоўскі Ягор"_s, u"Зайцава Дар'я"_s, u"Ілюшэнка Арцём"_s},
    {u"Клімовіч Вераніка"_s, u"Ляшкевіч Антон"_s, u"Мароз Ульяна"_s, u"Навумчык Даніла"_s,
     u"Пракапенка Соф'я"_s, u"Рудзько Нікіта"_s, u"Сцяпанава Ева"_s},
    {u"Таболіч Ілья"_s, u"Ульянаў Мацвей"_s, u"Філіповіч Яна"_s, u"Харытонава Марта"_s,
     u"Цыбульская Аляксандра"_s, u"Шаўчук Раман"_s},
    {u"Андреев Кирилл"_s, u"Белова Дарья"_s, u"Волков Егор"_s, u"Григорьева Ксения"_s,
     u"Дмитриев Никита"_s, u"Ершова Полина"_s}};

enum class TEnd { Answers, Escape, Countdown };

// One pupil's run: every answer right with the pupil's chance, the countdown ticking between
// answers as a pupil's thinking takes it.
void TakeRun(TProgramRig& program, const TPupil& pupil, TEnd end, std::mt19937& chance) {
    program.Register(pupil.classIndex + 1, pupil.line);
    std::bernoulli_distribution right(pupil.skill);
    std::uniform_int_distribution<int> thinking(8, 35);
    int answered = 0;
    while (program.Front() == TScreen::Test) {
        if (end == TEnd::Escape && answered == 5) {
            program.FinishEarly();
            break;
        }
        const int seconds = end == TEnd::Countdown ? 70 : thinking(chance);
        for (int tick = 0; tick < seconds && program.Front() == TScreen::Test; ++tick)
            program.flow->Test().Timer1Timer();
        if (program.Front() != TScreen::Test) break;
        // The notice of an early stop, when the answer brings one, is taken with Yes.
        if (TQuestionScript::answers.empty()) TQuestionScript::Answer(TQuestionAnswer::Yes);
        program.Answer(right(chance), answered % 3 == 0 ? TMarks::First : TMarks::All);
        ++answered;
    }
    program.LeaveResults();
    TQuestionScript::Reset();
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: journal_lesson_folder FOLDER [SEED]\n";
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const unsigned seed = argc > 2 ? QByteArray(argv[2]).toUInt() : 8u;
    if (!QDir().mkpath(folder)) return 1;
    InstallFontSubstitutes();

    TProgramRig program(seed, TRigPlace{.sharedFolder = folder});
    bool written = program.WriteStartPictures();
    for (int index = 0; index < kClassFiles.size(); ++index)
        written = program.WriteClassList(kClassFiles[index], kClassPupils[index]) && written;
    if (!written) return 1;
    program.Start();

    std::mt19937 chance(seed);
    std::uniform_real_distribution<double> skill(0.25, 0.95);
    const QList<TLesson> lessons = {{QDate(2026, 3, 5), QTime(9, 5), u"KLAS-1"_s, u"KLAS-2"_s},
                                    {QDate(2026, 3, 5), QTime(11, 0), u"KLAS-2"_s, u"KLAS-1"_s},
                                    {QDate(2026, 3, 6), QTime(8, 15), u"KLAS-1"_s, u"KLAS-2"_s},
                                    {QDate(2026, 3, 6), QTime(10, 0), u"KLAS-2"_s, u"KLAS-1"_s}};
    for (int lesson = 0; lesson < lessons.size(); ++lesson) {
        const TLesson& at = lessons[lesson];
        const int pupils = int(kClassPupils[lesson].size());
        for (int line = 0; line < pupils; ++line) {
            const TPupil pupil{lesson, line, skill(chance)};
            program.host.name = line % 2 == 0 ? at.computerA : at.computerB;
            program.clock.moment = QDateTime(at.day, at.start.addSecs(60 * (4 + 2 * line)));
            const TEnd end = line == 3 && lesson == 0   ? TEnd::Escape
                             : line == 5 && lesson == 1 ? TEnd::Countdown
                                                        : TEnd::Answers;
            TakeRun(program, pupil, end, chance);
        }
        // The weakest of the class tries again at the end of the lesson.
        const TPupil retake{lesson, 1, 0.9};
        program.host.name = at.computerB;
        program.clock.moment = QDateTime(at.day, at.start.addSecs(60 * 40));
        TakeRun(program, retake, TEnd::Answers, chance);
    }
    return 0;
}
