"""The main menu's sprites (menus/...): the background, the title logo, the three world
cards, the mode badges, the level buttons, the carousel arrow, the shop items, the daily
calendar tiles and the small round icons of the header and the settings."""

import math
import re

import decor
import food
from palette import WORLDS
from svgkit import Svg, circle, ellipse, group, line, path, polygon, rect, smooth_d, star_pts, Rand
from ui import (BLUE, BLUE_D, GOLD, GOLD_D, GOLD_L, GREEN, GREEN_D, OL, RED, RED_D, SH, coin_items, clock_items,
                ribbon_items, shadowed)

PURPLE, PURPLE_D = "#8a5cf0", "#5a34b0"
CREAM, CREAM_D = "#fff6e6", "#f3e3c6"


def inner_of(svg_text, prefix):
    """The drawing of a whole sprite (defs and elements) with its ids renamed, to embed it."""
    body = svg_text[svg_text.index(">", svg_text.index("<svg")) + 1:svg_text.rindex("</svg>")]
    return re.sub(r'(id="|url\(#)([a-z]+\d+)', lambda m: m.group(1) + prefix + m.group(2), body)


# ---- the main menu's background, 1080x1920 -------------------------------------------------

def background():
    s = Svg(1080, 1920)
    s.add(rect(0, 0, 1080, 1920, fill=s.linear([(0, "#ff8a3d"), (0.55, "#ffb347"), (1, "#ffd27a")])))
    # a sunburst behind the logo
    cx, cy = 540, 620
    for i in range(24):
        a0, a1 = math.radians(i * 15), math.radians(i * 15 + 7.5)
        s.add(polygon([(cx, cy), (cx + 1800 * math.cos(a0), cy + 1800 * math.sin(a0)),
                       (cx + 1800 * math.cos(a1), cy + 1800 * math.sin(a1))], fill="#fff3c4", opacity=0.22))
    s.add(circle(cx, cy, 420, fill=s.radial([(0, "#fff6d0", 0.85), (1, "#fff6d0", 0)])))
    # floating ingredients, soft and small, around the edges
    r = Rand(7)
    p = WORLDS[1]
    for n, x, y, sc, rot in ((3, 120, 250, 0.9, -18), (5, 960, 360, 0.8, 14), (4, 130, 1130, 0.8, 10),
                             (9, 950, 1060, 0.8, -12), (6, 900, 1440, 0.75, 20), (7, 170, 1480, 0.7, -8)):
        items = food.layer_elements(n, p, shadow=False)
        s.add(group(items, transform=f"translate({x - 150 * sc},{y - 35 * sc}) rotate({rot} {150 * sc} {35 * sc}) "
                                     f"scale({sc})", opacity=0.55 + 0.1 * r.next()))
    # the counter at the bottom: red and cream checks under a wooden top
    s.add(rect(0, 1600, 1080, 320, fill="#c9343b"))
    for i in range(0, 1080, 90):
        for j, y in enumerate(range(1650, 1920, 90)):
            if (i // 90 + j) % 2 == 0:
                s.add(rect(i, y, 90, 90, fill="#f7e8c9"))
    s.add(rect(0, 1570, 1080, 90, fill="#9b5a35", stroke=OL, sw=6))
    s.add(rect(0, 1580, 1080, 18, fill="#c98a5a"))
    s.add(rect(0, 1656, 1080, 14, fill=SH, opacity=0.3))
    return s.text()


# ---- the title logo, 960x620: a tall burger over a banner (the name is a text label) -----

def title_logo():
    s = Svg(960, 620)
    p = WORLDS[1]
    s.add(ellipse(480, 330, 300, 280, fill="#fff3c4", opacity=0.5))
    for i in range(12):
        a = math.radians(i * 30 - 90)
        x, y = 480 + 300 * math.cos(a), 320 + 270 * math.sin(a)
        s.add(polygon(star_pts(x, y, 16 if i % 2 else 24, 7 if i % 2 else 10), fill="#ffffff", stroke=OL, sw=3))
    stack = [1, 3, 4, 5, 6, 3, 4, 9, 5, 7, 2]
    s.add(group(food.burger_elements(p, stack, 0, 0, 1.0), transform="translate(240,505) scale(1.6)"))
    items = ribbon_items(30, 430, 900, 170)
    shadowed(s, items[:5], 4, 8, 0.3)
    s.add(items[5:])
    return s.text()


# ---- world cards, 580x1000: the world's own kitchen in a frame of its colours ----------------

CARD_W, CARD_H = 580, 1000


def world_card(n):
    p = WORLDS[n]
    s = Svg(CARD_W, CARD_H)
    s.add(rect(10, 16, CARD_W - 12, CARD_H - 14, rx=40, fill=SH, opacity=0.35))
    s.add(rect(2, 2, CARD_W - 12, CARD_H - 14, rx=40, fill=p["primary"], stroke=OL, sw=8))
    # the kitchen, scaled to the window of the card
    s.add(group([inner_of(decor.BACKGROUNDS[n](p, False), f"w{n}")], transform="translate(24,24) scale(0.4964)"))
    # the frame over the picture's edges: the inner edge rounded, the outer the card's
    frame = (f"M 0,0 L {CARD_W - 10},0 L {CARD_W - 10},{CARD_H - 12} L 0,{CARD_H - 12} Z "
             f"M 48,24 Q 24,24 24,48 L 24,{CARD_H - 60} Q 24,{CARD_H - 36} 48,{CARD_H - 36} "
             f"L {CARD_W - 58},{CARD_H - 36} Q {CARD_W - 34},{CARD_H - 36} {CARD_W - 34},{CARD_H - 60} "
             f"L {CARD_W - 34},48 Q {CARD_W - 34},24 {CARD_W - 58},24 Z")
    s.add(path(frame, fill=p["primary"], fill_rule="evenodd"))
    s.add(rect(2, 2, CARD_W - 12, CARD_H - 14, rx=40, fill="none", stroke=OL, sw=8))
    s.add(rect(24, 24, CARD_W - 58, CARD_H - 60, rx=24, fill="none", stroke=OL, sw=5))
    s.add(path("M 30,60 Q 30,12 80,10 L 300,10", stroke="#ffffff", sw=8, opacity=0.45))
    # a band for the name and the stars at the bottom
    s.add(rect(40, CARD_H - 250, CARD_W - 90, 190, rx=30, fill=OL, opacity=0.72))
    return s.text()


def world_shade():
    """The shade over a locked world's card: the card's own rounded outline filled in
    white (the scene tints it), so no corner of it stands out past the frame."""
    s = Svg(CARD_W, CARD_H)
    s.add(rect(2, 2, CARD_W - 12, CARD_H - 14, rx=40, fill="#ffffff"))
    return s.text()


# ---- mode badges, 220x220 -----------------------------------------------------------------

def badge(col, dk):
    return [circle(108, 108, 100, fill=dk, stroke=OL, sw=7), circle(108, 100, 88, fill=col),
            path("M 40,78 Q 56,32 110,24", stroke="#ffffff", sw=9, opacity=0.5)]


def mode_levels():
    s = Svg(220, 220)
    shadowed(s, badge(GREEN, GREEN_D), 3, 6)
    # a flag over three steps
    s.add(rect(48, 140, 124, 36, rx=6, fill=CREAM, stroke=OL, sw=5))
    s.add(rect(70, 116, 80, 30, rx=6, fill=CREAM, stroke=OL, sw=5))
    s.add(line(110, 118, 110, 42, OL, 7))
    s.add(path("M 112,44 L 160,58 L 112,76 Z", fill=RED, stroke=OL, sw=5))
    s.add(polygon(star_pts(82, 80, 16, 7), fill=GOLD, stroke=OL, sw=3))
    return s.text()


def mode_timeattack():
    s = Svg(220, 220)
    shadowed(s, badge(BLUE, BLUE_D), 3, 6)
    s.add(clock_items(108, 114, 56))
    for i, y in enumerate((92, 114, 136)):
        s.add(line(22 + i * 6, y, 44 + i * 4, y, "#ffffff", 7))
    return s.text()


def mode_chef():
    s = Svg(220, 220)
    shadowed(s, badge(PURPLE, PURPLE_D), 3, 6)
    # a chef's hat over a trophy
    s.add(path("M 72,98 Q 50,92 54,70 Q 60,50 82,56 Q 90,34 110,36 Q 132,34 138,56 Q 160,50 166,70 "
               "Q 170,92 148,98 Z", fill="#ffffff", stroke=OL, sw=5))
    s.add(rect(74, 94, 72, 26, rx=6, fill="#ffffff", stroke=OL, sw=5))
    s.add(path("M 78,128 L 142,128 Q 140,160 110,164 Q 80,160 78,128 Z", fill=GOLD, stroke=OL, sw=5))
    s.add(rect(96, 164, 28, 12, fill=GOLD_D, stroke=OL, sw=4))
    s.add(rect(84, 174, 52, 14, rx=4, fill=GOLD, stroke=OL, sw=4))
    s.add(path("M 78,134 Q 62,134 64,148 Q 66,156 82,154", stroke=OL, sw=5))
    s.add(path("M 142,134 Q 158,134 156,148 Q 154,156 138,154", stroke=OL, sw=5))
    return s.text()


def mode_ring():
    """The selected mode's ring: a glowing border drawn over the badge."""
    s = Svg(260, 260)
    s.add(circle(130, 130, 122, fill="none", stroke="#fff3a0", sw=14))
    s.add(circle(130, 130, 122, fill="none", stroke=OL, sw=4))
    for i in range(8):
        a = math.radians(i * 45 + 22)
        s.add(polygon(star_pts(130 + 122 * math.cos(a), 130 + 122 * math.sin(a), 12, 5), fill="#ffffff",
                      stroke=OL, sw=2))
    return s.text()


# ---- level buttons, 196x250 ------------------------------------------------------------------

def level_open():
    s = Svg(196, 250)
    shadowed(s, [rect(6, 6, 180, 234, rx=34, fill=GOLD_D, stroke=OL, sw=6)], 3, 6)
    s.add(rect(14, 12, 164, 200, rx=28, fill=GOLD))
    s.add(rect(26, 24, 140, 120, rx=22, fill="#ffd75a"))
    s.add(path("M 30,60 Q 32,30 66,28", stroke="#ffffff", sw=7, opacity=0.7))
    # the three star slots
    for x, y, r in ((48, 196, 22), (96, 204, 26), (144, 196, 22)):
        s.add(path(smooth_d(star_pts(x, y, r, r * 0.45), tension=0.25), fill="#8a4a10", stroke=OL, sw=3,
                   opacity=0.75))
    return s.text()


def level_locked():
    s = Svg(196, 250)
    shadowed(s, [rect(6, 6, 180, 234, rx=34, fill="#6c6178", stroke=OL, sw=6)], 3, 6)
    s.add(rect(14, 12, 164, 200, rx=28, fill="#8f84a0"))
    s.add(rect(26, 24, 140, 120, rx=22, fill="#a59bb4"))
    body = [path("M 72,118 L 72,96 Q 72,66 98,66 Q 124,66 124,96 L 124,118", stroke=OL, sw=16),
            path("M 72,118 L 72,96 Q 72,66 98,66 Q 124,66 124,96 L 124,118", stroke="#c9d2dc", sw=8),
            rect(58, 112, 80, 64, rx=12, fill="#c9d2dc", stroke=OL, sw=5)]
    s.add(body)
    s.add(circle(98, 138, 8, fill=OL))
    s.add(path("M 94,140 L 92,160 L 104,160 L 102,140 Z", fill=OL))
    # a dark tag under the level's number (the scene writes it in a light colour)
    s.add(rect(36, 182, 124, 50, rx=20, fill=LOCKED_TAG, stroke=OL, sw=3))
    return s.text()


# The tag under a locked level's number; the number is written in LOCKED_NUMBER.
LOCKED_TAG, LOCKED_NUMBER = "#3e3552", "#ece6f4"


# ---- arrow, round icons --------------------------------------------------------------------

def arrow():
    """The carousel arrow, pointing left (the right one is mirrored in the scene)."""
    s = Svg(150, 150)
    shadowed(s, [circle(73, 73, 66, fill=GOLD_D, stroke=OL, sw=6)], 3, 6)
    s.add(circle(73, 69, 56, fill=GOLD))
    s.add(path("M 88,36 L 48,72 L 88,108", stroke=OL, sw=24))
    s.add(path("M 88,36 L 48,72 L 88,108", stroke="#ffffff", sw=12))
    return s.text()


def round_icon(col, dk, inner):
    s = Svg(140, 140)
    shadowed(s, [circle(68, 68, 62, fill=dk, stroke=OL, sw=6)], 3, 5)
    s.add(circle(68, 64, 52, fill=col))
    s.add(path("M 26,56 Q 34,22 68,18", stroke="#ffffff", sw=6, opacity=0.5))
    s.add(inner)
    return s.text()


def gear_items(cx, cy, r):
    pts = []
    for i in range(32):
        a = math.radians(i * 360 / 32)
        rr = r if (i // 2) % 2 == 0 else r * 0.76
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return [polygon(pts, fill="#ffffff", stroke=OL, sw=5), circle(cx, cy, r * 0.34, fill=BLUE_D, stroke=OL, sw=5)]


def settings_icon():
    return round_icon(BLUE, BLUE_D, gear_items(68, 66, 40))


def shop_icon():
    cart = [path("M 26,44 L 42,44 L 56,92 L 104,92 L 114,56 L 48,56", stroke=OL, sw=8),
            path("M 26,44 L 42,44 L 56,92 L 104,92 L 114,56 L 48,56", stroke="#ffffff", sw=4),
            circle(60, 106, 8, fill="#ffffff", stroke=OL, sw=4), circle(100, 106, 8, fill="#ffffff", stroke=OL, sw=4)]
    return round_icon(GREEN, GREEN_D, cart)


def video_icon():
    play = [rect(34, 40, 70, 52, rx=10, fill="#ffffff", stroke=OL, sw=5),
            path("M 60,52 L 82,66 L 60,80 Z", fill=RED, stroke=OL, sw=3)]
    return round_icon(RED, RED_D, play)


def plus_icon():
    return round_icon(GREEN, GREEN_D, [path("M 68,36 L 68,96 M 38,66 L 98,66", stroke=OL, sw=20),
                                        path("M 68,36 L 68,96 M 38,66 L 98,66", stroke="#ffffff", sw=10)])


def close_icon():
    return round_icon(RED, RED_D, [path("M 44,42 L 92,90 M 92,42 L 44,90", stroke=OL, sw=20),
                                   path("M 44,42 L 92,90 M 92,42 L 44,90", stroke="#ffffff", sw=10)])


# ---- shop -----------------------------------------------------------------------------------

def shop_item():
    """The card of one shop item, 860x240; icon, name and price are separate parts."""
    s = Svg(860, 240)
    s.add(rect(10, 16, 842, 216, rx=40, fill=SH, opacity=0.3))
    s.add(rect(4, 6, 842, 216, rx=40, fill=CREAM, stroke=OL, sw=6))
    s.add(rect(22, 22, 196, 184, rx=30, fill=CREAM_D))
    s.add(path("M 40,40 Q 44,22 80,22 L 400,22", stroke="#ffffff", sw=8, opacity=0.9))
    return s.text()


def no_ads():
    s = Svg(200, 200)
    s.add(rect(30, 52, 140, 96, rx=16, fill="#ffffff", stroke=OL, sw=6))
    s.add(rect(44, 66, 112, 68, rx=8, fill="#bfe3ff"))
    s.add(path("M 58,116 L 80,90 L 98,108 L 114,94 L 140,120", stroke=BLUE_D, sw=6))
    s.add(circle(100, 100, 82, fill="none", stroke=OL, sw=20))
    s.add(circle(100, 100, 82, fill="none", stroke=RED, sw=12))
    s.add(line(42, 42, 158, 158, OL, 20))
    s.add(line(42, 42, 158, 158, RED, 12))
    return s.text()


def double_coins():
    s = Svg(200, 200)
    s.add(group(coin_items(0, 0, 56), transform="translate(76,84)"))
    s.add(group(coin_items(0, 0, 56), transform="translate(124,120)"))
    # a green "x2" badge: more coins, never the red cross that means "off"
    s.add(circle(148, 50, 40, fill=GREEN_D, stroke=OL, sw=5))
    s.add(circle(147, 47, 33, fill=GREEN))
    times2 = "M 121,38 L 137,56 M 137,38 L 121,56 M 145,38 Q 148,28 159,28 Q 172,28 172,40 Q 172,48 162,55 L 145,68 L 174,68"
    s.add(path(times2, stroke=OL, sw=12))
    s.add(path(times2, stroke="#ffffff", sw=6))
    return s.text()


def coins_video():
    s = Svg(200, 200)
    s.add(rect(20, 40, 150, 108, rx=18, fill="#ffffff", stroke=OL, sw=6))
    s.add(path("M 78,64 L 120,94 L 78,124 Z", fill=RED, stroke=OL, sw=4))
    s.add(group(coin_items(0, 0, 36), transform="translate(150,146)"))
    return s.text()


# ---- daily-reward calendar -------------------------------------------------------------------

def day_tile(big):
    w = 420 if big else 200
    s = Svg(w, 260)
    shadowed(s, [rect(6, 6, w - 14, 242, rx=28, fill=CREAM_D, stroke=OL, sw=6)], 3, 6)
    s.add(rect(14, 60, w - 30, 178, rx=20, fill=CREAM))
    # the ribbon with the day's name (written by the scene)
    s.add(rect(6, 6, w - 14, 58, rx=28, fill=RED, stroke=OL, sw=6))
    s.add(rect(10, 40, w - 22, 24, fill=RED))
    s.add(line(8, 64, w - 8, 64, OL, 6))
    for x in (w * 0.28, w * 0.72):
        s.add(rect(x - 8, -2, 16, 26, rx=6, fill="#c9d2dc", stroke=OL, sw=4))
    if big:
        # a chest brimming with coins, above the band where the scene writes the amount
        # (its lower 76 px)
        s.add(rect(140, 116, 140, 62, rx=12, fill="#9b5a35", stroke=OL, sw=5))
        s.add(path("M 140,124 Q 140,88 210,88 Q 280,88 280,124 Z", fill="#c47a45", stroke=OL, sw=5))
        for x, y in ((166, 100), (210, 92), (254, 100), (188, 86), (232, 86)):
            s.add(group(coin_items(0, 0, 15, 3), transform=f"translate({x},{y})"))
        s.add(rect(199, 132, 22, 26, rx=5, fill=GOLD, stroke=OL, sw=3))
        s.add(line(140, 146, 280, 146, OL, 3))
    return s.text()


def day_done():
    """The tick over a day already collected."""
    s = Svg(120, 120)
    s.add(circle(60, 60, 52, fill=GREEN, stroke=OL, sw=6))
    s.add(path("M 34,62 L 54,82 L 88,40", stroke=OL, sw=16))
    s.add(path("M 34,62 L 54,82 L 88,40", stroke="#ffffff", sw=8))
    return s.text()


def all_menus():
    return [
        ("menus/bg", background()), ("menus/title_logo", title_logo()),
        ("menus/world1", world_card(1)), ("menus/world2", world_card(2)), ("menus/world3", world_card(3)),
        ("menus/world_shade", world_shade()),
        ("menus/mode_levels", mode_levels()), ("menus/mode_timeattack", mode_timeattack()),
        ("menus/mode_chef", mode_chef()), ("menus/mode_ring", mode_ring()),
        ("menus/level_open", level_open()), ("menus/level_locked", level_locked()),
        ("menus/arrow", arrow()), ("menus/settings", settings_icon()), ("menus/shop", shop_icon()),
        ("menus/video", video_icon()), ("menus/plus", plus_icon()), ("menus/close", close_icon()),
        ("menus/shop_item", shop_item()), ("menus/no_ads", no_ads()), ("menus/double_coins", double_coins()),
        ("menus/coins_video", coins_video()),
        ("menus/day", day_tile(False)), ("menus/day6", day_tile(True)), ("menus/day_done", day_done()),
    ]
