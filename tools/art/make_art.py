#!/usr/bin/env python3
"""Writes the game's sprites (assets/sprites), the customer figure template
(assets/templates/CustomerFigure.xml) and its animator (assets/animations/Customer.xml).

Run from anywhere: python3 tools/art/make_art.py [--out ASSETS_DIR]
Standard library only; every run writes the same files.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import contest  # noqa: E402
import decor  # noqa: E402
import figure  # noqa: E402
import food  # noqa: E402
import menus  # noqa: E402
import people  # noqa: E402
import ui  # noqa: E402
from palette import WORLDS  # noqa: E402


def write(root, name, text):
    path = os.path.join(root, "sprites", name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets")))
    args = ap.parse_args()
    root = args.out
    count = 0
    for n, p in WORLDS.items():
        for i in range(1, 15):
            write(root, f"world{n}/ing/{i:02d}", food.layer_svg(i, p))
            write(root, f"world{n}/counter/{i:02d}", food.icon_svg(i, p))
            count += 2
        for i in range(1, 5):
            write(root, f"world{n}/side/{i}", food.side_svg(i, p))
            count += 1
        for name, text in decor.all_decor(p, n):
            write(root, f"world{n}/decor/{name}", text)
            count += 1
    for name, text in ui.all_ui() + menus.all_menus() + contest.all_contest():
        write(root, name, text)
        count += 1
    for look in range(people.LOOK_COUNT):
        for part, text in people.look_parts(look):
            write(root, f"characters/look{look:02d}/{part}", text)
            count += 1
    for rel, text in (("templates/CustomerFigure.xml", figure.template_xml()),
                      ("animations/Customer.xml", figure.controller_xml())):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    print(f"wrote {count} sprites under {root}/sprites")


if __name__ == "__main__":
    main()
