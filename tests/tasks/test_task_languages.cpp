// The two languages of every task generator: one seed gives the same task in Belarusian and in
// Russian, word for word apart, and the Belarusian texts stay byte for byte what they were before
// the Russian twins were written.

#include <QCryptographicHash>
#include <QRegularExpression>
#include <cstdint>

#include "platform/cp1251.h"
#include "sheet_fields.h"
#include "task_fixture.h"
#include "tasks/generators.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct TGeneratorRow {
    const char* name;
    int topic;
    int level;
    // SHA-256 of the Belarusian text stream of BelarusianTextStream() below, as the generators
    // wrote it before they had Russian twins.
    const char* belarusianDigest;
};

constexpr TGeneratorRow kGenerators[] = {
    {"MakeCellPolarityTask", 1, 0,
     "f9914745ee81b1c2bf3b5b495e287c2161776a53b9045d2fd448296d7acd526a"},
    {"MakeCurrentDirectionTask", 1, 3,
     "577881b8c01f32c5bc1d4dcd569a4cce75dbad82280a105cb448d961f62a1e77"},
    {"MakeChargeMotionTask", 1, 5,
     "5a0a4420cf74f26950e1171d4bcdd408baaf900457897f35d746ee0d8b2e1863"},
    {"MakeCircuitSymbolTask", 2, 0,
     "8b63aab44cffeccbc163f0ebeef32fdfada1542f5f81e684a9803be6470f53ad"},
    {"MakeCurrentEffectsTask", 2, 3,
     "8abe4b5be8bf0bca9ca1af19de1d1ee9741fd5f96cbc6c48e6667c798134adac"},
    {"MakeMeterSymbolTask", 3, 0,
     "ca36de61d16b7897c5c45f56cf231309ca9bef450732f78edc43792258e93f47"},
    {"MakeScaleDivisionTask", 3, 3,
     "d27b3087f64dedd526385fb80634ffb929e3c30aa5fa6a2fb3c35f0240275729"},
    {"MakeMeterReadingTask", 3, 5,
     "3836fa66795c8b6b82e3764f3c38c9e93fb85522578709d2be64250764bb2847"},
    {"MakeMeterPolarityTask", 4, 0,
     "9bc8c217b51232332e16c971a88542cac9e715e3538e57a8a9b07a7c8e14f7d0"},
    {"MakeResistanceFromReadingsTask", 4, 1,
     "eb36eb20713bae0239d28d77824ee6d89f02b9a313066fd9d69c1fd10be55ec0"},
    {"MakeResistanceUnitsTask", 4, 3,
     "ef495360d75bcc412067a5fc5cd4366723984eb12088c547c981f4ae88a46f6d"},
    {"MakeOhmStatementsTask", 5, 0,
     "6ac77c76c8af69c549528de91c179350e61613c22c6ff41d18f75b44987e0b03"},
    {"MakeCurrentChangeTask", 5, 2,
     "d853bad7b235aef72d633b7aa3a733c808b7c067c725a4e45f1abb397196a05a"},
    {"MakeCurrentFactorTask", 5, 4,
     "620d7625baa01629133cdb8473be965b030a3cb845abf838b96432a1df842899"},
    {"MakeUnitsTask", 6, 0, "8a09cd6dfc1602d2b83a5fc171b2795ae996f045d4db75343556b184560c7014"},
    {"MakeOhmComputationTask", 6, 2,
     "644aa445d7a0de5aca89724cd1244311d9838388ff53b678b97ab5504bc4a256"},
    {"MakeUnitPrefixTask", 6, 3,
     "43ade4d9da196afce72ba72f2481b27a60770e274fa2fa7263e4f79233bb74b0"},
    {"MakeResistanceFactorsTask", 7, 0,
     "27b6b1715f794f496d5dcb325dc1d38344b6c9803233756e17c1c26009236b5c"},
    {"MakeConductorChangeTask", 7, 2,
     "dacd127148ee2b8eef12fcf779ad585881ef852e5750f650acdbbf35ef23b83a"},
    {"MakeConductorFactorTask", 7, 4,
     "ab46449ce81438c06cbb596957eb318d896236fb0f663581d42ce836e85ae3b5"},
    {"MakeGraphCurrentTask", 8, 0,
     "07aa6d5a6bb14e699fe6aa21616a2a05ee8852994f5f7105b4f904ae9dfb9225"},
    {"MakeGraphResistanceTask", 8, 1,
     "0a17a116857312bc618a5490775b8279f4626483b648d9bee0a1d3010859a3d8"},
    {"MakeGraphResistanceValueTask", 8, 3,
     "c13d68a63cc7c9284b1f4d4b9903b3cd1db143497b425954a7edb334716ba80d"},
};

