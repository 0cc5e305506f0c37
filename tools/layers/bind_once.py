#!/usr/bin/env python3
"""Rewrites binding lines that name a member twice into the one-name macros of
platform/registry.h, in place:

  b.op("PauseGame", &LevelTimer::PauseGame);   ->  SH_OP(b, PauseGame);
  b.field("counterTime", &LevelTimer::counterTime, sh::Range{1, 3600, true});
                                               ->  SH_FIELD(b, counterTime, sh::Range{1, 3600, true});
  b.static_field("show", &show);               ->  SH_STATIC(b, show);

A line whose name differs from its member's is left as it is. Safe to run again (after a
merge brought new bindings in): lines already rewritten do not match.

  bind_once.py [FILE...]     (no file: every tracked .cpp and .h but the registry's own
                             header, whose comments show both forms, and the test of names
                             bound twice, which spells them out)
"""
import os
import re
import subprocess
import sys

KINDS = {"op": "SH_OP", "routine": "SH_ROUTINE", "field": "SH_FIELD", "static_field": "SH_STATIC",
         "static_state": "SH_STATE"}
LINE = re.compile(r'\b(\w+)\.(op|routine|field|static_field|static_state)\(\s*"(\w+)",\s*&(?:([\w:]+)::)?(\w+)\s*(,[^;]*)?\);')
BINDER = re.compile(r'ClassBinder<\s*(?:[\w:]+::)?(\w+)\s*>')


def rewrite(text):
    def one(m):
        binder, kind, name, owner, member, rest = m.groups()
        if name != member:
            return m.group(0)
        # Only a member of the class being bound: the macro takes it from the binder.
        classes = BINDER.findall(text, 0, m.start())
        if owner and (not classes or owner.split("::")[-1] != classes[-1]):
            return m.group(0)
        return f"{KINDS[kind]}({binder}, {member}{rest or ''});"
    return LINE.sub(one, text)


KEEP = {"platform/registry.h", "tests/engine/registry_test.cpp"}


def main():
    paths = sys.argv[1:]
    if not paths:
        root = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True,
                              check=True).stdout.strip()
        files = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], cwd=root, capture_output=True, text=True,
                               check=True).stdout.split()
        paths = [os.path.join(root, f) for f in files if f not in KEEP]
    changed = 0
    for path in paths:
        with open(path) as f:
            text = f.read()
        new = rewrite(text)
        if new != text:
            with open(path, "w") as f:
                f.write(new)
            changed += 1
    print(f"{changed} file(s) rewritten")


if __name__ == "__main__":
    main()
