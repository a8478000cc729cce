#!/usr/bin/env python3
"""Compile databases for clang-tidy out of several builds' (native and cross), each file in one.

usage: compile_database.py OUTPUT ROOT NAME DATABASE FLAGS [NAME DATABASE FLAGS]...
Writes OUTPUT/NAME/compile_commands.json for each DATABASE with the files under ROOT that it
compiles and no database before it does, so that every file is in one. FLAGS empty: its own
compiler is a clang that clang-tidy reads as it is. Otherwise the build's compiler (a cross
compiler, emscripten's or MinGW's) gives way to clang++ with FLAGS (its target and system
headers), and its response files are read in. Prints how many files each database gives.
"""
import json
import os
import shlex
import sys


def arguments(entry):
    """The entry's command as a list, its response files (@FILE) read in."""
    if "arguments" in entry:
        words = list(entry["arguments"])
    else:
        words = shlex.split(entry["command"])
    expanded = []
    for word in words:
        if word.startswith("@"):
            path = os.path.join(entry["directory"], word[1:])
            with open(path, encoding="utf-8") as f:
                expanded += shlex.split(f.read())
        else:
            expanded.append(word)
    return expanded


def main(argv):
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    if len(argv) < 6 or (len(argv) - 3) % 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    output, root = argv[1], os.path.realpath(argv[2])
    seen = set()
    for at in range(3, len(argv), 3):
        name, database, flags = argv[at:at + 3]
        with open(database, encoding="utf-8") as f:
            entries = json.load(f)
        given = []
        for entry in entries:
            path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
            if not path.startswith(root + os.sep) or path in seen:
                continue
            seen.add(path)
            command = arguments(entry)
            if flags:
                command = ["clang++"] + shlex.split(flags) + command[1:]
            given.append({"directory": entry["directory"], "file": path, "arguments": command})
        if not given:
            sys.exit(f"compile_database.py: {name} ({database}) gives no file of its own")
        print(f"{name}: {len(given)} files ({database})")
        os.makedirs(os.path.join(output, name), exist_ok=True)
        with open(os.path.join(output, name, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump(given, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
