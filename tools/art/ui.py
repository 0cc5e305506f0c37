"""Interface sprites shared by the worlds (ui/...) and the tip piles (tips/...)."""

import math

import food
from palette import WORLDS
from svgkit import (Svg, circle, darker, ellipse, fmt, group, lighter, line, mix, path, polygon,
                    polyline, rect, smooth_d, star_pts, arc_pts, Rand)

OL = "#2a1838"  # the interface's outline colour
SH = "#1a0f24"  # its shadow colour
GOLD, GOLD_D, GOLD_L = "#ffc83a", "#e08a12", "#fff0a0"
GREEN, GREEN_D = "#4cc84a", "#2a8c2e"
RED, RED_D = "#ec4a3c", "#a9261d"
BLUE, BLUE_D = "#3aa8ec", "#1f6fb0"
ICE = "#bfefff"


def shadowed(s, items, dx=3, dy=5, op=0.28):
    """Adds a flat shadow copy of `items` and then the items."""
    from svgkit import shadow_of
    s.add(shadow_of(items, dx, dy, SH, op))
    s.add(items)


# ---- small icons --------------------------------------------------------------------------

def lock():
    s = Svg(140, 140)
    s.add(rect(4, 4, 132, 132, rx=26, fill="#140a1e", opacity=0.62))
    body = [path("M 46,64 L 46,48 Q 46,26 70,26 Q 94,26 94,48 L 94,64", stroke=OL, sw=18),
            path("M 46,64 L 46,48 Q 46,26 70,26 Q 94,26 94,48 L 94,64", stroke="#c9d2dc", sw=10),
            rect(32, 60, 76, 58, rx=12, fill=GOLD, stroke=OL, sw=5)]
    shadowed(s, body)
    s.add(path("M 50,38 Q 56,30 66,30", stroke="#ffffff", sw=3, opacity=0.7))
    s.add(rect(38, 92, 64, 20, rx=8, fill=GOLD_D, opacity=0.5))
    s.add(circle(70, 82, 8, fill=OL))
    s.add(path("M 66,84 L 64,102 L 76,102 L 74,84 Z", fill=OL))
    s.add(path("M 40,70 L 80,70", stroke=GOLD_L, sw=4, opacity=0.9))
    return s.text()


def hint_arrow():
    s = Svg(80, 90)
    arrow = path("M 26,6 L 54,6 Q 58,6 58,10 L 58,42 L 72,42 Q 78,42 74,48 L 44,82 Q 40,86 36,82 L 6,48 "
                 "Q 2,42 8,42 L 22,42 L 22,10 Q 22,6 26,6 Z", fill=GOLD, stroke=OL, sw=5)
    shadowed(s, [arrow], 2, 4)
    s.add(path("M 28,12 L 28,46 L 16,48", stroke=GOLD_L, sw=4, opacity=0.9))
    s.add(path("M 52,46 L 62,48 L 40,74", stroke=GOLD_D, sw=4, opacity=0.7))
    return s.text()


def mark(ok):
    s = Svg(160, 160)
    col, dk = (GREEN, GREEN_D) if ok else (RED, RED_D)
    shadowed(s, [circle(78, 78, 70, fill=col, stroke=OL, sw=6)], 3, 6)
    s.add(circle(78, 82, 58, fill=dk, opacity=0.35))
    s.add(circle(78, 76, 58, fill=col))
    s.add(path("M 36,58 Q 44,28 78,22", stroke="#ffffff", sw=7, opacity=0.55))
    if ok:
        d = "M 44,82 L 68,106 L 114,54"
    else:
        d = "M 52,52 L 104,104 M 104,52 L 52,104"
    s.add(path(d, stroke=OL, sw=26))
    s.add(path(d, stroke="#ffffff", sw=16))
    return s.text()


def coin_items(cx, cy, r, sw=4):
    """A gold coin face: rim, inner ring and an embossed star."""
    return [
        circle(cx, cy, r, fill=GOLD_D, stroke=OL, sw=sw),
        circle(cx - r * 0.05, cy - r * 0.05, r * 0.86, fill=GOLD),
        circle(cx - r * 0.05, cy - r * 0.05, r * 0.66, fill="none", stroke=GOLD_D, sw=max(1.5, r * 0.07)),
        polygon(star_pts(cx - r * 0.05, cy - r * 0.05, r * 0.42, r * 0.2), fill=GOLD_D),
        polygon(star_pts(cx - r * 0.1, cy - r * 0.1, r * 0.42, r * 0.2), fill=GOLD_L),
        path(f"M {fmt(cx - r * 0.62)},{fmt(cy - r * 0.1)} Q {fmt(cx - r * 0.58)},{fmt(cy - r * 0.58)} "
             f"{fmt(cx - r * 0.1)},{fmt(cy - r * 0.66)}", stroke="#ffffff", sw=max(1.5, r * 0.1), opacity=0.8),
    ]