constexpr unsigned kSeeds = 300;

// Draws fixed by this file alone, so that the digests can be derived anew anywhere: a 64-bit
// linear congruential generator (Knuth's MMIX constants) seeded with the seed, each draw its
// state's bits 33 to 63 modulo the bound.
class TFixedDraws final : public RandomSource {
  public:
    explicit TFixedDraws(uint64_t seed) : state_(seed) {}
    int Draw(int n) override {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state_ >> 33) % static_cast<uint64_t>(n));
    }
    void Reseed() override {}

  private:
    uint64_t state_;
};

// One run's task state, fresh as at a run's start.
struct TTaskState {
    TTestRun run;
    TTaskSheet sheet;
    FakeScreen screen;
};

const TTaskBank& ProgramBank() {
    static const TTaskBank bank = BuildTaskBank();
    return bank;
}

// Calls the generators of `topic` as a run whose every answer earns points reaches them: the
// generator of level 0 first, then each at the level its predecessor set, on the sheet that one
// left, until the generator at `level` has run. Empty, or what went wrong.
QString Reach(int topic, int level, TLanguage language, RandomSource& random, TTaskState& state) {
    state.run.language = language;
    int at = 0;
    for (int step = 0; step < 3; ++step) {
        const TTaskGenerator generate = ProgramBank().Find(topic, at);
        if (!generate) return u"no generator for topic %1 level %2"_s.arg(topic).arg(at);
        TTaskContext context{state.run, state.sheet, random, state.screen};
        generate(context);
        if (at == level) return {};
        at = state.run.level;
        if (at == 0) break;
    }
    return u"the chain of topic %1 does not reach level %2"_s.arg(topic).arg(level);
}

// The texts a generator leaves for the pupil and for its follow-up task, by name: the task, the
// carried phrases and, for a choice task, the options in use.
QList<std::pair<QString, QString>> Texts(const TTaskSheet& s) {
    QList<std::pair<QString, QString>> texts = {
        {u"taskText"_s, s.taskText}, {u"phrase1"_s, s.phrase1}, {u"phrase2"_s, s.phrase2}};
    if (s.answerKind != ansNumber) {
        for (int k = 1; k <= s.optionCount; ++k)
            texts.append({u"option %1"_s.arg(k), s.options[k]});
    }
    return texts;
}

// For each seed from 1 to kSeeds: a fresh run state in Belarusian, TFixedDraws(seed), the chain
// walked by Reach() up to the generator; then its taskText, phrase1, phrase2 and, unless it asks
// for a number, options 1 to optionCount, each followed by a line feed, in UTF-8. Numbers are
// written with a decimal comma (the Belarusian locale).
QByteArray BelarusianTextStream(int topic, int level) {
    QByteArray stream;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        TTaskState state;
        TFixedDraws random(seed);
        const QString fault = Reach(topic, level, TLanguage::Belarusian, random, state);
        if (!fault.isEmpty()) return fault.toUtf8();
        for (const auto& text : Texts(state.sheet)) stream += text.second.toUtf8() + '\n';
    }
    return stream;
}

QString Digits(const QString& text) {
    QString digits;
    for (QChar ch : text) {
        if (ch.isDigit()) digits += ch;
    }
    return digits;
}

