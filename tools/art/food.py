"""Ingredients and side foods.

Layers (worldN/ing/NN) are 300x70, seen from the side, centred on the middle line so a
stack can step them by a fixed amount; counter icons (worldN/counter/NN) and side foods
(worldN/side/N) are 120x120. Each ingredient keeps one silhouette in every world; the
world sets the outline colour, the bun's bake and the highlights.
"""

import math

from svgkit import (Svg, Rand, circle, darker, ellipse, group, lighter, line, mix, path, poly_d,
                    polygon, rect, shadow_of, smooth_d, blob_pts, fmt)

SW = 4  # outline width at the sprite's own size

# Food colours (shared by the worlds).
PATTY, PATTY_D, PATTY_L = "#7a4122", "#4a2412", "#a0603a"
CHEESE, CHEESE_D, CHEESE_L = "#ffc928", "#e99a10", "#ffe38a"
LETTUCE, LETTUCE_D, LETTUCE_L = "#72c748", "#3f8f2c", "#b5ea7c"
TOMATO, TOMATO_D, TOMATO_L, TOMATO_SEED = "#e63a2e", "#b42218", "#ff7a62", "#ffd87a"
ONION, ONION_D, ONION_W = "#9c4fa3", "#6d2f78", "#fbf3fb"
PICKLE, PICKLE_D, PICKLE_L = "#84b53c", "#4f7d22", "#c9e38a"
BACON, BACON_D, BACON_FAT = "#c8372d", "#8e1f1a", "#ffb3a6"
EGG, EGG_D, YOLK, YOLK_D = "#fffdf6", "#e6dfcf", "#ffb619", "#e88a00"
MUSH, MUSH_D, MUSH_GILL, MUSH_STEM = "#9a623d", "#6a3d22", "#e3bf95", "#f5e3c6"
CHICK, CHICK_D, CHICK_L = "#e6a43a", "#b8741c", "#ffd27a"
GREEN_P, GREEN_P_D, RED_P, RED_P_D = "#3faa4b", "#24752f", "#e53b2c", "#a82116"
FISH, FISH_D, FISH_L = "#f0c36a", "#c98b2e", "#ffe2a3"


class Food:
    """Collects base shapes (outlined, they make the silhouette and its shadow) and details."""

    def __init__(self, p, w, h, shadow=(3, 4)):
        self.p, self.w, self.h = p, w, h
        self.svg = Svg(w, h)
        self.base = []
        self.detail = []
        self.shadow = shadow

    def b(self, *items):
        self.base.extend(items)

    def d(self, *items):
        self.detail.extend(items)

    def hl(self, d, op=1.0):
        """A highlight path in the world's highlight colour."""
        self.detail.append(path(d, fill=self.p["hl"], opacity=self.p["hl_op"] * op))

    def elements(self, shadow=True):
        """The drawing as a list of elements (no gradients are used, so no defs)."""
        p = self.p
        out = []
        dx, dy = self.shadow
        if p.get("rim"):
            glow = shadow_of(self.base, 0, 0, p["rim"], 0.28)
            out.append(glow.replace(f'stroke-width="{SW}"', f'stroke-width="{SW + 7}"'))
        if shadow:
            out.append(shadow_of(self.base, dx, dy, p["shadow"], 0.22))
        return out + self.base + self.detail

    def done(self):
        self.svg.add(self.elements())
        return self.svg.text()


def O(f):
    return dict(stroke=f.p["ol"], sw=SW)


# ---- side layers, 300x70 ---------------------------------------------------------------

def wave_pts(x0, x1, y, amp, period, phase=0.0, step=6):
    pts = []
    n = int((x1 - x0) / step)
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        pts.append((x, y + amp * math.sin(2 * math.pi * (x - x0) / period + phase)))
    return pts


def layer_bottom_bun(f):
    p = f.p
    d = ("M 16,30 Q 16,20 30,20 L 270,20 Q 284,20 284,30 L 282,42 Q 279,60 254,60 "
         "L 46,60 Q 21,60 18,42 Z")
    f.b(path(d, fill=p["bun"], **O(f)))
    f.d(path("M 20,28 Q 21,23 32,23 L 268,23 Q 279,23 280,28 L 280,31 L 20,31 Z", fill=p["crumb"]))
    f.d(path("M 22,46 L 278,46 Q 274,57 254,57 L 46,57 Q 26,57 22,46 Z", fill=p["bun_dark"], opacity=0.55))
    f.hl("M 34,37 Q 90,34 150,36 L 150,39.5 Q 90,38 34,41 Z", 0.9)
    f.d(line(17, 31, 283, 31, p["ol"], 2.5, opacity=0.45))