def coin():
    s = Svg(80, 80)
    from svgkit import shadow_of
    s.add(shadow_of([circle(38, 38, 34, fill="#000", stroke="#000", sw=4)], 2, 4, SH, 0.28))
    s.add(coin_items(38, 38, 34))
    return s.text()


def star(filled):
    s = Svg(120, 120)
    pts = star_pts(60, 62, 54, 24)
    d = smooth_d(pts, tension=0.25)
    if filled:
        shadowed(s, [path(d, fill=GOLD, stroke=OL, sw=5)], 3, 5)
        s.add(path(smooth_d(star_pts(60, 64, 40, 17), tension=0.25), fill=GOLD_D, opacity=0.35))
        s.add(path(smooth_d(star_pts(58, 60, 38, 16), tension=0.25), fill=GOLD))
        s.add(path("M 38,50 L 52,48 L 58,28", stroke=GOLD_L, sw=5, opacity=0.95))
    else:
        s.add(path(d, fill="#3b2b4e", stroke=OL, sw=5, opacity=0.9))
        s.add(path(smooth_d(star_pts(60, 64, 38, 16), tension=0.25), fill="#2a1d3a", opacity=0.8))
    return s.text()


def goal_target():
    """The coin goal: a red-and-white target with a coin at its centre, so coins against
    the goal never read as a level's stars."""
    s = Svg(120, 120)
    shadowed(s, [circle(58, 60, 52, fill=RED, stroke=OL, sw=5)], 3, 5)
    s.add(circle(58, 60, 38, fill="#ffffff"))
    s.add(circle(58, 60, 30, fill=RED))
    s.add(coin_items(58, 60, 22, 3))
    return s.text()


def clock_items(cx, cy, r, rim=RED, hand_a=-60):
    return [
        rect(cx - 9, cy - r - 16, 18, 14, rx=3, fill=rim, stroke=OL, sw=4),
        rect(cx - 16, cy - r - 22, 32, 10, rx=4, fill="#c9d2dc", stroke=OL, sw=4),
        path(f"M {cx + r * 0.62},{cy - r * 0.86} l 10,-10", stroke=OL, sw=10),
        path(f"M {cx + r * 0.62},{cy - r * 0.86} l 10,-10", stroke="#c9d2dc", sw=5),
        circle(cx, cy, r, fill=rim, stroke=OL, sw=5),
        circle(cx, cy, r * 0.78, fill="#ffffff"),
        *[line(cx + r * 0.66 * math.cos(math.radians(a)), cy + r * 0.66 * math.sin(math.radians(a)),
               cx + r * 0.72 * math.cos(math.radians(a)), cy + r * 0.72 * math.sin(math.radians(a)), OL, 4)
          for a in range(0, 360, 90)],
        line(cx, cy, cx + r * 0.5 * math.cos(math.radians(hand_a)), cy + r * 0.5 * math.sin(math.radians(hand_a)),
             OL, 5),
        line(cx, cy, cx, cy - r * 0.6, RED_D, 4),
        circle(cx, cy, 4.5, fill=OL),
        path(f"M {cx - r * 0.62},{cy - r * 0.2} Q {cx - r * 0.55},{cy - r * 0.62} {cx - r * 0.2},{cy - r * 0.68}",
             stroke="#ffffff", sw=4, opacity=0.6),
    ]


def clock():
    s = Svg(110, 110)
    items = clock_items(55, 62, 42)
    shadowed(s, items[:5], 2, 4)
    s.add(items[5:])
    return s.text()


def bar(fill):
    s = Svg(400, 40)
    if fill:
        s.add(rect(2, 2, 396, 36, rx=18, fill="#ffffff"))
        s.add(rect(2, 20, 396, 18, rx=9, fill="#d6d6d6", opacity=0.7))
        s.add(rect(14, 7, 300, 6, rx=3, fill="#ffffff"))
    else:
        s.add(rect(2, 4, 396, 36, rx=18, fill=SH, opacity=0.3))
        s.add(rect(2, 2, 396, 36, rx=18, fill="#3b2b4e", stroke=OL, sw=4))
        s.add(rect(8, 8, 384, 10, rx=5, fill="#000000", opacity=0.25))
    return s.text()


