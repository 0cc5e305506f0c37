#!/usr/bin/env python3
"""The layers of the tree, and whether they hold.

  check.py SOURCE_DIR                 prints the include graph between folders
  check.py SOURCE_DIR --check [BUILD_DIR]
      fails (exit status 1, one line per fault) when
      - a game file includes anything but platform/ and the game's own folders,
      - an engine file includes game code or app/, or one outside engine/sdl/ includes
        the desktop backend or SDL,
      - a platform/ header includes anything of ours outside platform/,
      - the game's folders include each other in a loop (the includes listed in UPWARD, which
        are still to go, left out; one of them that no longer exists is a fault too, so the
        list only shrinks),
      - a game file looks an object up by a literal name at run time (find_object("...") or
        a relative ->find("...") / object().find("...")) on a line that does not say why it
        stays dynamic with a "// dynamic: why" comment: what a component works on is
        declared in its bind() needs, so that a renamed object is refused at scene load,
      and, with BUILD_DIR, when a game file that includes SQLite, pugixml or SDL
      compiles with the flags the build gives game code (compile_commands.json), nor one that
      includes engine/ or app/ headers, or a game file that includes platform/ headers only
      does not.
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from collections import Counter

GAME = ["state", "kitchen", "championship", "menus", "shell", "audio", "ads", "util"]
LIBRARIES = {"SDL": re.compile(r"^SDL2?(/|_|\.h)"), "SQLite": re.compile(r"^sqlite3\.h$"),
             "pugixml": re.compile(r"^pugixml\.hpp$")}
# Includes between game folders that point up, against the order menus -> kitchen ->
# championship -> shell and the rest -> state, let through while they are being taken out.
# None is left: a new one is a loop, and the check fails on it.
UPWARD = set()
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def folder_of(rel):
    parts = rel.split("/")
    if parts[0] in ("tests", "fuzz", "bench") or parts[0] in GAME or parts[0] == "platform":
        return parts[0]
    if parts[0] == "engine" and len(parts) > 2:
        return "engine/" + parts[1]
    return os.path.dirname(rel) or "."


def layer_of(folder):
    if folder in GAME:
        return "game"
    if folder == "engine" or folder.startswith("engine/"):
        return "engine"
    return folder


def edges(src):
    out = Counter()
    for root, dirs, files in os.walk(src):
        dirs[:] = [d for d in dirs if not d.startswith(".") and d not in ("build",) and not d.startswith("build-")
                   and d != "no_libraries"]
        for name in files:
            if not name.endswith((".cpp", ".h", ".hpp")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            here = folder_of(rel)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for kind, inc in INCLUDE.findall(text):
                target = None
                for lib, pattern in LIBRARIES.items():
                    if pattern.search(inc):
                        target = lib
                if target is None and kind == '"':
                    # As the compiler looks: beside the including file first ("../engine/x.h"
                    # reaches the engine from kitchen/ too), then from the top of the tree.
                    for base in (root, src):
                        found = os.path.relpath(os.path.normpath(os.path.join(base, inc)), src)
                        if not found.startswith("..") and os.path.isfile(os.path.join(src, found)):
                            target = folder_of(found)
                            break
                if target and target != here:
                    out[(here, target, rel)] += 1
    return out


def graph(src):
    folders = Counter()
    for (a, b, _), n in edges(src).items():
        folders[(a, b)] += n
    return folders


def faults(src):
    found = []
    for (a, b, rel), _ in sorted(edges(src).items()):
        la, lb = layer_of(a), layer_of(b)
        if la == "game" and not (lb == "game" or b == "platform"):
            found.append(f"{rel}: game code includes {b} (only platform/ and the game's folders)")
        elif la == "engine" and (lb == "game" or b == "app"):
            found.append(f"{rel}: the engine includes {b}")
        elif la == "engine" and a != "engine/sdl" and b in ("engine/sdl", "SDL"):
            found.append(f"{rel}: only the desktop backend (engine/sdl/) includes {b}")
        elif a == "platform":
            found.append(f"{rel}: platform/ includes {b}")
    return found


def loops(folders, upward=UPWARD):
    """The loops among the game's folders in the folder graph `folders` ({(a, b): n}), the
    `upward` includes left out, each as a path a -> ... -> a; and the `upward` includes
    that no longer exist."""
    game_edges = {(a, b) for (a, b) in folders if a in GAME and b in GAME}
    stale = sorted(e for e in upward if e not in game_edges)
    succ = {}
    for a, b in sorted(game_edges - set(upward)):
        succ.setdefault(a, []).append(b)
    found, seen = [], set()
    # Depth first from each folder; a folder met again on the current path closes a loop.
    def walk(node, path):
        for nxt in succ.get(node, []):
            if nxt in path:
                cycle = path[path.index(nxt):] + [nxt]
                key = frozenset(cycle)
                if key not in seen:
                    seen.add(key)
                    found.append(" -> ".join(cycle))
            else:
                walk(nxt, path + [nxt])
    for start in sorted(succ):
        walk(start, [start])
    return found, stale


# A run-time lookup by a literal name: find_object("..."), or Object::find("...") through a
# pointer or the component's own object (a std::string's find is called on a string, not
# through -> or object()).
LOOKUP = re.compile(r'\bfind_object\(\s*"|->\s*find\(\s*"|\bobject\(\)\s*\.\s*find\(\s*"')
DYNAMIC = "// dynamic:"


def code_of(line):
    """The line without its // comment (a // inside a string literal is kept)."""
    quoted = False
    i = 0
    while i < len(line):
        ch = line[i]
        if ch == "\\" and quoted:
            i += 2
            continue
        if ch == '"':
            quoted = not quoted
        elif not quoted and line.startswith("//", i):
            return line[:i]
        i += 1
    return line