def layer_top_bun(f):
    p = f.p
    d = "M 14,54 C 14,16 76,5 150,5 C 224,5 286,16 286,54 Q 286,64 274,64 L 26,64 Q 14,64 14,54 Z"
    f.b(path(d, fill=p["bun"], **O(f)))
    f.d(path("M 18,54 Q 18,60 28,60 L 272,60 Q 282,60 282,54 L 282,52 L 18,52 Z", fill=p["bun_dark"],
             opacity=0.6))
    f.hl("M 40,30 C 56,16 92,11 128,11 C 98,16 70,24 50,38 Z", 1.0)
    rnd = Rand(7)
    seeds = [(60, 26, -30), (92, 17, -15), (128, 13, -5), (164, 13, 8), (200, 17, 18), (234, 25, 30),
             (76, 38, -20), (112, 30, -8), (150, 27, 0), (188, 30, 10), (222, 38, 22), (258, 40, 35),
             (44, 44, -35), (132, 42, -4), (170, 43, 6)]
    for x, y, a in seeds:
        f.d(ellipse(0, 0, 6, 3.2, fill=p["seed"], stroke=darker(p["bun_dark"], 0.1), sw=1.2,
                    transform=f"translate({x},{y}) rotate({a})"))


def layer_patty(f):
    rnd = Rand(31)
    top = [(x, y + rnd.uniform(-1.2, 1.2)) for x, y in wave_pts(30, 270, 19, 0.0, 40, 0, step=15)]
    bot = [(x, y + rnd.uniform(-1.2, 1.2)) for x, y in reversed(wave_pts(30, 270, 53, 0.0, 40, 0, step=15))]
    pts = top + [(284, 23), (291, 36), (284, 49)] + bot + [(16, 49), (9, 36), (16, 23)]
    f.b(path(smooth_d(pts, tension=0.8), fill=PATTY, **O(f)))
    f.d(path("M 16,42 Q 150,50 284,42 L 283,46 Q 276,52 262,52 L 38,52 Q 22,52 17,46 Z", fill=PATTY_D,
             opacity=0.75))
    for i in range(9):
        x = 34 + i * 28
        f.d(line(x, 26, x + 14, 40, PATTY_D, 5))
    f.hl("M 28,25 Q 90,22 150,24 L 150,26.5 Q 90,25 28,28 Z", 0.5)
    for x, y in [(60, 33), (122, 36), (178, 32), (236, 35), (96, 44), (206, 44)]:
        f.d(circle(x, y, 1.8, fill=PATTY_L))


def layer_cheese(f):
    p = f.p
    d = ("M 10,24 L 290,24 L 292,30 L 286,56 Q 284,60 281,56 L 270,36 L 196,36 Q 192,36 191,42 "
         "Q 189,52 184,52 Q 179,52 178,44 L 176,36 L 116,36 Q 112,36 112,40 Q 111,45 107,45 "
         "Q 103,45 102,40 L 101,36 L 30,36 L 19,56 Q 16,60 14,56 L 8,30 Z")
    f.b(path(d, fill=CHEESE, **O(f)))
    f.d(path("M 12,31 L 288,31 L 287,36 L 270,36 L 30,36 L 13,36 Z", fill=CHEESE_D, opacity=0.5))
    f.hl("M 20,26 L 150,26 L 150,28.5 L 20,28.5 Z", 0.9)
    for x, y, r in [(60, 30, 2.6), (140, 29.5, 2.2), (230, 30, 2.6)]:
        f.d(circle(x, y, r, fill=CHEESE_D, opacity=0.8))


def layer_lettuce(f):
    p = f.p
    top = []
    for i in range(15):
        x0 = 6 + i * 19.2
        top += [(x0, 28), (x0 + 9.6, 18 + (i % 2) * 3)]
    top.append((294, 28))
    bot = []
    for i in range(12):
        x0 = 294 - i * 24
        bot += [(x0, 44), (x0 - 12, 54 - (i % 2) * 3)]
    bot.append((6, 44))
    f.b(path(smooth_d(top + bot, tension=0.8), fill=LETTUCE, **O(f)))
    f.d(path(smooth_d([(14, 40), (80, 35), (150, 41), (220, 35), (286, 40)], close=False), stroke=LETTUCE_D,
             sw=3.5, fill="none"))
    for x in range(30, 290, 34):
        f.d(line(x, 38, x - 8, 28, LETTUCE_D, 2.4))
        f.d(line(x + 6, 40, x + 14, 49, LETTUCE_D, 2.4))
    f.hl(smooth_d([(16, 27), (60, 22), (110, 25), (110, 27.5), (60, 25), (18, 30)], tension=0.5), 0.6)


def layer_tomato(f):
    xs = (60, 150, 240)
    for cx in xs:
        f.b(ellipse(cx, 36, 54, 15, fill=TOMATO_D, **O(f)))
    for cx in xs:
        f.d(ellipse(cx, 34, 48, 10.5, fill=TOMATO))
        f.d(ellipse(cx, 34, 42, 8, fill=TOMATO_L))
        for k in range(4):
            x = cx - 27 + k * 18
            f.d(ellipse(x, 34, 7, 4.4, fill=TOMATO))
            f.d(ellipse(x - 2, 34, 1.8, 1.4, fill=TOMATO_SEED))
            f.d(ellipse(x + 2.5, 34.5, 1.8, 1.4, fill=TOMATO_SEED))
        f.d(path(f"M {cx - 40},29 Q {cx - 20},24 {cx},24", stroke=f.p["hl"], sw=2.4, opacity=0.7))


