/*
 * Turns a kind of file-system failure into the number the program stops with. Several kinds share
 * one number, so the kind cannot be told back from the number. The file services call
 * errorNumberFor when they raise a failure, and the result travels on in a RunTimeError as a plain
 * int.
 */
#include "console/file_errors.h"

#include "console/error_numbers.h"

namespace console {

// The one table from the kinds of file-system failure to error numbers. No default: a new
// kind of failure does not compile until it has its number here.
int errorNumberFor(platform::FileFailure failure) {
    using Failure = platform::FileFailure;
    switch (failure) {
        case Failure::None:
            // 0 is no error number: closeAllFiles tests for None itself before it raises a
            // failure.
            return 0;
        case Failure::FileNotFound:
        case Failure::NoMoreFiles:
            // Names without Failure:: are the ErrorNumber enumerators of this namespace, which
            // convert to int: both kinds above become 53.
            return FileNotFound;
        case Failure::PathNotFound:
            return PathNotFound;
        case Failure::TooManyOpenFiles:
            return TooManyFiles;
        case Failure::AccessDenied:
        case Failure::InvalidFunction:
        case Failure::RemoveCurrentDirectory:
        case Failure::Other:
            return PathFileAccessError;
        case Failure::SharingViolation:
        case Failure::LockViolation:
        case Failure::WriteProtected:
            return PermissionDenied;
        case Failure::NotSameDevice:
            return RenameAcrossDisks;
        case Failure::InvalidDrive:
        case Failure::UnitNotRecognised:
            return DeviceUnavailable;
        case Failure::DriveNotReady:
            return DiskNotReady;
        case Failure::DataError:
        case Failure::SeekError:
        case Failure::MediaTypeNotRecognised:
        case Failure::SectorNotFound:
        case Failure::ReadFault:
        case Failure::WriteFault:
            return DiskMediaError;
        case Failure::GeneralFailure:
            return DeviceFailure;
        case Failure::OutOfPaper:
            return OutOfPaper;
        case Failure::InsufficientMemory:
            return OutOfMemory;
        case Failure::MemoryRecordsDamaged:
        case Failure::InvalidMemoryBlock:
        case Failure::InvalidEnvironment:
            return MemoryRecordsDamaged;
        case Failure::InvalidHandle:
        case Failure::InvalidFormat:
        case Failure::InvalidAccessCode:
        case Failure::InvalidData:
        case Failure::CommandNotRecognised:
        case Failure::BadRequestLength:
            return InternalError;
        case Failure::DiskFull:
            return DiskFull;
    }
    // An enum variable can hold a value outside its enumerators, which matches no case; without
    // this return the function would run off its end, which is undefined behaviour.
    return PathFileAccessError;  // not a kind of failure at all: the catch-all number
}

}  // namespace console
