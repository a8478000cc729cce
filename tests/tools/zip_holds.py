#!/usr/bin/env python3
"""Whether a .zip holds exactly the files named, in its one top folder.

usage: zip_holds.py ZIP NAME...
Exit status 0 when the names below the archive's top folder are the NAMEs, 1 with the
difference otherwise.
"""
import sys
import zipfile


def main():
    if len(sys.argv) < 3 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if sys.argv[1:2] in (["-h"], ["--help"]) else 2
    with zipfile.ZipFile(sys.argv[1]) as archive:
        names = sorted(name.split("/", 1)[1] for name in archive.namelist())
    expected = sorted(sys.argv[2:])
    if names != expected:
        print(f"{sys.argv[1]} holds {names}, not {expected}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
