/*
 * Implements the engine's interfaces for chance, time, computer name, file appending and the
 * screens, wholly in memory. A test sets the public fields first, lets the engine call in through
 * the overrides, and then reads the same fields to see what was asked or shown. Nothing is sent
 * back to the engine: changing a row or an edit here raises no event, so the test has to call the
 * engine itself afterwards. The random sources differ in strictness: one follows a script draw by
 * draw, the other accepts bounds from 1 up.
 */
#pragma once

// Stand-ins for the screens and the system, so that the engine can be driven and watched.

#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QStringList>
#include <array>
#include <deque>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/test_screen.h"
#include "platform/platform.h"

// Draws told in advance, each with the bound it must be asked with. A draw that is missing,
// extra or asked with another bound throws, and the test fails on it.
class ScriptedRandom final : public RandomSource {
  public:
    // Calls chain, and their order is the order in which the draws must come. The value is handed
    // out unchecked, so keep it within 0 to bound - 1, the range the seeded source gives.
    ScriptedRandom& Expect(int bound, int value) {
        draws_.push_back({bound, value});
        return *this;
    }
    int Draw(int n) override {
        if (draws_.empty())
            throw std::logic_error("unexpected draw with bound " + std::to_string(n));
        // The bound is compared before the entry is removed, so a mismatched draw stays at the
        // front and is not counted in `drawn`.
        const auto [bound, value] = draws_.front();
        if (bound != n)
            throw std::logic_error("draw with bound " + std::to_string(n) + ", expected bound " +
                                   std::to_string(bound));
        draws_.pop_front();
        ++drawn;
        return value;
    }
    void Reseed() override { ++reseeds; }
    // Draws left over at the end throw nothing by themselves; a test finds them by checking this
    // after the run.
    bool AllDrawn() const { return draws_.empty(); }

    int drawn = 0;
    int reseeds = 0;

  private:
    std::deque<std::pair<int, int>> draws_;
};

// A repeatable source for runs of many draws; it records every bound asked for.
class SeededRandom final : public RandomSource {
  public:
    // The same seed repeats the sequence with one standard library. Another library may map the
    // engine's output to other numbers, so tests should not rest on particular draws.
    explicit SeededRandom(unsigned seed) : engine_(seed) {}
    int Draw(int n) override {
        if (n < 1) throw std::logic_error("draw with bound below 1");
        ++drawn;
        // Both ends are inclusive: n = 2 gives 0 or 1. With n = 0 the range would be 0 to -1,
        // which the distribution does not allow, hence the check above.
        return std::uniform_int_distribution<int>(0, n - 1)(engine_);
    }
    // Leaves the generator where it is, so a run stays repeatable even when the engine reseeds.
    void Reseed() override { ++reseeds; }
    int drawn = 0;
    int reseeds = 0;

  private:
    std::mt19937 engine_;
};

class FixedClock final : public Clock {
  public:
    QDateTime LocalNow() const override { return moment; }
    // Month, day, hour and minute have one digit each, which shows that the engine's lines do not
    // pad them: 2026-3-5 9:7.
    QDateTime moment{QDate(2026, 3, 5), QTime(9, 7, 41)};
};

class FixedHost final : public HostInfo {
  public:
    QString NetworkName() const override { return name; }
    QString name = QStringLiteral("KLAS-3");
};

// Files kept in memory; `failing` makes every append fail without writing.
class MemoryFiles final : public TextAppender {
  public:
    TAppendResult AppendLines(const QString& fileName, const QStringList& lines) override {
        if (failing) return TAppendResult::Failed;
        // The first append to a name creates its entry; later ones add to the same list.
        files[fileName] += lines;
        return TAppendResult::Written;
    }
    bool CanAppend(const QString&) override { return !failing; }
    // Appends take effect at once or fail at once, so nothing is ever pending.
    bool FinishPending() override { return true; }
    QMap<QString, QStringList> files;
    bool failing = false;
};

// The screens as the engine sees them, with everything it did to them kept for inspection.
class FakeScreen final : public ITestScreen {
  public:
    struct Row {
        QString text;
        bool visible = false;
        bool marked = false;
    };
    struct Field {
        QString text;
        bool visible = false;
    };

    // A new QImage has undefined pixels; the gray fill gives a known background against which
    // drawing can be told.
    FakeScreen() : canvas(244, 330, QImage::Format_RGB32) { canvas.fill(Qt::gray); }