def layer_onion(f):
    for i, cx in enumerate((48, 112, 176, 240)):
        y = 35 + (2 if i % 2 else -2)
        f.b(ellipse(cx, y, 38, 15, fill=ONION, **O(f)))
    for i, cx in enumerate((48, 112, 176, 240)):
        y = 35 + (2 if i % 2 else -2)
        f.d(ellipse(cx, y, 31, 10, fill=ONION_W))
        f.d(ellipse(cx, y, 24, 6.5, fill=ONION))
        f.d(ellipse(cx, y, 18, 3.6, fill=f.p["ol"], opacity=0.85))
        f.d(path(f"M {cx - 28},{y - 8} Q {cx - 14},{y - 12} {cx},{y - 12}", stroke=f.p["hl"], sw=2,
                 opacity=0.8))


def layer_pickles(f):
    xs = (44, 102, 160, 218, 264)
    for i, cx in enumerate(xs):
        y = 35 + (-3 if i % 2 else 3)
        f.b(ellipse(cx, y, 27, 15, fill=PICKLE, **O(f)))
    for i, cx in enumerate(xs):
        y = 35 + (-3 if i % 2 else 3)
        f.d(ellipse(cx, y, 21, 10, fill=PICKLE_L, opacity=0.55))
        for k in range(6):
            a = 2 * math.pi * k / 6 + 0.3
            f.d(circle(cx + 12 * math.cos(a), y + 5.5 * math.sin(a), 2.1, fill=PICKLE_D))
        f.d(circle(cx, y, 2.4, fill=PICKLE_D))


def layer_bacon(f):
    for y0 in (20, 36):
        top = wave_pts(12, 288, y0, 5, 70, 0.0, step=6)
        bot = [(x, y + 13) for x, y in reversed(wave_pts(12, 288, y0, 5, 70, 0.0, step=6))]
        f.b(path(smooth_d(top + bot, tension=0.6), fill=BACON, **O(f)))
    for y0 in (20, 36):
        mid = wave_pts(18, 282, y0 + 6, 5, 70, 0.0, step=6)
        f.d(path(smooth_d(mid, close=False, tension=0.6), stroke=BACON_FAT, sw=3.6))
        low = wave_pts(20, 280, y0 + 10.5, 5, 70, 0.0, step=6)
        f.d(path(smooth_d(low, close=False, tension=0.6), stroke=BACON_D, sw=2, opacity=0.8))


def layer_egg(f):
    pts = [(10, 44), (28, 36), (60, 34), (100, 35), (150, 33), (200, 35), (240, 34), (274, 36), (292, 44),
           (282, 53), (240, 55), (200, 53), (150, 55), (100, 53), (56, 55), (20, 53)]
    f.b(path(smooth_d(pts, tension=0.8), fill=EGG, **O(f)))
    f.b(path("M 110,40 Q 110,10 150,10 Q 190,10 190,40 Z", fill=YOLK, **O(f)))
    f.d(path("M 116,38 Q 150,44 184,38 L 188,40 L 112,40 Z", fill=YOLK_D, opacity=0.6))
    f.d(path("M 20,49 Q 150,56 284,49", stroke=EGG_D, sw=3))
    f.d(path("M 122,27 Q 126,17 140,14", stroke="#ffffff", sw=4, opacity=0.9))


def layer_mushrooms(f):
    xs = (50, 113, 176, 240)
    for i, cx in enumerate(xs):
        y = 44 + (1 if i % 2 else -1)
        f.b(path(f"M {cx - 10},{y} L {cx - 9},{y + 10} Q {cx},{y + 14} {cx + 9},{y + 10} L {cx + 10},{y} Z",
                 fill=MUSH_STEM, **O(f)))
        f.b(path(f"M {cx - 34},{y} Q {cx - 36},{y - 26} {cx},{y - 27} Q {cx + 36},{y - 26} {cx + 34},{y} "
                 f"Q {cx},{y + 6} {cx - 34},{y} Z", fill=MUSH, **O(f)))
    for i, cx in enumerate(xs):
        y = 44 + (1 if i % 2 else -1)
        f.d(path(f"M {cx - 30},{y - 1} Q {cx},{y + 4} {cx + 30},{y - 1} Q {cx},{y - 5} {cx - 30},{y - 1} Z",
                 fill=MUSH_GILL))
        f.d(path(f"M {cx - 24},{y - 12} Q {cx - 22},{y - 22} {cx - 6},{y - 23}", stroke=f.p["hl"], sw=3,
                 opacity=0.75))
        f.d(circle(cx + 12, y - 16, 2.2, fill=MUSH_D))


