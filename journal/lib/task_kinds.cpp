#include "journal/lib/task_kinds.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <array>
#include <random>
#include <vector>

#include "engine/task_bank.h"
#include "engine/test_screen.h"
#include "tasks/generators.h"

namespace {

// How many times each topic's chain of generators is run to learn its texts. The texts vary in
// their numbers and in a few words; past this many runs no new wording turns up.
constexpr unsigned kLearningRuns = 160;

// The generators' view of a screen: nothing is shown, pictures go onto a single pixel.
class TUnseenScreen final : public ITestScreen {
  public:
    void SetOptionText(TOptionKind, int, const QString&) override {}
    void SetOptionVisible(TOptionKind, int, bool) override {}
    bool IsOptionMarked(TOptionKind, int) const override { return false; }
    void SetOptionMarked(TOptionKind, int, bool) override {}
    void FocusOption(TOptionKind, int) override {}
    QString NumberEditText(int) const override { return {}; }
    void SetNumberEditText(int, const QString&) override {}
    void SetNumberEditVisible(int, bool) override {}
    void FocusNumberEdit(int) override {}
    QString NumberLabelText(int) const override { return {}; }
    void SetNumberLabelVisible(int, bool) override {}
    void SetTaskText(const QString&) override {}
    void SetInstructionText(const QString&) override {}
    void ShowProgress(int, int, int) override {}
    void ShowTimeLeft(int) override {}
    QImage& IllustrationCanvas() override { return canvas_; }
    QSize IllustrationSize() const override { return {244, 330}; }
    void SetIllustrationPanelColor(const QColor&) override {}
    void SetIllustrationVisible(bool) override {}
    void IllustrationChanged() override {}
    TQuestionAnswer Ask(const QString&, TQuestionButtons) override { return TQuestionAnswer::No; }
    void AppendProtocolLine(const QString&) override {}
    void SetResultsHeading(const QString&) override {}
    void SetTestScreenEnabled(bool) override {}
    void ShowResults() override {}

  private:
    QImage canvas_{1, 1, QImage::Format_RGB32};
};

class TLearningRandom final : public RandomSource {
  public:
    explicit TLearningRandom(unsigned seed) : engine_(seed) {}
    int Draw(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    void Reseed() override {}

  private:
    std::mt19937 engine_;
};

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The text with every number, in either decimal separator and with an exponent, made "#": the
// generators' numbers are drawn, and the separator is the writing computer's.
QString Skeleton(QStringView text) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (!IsDigit(text[i])) {
            out.append(text[i++]);
            continue;
        }
        while (i < n && IsDigit(text[i])) ++i;
        while (i + 1 < n && (text[i] == u'.' || text[i] == u',') && IsDigit(text[i + 1])) {
            ++i;
            while (i < n && IsDigit(text[i])) ++i;
        }
        if (i + 1 < n && (text[i] == u'E' || text[i] == u'e')) {
            qsizetype j = i + 1;
            if (j < n && (text[j] == u'-' || text[j] == u'+')) ++j;
            if (j < n && IsDigit(text[j])) {
                i = j;
                while (i < n && IsDigit(text[i])) ++i;
            }
        }
        out.append(u'#');
    }
    return out;
}

// Neighbouring words of the text, numbers left out, as one string each.
QStringList WordPairs(QStringView text) {
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetter() || c == u'\'' || c == u'\u2019') {
            word.append(c.toLower());
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty()) words.append(word);
    QStringList pairs;
    for (qsizetype i = 0; i + 1 < words.size(); ++i) pairs.append(words[i] + u' ' + words[i + 1]);
    if (words.size() == 1) pairs.append(words[0]);
    return pairs;
}

struct TKindTable {
    std::array<int, kJournalTaskKindCount> topic{};
    std::array<int, kJournalTaskKindCount> step{};
    QHash<QString, int> skeletons;  // skeleton -> kind, -2 when two kinds share it
    std::array<QSet<QString>, kJournalTaskKindCount> pairs;
};

