#include "app/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/thdtimer.h"
#include "base/errors.h"
#include "platform/headless/headless_loop.h"

namespace saver {
namespace {

using Times = std::vector<Millis>;

class MessageTimerTest : public ::testing::Test {
protected:
    TTimer::TNotifyEvent Note(Times& times) {
        return [this, &times](TTimer&) { times.push_back(loop.Now()); };
    }

    HeadlessLoop loop;
    Times ticks;
};

TEST_F(MessageTimerTest, DoesNotRunWhileItsIntervalIsZero) {
    TTimer timer(loop);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    timer.SetInterval(0);
    timer.SetOnTimer(Note(ticks));
    loop.AdvanceTo(5000);
    EXPECT_EQ(ticks, Times{});
    timer.SetInterval(300);
    loop.AdvanceTo(5700);
    EXPECT_EQ(ticks, (Times{5300, 5600}));
}

TEST_F(MessageTimerTest, TicksEveryIntervalAndAChangeRestartsTheCount) {
    TTimer timer(loop);
    timer.SetInterval(250);
    timer.SetOnTimer(Note(ticks));
    loop.AdvanceTo(600);
    timer.SetInterval(100);
    loop.AdvanceTo(720);
    timer.SetOnTimer(Note(ticks));  // another handler keeps the count
    loop.AdvanceTo(850);
    timer.SetEnabled(false);
    loop.AdvanceTo(1000);
    timer.SetEnabled(true);
    loop.AdvanceTo(1150);
    EXPECT_EQ(ticks, (Times{250, 500, 700, 800, 1100}));
}

TEST_F(MessageTimerTest, PeriodKeepsToTheSystemMinimum) {
    TTimer timer(loop);
    timer.SetInterval(1);
    timer.SetOnTimer(Note(ticks));
    loop.AdvanceTo(35);
    EXPECT_EQ(ticks, (Times{10, 20, 30}));
}

TEST_F(MessageTimerTest, BusyMainThreadDelaysATickWithoutABacklog) {
    TTimer timer(loop);
    TThreadedTimer slow(loop);
    timer.SetInterval(100);
    timer.SetOnTimer(Note(ticks));
    slow.SetInterval(250);
    slow.SetOnTimer([this](TThreadedTimer& self) {
        loop.Elapse(300);
        self.SetEnabled(false);
    });
    loop.AdvanceTo(760);
    EXPECT_EQ(ticks, (Times{100, 200, 550, 650, 750}));
}

TEST_F(MessageTimerTest, HandlerErrorGoesToTheErrorBoxAndTheTimerGoesOn) {
    TTimer timer(loop);
    timer.SetInterval(100);
    timer.SetOnTimer([this](TTimer&) {
        ticks.push_back(loop.Now());
        if (ticks.size() == 2) throw EConvertError(FormatMessage(msg::InvalidInteger, ""));
    });
    EXPECT_TRUE(loop.AdvanceTo(350));
    EXPECT_EQ(ticks, (Times{100, 200, 300}));
    EXPECT_EQ(loop.ErrorsShown(), std::vector<std::string>{"'' is not a valid integer value"});
}

TEST_F(MessageTimerTest, HandlerThatDisablesOrDestroysItsTimerEndsItsTicks) {
    TTimer timer(loop);
    timer.SetInterval(100);
    timer.SetOnTimer([this](TTimer& self) {
        ticks.push_back(loop.Now());
        self.SetEnabled(false);
    });
    Times other;
    auto owned = std::make_unique<TTimer>(loop);
    owned->SetInterval(150);
    owned->SetOnTimer([&](TTimer&) {
        other.push_back(loop.Now());
        owned.reset();
    });
    loop.AdvanceTo(1000);
    EXPECT_EQ(ticks, Times{100});
    EXPECT_EQ(other, Times{150});
    EXPECT_EQ(owned, nullptr);
}

}  // namespace
}  // namespace saver