def layer_chicken(f):
    pts = []
    for i in range(40):
        t = i / 40
        # walk round a rounded slab with small bumps
        a = 2 * math.pi * t
        x = 150 + 140 * math.copysign(abs(math.cos(a)) ** 0.35, math.cos(a))
        y = 37 + 18 * math.copysign(abs(math.sin(a)) ** 0.5, math.sin(a))
        bump = 2.6 if i % 2 else -1.0
        nx, ny = math.cos(a), math.sin(a)
        pts.append((x + nx * bump, y + ny * bump))
    f.b(path(smooth_d(pts, tension=0.9), fill=CHICK, **O(f)))
    f.d(path("M 20,46 Q 150,56 280,46 L 278,50 Q 150,60 22,50 Z", fill=CHICK_D, opacity=0.55))
    rnd = Rand(12)
    for k in range(26):
        x, y = rnd.uniform(28, 272), rnd.uniform(26, 47)
        f.d(circle(x, y, rnd.uniform(1.8, 3.2), fill=CHICK_L if k % 3 else CHICK_D, opacity=0.9))
    f.hl("M 30,26 Q 90,21 150,23 L 150,25.5 Q 90,24 30,29 Z", 0.7)


def pepper_ring_d(cx, cy, rx, ry, lobes=3, amp=0.16, phase=0.5):
    pts = blob_pts(cx, cy, rx, ry, 36, lobes=lobes, lobe_amp=amp, phase=phase)
    return smooth_d(pts)


def pepper_ring(f, cx, cy, rx, ry, thick, col, phase, lobes=3, amp=0.16):
    """A lobed pepper ring with a real hole (even-odd fill), seeds on the inner wall."""
    outer = pepper_ring_d(cx, cy, rx, ry, lobes, amp, phase)
    inner = pepper_ring_d(cx, cy, rx - thick, ry - thick * ry / rx, lobes, amp * 1.2, phase)
    f.b(path(outer + " " + inner, fill=col, fill_rule="evenodd", **O(f)))
    return inner


def layer_peppers(f):
    rings = [(56, GREEN_P), (118, RED_P), (182, GREEN_P), (244, RED_P)]
    for i, (cx, col) in enumerate(rings):
        y = 35 + (3 if i % 2 else -3)
        pepper_ring(f, cx, y, 40, 20, 14, col, 0.5 + i)
    for i, (cx, col) in enumerate(rings):
        y = 35 + (3 if i % 2 else -3)
        f.d(path(pepper_ring_d(cx, y, 33, 16, phase=0.5 + i), stroke=lighter(col, 0.45), sw=2, fill="none",
                 opacity=0.8))
        f.d(path(f"M {cx - 30},{y - 10} Q {cx - 14},{y - 16} {cx + 2},{y - 15}", stroke=f.p["hl"], sw=2,
                 opacity=0.8))


def layer_fish(f):
    f.b(rect(14, 20, 272, 34, rx=7, fill=FISH, **O(f)))
    f.d(rect(18, 44, 264, 7, rx=3.5, fill=FISH_D, opacity=0.55))
    rnd = Rand(5)
    for k in range(34):
        x, y = rnd.uniform(24, 276), rnd.uniform(26, 46)
        f.d(rect(x, y, 3.4, 3.4, rx=0.8, fill=FISH_D if k % 2 else FISH_L,
                 transform=f"rotate({int(rnd.uniform(0, 90))} {fmt(x)} {fmt(y)})"))
    f.hl("M 24,25 L 160,25 L 160,27.6 L 24,27.6 Z", 0.9)


LAYERS = {1: layer_bottom_bun, 2: layer_top_bun, 3: layer_patty, 4: layer_cheese, 5: layer_lettuce,
          6: layer_tomato, 7: layer_onion, 8: layer_pickles, 9: layer_bacon, 10: layer_egg,
          11: layer_mushrooms, 12: layer_chicken, 13: layer_peppers, 14: layer_fish}


def layer_svg(n, p):
    f = Food(p, 300, 70, shadow=(3, 4))
    LAYERS[n](f)
    return f.done()


def layer_elements(n, p, shadow=True):
    """Layer n drawn in its 300x70 box, for pictures made of ingredients (posters, logo)."""
    f = Food(p, 300, 70, shadow=(3, 4))
    LAYERS[n](f)
    return f.elements(shadow)


# Layer boxes are 300x70; how far above the previous one each layer sits in a drawn stack.
STACK_STEP = {1: 30, 2: 36, 3: 26, 4: 12, 5: 14, 6: 18, 7: 16, 8: 16, 9: 18, 10: 18, 11: 24, 12: 28,
              13: 16, 14: 26}


def burger_elements(p, layers, x, y, scale=1.0, shadow=True):
    """A burger built from layer drawings, bottom first; (x, y) is the bottom layer box's top left."""
    out = []
    cy = 0.0
    for i, n in enumerate(layers):
        if i:
            cy -= STACK_STEP[n] * 0.5 + STACK_STEP[layers[i - 1]] * 0.5
        out.append(group(layer_elements(n, p, shadow),
                         transform=f"translate({fmt(x)},{fmt(y + cy * scale)}) scale({fmt(scale)})"))
    return out


