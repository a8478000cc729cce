/*
 * Exercises PosixFileSystem on real files: lookup whatever the case, saves that go to a temporary
 * file and replace the old one on commit, and the sweep of temporaries left by ended processes.
 * The fixture's helpers run the plain open, read or write, and close. Tests that must watch or
 * upset a system call build a file system with their own PosixCalls, whose lambdas keep their
 * state in static members that have to be set before use. Others fork, because locks and process
 * ids have to be seen from another process.
 */
#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/posix/posix_stale_temporaries.h"
#include "support/process_limits.h"
#include "support/scratch_directory.h"

namespace {

using platform::FileFailure;
using platform::FileHandle;
using platform::PosixFileSystem;
using testing_support::ScratchDirectory;

class PosixFiles : public ::testing::Test {
  protected:
    // Reads through a block of five bytes, so that longer contents need several reads at rising
    // offsets. "record" takes one at 0, one at 5 for the last byte, and one at 6 that gives zero
    // bytes and ends the loop.
    std::string readAll(std::string_view name) {
        const auto opened = files.openForReading(name);
        EXPECT_TRUE(opened.ok()) << "opening " << name;
        std::string content;
        std::vector<std::uint8_t> block(5);
        for (std::uint64_t offset = 0;;) {
            const auto got = files.read(opened.value, offset, block);
            EXPECT_TRUE(got.ok());
            if (got.value == 0) {
                break;
            }
            content.append(block.begin(), block.begin() + static_cast<long>(got.value));
            offset += got.value;
        }
        EXPECT_EQ(files.close(opened.value, false), FileFailure::None);
        return content;
    }

    // Gives back a handle that is still open. The caller has to close it, with true to put the
    // bytes in place under the name or with false to drop them.
    FileHandle startWriting(std::string_view name, std::string_view bytes) {
        const auto opened = files.openForWriting(name);
        EXPECT_TRUE(opened.ok()) << "opening " << name << " for writing";
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        const auto put = files.write(opened.value, data);
        EXPECT_TRUE(put.ok());
        EXPECT_EQ(put.value, bytes.size());
        return opened.value;
    }

    // Declared before the file system, so it is destroyed after it: files can still clear away its
    // unfinished temporaries while the directory exists.
    ScratchDirectory directory;
    PosixFileSystem files;
};

TEST_F(PosixFiles, FindsAnExistingFileWhateverTheCaseExactSpellingFirst) {
    ScratchDirectory::write("Paino.ENK", "record");
    // These two names differ only in case, so the test needs a case-sensitive file system. "a.TXT"
    // matches neither exactly, and 'A' (0x41) sorts before 'a' (0x61), which makes A.TXT the one
    // found.
    ScratchDirectory::write("a.txt", "lower");
    ScratchDirectory::write("A.TXT", "upper");
    const struct {
        const char* name;
        const char* content;
    } cases[] = {
        {"paino.enk", "record"}, {"PAINO.ENK", "record"},
        {"Paino.ENK", "record"}, {"a.txt", "lower"},
        {"A.TXT", "upper"},      {"a.TXT", "upper"},  // first in byte order
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAll(c.name), c.content);
    }
}

TEST_F(PosixFiles, ReadsAtAnOffsetAndEndsWithZeroBytes) {
    ScratchDirectory::write("f", "0123456789");
    const auto opened = files.openForReading("f");
    ASSERT_TRUE(opened.ok());
    std::vector<std::uint8_t> block(4);
    // Two of the ten bytes lie past offset 8, so the block of four is filled only halfway and the
    // count tells how much of it is valid.
    auto got = files.read(opened.value, 8, block);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(std::string(block.begin(), block.begin() + static_cast<long>(got.value)), "89");
    EXPECT_EQ(files.read(opened.value, 10, block).value, 0u);
    // An offset too large for a signed file offset must give zero bytes as well, not wrap round to
    // a negative position.
    EXPECT_EQ(files.read(opened.value, UINT64_MAX, block).value, 0u);
    EXPECT_EQ(files.close(opened.value, false), FileFailure::None);
}