    // Check boxes are in rows[0] and radio buttons in rows[1]. Options count from 1, so element 0
    // is spare and k may go up to 9; the index is not checked.
    Row& row(TOptionKind kind, int k) { return rows[kind == TOptionKind::Radio][k]; }

    void SetOptionText(TOptionKind kind, int k, const QString& text) override {
        row(kind, k).text = text;
    }
    void SetOptionVisible(TOptionKind kind, int k, bool visible) override {
        row(kind, k).visible = visible;
    }
    bool IsOptionMarked(TOptionKind kind, int k) const override {
        return rows[kind == TOptionKind::Radio][k].marked;
    }
    void SetOptionMarked(TOptionKind kind, int k, bool marked) override {
        // Radio buttons exclude each other as on a real screen: marking 3 after 1 leaves just 3.
        // Check boxes keep their earlier marks, and unmarking a row touches no other.
        if (kind == TOptionKind::Radio && marked) {
            for (Row& r : rows[1]) r.marked = false;
        }
        row(kind, k).marked = marked;
    }
    void FocusOption(TOptionKind kind, int k) override {
        focus = QStringLiteral("%1 %2").arg(kind == TOptionKind::Radio ? "radio" : "check").arg(k);
    }
    QString NumberEditText(int f) const override { return edits[f].text; }
    void SetNumberEditText(int f, const QString& text) override { edits[f].text = text; }
    void SetNumberEditVisible(int f, bool visible) override { edits[f].visible = visible; }
    void FocusNumberEdit(int f) override { focus = QStringLiteral("edit %1").arg(f); }
    QString NumberLabelText(int f) const override { return labels[f].text; }
    void SetNumberLabelVisible(int f, bool visible) override { labels[f].visible = visible; }
    void SetTaskText(const QString& text) override { taskText = text; }
    void SetInstructionText(const QString& text) override { instructionText = text; }
    void ShowProgress(int taskNo, int score, int reserve) override {
        progress = {taskNo, score, reserve};
    }
    void ShowTimeLeft(int left) override { timeLeft = left; }
    QImage& IllustrationCanvas() override { return canvas; }
    QSize IllustrationSize() const override {
        // A default QSize is -1 by -1 and so not valid, which selects the canvas's size; 0 by 0
        // counts as valid and is returned.
        return controlSize.isValid() ? controlSize : canvas.size();
    }
    void SetIllustrationPanelColor(const QColor& color) override { panelColor = color; }
    void SetIllustrationVisible(bool visible) override { illustrationVisible = visible; }
    void IllustrationChanged() override { ++illustrationChanges; }
    TQuestionAnswer Ask(const QString& text, TQuestionButtons buttons) override {
        questions.append(text);
        lastButtons = buttons;
        // Runs after the question is recorded but before an answer is taken, so the callback can
        // still queue the answer or call the engine while the question is open.
        if (whileAsking) whileAsking();
        if (answers.empty()) return TQuestionAnswer::Yes;
        const TQuestionAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    void AppendProtocolLine(const QString& line) override { protocol.append(line); }
    void SetResultsHeading(const QString& text) override { heading = text; }
    void SetTestScreenEnabled(bool enabled) override { testEnabled = enabled; }
    void ShowResults() override { ++resultsShown; }

    // Marks the rows that show the given stored options.
    void MarkStored(TOptionKind kind, const std::array<uint8_t, 10>& order, int count,
                    std::initializer_list<int> stored) {
        // `order` maps a display row to a stored option: with order[3] == 1, asking for stored
        // option 1 marks row 3. For radio buttons the last matching row wins.
        for (int k = 1; k <= count; ++k) {
            for (int s : stored) {
                if (order[k] == s) SetOptionMarked(kind, k, true);
            }
        }
    }

    std::array<std::array<Row, 10>, 2> rows{};
    std::array<Field, 3> edits{};
    std::array<Field, 3> labels{};
    QString focus, taskText, instructionText, heading;
    std::array<int, 3> progress{};
    // -1 tells that no time has been shown yet, apart from a shown 0.
    int timeLeft = -1;
    QImage canvas;
    QSize controlSize;  // the canvas's size unless set
    QColor panelColor;
    bool illustrationVisible = false;
    int illustrationChanges = 0;
    QStringList questions;
    TQuestionButtons lastButtons = TQuestionButtons::YesNo;
    std::deque<TQuestionAnswer> answers;  // Yes when none is left
    std::function<void()> whileAsking;    // what happens while a question is open
    QStringList protocol;
    bool testEnabled = true;
    int resultsShown = 0;
};