# ---- counter icons, 120x120 -------------------------------------------------------------

def icon_bottom_bun(f):
    p = f.p
    f.b(path("M 14,60 L 16,80 Q 18,96 60,96 Q 102,96 104,80 L 106,60 Z", fill=p["bun"], **O(f)))
    f.b(ellipse(60, 60, 46, 16, fill=p["crumb"], **O(f)))
    f.d(path("M 18,82 Q 22,92 60,92 Q 98,92 102,82 Q 96,86 60,86 Q 24,86 18,82 Z", fill=p["bun_dark"],
             opacity=0.6))
    f.d(ellipse(60, 61, 38, 11, fill=mix(p["crumb"], p["bun_light"], 0.5)))
    for x, y in [(44, 58), (60, 63), (74, 57), (52, 66), (70, 66), (36, 63), (84, 63)]:
        f.d(circle(x, y, 1.6, fill=p["bun_dark"], opacity=0.5))
    f.hl("M 22,70 Q 26,82 40,86 Q 30,80 28,70 Z", 1.0)


def icon_top_bun(f):
    p = f.p
    f.b(path("M 10,80 C 10,36 34,20 60,20 C 86,20 110,36 110,80 Q 110,90 100,90 L 20,90 Q 10,90 10,80 Z",
             fill=p["bun"], **O(f)))
    f.d(path("M 13,80 Q 14,86 22,86 L 98,86 Q 106,86 107,80 Z", fill=p["bun_dark"], opacity=0.6))
    f.hl("M 22,56 C 26,38 38,28 54,26 C 42,32 32,42 30,58 Z", 1.0)
    for x, y, a in [(44, 38, -25), (62, 31, 0), (80, 38, 25), (36, 56, -30), (54, 48, -10), (72, 48, 10),
                    (88, 56, 30), (60, 64, 0), (44, 68, -15), (80, 68, 15), (96, 72, 35), (26, 72, -35)]:
        f.d(ellipse(0, 0, 4.6, 2.5, fill=p["seed"], stroke=darker(p["bun_dark"], 0.1), sw=1,
                    transform=f"translate({x},{y}) rotate({a})"))


def icon_patty(f):
    f.b(path("M 12,54 L 12,72 Q 14,94 60,94 Q 106,94 108,72 L 108,54 Z", fill=PATTY_D, **O(f)))
    pts = blob_pts(60, 54, 48, 20, 28, wobble=0.03, seed=3)
    f.b(path(smooth_d(pts), fill=PATTY, **O(f)))
    for i in range(5):
        x = 26 + i * 16
        f.d(line(x, 42, x + 14, 66, PATTY_D, 4.5))
    f.d(path("M 18,72 Q 20,86 60,88 Q 100,86 102,72", stroke=PATTY, sw=2.5, opacity=0.8))
    f.hl("M 24,46 Q 34,38 52,36 Q 38,41 30,50 Z", 0.7)


def icon_cheese(f):
    f.b(path("M 16,30 L 100,22 Q 106,22 106,28 L 104,74 L 98,96 Q 96,100 93,96 L 88,80 L 70,82 "
             "Q 66,92 62,92 Q 58,92 57,83 L 24,86 L 18,100 Q 15,104 13,99 L 12,36 Q 12,30 16,30 Z",
             fill=CHEESE, **O(f)))
    f.d(path("M 14,78 L 104,70 L 104,74 L 88,80 L 70,82 L 57,83 L 24,86 L 14,87 Z", fill=CHEESE_D,
             opacity=0.5))
    for x, y, r in [(40, 48, 7), (74, 42, 5), (82, 62, 6.5), (50, 70, 4.5), (28, 62, 3.5)]:
        f.d(circle(x, y, r, fill=CHEESE_D))
        f.d(path(f"M {x - r + 1},{y - 1} Q {x},{y - r - 1} {x + r - 1},{y - 1}", stroke=CHEESE_L, sw=1.6))
    f.hl("M 20,34 L 70,29 L 70,32 L 20,37 Z", 1.0)


def icon_lettuce(f):
    pts = []
    n = 30
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 1.0 + (0.09 if i % 2 else -0.05)
        pts.append((60 + 48 * r * math.cos(a), 58 + 38 * r * math.sin(a) * (1.0 if math.sin(a) < 0 else 1.05)))
    f.b(path(smooth_d(pts, tension=0.9), fill=LETTUCE, **O(f)))
    f.d(path(smooth_d(blob_pts(58, 60, 34, 24, 20, wobble=0.05, seed=9)), fill=LETTUCE_L, opacity=0.45))
    f.d(path("M 20,78 Q 60,62 100,36", stroke=LETTUCE_D, sw=4))
    for t in (0.25, 0.45, 0.65):
        x, y = 20 + 80 * t, 78 - 42 * t - 8 * math.sin(math.pi * t)
        f.d(path(f"M {fmt(x)},{fmt(y)} Q {fmt(x - 4)},{fmt(y - 14)} {fmt(x - 14)},{fmt(y - 24)}", stroke=LETTUCE_D,
                 sw=2.6))
        f.d(path(f"M {fmt(x)},{fmt(y)} Q {fmt(x + 12)},{fmt(y + 4)} {fmt(x + 22)},{fmt(y + 16)}", stroke=LETTUCE_D,
                 sw=2.6))
    f.hl("M 26,40 Q 36,28 52,24 Q 40,32 32,44 Z", 0.8)