def pause():
    s = Svg(110, 110)
    shadowed(s, [circle(53, 53, 48, fill=BLUE, stroke=OL, sw=5)], 2, 5)
    s.add(circle(53, 56, 40, fill=BLUE_D, opacity=0.5))
    s.add(circle(53, 52, 40, fill=BLUE))
    s.add(path("M 24,40 Q 30,20 52,16", stroke="#ffffff", sw=5, opacity=0.5))
    for x in (40, 66):
        s.add(rect(x - 8, 34, 16, 40, rx=5, fill="#ffffff", stroke=OL, sw=4))
    return s.text()


def ribbon_items(x, y, w, h, col=RED, dk=RED_D):
    """A banner: a centre band with folded tails at both ends."""
    t = h * 0.22
    tail = w * 0.12
    return [
        path(f"M {x},{y + t} L {x + tail + 20},{y + t} L {x + tail + 20},{y + h + t * 0.6} L {x},{y + h + t * 0.6} "
             f"L {x + tail * 0.55},{y + (h + t * 1.6) / 2} Z", fill=dk, stroke=OL, sw=5),
        path(f"M {x + w},{y + t} L {x + w - tail - 20},{y + t} L {x + w - tail - 20},{y + h + t * 0.6} "
             f"L {x + w},{y + h + t * 0.6} L {x + w - tail * 0.55},{y + (h + t * 1.6) / 2} Z", fill=dk, stroke=OL, sw=5),
        path(f"M {x + tail},{y + h - t * 0.4} L {x + tail + 20},{y + h + t * 0.6} L {x + tail + 20},{y + h - t * 0.4} Z",
             fill=SH, stroke=OL, sw=4),
        path(f"M {x + w - tail},{y + h - t * 0.4} L {x + w - tail - 20},{y + h + t * 0.6} "
             f"L {x + w - tail - 20},{y + h - t * 0.4} Z", fill=SH, stroke=OL, sw=4),
        rect(x + tail, y, w - 2 * tail, h - t * 0.4, rx=12, fill=col, stroke=OL, sw=5),
        rect(x + tail + 12, y + 10, w - 2 * tail - 24, 10, rx=5, fill="#ffffff", opacity=0.35),
        rect(x + tail + 8, y + h - t * 0.4 - 22, w - 2 * tail - 16, 12, rx=6, fill=dk, opacity=0.4),
    ]


def ribbon():
    s = Svg(760, 140)
    items = ribbon_items(6, 8, 748, 112)
    shadowed(s, items[:5], 3, 6, 0.25)
    s.add(items[5:])
    return s.text()


def panel():
    s = Svg(900, 1100)
    s.add(rect(24, 96, 864, 996, rx=56, fill=SH, opacity=0.3))
    s.add(rect(14, 84, 864, 996, rx=56, fill="#fff6e6", stroke=OL, sw=7))
    s.add(rect(44, 190, 804, 860, rx=36, fill="#f3e3c6"))
    s.add(rect(44, 190, 804, 16, rx=8, fill="#e2cda6"))
    s.add(path("M 60,130 Q 62,104 96,104 L 400,104", stroke="#ffffff", sw=10, opacity=0.9))
    items = ribbon_items(70, 6, 752, 150)
    shadowed(s, items[:5], 3, 6, 0.25)
    s.add(items[5:])
    return s.text()


def pill(col=None):
    s = Svg(360, 120)
    top, low = ("#ffffff", "#dcdcdc") if col is None else col
    s.add(rect(6, 14, 348, 100, rx=50, fill=SH, opacity=0.3))
    s.add(rect(4, 6, 348, 100, rx=50, fill=low, stroke=OL, sw=5))
    s.add(rect(12, 12, 332, 76, rx=38, fill=top))
    s.add(rect(40, 20, 200, 12, rx=6, fill="#ffffff", opacity=0.55))
    return s.text()


def bubble():
    s = Svg(420, 360)
    d = ("M 60,10 L 370,10 Q 410,10 410,50 L 410,270 Q 410,310 370,310 L 120,310 L 30,352 L 64,306 "
         "Q 14,300 12,262 L 12,50 Q 12,10 60,10 Z")
    shadowed(s, [path(d, fill="#ffffff", stroke=OL, sw=6)], 4, 6, 0.22)
    s.add(path("M 36,60 Q 40,30 74,28 L 200,28", stroke="#e9f4ff", sw=10))
    s.add(path("M 30,270 Q 34,290 60,294 L 380,294 Q 396,292 398,276", stroke="#e4e9f2", sw=8))
    return s.text()


