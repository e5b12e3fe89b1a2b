#include "engine/texts.h"

// The instructions below the answer area, one per answer kind. Their spacing and quotation marks
// are the program's own and stay as they are.
namespace {
constexpr char16_t kInstructionSeveral[] =
    u"Укажыце ўсе найбольш падыходзячыя адказы і націсніце кнопку \"Далей\". Пры выбары адказаў "
    u"можна выкарыстоўваць лічбавыя клавішы і клавішу \"Enter\" ці мыш.  Для  выбару адказу (ці "
    u"адмены выбару) націсніце адпаведную яго нумару лічбавую клавішу ці клікніце па ім мышкай. "
    u"Для вяртання ў поле адказаў выкарыстоўвайце клавішу \"Tab\".";
constexpr char16_t kInstructionOne[] =
    u"Укажыце адзін найбольш падыходзячы адказ і націсніце кнопку \"Далей. Пры выбары адказу можна "
    u"выкарыстоўваць  лічбавыя клавішы і клавішу \"Enter\" ці мыш.  Для  выбару адказу (ці адмены "
    u"выбару) націсніце адпаведную яго нумару лічбавую клавішу ці клікніце па ім мышкай. Для "
    u"вяртання ў поле адказаў выкарыстоўвайце клавішу \"Tab\".";
constexpr char16_t kInstructionNumber[] =
    u"Набярыце патрэбны лік і націсніце кнопку \"Далей\". Пры наборы ліку можна выкарыстоўваць як "
    u"фармат з фіксаванай кропкай, так і фармат з плаваючай кропкай (пры гэтым мантысу аддзяляйце "
    u"ад парадку сімвалам \"е\"). Для вяртання ў поле адказу выкарыстоўвайце клавішу Tab.";
constexpr char16_t kInstructionTwoNumbers[] =
    u"У кожным полі набярыце патрэбны лік і націсніце кнопку \"Далей\". Увод лікаў у кожным з "
    u"палёў рэкамендуецца заканчваць націсканнем на клавішу Enter. Калі першы лік адмоўны, то і "
    u"другі лік будзе лічыцца адмоўным (незалежна ад знаку перад ім)";
}  // namespace

QString InstructionText(TAnswerKind kind) {
    switch (kind) {
        case ansSeveral:
            return QString::fromUtf16(kInstructionSeveral);
        case ansOne:
            return QString::fromUtf16(kInstructionOne);
        case ansNumber:
            return QString::fromUtf16(kInstructionNumber);
        case ansTwoNumbers:
            return QString::fromUtf16(kInstructionTwoNumbers);
    }
    return {};
}
