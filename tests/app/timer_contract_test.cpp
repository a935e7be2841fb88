// What every timer does, whichever kind: the message timer, the screen-saver timer
// and the threaded timer, in virtual time. Where the kinds differ (when the first
// tick comes after an enabling, where a handler's error goes) the kind says; each
// kind's own rules are tested in its own file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/scr_timer.h"
#include "app/thdtimer.h"
#include "app/timer.h"
#include "base/errors.h"
#include "ports/headless/headless_loop.h"

namespace saver {
namespace {

using Times = std::vector<Millis>;

// The first tick comes one Interval after the timer may tick.
struct MessageTimerKind {
    using Timer = TTimer;
    static Millis FirstTick(Millis interval) { return interval; }
    static constexpr bool kErrorEndsTheProgram = false;
};

// The first tick comes at once.
struct ScrTimerKind {
    using Timer = TScrTimer;
    static Millis FirstTick(Millis) { return 0; }
    static constexpr bool kErrorEndsTheProgram = false;
};

// The first tick comes after a full wait; a handler's error is unhandled on the worker.
struct ThreadedTimerKind {
    using Timer = TThreadedTimer;
    static Millis FirstTick(Millis interval) { return interval; }
    static constexpr bool kErrorEndsTheProgram = true;
};

template <class Kind>
class TimerContract : public ::testing::Test {
protected:
    using Timer = typename Kind::Timer;
    using Handler = typename Timer::TNotifyEvent;