def blank():
    """A picture that draws nothing: empty order and tray slots show it."""
    s = Svg(64, 64)
    s.add(rect(0, 0, 64, 64, fill="#ffffff", opacity=0))
    return s.text()


def backdrop():
    s = Svg(64, 64)
    s.add(rect(0, 0, 64, 64, fill="#000000"))
    return s.text()


# ---- boosts and power-ups, 130x130 ------------------------------------------------------

def boost_hints():
    s = Svg(130, 130)
    bulb = [path("M 64,10 Q 102,10 102,48 Q 102,68 86,82 Q 80,88 80,96 L 48,96 Q 48,88 42,82 Q 26,68 26,48 "
                 "Q 26,10 64,10 Z", fill="#ffe45c", stroke=OL, sw=5),
            rect(46, 94, 36, 24, rx=6, fill="#c9d2dc", stroke=OL, sw=5)]
    s.add(circle(64, 52, 50, fill="#fff3a0", opacity=0.35))
    shadowed(s, bulb, 2, 5)
    s.add(path("M 40,40 Q 44,22 62,20", stroke="#ffffff", sw=6, opacity=0.8))
    s.add(line(50, 104, 78, 104, OL, 3))
    s.add(line(50, 111, 78, 111, OL, 3))
    arrow = "M 64,30 L 64,70 M 50,56 L 64,72 L 78,56"
    s.add(path(arrow, stroke=OL, sw=11))
    s.add(path(arrow, stroke=GOLD_D, sw=5))
    return s.text()


def boost_tipmaster():
    s = Svg(130, 130)
    magnet = [path("M 20,20 L 48,20 L 48,64 Q 48,82 66,82 Q 84,82 84,64 L 84,20 L 112,20 L 112,64 "
                   "Q 112,112 66,112 Q 20,112 20,64 Z", fill=RED, stroke=OL, sw=5)]
    shadowed(s, magnet, 2, 5)
    s.add(rect(20, 20, 28, 18, fill="#d8e0e8", stroke=OL, sw=4))
    s.add(rect(84, 20, 28, 18, fill="#d8e0e8", stroke=OL, sw=4))
    s.add(path("M 30,46 L 30,66 Q 30,96 56,102", stroke="#ffffff", sw=6, opacity=0.5))
    for d in ("M 8,10 L 16,16", "M 56,6 L 60,14", "M 122,10 L 114,16"):
        s.add(path(d, stroke=GOLD, sw=5))
    s.add(group([*coin_items(0, 0, 15, 3)], transform="translate(108,108)"))
    s.add(group([*coin_items(0, 0, 13, 3)], transform="translate(18,112)"))
    return s.text()


def boost_happy():
    s = Svg(130, 130)
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        rays.append(polygon([(65 + 40 * math.cos(a - 0.18), 65 + 40 * math.sin(a - 0.18)),
                             (65 + 60 * math.cos(a), 65 + 60 * math.sin(a)),
                             (65 + 40 * math.cos(a + 0.18), 65 + 40 * math.sin(a + 0.18))], fill=GOLD_D, stroke=OL, sw=4))
    shadowed(s, rays + [circle(65, 65, 42, fill=GOLD, stroke=OL, sw=5)], 2, 5)
    s.add(path("M 38,50 Q 44,30 64,28", stroke="#ffffff", sw=6, opacity=0.6))
    s.add(path("M 46,58 Q 52,50 58,58 M 72,58 Q 78,50 84,58", stroke=OL, sw=5))
    s.add(path("M 44,70 Q 65,96 86,70 Z", fill="#c8372d", stroke=OL, sw=5))
    s.add(ellipse(42, 74, 7, 4, fill="#ff8a7a", opacity=0.8))
    s.add(ellipse(88, 74, 7, 4, fill="#ff8a7a", opacity=0.8))
    return s.text()


def snowflake(cx, cy, r, col="#ffffff", sw=5):
    out = []
    for i in range(6):
        a = math.radians(i * 60 - 90)
        ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
        out.append(line(cx, cy, ex, ey, col, sw))
        for t in (0.55,):
            bx, by = cx + r * t * math.cos(a), cy + r * t * math.sin(a)
            for da in (-0.7, 0.7):
                out.append(line(bx, by, bx + r * 0.3 * math.cos(a + da), by + r * 0.3 * math.sin(a + da), col, sw * 0.8))
    return out