// The kinds' texts in one language. Each language's table is learnt the first time a text of
// that language is to be told, so a folder of Belarusian runs costs no Russian learning.
TKindTable Learn(TLanguage language) {
    TKindTable table;
    const TTaskBank bank = BuildTaskBank();
    // The kinds are numbered by topic and, within it, by level, as the dispatch table holds them.
    std::array<std::array<int, kMaxLevel + 1>, kJournalTopicCount + 1> kindAt{};
    int kind = 0;
    for (int topic = 1; topic <= kJournalTopicCount; ++topic) {
        int step = 0;
        for (int level = 0; level <= kMaxLevel; ++level) {
            kindAt[topic][level] = -1;
            if (bank.Find(topic, level) == nullptr || kind >= kJournalTaskKindCount) continue;
            table.topic[kind] = topic;
            table.step[kind] = ++step;
            kindAt[topic][level] = kind++;
        }
    }
    // A Russian task is its Belarusian twin's kind: the chains are the same in both languages.
    TUnseenScreen screen;
    {
        for (int topic = 1; topic <= kJournalTopicCount; ++topic) {
            for (unsigned seed = 0; seed < kLearningRuns; ++seed) {
                TLearningRandom random(seed * 31 + topic);
                TTestRun run;
                run.language = language;
                TTaskSheet sheet;
                TTaskContext context{run, sheet, random, screen};
                int level = 0;
                // A chain is the first task and the follow-ups each generator names.
                for (int guard = 0; guard <= kMaxLevel; ++guard) {
                    const TTaskGenerator generator = bank.Find(topic, level);
                    const int k = kindAt[topic][level];
                    if (generator == nullptr || k < 0) break;
                    run.level = 0;
                    generator(context);
                    const QString skeleton = Skeleton(sheet.taskText);
                    const auto found = table.skeletons.constFind(skeleton);
                    if (found == table.skeletons.constEnd())
                        table.skeletons.insert(skeleton, k);
                    else if (*found != k)
                        table.skeletons[skeleton] = -2;
                    for (const QString& pair : WordPairs(sheet.taskText))
                        table.pairs[k].insert(pair);
                    level = run.level;
                    if (level == 0) break;
                }
            }
        }
    }
    return table;
}

const TKindTable& Table(TLanguage language = TLanguage::Belarusian) {
    if (language == TLanguage::Russian) {
        static const TKindTable russian = Learn(TLanguage::Russian);
        return russian;
    }
    static const TKindTable belarusian = Learn(TLanguage::Belarusian);
    return belarusian;
}

// A task text with a letter that only Russian has, and none that only Belarusian has.
bool LooksRussian(QStringView text) {
    bool russian = false;
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'і':
            case u'І':
            case u'ў':
            case u'Ў':
                return false;
            case u'и':
            case u'И':
            case u'щ':
            case u'Щ':
            case u'ъ':
            case u'Ъ':
                russian = true;
                break;
            default:
                break;
        }
    }
    return russian;
}

// The kind whose texts share the most neighbouring words with this one; a text that shares
// fewer than this part of them with every kind is no task of the test.
constexpr double kLeastShare = 0.75;

int NearestKind(QStringView text, const TKindTable& table) {
    const QStringList pairs = WordPairs(text);
    if (pairs.isEmpty()) return -1;
    int best = -1;
    qsizetype bestShared = 0;
    for (int k = 0; k < kJournalTaskKindCount; ++k) {
        qsizetype shared = 0;
        for (const QString& pair : pairs) shared += table.pairs[k].contains(pair) ? 1 : 0;
        if (shared > bestShared) {
            bestShared = shared;
            best = k;
        }
    }
    return bestShared >= kLeastShare * pairs.size() ? best : -1;
}

}  // namespace

int TopicOfKind(int kind) {
    return kind >= 0 && kind < kJournalTaskKindCount ? Table().topic[kind] : 0;
}

int StepOfKind(int kind) {
    return kind >= 0 && kind < kJournalTaskKindCount ? Table().step[kind] : 0;
}