// What is wrong with one text of each language, in words; empty when nothing is.
QString TextFaults(const QString& belarusian, const QString& russian) {
    // Letters that only the other language writes, and the apostrophes that only Belarusian does.
    static const QRegularExpression notRussian(u"[іІўЎ'\u2019]"_s);
    static const QRegularExpression notBelarusian(u"[иИщЩъЪ]"_s);
    // Cyrillic and Latin look-alikes in one word ("A" for "А"); Latin letters other than the R
    // of a resistor's name and the I of a Roman numeral.
    static const QRegularExpression mixedWord(
        u"\\p{Cyrillic}\\w*[A-Za-z]|[A-Za-z]\\w*\\p{Cyrillic}"_s,
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression otherLatin(u"[A-HJ-QS-Za-z]"_s);
    QStringList faults;
    if (belarusian.isEmpty() != russian.isEmpty()) faults << u"written in one language only"_s;
    if (Digits(belarusian) != Digits(russian)) faults << u"other numbers"_s;
    if (russian.contains(notRussian)) faults << u"Belarusian letters in Russian"_s;
    if (belarusian.contains(notBelarusian)) faults << u"Russian letters in Belarusian"_s;
    if (russian.contains(mixedWord)) faults << u"Latin look-alikes in a Russian word"_s;
    if (russian.contains(otherLatin)) faults << u"a Latin letter in Russian"_s;
    for (const QString& text : {belarusian, russian}) {
        if (DecodeCp1251(EncodeCp1251(text)) != text) faults << u"not in Windows-1251"_s;
    }
    return faults.join(u", "_s);
}

}  // namespace

class TestTaskLanguages : public QObject {
    Q_OBJECT

  private slots:
    void generators_data() {
        QTest::addColumn<int>("topic");
        QTest::addColumn<int>("level");
        QTest::addColumn<QByteArray>("belarusianDigest");
        for (const TGeneratorRow& g : kGenerators) {
            QTest::newRow(g.name) << g.topic << g.level << QByteArray(g.belarusianDigest);
        }
    }

    // Only the words differ: the draws, the picture, the points, the right answers, the levels
    // and the numbers in the texts are the same in both languages; each text has its twin, in
    // its own language's letters and in the files' code page.
    void russianTwins_data() { generators_data(); }
    void russianTwins() {
        QFETCH(int, topic);
        QFETCH(int, level);
        const TLocaleScope locale(CommaLocale());
        QStringList faults;
        for (unsigned seed = 1; seed <= kSeeds && faults.size() < 5; ++seed) {
            TTaskState be, ru;
            SeededRandom beDraws(seed), ruDraws(seed);
            QCOMPARE(Reach(topic, level, TLanguage::Belarusian, beDraws, be), QString());
            QCOMPARE(Reach(topic, level, TLanguage::Russian, ruDraws, ru), QString());
            const QString where = u"seed %1: "_s.arg(seed);

            if (beDraws.drawn != ruDraws.drawn) faults << where + u"another number of draws"_s;
            if (be.run.level != ru.run.level) faults << where + u"another follow-up level"_s;
            // The Russian sheet with the Belarusian words must be the Belarusian sheet.
            TTaskSheet numbers = ru.sheet;
            numbers.taskText = be.sheet.taskText;
            numbers.options = be.sheet.options;
            numbers.phrase1 = be.sheet.phrase1;
            numbers.phrase2 = be.sheet.phrase2;
            const QString differences = Differences(numbers, be.sheet);
            if (!differences.isEmpty()) faults << where + differences;
            if (be.screen.canvas != ru.screen.canvas ||
                be.screen.illustrationChanges != ru.screen.illustrationChanges ||
                be.screen.panelColor != ru.screen.panelColor) {
                faults << where + u"another picture"_s;
            }
            if (be.sheet.taskText == ru.sheet.taskText) faults << where + u"no Russian task"_s;
            const auto beTexts = Texts(be.sheet);
            const auto ruTexts = Texts(ru.sheet);
            for (qsizetype k = 0; k < beTexts.size() && k < ruTexts.size(); ++k) {
                const QString fault = TextFaults(beTexts[k].second, ruTexts[k].second);
                if (!fault.isEmpty()) {
                    faults << where + beTexts[k].first + u": "_s + fault + u" in \""_s +
                                  beTexts[k].second + u"\" / \""_s + ruTexts[k].second + u"\""_s;
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n"_s)));
    }

    // A single changed Belarusian byte of any generator changes its digest.
    void belarusianTextsUnchanged_data() { generators_data(); }
    void belarusianTextsUnchanged() {
        QFETCH(int, topic);
        QFETCH(int, level);
        QFETCH(QByteArray, belarusianDigest);
        const TLocaleScope locale(CommaLocale());
        const QByteArray stream = BelarusianTextStream(topic, level);
        QCOMPARE(QCryptographicHash::hash(stream, QCryptographicHash::Sha256).toHex(),
                 belarusianDigest);
    }
};

QTEST_GUILESS_MAIN(TestTaskLanguages)
#include "test_task_languages.moc"
