/*
 * Runs the program's entry function against a recording application and an in-memory mutex space,
 * and compares the exact sequence of steps. The recorder turns each call into a string, can throw
 * at a chosen step, and can run a callback inside its loop. That callback lets one test start a
 * second program run while the first is still going, all on one thread. The mutex space is what
 * the runs share, so a test can see who holds the saver's name during and after a run.
 */
#include "framework/program_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.h"
#include "ports/headless/memory_mutex.h"

namespace saver {
namespace {

using Calls = std::vector<std::string>;

// An application that records what the entry asks of it, and what the mutex space
// looked like while its loop ran.
class RecordingApplication : public ProgramApplication {
public:
    // Keeps only a reference, so the space must outlive the application.
    explicit RecordingApplication(MemoryMutexSpace& space) : space_(space) {}

    void Initialize() override { Step("initialize"); }
    // Any class other than the first two is recorded as the saver form.
    void CreateForm(FormClass form) override {
        Step(form == FormClass::TConfigForm    ? "create TConfigForm"
             : form == FormClass::TPreviewForm ? "create TPreviewForm"
                                               : "create TSaverForm");
    }
    // Ownership is read before duringRun is called, so the recorded name tells the state at the
    // loop's start, whatever the callback does later.
    void Run() override {
        Step(space_.Owned(kSaverMutexName) ? "run (mutex owned)" : "run");
        if (duringRun) duringRun();
    }
    // Writes to calls directly instead of through Step, so reporting an error cannot itself throw.
    void ShowException(const std::exception& error) override { calls.push_back(std::string("error: ") + error.what()); }

    // Records first and throws afterwards, so the failing step is still in the list, just before
    // its error.
    void Step(const std::string& name) {
        calls.push_back(name);
        if (name == failAt) throw EFOpenError("Cannot open file form");
    }

    Calls calls;
    // Must equal the recorded name in full: to fail in the loop of a /s run it has to be "run
    // (mutex owned)".
    std::string failAt;
    std::function<void()> duringRun;

private:
    MemoryMutexSpace& space_;
};

// The two sequences differ in the saver form and in the mutex: a run with any other argument
// reaches its loop with the name unowned.
TEST(ProgramMain, CreatesTheFormsInOrderAndTheSaverFormOnlyForExactlySlashS) {
    const Calls withSaver{"initialize", "create TConfigForm", "create TPreviewForm", "create TSaverForm",
                          "run (mutex owned)"};
    const Calls withoutSaver{"initialize", "create TConfigForm", "create TPreviewForm", "run"};
    const struct {
        const char* argument;
        Calls calls;
    } cases[] = {
        {"/s", withSaver},   {"/S", withoutSaver}, {"-s", withoutSaver}, {"/sx", withoutSaver},
        {"s", withoutSaver}, {"", withoutSaver},   {"/p", withoutSaver}, {"/c:1234", withoutSaver},
    };
    for (const auto& c : cases) {
        // A fresh space for each row, so a mutex left behind by one cannot affect the next.
        MemoryMutexSpace space;
        MemoryMutex mutex(space);
        RecordingApplication app(space);
        EXPECT_EQ(ProgramMain(app, mutex, c.argument), 0);
        EXPECT_EQ(app.calls, c.calls) << c.argument;
        // The mutex object is still alive here, so the name is gone because ProgramMain gave it
        // up, not because of a destructor.
        EXPECT_FALSE(space.Exists(kSaverMutexName)) << c.argument;
    }
}

TEST(ProgramMain, ASecondSaverRunEndsBeforeItsLoopAndTheFirstKeepsTheMutex) {
    MemoryMutexSpace space;
    MemoryMutex firstMutex(space);
    RecordingApplication first(space);
    Calls second;
    first.duringRun = [&] {
        MemoryMutex mutex(space);
        RecordingApplication app(space);
        EXPECT_EQ(ProgramMain(app, mutex, "/s"), 0);
        // Copied out because app is destroyed when the callback returns.
        second = app.calls;
        // The second run has ended by now, and must not have taken the first one's ownership with
        // it.
        EXPECT_TRUE(space.Owned(kSaverMutexName));
    };
    EXPECT_EQ(ProgramMain(first, firstMutex, "/s"), 0);
    // The second run stops after the preview form, with neither a saver form nor a loop, and no
    // error is recorded.
    EXPECT_EQ(second, (Calls{"initialize", "create TConfigForm", "create TPreviewForm"}));
    EXPECT_FALSE(space.Exists(kSaverMutexName));
}

// A saver started from within the configuration's loop still gets the mutex, as the outer run
// never made it.
TEST(ProgramMain, OtherRunsNeitherMakeNorMindTheMutex) {
    MemoryMutexSpace space;
    MemoryMutex firstMutex(space);
    RecordingApplication config(space);
    Calls saver;
    config.duringRun = [&] {
        EXPECT_FALSE(space.Exists(kSaverMutexName));
        MemoryMutex mutex(space);
        RecordingApplication app(space);
        ProgramMain(app, mutex, "/s");
        saver = app.calls;
    };
    ProgramMain(config, firstMutex, "/c");
    EXPECT_EQ(saver.back(), "run (mutex owned)");
    // A preview while a saver runs still runs.
    MemoryMutex saverMutex(space);
    // Stands for a running saver and keeps the name for the rest of the test, so "owned" in the
    // last check refers to this mutex and not to one made by the preview.
    saverMutex.Create(kSaverMutexName);
    MemoryMutex mutex(space);
    RecordingApplication preview(space);
    ProgramMain(preview, mutex, "/p");
    EXPECT_EQ(preview.calls.back(), "run (mutex owned)");
}

// Nothing follows the failing step except its error, and the exit code stays 0.
TEST(ProgramMain, AnErrorGoesToTheErrorBoxAndTheRunStillEndsWithZero) {
    const struct {
        const char* failAt;
        Calls calls;
    } cases[] = {
        {"initialize", {"initialize", "error: Cannot open file form"}},
        {"create TPreviewForm",
         {"initialize", "create TConfigForm", "create TPreviewForm", "error: Cannot open file form"}},
        {"create TSaverForm",
         {"initialize", "create TConfigForm", "create TPreviewForm", "create TSaverForm",
          "error: Cannot open file form"}},
        {"run (mutex owned)",
         {"initialize", "create TConfigForm", "create TPreviewForm", "create TSaverForm", "run (mutex owned)",
          "error: Cannot open file form"}},
    };
    for (const auto& c : cases) {
        MemoryMutexSpace space;
        MemoryMutex mutex(space);
        RecordingApplication app(space);
        app.failAt = c.failAt;
        EXPECT_EQ(ProgramMain(app, mutex, "/s"), 0);
        EXPECT_EQ(app.calls, c.calls) << c.failAt;
        // Holds for the last row too, where the error leaves the loop while the mutex is owned.
        EXPECT_FALSE(space.Exists(kSaverMutexName)) << c.failAt;
    }
}

}  // namespace
}  // namespace saver
