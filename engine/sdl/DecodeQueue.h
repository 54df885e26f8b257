// Files decoded on a few worker threads, so the render thread only picks up what is done: the
// picture store's pictures and the mixer's effects. Whoever needs a result now takes it: a
// finished one is handed over, one under way is waited for, one still queued is decoded at
// once on the caller's thread.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

// Decoding workers for this machine: a few, leaving the render thread and the rest a core.
int DecodeWorkers();

template <class Result>
class DecodeQueue {
  public:
    using Decode = std::function<Result(const std::string& file)>;
    enum class Order { Newest, Oldest };  // which waiting file goes first

    // With no workers nothing is decoded ahead: every take() decodes.
    DecodeQueue(int workers, Order order, Decode decode)
        : order_(order), decode_(std::move(decode)) {
        for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { run(); });
    }
    // Waits for the decodes under way; what was still queued is dropped.
    ~DecodeQueue() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }
    DecodeQueue(const DecodeQueue&) = delete;
    DecodeQueue& operator=(const DecodeQueue&) = delete;

    // Queues the files (newest first: ahead of those waiting, in the order given); a file
    // already asked for is not queued again, though asked again it moves up with the newest.
    void ask(const std::vector<std::string>& files) {
        {
            std::lock_guard lock(mutex_);
            std::vector<std::string> fresh;
            for (const std::string& f : files) {
                if (underWay(f) || finished_.count(f) != 0 ||
                    std::find(fresh.begin(), fresh.end(), f) != fresh.end()) {
                    continue;
                }
                if (order_ == Order::Newest) {
                    std::erase(queue_, f);
                } else if (std::find(queue_.begin(), queue_.end(), f) != queue_.end()) {
                    continue;
                }
                fresh.push_back(f);
            }
            if (fresh.empty()) return;
            auto at = order_ == Order::Newest ? queue_.begin() : queue_.end();
            queue_.insert(at, std::make_move_iterator(fresh.begin()),
                          std::make_move_iterator(fresh.end()));
        }
        wake_.notify_all();
    }
    // Whether the decode of a file asked for has finished.
    bool ready(const std::string& file) const {
        std::lock_guard lock(mutex_);
        return finished_.count(file) != 0;
    }
    // Whether the file waits, is under way or is done.
    bool asked(const std::string& file) const {
        std::lock_guard lock(mutex_);
        return underWay(file) || finished_.count(file) != 0 ||
               std::find(queue_.begin(), queue_.end(), file) != queue_.end();
    }
    // The decode of the file, now: see the top of the file.
    Result take(const std::string& file) {
        std::unique_lock lock(mutex_);
        if (underWay(file)) {
            const auto start = std::chrono::steady_clock::now();
            done_.wait(lock, [&] { return !underWay(file); });
            waited_ += std::chrono::steady_clock::now() - start;
        }
        if (auto it = finished_.find(file); it != finished_.end()) {
            Result r = std::move(it->second);
            finished_.erase(it);
            return r;
        }
        std::erase(queue_, file);
        lock.unlock();
        return decode_(file);
    }
    // Hands a result the caller is done with to a worker to free: freeing a large buffer
    // costs time too.
    void discard(Result r) {
        if (workers_.empty()) return;
        {
            std::lock_guard lock(mutex_);
            trash_.push_back(std::move(r));
        }
        wake_.notify_one();
    }
    // Drops a file's queued or finished decode; one under way is thrown away when it ends.
    void drop(const std::string& file) {
        std::lock_guard lock(mutex_);
        std::erase(queue_, file);
        finished_.erase(file);
        for (Job& j : jobs_) j.dropped = j.dropped || j.file == file;
    }
    int workers() const { return static_cast<int>(workers_.size()); }
    // Real time take() has spent waiting for workers, over the queue's life.
    double waitedMs() const {
        std::lock_guard lock(mutex_);
        return std::chrono::duration<double, std::milli>(waited_).count();
    }

  private:
    struct Job {
        std::uint64_t id;
        std::string file;
        bool dropped = false;
    };

    bool underWay(const std::string& file) const {
        return std::any_of(jobs_.begin(), jobs_.end(),
                           [&](const Job& j) { return !j.dropped && j.file == file; });
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !queue_.empty() || !trash_.empty(); });
            if (stop_) return;
            if (!trash_.empty()) {
                std::vector<Result> trash = std::move(trash_);
                trash_.clear();
                lock.unlock();
                trash.clear();
                lock.lock();
                continue;
            }
            const std::uint64_t id = ++lastJob_;
            jobs_.push_back({id, std::move(queue_.front())});
            queue_.pop_front();
            const std::string file = jobs_.back().file;
            lock.unlock();
            Result r = decode_(file);
            lock.lock();
            auto job =
                std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.id == id; });
            if (!job->dropped) finished_.insert_or_assign(file, std::move(r));
            jobs_.erase(job);
            done_.notify_all();
        }
    }

    const Order order_;
    const Decode decode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::string> queue_;
    std::unordered_map<std::string, Result> finished_;
    std::vector<Job> jobs_;  // under way
    std::vector<Result> trash_;
    std::uint64_t lastJob_ = 0;
    std::chrono::steady_clock::duration waited_{};
    bool stop_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine::sdl