TEST_F(PosixFiles, NewFileTakesTheGivenSpellingAnOldOneKeepsItsOwn) {
    EXPECT_EQ(files.close(startWriting("NeW.Txt", "a"), true), FileFailure::None);
    ScratchDirectory::write("Old.Txt", "old");
    // The lookup finds Old.Txt for this name, and the save replaces it under that spelling.
    // Otherwise the directory would end up with two files differing only in case.
    EXPECT_EQ(files.close(startWriting("OLD.TXT", "new"), true), FileFailure::None);
    EXPECT_EQ(directory.names(), (std::vector<std::string>{"NeW.Txt", "Old.Txt"}));
    EXPECT_EQ(ScratchDirectory::read("Old.Txt"), "new");
}

TEST_F(PosixFiles, ReplacesTheOldFileOnlyOnCommit) {
    ScratchDirectory::write("paino.enk", "old");
    ::chmod("paino.enk", 0666);
    const mode_t umask = ::umask(022);  // would take the write bits from a new file's mode
    // The open itself creates the temporary file, so the umask has to be narrowed around this
    // call. It applies to the whole process and is put back straight after.
    const FileHandle kept = startWriting("paino.enk", "new");
    ::umask(umask);
    // Until the commit the new bytes are in the temporary file alone, and a reader still gets the
    // old record whole.
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "old");
    EXPECT_EQ(files.close(kept, true), FileFailure::None);
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "new");
    // A file created with 0666 under umask 022 gets 0644, so finding 0666 here shows that the old
    // file's mode was carried over to its replacement.
    EXPECT_EQ(std::filesystem::status("paino.enk").permissions(), std::filesystem::perms(0666));

    const FileHandle dropped = startWriting("paino.enk", "newer");
    // Closing without commit is a success, not a failure; it removes the temporary and leaves the
    // record alone.
    EXPECT_EQ(files.close(dropped, false), FileFailure::None);
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "new");
    EXPECT_EQ(directory.names(), std::vector<std::string>{"paino.enk"});
}

TEST_F(PosixFiles, ThrowsAwayUnfinishedFilesWhenItGoes) {
    ScratchDirectory::write("paino.enk", "old");
    {
        // Goes out of scope with its handle still open, so the destructor has to do the cleaning
        // up.
        PosixFileSystem other;
        const auto opened = other.openForWriting("paino.enk");
        ASSERT_TRUE(opened.ok());
        const std::vector<std::uint8_t> data{'x'};
        EXPECT_EQ(other.write(opened.value, data).value, 1u);
    }
    EXPECT_EQ(directory.names(), std::vector<std::string>{"paino.enk"});
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "old");
}

// The id of a process that has ended.
pid_t goneProcess() {
    const pid_t child = ::fork();
    // Ends at once with _exit, which skips the exit handlers and buffered output that the child
    // copied from the test process.
    if (child == 0) {
        ::_exit(0);
    }
    // The wait matters: a child that has ended but was not waited for keeps its id and would still
    // look like an existing process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(PosixFiles, TemporaryFilesOfProcessesThatAreGoneAreRemovedAtTheNextOpen) {
    const std::string gone = std::to_string(goneProcess());
    // The parent of the test process is a process other than this one that is running for as long
    // as it waits for the tests.
    const std::string alive = std::to_string(::getppid());
    // A swept name has a leading dot, a process id, a counter and ".tmp" at the very end. The kept
    // names below each break one of these, belong to a living process or are the record itself.
    const std::vector<std::string> stale = {".varstapunto-" + gone + "-0.tmp",
                                            ".varstapunto-" + gone + "-17.tmp"};
    std::vector<std::string> kept = {
        ".varstapunto-" + alive + "-0.tmp",  // a save of a process still running
        ".varstapunto-" + std::to_string(::getpid()) + "-99.tmp",  // this process's own
        ".varstapunto-" + gone + "-0.tmp.bak",                     // not of our naming
        ".varstapunto-" + gone + ".tmp",
        ".varstapunto--0.tmp",
        "varstapunto-" + gone + "-0.tmp",
        "paino.enk",
    };
    // Its name fits the pattern of a stale file in full, so only its being a directory keeps it.
    std::filesystem::create_directory(".varstapunto-" + gone + "-1.tmp");  // not a file
    kept.push_back(".varstapunto-" + gone + "-1.tmp");
    // The listing is compared as a sequence, so the expected names have to be in sorted order too.
    std::sort(kept.begin(), kept.end());

    // At the start (the record read) and at a save.
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        for (const std::string& name : kept) {
            // In the first round this makes the plain files, among them the record with the "x"
            // that is read back below. The directory already exists and must not be written to as
            // a file.
            if (!std::filesystem::exists(name)) {
                ScratchDirectory::write(name, "x");
            }
        }
        // Written anew in both rounds, since the sweep of the first round has removed them.
        for (const std::string& name : stale) {
            ScratchDirectory::write(name, "cut short");
        }
        if (save) {
            EXPECT_EQ(files.close(startWriting("paino.enk", "x"), true), FileFailure::None);
        } else {
            // No separate call starts the sweep: opening the record for reading is enough, under a
            // different spelling too.
            EXPECT_EQ(readAll("PAINO.ENK"), "x");
        }
        EXPECT_EQ(directory.names(), kept);
    }
}

