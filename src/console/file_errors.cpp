#include "console/files.h"

namespace console {

// The one table from the kinds of file-system failure to error numbers. No default: a new
// kind of failure does not compile until it has its number here.
int errorNumberFor(platform::FileFailure failure) {
    using enum platform::FileFailure;
    switch (failure) {
        case None:
            return 0;
        case FileNotFound:
        case NoMoreFiles:
            return 53;
        case PathNotFound:
            return 76;
        case TooManyOpenFiles:
            return 67;
        case AccessDenied:
        case InvalidFunction:
        case RemoveCurrentDirectory:
        case Other:
            return 75;
        case SharingViolation:
        case LockViolation:
        case WriteProtected:
            return 70;
        case NotSameDevice:
            return 74;
        case InvalidDrive:
        case UnitNotRecognised:
            return 68;
        case DriveNotReady:
            return 71;
        case DataError:
        case SeekError:
        case MediaTypeNotRecognised:
        case SectorNotFound:
        case ReadFault:
        case WriteFault:
            return 72;
        case GeneralFailure:
            return 57;
        case OutOfPaper:
            return 27;
        case InsufficientMemory:
            return 7;
        case MemoryRecordsDamaged:
        case InvalidMemoryBlock:
        case InvalidEnvironment:
            return 242;
        case InvalidHandle:
        case InvalidFormat:
        case InvalidAccessCode:
        case InvalidData:
        case CommandNotRecognised:
        case BadRequestLength:
            return 51;
        case DiskFull:
            return 61;
    }
    return 75;  // not a kind of failure at all: the catch-all number
}

}  // namespace console
