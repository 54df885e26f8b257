// The checked writer and reader on POSIX calls: O_EXCL temporary files, fsync, renameat2.
#include "engine/FileIo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Writes files so that a reader finds the old content or the whole new one, and reads them with a
// size limit. A write goes to a temporary file in the target's own folder, is synced and checked,
// and only then gets its final name by a rename or a hard link. The temporary name carries the
// process id, from which the cleanup tells whether its writer is still running. Writes and syncs
// pass through one process-wide table of calls that a scoped object can swap.
constexpr std::string_view kTempPrefix = ".medplay-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr int kMaxNameTries = 10000;
// A process id can be taken over by an unrelated process, which would keep a leftover for ever;
// past this age the file goes whoever holds the id.
constexpr auto kStaleAge = std::chrono::hours(1);

// Built on first use. Swapping its content is not locked against a write on another thread.
DiskCalls& Calls() {
    static DiskCalls calls;
    return calls;
}

long DiskWrite(int fd, const void* data, std::size_t size) {
    const DiskCalls& c = Calls();
    return c.write ? c.write(fd, data, size) : static_cast<long>(::write(fd, data, size));
}

int DiskSync(int fd) {
    const DiskCalls& c = Calls();
    return c.fsync ? c.fsync(fd) : ::fsync(fd);
}

std::string Reason(const std::string& what, int err) {
    return what + ": " + std::error_code(err, std::generic_category()).message();
}

