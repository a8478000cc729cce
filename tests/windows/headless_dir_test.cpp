// The program itself, started by Windows with a UTF-16 command line: --dir and the key
// script naming a directory with an "ä" in its name.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/default_record.h"
#include "support/scratch_directory.h"

namespace {

using testing_support::ScratchDirectory;

// Runs the program with `arguments` (after its name), its output to out.txt; its exit code.
DWORD runProgram(const std::wstring& arguments) {
    // The TRUE makes the handle inheritable. Together with the TRUE passed to CreateProcessW it
    // lets the child write to out.txt; without either one the output would be lost.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE out = ::CreateFileW(L"out.txt", GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(out, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out;
    startup.hStdError = out;
    const std::filesystem::path program = std::filesystem::absolute(VARSTAPUNTO_BINARY);
    // The program's path is quoted because it may hold spaces. The line is a writable string since
    // CreateProcessW may change the buffer it is given.
    std::wstring line = L"\"" + program.wstring() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &process);
    ::CloseHandle(out);
    EXPECT_TRUE(started) << ::GetLastError();
    // With no process there are no handles to wait on or close, so all ones is returned, which
    // can't pass for the exit code 0 the test expects.
    if (started == FALSE) {
        return ~DWORD{0};
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return code;
}

TEST(WindowsProgram, PlaysOnTheRecordInADirectoryWithAnUmlautInItsName) {
    const ScratchDirectory directory;
    const std::filesystem::path records = directory.path() / L"M\u00E4ki";
    std::filesystem::create_directory(records);
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before the program starts.
    std::ofstream(records / L"paino.enk", std::ios::binary) << testing_support::kDefaultRecord;
    // A new record: 110 kg by "Mäki", over Matti's 100 kg.
    std::ofstream(records / L"lift.keys", std::ios::binary)
        << "clock 15:04:05.5\n"
           "1 key x\n1.5 key v\n2 type M\xC3\xA4ki\n2.5 key enter\n3 key +\n"
           "4 key k\n4.1 type kjkjkjkjkjkjkjkjkjkjkjkjkjkjkjkjkjkjkjkjkjkjkjkjkj"
           "kjkjkjkjkj\n8 key space\n9 screenshot final.png\n9.5 end\n";
    const DWORD code = runProgram(L"--headless \"" + (records / L"lift.keys").wstring() +
                                  L"\" --dir \"" + records.wstring() + L"\"");
    // On failure the message shows what the program printed, which runProgram sent to out.txt.
    EXPECT_EQ(code, 0u) << ScratchDirectory::read("out.txt");
    const std::string record = [&] {
        std::ifstream in(records / L"paino.enk", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    // The record holds the name in code page 437, where "ä" is the single byte 0x84, though the
    // script typed it as the UTF-8 pair C3 A4. The check number after the name is left out of the
    // comparison.
    EXPECT_TRUE(record.starts_with("110,\"M\x84ki\",")) << record;
    EXPECT_TRUE(std::filesystem::is_regular_file(records / L"final.png"));  // beside the script
}

}  // namespace
