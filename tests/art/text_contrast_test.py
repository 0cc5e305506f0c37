#!/usr/bin/env python3
"""The texts that were hard to read stand out from what is drawn under them by at least
4.5:1 (the WCAG ratio for body text): the locked level numbers, the daily reward's days
not reached yet and the shop's "FREE". Each colour comes from the game's own data: the
text's colour and the tint from the scene, the colour under the text from the sprite's
SVG at the text's centre (the topmost opaque rectangle there), multiplied by the tint.

    text_contrast_test.py SOURCE_DIR
"""
import re
import sys
import xml.etree.ElementTree as ET

SRC = sys.argv[1] if len(sys.argv) > 1 else "."
MIN_RATIO = 4.5


def rgb(colour):
    h = colour.lstrip("#")
    return [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]


def luminance(c):
    lin = [x / 12.92 if x <= 0.03928 else ((x + 0.055) / 1.055) ** 2.4 for x in c]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def ratio(a, b):
    hi, lo = sorted((luminance(a), luminance(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)


def strip(tag):
    return tag.split("}")[-1]


def colour_under(sprite, x, y):
    """The fill of the topmost opaque rectangle of the SVG that holds (x, y), in the
    SVG's own units (y down)."""
    root = ET.parse(f"{SRC}/assets/sprites/{sprite}.svg").getroot()
    found = None

    def walk(node, dx, dy):
        nonlocal found
        for child in node:
            tag = strip(child.tag)
            if tag == "g":
                t = child.get("transform", "")
                m = re.fullmatch(r"translate\(([-\d.]+)[ ,]+([-\d.]+)\)", t)
                if t and not m:
                    continue  # scaled pieces are pictures, not backings of text
                walk(child, dx + (float(m.group(1)) if m else 0), dy + (float(m.group(2)) if m else 0))
            elif tag == "rect":
                fill = child.get("fill", "")
                if not fill.startswith("#") or float(child.get("opacity", "1")) < 0.99:
                    continue
                rx, ry = float(child.get("x", 0)) + dx, float(child.get("y", 0)) + dy
                w, h = float(child.get("width")), float(child.get("height"))
                if rx <= x <= rx + w and ry <= y <= ry + h:
                    found = fill

    walk(root, 0, 0)
    assert found, f"{sprite}: nothing drawn at ({x}, {y})"
    return rgb(found)


def svg_size(sprite):
    root = ET.parse(f"{SRC}/assets/sprites/{sprite}.svg").getroot()
    return float(root.get("width")), float(root.get("height"))


def pair(v):
    return [float(p) for p in v.split(",")]


def named(root, name):
    for o in root.iter("object"):
        if o.get("name") == name:
            return o
    raise AssertionError(f"no object {name}")


def child(o, name):
    for c in o.findall("object"):
        if c.get("name") == name:
            return c
    raise AssertionError(f"{o.get('name')} has no child {name}")


def case(what, label, holder_size, sprite, tint="#ffffff"):
    """`label`: the text's object (a child of the object the sprite fills, which is
    `holder_size` canvas units)."""
    text = label.find("text")
    pos = pair(label.get("pos", "0,0"))
    w, h = svg_size(sprite)
    x = w / 2 + pos[0] * w / holder_size[0]
    y = h / 2 - pos[1] * h / holder_size[1]
    under = [a * b for a, b in zip(colour_under(sprite, x, y), rgb(tint))]
    return what, ratio(rgb(text.get("color")), under)


def cases():
    out = []
    button = ET.parse(f"{SRC}/assets/templates/LevelButton.xml").getroot()
    out.append(case("a locked level's number", child(named(button, "Locked"), "Number"), (196, 250),
                    "menus/level_locked"))
    main = ET.parse(f"{SRC}/assets/scenes/MainScene.xml").getroot()
    days = named(main, "DaysHolder")
    day = days.find("repeat/object")
    tint = child(day, "Image").find("image").get("color")[:7]
    out.append(case("a day not reached yet", child(day, "Amount"), pair(day.get("size")), "menus/day", tint))
    day6 = named(main, "Day6")
    tint6 = child(day6, "Image").find("image").get("color")[:7]
    out.append(case("day 6 not reached yet", child(day6, "Amount"), pair(day6.get("size")), "menus/day6", tint6))
    free = child(child(named(main, "VideoCoinsButton"), "VideoCoinsButton"), "Price")
    out.append(case("the shop's FREE", free, pair(named(main, "VideoCoinsButton").get("size")), "menus/shop_item"))
    return out


def main():
    failed = 0
    for what, r in cases():
        ok = r >= MIN_RATIO
        failed += not ok
        print(f"{'ok  ' if ok else 'LOW '} {r:5.2f}:1  {what}")
    if failed:
        print(f"{failed} text(s) below {MIN_RATIO}:1", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
