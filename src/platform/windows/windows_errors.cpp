/*
 * Turns a Windows error number into the FileFailure kind that file operations report.
 * failureForError looks the number up in a fixed table, and a number without an entry becomes
 * Other. It keeps no state, so callers read GetLastError themselves, straight after the call that
 * failed, and pass the number in.
 */
#include "platform/windows/windows_errors.h"

#include <windows.h>

namespace platform::windows {
namespace {

// One row of the table. Several rows may share a kind: ERROR_HANDLE_DISK_FULL and ERROR_DISK_FULL
// both give DiskFull, which WindowsFileSystem::write relies on to recognise a full disk by one
// comparison.
struct ErrorKind {
    DWORD error;
    FileFailure failure;
};

// The first Windows error numbers are the DOS ones the kinds are named after; a few later
// ones mean one of them.
constexpr ErrorKind kErrorKinds[] = {
    {ERROR_INVALID_FUNCTION, FileFailure::InvalidFunction},
    {ERROR_FILE_NOT_FOUND, FileFailure::FileNotFound},
    {ERROR_PATH_NOT_FOUND, FileFailure::PathNotFound},
    {ERROR_TOO_MANY_OPEN_FILES, FileFailure::TooManyOpenFiles},
    {ERROR_ACCESS_DENIED, FileFailure::AccessDenied},
    {ERROR_INVALID_HANDLE, FileFailure::InvalidHandle},
    {ERROR_ARENA_TRASHED, FileFailure::MemoryRecordsDamaged},
    {ERROR_NOT_ENOUGH_MEMORY, FileFailure::InsufficientMemory},
    {ERROR_INVALID_BLOCK, FileFailure::InvalidMemoryBlock},
    {ERROR_BAD_ENVIRONMENT, FileFailure::InvalidEnvironment},
    {ERROR_BAD_FORMAT, FileFailure::InvalidFormat},
    {ERROR_INVALID_ACCESS, FileFailure::InvalidAccessCode},
    {ERROR_INVALID_DATA, FileFailure::InvalidData},
    {ERROR_OUTOFMEMORY, FileFailure::InsufficientMemory},
    {ERROR_INVALID_DRIVE, FileFailure::InvalidDrive},
    {ERROR_CURRENT_DIRECTORY, FileFailure::RemoveCurrentDirectory},
    {ERROR_NOT_SAME_DEVICE, FileFailure::NotSameDevice},
    {ERROR_NO_MORE_FILES, FileFailure::NoMoreFiles},
    {ERROR_WRITE_PROTECT, FileFailure::WriteProtected},
    {ERROR_BAD_UNIT, FileFailure::UnitNotRecognised},
    {ERROR_NOT_READY, FileFailure::DriveNotReady},
    {ERROR_BAD_COMMAND, FileFailure::CommandNotRecognised},
    {ERROR_CRC, FileFailure::DataError},
    {ERROR_BAD_LENGTH, FileFailure::BadRequestLength},
    {ERROR_SEEK, FileFailure::SeekError},
    {ERROR_NOT_DOS_DISK, FileFailure::MediaTypeNotRecognised},
    {ERROR_SECTOR_NOT_FOUND, FileFailure::SectorNotFound},
    {ERROR_OUT_OF_PAPER, FileFailure::OutOfPaper},
    {ERROR_WRITE_FAULT, FileFailure::WriteFault},
    {ERROR_READ_FAULT, FileFailure::ReadFault},
    {ERROR_GEN_FAILURE, FileFailure::GeneralFailure},
    {ERROR_SHARING_VIOLATION, FileFailure::SharingViolation},
    {ERROR_LOCK_VIOLATION, FileFailure::LockViolation},
    {ERROR_HANDLE_DISK_FULL, FileFailure::DiskFull},
    {ERROR_DISK_FULL, FileFailure::DiskFull},
    {ERROR_FILE_EXISTS, FileFailure::AccessDenied},
    {ERROR_ALREADY_EXISTS, FileFailure::AccessDenied},
    {ERROR_INVALID_NAME, FileFailure::PathNotFound},
    {ERROR_BAD_PATHNAME, FileFailure::PathNotFound},
    {ERROR_DIRECTORY, FileFailure::PathNotFound},
    {ERROR_FILENAME_EXCED_RANGE, FileFailure::PathNotFound},
    {ERROR_DIR_NOT_EMPTY, FileFailure::AccessDenied},
    {ERROR_NOT_SUPPORTED, FileFailure::InvalidFunction},
};

}  // namespace

// Searches the rows in order and takes the first match, so a number listed twice would get the
// kind of its earlier row. Zero (no error) has no row and would come back as Other, not None;
// callers must know that the call failed before they ask.
FileFailure failureForError(unsigned long error) {
    for (const auto& entry : kErrorKinds) {
        if (entry.error == error) {
            return entry.failure;
        }
    }
    // ERROR_BUSY, for example, has no row and ends here.
    return FileFailure::Other;
}

}  // namespace platform::windows