    static void SetInterval(Timer& timer, Millis ms) { timer.SetInterval(static_cast<decltype(timer.Interval())>(ms)); }
    // A timer of interval ms that may tick from now on, noting its ticks in ticks.
    std::unique_ptr<Timer> Started(Millis ms) {
        auto timer = std::make_unique<Timer>(loop);
        timer->SetEnabled(false);
        SetInterval(*timer, ms);
        timer->SetOnTimer(Note());
        timer->SetEnabled(true);
        return timer;
    }
    Handler Note() {
        return [this](Timer&) {
            ticks.push_back(loop.Now());
            if (std::this_thread::get_id() != mainThread) ++offMain;
        };
    }
    // The ticks of quick handlers of a timer that may tick from `from`, up to `until`.
    static Times Expected(Millis from, Millis interval, Millis until) {
        Times times;
        for (Millis t = from + Kind::FirstTick(interval); t <= until; t += interval) times.push_back(t);
        return times;
    }
    static Times Joined(Times a, const Times& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    HeadlessLoop loop;
    Times ticks;
    int offMain = 0;
    const std::thread::id mainThread = std::this_thread::get_id();
};

using Kinds = ::testing::Types<MessageTimerKind, ScrTimerKind, ThreadedTimerKind>;
TYPED_TEST_SUITE(TimerContract, Kinds);

TYPED_TEST(TimerContract, IsEnabledEverySecondAndTicksOnceItHasAHandler) {
    typename TestFixture::Timer timer(this->loop);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(static_cast<Millis>(timer.Interval()), 1000);
    EXPECT_FALSE(timer.OnTimer());
    this->loop.AdvanceTo(250);
    EXPECT_EQ(this->ticks, Times{});
    timer.SetOnTimer(this->Note());
    this->loop.AdvanceTo(3300);
    EXPECT_EQ(this->ticks, this->Expected(250, 1000, 3300));
    EXPECT_EQ(this->offMain, 0);
}

// Disabled or without a handler, a timer does not tick; once it may again, it
// starts afresh (a worker that had gone on unseen would tick at 600, 700, ...).
TYPED_TEST(TimerContract, TicksOnTheMainThreadOnlyWhileEnabledWithAHandler) {
    using Timer = typename TestFixture::Timer;
    struct Case {
        const char* name;
        std::function<void(Timer&)> hold;
        std::function<void(Timer&, typename TestFixture::Handler)> release;
    };
    const Case cases[] = {
        {"disabled", [](Timer& t) { t.SetEnabled(false); },
         [](Timer& t, typename TestFixture::Handler) { t.SetEnabled(true); }},
        {"no handler", [](Timer& t) { t.SetOnTimer(nullptr); },
         [](Timer& t, typename TestFixture::Handler h) { t.SetOnTimer(std::move(h)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->ticks.clear();
        const Millis start = this->loop.Now();
        auto timer = this->Started(100);
        c.hold(*timer);
        this->loop.AdvanceTo(start + 530);
        EXPECT_EQ(this->ticks, Times{});
        c.release(*timer, this->Note());
        this->loop.AdvanceTo(start + 1010);
        c.hold(*timer);
        this->loop.AdvanceTo(start + 2000);
        EXPECT_EQ(this->ticks, this->Expected(start + 530, 100, start + 1010));
    }
    EXPECT_EQ(this->offMain, 0);
}

// Neither another handler nor the values it already has restart the count.
TYPED_TEST(TimerContract, AnotherHandlerAndTheSameValuesAgainKeepTheCount) {
    auto timer = this->Started(100);
    this->loop.AdvanceTo(250);
    timer->SetOnTimer(this->Note());
    timer->SetEnabled(true);
    this->SetInterval(*timer, 100);
    this->loop.AdvanceTo(560);
    EXPECT_EQ(this->ticks, this->Expected(0, 100, 560));
}

TYPED_TEST(TimerContract, AHandlerThatDisablesItsOwnTimerEndsItsTicksUntilEnabledAgain) {
    auto timer = this->Started(100);
    timer->SetOnTimer([this](typename TestFixture::Timer& self) {
        this->ticks.push_back(this->loop.Now());
        if (this->ticks.size() == 1) self.SetEnabled(false);
    });
    this->loop.AdvanceTo(550);
    const Times first = this->Expected(0, 100, 0 + TypeParam::FirstTick(100));
    EXPECT_EQ(this->ticks, first);
    timer->SetEnabled(true);
    this->loop.AdvanceTo(900);
    EXPECT_EQ(this->ticks, this->Joined(first, this->Expected(550, 100, 900)));
}

// A tick of the timer falls due at 200 while a message timer's handler keeps the
// main thread busy from 150 to 250 and then holds the timer: the tick is dropped,
// and the timer starts afresh once it may tick again.
TYPED_TEST(TimerContract, ATickOnItsWayIsDroppedWhenTheTimerIsHeld) {
    using Timer = typename TestFixture::Timer;
    struct Case {
        const char* name;
        std::function<void(Timer&)> inBusyHandler;
        std::function<void(Timer&, typename TestFixture::Handler)> at400;
        Millis startsAfresh;
    };
    const Case cases[] = {
        {"disabled, enabled again at 400", [](Timer& t) { t.SetEnabled(false); },
         [](Timer& t, typename TestFixture::Handler) { t.SetEnabled(true); }, 400},
        {"handler removed, back at 400", [](Timer& t) { t.SetOnTimer(nullptr); },
         [](Timer& t, typename TestFixture::Handler h) { t.SetOnTimer(std::move(h)); }, 400},
        {"disabled and enabled at once",
         [](Timer& t) {
             t.SetEnabled(false);
             t.SetEnabled(true);
         },
         [](Timer&, typename TestFixture::Handler) {}, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessLoop own;
        Times times;
        auto note = [&](Timer&) { times.push_back(own.Now()); };
        Timer timer(own);
        timer.SetEnabled(false);
        this->SetInterval(timer, 100);
        timer.SetOnTimer(note);
        timer.SetEnabled(true);
        unsigned busy = 0;
        busy = own.StartTimer(150, [&] {
            own.StopTimer(busy);
            own.Elapse(100);
            c.inBusyHandler(timer);
        });
        own.AdvanceTo(400);
        c.at400(timer, note);
        own.AdvanceTo(560);
        EXPECT_EQ(times, this->Joined(this->Expected(0, 100, 150), this->Expected(c.startsAfresh, 100, 560)));
    }
}

// The timer's tick falls due at 200; a message timer's handler at 150 keeps the main
// thread busy until 250 where the case says so. The loop and the other timer go on.
TYPED_TEST(TimerContract, DestructionNeverDeadlocksAndNoHandlerRunsAfterItBegan) {
    using Timer = typename TestFixture::Timer;
    enum When { BeforeTheLoopRan, WithoutAHandler, WhileItWaits, WhileDisabled, TickOnItsWay, InsideItsOwnTick };
    struct Case {
        const char* name;
        When when;
        Millis lastTickBefore;  // every quick tick before this moment came
    };
    const Case cases[] = {
        {"before the loop ran", BeforeTheLoopRan, 0},
        {"never given a handler", WithoutAHandler, 0},
        {"while it waits", WhileItWaits, 130},
        {"while disabled", WhileDisabled, 120},
        {"its tick on its way", TickOnItsWay, 150},
        {"from inside its own tick", InsideItsOwnTick, TypeParam::FirstTick(100) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessLoop own;
        Times times;
        Times busyTicks;
        auto timer = std::make_unique<Timer>(own);
        timer->SetEnabled(false);
        this->SetInterval(*timer, 100);
        if (c.when != WithoutAHandler)
            timer->SetOnTimer([&](Timer&) {
                times.push_back(own.Now());
                if (c.when == InsideItsOwnTick) timer.reset();
            });
        timer->SetEnabled(true);
        own.StartTimer(150, [&] {
            busyTicks.push_back(own.Now());
            if (c.when != TickOnItsWay || !timer) return;
            own.Elapse(100);
            timer.reset();
        });
        if (c.when == BeforeTheLoopRan) timer.reset();
        own.AdvanceTo(120);
        if (c.when == WhileDisabled) {
            timer->SetEnabled(false);
            own.AdvanceTo(125);
            timer.reset();
        }
        own.AdvanceTo(130);
        if (c.when == WhileItWaits || c.when == WithoutAHandler) timer.reset();
        EXPECT_TRUE(own.AdvanceTo(700));
        EXPECT_EQ(timer, nullptr);
        EXPECT_EQ(times, c.lastTickBefore == 0 ? Times{} : this->Expected(0, 100, c.lastTickBefore - 1));
        EXPECT_GE(busyTicks.size(), 4u);
    }
}

// The slow tick takes 350 ms: the ticks it held up come as one, and the rhythm goes
// on from there; no tick begins inside another.
TYPED_TEST(TimerContract, ASlowHandlerLeavesNoBacklogAndTicksNeverOverlap) {
    auto timer = this->Started(100);
    bool inside = false;
    int overlaps = 0;
    Millis slowEnd = 0;
    timer->SetOnTimer([&](typename TestFixture::Timer&) {
        if (inside) ++overlaps;
        inside = true;
        this->ticks.push_back(this->loop.Now());
        if (this->ticks.size() == 1) {
            this->loop.Elapse(350);
            slowEnd = this->loop.Now();
        }
        inside = false;
    });
    this->loop.AdvanceTo(1200);
    EXPECT_EQ(overlaps, 0);
    ASSERT_GE(this->ticks.size(), 5u);
    EXPECT_EQ(this->ticks[0], TypeParam::FirstTick(100));
    EXPECT_GE(this->ticks[1], slowEnd);
    EXPECT_LE(this->ticks[1], slowEnd + 100);
    for (size_t i = 2; i < this->ticks.size(); ++i) EXPECT_EQ(this->ticks[i] - this->ticks[i - 1], 100) << i;
}

// A handler's error never leaves through the loop: it goes to the error box and the
// timer goes on, or (a threaded timer's) it ends the program with the unhandled
// error's report.
TYPED_TEST(TimerContract, AHandlerErrorIsHandledByTheLoop) {
    auto timer = this->Started(100);
    timer->SetOnTimer([this](typename TestFixture::Timer&) {
        this->ticks.push_back(this->loop.Now());
        if (this->ticks.size() == 1) throw EConvertError(FormatMessage(msg::InvalidInteger, "abc"));
    });
    const std::vector<std::string> message = {"'abc' is not a valid integer value"};
    const Millis first = TypeParam::FirstTick(100);
    if (TypeParam::kErrorEndsTheProgram) {
        EXPECT_FALSE(this->loop.AdvanceTo(1000));
        EXPECT_TRUE(this->loop.Ended());
        EXPECT_EQ(this->loop.ExitCode(), 1);
        EXPECT_EQ(this->loop.Reports(), message);
        EXPECT_EQ(this->loop.ErrorsShown(), std::vector<std::string>{});
        EXPECT_EQ(this->loop.Now(), first);
        EXPECT_EQ(this->ticks, Times{first});
    } else {
        EXPECT_TRUE(this->loop.AdvanceTo(1000));
        EXPECT_FALSE(this->loop.Ended());
        EXPECT_EQ(this->loop.ErrorsShown(), message);
        EXPECT_EQ(this->ticks, this->Expected(0, 100, 1000));
    }
}

// Timers that fall due together and change each other: every run gives the same
// sequence of ticks, however worker threads are scheduled.
TYPED_TEST(TimerContract, RunsAreDeterministic) {
    using Timer = typename TestFixture::Timer;
    auto run = [] {
        HeadlessLoop own;
        std::vector<std::pair<int, Millis>> seen;
        std::vector<std::unique_ptr<Timer>> timers;
        const Millis intervals[] = {100, 100, 150, 300, 50};
        for (int i = 0; i < 5; ++i) {
            timers.push_back(std::make_unique<Timer>(own));
            TestFixture::SetInterval(*timers.back(), intervals[i]);
        }
        for (int i = 0; i < 5; ++i) {
            timers[i]->SetOnTimer([&, i](Timer& self) {
                seen.emplace_back(i, own.Now());
                Timer& next = *timers[(i + 1) % 5];
                if (seen.size() % 7 == 0) next.SetEnabled(!next.Enabled());
                if (seen.size() % 5 == 0) TestFixture::SetInterval(next, next.Interval() % 170 + 40);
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