// Closes on every way out.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, answering close's own verdict (a late write error shows here).
    int close() {
        const int rc = ::close(fd_);
        // Keeps the destructor from closing the number a second time, when it may already belong
        // to another open file.
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

// The name that the k-th clash gives: "a.png", "a-2.png", "a-3.png", ...
std::string Candidate(const fs::path& name, int k) {
    if (k == 1) return name.string();
    // Only the last extension moves behind the number: "a.tar.gz" becomes "a.tar-2.gz", and
    // ".png", which is all stem, becomes ".png-2".
    return name.stem().string() + "-" + std::to_string(k) + name.extension().string();
}

// Errors that mean the call or its flag is not available here, as opposed to a rename that really
// failed.
bool Unsupported(int err) {
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
}

// Gives the temporary file a name no file has yet; the name taken, or the error.
WriteOutcome PlaceNew(int dir, const std::string& temp, const fs::path& folder,
                      const fs::path& name) {
    // Once the rename flag is found unsupported it stays off for the remaining candidates.
    bool noReplace = true;
    for (int k = 1; k <= kMaxNameTries; ++k) {
        const std::string cand = Candidate(name, k);
        if (noReplace) {
            if (::renameat2(dir, temp.c_str(), dir, cand.c_str(), RENAME_NOREPLACE) == 0) {
                return {folder / cand, {}};
            }
            // The name is taken. Trying the rename itself, with no check beforehand, leaves no gap
            // in which another process could take the name.
            if (errno == EEXIST) continue;
            if (!Unsupported(errno)) return {{}, Reason("cannot name " + cand, errno)};
            noReplace = false;  // a file system without it: a hard link never replaces either
        }
        // The link gives the file a second name, and dropping the temporary one then leaves just
        // the final name.
        if (::linkat(dir, temp.c_str(), dir, cand.c_str(), 0) == 0) {
            ::unlinkat(dir, temp.c_str(), 0);
            return {folder / cand, {}};
        }
        if (errno != EEXIST) return {{}, Reason("cannot name " + cand, errno)};
    }
    return {{}, "no free name for " + name.string()};
}

std::optional<long> ParsePid(std::string_view name) {
    if (!IsOwnTemporary(name)) return std::nullopt;
    name.remove_prefix(kTempPrefix.size());
    long pid = 0;
    // Parsing stops at the dash: "812-3.tmp" gives 812. A number too large for long is an error
    // and gives none.
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (ec != std::errc()) return std::nullopt;
    return pid;
}

bool ProcessGone(long pid) {
    // Signal 0 sends nothing and only tests for the process. Other errors, such as EPERM, mean
    // that it exists. Zero and negative ids address process groups, hence the first test.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

WriteOutcome WriteWholeFile(const fs::path& target, std::string_view bytes, Placing placing) {
    const fs::path name = target.filename();
    // A path ending in a slash has an empty file name and is refused here.
    if (name.empty() || name == "." || name == "..") return {{}, "no file name"};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Later steps work relative to this descriptor, so they stay in the same folder even if its
    // path is renamed meanwhile.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return {{}, Reason("cannot open the folder " + folder.string(), errno)};

    // Gives threads of one process different names; the process id separates processes.
    static std::atomic<unsigned> serial{0};
    std::string temp;
    int fd = -1;
    for (int i = 0; i < kMaxNameTries && fd < 0; ++i) {
        temp = std::string(kTempPrefix) + std::to_string(::getpid()) + "-" +
               std::to_string(serial++) + std::string(kTempSuffix);
        // O_EXCL refuses an existing file, so a leftover from an earlier process with the same id
        // is passed over and the next serial tried.
        fd = ::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            return {{}, Reason("cannot create a file in " + folder.string(), errno)};
        }
    }
    if (fd < 0) return {{}, "no free temporary name in " + folder.string()};
    Fd file(fd);
    // The reason is built before this runs, so the unlink cannot overwrite the errno it reports.
    auto fail = [&](std::string why) {
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return WriteOutcome{{}, std::move(why)};
    };

    std::size_t done = 0;
    // A write may take only part: of 10 bytes, 4 taken leaves done at 4 and the next call offers
    // 6. Empty input skips the loop and makes an empty file.
    while (done < bytes.size()) {
        const long n = DiskWrite(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(Reason("cannot write " + name.string(), errno));
        // Without this a call that keeps answering 0 would loop for ever.
        if (n == 0) return fail("cannot write " + name.string() + ": the disk took nothing");
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the final
    // name on a file with missing content.
    if (DiskSync(file.get()) != 0) return fail(Reason("cannot sync " + name.string(), errno));
    struct stat st {};
    if (::fstat(file.get(), &st) != 0 || static_cast<std::size_t>(st.st_size) != bytes.size()) {
        return fail("cannot write " + name.string() + ": the file has not the size written");
    }
    // Closed before the naming, so that an error reported only now still leaves the target
    // untouched.
    if (file.close() != 0) return fail(Reason("cannot close " + name.string(), errno));

    WriteOutcome out;
    if (placing == Placing::Replace) {
        if (::renameat(dir.get(), temp.c_str(), dir.get(), name.c_str()) != 0) {
            return fail(Reason("cannot replace " + name.string(), errno));
        }
        out.file = folder / name;
    } else {
        out = PlaceNew(dir.get(), temp, folder, name);
        if (!out) return fail(out.error);
    }
    // The file is whole under its name whatever this answers; the sync only makes the name
    // outlast a power cut.
    DiskSync(dir.get());
    return out;
}

bool IsOwnTemporary(std::string_view n) {
    // Strictly longer, so something is left between prefix and suffix and the lengths below cannot
    // wrap.
    if (n.size() <= kTempPrefix.size() + kTempSuffix.size()) return false;
    if (n.substr(0, kTempPrefix.size()) != kTempPrefix) return false;
    if (n.substr(n.size() - kTempSuffix.size()) != kTempSuffix) return false;
    n = n.substr(kTempPrefix.size(), n.size() - kTempPrefix.size() - kTempSuffix.size());
    // For ".medplay-12-3.tmp" the middle is "12-3" and the dash is at 2. Digits are needed on both
    // sides, and a second dash fails the digit test.
    const auto dash = n.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == n.size()) return false;
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (i != dash && (n[i] < '0' || n[i] > '9')) return false;
    }
    return true;
}

int RemoveLeftoverTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& e : it) {
        const std::string name = e.path().filename().string();
        const auto pid = ParsePid(name);
        if (!pid || !e.is_regular_file(ec)) continue;
        const auto written = e.last_write_time(ec);
        // If the time cannot be read the file does not count as old, but it still goes when its
        // process is gone.
        const bool old = !ec && now - written > kStaleAge;
        if ((old || ProcessGone(*pid)) && fs::remove(e.path(), ec)) ++removed;
    }
    return removed;
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::size_t cap, std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<std::string> {
        if (why != nullptr) *why = std::move(reason);
        return std::nullopt;
    };
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return refuse(Reason("cannot open", errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return refuse(Reason("cannot read", errno));
    // Asked of the open descriptor, so the answer holds for the very file that is read, even if
    // the path is replaced.
    if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
    const std::string tooLong = "longer than " + std::to_string(cap) + " bytes";
    // Refused before any memory is taken for it.
    if (static_cast<std::size_t>(st.st_size) > cap) return refuse(tooLong);
    std::string out;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // Read one byte past the cap: a file that grew meanwhile shows as too long.
    for (;;) {
        if (got == out.size()) {
            if (out.size() > cap) return refuse(tooLong);
            // The reported size is only a first guess. With a cap of 5000, a file of 100 bytes
            // fills the buffer, which grows to 4096; the next read finds the end. One that keeps
            // growing gets at most 5001 bytes.
            out.resize(std::min(cap + 1, std::max<std::size_t>(out.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(Reason("cannot read", errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > cap) return refuse(tooLong);
    // Cuts off the unused part of the buffer.
    out.resize(got);
    return out;
}

// Keeps the calls in force until now for the destructor to put back, so nested scopes must end in
// reverse order.
ScopedDiskCalls::ScopedDiskCalls(DiskCalls calls) : previous_(std::move(Calls())) {
    Calls() = std::move(calls);
}

ScopedDiskCalls::~ScopedDiskCalls() {
    Calls() = std::move(previous_);
}

}  // namespace engine
