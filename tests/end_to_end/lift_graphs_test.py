#!/usr/bin/env python3
"""--graph on a replay with a won and a lost lift: one SVG a lift, each well-formed XML with
the height curve, the winning height, the press-rate curve, the axes' labels and the outcome.

usage: lift_graphs_test.py VARSTAPUNTO SCRIPT
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"


def points(element):
    return [tuple(float(v) for v in pair.split(",")) for pair in element.get("points").split()]


def check(path, outcome):
    """What is wrong with the graph at `path` of a lift `outcome` ("won" or "lost")."""
    root = ElementTree.parse(path).getroot()
    if root.tag != SVG + "svg":
        return [f"the root is {root.tag}"]
    by_class = {}
    for element in root.iter():
        for name in (element.get("class") or "").split():
            by_class.setdefault(name, []).append(element)
    texts = " ".join("".join(t.itertext()) for t in root.iter(SVG + "text"))
    problems = []
    for name in ("height", "rate", "winning-height", "needed-rate", "outcome", "axis"):
        if name not in by_class:
            problems.append(f"no element of class {name}")
    for curve in ("height", "rate"):
        found = [e for e in by_class.get(curve, []) if e.tag == SVG + "polyline"]
        if not found or len(points(found[0])) < 20:
            problems.append(f"no {curve} curve of 20 points or more")
        elif [x for x, _ in points(found[0])] != sorted(x for x, _ in points(found[0])):
            problems.append(f"the {curve} curve goes back in time")
    for words in ("time (s)", "bar height", "presses a second", "100 kg",
                  f"{outcome} at", "winning height 63 rows"):
        if words not in texts:
            problems.append(f"no text {words!r}")
    title = root.find(SVG + "title")
    if title is None or outcome not in title.text:
        problems.append(f"the title does not say {outcome}")
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    program, script = (os.path.abspath(a) for a in sys.argv[1:])
    with tempfile.TemporaryDirectory() as directory:
        run = subprocess.run([program, "--headless", script, "--graph", "lift.svg"],
                             cwd=directory, capture_output=True, text=True, check=False)
        if run.returncode != 0:
            print(f"status {run.returncode}: {run.stderr}", file=sys.stderr)
            return 1
        written = sorted(os.listdir(directory))
        if written != ["lift-2.svg", "lift.svg"]:
            print(f"written: {written}", file=sys.stderr)
            return 1
        problems = [f"{name}: {problem}"
                    for name, outcome in (("lift.svg", "won"), ("lift-2.svg", "lost"))
                    for problem in check(os.path.join(directory, name), outcome)]
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
