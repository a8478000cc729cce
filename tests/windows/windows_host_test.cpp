// The host's temporary files on Windows, as the recorder's key script uses them: renamed over
// the old file while still open, or thrown away, by a UTF-8 path with an "ä" in it.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/host.h"
#include "support/scratch_directory.h"

namespace {

using platform::host::TemporaryFile;
using testing_support::ScratchDirectory;

// The \x escapes are raw UTF-8 bytes, and the second ends at the "k", which is no hex digit. A
// letter from a to f there would be read as part of the escape.
const std::string kPlace = "M\xC3\xA4ki";  // "Mäki" in UTF-8
// Relative, so it names the same file as place_ / "session.keys" only while the scratch directory
// is the current one.
const std::string kScript = kPlace + "\\session.keys";

// The order of directory_iterator is unspecified, so a test that expects several names compares
// the count or sorts first.
std::vector<std::string> namesIn(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// A refusal is a string in the variant. The EXPECT reports it, then std::get throws
// std::bad_variant_access and so ends the test, since ASSERT cannot be used in a function that
// returns a value.
TemporaryFile created() {
    auto made = platform::host::createTemporaryFile(kScript);
    EXPECT_TRUE(std::holds_alternative<TemporaryFile>(made)) << std::get<std::string>(made);
    return std::get<TemporaryFile>(made);
}

class TemporaryFiles : public testing::Test {
  protected:
    TemporaryFiles() {
        std::filesystem::create_directory(place_);
        // Binary mode keeps "\n" as one byte. In text mode it would be written as "\r\n", and
        // script(), which reads raw bytes, would not match "old\n".
        std::FILE* old = ::_wfopen((place_ / L"session.keys").c_str(), L"wb");
        std::fputs("old\n", old);
        std::fclose(old);
    }
    // Read as a Windows program that lets others rename and remove it (the recorder holds
    // its script with the right to).
    std::string script() const {
        // Opened anew by name on each call, so after a replacement it reads the new file. Without
        // the write share the open would fail while a test still has the file open for writing.
        const HANDLE in = ::CreateFileW((place_ / L"session.keys").c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (in == INVALID_HANDLE_VALUE) {
            ADD_FAILURE() << "cannot read the script: " << ::GetLastError();
            return "";
        }
        // Room for the longest text expected here, 23 bytes; anything past 64 would be cut off.
        std::string text(64, '\0');
        DWORD got = 0;
        ::ReadFile(in, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
        ::CloseHandle(in);
        text.resize(got);
        return text;
    }

    // Must stay declared before place_, whose initializer calls scratch_.path().
    ScratchDirectory scratch_;
    std::filesystem::path place_ = scratch_.path() / L"M\u00E4ki";
};

TEST_F(TemporaryFiles, ReplacesTheOldFileWhileStillOpenAndGoesOnBeingWritten) {
    const TemporaryFile temporary = created();
    // Stays open across the replacement: the same stream writes one line before it and one after.
    std::fputs("clock 12:00:00\n", temporary.file);
    EXPECT_EQ(script(), "old\n");
    EXPECT_EQ(platform::host::replaceFile(temporary, kScript), std::nullopt);
    std::fputs("1 key b\n", temporary.file);
    std::fflush(temporary.file);
    // Both lines, 15 and 8 bytes, are found under the old name, so the stream still leads to the
    // file that was renamed.
    EXPECT_EQ(script(), "clock 12:00:00\n1 key b\n");
    EXPECT_EQ(std::fclose(temporary.file), 0);
    // One name is left: the temporary one has gone with the rename.
    EXPECT_EQ(namesIn(place_), std::vector<std::string>{"session.keys"});
}

TEST_F(TemporaryFiles, OneThrownAwayLeavesNothingAndTheOldFileAsItWas) {
    const TemporaryFile temporary = created();
    std::fputs("never started", temporary.file);
    // The temporary file lies in the script's own folder, so it counts beside session.keys.
    EXPECT_EQ(namesIn(place_).size(), 2u);
    // The stream is handed over still open and with text written to it; the test does not close it
    // itself.
    platform::host::discardTemporaryFile(temporary);
    EXPECT_EQ(namesIn(place_), std::vector<std::string>{"session.keys"});
    EXPECT_EQ(script(), "old\n");
}

TEST_F(TemporaryFiles, LeftoversAreThoseNoProgramHoldsNewestFirst) {
    // Kept open until after the listing, which must leave it out.
    const TemporaryFile held = created();
    const auto plant = [&](const wchar_t* name, int minutesAgo) {
        const auto path = place_ / name;
        std::FILE* file = ::_wfopen(path.c_str(), L"wb");
        std::fclose(file);
        // Share mode 0 asks for the file alone, so the stream above has to be closed first.
        const HANDLE handle = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        FILETIME now{};
        ::GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER at{{now.dwLowDateTime, now.dwHighDateTime}};
        // FILETIME counts steps of 100 ns, 10,000,000 to the second. Ten minutes are 6,000,000,000
        // steps, more than 32 bits hold, hence the cast before multiplying and the subtraction on
        // the joined QuadPart.
        at.QuadPart -= static_cast<ULONGLONG>(minutesAgo) * 60 * 10'000'000;
        const FILETIME written{at.LowPart, at.HighPart};
        ::SetFileTime(handle, nullptr, nullptr, &written);
        ::CloseHandle(handle);
    };
    plant(L"rf1A2B.tmp", 10);
    plant(L".varstapunto-99999-0.tmp", 5);
    // The newest of the three, yet not expected below: its name is not one of those that count as
    // leftovers.
    plant(L"other.tmp", 1);
    const auto leftovers = platform::host::replacementLeftovers(kScript);
    // ASSERT, because the lines below index both entries.
    ASSERT_EQ(leftovers.size(), 2u);
    EXPECT_TRUE(leftovers[0].ends_with("\\.varstapunto-99999-0.tmp")) << leftovers[0];
    EXPECT_TRUE(leftovers[1].ends_with("\\rf1A2B.tmp")) << leftovers[1];
    EXPECT_NE(leftovers[0].find(kPlace), std::string::npos) << leftovers[0];
    platform::host::discardTemporaryFile(held);
}

TEST_F(TemporaryFiles, OneMovesOnlyToANameThatNothingIsAt) {
    std::filesystem::create_directory(place_ / L"folder");
    const TemporaryFile temporary = created();
    std::fputs("shot", temporary.file);
    // Closing brings the buffered text to disk; the moves below go by path alone.
    std::fclose(temporary.file);
    // A name is taken whether a file or a folder has it, and that is told apart from a refusal,
    // whose text stays empty.
    for (const char* name : {"session.keys", "folder"}) {
        SCOPED_TRACE(name);
        const auto moved = platform::host::moveToFreeName(temporary.path, kPlace + "\\" + name);
        EXPECT_TRUE(moved.taken);
        EXPECT_EQ(moved.refusal, "");
    }
    EXPECT_EQ(script(), "old\n");
    // With no folder to move into, the name is not taken but the move fails, so there is a refusal
    // to show.
    const auto missing =
        platform::host::moveToFreeName(temporary.path, kPlace + "\\missing\\shot.png");
    EXPECT_FALSE(missing.taken);
    EXPECT_NE(missing.refusal, "");
    // Succeeds only if the three failed moves left the file at temporary.path.
    EXPECT_TRUE(platform::host::moveToFreeName(temporary.path, kPlace + "\\shot.png").moved());
    auto names = namesIn(place_);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder", "session.keys", "shot.png"}));
}

}  // namespace
