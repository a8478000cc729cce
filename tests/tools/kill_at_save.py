#!/usr/bin/env python3
"""Kills a process in the middle of one of its saves into a directory.

usage: kill_at_save.py DIRECTORY PID NTH DELAY_US
Watches DIRECTORY for the program's temporary files (".varstapunto-PID-N.tmp", one a save)
and kills PID (SIGKILL) DELAY_US microseconds after the NTH new one is seen; exit status 0
when it did, 1 when the process ended first or no such save came within 30 s.
"""
import os
import signal
import sys
import time


def temporaries(directory):
    try:
        names = os.listdir(directory)
    except FileNotFoundError:
        return set()
    return {n for n in names if n.startswith(".varstapunto-") and n.endswith(".tmp")}


def main():
    directory, pid, nth, delay = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    seen = set()
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        seen |= temporaries(directory)
        if len(seen) >= nth:
            time.sleep(delay / 1e6)
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                return 1
            return 0
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            return 1
    return 1


if __name__ == "__main__":
    sys.exit(main())