// Whether another process finds the file at `path` held: its own lock, not waited for, fails.
bool heldByAnother(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The child opens the path itself, because a flock lock belongs to the open file: a
        // descriptor inherited through fork would share the holder's lock and not conflict with
        // it. Exit code 0 means held; a failed open or a lock that was free gives 1. A lock taken
        // here goes when the child exits.
        const int fd = ::open(path.c_str(), O_RDONLY);
        ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1);
    }
    int status = 0;
    // The exit code has a meaning only after a normal exit, so a child killed by a signal counts
    // as "not held".
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PosixFiles, TheSweepLeavesATemporaryFileThatAProcessHolds) {
    // A save in progress holds its temporary file.
    const FileHandle saving = startWriting("paino.enk", "new");
    // The record does not exist yet, so the one name in the directory is the temporary file of
    // this save.
    const auto names = directory.names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(heldByAnother(names.front()));
    EXPECT_EQ(files.close(saving, true), FileFailure::None);

    // The process in the name may be one this process can't see (another PID namespace,
    // another machine sharing the directory): a file that a process holds stays.
    const std::string name = ".varstapunto-" + std::to_string(goneProcess()) + "-0.tmp";
    ScratchDirectory::write(name, "a save in progress elsewhere");
    // The holder reports through "ready" that it has its lock, and waits on "release" until it may
    // let go.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(name.c_str(), O_RDONLY);
        // A failure is sent as 'n' instead of nothing, so the test fails on the answer and does
        // not wait for ever in its read.
        char byte = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        // Blocks here with the descriptor open, which keeps the lock. It is dropped when the
        // process exits.
        if (::write(ready[1], &byte, 1) == 1 && ::read(release[0], &byte, 1) == 1) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    char held = 0;
    // The sweep may not start before this byte has come, or it could find the file not locked yet
    // and remove it.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    EXPECT_EQ(readAll("paino.enk"), "new");  // the sweep at the record's read
    // The id in the name belongs to a process that has ended, so the lock alone has saved this
    // file.
    EXPECT_TRUE(std::filesystem::exists(name));

    // Let go of, it is a stale file like any other.
    const char go = 'g';
    ASSERT_EQ(::write(release[1], &go, 1), 1);
    // Once the holder has been waited for, its descriptors are closed and the lock is gone, so the
    // next sweep can't run too early.
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_EQ(readAll("paino.enk"), "new");
    EXPECT_FALSE(std::filesystem::exists(name));
    for (const int end : {ready[0], ready[1], release[0], release[1]}) {
        ::close(end);
    }
}

