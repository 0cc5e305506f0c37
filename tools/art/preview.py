#!/usr/bin/env python3
"""Assembles whole customers from the generated part sprites, for looking at the art:
writes OUT/lookLL_MOOD.svg for every look (the part sprites must have been written first by
make_art.py). Moods: normal, blink, sad, mad, happy. Nothing in the game reads these files.

  python3 tools/art/preview.py /tmp/customers --mood normal --mood mad
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import figure  # noqa: E402
import people  # noqa: E402

def mood(eyes="open", mouth="mouthNormal", fists=False, **extra):
    on = {n: 0 for n in figure.FACE_SWITCHES}
    for n in {"open": figure.OPEN_EYES, "closed": figure.CLOSED_EYES, "mad": figure.MAD_EYES}[eyes]:
        on[n] = 1
    on[mouth] = 1
    for n in (("handLeft2", "handRight2") if fists else ("handLeft", "handRight")):
        on[n] = 1
    on.update(extra)
    return on


MOODS = {
    "normal": mood(),
    "blink": mood(eyes="closed"),
    "sad": mood(mouth="mouthSad"),
    "mad": mood(eyes="mad", mouth="mouthMad", fists=True, _tint="#ff9a8c"),
    "happy": mood(eyes="closed", mouth="mouthHappy"),
}
W, H = 640, 900


def inner(svg_text, uid):
    body = re.sub(r"^.*?<svg[^>]*>", "", svg_text, flags=re.S)
    body = body.replace("</svg>", "")
    body = re.sub(r'id="([^"]+)"', lambda m: f'id="{uid}{m.group(1)}"', body)
    return re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{uid}{m.group(1)})", body)


def tinted(body, color):
    rgb, alpha = color[:7], int(color[7:9], 16) / 255 if len(color) > 7 else 1.0
    body = re.sub(r'stop-color="#[0-9a-fA-F]{6}"', f'stop-color="{rgb}"', body)
    return re.sub(r'stop-opacity="([0-9.]+)"', lambda m: f'stop-opacity="{float(m.group(1)) * alpha:.2f}"', body)


def figure_svg(sprites, look, mood):
    over = MOODS[mood]
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">']
    uid = [0]

    def walk(node, ox, oy, active):
        on = over.get(node.name, 1 if node.active else 0) and active
        if not on:
            return
        x, y = ox + node.pos[0], oy + node.pos[1]
        if node.sprite:
            with open(os.path.join(sprites, "characters", f"look{look:02d}", node.sprite + ".svg")) as f:
                uid[0] += 1
                body = inner(f.read(), f"p{uid[0]}_")
            if node.color:
                body = tinted(body, node.color)
            if node.name == "head" and "_tint" in over:
                body = body.replace(people.look_of(look)["skin_c"], over["_tint"])
            w, h = node.size
            sw, sh = people.BOX[people.PART_BOX[node.sprite]][2:]
            flip = " scale(-1,1)" if node.mirror else ""
            out.append(f'<g transform="translate({W / 2 + x},{H / 2 - y}){flip} translate({-w / 2},{-h / 2}) '
                       f'scale({w / sw},{h / sh})">{body}</g>')
        for c in node.children:
            walk(c, x, y, on)

    walk(figure.build_tree(), 0, 0, True)
    out.append("</svg>")
    return "\n".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("out")
    ap.add_argument("--mood", action="append", choices=list(MOODS))
    ap.add_argument("--sprites", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sprites")))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for mood in args.mood or ["normal"]:
        for look in range(people.LOOK_COUNT):
            with open(os.path.join(args.out, f"look{look:02d}_{mood}.svg"), "w") as f:
                f.write(figure_svg(args.sprites, look, mood))


if __name__ == "__main__":
    main()
