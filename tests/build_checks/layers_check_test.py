#!/usr/bin/env python3
"""The layers check finds loops among the game's folders: small source trees, each with the
loops it must report and the listed upward includes it must call gone."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "layers"))
import check  # noqa: E402

# (what, {file: [included files]}, upward includes left out, loops expected, stale expected)
CASES = [
    ("includes that point down only", {"kitchen/a.h": ["state/b.h"], "menus/c.h": ["kitchen/a.h"]}, set(), [], []),
    ("two folders", {"kitchen/a.h": ["menus/b.h"], "menus/b.h": ["kitchen/a.h"]}, set(),
     ["kitchen -> menus -> kitchen"], []),
    ("three folders", {"kitchen/a.h": ["championship/b.h"], "championship/b.h": ["menus/c.h"],
                       "menus/c.h": ["kitchen/a.h"]}, set(), ["championship -> menus -> kitchen -> championship"], []),
    ("a loop closed only by a listed upward include", {"kitchen/a.h": ["menus/b.h"], "menus/b.h": ["kitchen/a.h"]},
     {("kitchen", "menus")}, [], []),
    ("a listed upward include that is gone", {"menus/b.h": ["kitchen/a.h"], "kitchen/a.h": []},
     {("kitchen", "menus")}, [], [("kitchen", "menus")]),
    ("folders outside the game", {"tests/t.cpp": ["kitchen/a.h"], "kitchen/a.h": ["platform/p.h", "engine/e.h"],
                                  "engine/e.h": ["tests/t.cpp"], "platform/p.h": []}, set(), [], []),
]


# (what, {file: [included files]}, the faults expected as "file: folder included"): the
# included files are those of the tree, and a quoted include is found as the compiler finds
# it, beside the including file first.
FAULT_CASES = [
    ("platform and the game's folders only", {"kitchen/a.cpp": ["platform/p.h", "state/s.h"], "platform/p.h": [],
                                              "state/s.h": []}, []),
    ("the engine from the top of the tree", {"kitchen/a.cpp": ["engine/e.h"], "engine/e.h": []},
     ["kitchen/a.cpp: engine"]),
    ("the engine beside the including file", {"kitchen/a.cpp": ["../engine/e.h"], "engine/e.h": []},
     ["kitchen/a.cpp: engine"]),
    ("a header of its own folder, by its bare name", {"kitchen/a.cpp": ["a.h"], "kitchen/a.h": []}, []),
]


def write_files(root, files):
    for rel, includes in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("".join(f'#include "{inc}"\n' for inc in includes))


def write_tree(root, files):
    write_files(root, files)
    # Every included file exists, as the check only follows includes of files of the tree.
    for includes in files.values():
        for inc in includes:
            path = os.path.join(root, inc)
            if not os.path.exists(path):
                os.makedirs(os.path.dirname(path), exist_ok=True)
                open(path, "w").close()


def main():
    failed = 0
    for what, files, upward, want_loops, want_stale in CASES:
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            got_loops, got_stale = check.loops(check.graph(root), upward)
        if got_loops != want_loops or got_stale != want_stale:
            failed += 1
            print(f"FAIL {what}: loops {got_loops} (want {want_loops}), gone {got_stale} (want {want_stale})")
    for what, files, want in FAULT_CASES:
        with tempfile.TemporaryDirectory() as root:
            write_files(root, files)
            got = [f"{line.split(':')[0]}: {line.split(' includes ')[1].split(' ')[0]}" for line in check.faults(root)]
        if got != want:
            failed += 1
            print(f"FAIL {what}: faults {got} (want {want})")
    print("ok" if not failed else f"{failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
