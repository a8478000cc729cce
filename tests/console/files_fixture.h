#pragma once

// Files on a simulated PC in a fresh current directory, with the machine's reads, writes and
// console operations recorded.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/files.h"
#include "platform/host.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "support/quiet_pc.h"
#include "support/run_time_errors.h"
#include "support/scratch_directory.h"

namespace files_testing {

struct ReadRequest {
    std::uint64_t offset;
    std::size_t size;
    friend bool operator==(const ReadRequest&, const ReadRequest&) = default;
};

// The files of the current directory, with every read and write request noted on its way.
class RecordingFiles : public platform::FileSystem {
  public:
    platform::FileResult<platform::FileHandle> openForReading(std::string_view name) override {
        return files_->openForReading(name);
    }
    platform::FileResult<platform::FileHandle> openForWriting(std::string_view name) override {
        return files_->openForWriting(name);
    }
    platform::FileResult<std::size_t> read(platform::FileHandle file, std::uint64_t offset,
                                           std::span<std::uint8_t> buffer) override {
        reads.push_back({offset, buffer.size()});
        return files_->read(file, offset, buffer);
    }
    platform::FileResult<std::size_t> write(platform::FileHandle file,
                                            std::span<const std::uint8_t> bytes) override {
        writes.emplace_back(bytes.begin(), bytes.end());
        return files_->write(file, bytes);
    }
    platform::FileFailure close(platform::FileHandle file, bool commit) override {
        return files_->close(file, commit);
    }

    std::vector<ReadRequest> reads;
    std::vector<std::string> writes;  // the bytes of every write request, in order

  private:
    std::unique_ptr<platform::FileSystem> files_ = platform::host::directoryFiles("");
};

// A quiet simulated PC that counts its console operations.
class CountingPc : public platform::simulated_pc::SimulatedPc {
  public:
    explicit CountingPc(platform::FileSystem& files)
        : SimulatedPc(testing_support::quietOptions(), files) {}

    void consoleOperation() override {
        ++operations;
        SimulatedPc::consoleOperation();
    }

    int operations = 0;
};

using testing_support::errorOf;

// A call and the error number it must stop with.
struct ErrorCase {
    const char* what;
    std::function<void()> action;
    int errorNumber;
};

inline void expectErrors(const std::vector<ErrorCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.action), c.errorNumber);
    }
}

// A request that the machine makes fail, the call that makes it, and the error number the
// call must stop with.
struct InjectedCase {
    const char* what;
    platform::FileRequest request;
    platform::FileFailure failure;
    std::function<void()> action;
    int errorNumber;
};

class FilesTest : public ::testing::Test {
  protected:
    using Mode = console::FileMode;

    void expectInjectedErrors(const std::vector<InjectedCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            pc.failNext(c.request, c.failure);
            EXPECT_EQ(errorOf(c.action), c.errorNumber);
        }
    }

    static void put(const std::string& name, const std::string& bytes) {
        testing_support::ScratchDirectory::write(name, bytes);
    }
    static std::string contents(const std::string& name) {
        return testing_support::ScratchDirectory::read(name);
    }
    std::vector<std::string> names() const { return directory.names(); }

    testing_support::ScratchDirectory directory;
    RecordingFiles recorded;
    CountingPc pc{recorded};
    console::Files files{pc};
};

}  // namespace files_testing
