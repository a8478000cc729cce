#!/usr/bin/env python3
"""Kills a process in the middle of one of its saves into a directory.

usage: kill_at_save.py DIRECTORY PID NTH DELAY_US
Watches DIRECTORY for the program's temporary files (".varstapunto-PID-N.tmp", one a save)
and kills PID (SIGKILL) DELAY_US microseconds after the NTH new one is made; exit status 0
when it did, 1 when the process ended first or no such save came within 30 s.
The kernel tells of each file made in DIRECTORY (inotify), so the wait takes no processor
time from the program it times, and no save is missed between two looks.
"""
import ctypes
import ctypes.util
import os
import select
import signal
import struct
import sys
import time

IN_CREATE = 0x100
IN_MOVED_TO = 0x80
IN_CLOEXEC = 0o2000000
EVENT_HEADER = struct.Struct("iIII")  # watch, mask, cookie, length of the name

libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)


def watch(directory):
    """A file descriptor that reads the names made in DIRECTORY."""
    fd = libc.inotify_init1(IN_CLOEXEC)
    if fd < 0:
        raise OSError(ctypes.get_errno(), "inotify_init1")
    if libc.inotify_add_watch(fd, os.fsencode(directory), IN_CREATE | IN_MOVED_TO) < 0:
        raise OSError(ctypes.get_errno(), f"inotify_add_watch {directory}")
    return fd


def made_names(fd):
    """The names of the files made since the last read."""
    data = os.read(fd, 65536)
    names, at = [], 0
    while at < len(data):
        _, _, _, length = EVENT_HEADER.unpack_from(data, at)
        at += EVENT_HEADER.size
        names.append(os.fsdecode(data[at:at + length].rstrip(b"\0")))
        at += length
    return names


def is_temporary(name):
    return name.startswith(".varstapunto-") and name.endswith(".tmp")


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


def main():
    directory, pid, nth, delay = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    fd = watch(directory)
    # Those made before the watch began count too.
    seen = {name for name in os.listdir(directory) if is_temporary(name)}
    deadline = time.monotonic() + 30
    while len(seen) < nth:
        if time.monotonic() > deadline or not alive(pid):
            return 1
        # A look at the process every 50 ms, for one that ends without saving.
        if select.select([fd], [], [], 0.05)[0]:
            seen |= {name for name in made_names(fd) if is_temporary(name)}
    time.sleep(delay / 1e6)
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
