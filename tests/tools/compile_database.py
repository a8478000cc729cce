#!/usr/bin/env python3
"""Compile databases for clang-tidy out of several builds' (native and cross), each file in one.

usage: compile_database.py [--jobs N] OUTPUT ROOT NAME DATABASE FLAGS ADDED [NAME DATABASE ...]...
Each DATABASE is that of a unity build (CMake's Unity/unity_N_cxx.cxx batches). Of the files
under ROOT that it compiles and no database before it does, so that every file is in one:
  OUTPUT/NAME/alone/    the files to check on their own: those the build compiles alone, and
                        those no other file shares a command with
  OUTPUT/NAME/batches/  batches written under OUTPUT/NAME/, each of the files of one command
                        (one set of flags, of any number of the build's targets)
  OUTPUT/NAME/batched/  those batched files to check on their own too, with their batch's
                        command: the product's, and test files with preprocessor conditions
The files of a command go in one batch while they compile together: a batch is parsed first
(N at once) and one that fails ends before the file whose error it shows, which starts the next
(a helper of the same name in two files, say); each such split is printed.
FLAGS empty: its own compiler is a clang that clang-tidy reads as it is. Otherwise the build's
compiler (a cross compiler, emscripten's or MinGW's) gives way to clang++ with FLAGS (its
target and system headers), and its response files are read in. ADDED: flags put at the end of
every command of that database. Prints how many files each database gives.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

# A line of a unity batch that CMake writes: the absolute path of one of the target's files.
BATCH_LINE = re.compile(r'^#include "(/[^"]+)"$')
# C++ files, the batches' among them (a database also holds a Windows build's resource file).
CXX_SOURCES = (".cpp", ".cc", ".cxx")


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


def flags_of(command, source):
    """The command without its source file and its output: what files must share to batch."""
    flags = []
    words = iter(command)
    for word in words:
        if word == "-o":
            next(words, None)
        elif word != source:
            flags.append(word)
    return tuple(flags)


def with_file(command, old, new):
    """The command, its source file OLD given as NEW."""
    return [new if word == old else word for word in command]


def write_batch(path, files):
    # A batch's own includes of .cpp files are what it is for, no fault.
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.writelines(f'#include "{file}"  // NOLINT(bugprone-suspicious-include)\n'
                     for file in files)


# A preprocessor condition: what readability-redundant-preprocessor looks at, in a run's main
# file alone.
CONDITION = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif)\b", re.MULTILINE)


def parsed_on_its_own(file, root):
    """Whether a batched FILE is also checked on its own: each of the product's files (src/,
    bench/), shown to compile with no include missing that the files before it in a batch
    would give it; and a test file with a preprocessor condition, for the one check that sees
    only a run's main file. A test file is compiled in batches by every build."""
    if not file.startswith(os.path.join(root, "tests") + os.sep):
        return True
    with open(file, encoding="utf-8") as f:
        return CONDITION.search(f.read()) is not None


def failing_files(directory, command, source, path, files):
    """The indexes of FILES with an error when they compile in this order as one batch at
    PATH, each with its first error; empty when the batch compiles."""
    write_batch(path, files)
    parse = list(flags_of(command, source)) + [path, "-fsyntax-only", "-ferror-limit=0"]
    result = subprocess.run(parse, cwd=directory, capture_output=True, text=True, check=False)
    if result.returncode == 0:
        return {}
    failing = {}
    # An error counts for the last of the batch's files that it and its notes are in (a file
    # breaks only after the ones before it: a redefinition's note names the first one, a
    # template's error the file that first included its header, its notes the one that made
    # it). Of a header, that is the file whose include lines came last.
    included = re.compile(r"^In file included from " + re.escape(path) + r":([0-9]+):")
    diagnostic = re.compile(r"^(.+?):[0-9]+:[0-9]+: (fatal error|error|warning|note): ")
    numbers = {file: number for number, file in enumerate(files)}
    lines = result.stderr.splitlines()
    index, error = None, None
    for text in lines + ["(end):0:0: warning: "]:
        found = included.match(text)
        if found:
            index = int(found.group(1)) - 1
            continue
        found = diagnostic.match(text)
        if not found:
            continue
        at = numbers.get(os.path.realpath(found.group(1)), index)
        if found.group(2) == "note":
            if error is not None and at is not None:
                error[0] = max(error[0], at)
            continue
        if error is not None:
            failing.setdefault(error[0], error[1])
        error = [at, text] if at is not None and found.group(2) != "warning" else None
    # An error that names none of the files (a flag, say) is the first file's as much as any.
    return failing or {0: next((text for text in lines if "error:" in text), "")}


