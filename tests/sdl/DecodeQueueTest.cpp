// The decoding workers behind the picture store and the mixer: what a take() gets while a
// file waits, is under way or is done, workers side by side, and an end with work left.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/DecodeQueue.h"

namespace engine::sdl {
namespace {

using namespace std::chrono_literals;
using Queue = DecodeQueue<std::string>;

// A decode that holds each file until it is let go, and says which thread did what.
class Gate {
  public:
    // The decode handed to the queue points back at this Gate, so the Gate must outlive the queue.
    // Each test declares it first for that reason.
    Queue::Decode decode() {
        return [this](const std::string& file) {
            // The lock covers the counting, and the wait below gives it up while a file is held.
            // Without that a second worker could not enter and the peak would stay at 1.
            std::unique_lock lock(mutex_);
            started_.push_back(file);
            ++running_;
            peak_ = std::max(peak_, running_);
            changed_.notify_all();
            const bool here = std::this_thread::get_id() == caller_;
            // On the thread that built the Gate this returns at once, since the test itself would
            // otherwise block with nobody left to open the file. Workers wait for their file, at
            // most ten seconds, so a failing test ends instead of hanging.
            changed_.wait_for(lock, 10s, [&] { return here || open_.count(file) != 0; });
            --running_;
            return file + (here ? " by the caller" : " by a worker");
        };
    }
    // An opened name stays open: a decode that starts later passes without waiting, and two
    // decodes of the same name are let go together.
    void open(const std::string& file) {
        std::lock_guard lock(mutex_);
        open_[file] = true;
        // Workers held on different files and a test in started() share one condition, so all of
        // them are woken and look again.
        changed_.notify_all();
    }
    // Waits until `n` decodes have started; false after seconds.
    bool started(std::size_t n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return started_.size() >= n; });
    }
    std::vector<std::string> order() {
        std::lock_guard lock(mutex_);
        return started_;
    }
    int peak() {
        std::lock_guard lock(mutex_);
        return peak_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, bool> open_;
    std::vector<std::string> started_;
    int running_ = 0, peak_ = 0;
    // Taken when the Gate is built, so it has to be built on the test's own thread for "by the
    // caller" to mean anything.
    const std::thread::id caller_ = std::this_thread::get_id();
};

TEST(DecodeQueueTest, ATakeGetsTheWorkersDecodeOrDecodesAtOnce) {
    Gate gate;
    Queue queue(1, Queue::Order::Oldest, gate.decode());
    // The single worker takes the first file and stays held on it, which leaves "waiting" in the
    // queue for certain.
    queue.ask({"under way", "waiting"});
    ASSERT_TRUE(gate.started(1));
    EXPECT_TRUE(queue.asked("waiting"));
    EXPECT_FALSE(queue.ready("under way"));
    // The worker is held on the first: the second is decoded here, without waiting for it.
    EXPECT_EQ(queue.take("waiting"), "waiting by the caller");
    EXPECT_FALSE(queue.asked("waiting")) << "taken, it is not decoded again";
    // This take blocks, so it runs on a thread of its own. A decode on that thread would also read
    // "by a worker"; the order checked at the end, with each file once, rules that out.
    auto underWay = std::async(std::launch::async, [&] { return queue.take("under way"); });
    EXPECT_EQ(underWay.wait_for(50ms), std::future_status::timeout)
        << "one under way is waited for";
    gate.open("under way");
    EXPECT_EQ(underWay.get(), "under way by a worker");
    EXPECT_GT(queue.waitedMs(), 0);
    EXPECT_EQ(gate.order(), (std::vector<std::string>{"under way", "waiting"}));
}

TEST(DecodeQueueTest, WaitingFilesGoNewestOrOldestFirst) {
    struct Case {
        Queue::Order order;
        std::vector<std::string> started;
    };
    // With Newest a later ask goes ahead as a block in its own order, and "a" moves up with it: a,
    // b becomes c, d, a, b. With Oldest the repeated "a" keeps its first place.
    for (const Case& c : {Case{Queue::Order::Newest, {"first", "c", "d", "a", "b"}},
                          Case{Queue::Order::Oldest, {"first", "a", "b", "c", "d"}}}) {
        Gate gate;
        Queue queue(1, c.order, gate.decode());
        // Holding the only worker here lets both later asks line up before the next file is
        // chosen.
        queue.ask({"first"});
        ASSERT_TRUE(gate.started(1));
        queue.ask({"a", "b"});
        queue.ask({"c", "d", "a"});  // "a" asked again
        for (const char* f : {"first", "a", "b", "c", "d"}) gate.open(f);
        ASSERT_TRUE(gate.started(5));
        EXPECT_EQ(gate.order(), c.started);
    }
}

TEST(DecodeQueueTest, WorkersDecodeSideBySide) {
    Gate gate;
    Queue queue(3, Queue::Order::Newest, gate.decode());
    queue.ask({"a", "b", "c"});
    // No file has been opened yet, so a third start means the other two are still held.
    ASSERT_TRUE(gate.started(3)) << "three workers, three decodes at once";
    EXPECT_EQ(gate.peak(), 3);
    for (const char* f : {"a", "b", "c"}) gate.open(f);
    for (const char* f : {"a", "b", "c"}) EXPECT_EQ(queue.take(f), std::string(f) + " by a worker");
}

TEST(DecodeQueueTest, ADecodeDroppedUnderWayIsThrownAwayAndAskedAnew) {
    Gate gate;
    Queue queue(2, Queue::Order::Newest, gate.decode());
    queue.ask({"file"});
    ASSERT_TRUE(gate.started(1));
    // The held worker cannot be interrupted, so the queue forgets the name at once and has to
    // ignore the result when it comes.
    queue.drop("file");  // the file was rewritten while it was read
    EXPECT_FALSE(queue.asked("file"));
    queue.ask({"file"});
    // Two workers are needed: one is still held on the dropped read while the other starts the new
    // one.
    ASSERT_TRUE(gate.started(2)) << "the new read does not wait for the old one";
    gate.open("file");
    EXPECT_EQ(queue.take("file"), "file by a worker");
    EXPECT_FALSE(queue.asked("file")) << "the old read's result was not kept";
}

TEST(DecodeQueueTest, EndsCleanlyWithWorkWaitingUnderWayAndDiscarded) {
    std::atomic<int> decoded{0};
    // With no workers the take of "f0" has to decode on this thread. The queue goes out of scope
    // in each round, with up to 39 files still waiting.
    for (int workers : {0, 1, 4}) {
        Queue queue(workers, Queue::Order::Newest, [&](const std::string& f) {
            std::this_thread::sleep_for(1ms);
            ++decoded;
            return f;
        });
        std::vector<std::string> files;
        for (int i = 0; i < 40; ++i) files.push_back("f" + std::to_string(i));
        queue.ask(files);
        // The taken value is handed back to the queue to be freed.
        queue.discard(queue.take("f0"));
        queue.discard("left for a worker to free");
    }
    // The count runs over all three rounds, and 120 would mean that every file was decoded.
    EXPECT_LT(decoded.load(), 3 * 40) << "what still waited was not decoded at the end";
}

}  // namespace
}  // namespace engine::sdl