def icon_tomato(f):
    f.b(circle(60, 58, 44, fill=TOMATO, **O(f)))
    f.d(circle(60, 58, 37, fill=TOMATO_L))
    for k in range(5):
        a = 2 * math.pi * k / 5 - math.pi / 2
        cx, cy = 60 + 21 * math.cos(a), 58 + 21 * math.sin(a)
        f.d(ellipse(cx, cy, 10, 7.5, fill=TOMATO, transform=f"rotate({fmt(math.degrees(a))} {fmt(cx)} {fmt(cy)})"))
        for s in (-1, 1):
            sx, sy = cx + 3.5 * s * math.cos(a + math.pi / 2), cy + 3.5 * s * math.sin(a + math.pi / 2)
            f.d(ellipse(sx, sy, 2.6, 1.8, fill=TOMATO_SEED))
    f.d(circle(60, 58, 7, fill=TOMATO_L, stroke=TOMATO_D, sw=1.5))
    f.hl("M 28,40 Q 36,24 56,20 Q 40,28 34,44 Z", 0.9)


def icon_onion(f):
    f.b(circle(60, 58, 44, fill=ONION, **O(f)))
    for r, col in ((36, ONION_W), (30, ONION), (24, ONION_W), (18, ONION), (12, ONION_W)):
        f.d(circle(60, 58, r, fill=col))
    f.d(circle(60, 58, 6, fill=ONION_D))
    f.hl("M 26,42 Q 34,26 54,20 Q 40,30 33,46 Z", 0.8)


def icon_pickles(f):
    slices = [(40, 44, -20), (78, 48, 15), (58, 78, 0)]
    for cx, cy, a in slices:
        f.b(ellipse(cx, cy, 28, 22, fill=PICKLE, transform=f"rotate({a} {cx} {cy})", **O(f)))
    for cx, cy, a in slices:
        f.d(ellipse(cx, cy, 21, 15.5, fill=PICKLE_L, opacity=0.6, transform=f"rotate({a} {cx} {cy})"))
        for k in range(7):
            t = 2 * math.pi * k / 7
            x, y = 13 * math.cos(t), 9 * math.sin(t)
            ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
            f.d(circle(cx + x * ca - y * sa, cy + x * sa + y * ca, 2.4, fill=PICKLE_D))
        f.d(circle(cx, cy, 2.6, fill=PICKLE_D))


def icon_bacon(f):
    def strip(y0, x0=14, x1=106):
        top = wave_pts(x0, x1, y0, 6, 44, 0.3, step=4)
        bot = [(x, y + 20) for x, y in reversed(wave_pts(x0, x1, y0, 6, 44, 0.3, step=4))]
        return top + bot
    for y0 in (26, 58):
        f.b(path(smooth_d(strip(y0), tension=0.6), fill=BACON, **O(f)))
    for y0 in (26, 58):
        f.d(path(smooth_d(wave_pts(18, 102, y0 + 8, 6, 44, 0.3, step=4), close=False, tension=0.6),
                 stroke=BACON_FAT, sw=4.5))
        f.d(path(smooth_d(wave_pts(18, 102, y0 + 15, 6, 44, 0.3, step=4), close=False, tension=0.6),
                 stroke=BACON_D, sw=2.6))
        f.d(path(smooth_d(wave_pts(20, 60, y0 + 3, 6, 44, 0.3, step=4), close=False, tension=0.6),
                 stroke=f.p["hl"], sw=1.8, opacity=0.7))


def icon_egg(f):
    f.b(path(smooth_d(blob_pts(60, 60, 48, 42, 16, wobble=0.08, seed=4)), fill=EGG, **O(f)))
    f.b(circle(56, 56, 19, fill=YOLK, **O(f)))
    f.d(path("M 42,64 Q 56,76 72,62 Q 70,72 56,74 Q 44,72 42,64 Z", fill=YOLK_D, opacity=0.6))
    f.d(path("M 46,50 Q 48,42 58,40", stroke="#ffffff", sw=4, opacity=0.9))
    f.d(path("M 24,82 Q 40,98 72,96", stroke=EGG_D, sw=3))


