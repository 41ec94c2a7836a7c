#include "plugins/PluginLogBudget.h"
#include "plugins/PluginUnreadableOutput.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Lines at a steady pace from t = 0 until the verdict stops one; its number, or 0.
qint64 stoppedAt(std::chrono::milliseconds every, int lines)
{
    PluginUnreadableOutput output;
    for (int i = 0; i < lines; ++i)
        if (output.note(10, every * i).stop)
            return i + 1;
    return 0;
}

}  // namespace

// A plug-in may slip now and then, or print a burst at start-up; one that keeps
// sending what the host cannot read faster than the allowance is stopped.
TEST(PluginUnreadableOutput, StopsOnlyWhatOutrunsTheBurstAndTheSteadyRate)
{
    const struct {
        const char* name;
        std::chrono::milliseconds every;
        int lines;
        qint64 stopped;
    } cases[] = {
        {"all at once: the burst passes, the next stops", 0ms, 100, PluginUnreadableOutput::burstLines + 1},
        {"at the steady rate, for ever", 200ms, 10000, 0},
        {"a line a minute", 60s, 1000, 0},
        {"a little faster than the rate, at last", 150ms, 10000, 78},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stoppedAt(c.every, c.lines), c.stopped) << c.name;
}

TEST(PluginUnreadableOutput, LogsTheFirstFewTextLinesThenSaysTheRestIsCounted)
{
    PluginUnreadableOutput output;
    std::vector<int> logged, told;
    for (int i = 1; i <= 12; ++i) {
        const bool text = i != 2;  // line 2 is raw bytes: counted, never logged
        const PluginUnreadableOutput::Verdict verdict = output.note(100, std::chrono::seconds(i), text);
        if (verdict.log)
            logged.push_back(i);
        if (verdict.lastLogged)
            told.push_back(i);
    }
    EXPECT_EQ(logged, (std::vector<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(told, std::vector<int>{7});
    EXPECT_EQ(output.lines(), 12);
    EXPECT_EQ(output.bytes(), 1200);
    EXPECT_EQ(output.span(), 11000);
}

// What reaches the log: a burst, then the steady rate, never more than the total
// of a run; what is dropped is told at once and then at most once a minute.
TEST(PluginLogBudget, PassesABurstThenTheRateWithinATotalAndTellsWhatItDropped)
{
    constexpr qint64 kib = 1024;
    PluginLogBudget budget;
    EXPECT_TRUE(budget.take(PluginLogBudget::burstBytes, 0ms));
    EXPECT_FALSE(budget.take(1, 0ms));
    EXPECT_EQ(budget.dueReport(0ms), 1);
    EXPECT_FALSE(budget.take(10, 0ms));
    EXPECT_EQ(budget.dueReport(1ms), 0) << "told once a minute";

    EXPECT_TRUE(budget.take(4 * kib, 1000ms)) << "a second refills the rate";
    EXPECT_FALSE(budget.take(1, 1000ms));
    EXPECT_FALSE(budget.take(5 * kib, 2000ms)) << "a chunk passes whole or not at all";
    EXPECT_TRUE(budget.take(4 * kib, 2000ms));
    EXPECT_EQ(budget.dueReport(60001ms), 10 + 1 + 5 * kib);

    // A quiet while refills the burst, but not past the total of the run.
    std::chrono::milliseconds now = 60001ms;
    while (budget.passed() + PluginLogBudget::burstBytes <= PluginLogBudget::totalBytes) {
        now += 1h;
        ASSERT_TRUE(budget.take(PluginLogBudget::burstBytes, now));
    }
    now += 1h;
    EXPECT_FALSE(budget.take(PluginLogBudget::burstBytes, now));
    EXPECT_LE(budget.passed(), PluginLogBudget::totalBytes);
}

// Dropping the flood's worth within a minute is a flood; as much spread over longer is not.
TEST(PluginLogBudget, AFloodIsFarMoreDroppedWithinAMinuteThanAnyLogTakes)
{
    const struct {
        std::chrono::milliseconds every;
        bool flooding;
    } cases[] = {{10ms, true}, {1s, false}};
    for (const auto& c : cases) {
        PluginLogBudget budget;
        (void)budget.take(PluginLogBudget::burstBytes, 0ms);
        constexpr qint64 chunk = 64 * 1024;
        for (qint64 i = 1; i <= PluginLogBudget::floodBytes / chunk; ++i)
            (void)budget.take(chunk, c.every * i);
        EXPECT_EQ(budget.isFlooding(), c.flooding) << c.every.count() << " ms apart";
    }
}