def dynamic_lookups(src):
    """Lines of game code that look an object up by a literal name at run time without a
    `// dynamic: why` comment on the line."""
    found = []
    for folder in GAME:
        for root, dirs, files in os.walk(os.path.join(src, folder)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(root, name)
                rel = os.path.relpath(path, src)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        if LOOKUP.search(code_of(line)) and DYNAMIC not in line:
                            found.append(f"{rel}:{number}: a lookup by name at run time: declare it in bind() "
                                         f"needs, or say why it stays dynamic ({DYNAMIC} ...)")
    return found


PROBES = {
    "pugixml": ("#include <pugixml.hpp>\n", False),
    "SQLite": ("#include <sqlite3.h>\n", False),
    "SDL": ("#include <SDL.h>\n", False),
    "SDL2/SDL.h": ("#include <SDL2/SDL.h>\n", False),
    "engine/": ('#include "engine/engine.h"\n', False),
    "app/": ('#include "app/bot.h"\n', False),
    "platform only": ('#include "platform/component.h"\n#include "platform/prefs.h"\n', True),
}


def compile_probes(src, build):
    with open(os.path.join(build, "compile_commands.json")) as f:
        commands = json.load(f)
    game_file = os.path.realpath(os.path.join(src, "state", "GlobalVariables.cpp"))
    entry = next((c for c in commands if os.path.realpath(c["file"]) == game_file), None)
    if entry is None:
        return [f"compile_commands.json has no command for {game_file}"]
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    found = []
    with tempfile.TemporaryDirectory() as tmp:
        for what, (code, should_compile) in PROBES.items():
            probe = os.path.join(tmp, "probe.cpp")
            with open(probe, "w") as f:
                f.write(code + "int probe_main() { return 0; }\n")
            cmd = []
            skip = False
            for i, a in enumerate(args):
                if skip:
                    skip = False
                    continue
                if a in ("-o", "-c"):
                    skip = True
                    continue
                if a == entry["file"] or os.path.realpath(os.path.join(entry["directory"], a)) == game_file:
                    continue
                cmd.append(a)
            cmd += ["-fsyntax-only", probe]
            r = subprocess.run(cmd, cwd=entry["directory"], capture_output=True, text=True)
            if should_compile and r.returncode != 0:
                found.append(f"a game file including {what} does not compile:\n{r.stderr}")
            elif not should_compile and r.returncode == 0:
                found.append(f"a game file including {what} compiles: the build lets game code reach it")
            elif not should_compile and "never SQLite, pugixml or SDL" not in r.stderr and "No such file" not in r.stderr:
                found.append(f"a game file including {what} fails for another reason:\n{r.stderr}")
    return found


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    src = sys.argv[1]
    if "--check" not in sys.argv:
        for (a, b), n in sorted(graph(src).items()):
            print(f"{a} -> {b} ({n})")
        return 0
    rest = [a for a in sys.argv[2:] if a != "--check"]
    found = faults(src)
    found += dynamic_lookups(src)
    cycles, stale = loops(graph(src))
    found += [f"the game's folders include each other in a loop: {c}" for c in cycles]
    found += [f"{a} no longer includes {b}: take it out of UPWARD in {__file__}" for a, b in stale]
    if rest:
        found += compile_probes(src, rest[0])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
