/*
 * Turns an answer kind or a score into text for the pupil, in Belarusian or Russian. The
 * instructions are constant UTF-16 arrays private to this code; InstructionText finds the pair for
 * an answer kind and leaves the choice within the pair to Pick. PointsLine takes its words from
 * EngineWords instead. Nothing here keeps state, so calls may come in any order.
 */
#include "engine/texts.h"

// The instructions below the answer area, one per answer kind. The Belarusian ones keep their
// spacing and quotation marks as the program has always shown them. The Russian ones are short
// enough for three lines of the instruction panel, and name the exponent mark by the Latin
// letter the number field takes.
namespace {
constexpr char16_t kInstructionSeveral[] =
    u"Укажыце ўсе найбольш падыходзячыя адказы і націсніце кнопку \"Далей\". Пры выбары адказаў "
    u"можна выкарыстоўваць лічбавыя клавішы і клавішу \"Enter\" ці мыш.  Для  выбару адказу (ці "
    u"адмены выбару) націсніце адпаведную яго нумару лічбавую клавішу ці клікніце па ім мышкай. "
    u"Для вяртання ў поле адказаў выкарыстоўвайце клавішу \"Tab\".";
constexpr char16_t kInstructionSeveralRu[] =
    u"Укажите все наиболее подходящие ответы и нажмите кнопку \"Далее\". Чтобы выбрать ответ или "
    u"отменить выбор, нажмите цифровую клавишу с его номером или щелкните по нему мышью. "
    u"Клавиша \"Enter\" переводит на кнопку \"Далее\", клавиша \"Tab\" возвращает в поле ответов.";
constexpr char16_t kInstructionOne[] =
    u"Укажыце адзін найбольш падыходзячы адказ і націсніце кнопку \"Далей. Пры выбары адказу можна "
    u"выкарыстоўваць  лічбавыя клавішы і клавішу \"Enter\" ці мыш.  Для  выбару адказу (ці адмены "
    u"выбару) націсніце адпаведную яго нумару лічбавую клавішу ці клікніце па ім мышкай. Для "
    u"вяртання ў поле адказаў выкарыстоўвайце клавішу \"Tab\".";
constexpr char16_t kInstructionOneRu[] =
    u"Укажите один наиболее подходящий ответ и нажмите кнопку \"Далее\". Чтобы выбрать ответ или "
    u"отменить выбор, нажмите цифровую клавишу с его номером или щелкните по нему мышью. "
    u"Клавиша \"Enter\" переводит на кнопку \"Далее\", клавиша \"Tab\" возвращает в поле ответов.";
constexpr char16_t kInstructionNumber[] =
    u"Набярыце патрэбны лік і націсніце кнопку \"Далей\". Пры наборы ліку можна выкарыстоўваць як "
    u"фармат з фіксаванай кропкай, так і фармат з плаваючай кропкай (пры гэтым мантысу аддзяляйце "
    u"ад парадку сімвалам \"е\"). Для вяртання ў поле адказу выкарыстоўвайце клавішу Tab.";
constexpr char16_t kInstructionNumberRu[] =
    u"Наберите нужное число и нажмите кнопку \"Далее\". Число можно записать с фиксированной или "
    u"с плавающей запятой (мантиссу при этом отделяйте от порядка латинской буквой \"e\"). "
    u"Клавиша \"Enter\" переводит на кнопку \"Далее\", клавиша \"Tab\" возвращает в поле ответа.";
// The last sentence tells the pupil a grading rule: a minus on the first number carries over to
// the second, so -3 and 5 count as -3 and -5. If that rule changes, this text and its Russian
// counterpart must change with it.
constexpr char16_t kInstructionTwoNumbers[] =
    u"У кожным полі набярыце патрэбны лік і націсніце кнопку \"Далей\". Увод лікаў у кожным з "
    u"палёў рэкамендуецца заканчваць націсканнем на клавішу Enter. Калі першы лік адмоўны, то і "
    u"другі лік будзе лічыцца адмоўным (незалежна ад знаку перад ім)";
constexpr char16_t kInstructionTwoNumbersRu[] =
    u"В каждом поле наберите нужное число и нажмите кнопку \"Далее\". Ввод числа в каждое поле "
    u"рекомендуется заканчивать нажатием клавиши \"Enter\". Если первое число отрицательное, то "
    u"и второе число будет считаться отрицательным (независимо от знака перед ним).";

// A language other than Russian falls to the Belarusian text, as in EngineWords, so the
// instruction and the engine's words agree. No length is passed: fromUtf16 reads up to the zero
// that ends each literal.
QString Pick(TLanguage language, const char16_t* belarusian, const char16_t* russian) {
    return QString::fromUtf16(language == TLanguage::Russian ? russian : belarusian);
}
}  // namespace

QString InstructionText(TAnswerKind kind, TLanguage language) {
    switch (kind) {
        case ansSeveral:
            return Pick(language, kInstructionSeveral, kInstructionSeveralRu);
        case ansOne:
            return Pick(language, kInstructionOne, kInstructionOneRu);
        case ansNumber:
            return Pick(language, kInstructionNumber, kInstructionNumberRu);
        case ansTwoNumbers:
            return Pick(language, kInstructionTwoNumbers, kInstructionTwoNumbersRu);
    }
    // Reached only when the kind matches no case, and the instruction is then a null string. A new
    // answer kind needs its own case above.
    return {};
}

QString PointsLine(int gained, int taskPoints, TLanguage language) {
    const TEngineWords& words = EngineWords(language);
    // Both words carry their own blanks, so 2 points out of 4 give "Балл: 2 из 4" in Russian.
    // QString::number ignores the locale, which keeps the digits plain.
    return words.pointsPrefix + QString::number(gained) + words.pointsOf +
           QString::number(taskPoints);
}
