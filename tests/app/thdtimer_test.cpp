#include "app/thdtimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "ports/headless/headless_loop.h"

namespace saver {
namespace {

using Times = std::vector<Millis>;

class ThreadedTimerTest : public ::testing::Test {
protected:
    // A handler that notes the moment of each tick in times.
    TThreadedTimer::TNotifyEvent Note(Times& times) {
        return [this, &times](TThreadedTimer&) { times.push_back(loop.Now()); };
    }

    HeadlessLoop loop;
    Times ticks;
};

TEST_F(ThreadedTimerTest, IntervalKeepsItsLow16Bits) {
    TThreadedTimer timer(loop);
    int computed = 70000;
    timer.SetInterval(computed);
    EXPECT_EQ(timer.Interval(), 4464);
    timer.SetOnTimer(Note(ticks));
    loop.AdvanceTo(9000);
    EXPECT_EQ(ticks, (Times{4464, 8928}));
}

// A zero interval holds the timer (as no handler or disabled does); the tick after
// a new interval comes one full interval later.
TEST_F(ThreadedTimerTest, HeldWhileTheIntervalIsZero) {
    TThreadedTimer timer(loop);
    timer.SetOnTimer(Note(ticks));
    timer.SetInterval(0);
    loop.AdvanceTo(5300);
    EXPECT_EQ(ticks, Times{});
    timer.SetInterval(1000);
    loop.AdvanceTo(7500);
    // A worker that had gone on ticking unseen would tick at 6000, 7000.
    EXPECT_EQ(ticks, (Times{6300, 7300}));
}

// The next wait starts when the handler returns, with the new Interval, longer or
// shorter than the wait that brought the tick.
TEST_F(ThreadedTimerTest, HandlerMovesItsOwnIntervalFrom1000) {
    const struct {
        std::uint16_t interval;
        Millis busy, until;
        Times ticks;
    } cases[] = {
        {3000, 100, 7200, {1000, 4100, 7100}},
        {200, 50, 1700, {1000, 1250, 1450, 1650}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        HeadlessLoop own;
        Times times;
        TThreadedTimer timer(own);
        timer.SetOnTimer([&](TThreadedTimer& self) {
            times.push_back(own.Now());
            if (times.size() == 1) {
                self.SetInterval(c.interval);
                own.Elapse(c.busy);
            }
        });
        own.AdvanceTo(c.until);
        EXPECT_EQ(times, c.ticks);
    }
}

TEST_F(ThreadedTimerTest, NewIntervalAfterATickLeavesTheWaitThatBeganAtItsEnd) {
    for (const std::uint16_t interval : {300, 1500}) {
        SCOPED_TRACE(interval);
        HeadlessLoop local;
        Times times;
        TThreadedTimer timer(local);
        timer.SetOnTimer([&](TThreadedTimer&) { times.push_back(local.Now()); });
        local.AdvanceTo(1400);
        timer.SetInterval(interval);
        local.AdvanceTo(2000 + 2 * interval);
        EXPECT_EQ(times, (Times{1000, 2000, 2000 + interval, 2000 + 2 * interval}));
    }
}

TEST_F(ThreadedTimerTest, SlowHandlerStretchesThePeriodAndTicksNeverOverlap) {
    bool inside = false;
    int overlaps = 0;
    auto guarded = [&](std::function<void()> body) {
        if (inside) ++overlaps;
        inside = true;
        body();
        inside = false;
    };
    Times other;
    TThreadedTimer slow(loop);
    TThreadedTimer quick(loop);
    slow.SetInterval(100);
    quick.SetInterval(30);
    slow.SetOnTimer([&](TThreadedTimer&) {
        guarded([&] {
            ticks.push_back(loop.Now());
            loop.Elapse(400);
        });
    });
    quick.SetOnTimer([&](TThreadedTimer&) { guarded([&] { other.push_back(loop.Now()); }); });
    loop.AdvanceTo(1700);
    EXPECT_EQ(ticks, (Times{100, 600, 1100, 1600}));
    EXPECT_EQ(overlaps, 0);
    // The quick timer's tick that fell due in the slow handler waited for its end.
    ASSERT_GE(other.size(), 4u);
    EXPECT_EQ(Times(other.begin(), other.begin() + 4), (Times{30, 60, 90, 500}));
}

TEST_F(ThreadedTimerTest, NewIntervalAppliesFromTheNextWait) {
    TThreadedTimer timer(loop);
    timer.SetOnTimer(Note(ticks));
    loop.AdvanceTo(400);
    timer.SetInterval(300);
    loop.AdvanceTo(1700);
    EXPECT_EQ(ticks, (Times{1000, 1300, 1600}));
}

TEST_F(ThreadedTimerTest, EndOfTheProgramIsAnActionThatCanBeReplaced) {
    std::vector<std::string> reports;
    loop.SetEndProgramAction([&](const std::string& report) { reports.push_back(report); });
    TThreadedTimer failing(loop);
    TThreadedTimer other(loop);
    failing.SetOnTimer([this](TThreadedTimer&) {
        ticks.push_back(loop.Now());
        throw Exception("Stream read error");
    });
    Times others;
    other.SetOnTimer(Note(others));
    EXPECT_TRUE(loop.AdvanceTo(3500));
    EXPECT_EQ(reports, std::vector<std::string>{"Stream read error"});
    // The failed timer's worker is gone; the rest of the program is the action's business.
    EXPECT_EQ(ticks, Times{1000});
    EXPECT_EQ(others, (Times{1000, 2000, 3000}));
    EXPECT_EQ(loop.ExitCode(), 0);
}

TEST_F(ThreadedTimerTest, WorkerTakesThePriorityOnceWhenItBegins) {
    TThreadedTimer timer(loop);
    EXPECT_EQ(timer.ThreadPriority(), tpNormal);
    timer.SetThreadPriority(tpIdle);
    timer.SetOnTimer(Note(ticks));
    loop.AdvanceTo(10);
    timer.SetThreadPriority(tpHighest);
    EXPECT_EQ(timer.ThreadPriority(), tpHighest);
    loop.AdvanceTo(2500);
    EXPECT_EQ(loop.PrioritiesSet(), std::vector<TThreadPriority>{tpIdle});
    EXPECT_EQ(ticks, (Times{1000, 2000}));
}

}  // namespace
}  // namespace saver