// What a sweep does from where the writer can't be seen, in a process of its own: 0 when it
// ran. `inAnotherPidNamespace`: the sweep itself, in a new PID namespace (a game started in
// another container), or kUnavailable where the system gives none; otherwise what the sweep
// does with a file whose owner looks gone: takes its lock without waiting, and removes it.
constexpr int kUnavailable = 2;

#ifndef __EMSCRIPTEN__
// Maps user and group 0 of the new user namespace to the given ids outside it, one id each: for
// uid 1000 the line is "0 1000 1". On failure it ends the calling process with kUnavailable, so it
// may be called only in a forked child.
void mapToOwnUser(uid_t uid, gid_t gid) {
    // The text goes out in a single write, because the kernel accepts a map file once and takes no
    // second part. A short write therefore counts as a failure.
    const auto put = [](const char* path, const std::string& text) {
        const int fd = ::open(path, O_WRONLY);
        const bool written =
            fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) {
            ::close(fd);
        }
        return written;
    };
    // The order is required: without privilege, the kernel refuses gid_map until setgroups has
    // been denied.
    if (!put("/proc/self/setgroups", "deny") ||
        !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        ::_exit(kUnavailable);
    }
}
#endif

// Forks a child for the sweep and waits for it, so the sweep is over when this returns. For the
// new namespace the child forks once more, and the exit code is handed up through both waits; a
// process that ended abnormally gives 1.
int sweepFromElsewhere(const std::string& temporary, bool inAnotherPidNamespace) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!inAnotherPidNamespace) {
            const int fd = ::open(temporary.c_str(), O_RDONLY);
            // A lock that is held makes this fail at once and the file stays. The exit code is 0
            // either way: it says that the sweep ran, not that it removed something.
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                ::unlink(temporary.c_str());
            }
            ::_exit(0);
        }
#ifdef __EMSCRIPTEN__
        ::_exit(kUnavailable);  // node has no namespaces (the test is skipped there)
#else
        // Asked before unshare: in a new user namespace without a mapping these calls give the
        // overflow ids, not the real ones.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWPID) != 0) {
            // Without the privilege: in a user namespace of its own, as this user.
            if (::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) {
                ::_exit(kUnavailable);
            }
            mapToOwnUser(uid, gid);
        }
        // unshare moves only later children into the new PID namespace, not its caller, so the
        // sweep needs this second fork.
        const pid_t sweeper = ::fork();  // the first process of the new namespace
        if (sweeper == 0) {
            // The writer's id, as it stands in the file name, means nothing in this namespace.
            // What protects the file here is its lock.
            platform::posix::removeStaleTemporaries(".");
            ::_exit(0);
        }
        int status = 0;
        ::_exit(::waitpid(sweeper, &status, 0) == sweeper && WIFEXITED(status) ? WEXITSTATUS(status)
                                                                               : 1);
#endif
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// The calls of a save whose rename waits for a sweep from elsewhere.
struct SweepDuringRename {
    // Static because the rename lambda captures nothing; the test sets it before each save.
    static inline bool inAnotherPidNamespace = false;
    // Stays at -1 if the save never reaches its rename, so such a run can't pass as a sweep that
    // ran.
    static inline int sweep = -1;  // what sweepFromElsewhere gave

    static platform::PosixCalls calls() {
        // Starts from the system's own calls and replaces the rename alone.
        auto calls = platform::PosixCalls::system();
        calls.rename = [](const char* from, const char* to) {
            // The source of the rename is the temporary file, finished but without its final name.
            // If the save had let go of its lock by now, the sweep would remove the file and the
            // rename below would fail.
            sweep = sweepFromElsewhere(from, inAnotherPidNamespace);
            return ::rename(from, to);
        };
        return calls;
    }
};