def icon_mushrooms(f):
    def shroom(cx, cy, s):
        f.b(path(f"M {cx - 9 * s},{cy} L {cx - 11 * s},{cy + 26 * s} Q {cx},{cy + 31 * s} {cx + 11 * s},{cy + 26 * s} "
                 f"L {cx + 9 * s},{cy} Z", fill=MUSH_STEM, **O(f)))
        f.b(path(f"M {cx - 30 * s},{cy + 2 * s} Q {cx - 32 * s},{cy - 28 * s} {cx},{cy - 30 * s} "
                 f"Q {cx + 32 * s},{cy - 28 * s} {cx + 30 * s},{cy + 2 * s} Q {cx},{cy + 8 * s} {cx - 30 * s},{cy + 2 * s} Z",
                 fill=MUSH, **O(f)))
        f.d(path(f"M {cx - 26 * s},{cy + 1 * s} Q {cx},{cy + 7 * s} {cx + 26 * s},{cy + 1 * s} "
                 f"Q {cx},{cy - 3 * s} {cx - 26 * s},{cy + 1 * s} Z", fill=MUSH_GILL))
        f.d(path(f"M {cx - 20 * s},{cy - 10 * s} Q {cx - 18 * s},{cy - 22 * s} {cx - 4 * s},{cy - 24 * s}",
                 stroke=f.p["hl"], sw=3.2, opacity=0.8))
        for dx, dy in ((10, -16), (18, -6), (-2, -10)):
            f.d(circle(cx + dx * s, cy + dy * s, 2.6 * s, fill=MUSH_D))
    shroom(40, 52, 0.95)
    shroom(78, 70, 1.05)


def icon_chicken(f):
    pts = blob_pts(60, 60, 46, 36, 22, lobes=11, lobe_amp=0.06, seed=2)
    f.b(path("M 14,60 L 14,74 Q 20,94 60,96 Q 100,94 106,74 L 106,60 Z", fill=CHICK_D, **O(f)))
    f.b(path(smooth_d([(x, y * 0.85 + 3) for x, y in pts], tension=1.0), fill=CHICK, **O(f)))
    rnd = Rand(21)
    for k in range(22):
        a, r = rnd.uniform(0, 6.28), rnd.uniform(0, 0.85)
        x, y = 60 + 40 * r * math.cos(a), 54 + 26 * r * math.sin(a)
        f.d(circle(x, y, rnd.uniform(2, 3.4), fill=CHICK_L if k % 3 else CHICK_D))
    for x in (26, 44, 62, 80, 96):
        f.d(circle(x, 84 + (2 if x % 3 else 0), 2.4, fill=CHICK))
    f.hl("M 24,48 Q 32,34 52,30 Q 38,38 32,52 Z", 0.7)


def icon_peppers(f):
    rings = ((44, 48, GREEN_P, 0.4), (76, 72, RED_P, 1.5))
    for cx, cy, col, ph in rings:
        pepper_ring(f, cx, cy, 37, 34, 13, col, ph, lobes=3, amp=0.14)
    for cx, cy, col, ph in rings:
        for k in range(3):
            a = 2 * math.pi * k / 3 + ph + math.pi / 3
            sx, sy = cx + 20 * math.cos(a), cy + 18 * math.sin(a)
            f.d(ellipse(sx, sy, 3.2, 2.2, fill="#f4e2a8", stroke="#b89a50", sw=1,
                        transform=f"rotate({fmt(math.degrees(a))} {fmt(sx)} {fmt(sy)})"))
        f.d(path(pepper_ring_d(cx, cy, 31, 28.5, 3, 0.14, ph), stroke=lighter(col, 0.45), sw=2.2, fill="none"))
        f.d(path(f"M {cx - 26},{cy - 12} Q {cx - 18},{cy - 26} {cx - 2},{cy - 30}", stroke=f.p["hl"], sw=3,
                 opacity=0.8))


def icon_fish(f):
    f.b(path("M 16,44 L 92,24 Q 104,21 106,32 L 108,66 Q 108,74 100,76 L 26,96 Q 14,99 13,88 L 10,54 "
             "Q 9,46 16,44 Z", fill=FISH, **O(f)))
    f.d(path("M 12,80 L 108,56 L 108,66 Q 108,74 100,76 L 26,96 Q 14,99 13,88 Z", fill=FISH_D, opacity=0.5))
    rnd = Rand(8)
    for k in range(30):
        u, v = rnd.uniform(0.06, 0.94), rnd.uniform(0.1, 0.8)
        x = 16 + 84 * u - 2 * v
        y = 44 - 20 * u + 44 * v
        f.d(rect(x, y, 3.6, 3.6, rx=0.9, fill=FISH_D if k % 2 else FISH_L,
                 transform=f"rotate({int(rnd.uniform(0, 90))} {fmt(x)} {fmt(y)})"))
    f.hl("M 22,47 L 80,31 L 80,34 L 22,50 Z", 1.0)


ICONS = {1: icon_bottom_bun, 2: icon_top_bun, 3: icon_patty, 4: icon_cheese, 5: icon_lettuce,
         6: icon_tomato, 7: icon_onion, 8: icon_pickles, 9: icon_bacon, 10: icon_egg,
         11: icon_mushrooms, 12: icon_chicken, 13: icon_peppers, 14: icon_fish}