def power_freeze():
    s = Svg(130, 130)
    items = clock_items(60, 70, 46, rim=BLUE)
    shadowed(s, items[:5], 2, 5)
    s.add(items[5:])
    s.add(circle(60, 70, 36, fill=ICE, opacity=0.55))
    s.add(snowflake(92, 36, 30, OL, 11))
    s.add(snowflake(92, 36, 30, "#ffffff", 5))
    return s.text()


def power_addtime():
    s = Svg(130, 130)
    items = clock_items(56, 72, 46, rim=GREEN)
    shadowed(s, items[:5], 2, 5)
    s.add(items[5:])
    badge = [circle(100, 34, 24, fill=GREEN, stroke=OL, sw=5)]
    shadowed(s, badge, 2, 4)
    s.add(path("M 100,22 L 100,46 M 88,34 L 112,34", stroke="#ffffff", sw=8))
    return s.text()


# ---- effects -------------------------------------------------------------------------------

def ice():
    s = Svg(400, 60)
    s.add(rect(4, 6, 392, 50, rx=16, fill=ICE, opacity=0.55, stroke="#ffffff", sw=3))
    s.add(rect(14, 10, 372, 12, rx=6, fill="#ffffff", opacity=0.55))
    rnd = Rand(4)
    for i in range(9):
        x = 30 + i * 42 + rnd.uniform(-8, 8)
        s.add(path(f"M {fmt(x)},14 L {fmt(x + 10)},30 L {fmt(x + 4)},46", stroke="#ffffff", sw=2.5, opacity=0.8))
    for x in (60, 190, 330):
        s.add(group(snowflake(x, 34, 10, "#ffffff", 2.5), opacity=0.9))
    s.add(path("M 8,50 L 392,50", stroke="#7fd6f0", sw=3, opacity=0.6))
    return s.text()


def smoke():
    s = Svg(80, 80)
    for cx, cy, r, col in ((30, 50, 20, "#8e8e96"), (52, 46, 22, "#8e8e96"), (40, 30, 20, "#8e8e96"),
                           (28, 48, 16, "#b4b4bc"), (50, 44, 18, "#b4b4bc"), (38, 28, 15, "#cfcfd6"),
                           (34, 24, 6, "#ececf2")):
        s.add(circle(cx, cy, r, fill=col, opacity=0.85))
    return s.text()


def sparkle():
    s = Svg(48, 48)
    d = "M 24,2 Q 27,21 46,24 Q 27,27 24,46 Q 21,27 2,24 Q 21,21 24,2 Z"
    s.add(path(d, fill="#fff7c0", stroke="#ffc83a", sw=2))
    s.add(circle(24, 24, 5, fill="#ffffff"))
    return s.text()


# ---- logo: a stacked-burger emblem, 600x600 ---------------------------------------------------

def logo():
    s = Svg(600, 600)
    p = WORLDS[1]
    s.add(circle(306, 310, 270, fill=SH, opacity=0.3))
    s.add(circle(300, 300, 270, fill=RED, stroke=OL, sw=10))
    s.add(circle(300, 300, 238, fill="#ffd75a", stroke=OL, sw=6))
    for i in range(16):
        a0, a1 = math.radians(i * 22.5), math.radians(i * 22.5 + 11)
        s.add(polygon([(300, 300), (300 + 236 * math.cos(a0), 300 + 236 * math.sin(a0)),
                       (300 + 236 * math.cos(a1), 300 + 236 * math.sin(a1))], fill="#ffffff", opacity=0.28))
    s.add(circle(300, 300, 238, fill="none", stroke=OL, sw=6))
    for i in range(12):
        a = math.radians(i * 30 - 90)
        s.add(circle(300 + 254 * math.cos(a), 300 + 254 * math.sin(a), 7, fill="#fff3d6"))
    # a tall burger: every step of the stack
    s.add(group(food.burger_elements(p, [1, 3, 4, 5, 6, 3, 4, 9, 5, 2], 0, 0, 1.0),
                transform="translate(126,352) scale(1.16)"))
    # an empty banner across the bottom (the game writes the name with its own text)
    items = ribbon_items(60, 440, 480, 96)
    shadowed(s, items[:5], 3, 6, 0.25)
    s.add(items[5:])
    for x, y, r in ((110, 150, 22), (500, 170, 16), (470, 96, 10)):
        s.add(polygon(star_pts(x, y, r, r * 0.45), fill="#ffffff", stroke=OL, sw=3))
    return s.text()


