// Decodes picture files on one worker thread, newest requests first, so that the render
// thread only turns finished surfaces into textures.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/sdl/Renderer.h"

namespace engine::sdl {

struct Decoded {
    SurfacePtr surface;  // null: the reason is in `why`
    std::string why;
};

class PictureDecoder {
  public:
    // Pictures larger than maxW x maxH (0: no limit) are refused, as the renderer would.
    PictureDecoder(int maxW, int maxH);
    // Waits for the decode under way; what was still queued is dropped.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Queues the files ahead of those already waiting; one asked before is not queued again.
    void ask(const std::vector<std::string>& files);
    // Whether the decode of a file asked for has finished.
    bool ready(const std::string& file) const;
    bool asked(const std::string& file) const;
    // The decode of the file: the worker's when it has it or is at it (waiting for it), else
    // decoded here at once.
    Decoded take(const std::string& file);
    // Drops a file's queued or finished decode; one under way is thrown away when it ends.
    void drop(const std::string& file);

  private:
    void run();
    Decoded decode(const std::string& file) const;

    const int maxW_, maxH_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::string> queue_;
    std::unordered_map<std::string, Decoded> finished_;
    std::string current_;  // under way; empty when idle
    bool dropCurrent_ = false, stop_ = false;
    std::thread worker_;
};

}  // namespace engine::sdl
