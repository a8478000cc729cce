/*
 * Reads and writes comma-separated items in sequential files, held in a map by file number. Input
 * passes through peek, which keeps one block in memory and fetches the next when it is used up;
 * the item readers look at a byte first and then step over it by raising next. Output has no
 * buffer here: each piece goes to the machine at once, and the flag given at closing decides
 * whether it is kept. Failures leave as a RunTimeError carrying the error number.
 */
#include "console/files.h"

#include <span>

#include "console/character_codes.h"
#include "console/error_numbers.h"
#include "console/file_errors.h"
#include "console/number_parsing.h"
#include "console/number_text.h"
#include "console/run_time_error.h"

namespace console {
namespace {

constexpr std::size_t kBlockSize = 128;
constexpr std::size_t kNameLimit = 255;
constexpr std::size_t kNumberItemLimit = 255;

[[noreturn]] void fail(int errorNumber) {
    throw RunTimeError{errorNumber};
}

[[noreturn]] void fail(platform::FileFailure failure) {
    fail(errorNumberFor(failure));
}

}  // namespace

Files::Files(platform::Machine& machine) : machine_(machine) {}

void Files::openFile(int fileNumber, const Text& name, FileMode mode) {
    machine_.consoleOperation();
    // The name is cut before it is checked, so a "*" or "?" after the first 255 characters is not
    // seen.
    const Text used = name.substr(0, kNameLimit);
    if (used.empty() || used.find_first_of("*?") != Text::npos) {
        fail(BadFileName);
    }
    if (open_.contains(fileNumber)) {
        fail(FileAlreadyOpen);
    }
    OpenFile file;
    file.mode = mode;
    if (mode == FileMode::Output) {
        const auto opened = machine_.files().openForWriting(used);
        if (!opened.ok()) {
            fail(opened.failure);
        }
        file.handle = opened.value;
    } else {
        const auto opened = machine_.files().openForReading(used);
        if (!opened.ok()) {
            fail(opened.failure);
        }
        file.handle = opened.value;
        file.buffer.resize(kBlockSize);
        // The first block is read at opening, so a file that opens but cannot be read fails here.
        // The handle is not in the map yet, so it must be closed by hand before the error leaves.
        const auto got = machine_.files().read(file.handle, 0, file.buffer);
        if (!got.ok()) {
            machine_.files().close(file.handle, false);
            fail(got.failure);
        }
        file.buffer.resize(got.value);
    }
    // The entry is made only after each step has succeeded, so a failed open leaves the file
    // number free.
    open_.emplace(fileNumber, std::move(file));
}

Files::OpenFile& Files::fileFor(int fileNumber, FileMode mode) {
    const auto found = open_.find(fileNumber);
    if (found == open_.end()) {
        fail(BadFileNumber);
    }
    if (found->second.mode != mode) {
        fail(BadFileMode);
    }
    return found->second;
}

// The offset of the next block follows from what was really read: after a full first block it is 0
// + 128 = 128, and after 32 full blocks it is 4096, where the data ends without another read. A
// failed read throws before the buffer changes, so the position is kept. At the end of the file
// the buffer is left empty, and a further peek asks again at the same offset.
std::optional<std::uint8_t> Files::peek(OpenFile& file) {
    if (file.next == file.buffer.size()) {
        const std::uint64_t offset = file.bufferOffset + file.buffer.size();
        if (offset >= kLongestInputFile) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> block(kBlockSize);
        const auto got = machine_.files().read(file.handle, offset, block);
        if (!got.ok()) {
            fail(got.failure);
        }
        block.resize(got.value);
        file.buffer = std::move(block);
        file.bufferOffset = offset;
        file.next = 0;
        if (file.buffer.empty()) {
            return std::nullopt;
        }
    }
    return file.buffer[file.next];
}

void Files::skipSpaces(OpenFile& file) {
    // At the end of the data peek gives no value, which equals no byte, so the loop stops there
    // too.
    while (peek(file) == kSpace) {
        ++file.next;
    }
}

// Takes at most one separator: in "12 ,5" the blank and the comma both go, while in "1,,2" the
// second comma stays and makes an empty item.
void Files::passItemEnd(OpenFile& file) {
    for (auto byte = peek(file); byte == kSpace || byte == kTab || byte == kLineFeed;
         byte = peek(file)) {
        ++file.next;
    }
    const auto byte = peek(file);
    if (byte == kComma) {
        ++file.next;
    } else if (byte == kCarriageReturn) {
        ++file.next;
        if (peek(file) == kLineFeed) {
            ++file.next;
        }
    }
}

void Files::expectItem(OpenFile& file) {
    const auto byte = peek(file);
    if (!byte || *byte == kEndOfData) {
        fail(InputPastEnd);
    }
}

long double Files::readNumberItem(int fileNumber) {
    machine_.consoleOperation();
    OpenFile& file = fileFor(fileNumber, FileMode::Input);
    skipSpaces(file);
    expectItem(file);
    Text item;
    for (;;) {
        const auto byte = peek(file);
        if (!byte || *byte == kEndOfData) {
            break;  // stays for the next read, which stops there
        }
        // A blank ends a number, so "12 5" holds two. An item of 300 digits is split at the limit:
        // 255 now, and the other 45 at the next read, as passItemEnd finds no separator to pass.
        if (*byte == kComma || *byte == kSpace || *byte == kCarriageReturn ||
            item.size() == kNumberItemLimit) {
            passItemEnd(file);
            break;
        }
        ++file.next;
        // Tabs and line feeds are dropped without ending the number: "1", a tab and "2" read as
        // 12.
        if (*byte != kTab && *byte != kLineFeed) {
            item += static_cast<char>(*byte);
        }
    }
    return parseNumberItem(item);
}

Text Files::readTextItem(int fileNumber) {
    machine_.consoleOperation();
    OpenFile& file = fileFor(fileNumber, FileMode::Input);
    skipSpaces(file);
    expectItem(file);
    Text item;
    // A quote opens a quoted item only as its first character. Inside, commas, line ends and the
    // end-of-data byte are ordinary text; only the closing quote or the end of the file stops it.
    if (peek(file) == kQuote) {
        ++file.next;
        for (auto byte = peek(file); byte; byte = peek(file)) {
            ++file.next;
            if (*byte == kQuote) {
                passItemEnd(file);
                break;
            }
            item += static_cast<char>(*byte);
        }
        return item;
    }
    // Unlike in a number, blanks belong to unquoted text, even trailing ones: "a b ,c" gives "a b
    // " with its last blank.
    for (auto byte = peek(file); byte && *byte != kEndOfData; byte = peek(file)) {
        if (*byte == kComma || *byte == kCarriageReturn) {
            passItemEnd(file);
            break;
        }
        ++file.next;
        if (*byte != kTab && *byte != kLineFeed) {
            item += static_cast<char>(*byte);
        }
    }
    return item;
}

void Files::write(int fileNumber, const Text& bytes) {
    const OpenFile& file = fileFor(fileNumber, FileMode::Output);
    const auto written = machine_.files().write(
        file.handle, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!written.ok()) {
        fail(written.failure);
    }
    // A write can succeed and still take too few bytes, so the count is checked apart from the
    // failure.
    if (written.value < bytes.size()) {
        fail(DiskFull);
    }
}

void Files::writeNumberItem(int fileNumber, float value) {
    machine_.consoleOperation();
    // The file number and its mode first (52, 54): the text of the number comes after, so an
    // infinite value written through the wrong file is a mode error, not error 6.
    fileFor(fileNumber, FileMode::Output);
    write(fileNumber, fileNumberText(value));
}

void Files::writeTextItem(int fileNumber, const Text& text) {
    machine_.consoleOperation();
    // No separator is added here; the caller puts writeItemSeparator or endFileLine between items.
    write(fileNumber, '"' + text + '"');
}

void Files::writeItemSeparator(int fileNumber) {
    machine_.consoleOperation();
    write(fileNumber, ",");
}

void Files::endFileLine(int fileNumber) {
    machine_.consoleOperation();
    write(fileNumber, "\r\n");
}

void Files::closeAllFiles() {
    machine_.consoleOperation();
    // Every file is closed even when one close fails; the first failure is raised after.
    auto failure = platform::FileFailure::None;
    for (const auto& [number, file] : open_) {
        const auto closed = machine_.files().close(file.handle, file.mode == FileMode::Output);
        if (failure == platform::FileFailure::None) {
            failure = closed;
        }
    }
    // The map is emptied before the error is raised, so an abandonAllFiles that follows in the
    // error stop does not close the same handles again.
    open_.clear();
    if (failure != platform::FileFailure::None) {
        fail(failure);
    }
}

void Files::abandonAllFiles() {
    machine_.consoleOperation();
    for (const auto& [number, file] : open_) {
        // The result of each close is ignored, so one failure does not keep the remaining files
        // from being closed.
        machine_.files().close(file.handle, false);
    }
    open_.clear();
}

}  // namespace console
