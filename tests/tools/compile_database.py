#!/usr/bin/env python3
"""Compile databases for clang-tidy out of several builds' (native and cross), each file in one.

usage: compile_database.py OUTPUT ROOT NAME DATABASE FLAGS [NAME DATABASE FLAGS]...
For each DATABASE, the files under ROOT that it compiles and no database before it does, so
that every file is in one, in three compile databases:
  OUTPUT/NAME/alone/    the files compiled on their own (the product's, and so on)
  OUTPUT/NAME/batches/  the batches of a unity build (CMake's Unity/unity_N_cxx.cxx), each
                        written again under OUTPUT/NAME/ with only the files it gives first
  OUTPUT/NAME/batched/  each of those batched files on its own, with its batch's command
FLAGS empty: its own compiler is a clang that clang-tidy reads as it is. Otherwise the build's
compiler (a cross compiler, emscripten's or MinGW's) gives way to clang++ with FLAGS (its
target and system headers), and its response files are read in. Prints how many files each
database gives.
"""
import json
import os
import re
import shlex
import sys

# A line of a unity batch that CMake writes: the absolute path of one of the target's files.
BATCH_LINE = re.compile(r'^#include "(/[^"]+)"$')
CXX_SUFFIXES = (".cpp", ".cc", ".cxx")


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


def batched_files(path):
    """The files a unity batch of CMake's includes, in order; None for any other file."""
    if not re.search(r"/Unity/unity_[0-9]+_cxx\.cxx$", path):
        return None
    files = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            found = BATCH_LINE.match(line.strip())
            if found:
                files.append(os.path.realpath(found.group(1)))
    return files


def with_file(command, old, new):
    """The command, its source file OLD given as NEW."""
    return [new if word == old else word for word in command]


def write_database(directory, entries):
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(entries, f, indent=1)


def main(argv):
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    if len(argv) < 6 or (len(argv) - 3) % 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    output, root = os.path.realpath(argv[1]), os.path.realpath(argv[2])
    seen = set()
    for at in range(3, len(argv), 3):
        name, database, flags = argv[at:at + 3]
        with open(database, encoding="utf-8") as f:
            entries = json.load(f)
        alone, batches, batched = [], [], []
        for entry in entries:
            path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
            # Ninja's databases also hold the other compilers' files (the .exe's resources).
            if not path.endswith(CXX_SUFFIXES):
                continue
            command = arguments(entry)
            if flags:
                command = ["clang++"] + shlex.split(flags) + command[1:]
            files = batched_files(path)
            if files is None:
                if not path.startswith(root + os.sep) or path in seen:
                    continue
                seen.add(path)
                alone.append({"directory": entry["directory"], "file": path,
                              "arguments": command})
                continue
            own = [file for file in files if file.startswith(root + os.sep) and file not in seen]
            if not own:
                continue
            seen.update(own)
            # The batch again with only the files it gives first, under OUTPUT (inside ROOT,
            # where clang-tidy finds the checks' configuration).
            target = os.path.basename(os.path.dirname(os.path.dirname(path)))
            batch = os.path.join(output, name, target, os.path.basename(path))
            os.makedirs(os.path.dirname(batch), exist_ok=True)
            with open(batch, "w", encoding="utf-8") as f:
                f.writelines(f'#include "{file}"\n' for file in own)
            source = entry["file"]
            batches.append({"directory": entry["directory"], "file": batch,
                            "arguments": with_file(command, source, batch)})
            batched += [{"directory": entry["directory"], "file": file,
                         "arguments": with_file(command, source, file)} for file in own]
        if not alone and not batched:
            sys.exit(f"compile_database.py: {name} ({database}) gives no file of its own")
        print(f"{name}: {len(alone)} files alone, {len(batched)} in {len(batches)} batches"
              f" ({database})")
        write_database(os.path.join(output, name, "alone"), alone)
        write_database(os.path.join(output, name, "batches"), batches)
        write_database(os.path.join(output, name, "batched"), batched)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