TEST_F(PosixFiles, ASweepThatCannotSeeTheWriterLeavesASaveWholeDuringItsRename) {
    for (const bool inAnotherPidNamespace : {false, true}) {
        SCOPED_TRACE(inAnotherPidNamespace ? "in another PID namespace" : "the writer looks gone");
        SweepDuringRename::inAnotherPidNamespace = inAnotherPidNamespace;
        SweepDuringRename::sweep = -1;
        ScratchDirectory::write("paino.enk", "old");
        PosixFileSystem raced("", SweepDuringRename::calls());
        const auto opened = raced.openForWriting("paino.enk");
        ASSERT_TRUE(opened.ok());
        const std::vector<std::uint8_t> data{'n', 'e', 'w'};
        EXPECT_EQ(raced.write(opened.value, data).value, 3u);
        EXPECT_EQ(raced.close(opened.value, true), FileFailure::None);
        // The round without a namespace goes first, so it has been checked in full before a skip
        // can end the test.
        if (SweepDuringRename::sweep == kUnavailable) {
            GTEST_SKIP() << "no PID namespace to be had here";
        }
        EXPECT_EQ(SweepDuringRename::sweep, 0);
        EXPECT_EQ(ScratchDirectory::read("paino.enk"), "new");
        EXPECT_EQ(directory.names(), std::vector<std::string>{"paino.enk"});
    }
}

// The calls of a save as a log, with the first open of each path interrupted by a signal.
struct CallLog {
    static inline std::vector<std::string> calls;
    // Paths whose first open has already been made to fail. It is kept apart from the log, so
    // clearing the log doesn't bring the interruptions back.
    static inline std::set<std::string> interrupted;

    static platform::PosixCalls logging() {
        // The members are given by position: open, sync, rename, close.
        return {[](const char* path, int flags, mode_t mode) {
                    // insert reports true only when the path is new, so the first open of a path
                    // fails with EINTR and the retry goes through to the system.
                    if (interrupted.insert(path).second) {
                        calls.push_back("open interrupted");
                        errno = EINTR;
                        return -1;
                    }
                    const int fd = ::open(path, flags, mode);
                    calls.push_back(fd < 0 ? "open failed" : "open");
                    return fd;
                },
                [](int fd) {
                    // The sync call gets just a descriptor, so fstat has to tell the directory
                    // from the file.
                    struct stat status {};
                    ::fstat(fd, &status);
                    calls.push_back(S_ISDIR(status.st_mode) ? "sync directory" : "sync file");
                    return ::fsync(fd);
                },
                [](const char* from, const char* to) {
                    calls.push_back("rename");
                    return ::rename(from, to);
                },
                [](int fd) {
                    calls.push_back("close");
                    return ::close(fd);
                }};
    }
};

TEST_F(PosixFiles, ASaveIsDurableAndSurvivesInterruptedOpens) {
    // The members are static and outlive a run of the test, so both are emptied first.
    CallLog::calls.clear();
    CallLog::interrupted.clear();
    PosixFileSystem logged("", CallLog::logging());
    ScratchDirectory::write("paino.enk", "old");

    const auto reading = logged.openForReading("paino.enk");
    ASSERT_TRUE(reading.ok());
    EXPECT_EQ(logged.close(reading.value, false), FileFailure::None);
    EXPECT_EQ(CallLog::calls, (std::vector<std::string>{"open interrupted", "open", "close"}));

    // The interrupted set is not cleared. The record's own path has had its interruption, so the
    // two in the next log come from paths not opened before: the temporary file and the directory.
    CallLog::calls.clear();
    const auto writing = logged.openForWriting("paino.enk");
    ASSERT_TRUE(writing.ok());
    const std::vector<std::uint8_t> data{'n', 'e', 'w'};
    EXPECT_EQ(logged.write(writing.value, data).value, 3u);
    EXPECT_EQ(logged.close(writing.value, true), FileFailure::None);
    // The file's bytes, then its name in the directory, reach the medium before the save ends;
    // the new file is held (open) until it has its name and the directory is synced.
    EXPECT_EQ(CallLog::calls,
              (std::vector<std::string>{"open interrupted", "open", "sync file", "rename",
                                        "open interrupted", "open", "sync directory", "close"}));
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "new");
}

