#include "app/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/thdtimer.h"
#include "ports/headless/headless_loop.h"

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
    timer.SetInterval(0);
    timer.SetOnTimer(Note(ticks));
    loop.AdvanceTo(5000);
    EXPECT_EQ(ticks, Times{});
    timer.SetInterval(300);
    loop.AdvanceTo(5700);
    EXPECT_EQ(ticks, (Times{5300, 5600}));
}

TEST_F(MessageTimerTest, ANewIntervalRestartsTheCount) {
    TTimer timer(loop);
    timer.SetInterval(250);
    timer.SetOnTimer(Note(ticks));
    loop.AdvanceTo(600);
    timer.SetInterval(100);
    loop.AdvanceTo(850);
    EXPECT_EQ(ticks, (Times{250, 500, 700, 800}));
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

}  // namespace
}  // namespace saver
