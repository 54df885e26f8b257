// The checked writer under short writes, a full disk, a kill before the rename and two writers
// on one album; the checked reader against FIFOs, devices and long files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/FileIo.h"
#include "engine/headless/Headless.h"
#include "engine/headless/TestRig.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::DiskCalls;
using engine::Placing;
using engine::WriteWholeFile;

// A missing or unreadable file gives an empty string rather than an error, so such a loss shows up
// as a mismatch with the expected bytes.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Every file of the folder by name, with its bytes; the writer's temporary files apart.
struct Listing {
    std::map<std::string, std::string> files;
    int temporaries = 0;
};

Listing List(const fs::path& dir) {
    Listing out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (engine::IsOwnTemporary(name)) {
            ++out.temporaries;
        } else {
            out.files[name] = Read(e.path());
        }
    }
    return out;
}

std::string Payload(std::size_t size, char seed) {
    std::string s(size, '\0');
    // The offset is (i * 7) % 251, so the pattern repeats only after 251 bytes: with seed 'a',
    // index 35 gives 'a' + 245 and index 36 gives 'a' + 1. As 251 divides none of the write sizes
    // used below (777, 4096, 65536), a block of such a size that is lost, doubled or misplaced
    // changes the bytes.
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + i * 7 % 251);
    return s;
}

long RealWrite(int fd, const void* p, std::size_t n) {
    return static_cast<long>(::write(fd, p, n));
}

struct DiskFault {
    const char* what;
    DiskCalls calls;
    bool succeeds;
};
void PrintTo(const DiskFault& c, std::ostream* os) {
    *os << c.what;
}

class DiskFaultTest : public ::testing::TestWithParam<DiskFault> {
  protected:
    engine::TempDir dir{"medplay-io"};
    const std::string old = "the earlier picture";
    // 100000 bytes is more than the 65536 that the full-disk case accepts, so that case fails with
    // part of the file already written.
    const std::string fresh = Payload(100000, 'a');
};