// The calls of a save, with the file's sync interrupted `syncInterruptions` times, its
// rename `renameInterruptions` times, its close interrupted `closeInterruptions` times (the
// descriptor let go all the same, as Linux does), and the directory's sync failing with
// `directorySyncError`.
struct Troubles {
    // The three counters run down to zero as the interruptions are dealt out, and after that the
    // real calls are made.
    static inline int syncInterruptions = 0;
    static inline int renameInterruptions = 0;
    static inline int closeInterruptions = 0;
    static inline int directorySyncError = 0;

    static platform::PosixCalls calls() {
        return {[](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
                [](int fd) {
                    struct stat status {};
                    ::fstat(fd, &status);
                    // Unlike the interruptions this error does not wear off: the directory's sync
                    // fails for as long as it is set.
                    if (S_ISDIR(status.st_mode) && directorySyncError != 0) {
                        errno = directorySyncError;
                        return -1;
                    }
                    if (!S_ISDIR(status.st_mode) && syncInterruptions > 0) {
                        --syncInterruptions;
                        errno = EINTR;
                        return -1;
                    }
                    return ::fsync(fd);
                },
                [](const char* from, const char* to) {
                    if (renameInterruptions > 0) {
                        --renameInterruptions;
                        errno = EINTR;
                        return -1;
                    }
                    return ::rename(from, to);
                },
                [](int fd) {
                    // The descriptor is really closed before EINTR is reported. A second close
                    // would get EBADF, or hit another file that has been given the same number
                    // since.
                    const int result = ::close(fd);
                    if (result == 0 && closeInterruptions > 0) {
                        --closeInterruptions;
                        errno = EINTR;
                        return -1;
                    }
                    return result;
                }};
    }
};

TEST_F(PosixFiles, ASaveGoesThroughInterruptionsAndSaysWhatItCouldNotMakeDurable) {
    const struct {
        const char* what;
        int syncInterruptions;
        int renameInterruptions;
        int closeInterruptions;
        int directorySyncError;
        const char* says;  // on standard error
    } cases[] = {
        {"the file's sync interrupted twice", 2, 0, 0, 0, ""},
        {"the rename interrupted twice", 0, 2, 0, 0, ""},
        {"the close interrupted", 0, 0, 1, 0, ""},
        {"the directory's sync failing", 0, 0, 0, EIO,
         "varstapunto: paino.enk is saved, but its directory could not be synced (Input/output "
         "error): a power cut soon may still lose it\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Troubles::syncInterruptions = c.syncInterruptions;
        Troubles::renameInterruptions = c.renameInterruptions;
        Troubles::closeInterruptions = c.closeInterruptions;
        Troubles::directorySyncError = c.directorySyncError;
        PosixFileSystem troubled("", Troubles::calls());
        ScratchDirectory::write("paino.enk", "old");
        const auto opened = troubled.openForWriting("paino.enk");
        ASSERT_TRUE(opened.ok());
        const std::vector<std::uint8_t> data{'n', 'e', 'w'};
        EXPECT_EQ(troubled.write(opened.value, data).value, 3u);
        // Captured around the close alone, where the commit and its warning happen.
        testing::internal::CaptureStderr();
        // A directory that can't be synced is still no failed save: the rename is done and the new
        // record is in place, so the doubt goes to standard error.
        EXPECT_EQ(troubled.close(opened.value, true), FileFailure::None);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.says);
        EXPECT_EQ(ScratchDirectory::read("paino.enk"), "new");
        EXPECT_EQ(directory.names(), std::vector<std::string>{"paino.enk"});
        // Zero shows that the interruptions asked for did happen. With two for the sync, two calls
        // fail and the third succeeds; a save that skipped the call would leave 2.
        EXPECT_EQ(Troubles::syncInterruptions + Troubles::renameInterruptions +
                      Troubles::closeInterruptions,
                  0);
    }
    // The last case leaves EIO behind in a static member; the counters are already at zero.
    Troubles::directorySyncError = 0;
}

TEST_F(PosixFiles, AFailedWriteKeepsThePathAndTheSystemsReason) {
    ScratchDirectory::write("read-only", "keep");
    ::chmod("read-only", 0444);
    std::filesystem::create_directory("folder");
    // Before the first failure there is no reason to give, which is different from an empty one.
    EXPECT_EQ(files.lastWriteFailure(), std::nullopt);
    const struct {
        const char* name;
        FileFailure failure;
        const char* says;
    } refusedOpens[] = {
        {"read-only", FileFailure::AccessDenied, "read-only: the file is read-only"},
        {"folder", FileFailure::AccessDenied, "folder: it is a directory"},
        {"nowhere/paino.enk", FileFailure::PathNotFound,
         "nowhere/paino.enk: No such file or directory"},
    };
    for (const auto& c : refusedOpens) {
        // Replacing a file by rename needs write permission on the directory, not on the file, so
        // the refusal of a read-only file has to come from a check at the open.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.openForWriting(c.name).failure, c.failure);
        EXPECT_EQ(files.lastWriteFailure(), c.says);
    }

    // A full disk, as a file-size limit gives it: the system takes three bytes of the seven.
    const auto opened = files.openForWriting("paino.enk");
    ASSERT_TRUE(opened.ok());
    {
        // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with
        // EFBIG, "File too large".
        const testing_support::IgnoredSignal quiet(SIGXFSZ);
        // The limit holds for the whole process, so it is confined to this block. Being declared
        // second it is lifted first, while the signal is still ignored.
        const testing_support::ResourceLimit limit(RLIMIT_FSIZE, 3);
        const std::vector<std::uint8_t> bytes(7, 'x');
        // The count is what reached the file before the failure, 3 of 7, so a caller can tell a
        // short write by comparing it with the size it asked for.
        EXPECT_EQ(files.write(opened.value, bytes).value, 3u);
    }
    EXPECT_EQ(files.lastWriteFailure(), "paino.enk: File too large");
    EXPECT_EQ(files.close(opened.value, false), FileFailure::None);
}

TEST_F(PosixFiles, ReplacesASymbolicLinkInsteadOfWritingThroughIt) {
    ScratchDirectory::write("victim", "precious");
    std::filesystem::create_symlink("victim", "paino.enk");
    // The differently spelled name finds the link, and the commit's rename replaces the link
    // itself, leaving its target as it was.
    EXPECT_EQ(files.close(startWriting("PAINO.ENK", "record"), true), FileFailure::None);
    EXPECT_EQ(ScratchDirectory::read("victim"), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink("paino.enk"));
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "record");
}

