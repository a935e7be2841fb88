#include "app/thdtimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/headless/headless_loop.h"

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

TEST_F(ThreadedTimerTest, DefaultsAndTheFirstTickOneIntervalAfterTheHandlerCame) {
    TThreadedTimer timer(loop);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_FALSE(timer.OnTimer());
    EXPECT_EQ(timer.ThreadPriority(), tpNormal);

    loop.AdvanceTo(250);
    timer.SetOnTimer(Note(ticks));
    loop.AdvanceTo(3300);
    EXPECT_EQ(ticks, (Times{1250, 2250, 3250}));
}

TEST_F(ThreadedTimerTest, IntervalKeepsItsLow16Bits) {
    TThreadedTimer timer(loop);
    int computed = 70000;
    timer.SetInterval(computed);
    EXPECT_EQ(timer.Interval(), 4464);
    timer.SetOnTimer(Note(ticks));
    loop.AdvanceTo(9000);
    EXPECT_EQ(ticks, (Times{4464, 8928}));
}

// Any one of zero interval, no handler or disabled holds the timer; the tick after
// the missing piece arrives comes one full interval later.
TEST_F(ThreadedTimerTest, HeldUntilIntervalHandlerAndEnabledAllAllowIt) {
    struct Case {
        const char* name;
        std::function<void(TThreadedTimer&)> hold;
        std::function<void(TThreadedTimer&, TThreadedTimer::TNotifyEvent)> release;
    };
    const std::vector<Case> cases = {
        {"interval 0", [](TThreadedTimer& t) { t.SetInterval(0); },
         [](TThreadedTimer& t, TThreadedTimer::TNotifyEvent) { t.SetInterval(1000); }},
        {"no handler", [](TThreadedTimer& t) { t.SetOnTimer(nullptr); },
         [](TThreadedTimer& t, TThreadedTimer::TNotifyEvent h) { t.SetOnTimer(std::move(h)); }},
        {"disabled", [](TThreadedTimer& t) { t.SetEnabled(false); },
         [](TThreadedTimer& t, TThreadedTimer::TNotifyEvent) { t.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessLoop own;
        Times times;
        auto note = [&own, &times](TThreadedTimer&) { times.push_back(own.Now()); };
        TThreadedTimer timer(own);
        timer.SetOnTimer(note);
        c.hold(timer);
        own.AdvanceTo(5300);
        EXPECT_EQ(times, Times{});
        c.release(timer, note);
        own.AdvanceTo(7500);
        // A worker that had gone on ticking unseen would tick at 6000, 7000.
        EXPECT_EQ(times, (Times{6300, 7300}));
    }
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

TEST_F(ThreadedTimerTest, HandlerDisablesItsOwnTimerUntilEnabledAgain) {
    TThreadedTimer timer(loop);
    timer.SetOnTimer([this](TThreadedTimer& self) {
        ticks.push_back(loop.Now());
        self.SetEnabled(false);
    });
    loop.AdvanceTo(5500);
    EXPECT_EQ(ticks, Times{1000});
    timer.SetEnabled(true);
    loop.AdvanceTo(8000);
    EXPECT_EQ(ticks, (Times{1000, 6500}));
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

TEST_F(ThreadedTimerTest, ReEnablingStartsAFreshFullWaitAndRepeatedSettersDoNothing) {
    Times other;
    TThreadedTimer timer(loop);
    TThreadedTimer steady(loop);
    timer.SetOnTimer(Note(ticks));
    steady.SetOnTimer(Note(other));
    loop.AdvanceTo(700);
    timer.SetEnabled(false);
    steady.SetEnabled(true);
    steady.SetInterval(1000);
    loop.AdvanceTo(800);
    timer.SetEnabled(true);
    loop.AdvanceTo(2900);
    EXPECT_EQ(ticks, (Times{1800, 2800}));
    EXPECT_EQ(other, (Times{1000, 2000}));
}

// Timer a's handler keeps the main thread busy while b's tick falls due, then holds b.
TEST_F(ThreadedTimerTest, TickOnItsWayIsDroppedWhenTheTimerIsHeld) {
    struct Case {
        const char* name;
        std::function<void(TThreadedTimer&)> inHandler;
        Times expected;
    };
    const std::vector<Case> cases = {
        {"disabled", [](TThreadedTimer& b) { b.SetEnabled(false); }, Times{4200}},
        {"handler removed", [](TThreadedTimer& b) { b.SetOnTimer(nullptr); }, Times{}},
        {"disabled and enabled again", [](TThreadedTimer& b) {
             b.SetEnabled(false);
             b.SetEnabled(true);
         },
         Times{2700, 3900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessLoop own;
        Times times;
        TThreadedTimer a(own);
        TThreadedTimer b(own);
        b.SetInterval(1200);
        b.SetOnTimer([&](TThreadedTimer&) { times.push_back(own.Now()); });
        a.SetOnTimer([&](TThreadedTimer& self) {
            own.Elapse(500);
            c.inHandler(b);
            self.SetEnabled(false);
        });
        own.AdvanceTo(3000);
        if (!b.Enabled()) b.SetEnabled(true);
        own.AdvanceTo(4300);
        EXPECT_EQ(times, c.expected);
    }
}

// b falls due at 1200; a's handler at 1000 keeps the main thread busy past that.
TEST_F(ThreadedTimerTest, DestructionNeverDeadlocksAndNoHandlerRunsAfterItBegan) {
    enum When { BeforeTheWorkerRan, WhileItWaits, WhileHeld, TickInTheHandOver, InsideItsOwnTick };
    struct Case {
        const char* name;
        When when;
        Times expected;
    };
    const std::vector<Case> cases = {
        {"before the worker ran", BeforeTheWorkerRan, Times{}},
        {"while it waits", WhileItWaits, Times{}},
        {"while held", WhileHeld, Times{}},
        {"its tick waiting in the hand-over", TickInTheHandOver, Times{}},
        {"from inside its own tick", InsideItsOwnTick, Times{1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessLoop own;
        Times times;
        Times aTicks;
        auto b = std::make_unique<TThreadedTimer>(own);
        TThreadedTimer a(own);
        b->SetInterval(1200);
        b->SetEnabled(c.when != WhileHeld);
        b->SetOnTimer([&](TThreadedTimer&) {
            times.push_back(own.Now());
            if (c.when == InsideItsOwnTick) b.reset();
        });
        a.SetOnTimer([&](TThreadedTimer&) {
            aTicks.push_back(own.Now());
            if (c.when != TickInTheHandOver) return;
            own.Elapse(500);
            b.reset();
        });
        if (c.when == BeforeTheWorkerRan) b.reset();
        if (c.when == WhileItWaits || c.when == WhileHeld) {
            own.AdvanceTo(600);
            b.reset();
        }
        EXPECT_TRUE(own.AdvanceTo(3100));
        EXPECT_EQ(times, c.expected);
        EXPECT_EQ(b, nullptr);
        // The loop and the other timer go on.
        EXPECT_EQ(aTicks, c.when == TickInTheHandOver ? (Times{1000, 2500}) : (Times{1000, 2000, 3000}));
    }
}

TEST_F(ThreadedTimerTest, HandlerErrorEndsTheProgramWithTheUnhandledErrorReport) {
    TThreadedTimer timer(loop);
    timer.SetOnTimer([this](TThreadedTimer&) {
        ticks.push_back(loop.Now());
        throw EConvertError(FormatMessage(msg::InvalidInteger, "abc"));
    });
    EXPECT_FALSE(loop.AdvanceTo(5000));
    EXPECT_TRUE(loop.Ended());
    EXPECT_EQ(loop.ExitCode(), 1);
    EXPECT_EQ(loop.Reports(), std::vector<std::string>{"'abc' is not a valid integer value"});
    EXPECT_EQ(loop.ErrorsShown(), std::vector<std::string>{});
    EXPECT_EQ(loop.Now(), 1000);
    EXPECT_EQ(ticks, Times{1000});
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
    timer.SetThreadPriority(tpIdle);
    timer.SetOnTimer(Note(ticks));
    loop.AdvanceTo(10);
    timer.SetThreadPriority(tpHighest);
    EXPECT_EQ(timer.ThreadPriority(), tpHighest);
    loop.AdvanceTo(2500);
    EXPECT_EQ(loop.PrioritiesSet(), std::vector<TThreadPriority>{tpIdle});
    EXPECT_EQ(ticks, (Times{1000, 2000}));
}

// Timers that fall due together and change each other: every run gives the same
// sequence of ticks, however the worker threads are scheduled.
TEST_F(ThreadedTimerTest, RunsAreDeterministic) {
    auto run = [] {
        HeadlessLoop own;
        std::vector<std::pair<int, Millis>> seen;
        std::vector<std::unique_ptr<TThreadedTimer>> timers;
        const std::uint16_t intervals[] = {100, 100, 150, 300, 50};
        for (int i = 0; i < 5; ++i) {
            timers.push_back(std::make_unique<TThreadedTimer>(own));
            timers.back()->SetInterval(intervals[i]);
        }
        for (int i = 0; i < 5; ++i) {
            timers[i]->SetOnTimer([&, i](TThreadedTimer& self) {
                seen.emplace_back(i, own.Now());
                TThreadedTimer& next = *timers[(i + 1) % 5];
                if (seen.size() % 7 == 0) next.SetEnabled(!next.Enabled());
                if (seen.size() % 5 == 0) next.SetInterval(static_cast<std::uint16_t>(next.Interval() % 170 + 40));
                if (i == 3) own.Elapse(60);
                if (seen.size() % 11 == 0) {
                    self.SetEnabled(false);
                    self.SetEnabled(true);
                }
            });
        }
        own.AdvanceTo(3000);
        return seen;
    };
    const auto first = run();
    ASSERT_GT(first.size(), 40u);
    for (int i = 0; i < 25; ++i) ASSERT_EQ(run(), first) << "run " << i;
}

}  // namespace
}  // namespace saver
