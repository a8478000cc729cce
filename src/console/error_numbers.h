#pragma once

// Every error number a console service stops the program with, by the name of what went wrong.
// The error line shows the number; RunTimeError and errorReport carry it as a plain int.

namespace console {

enum ErrorNumber : int {
    // Numeric faults and refused arguments
    IllegalFunctionCall = 5,  // an invalid operation, a refused argument or screen mode
    Overflow = 6,             // a result too large for its destination
    OutOfMemory = 7,
    DivisionByZero = 11,

    // The file services' own checks
    BadFileNumber = 52,    // a read or write through a file number that is not open
    BadFileMode = 54,      // reading an Output file, writing an Input file
    FileAlreadyOpen = 55,  // openFile with a number that is open
    DiskFull = 61,         // the file system took fewer bytes than it was handed
    InputPastEnd = 62,     // a read at the end of the data
    BadFileName = 64,      // an empty name, or one holding "*" or "?"

    // Failures the file system reports, by kind (errorNumberFor)
    OutOfPaper = 27,
    InternalError = 51,  // also any failure of the program itself that reaches its end
    FileNotFound = 53,
    DeviceFailure = 57,
    TooManyFiles = 67,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    DiskMediaError = 72,
    RenameAcrossDisks = 74,
    PathFileAccessError = 75,  // also every failure of a kind without a number of its own
    PathNotFound = 76,
    MemoryRecordsDamaged = 242,
};

}  // namespace console
