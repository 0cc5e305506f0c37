#!/usr/bin/env python3
"""The layers check refuses a lookup by a literal name at run time in game code that does
not say why it stays dynamic: small source trees, each with the lines it must report."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "layers"))
import check  # noqa: E402

# (what, {file: text}, "file:line" reported, in order)
CASES = [
    ("each form of lookup by a literal name", {
        "kitchen/a.cpp": 'x = sh::find_object("ClockHolder");\n'
                         'y = holder->find("Amount");\n'
                         'z = object().find("PopUps/PopUpMessage");\n'
                         'w = sh::find_object( "Spaced" );\n',
    }, ["kitchen/a.cpp:1", "kitchen/a.cpp:2", "kitchen/a.cpp:3", "kitchen/a.cpp:4"]),
    ("a lookup that says why it stays dynamic", {
        "menus/b.cpp": 'x = sh::find_object("Day" + n);  // dynamic: the day is picked at run time\n'
                       'y = p->find("Locked");\n',
    }, ["menus/b.cpp:2"]),
    ("a string's find, a lookup by a variable, a declared need", {
        "menus/c.cpp": 'if (name().find("MainMenu") != npos) {}\n'
                       'if (target.rfind("PowerUps", 0) == 0) {}\n'
                       'x = sh::find_object(path);\n'
                       'n.animator("ClockHolder", &T::clock).states({"Ticking"});\n',
    }, []),
    ("a lookup only in a comment, a comment that is not the marker, a // inside a name", {
        "shell/d.cpp": '// find_object("Old") was the lookup here\n'
                       'x = sh::find_object("Bar");  // see dynamic: below\n'
                       'y = s.find("//");\n'
                       'z = o->find("A//B");\n',
    }, ["shell/d.cpp:2", "shell/d.cpp:4"]),
    ("outside the game's folders", {
        "app/bot.cpp": 'x = sh::find_object("LevelGenerator");\n',
        "engine/e.cpp": 'x = find_object("Canvas");\n',
        "tests/t.cpp": 'x = sh::find_object("Canvas");\n',
    }, []),
]


def main():
    failed = 0
    for what, files, want in CASES:
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w") as f:
                    f.write(text)
            got = [":".join(line.split(":")[:2]) for line in check.dynamic_lookups(root)]
        if got != want:
            failed += 1
            print(f"FAIL {what}: {got} (want {want})")
    print("ok" if not failed else f"{failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