TEST_F(PosixFiles, RefusesWhatCannotBeOpenedWithItsKind) {
    ScratchDirectory::write("readonly", "keep");
    ::chmod("readonly", 0444);
    std::filesystem::create_directory("folder");
    ScratchDirectory::write("plain", "");
    // A missing name is refused only for reading, since writing may create it. In "plain/file" a
    // file stands where a directory is needed, which counts as a path not found.
    const struct {
        const char* name;
        FileFailure reading;
        FileFailure writing;
    } cases[] = {
        {"missing", FileFailure::FileNotFound, FileFailure::None},
        {"readonly", FileFailure::None, FileFailure::AccessDenied},
        {"folder", FileFailure::AccessDenied, FileFailure::AccessDenied},
        {"FOLDER", FileFailure::AccessDenied, FileFailure::AccessDenied},
        {"nowhere/file", FileFailure::PathNotFound, FileFailure::PathNotFound},
        {"plain/file", FileFailure::PathNotFound, FileFailure::PathNotFound},
        {"", FileFailure::PathNotFound, FileFailure::PathNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reading = files.openForReading(c.name);
        EXPECT_EQ(reading.failure, c.reading);
        if (reading.ok()) {
            files.close(reading.value, false);
        }
        const auto writing = files.openForWriting(c.name);
        EXPECT_EQ(writing.failure, c.writing);
        // Dropped without commit, so the successful opens for writing leave no "missing" behind
        // and "plain" as it was.
        if (writing.ok()) {
            files.close(writing.value, false);
        }
    }
    EXPECT_EQ(ScratchDirectory::read("readonly"), "keep");
    EXPECT_EQ(directory.names(), (std::vector<std::string>{"folder", "plain", "readonly"}));
}

TEST_F(PosixFiles, RefusesANameWithANulByte) {
    ScratchDirectory::write("plain", "");
    // The length is given because the string goes on past the NUL: 5 letters, the NUL and the x
    // make 7. Cut at the NUL, the name would be "plain", which exists, and the open would wrongly
    // succeed.
    const std::string_view name("plain\0x", 7);
    EXPECT_EQ(files.openForReading(name).failure, FileFailure::Other);
    EXPECT_EQ(files.openForWriting(name).failure, FileFailure::Other);
}

TEST_F(PosixFiles, RejectsHandlesItDidNotGive) {
    ScratchDirectory::write("f", "x");
    const auto reading = files.openForReading("f");
    const auto writing = files.openForWriting("g");
    ASSERT_TRUE(reading.ok() && writing.ok());
    std::vector<std::uint8_t> block(1);
    // A handle is good for one direction: one opened for reading can't be written to, nor the
    // other way round.
    EXPECT_EQ(files.write(reading.value, block).failure, FileFailure::InvalidHandle);
    EXPECT_EQ(files.read(writing.value, 0, block).failure, FileFailure::InvalidHandle);
    EXPECT_EQ(files.close(reading.value, false), FileFailure::None);
    // A handle is spent once closed, so the second close must be refused and not reach a
    // descriptor that may have been reused.
    EXPECT_EQ(files.close(reading.value, false), FileFailure::InvalidHandle);
    // Standard output is an open descriptor of this process but no handle of this file system,
    // which must not close it.
    EXPECT_EQ(files.close(STDOUT_FILENO, true), FileFailure::InvalidHandle);
    EXPECT_EQ(files.close(writing.value, true), FileFailure::None);
}

TEST(PosixFilesInADirectory, FindAndReplaceRelativeNamesThereOnly) {
    ScratchDirectory scratch;
    std::filesystem::create_directory("data");
    ScratchDirectory::write("data/PAINO.ENK", "old");
    ScratchDirectory::write("here", "beside");
    // The directory is given once relative and once absolute; names have to resolve the same way
    // in both rounds.
    for (const std::string& place : {std::string("data"), (scratch.path() / "data").string()}) {
        SCOPED_TRACE(place);
        PosixFileSystem files(place);
        // "here" does exist in the current directory, so finding it would mean the given directory
        // was ignored.
        EXPECT_EQ(files.openForReading("here").failure, FileFailure::FileNotFound);
        const auto beside = files.openForReading((scratch.path() / "here").string());
        ASSERT_TRUE(beside.ok());  // an absolute name is taken as it is
        EXPECT_EQ(files.close(beside.value, false), FileFailure::None);

        const auto opened = files.openForWriting("paino.enk");
        ASSERT_TRUE(opened.ok());
        const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
        EXPECT_EQ(files.write(opened.value, bytes).value, bytes.size());
        EXPECT_EQ(files.close(opened.value, true), FileFailure::None);
        EXPECT_EQ(ScratchDirectory::read("data/PAINO.ENK"), "new");
        // Puts the old content back, so the second round can't pass on what the first one wrote.
        ScratchDirectory::write("data/PAINO.ENK", "old");
    }
    // The new file and its temporary belong in "data"; a save that used the current directory
    // would show up in this list.
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"data", "here"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data"),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left beside the record
}

TEST(FailureForErrno, NamesTheKindOrOther) {
    EXPECT_EQ(platform::failureForErrno(ENOENT), FileFailure::FileNotFound);
    EXPECT_EQ(platform::failureForErrno(ENOSPC), FileFailure::DiskFull);
    EXPECT_EQ(platform::failureForErrno(EROFS), FileFailure::WriteProtected);
    // Zero is no error at all, yet it must map to a failure and never to None.
    EXPECT_EQ(platform::failureForErrno(0), FileFailure::Other);
    EXPECT_EQ(platform::failureForErrno(ENAMETOOLONG), FileFailure::Other);
}

}  // namespace