def split_into_batches(directory, command, source, stem, files):
    """FILES (of one command) as batches that each compile, and the files moved on: those with
    an error after the files before them (two helpers of one name, say) wait for a later
    batch, until a batch of one."""
    batches, moved = [], []
    while files:
        path = f"{stem}_{len(batches)}.cxx"
        batch, waiting = files, []
        while len(batch) > 1:
            failing = failing_files(directory, command, source, path, batch)
            if not failing:
                break
            if 0 in failing:
                # The first file fails with nothing before it: it is checked on its own, where
                # its error shows.
                batch, waiting = batch[:1], batch[1:] + waiting
                break
            moved += [f"{batch[index]}: {error}" for index, error in sorted(failing.items())]
            waiting += [batch[index] for index in sorted(failing)]
            batch = [file for index, file in enumerate(batch) if index not in failing]
        if len(batch) > 1:
            write_batch(path, batch)
        batches.append((path, batch))
        files = waiting
    return batches, moved


def main(argv):
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    jobs = os.cpu_count() or 1
    if len(argv) > 2 and argv[1] == "--jobs":
        jobs = int(argv[2])
        argv = argv[:1] + argv[3:]
    if len(argv) < 7 or (len(argv) - 3) % 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    output, root = os.path.realpath(argv[1]), os.path.realpath(argv[2])
    seen = set()
    for at in range(3, len(argv), 4):
        name, database, flags, added = argv[at:at + 4]
        with open(database, encoding="utf-8") as f:
            entries = json.load(f)
        alone, groups = [], {}
        for entry in entries:
            path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
            if not path.endswith(CXX_SOURCES):
                continue
            command = arguments(entry)
            if flags:
                command = ["clang++"] + shlex.split(flags) + command[1:]
            command += shlex.split(added)
            files = batched_files(path)
            if files is None:
                if not path.startswith(root + os.sep) or path in seen:
                    continue
                seen.add(path)
                alone.append({"directory": entry["directory"], "file": path,
                              "arguments": command})
                continue
            own = [file for file in files if file.startswith(root + os.sep) and file not in seen]
            seen.update(own)
            source = entry["file"]
            key = (entry["directory"], flags_of(command, source))
            group = groups.setdefault(key, (entry["directory"], command, source, []))
            group[3].extend(own)
        batches, batched, in_batches = [], [], 0
        # The batches go inside ROOT, where clang-tidy finds the checks' configuration.
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            splitting = [pool.submit(split_into_batches, directory, command, source,
                                     os.path.join(output, name, f"batch_{number}"), files)
                         for number, (directory, command, source, files)
                         in enumerate(groups.values()) if files]
            for (directory, command, source, _), done in zip(
                    (group for group in groups.values() if group[3]), splitting):
                group_batches, moved = done.result()
                for file in moved:
                    print(f"{name}: to a later batch: {file}")
                for path, files in group_batches:
                    if len(files) == 1:
                        alone.append({"directory": directory, "file": files[0],
                                      "arguments": with_file(command, source, files[0])})
                        continue
                    batches.append({"directory": directory, "file": path,
                                    "arguments": with_file(command, source, path)})
                    in_batches += len(files)
                    batched += [{"directory": directory, "file": file,
                                 "arguments": with_file(command, source, file)}
                                for file in files if parsed_on_its_own(file, root)]
        if not alone and not in_batches:
            sys.exit(f"compile_database.py: {name} ({database}) gives no file of its own")
        print(f"{name}: {len(alone)} files alone, {in_batches} in {len(batches)} batches"
              f" ({len(batched)} of them also on their own) ({database})")
        write_database(os.path.join(output, name, "alone"), alone)
        write_database(os.path.join(output, name, "batches"), batches)
        write_database(os.path.join(output, name, "batched"), batched)
    return 0


def write_database(directory, entries):
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(entries, f, indent=1)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
