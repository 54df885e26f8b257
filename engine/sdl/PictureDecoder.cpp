// The picture store's decoding worker.
#include "engine/sdl/PictureDecoder.h"

#include <SDL.h>

#include <algorithm>

#include "engine/sdl/PictureCheck.h"

namespace engine::sdl {

PictureDecoder::PictureDecoder(int maxW, int maxH)
    : maxW_(maxW), maxH_(maxH), worker_([this] { run(); }) {}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

Decoded PictureDecoder::decode(const std::string& file) const {
    Decoded d;
    d.surface = DecodePicture(maxW_, maxH_, file, d.why);
    return d;
}

void PictureDecoder::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        current_ = std::move(queue_.front());
        queue_.pop_front();
        dropCurrent_ = false;
        lock.unlock();
        Decoded d = decode(current_);
        lock.lock();
        if (!dropCurrent_) finished_.emplace(current_, std::move(d));
        current_.clear();
        done_.notify_all();
    }
}

void PictureDecoder::ask(const std::vector<std::string>& files) {
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> fresh;
        for (const std::string& f : files) {
            const bool known = f == current_ || finished_.count(f) != 0 ||
                               std::find(fresh.begin(), fresh.end(), f) != fresh.end();
            if (known) continue;
            // Asked again: it moves up with the newest.
            std::erase(queue_, f);
            fresh.push_back(f);
        }
        if (fresh.empty()) return;
        queue_.insert(queue_.begin(), std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
    }
    wake_.notify_one();
}

bool PictureDecoder::ready(const std::string& file) const {
    std::lock_guard lock(mutex_);
    return finished_.count(file) != 0;
}

bool PictureDecoder::asked(const std::string& file) const {
    std::lock_guard lock(mutex_);
    return file == current_ || finished_.count(file) != 0 ||
           std::find(queue_.begin(), queue_.end(), file) != queue_.end();
}

Decoded PictureDecoder::take(const std::string& file) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return current_ != file; });
    if (auto it = finished_.find(file); it != finished_.end()) {
        Decoded d = std::move(it->second);
        finished_.erase(it);
        return d;
    }
    std::erase(queue_, file);
    lock.unlock();
    return decode(file);
}

void PictureDecoder::drop(const std::string& file) {
    std::lock_guard lock(mutex_);
    std::erase(queue_, file);
    finished_.erase(file);
    if (current_ == file) dropCurrent_ = true;
}

}  // namespace engine::sdl