# ---- tips ---------------------------------------------------------------------------------------

def tip(n):
    s = Svg(110, 110)
    from svgkit import shadow_of
    if n == 1:
        s.add(shadow_of([circle(55, 58, 36, fill="#000")], 2, 5, SH, 0.28))
        s.add(coin_items(55, 58, 36))
    elif n in (2, 3):
        if n == 3:
            bill = [rect(0, 0, 70, 40, rx=6, fill="#7fcf7a", stroke=OL, sw=4)]
            s.add(group([shadow_of(bill, 2, 4, SH, 0.25)] + bill + [
                rect(7, 7, 56, 26, rx=4, fill="none", stroke="#3f8f3a", sw=2.5),
                circle(35, 20, 8, fill="#b9ecb0", stroke="#3f8f3a", sw=2.5),
                circle(14, 20, 2.6, fill="#3f8f3a"), circle(56, 20, 2.6, fill="#3f8f3a")],
                transform="translate(30,34) rotate(-16)"))
        n_coins = 3 if n == 2 else 4
        x0 = 36 if n == 2 else 38
        for i in range(n_coins):
            cy = 86 - i * 12
            s.add(ellipse(x0, cy + 4, 30, 12, fill=GOLD_D, stroke=OL, sw=4))
            s.add(rect(x0 - 30, cy - 2, 60, 6, fill=GOLD_D))
            s.add(ellipse(x0, cy - 2, 30, 12, fill=GOLD, stroke=OL, sw=4))
            s.add(ellipse(x0, cy - 2, 20, 7, fill="none", stroke=GOLD_D, sw=2.5))
        s.add(group(coin_items(0, 0, 22, 3), transform=f"translate({78 if n == 2 else 84},{82 if n == 2 else 86})"))
    else:
        sack = [path("M 40,30 Q 18,52 16,78 Q 14,102 55,104 Q 96,102 94,78 Q 92,52 70,30 Z", fill="#c99a5a",
                     stroke=OL, sw=5),
                path("M 38,30 Q 30,14 42,12 Q 55,20 68,12 Q 80,14 72,30 Z", fill="#c99a5a", stroke=OL, sw=5)]
        shadowed(s, sack, 2, 5)
        s.add(path("M 38,30 Q 55,36 72,30", stroke="#7a3d1a", sw=6))
        s.add(path("M 26,66 Q 28,48 42,38", stroke="#ffffff", sw=5, opacity=0.4))
        s.add(circle(55, 72, 18, fill=GOLD, stroke=OL, sw=4))
        s.add(polygon(star_pts(55, 72, 11, 5), fill=GOLD_D))
        s.add(group(coin_items(0, 0, 16, 3), transform="translate(88,92)"))
        s.add(group(coin_items(0, 0, 13, 3), transform="translate(20,96)"))
    return s.text()


def all_ui():
    return [
        ("ui/lock", lock()), ("ui/hint_arrow", hint_arrow()), ("ui/correct", mark(True)), ("ui/wrong", mark(False)),
        ("ui/coin", coin()), ("ui/star", star(True)), ("ui/star_empty", star(False)),
        ("ui/goal_target", goal_target()), ("ui/clock", clock()),
        ("ui/bar_bg", bar(False)), ("ui/bar_fill", bar(True)), ("ui/pause", pause()), ("ui/panel", panel()),
        ("ui/ribbon", ribbon()), ("ui/pill", pill()), ("ui/pill_green", pill((GREEN, GREEN_D))),
        ("ui/pill_red", pill((RED, RED_D))), ("ui/bubble", bubble()), ("ui/backdrop", backdrop()), ("ui/blank", blank()),
        ("ui/boost_hints", boost_hints()), ("ui/boost_tipmaster", boost_tipmaster()),
        ("ui/boost_happy", boost_happy()), ("ui/power_freeze", power_freeze()),
        ("ui/power_addtime", power_addtime()), ("ui/ice", ice()), ("ui/smoke", smoke()),
        ("ui/sparkle", sparkle()), ("ui/logo", logo()),
        ("tips/tip1", tip(1)), ("tips/tip2", tip(2)), ("tips/tip3", tip(3)), ("tips/tip4", tip(4)),
    ]
