// The queue behind a real loop's posted work: when it wakes the main thread, and that
// nothing posted is lost or run twice.
#include "runtime/posted_queue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ports/headless/headless_loop.h"

namespace saver {
namespace {

class Note final : public PostedWork {
public:
    explicit Note(std::function<void()> run) : run_(std::move(run)) {}
    void Run() override { run_(); }

private:
    std::function<void()> run_;
};

// The main thread's side, one thread alone: what ran, and how often the queue woke it.
class PostedQueueTest : public testing::Test {
protected:
    void Post(const std::string& name, std::function<void()> then = {}) {
        queue.Push(std::make_shared<Note>([this, name, then] {
                       ran.push_back(name);
                       if (then) then();
                   }),
                   [this] { ++wakes; });
    }
    void RunAll(bool stop = false) {
        queue.RunAll(loop, [stop] { return stop; });
    }

    HeadlessLoop loop;
    PostedQueue queue;
    std::vector<std::string> ran;
    int wakes = 0;
};

TEST_F(PostedQueueTest, WakesOnceForWhatIsPostedTogetherAndAgainForWhatComesDuringARun) {
    Post("a");
    Post("b", [&] {
        // Posted while a piece of work runs: that work may be inside a loop of its
        // own, which only a wake reaches. The run goes on to take it too.
        Post("c");
        EXPECT_EQ(wakes, 2);
    });
    EXPECT_EQ(wakes, 1);
    RunAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(wakes, 2);

    // The wake that finds nothing left costs nothing and keeps the next one.
    RunAll();
    Post("d");
    EXPECT_EQ(wakes, 3);
    RunAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(PostedQueueTest, AStoppedRunLeavesTheRestToTheNextWake) {
    for (const char* name : {"a", "b", "c"}) Post(name);
    RunAll(true);
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    Post("d");
    EXPECT_EQ(wakes, 2);
    RunAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// Workers post while the main thread runs the queue at each wake: every piece of work
// runs once, and the last is not left waiting for a wake that never comes (the test
// would hang).
TEST(PostedQueueStress, WorkersPostingAtOnceLoseNothing) {
    HeadlessLoop loop;
    PostedQueue queue;
    constexpr int kWorkers = 4, kEach = 2000;
    std::mutex mutex;
    std::condition_variable woken;
    int wakes = 0;
    const auto wake = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        ++wakes;
        woken.notify_one();
    };
    std::vector<int> runs(kWorkers * kEach, 0);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i) {
                int& slot = runs[size_t(w * kEach + i)];
                queue.Push(std::make_shared<Note>([&slot] { ++slot; }), wake);
            }
        });

    int ran = 0, handled = 0;
    while (ran < kWorkers * kEach) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            woken.wait(lock, [&] { return wakes > handled; });
            handled = wakes;
        }
        queue.RunAll(loop, [] { return false; });
        ran = 0;
        for (const int r : runs) ran += r > 0;
    }
    for (auto& worker : workers) worker.join();
    for (const int r : runs) EXPECT_EQ(r, 1);
}

}  // namespace
}  // namespace saver
