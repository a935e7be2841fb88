#include "ports/headless/headless_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/scr_timer.h"
#include "app/thdtimer.h"
#include "app/timer.h"
#include "base/errors.h"

namespace saver {
namespace {

using Strings = std::vector<std::string>;

TEST(HeadlessLoopTest, PostedWorkRunsInOrderAndErrorsGoToTheErrorBox) {
    HeadlessLoop loop(500);
    Strings ran;
    loop.Post([&] { ran.push_back("a"); });
    loop.Post([&] {
        ran.push_back("b");
        throw EFOpenError(FormatMessage(msg::CannotOpenFile, "x.jpg"));
    });
    loop.Post([&] {
        ran.push_back("c");
        loop.Post([&] { ran.push_back("e"); });
    });
    loop.Post([&] { ran.push_back("d"); });
    EXPECT_EQ(ran, Strings{});
    EXPECT_TRUE(loop.AdvanceBy(0));
    EXPECT_EQ(ran, (Strings{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(loop.ErrorsShown(), Strings{"Cannot open file x.jpg"});
    EXPECT_EQ(loop.Now(), 500);
}

// Idle since a count: no event begun since, and no posted work waiting.
TEST(HeadlessLoopTest, IdleSinceSeesWaitingWorkAndEveryEventBegun) {
    HeadlessLoop loop;
    const std::uint64_t start = loop.EventsBegun();
    EXPECT_TRUE(loop.IdleSince(start));
    loop.Post([] {});
    EXPECT_FALSE(loop.IdleSince(start));  // waiting, not begun
    EXPECT_EQ(loop.EventsBegun(), start);
    loop.AdvanceBy(0);
    EXPECT_FALSE(loop.IdleSince(start));
    const std::uint64_t afterWork = loop.EventsBegun();
    EXPECT_EQ(afterWork, start + 1);
    EXPECT_TRUE(loop.IdleSince(afterWork));
    loop.StartTimer(100, [] {});
    loop.AdvanceBy(100);
    EXPECT_FALSE(loop.IdleSince(afterWork));  // a message timer's tick
    EXPECT_TRUE(loop.IdleSince(loop.EventsBegun()));
}

TEST(HeadlessLoopTest, QuitEndsTheRunAfterTheWorkInHand) {
    HeadlessLoop loop;
    Strings ran;
    TTimer timer(loop);
    timer.SetOnTimer([&](TTimer&) { ran.push_back("tick"); });
    loop.Post([&] { ran.push_back("a"); });
    loop.Post([&] { loop.Quit(); });
    loop.Post([&] { ran.push_back("after quit"); });
    EXPECT_FALSE(loop.AdvanceTo(5000));
    EXPECT_FALSE(loop.AdvanceTo(6000));
    EXPECT_EQ(ran, Strings{"a"});
    EXPECT_TRUE(loop.Ended());
    EXPECT_EQ(loop.ExitCode(), 0);
    EXPECT_EQ(loop.Now(), 0);
}

TEST(HeadlessLoopTest, EndProgramRecordsTheReportAndEndsWithExitCode1) {
    HeadlessLoop loop;
    loop.Post([&] { loop.EndProgram("Stream read error"); });
    EXPECT_FALSE(loop.AdvanceBy(10));
    EXPECT_EQ(loop.ExitCode(), 1);
    EXPECT_EQ(loop.Reports(), Strings{"Stream read error"});
}

// Checks tell the system's own error objects from anything else by the objects that
// the loop keeps beside the texts.
TEST(HeadlessLoopTest, ErrorObjectsComeWithTheirTextsShownAndReported) {
    HeadlessLoop loop;
    loop.Post([] { throw EConvertError(FormatMessage(msg::InvalidInteger, "x")); });
    loop.Post([] { throw std::length_error("vector"); });
    loop.Post([&] { loop.ShowError("plain text"); });
    TThreadedTimer timer(loop);
    timer.SetInterval(100);
    timer.SetOnTimer([](TThreadedTimer&) { throw EReadError(msg::StreamRead); });
    timer.SetEnabled(true);
    EXPECT_FALSE(loop.AdvanceTo(1000));
    EXPECT_EQ(loop.ErrorsShown(), (Strings{"'x' is not a valid integer value", "vector", "plain text"}));
    EXPECT_EQ(loop.Reports(), Strings{"Stream read error"});

    const std::vector<std::exception_ptr> objects = loop.ErrorObjects();
    ASSERT_EQ(objects.size(), 4u);
    auto kind = [](const std::exception_ptr& e) -> std::string {
        if (!e) return "none";
        try {
            std::rethrow_exception(e);
        } catch (const EConvertError&) {
            return "EConvertError";
        } catch (const EReadError&) {
            return "EReadError";
        } catch (const std::exception&) {
            return "other";
        }
    };
    EXPECT_EQ(kind(objects[0]), "EConvertError");
    EXPECT_EQ(kind(objects[1]), "other");
    EXPECT_EQ(kind(objects[2]), "none");
    EXPECT_EQ(kind(objects[3]), "EReadError");
}

TEST(HeadlessLoopTest, EveryTickAndPostedWorkRunsOnTheMainThread) {
    HeadlessLoop loop;
    const std::thread::id main = std::this_thread::get_id();
    int calls = 0;
    int elsewhere = 0;
    auto onMain = [&] {
        ++calls;
        if (std::this_thread::get_id() != main) ++elsewhere;
    };
    TThreadedTimer threaded(loop);
    TScrTimer scr(loop);
    TTimer message(loop);
    threaded.SetInterval(30);
    threaded.SetOnTimer([&](TThreadedTimer&) { onMain(); });
    scr.SetInterval(20);
    scr.SetOnTimer([&](TScrTimer&) { onMain(); });
    message.SetInterval(50);
    message.SetOnTimer([&](TTimer&) { onMain(); });
    std::thread worker = loop.StartWorker([&] { loop.Post(onMain); });
    loop.AdvanceTo(300);
    loop.JoinWorker(worker);
    EXPECT_EQ(calls, 10 + 16 + 6 + 1);
    EXPECT_EQ(elsewhere, 0);
}

TEST(HeadlessLoopTest, ElapseMovesTheClockAndRunsNothing) {
    HeadlessLoop loop;
    Strings ran;
    TTimer timer(loop);
    timer.SetInterval(100);
    timer.SetOnTimer([&](TTimer&) { ran.push_back("tick " + std::to_string(loop.Now())); });
    loop.Post([&] { ran.push_back("posted"); });
    loop.Elapse(250);
    EXPECT_EQ(loop.Now(), 250);
    EXPECT_EQ(ran, Strings{});
    EXPECT_TRUE(loop.AdvanceBy(0));
    EXPECT_EQ(ran, (Strings{"posted", "tick 250"}));
}

TEST(HeadlessLoopTest, AdvanceToRefusesToRunInsideWorkOfTheLoop) {
    HeadlessLoop loop;
    loop.Post([&] { loop.AdvanceBy(100); });
    EXPECT_TRUE(loop.AdvanceBy(10));
    EXPECT_EQ(loop.Now(), 10);
    ASSERT_EQ(loop.ErrorsShown().size(), 1u);
    EXPECT_NE(loop.ErrorsShown()[0].find("Elapse"), std::string::npos);
}

TEST(HeadlessLoopTest, NothingDueMovesTheClockToTheMoment) {
    HeadlessLoop loop(40);
    EXPECT_TRUE(loop.AdvanceTo(1040));
    EXPECT_EQ(loop.Now(), 1040);
    EXPECT_TRUE(loop.AdvanceTo(100));  // an earlier moment leaves the clock
    EXPECT_EQ(loop.Now(), 1040);
}

TEST(HeadlessLoopTest, NextDueIsTheMomentOfTheNextWorkAndNeverWithoutAny) {
    HeadlessLoop loop(1000);
    EXPECT_EQ(loop.NextDue(), kNever);
    loop.Post([] {});
    EXPECT_EQ(loop.NextDue(), 1000);  // waiting work is due now
    EXPECT_TRUE(loop.AdvanceBy(0));
    TTimer message(loop);
    message.SetInterval(300);
    message.SetOnTimer([](TTimer&) {});
    message.SetEnabled(true);
    EXPECT_EQ(loop.NextDue(), 1300);
    TScrTimer frames(loop);
    frames.SetInterval(25);
    frames.SetOnTimer([](TScrTimer&) {});
    frames.SetEnabled(true);
    EXPECT_EQ(loop.NextDue(), 1000);  // the worker's first tick, handed over at once
    EXPECT_TRUE(loop.AdvanceBy(0));
    EXPECT_EQ(loop.NextDue(), 1025);  // the worker sleeps on the virtual clock until then
    frames.SetEnabled(false);
    EXPECT_EQ(loop.NextDue(), 1300);
    message.SetEnabled(false);
    EXPECT_EQ(loop.NextDue(), kNever);
    loop.Post([] {});
    loop.Quit();
    EXPECT_EQ(loop.NextDue(), kNever);  // an ended program runs nothing more
}

// A driver that sleeps from one due moment to the next sees what one AdvanceTo runs.
TEST(HeadlessLoopTest, FollowingNextDueRunsWhatAdvanceToRuns) {
    auto ticks = [](bool stepwise) {
        HeadlessLoop loop;
        Strings ran;
        TScrTimer frames(loop);
        frames.SetInterval(25);
        frames.SetOnTimer([&](TScrTimer&) { ran.push_back("frame " + std::to_string(loop.Now())); });
        TTimer message(loop);
        message.SetInterval(70);
        message.SetOnTimer([&](TTimer&) {
            ran.push_back("message " + std::to_string(loop.Now()));
            frames.SetInterval(frames.Interval() == 25 ? 40 : 25);
        });
        frames.SetEnabled(true);
        message.SetEnabled(true);
        if (!stepwise) {
            EXPECT_TRUE(loop.AdvanceTo(400));
        } else {
            for (Millis due = loop.NextDue(); due <= 400; due = loop.NextDue()) EXPECT_TRUE(loop.AdvanceTo(due));
            EXPECT_TRUE(loop.AdvanceTo(400));
        }
        frames.SetEnabled(false);
        return ran;
    };
    const Strings once = ticks(false);
    EXPECT_GT(once.size(), 16u);
    EXPECT_EQ(ticks(true), once);
}

TEST(ErrorMessageTest, MessageOfEveryKindOfError) {
    auto of = [](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            return MessageOf(std::current_exception());
        }
    };
    EXPECT_EQ(of(EReadError(msg::StreamRead)), "Stream read error");
    EXPECT_EQ(of(std::runtime_error("plain")), "plain");
    EXPECT_EQ(of(42), "Unknown error");
}

}  // namespace
}  // namespace saver
