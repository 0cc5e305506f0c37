#!/usr/bin/env python3
"""Writes the game's two tables: assets/resources/Levels/Levels.xml (60 levels: goal and
the item each level brings, with its title and message in each world) and
assets/resources/Characters/Characters.xml (the 7 customer types).

Goals come from tools/data/level_goals.csv, which build/balance --write-goals sets from a
balance report. Items arrive on the levels where the kitchen brings
them into play: new ingredients, side foods, the three boosts and the two power-ups.
What each level brings comes from assets/resources/Catalogue/Catalogue.xml."""
import os
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catalogue import Catalogue  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "resources")

# What each level brings, in level order: the unlock item number n is entry n - 1 of the
# catalogue's unlocks, whose pictures the kitchen shows in the unlock pop-up.
CATALOGUE = Catalogue()
WORLD_PLACE = {1: "the diner", 2: "the beach shack", 3: "the night market"}
WORLD_CHEER = {1: "Order up!", 2: "Surf's up!", 3: "Lights on!"}
BOOST_TEXT = {
    "Hints": "Buy Hints before a level and arrows show the next ingredient to tap.",
    "Tip master": "With Tip master every tip on the counter collects itself.",
    "Happy time": "Happy time keeps customers patient for longer.",
}
POWER_TEXT = {
    "Time freeze": "Tap the snowflake clock during a level to stop the clock for 5 seconds.",
    "Add time": "Tap the clock with a plus during a level to win extra seconds.",
}


def texts(unlock, world):
    place = WORLD_PLACE[world]
    kind, what = unlock["kind"], CATALOGUE.name(unlock)
    if kind == "ingredient":
        name = what
        return (f"NEW INGREDIENT: {name.upper()}",
                f"{WORLD_CHEER[world]} {name} is now on the counter at {place}. Watch for it in the orders.")
    if kind == "side":
        name = what
        return (f"NEW SIDE FOOD: {name.upper()}",
                f"Customers at {place} now order {name.lower()} too. Serve side foods in any order.")
    if kind == "boost":
        return (f"NEW BOOST: {what.upper()}", BOOST_TEXT[what])
    return (f"NEW POWER-UP: {what.upper()}", POWER_TEXT[what])


GOALS = os.path.join(os.path.dirname(__file__), "level_goals.csv")


def goals():
    # Set from the balance report (build/balance --write-goals, which runs this script
    # again): the average modelled player's 10th percentile on each level, never falling.
    out = {}
    with open(GOALS, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#") or line == "level,goal":
                continue
            level, value = line.split(",")
            out[int(level)] = int(value)
    missing = [level for level in range(1, 61) if level not in out]
    if missing:
        raise SystemExit(f"{GOALS}: no goal for levels {missing}")
    return out


def levels_xml():
    items = {u["level"]: (i + 1, u) for i, u in enumerate(CATALOGUE.unlocks)}
    goal = goals()
    out = ["<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<xml>"]
    for level in range(1, 61):
        out.append(f"  <level number=\"{level}\">")
        out.append(f"    <goal>{goal[level]}</goal>")
        if level in items:
            n, unlock = items[level]
            out.append(f"    <unlockedItem>{n}</unlockedItem>")
            for world in (1, 2, 3):
                title, message = texts(unlock, world)
                out.append(f"    <unlockedTitleWorld{world}>{escape(title)}</unlockedTitleWorld{world}>")
                out.append(f"    <unlockedMessageWorld{world}>{escape(message)}</unlockedMessageWorld{world}>")
        else:
            out.append("    <unlockedItem>0</unlockedItem>")
            for world in (1, 2, 3):
                out.append(f"    <unlockedTitleWorld{world}></unlockedTitleWorld{world}>")
                out.append(f"    <unlockedMessageWorld{world}></unlockedMessageWorld{world}>")
        out.append("  </level>")
    out.append("</xml>")
    return "\n".join(out) + "\n"


# name, tip, patience: tips spread over the four tip sizes (up to 10, 11-20, 21-25, 26+).
CHARACTERS = [("Trucker", 5, 12), ("Clerk", 10, 12), ("Student", 15, 12), ("Grandma", 18, 14),
              ("Athlete", 22, 10), ("Rocker", 25, 11), ("Foodie", 30, 13)]


def characters_xml():
    out = ["<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<xml>"]
    for name, tip, patience in CHARACTERS:
        out.append(f"  <character name=\"{name}\">")
        out.append(f"    <maxtip>{tip}</maxtip>")
        out.append(f"    <patience>{patience}</patience>")
        out.append("  </character>")
    out.append("</xml>")
    return "\n".join(out) + "\n"


def main():
    import argparse
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.normpath(os.path.join(ROOT, "..")),
                    help="the assets folder to write into (default: the game's)")
    args = ap.parse_args()
    resources = os.path.join(args.out, "resources")
    for rel, text in ((os.path.join("Levels", "Levels.xml"), levels_xml()),
                      (os.path.join("Characters", "Characters.xml"), characters_xml())):
        path = os.path.join(resources, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
