// Whole-file reads and writes that a full disk, a kill, a second process or an odd file (a
// FIFO, a device, a huge file) cannot turn into a lost picture, a broken file or a hang.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How a finished file takes its name.
enum class Placing {
    Replace,  // over an existing file of that name, in one step
    KeepOld,  // never over an existing file: "name.png", else "name-2.png", "name-3.png", ...
};

struct WriteOutcome {
    std::filesystem::path file;  // where the bytes now are (empty on failure)
    std::string error;           // what failed; empty on success
    explicit operator bool() const { return error.empty(); }
};

// Writes the bytes into a new temporary file of the target's folder, checks every write,
// syncs, checks the size, then gives it its final name and syncs the folder. On failure no
// file of the target's name has changed and the temporary file is gone.
WriteOutcome WriteWholeFile(const std::filesystem::path& target, std::string_view bytes,
                            Placing placing = Placing::Replace);

// Whether a file name is one of the writer's temporary files (".medplay-PID-N.tmp").
bool IsOwnTemporary(std::string_view fileName);
// Removes the writer's temporary files that a killed writer left in the folder: those whose
// process is gone, and any older than an hour. Answers how many went.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

// Text files are read whole up to this size.
inline constexpr std::size_t kTextFileCap = 4u << 20;

// A regular file's bytes, at most `cap` of them. A FIFO, a device, a folder or a longer file
// gives none, with the reason in `why`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file,
                                         std::size_t cap = kTextFileCap,
                                         std::string* why = nullptr);

// The calls through which the writer reaches the disk. Tests replace them to make writes
// short or failing; empty members use the system's own.
struct DiskCalls {
    // Like write(2): the bytes taken, or -1 with errno set.
    std::function<long(int fd, const void* data, std::size_t size)> write;
    // Like fsync(2), for files and folders.
    std::function<int(int fd)> fsync;
};

// Puts the calls in force for its lifetime, process-wide (tests only; not while a write runs).
class ScopedDiskCalls {
  public:
    explicit ScopedDiskCalls(DiskCalls calls);
    ~ScopedDiskCalls();
    ScopedDiskCalls(const ScopedDiskCalls&) = delete;
    ScopedDiskCalls& operator=(const ScopedDiskCalls&) = delete;

  private:
    DiskCalls previous_;
};

}  // namespace engine