// Runs both placings under the same fault. Replace may swap 1.png only for a complete file, while
// KeepOld must leave album.png alone and pick a free name, so a success ends with three files and
// a failure with the two from the start.
TEST_P(DiskFaultTest, EarlierFilesStayWholeAndOnlyACompleteFileIsASuccess) {
    const DiskFault& c = GetParam();
    Put(dir.path() / "1.png", old);
    Put(dir.path() / "album.png", old);
    engine::ScopedDiskCalls disk(c.calls);
    for (const Placing placing : {Placing::Replace, Placing::KeepOld}) {
        const fs::path target = dir.path() / (placing == Placing::Replace ? "1.png" : "album.png");
        const engine::WriteOutcome out = WriteWholeFile(target, fresh, placing);
        EXPECT_EQ(static_cast<bool>(out), c.succeeds) << out.error;
        EXPECT_EQ(out.error.empty(), c.succeeds);
        if (c.succeeds) {
            EXPECT_EQ(Read(out.file), fresh);
        }
    }
    const Listing after = List(dir.path());
    EXPECT_EQ(after.temporaries, 0);
    EXPECT_EQ(after.files.at("album.png"), old) << "an album name is never replaced";
    EXPECT_EQ(after.files.at("1.png"), c.succeeds ? fresh : old);
    EXPECT_EQ(after.files.size(), c.succeeds ? 3u : 2u);
    if (c.succeeds) {
        EXPECT_EQ(after.files.at("album-2.png"), fresh);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writer, DiskFaultTest,
    ::testing::Values(DiskFault{"a sound disk", {}, true},
                      DiskFault{"short writes",
                                {.write =
                                     [](int fd, const void* p, std::size_t n) {
                                         // At most 777 bytes go through per call, so 100000 bytes
                                         // take at least 129 calls, as 128 * 777 is only 99456. A
                                         // writer that took the first short count for the whole
                                         // would leave a 777-byte file.
                                         return RealWrite(fd, p, std::min<std::size_t>(n, 777));
                                     }},
                                true},
                      DiskFault{"interrupted writes",
                                {.write =
                                     [](int fd, const void* p, std::size_t n) {
                                         // The counter is static, so it runs on across calls and
                                         // files. Odd calls fail with EINTR before a byte is
                                         // written and even ones write up to 4096, so the writer
                                         // gets through only by repeating an interrupted call with
                                         // the same data.
                                         static int calls = 0;
                                         if (++calls % 2 == 1) {
                                             errno = EINTR;
                                             return -1L;
                                         }
                                         return RealWrite(fd, p, std::min<std::size_t>(n, 4096));
                                     }},
                                true},
                      DiskFault{"a disk full after 64 KiB",
                                {.write =
                                     [](int fd, const void* p, std::size_t n) {
                                         // Seeking by 0 from the current position moves nothing
                                         // and returns how far the file is written. Handed all
                                         // 100000 bytes, the first call stores 65536, and the
                                         // second finds the offset at 65536 and reports a full
                                         // disk.
                                         if (::lseek(fd, 0, SEEK_CUR) >= 65536) {
                                             errno = ENOSPC;
                                             return -1L;
                                         }
                                         return RealWrite(fd, p, std::min<std::size_t>(n, 65536));
                                     }},
                                false},
                      DiskFault{"a disk that takes nothing",
                                {.write = [](int, const void*, std::size_t) { return 0L; }},
                                false},
                      DiskFault{"a failing sync",
                                {.fsync =
                                     [](int) {
                                         // The writes themselves go through in this case, yet it
                                         // expects a failure: without a successful sync the new
                                         // file must not take the target's place.
                                         errno = EIO;
                                         return -1;
                                     }},
                                false}),
    enginetest::CaseName());

// A small tmpfs mounted in a namespace of a child process: a real full disk.
TEST(Writer, ARealFullDiskFailsTheWriteAndKeepsTheOldFile) {
    engine::TempDir dir("medplay-tmpfs");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const fs::path m = dir.path();
        // Mounts are made private before the tmpfs is added, so it does not spread to the parent's
        // namespace, and it disappears with the child's namespace when the child ends. A refusal,
        // for example for lack of privileges, leaves with 77, which the parent turns into a skip.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
            mount("tmpfs", m.c_str(), "tmpfs", 0, "size=64k") != 0) {
            _exit(77);
        }
        // GoogleTest failures recorded in the child would not reach the parent, so a failed check
        // is told through stderr and exit status 1. _exit also skips destructors, which leaves the
        // TempDir for the parent to remove.
        auto check = [](bool ok, const char* what) {
            if (!ok) {
                std::fprintf(stderr, "failed: %s\n", what);
                _exit(1);
            }
        };
        const std::string old = Payload(16 * 1024, 'o');
        check(static_cast<bool>(WriteWholeFile(m / "1.png", old)), "a small file fits");
        const std::string big = Payload(200 * 1024, 'b');
        const auto over = WriteWholeFile(m / "1.png", big);
        check(!over && !over.error.empty(), "a file larger than the disk fails");
        check(!WriteWholeFile(m / "new.png", big, Placing::KeepOld), "so does a new one");
        const Listing after = List(m);
        check(after.temporaries == 0, "no temporary file is left");
        check(after.files.size() == 1 && after.files.at("1.png") == old, "the old file is whole");
        // Another 16 KiB fits beside the first only if the failed writes gave their blocks back; a
        // leftover partial file would still fill the disk.
        check(static_cast<bool>(WriteWholeFile(m / "2.png", old)), "the space is free again");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot mount a tmpfs here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Writer, AKillBeforeTheRenameLeavesTheOldFileAndATemporaryThatIsCleanedUp) {
    engine::TempDir dir("medplay-kill");
    const std::string old = "the earlier picture";
    Put(dir.path() / "1.png", old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Half the picture reaches the disk, then the process dies.
        engine::ScopedDiskCalls dying({.write = [](int fd, const void* p, std::size_t n) -> long {
            // Handed all 50000 bytes, this stores 25000 of them before the kill. SIGKILL cannot be
            // caught, so neither a clean-up in the writer nor a destructor runs in the child.
            RealWrite(fd, p, n / 2);
            raise(SIGKILL);
            return -1;
        }});
        WriteWholeFile(dir.path() / "1.png", Payload(50000, 'k'));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    Listing after = List(dir.path());
    EXPECT_EQ(after.temporaries, 1);
    EXPECT_EQ(after.files.at("1.png"), old);

    // The temporary is only moments old, but waitpid has already reaped the child, so its writer
    // is gone and the file can go at once.
    EXPECT_EQ(engine::RemoveLeftoverTemporaries(dir.path()), 1);
    after = List(dir.path());
    EXPECT_EQ(after.temporaries, 0);
    EXPECT_EQ(after.files.at("1.png"), old);
}

TEST(Writer, OnlyItsOwnStaleTemporariesAreRemoved) {
    engine::TempDir dir("medplay-stale");
    const std::string mine = ".medplay-" + std::to_string(getpid()) + "-7.tmp";
    // Each name breaks the pattern in one place: a different start, a letter for the last number,
    // no first number, an extra ending, no leading dot.
    const std::vector<std::string> others = {"1.png.tmp", ".medplay-12-x.tmp", ".medplay--3.tmp",
                                             ".medplay-12-3.tmp.png", "medplay-12-3.tmp"};
    for (const std::string& n : others) {
        Put(dir.path() / n, "x");
        EXPECT_FALSE(engine::IsOwnTemporary(n)) << n;
    }
    Put(dir.path() / mine, "being written");
    EXPECT_EQ(engine::RemoveLeftoverTemporaries(dir.path()), 0) << "a live writer keeps its file";
    // The process named in the file is still alive, so the age of two hours alone makes the
    // difference between the two calls.
    fs::last_write_time(dir.path() / mine,
                        fs::file_time_type::clock::now() - std::chrono::hours(2));
    EXPECT_EQ(engine::RemoveLeftoverTemporaries(dir.path()), 1) << "unless it is hours old";
    EXPECT_EQ(List(dir.path()).files.size(), others.size());
}

// Two games saving into one album at once: every capture lands whole under a name of its own.
TEST(Writer, TwoWritersRacingOnOneAlbumLoseNothing) {
    engine::TempDir dir("medplay-race");
    constexpr int kEach = 40;
    // One list per thread, so the writers need no lock; the lists are read only after both joins.
    std::vector<std::string> failures[2];
    auto writer = [&](int w) {
        for (int i = 0; i < kEach; ++i) {
            const std::string bytes =
                "writer " + std::to_string(w) + " #" + std::to_string(i) + Payload(20000, 'r');
            // Both threads ask for the same name every time, so after the first write each call
            // must find a free name while the other thread does the same.
            const auto out = WriteWholeFile(dir.path() / "medplay-1.png", bytes, Placing::KeepOld);
            if (!out) failures[w].push_back(out.error);
        }
    };
    std::thread a(writer, 0), b(writer, 1);
    a.join();
    b.join();
    EXPECT_TRUE(failures[0].empty() && failures[1].empty());
    const Listing after = List(dir.path());
    EXPECT_EQ(after.temporaries, 0);
    ASSERT_EQ(after.files.size(), 2u * kEach);
    std::map<std::string, int> seen;
    for (const auto& [name, bytes] : after.files) {
        // Cutting off the 20000 payload bytes leaves the label, such as "writer 1 #7". With 80
        // files and 80 different labels, no capture was lost or stored twice.
        ++seen[bytes.substr(0, bytes.size() - 20000)];
        EXPECT_EQ(bytes.substr(bytes.size() - 20000), Payload(20000, 'r')) << name << " is broken";
    }
    EXPECT_EQ(seen.size(), 2u * kEach) << "each capture exactly once";

    // And through the devices' own captures into one album folder.
    engine::TempDir album("medplay-album");
    engine::RecordingDevice first(album.path()), second(album.path());
    auto capture = [&](engine::RecordingDevice* d) {
        for (int i = 0; i < kEach; ++i) d->captureToAlbum();
    };
    std::thread c(capture, &first), d(capture, &second);
    c.join();
    d.join();
    EXPECT_EQ(first.captures.size() + second.captures.size(), 2u * kEach);
    EXPECT_EQ(List(album.path()).files.size(), 2u * kEach);
}

struct ReadCase {
    const char* what;
    std::function<void(const fs::path&)> make;
    bool readable;
    const char* why;
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class ReaderTest : public ::testing::TestWithParam<ReadCase> {};

// Opening a FIFO that has no writer can block for ever and /dev/zero never ends, so those cases
// could hang a reader that did not look at the file type. The link cases show that the target
// decides: a link to a regular file is read, one to a device is refused.
TEST_P(ReaderTest, ReadsRegularFilesUpToTheCapOnly) {
    const ReadCase& c = GetParam();
    engine::TempDir dir("medplay-read");
    const fs::path file = dir.path() / "ads.json";
    c.make(file);
    std::string why;
    const auto text = engine::ReadWholeFile(file, 1000, &why);
    EXPECT_EQ(text.has_value(), c.readable) << why;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ReaderTest,
    ::testing::Values(ReadCase{"a file at the cap",
                               [](const fs::path& f) { Put(f, std::string(1000, 'x')); }, true, ""},
                      ReadCase{"a link to a file",
                               [](const fs::path& f) {
                                   Put(f.parent_path() / "real.json", "[]");
                                   fs::create_symlink(f.parent_path() / "real.json", f);
                               },
                               true, ""},
                      ReadCase{"a file over the cap",
                               [](const fs::path& f) { Put(f, std::string(1001, 'x')); }, false,
                               "longer than 1000 bytes"},
                      ReadCase{"a FIFO",
                               [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
                               false, "not a regular file"},
                      ReadCase{"a link to /dev/zero",
                               [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, false,
                               "not a regular file"},
                      ReadCase{"a folder", [](const fs::path& f) { fs::create_directory(f); },
                               false, "not a regular file"},
                      ReadCase{"no file", [](const fs::path&) {}, false, "cannot open"}),
    enginetest::CaseName());

TEST(Reader, TextFilesOfTheFoldersAreCappedAtFourMiB) {
    engine::TestRig rig;
    // One byte over the cap makes the shortest file that must be refused.
    Put(rig.documentsDir() / "big.json", std::string(engine::kTextFileCap + 1, ' '));
    std::string why;
    EXPECT_FALSE(rig.engine().files().readText("big.json", engine::BaseDir::Documents, &why));
    EXPECT_NE(why.find("longer than"), std::string::npos) << why;
}

}  // namespace
