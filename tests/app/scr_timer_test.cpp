#include "app/scr_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/thdtimer.h"
#include "ports/headless/headless_loop.h"

namespace saver {
namespace {

using Times = std::vector<Millis>;

class ScrTimerTest : public ::testing::Test {
protected:
    TScrTimer::TNotifyEvent Note(Times& times, Millis busy = 0) {
        return [this, &times, busy](TScrTimer&) {
            times.push_back(loop.Now());
            if (busy > 0) loop.Elapse(busy);
        };
    }

    HeadlessLoop loop;
    Times ticks;
};

// The next tick is due Interval after the last one began, at once when it took longer.
// Enabled from a moment: the first tick then, not at once; one that has passed
// ticks at once; an enabled timer is left as it is.
TEST_F(ScrTimerTest, EnabledFromAMomentTicksFirstThen) {
    const struct {
        Millis enabledAt, due;
        Times ticks;
    } cases[] = {
        {100, 130, {130, 155, 180}},
        {100, 100, {100, 125, 150, 175}},
        {100, 60, {100, 125, 150, 175}},
    };
    for (const auto& c : cases) {
        HeadlessLoop own;
        Times times;
        TScrTimer timer(own);
        timer.SetEnabled(false);
        timer.SetInterval(25);
        timer.SetOnTimer([&](TScrTimer&) { times.push_back(own.Now()); });
        own.AdvanceTo(c.enabledAt);
        timer.EnableFrom(c.due);
        EXPECT_TRUE(timer.Enabled());
        own.AdvanceTo(180);
        EXPECT_EQ(times, c.ticks) << c.enabledAt << " from " << c.due;
        timer.EnableFrom(400);  // already enabled: nothing changes
        own.AdvanceTo(210);
        EXPECT_EQ(times.back(), c.ticks.back() + 25);
        timer.SetEnabled(false);
    }
}

TEST_F(ScrTimerTest, PeriodCountsFromTheStartOfEachTick) {
    struct Case {
        Millis busy;
        Times expected;
    };
    const std::vector<Case> cases = {
        {0, {0, 25, 50, 75}},
        {10, {0, 25, 50, 75}},
        {25, {0, 25, 50, 75}},
        {40, {0, 40, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.busy);
        HeadlessLoop own;
        Times times;
        TScrTimer timer(own);
        timer.SetInterval(25);
        timer.SetOnTimer([&](TScrTimer&) {
            times.push_back(own.Now());
            own.Elapse(c.busy);
        });
        own.AdvanceTo(90);
        EXPECT_EQ(times, c.expected);
    }
}

// A timer that skips idle moments ticks exactly where the same timer without it
// would have found that something ran since its last tick: a threaded timer, a
// message timer or work posted from a handler, before or after it at a tie, and
// while the tick itself keeps the main thread busy.
TEST_F(ScrTimerTest, SkippingIdleMomentsLeavesOutOnlyTicksThatCameAfterNothing) {
    struct Case {
        const char* name;
        std::uint16_t threaded;  // 0: none
        std::uint32_t message;   // 0: none
        bool sourceFirst;        // the source's worker is older: it runs first at a tie
        Millis busy;             // the time of a tick that finds something new
    };
    const Case cases[] = {
        {"threaded 30 ms, first at ties", 30, 0, true, 0},
        {"threaded 30 ms, second at ties", 30, 0, false, 0},
        {"threaded 100 ms, busy tick", 100, 0, true, 30},
        {"message timer 70 ms", 0, 70, true, 0},
        {"both", 45, 110, false, 5},
    };
    struct Tick {
        Millis at;
        int seen;  // source events so far
        bool operator==(const Tick& o) const { return at == o.at && seen == o.seen; }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Tick> runs[2];
        for (const bool skip : {false, true}) {
            HeadlessLoop own;
            int events = 0;
            auto source = [&] {
                ++events;
                // Every other event leaves its work to a post.
                if (events % 2 == 0) own.Post([&events] { ++events; });
            };
            std::unique_ptr<TThreadedTimer> early, late;
            (c.sourceFirst ? early : late) = std::make_unique<TThreadedTimer>(own);
            TScrTimer timer(own);
            timer.SetEnabled(false);
            timer.SetInterval(25);
            timer.SetSkipWhenIdle(skip);
            timer.SetOnTimer([&](TScrTimer&) {
                // A tick that finds nothing new returns at once, as a frame does.
                const bool found = runs[skip].empty() || runs[skip].back().seen != events;
                runs[skip].push_back({own.Now(), events});
                if (found) own.Elapse(c.busy);
            });
            if (!c.sourceFirst) late = std::make_unique<TThreadedTimer>(own);
            TThreadedTimer& threaded = c.sourceFirst ? *early : *late;
            threaded.SetEnabled(false);
            if (c.threaded) {
                threaded.SetInterval(c.threaded);
                threaded.SetOnTimer([&](TThreadedTimer&) { source(); });
                threaded.SetEnabled(true);
            }
            if (c.message) own.StartTimer(c.message, source);
            timer.SetEnabled(true);
            own.AdvanceTo(1000);
            timer.SetEnabled(false);
            threaded.SetEnabled(false);
        }
        std::vector<Tick> expected;
        for (std::size_t i = 0; i < runs[0].size(); ++i)
            if (i == 0 || runs[0][i].seen != runs[0][i - 1].seen) expected.push_back(runs[0][i]);
        EXPECT_LT(expected.size(), runs[0].size());  // some moments were idle
        EXPECT_EQ(runs[1], expected);
    }
}

TEST_F(ScrTimerTest, NewIntervalWhileRunningTicksOnceAtOnce) {
    TScrTimer timer(loop);
    timer.SetInterval(100);
    timer.SetOnTimer(Note(ticks));
    loop.AdvanceTo(130);
    timer.SetInterval(50);
    loop.AdvanceTo(240);
    timer.SetInterval(50);
    loop.AdvanceTo(290);
    EXPECT_EQ(ticks, (Times{0, 100, 130, 180, 230, 280}));
}

TEST_F(ScrTimerTest, NewIntervalFromInsideTheTickTicksAgainWhenItReturns) {
    TScrTimer timer(loop);
    timer.SetInterval(100);
    timer.SetOnTimer([this](TScrTimer& self) {
        ticks.push_back(loop.Now());
        if (ticks.size() == 2) self.SetInterval(40);
    });
    loop.AdvanceTo(190);
    EXPECT_EQ(ticks, (Times{0, 100, 100, 140, 180}));
}

TEST_F(ScrTimerTest, WorkerStartsAtTheFirstEnablingOneStepBelowTheMainThread) {
    struct Case {
        TThreadPriority main;
        TThreadPriority worker;
    };
    const std::vector<Case> cases = {{tpNormal, tpLower}, {tpHighest, tpHigher}, {tpIdle, tpIdle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.main);
        HeadlessLoop own;
        own.SetMainThreadPriority(c.main);
        Times times;
        TScrTimer timer(own);
        own.AdvanceTo(100);
        EXPECT_EQ(own.PrioritiesSet(), std::vector<TThreadPriority>{});
        timer.SetOnTimer([&](TScrTimer&) { times.push_back(own.Now()); });
        own.AdvanceTo(200);
        timer.SetEnabled(false);
        own.AdvanceTo(300);
        timer.SetEnabled(true);
        own.AdvanceTo(400);
        EXPECT_EQ(own.PrioritiesSet(), std::vector<TThreadPriority>{c.worker});
        EXPECT_EQ(times, (Times{100, 300}));
    }
}

TEST_F(ScrTimerTest, IntervalBelowOneTicksEveryMillisecond) {
    for (const std::int32_t interval : {0, -5}) {
        SCOPED_TRACE(interval);
        HeadlessLoop own;
        Times times;
        TScrTimer timer(own);
        timer.SetInterval(interval);
        EXPECT_EQ(timer.Interval(), interval);
        timer.SetOnTimer([&](TScrTimer&) { times.push_back(own.Now()); });
        own.AdvanceTo(3);
        EXPECT_EQ(times, (Times{0, 1, 2, 3}));
    }
}

}  // namespace
}  // namespace saver