def icon_svg(n, p):
    f = Food(p, 120, 120, shadow=(3, 5))
    ICONS[n](f)
    return f.done()


# ---- side foods, 120x120 --------------------------------------------------------------

def side_fries(f):
    p = f.p
    fries = [(34, 20, -12), (46, 12, -5), (58, 8, 2), (70, 12, 8), (82, 18, 14), (40, 26, -8), (64, 16, 4),
             (76, 24, 10), (52, 18, -2)]
    for x, y, a in fries:
        f.b(rect(x - 5, y, 10, 52, rx=2.5, fill="#ffd24a", transform=f"rotate({a} {x} {y + 52})", **O(f)))
    for x, y, a in fries:
        f.d(rect(x - 4, y + 3, 3, 40, rx=1.5, fill="#fff0a8", transform=f"rotate({a} {x} {y + 52})"))
    f.b(path("M 20,52 L 100,52 L 92,108 Q 91,112 86,112 L 34,112 Q 29,112 28,108 Z", fill=p["carton"], **O(f)))
    f.d(path("M 20,52 Q 40,64 60,58 Q 80,64 100,52 L 98,64 Q 80,74 60,68 Q 40,74 22,64 Z", fill=p["carton2"],
             opacity=0.95))
    f.d(path("M 38,80 L 46,80 L 42,104 L 36,104 Z", fill=p["hl"], opacity=0.4))
    f.d(circle(62, 88, 9, fill=p["carton2"], opacity=0.9))
    f.d(circle(62, 88, 4, fill=p["carton"]))


def side_soda(f):
    p = f.p
    f.b(path("M 74,30 L 90,4 L 96,7 L 81,32 Z", fill="#ffffff", **O(f)))
    f.d(path("M 83,18 L 88,10 L 92,12 L 87,20 Z", fill=p["cup2"]))
    f.b(path("M 28,34 L 92,34 L 84,110 Q 83,114 78,114 L 42,114 Q 37,114 36,110 Z", fill=p["cup"], **O(f)))
    f.b(rect(22, 24, 76, 14, rx=6, fill="#ffffff", **O(f)))
    f.d(path("M 32,58 L 88,58 L 86,76 L 34,76 Z", fill=p["cup2"]))
    f.d(path("M 40,44 L 46,44 L 44,104 L 40,104 Z", fill=p["hl"], opacity=0.45))
    f.d(path("M 28,28 L 70,28", stroke=p["hl"], sw=2.5, opacity=0.8))


def side_rings(f):
    rings = [(38, 74, -20), (64, 52, 10), (84, 80, 25)]
    for cx, cy, a in rings:
        f.b(ellipse(cx, cy, 28, 24, fill="#e8a940", transform=f"rotate({a} {cx} {cy})", **O(f)))
        f.b(ellipse(cx, cy, 13, 10, fill=f.p["ol"], transform=f"rotate({a} {cx} {cy})"))
        rnd = Rand(cx)
        for k in range(10):
            t = 2 * math.pi * k / 10
            r = rnd.uniform(17, 22)
            f.b(circle(cx + r * math.cos(t), cy + r * 0.85 * math.sin(t), 2.2, fill="#ffd27a"))
        f.b(path(f"M {cx - 20},{cy - 8} Q {cx - 12},{cy - 20} {cx + 2},{cy - 22}", stroke=f.p["hl"], sw=3,
                 opacity=0.75))


def side_shake(f):
    p = f.p
    f.b(path("M 70,28 L 84,2 L 90,5 L 77,30 Z", fill=p["cup2"] if p["name"] != "diner" else "#ffffff", **O(f)))
    f.b(path(smooth_d([(28, 40), (40, 26), (52, 30), (60, 18), (70, 28), (82, 26), (92, 40), (60, 46)],
                      tension=0.9), fill="#fffaf0", **O(f)))
    f.b(circle(60, 16, 8, fill="#e3262f", **O(f)))
    f.d(path("M 58,8 Q 62,0 70,0", stroke=p["ol"], sw=2.5))
    f.b(path("M 26,40 L 94,40 L 84,100 L 36,100 Z", fill=p["shake"], **O(f)))
    f.b(path("M 44,100 L 76,100 L 72,112 L 48,112 Z", fill="#ffffff", **O(f)))
    f.b(rect(36, 110, 48, 6, rx=3, fill="#ffffff", **O(f)))
    f.d(path("M 30,52 L 90,52 L 89,58 L 31,58 Z", fill=darker(p["shake"], 0.12)))
    f.d(path("M 38,62 L 44,62 L 46,94 L 42,94 Z", fill="#ffffff", opacity=0.5))
    f.d(circle(56, 14, 2.5, fill="#ffffff", opacity=0.8))


SIDES = {1: side_fries, 2: side_soda, 3: side_rings, 4: side_shake}


def side_svg(n, p):
    f = Food(p, 120, 120, shadow=(3, 5))
    SIDES[n](f)
    return f.done()