QString TopicName(int topic) {
    static const char* const kNames[kJournalTopicCount + 1] = {
        QT_TRANSLATE_NOOP("Journal", "Невядомая тэма"),
        QT_TRANSLATE_NOOP("Journal", "Напрамак току, полюсы крыніцы"),
        QT_TRANSLATE_NOOP("Journal", "Умоўныя абазначэнні, дзеянні току"),
        QT_TRANSLATE_NOOP("Journal", "Амперметр і вальтметр, шкалы"),
        QT_TRANSLATE_NOOP("Journal", "Палярнасць прыбораў, супраціўленне"),
        QT_TRANSLATE_NOOP("Journal", "Закон Ома"),
        QT_TRANSLATE_NOOP("Journal", "Адзінкі, разлікі па законе Ома"),
        QT_TRANSLATE_NOOP("Journal", "Супраціўленне правадніка"),
        QT_TRANSLATE_NOOP("Journal", "Графікі залежнасці току ад напружання"),
    };
    const int index = topic >= 1 && topic <= kJournalTopicCount ? topic : 0;
    return QCoreApplication::translate("Journal", kNames[index]);
}

QString TaskKindName(int kind) {
    static const char* const kNames[kJournalTaskKindCount] = {
        QT_TRANSLATE_NOOP("Journal", "Полюсы крыніцы току"),
        QT_TRANSLATE_NOOP("Journal", "Напрамак току"),
        QT_TRANSLATE_NOOP("Journal", "Рух зарадаў"),
        QT_TRANSLATE_NOOP("Journal", "Умоўныя абазначэнні"),
        QT_TRANSLATE_NOOP("Journal", "Дзеянні току"),
        QT_TRANSLATE_NOOP("Journal", "Абазначэнне прыбора"),
        QT_TRANSLATE_NOOP("Journal", "Цана дзялення шкалы"),
        QT_TRANSLATE_NOOP("Journal", "Паказанні прыбора"),
        QT_TRANSLATE_NOOP("Journal", "Палярнасць прыбораў"),
        QT_TRANSLATE_NOOP("Journal", "Супраціўленне па паказаннях"),
        QT_TRANSLATE_NOOP("Journal", "Адзінкі супраціўлення"),
        QT_TRANSLATE_NOOP("Journal", "Сцвярджэнні закона Ома"),
        QT_TRANSLATE_NOOP("Journal", "Змяненне сілы току"),
        QT_TRANSLATE_NOOP("Journal", "У колькі разоў зменіцца ток"),
        QT_TRANSLATE_NOOP("Journal", "Адзінкі велічынь"),
        QT_TRANSLATE_NOOP("Journal", "Разлік па законе Ома"),
        QT_TRANSLATE_NOOP("Journal", "Кратныя і дольныя адзінкі"),
        QT_TRANSLATE_NOOP("Journal", "Ад чаго залежыць супраціўленне"),
        QT_TRANSLATE_NOOP("Journal", "Змяненне супраціўлення"),
        QT_TRANSLATE_NOOP("Journal", "У колькі разоў зменіцца супраціўленне"),
        QT_TRANSLATE_NOOP("Journal", "Ток па графіку"),
        QT_TRANSLATE_NOOP("Journal", "Супраціўленне па графіках"),
        QT_TRANSLATE_NOOP("Journal", "Значэнне супраціўлення па графіку"),
    };
    if (kind < 0 || kind >= kJournalTaskKindCount)
        return QCoreApplication::translate("Journal", "Невядомае заданне");
    return QCoreApplication::translate("Journal", kNames[kind]);
}

int TaskKindOfText(QStringView text) {
    const TKindTable& table =
        Table(LooksRussian(text) ? TLanguage::Russian : TLanguage::Belarusian);
    const auto found = table.skeletons.constFind(Skeleton(text));
    if (found != table.skeletons.constEnd() && *found >= 0) return *found;
    return NearestKind(text, table);
}
