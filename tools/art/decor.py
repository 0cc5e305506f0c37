"""The restaurant scenery of each world: backgrounds, the counter front the customer stands
behind, the table band, tray, plate, table leg, wall poster, button backing and the tile
of the counter front.

Backgrounds are 1080x1920, the whole gameplay screen: the header band at the top (about
180 px), the restaurant with the customer (about 800 px), the tray band, then the counter
with the buttons (about 560 px, mostly covered by the counter tiles).
"""

import math

import food
from svgkit import (Svg, Rand, circle, darker, ellipse, fmt, group, lighter, line, mix, path, poly_d,
                    polygon, polyline, rect, smooth_d, star_pts, blob_pts, arc_pts)

OLW = 5  # outline width on the full-screen pieces


class Kit:
    """Colour and outline rules for the sharp background and its soft, blurred-looking twin."""

    def __init__(self, p, soft, haze):
        self.p, self.soft, self.haze = p, soft, haze

    def c(self, col, extra=0.0):
        return mix(col, self.haze, 0.38 + extra) if self.soft else col

    def o(self, sw=OLW):
        """Outline keyword arguments (none on the soft version)."""
        return {} if self.soft else dict(stroke=self.p["ol"], sw=sw)


# ---- world 1: roadside diner ---------------------------------------------------------

def bg_diner(p, soft):
    s = Svg(1080, 1920)
    k = Kit(p, soft, "#e9b98a")
    c, o = k.c, k.o
    # wall: cream with faint vertical stripes, red wainscot below the window
    s.add(rect(0, 0, 1080, 1920, fill=c(p["wall"])))
    if not soft:
        for x in range(0, 1080, 90):
            s.add(rect(x, 0, 45, 760, fill=p["cream_dark"], opacity=0.25))
    else:
        s.add(rect(0, 0, 1080, 760, fill=s.linear([(0, "#ffffff", 0.25), (1, "#ffffff", 0.0)])))
    # window with a sunset over the desert road
    wx, wy, ww, wh = 100, 250, 880, 470
    s.add(rect(wx - 24, wy - 24, ww + 48, wh + 48, rx=46, fill=c(p["chrome"]), **o()))
    sky = s.linear([(0, c("#ff8a5c")), (0.55, c(p["sky1"])), (1, c(p["sky2"]))])
    s.add(rect(wx, wy, ww, wh, rx=28, fill=sky, **o(4)))
    sun_c = (640, 600)
    if soft:
        s.add(circle(*sun_c, 200, fill=s.radial([(0, "#fff2c0", 0.9), (0.5, "#ffd27a", 0.6), (1, "#ffd27a", 0)])))
    else:
        s.add(circle(*sun_c, 150, fill="#ffe9a8", opacity=0.35))
    s.add(circle(*sun_c, 100, fill=c("#ffe27a")))
    # mesas
    s.add(path(poly_d([(wx, 610), (170, 610), (200, 560), (330, 556), (360, 612), (wx + ww, 630),
                       (wx + ww, wy + wh - 28), (wx, wy + wh - 28)]), fill=c("#c4663f")))
    s.add(path(poly_d([(700, 640), (740, 590), (860, 586), (900, 640)]), fill=c("#a9502f")))
    s.add(path(f"M {wx},660 Q 540,630 {wx + ww},664 L {wx + ww},{wy + wh - 30} Q {wx + ww},{wy + wh} "
               f"{wx + ww - 28},{wy + wh} L {wx + 28},{wy + wh} Q {wx},{wy + wh} {wx},{wy + wh - 30} Z",
               fill=c(p["ground"])))
    # road going to the horizon, left of the window bar
    rtop, rbot = (300, 646), (330, wy + wh)
    s.add(path(f"M {rtop[0] - 40},646 L {rtop[0] + 40},646 L {rbot[0] + 230},{wy + wh} L {rbot[0] - 230},{wy + wh} Z",
               fill=c("#6f5a5a")))
    if not soft:
        for i in range(4):
            t0, t1 = 0.08 + i * 0.24, 0.18 + i * 0.24
            pts = []
            for t, sgn in ((t0, -1), (t0, 1), (t1, 1), (t1, -1)):
                x = rtop[0] + (rbot[0] - rtop[0]) * t + sgn * (2 + 9 * t)
                pts.append((x, 646 + (wy + wh - 646) * t))
            s.add(polygon(pts, fill="#ffd23f"))
        # cactus and a roadside sign on a pole
        for cx, sc in ((150, 1.0), (640, 0.7)):
            s.add(group([
                path("M 0,104 L 0,14 Q 0,0 14,0 Q 28,0 28,14 L 28,104 Z", fill="#4f9a5a", **o(4)),
                path("M 0,54 L -18,54 Q -28,54 -28,44 L -28,26 Q -28,18 -20,18 Q -12,18 -12,26 "
                     "L -12,40 L 0,40 Z", fill="#4f9a5a", **o(4)),
                path("M 28,64 L 42,64 Q 50,64 50,56 L 50,40 Q 50,32 43,32 Q 36,32 36,40 L 36,50 L 28,50 Z",
                     fill="#4f9a5a", **o(4)),
                line(10, 14, 10, 90, "#8fd08a", 3)], transform=f"translate({cx},{wy + wh - 104 * sc - 6}) scale({sc})"))
        s.add(rect(820, 520, 14, 180, fill=p["chrome_dark"], **o(4)))
        s.add(circle(827, 500, 56, fill=p["primary"], **o(4)))
        s.add(circle(827, 500, 42, fill=p["cream"]))
        s.add(group(food.burger_elements(p, [1, 3, 2], 0, 0, 1.0, shadow=False),
                    transform="translate(803,508) scale(0.16)"))
    # window frame bars
    s.add(rect(wx + ww / 2 - 8, wy, 16, wh, fill=c(p["chrome"]), **o(4)))
    if not soft:
        s.add(rect(wx + 30, wy + 20, 14, wh - 40, rx=7, fill="#ffffff", opacity=0.35))
        s.add(rect(wx + ww / 2 + 30, wy + 20, 14, wh - 40, rx=7, fill="#ffffff", opacity=0.35))
    # chrome rail and red wainscot
    s.add(rect(0, 760, 1080, 260, fill=c(p["wall2"])))
    if not soft:
        for x in range(0, 1080, 120):
            s.add(rect(x + 10, 800, 100, 190, rx=14, fill=p["primary_dark"], opacity=0.35))
    s.add(rect(-10, 744, 1100, 30, fill=c(p["chrome"]), **o(4)))
    if not soft:
        s.add(rect(0, 750, 1080, 6, fill="#ffffff", opacity=0.6))
    # checker floor
    for row in range(10):
        for col in range(13):
            x, y = col * 90, 1020 + row * 90
            if (row + col) % 2 == 0:
                s.add(rect(x, y, 90, 90, fill=c(p["floor1"])))
            else:
                s.add(rect(x, y, 90, 90, fill=c(p["floor2"])))
    # pendant lamps
    for x in (190, 890):
        s.add(line(x, 0, x, 150, c(p["ol"]), 5))
        if soft:
            s.add(circle(x, 200, 170, fill=s.radial([(0, "#fff3c4", 0.8), (1, "#fff3c4", 0)])))
        else:
            s.add(path(f"M {x - 110},260 L {x + 110},260 L {x},420 Z", fill="#fff3c4", opacity=0.22))
        s.add(path(f"M {x - 80},230 Q {x - 80},150 {x},150 Q {x + 80},150 {x + 80},230 Z", fill=c(p["primary"]),
                   **o(5)))
        s.add(ellipse(x, 232, 46, 14, fill=c("#fff3c4"), **o(4)))
        if not soft:
            s.add(path(f"M {x - 58},212 Q {x - 56},172 {x - 20},164", stroke="#ffffff", sw=7, opacity=0.5))
    # a coffee-cup neon-ish sign on the wall, left of the window's top
    if not soft:
        s.add(group([
            rect(0, 0, 150, 100, rx=20, fill=p["ol"]),
            path("M 38,36 L 98,36 L 92,78 Q 90,84 84,84 L 52,84 Q 46,84 44,78 Z", fill="none",
                 stroke=p["accent"], sw=7),
            path("M 98,46 Q 118,46 116,60 Q 114,72 94,70", stroke=p["accent"], sw=7),
            path("M 56,26 Q 50,18 58,10 M 76,26 Q 70,18 78,10", stroke="#ffd27a", sw=5),
        ], transform="translate(880,40) scale(0.9)"))
    return s.text()


# ---- world 2: seaside shack ------------------------------------------------------------

def bg_seaside(p, soft):
    s = Svg(1080, 1920)
    k = Kit(p, soft, "#bfe6ea")
    c, o = k.c, k.o
    sky = s.linear([(0, c("#5fc8ec")), (0.6, c(p["sky1"])), (1, c(p["sky2"]))])
    s.add(rect(0, 0, 1080, 900, fill=sky))
    # sun and clouds
    if soft:
        s.add(circle(820, 330, 230, fill=s.radial([(0, "#fffbe0", 0.95), (0.4, "#fff3a0", 0.6), (1, "#fff3a0", 0)])))
    else:
        s.add(circle(820, 330, 140, fill="#fffbe0", opacity=0.45))
        for i in range(12):
            a = math.radians(i * 30)
            s.add(line(820 + 110 * math.cos(a), 330 + 110 * math.sin(a), 820 + 150 * math.cos(a),
                       330 + 150 * math.sin(a), "#fff3a0", 10, opacity=0.8))
    s.add(circle(820, 330, 84, fill=c("#ffe566"), **o(4)))
    for cx, cy, sc in ((300, 330, 1.0), (600, 450, 0.7), (960, 500, 0.55)):
        blob = [(cx - 110 * sc, cy + 20 * sc), (cx - 80 * sc, cy - 20 * sc), (cx - 30 * sc, cy - 50 * sc),
                (cx + 40 * sc, cy - 40 * sc), (cx + 100 * sc, cy - 10 * sc), (cx + 120 * sc, cy + 20 * sc)]
        s.add(path(smooth_d(blob, tension=1.2), fill=c("#ffffff"), **({} if soft else o(4))))
    # sea and beach
    sea = s.linear([(0, c(p["sea1"])), (1, c(p["sea2"]))])
    s.add(rect(0, 600, 1080, 200, fill=sea))
    if not soft:
        for y, xs in ((630, (180, 460, 700, 930)), (680, (90, 330, 600, 860)), (740, (230, 520, 780, 1010))):
            for x in xs:
                s.add(path(f"M {x - 30},{y} Q {x - 15},{y - 10} {x},{y} Q {x + 15},{y - 10} {x + 30},{y}",
                           stroke="#ffffff", sw=5, opacity=0.8))
        # a sailboat on the horizon
        s.add(path("M 470,560 L 470,470 L 530,560 Z", fill="#ffffff", **o(4)))
        s.add(path("M 440,566 L 560,566 L 540,590 L 460,590 Z", fill=p["accent"], **o(4)))
        # gulls
        for x, y in ((200, 210), (250, 180), (640, 240)):
            s.add(path(f"M {x - 20},{y} Q {x - 10},{y - 14} {x},{y} Q {x + 10},{y - 14} {x + 20},{y}",
                       stroke=p["ol"], sw=4))
    s.add(path("M 0,790 Q 300,760 540,780 Q 800,800 1080,770 L 1080,960 L 0,960 Z", fill=c(p["ground"])))
    s.add(path("M 0,792 Q 300,762 540,782 Q 800,802 1080,772", stroke=c("#ffffff"), sw=10, opacity=0.8))
    # a palm on the left
    if not soft:
        s.add(path("M 150,880 Q 120,700 170,470 L 196,474 Q 150,700 180,880 Z", fill="#b07a45", **o(4)))
        for i in range(5):
            s.add(line(138 + i * 4, 820 - i * 80, 176 + i * 4, 826 - i * 80, p["ol"], 3, opacity=0.5))
        for ang in (-160, -120, -60, -20, 20):
            a = math.radians(ang)
            ex, ey = 182 + 170 * math.cos(a), 470 + 110 * math.sin(a) + 60
            mx, my = 182 + 90 * math.cos(a), 470 + 70 * math.sin(a) - 10
            s.add(path(f"M 182,470 Q {mx},{my - 40} {ex},{ey} Q {mx + 10},{my} 182,478 Z", fill="#3fae5a", **o(4)))
        s.add(circle(174, 484, 16, fill="#7a4a22", **o(3)))
        s.add(circle(196, 488, 16, fill="#7a4a22", **o(3)))
    else:
        s.add(path(smooth_d(blob_pts(180, 520, 150, 70, 10, wobble=0.1, seed=4)), fill=c("#3fae5a")))
        s.add(rect(152, 520, 30, 360, fill=c("#b07a45")))
    # shack: white wood walls on both sides and the beam with an awning
    for x0, x1 in ((0, 120), (960, 1080)):
        s.add(rect(x0, 0, x1 - x0, 1020, fill=c(p["wood"])))
        if not soft:
            for x in range(x0, x1, 40):
                s.add(line(x, 0, x, 1020, p["wood_dark"], 3))
        s.add(rect(x0, 0, x1 - x0, 1020, fill="none", **o(5)))
    s.add(rect(0, 140, 1080, 60, fill=c(p["primary"]), **o(5)))
    if not soft:
        s.add(rect(0, 150, 1080, 8, fill="#ffffff", opacity=0.5))
        # a life ring on the right wall and a starfish on the left
        s.add(circle(1020, 640, 56, fill="#ffffff", **o(5)))
        for i in range(4):
            a0 = i * 90 + 20
            pts = arc_pts(1020, 640, 56, 56, a0, a0 + 50, 8) + list(reversed(arc_pts(1020, 640, 30, 30, a0, a0 + 50, 8)))
            s.add(polygon(pts, fill=p["accent"]))
        s.add(circle(1020, 640, 30, fill=c(p["wood"]), **o(4)))
        s.add(circle(1020, 640, 56, fill="none", **o(5)))
        s.add(polygon(star_pts(62, 430, 40, 18, 5, -90), fill="#ff9a6a", **o(4)))
        for cx, cy in ((62, 430),):
            s.add(circle(cx, cy, 4, fill="#ffd0b0"))
        # bunting of little flags under the beam
        pts = [(x, 220 + 24 * math.sin(math.pi * ((x - 120) % 280) / 280)) for x in range(120, 961, 20)]
        s.add(polyline(pts, p["ol"], 3))
        for i, x in enumerate(range(140, 940, 56)):
            y = 220 + 24 * math.sin(math.pi * ((x - 120) % 280) / 280)
            col = (p["primary"], p["accent"], "#ffe566")[i % 3]
            s.add(polygon([(x - 18, y), (x + 18, y), (x, y + 36)], fill=col, **o(3)))
    # deck boards
    s.add(rect(0, 1000, 1080, 920, fill=c(p["floor2"])))
    for y in range(1000, 1920, 70):
        s.add(rect(0, y, 1080, 70, fill=c(p["floor1"] if (y // 70) % 2 else p["floor2"])))
        if not soft:
            s.add(line(0, y, 1080, y, p["wood_dark"], 3))
    s.add(rect(-10, 990, 1100, 24, fill=c(p["primary_dark"]), **o(4)))
    return s.text()


# ---- world 3: neon night market ----------------------------------------------------------

def neon(items_d, col, w=8, glow=True):
    """A neon tube: wide faint glow strokes under a bright thin one."""
    out = []
    for d in items_d:
        if glow:
            out.append(path(d, stroke=col, sw=w * 4, opacity=0.12))
            out.append(path(d, stroke=col, sw=w * 2.2, opacity=0.25))
        out.append(path(d, stroke=col, sw=w))
        out.append(path(d, stroke="#ffffff", sw=max(1.5, w * 0.3), opacity=0.7))
    return out


def bg_neon(p, soft):
    s = Svg(1080, 1920)
    k = Kit(p, soft, "#3a2a70")
    c, o = k.c, k.o
    sky = s.linear([(0, c(p["sky1"])), (1, c(p["sky2"]))])
    s.add(rect(0, 0, 1080, 1000, fill=sky))
    rnd = Rand(3)
    if not soft:
        for i in range(40):
            s.add(circle(rnd.uniform(0, 1080), rnd.uniform(0, 420), rnd.uniform(1.5, 3.5), fill="#ffffff",
                         opacity=rnd.uniform(0.4, 0.9)))
        s.add(circle(880, 150, 60, fill="#fff6d8"))
        s.add(circle(900, 138, 56, fill=p["sky1"]))
    # skyline: far and near buildings with lit windows
    far = [(0, 420), (90, 420), (90, 360), (200, 360), (200, 450), (300, 450), (300, 300), (380, 300),
           (380, 400), (520, 400), (520, 330), (640, 330), (640, 420), (760, 420), (760, 280), (860, 280),
           (860, 390), (980, 390), (980, 340), (1080, 340), (1080, 1000), (0, 1000)]
    s.add(path(poly_d(far), fill=c("#241a5a")))
    near = [(0, 520), (150, 520), (150, 470), (310, 470), (310, 560), (760, 560), (760, 460), (930, 460),
            (930, 520), (1080, 520), (1080, 1000), (0, 1000)]
    s.add(path(poly_d(near), fill=c("#18113f")))
    if not soft:
        cols = (p["accent"], p["primary"], "#ffe45c")
        towers = [(90, 200, 360), (300, 380, 300), (520, 640, 330), (760, 860, 280), (980, 1080, 340),
                  (0, 90, 420), (200, 300, 450), (380, 520, 400), (640, 760, 420), (860, 980, 390)]
        for i, (x0, x1, y0) in enumerate(towers):
            for yy in range(y0 + 24, 640, 44):
                for xx in range(x0 + 14, x1 - 20, 30):
                    v = rnd.next()
                    if v < 0.45:
                        s.add(rect(xx, yy, 14, 20, rx=2, fill=cols[int(v * 100) % 3], opacity=0.25 + v))
    else:
        for x, y, col in ((200, 560, p["primary"]), (820, 520, p["accent"]), (520, 420, "#ffe45c")):
            s.add(circle(x, y, 220, fill=s.radial([(0, col, 0.35), (1, col, 0)])))
    # market stalls with striped awnings
    for x0, x1 in ((-20, 330), (750, 1100)):
        s.add(rect(x0, 640, x1 - x0, 380, fill=c("#2c1d62"), **o(5)))
        n = 7
        wdt = (x1 - x0) / n
        for i in range(n):
            col = p["primary"] if i % 2 == 0 else "#fbe8ff"
            xa = x0 + i * wdt
            s.add(path(f"M {xa},600 L {xa + wdt},600 L {xa + wdt},660 Q {xa + wdt / 2},690 {xa},660 Z",
                       fill=c(col), **o(4)))
        if not soft:
            for i in range(4):
                s.add(rect(x0 + 30 + i * 75, 720, 54, 40, rx=6, fill=("#ffb347", "#ff6b8b", "#7cf2d0", "#ffe45c")[i],
                           **o(3)))
    # neon signs: a burger outline on the left stall, a star and an arrow on the right
    if not soft:
        bx, by = 150, 500
        s.add(rect(bx - 110, by - 90, 220, 170, rx=24, fill=p["ol"], opacity=0.85))
        s.add(neon([f"M {bx - 70},{by - 10} Q {bx - 70},{by - 70} {bx},{by - 70} Q {bx + 70},{by - 70} {bx + 70},{by - 10} Z",
                    f"M {bx - 76},{by + 10} Q {bx - 40},{by - 4} {bx},{by + 10} Q {bx + 40},{by + 24} {bx + 76},{by + 10}",
                    f"M {bx - 70},{by + 34} L {bx + 70},{by + 34} Q {bx + 66},{by + 56} {bx + 40},{by + 56} "
                    f"L {bx - 40},{by + 56} Q {bx - 66},{by + 56} {bx - 70},{by + 34} Z"], p["primary"], 7))
        s.add(neon([poly_d(star_pts(900, 520, 60, 26))], "#ffe45c", 7))
        s.add(neon(["M 800,400 L 1000,400 M 950,360 L 1000,400 L 950,440"], p["accent"], 7))
    else:
        s.add(circle(150, 500, 130, fill=s.radial([(0, p["primary"], 0.55), (1, p["primary"], 0)])))
        s.add(circle(900, 500, 120, fill=s.radial([(0, "#ffe45c", 0.45), (1, "#ffe45c", 0)])))
    # string lights across the top
    for y0, sag, ph in ((200, 90, 0), (300, 70, 1)):
        pts = [(x, y0 + sag * math.sin(math.pi * x / 1080)) for x in range(0, 1081, 30)]
        s.add(polyline(pts, c("#0a0620"), 4))
        for i, (x, y) in enumerate(pts[1:-1:2]):
            col = (p["primary"], p["accent"], "#ffe45c", "#9dff7a")[(i + ph) % 4]
            if soft:
                s.add(circle(x, y + 12, 30, fill=s.radial([(0, col, 0.7), (1, col, 0)])))
            else:
                s.add(circle(x, y + 12, 22, fill=col, opacity=0.25))
                s.add(ellipse(x, y + 12, 8, 11, fill=col, stroke=p["ol"], sw=2.5))
    # paper lanterns
    for x, y, col in ((380, 330, "#ff4f6a"), (700, 350, p["primary"])):
        s.add(line(x, 250, x, y - 50, c(p["ol"]), 4))
        if not soft:
            s.add(circle(x, y, 100, fill=col, opacity=0.18))
        s.add(ellipse(x, y, 62, 52, fill=c(col), **o(5)))
        if not soft:
            for dx in (-30, 0, 30):
                s.add(path(f"M {x + dx * 0.6},{y - 50} Q {x + dx * 1.6},{y} {x + dx * 0.6},{y + 50}", stroke=p["ol"],
                           sw=2.5, opacity=0.6))
            s.add(path(f"M {x - 40},{y - 26} Q {x - 30},{y - 42} {x - 10},{y - 46}", stroke="#ffffff", sw=6,
                       opacity=0.45))
        s.add(rect(x - 24, y - 60, 48, 14, rx=4, fill=c("#ffd24a"), **o(3)))
        s.add(rect(x - 24, y + 46, 48, 14, rx=4, fill=c("#ffd24a"), **o(3)))
    # wet ground with neon reflections
    s.add(rect(0, 1000, 1080, 920, fill=c(p["floor1"])))
    if not soft:
        for x, col in ((150, p["primary"]), (900, "#ffe45c"), (520, p["accent"])):
            for i in range(5):
                s.add(rect(x - 60 + i * 8, 1040 + i * 40, 120 - i * 16, 10, rx=5, fill=col, opacity=0.35 - i * 0.05))
        for y in range(1100, 1920, 120):
            s.add(line(0, y, 1080, y, p["floor2"], 4))
    s.add(rect(-10, 990, 1100, 20, fill=c(p["accent"]), opacity=0.9))
    return s.text()


BACKGROUNDS = {1: bg_diner, 2: bg_seaside, 3: bg_neon}


# ---- the counter front the customer stands behind (1080x800) -----------------------------

def restaurant(p, world):
    s = Svg(1080, 800)
    ol = dict(stroke=p["ol"], sw=OLW)
    top = 560  # the counter's upper edge
    if world == 1:
        # red and white awning with a scalloped edge
        s.add(rect(-10, -10, 1100, 90, fill=p["primary_dark"], **ol))
        n = 12
        w = 1080 / n
        for i in range(n):
            col = p["primary"] if i % 2 == 0 else p["cream"]
            x = i * w
            s.add(path(f"M {x},70 L {x + w},70 L {x + w},120 Q {x + w / 2},160 {x},120 Z", fill=col, **ol))
        s.add(rect(0, 70, 1080, 10, fill="#000000", opacity=0.12))
        # chrome posts
        for x in (0, 1030):
            s.add(rect(x, 80, 50, top - 60, fill=p["chrome"], **ol))
            s.add(rect(x + 10, 90, 10, top - 80, rx=5, fill="#ffffff", opacity=0.6))
        # counter: chrome edge, red quilted front with a cream band
        s.add(rect(-10, top + 30, 1100, 240, fill=p["primary"], **ol))
        for x in range(0, 1080, 90):
            s.add(polygon([(x + 45, top + 110), (x + 90, top + 170), (x + 45, top + 230), (x, top + 170)],
                          fill=p["primary_dark"], opacity=0.35))
            s.add(circle(x + 45, top + 170, 5, fill=p["chrome"]))
        s.add(rect(-10, top + 48, 1100, 30, fill=p["cream"], **ol))
        s.add(rect(-10, top - 4, 1100, 40, rx=8, fill=p["chrome"], **ol))
        s.add(rect(0, top + 4, 1080, 8, fill="#ffffff", opacity=0.7))
    elif world == 2:
        # turquoise and white awning with a wavy edge, on white wooden posts
        s.add(rect(-10, -10, 1100, 86, fill=p["primary_dark"], **ol))
        n = 9
        w = 1080 / n
        for i in range(n):
            col = p["primary"] if i % 2 == 0 else "#ffffff"
            x = i * w
            s.add(path(f"M {x},66 L {x + w},66 L {x + w},118 Q {x + w * 0.75},138 {x + w / 2},118 "
                       f"Q {x + w * 0.25},98 {x},118 Z", fill=col, **ol))
        for x in (0, 1026):
            s.add(rect(x, 76, 54, top - 60, fill=p["wood"], **ol))
            s.add(line(x + 27, 90, x + 27, top - 10, p["wood_dark"], 3))
        # plank counter with a turquoise top board
        s.add(rect(-10, top + 30, 1100, 240, fill=p["wood"], **ol))
        for x in range(0, 1080, 72):
            s.add(line(x, top + 40, x, 800, p["wood_dark"], 3))
            s.add(circle(x + 36, top + 60, 3.5, fill=p["wood_dark"]))
            s.add(circle(x + 36, top + 240, 3.5, fill=p["wood_dark"]))
        s.add(rect(-10, top - 6, 1100, 44, rx=8, fill=p["primary"], **ol))
        s.add(rect(0, top + 2, 1080, 8, fill="#ffffff", opacity=0.5))
        s.add(polygon(star_pts(140, top + 150, 44, 20, 5, -80), fill="#ff9a6a", **ol))
        s.add(group([path(smooth_d([(0, 0), (30, -36), (60, 0), (30, 20)]), fill="#ffd8c2", **ol),
                     path("M 30,-30 L 30,14 M 12,-12 L 30,14 M 48,-12 L 30,14", stroke=p["ol"], sw=3)],
                    transform=f"translate(880,{top + 160})"))
    else:
        # neon sign band with bulbs, dark posts with cyan strips
        s.add(rect(-10, -10, 1100, 110, fill=p["cream_dark"], **ol))
        s.add(neon([f"M 20,84 L 1060,84"], p["primary"], 8))
        for i in range(18):
            x = 30 + i * 60
            s.add(circle(x, 40, 12, fill="#ffe45c", opacity=0.25))
            s.add(circle(x, 40, 7, fill="#ffe45c" if i % 2 else "#fff8d0", stroke=p["ol"], sw=2))
        for x in (0, 1030):
            s.add(rect(x, 100, 50, top - 80, fill=p["cream"], **ol))
            s.add(neon([f"M {x + 25},120 L {x + 25},{top - 10}"], p["accent"], 6))
        s.add(rect(-10, top + 30, 1100, 240, fill=p["cream"], **ol))
        for x in range(0, 1080, 120):
            s.add(rect(x + 14, top + 80, 92, 150, rx=12, fill=p["cream_dark"], opacity=0.8))
        s.add(neon([f"M 0,{top + 62} L 1080,{top + 62}"], p["primary"], 6))
        s.add(rect(-10, top - 4, 1100, 40, rx=8, fill=p["chrome_dark"], **ol))
        s.add(neon([f"M 0,{top + 2} L 1080,{top + 2}"], p["accent"], 5))
    return s.text()


# ---- table band, leg, tray, plate --------------------------------------------------------

def table(p, world):
    s = Svg(1080, 140)
    ol = dict(stroke=p["ol"], sw=OLW)
    if world == 1:
        s.add(rect(-10, 10, 1100, 120, fill=p["cream"], **ol))
        rnd = Rand(2)
        for i in range(40):  # a flecked laminate
            x, y = rnd.uniform(10, 1070), rnd.uniform(26, 100)
            s.add(path(f"M {fmt(x)},{fmt(y)} l 14,-6 l 6,10", stroke=(p["primary"], p["accent"], p["chrome_dark"])[i % 3],
                       sw=3, opacity=0.55))
        s.add(rect(-10, 104, 1100, 28, fill=p["chrome"], **ol))
        s.add(rect(0, 110, 1080, 5, fill="#ffffff", opacity=0.7))
        s.add(rect(0, 16, 1080, 8, fill="#ffffff", opacity=0.6))
    elif world == 2:
        s.add(rect(-10, 10, 1100, 120, fill=p["wood"], **ol))
        for y in (40, 72):
            s.add(line(0, y, 1080, y, p["wood_dark"], 3))
        rnd = Rand(6)
        for i in range(14):
            x, y = rnd.uniform(20, 1000), (26, 56, 88)[i % 3]
            s.add(path(f"M {fmt(x)},{y} q 30,-6 60,0", stroke=p["wood_dark"], sw=2.5, opacity=0.6))
        s.add(rect(-10, 104, 1100, 28, fill=p["primary"], **ol))
        s.add(rect(0, 16, 1080, 8, fill="#ffffff", opacity=0.7))
    else:
        s.add(rect(-10, 10, 1100, 120, fill=p["tile2"], **ol))
        s.add(rect(0, 20, 1080, 40, fill="#ffffff", opacity=0.06))
        for x in range(60, 1080, 180):
            s.add(path(f"M {x},30 L {x + 60},30", stroke=p["accent"], sw=3, opacity=0.35))
        s.add(rect(-10, 104, 1100, 28, fill=p["chrome_dark"], **ol))
        s.add(neon(["M 0,16 L 1080,16"], p["accent"], 5))
        s.add(neon(["M 0,118 L 1080,118"], p["primary"], 4, glow=False))
    return s.text()


def leg(p, world):
    s = Svg(60, 200)
    ol = dict(stroke=p["ol"], sw=4)
    if world == 1:
        s.add(rect(18, 0, 24, 186, fill=p["chrome"], **ol))
        s.add(rect(23, 4, 6, 176, rx=3, fill="#ffffff", opacity=0.7))
        s.add(path("M 6,196 Q 6,176 30,176 Q 54,176 54,196 Z", fill=p["chrome_dark"], **ol))
    elif world == 2:
        s.add(rect(14, 0, 32, 194, rx=4, fill=p["wood"], **ol))
        s.add(line(30, 10, 30, 180, p["wood_dark"], 3))
        s.add(rect(14, 150, 32, 14, fill=p["primary"], **ol))
    else:
        s.add(rect(16, 0, 28, 194, rx=4, fill=p["cream"], **ol))
        s.add(neon(["M 30,8 L 30,186"], p["accent"], 4, glow=False))
        s.add(rect(8, 182, 44, 14, rx=4, fill=p["chrome_dark"], **ol))
    return s.text()


def tray(p, world):
    s = Svg(520, 110)
    ol = dict(stroke=p["ol"], sw=5)
    s.add(path("M 22,40 L 498,40 L 470,96 Q 466,102 456,102 L 64,102 Q 54,102 50,96 Z", fill=p["shadow"],
               opacity=0.22, transform="translate(4,6)"))
    s.add(path("M 14,34 Q 14,22 30,22 L 490,22 Q 506,22 506,34 L 478,92 Q 474,100 462,100 L 58,100 "
               "Q 46,100 42,92 Z", fill=p["tray"], **ol))
    s.add(path("M 40,30 L 480,30 L 462,80 Q 460,84 452,84 L 68,84 Q 60,84 58,80 Z", fill=p["tray_dark"]))
    s.add(path("M 60,34 L 460,34 L 452,54 L 68,54 Z", fill="#ffffff", opacity=0.12))
    if world == 3:
        s.add(neon(["M 30,24 L 490,24"], p["accent"], 3, glow=False))
    else:
        s.add(path("M 30,26 L 200,26", stroke="#ffffff", sw=4, opacity=0.6))
    for x in (34, 486):  # handles
        s.add(ellipse(x + (12 if x < 100 else -12), 60, 8, 14, fill=p["ol"], opacity=0.6))
    return s.text()


def plate(p, world):
    s = Svg(420, 90)
    ol = dict(stroke=p["ol"], sw=4)
    s.add(ellipse(214, 56, 200, 30, fill=p["shadow"], opacity=0.22))
    s.add(path("M 40,46 L 380,46 Q 370,80 210,80 Q 50,80 40,46 Z", fill=p["plate_rim"], **ol))
    s.add(ellipse(210, 42, 200, 32, fill=p["plate"], **ol))
    s.add(ellipse(210, 44, 140, 20, fill=p["plate_rim"], opacity=0.7))
    s.add(ellipse(210, 45, 132, 17, fill=p["plate"]))
    band = {1: p["primary"], 2: p["primary"], 3: p["accent"]}[world]
    s.add(ellipse(210, 42, 184, 27, fill="none", stroke=band, sw=3, opacity=0.8))
    s.add(path("M 60,32 Q 110,16 190,13", stroke="#ffffff", sw=5, opacity=0.9))
    return s.text()


# ---- wall poster, button backing, counter tile --------------------------------------------

def ray_in_box(cx, cy, a0, a1, box):
    """A sunburst ray from (cx, cy) between two angles (degrees), cut at the box's edges."""
    x0, y0, x1, y1 = box
    pts = [(cx, cy)]
    steps = max(2, int(abs(a1 - a0)))
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        dx, dy = math.cos(a), math.sin(a)
        t = min((x1 - cx) / dx if dx > 1e-9 else (x0 - cx) / dx if dx < -1e-9 else 1e9,
                (y1 - cy) / dy if dy > 1e-9 else (y0 - cy) / dy if dy < -1e-9 else 1e9)
        pts.append((cx + dx * t, cy + dy * t))
    return pts


def poster(p, world):
    s = Svg(260, 340)
    ol = dict(stroke=p["ol"], sw=5)
    back = {1: p["primary"], 2: p["primary"], 3: p["primary_dark"]}[world]
    ray = {1: "#ffd27a", 2: "#ffffff", 3: p["accent"]}[world]
    s.add(rect(10, 12, 244, 322, rx=14, fill=p["shadow"], opacity=0.25))
    s.add(rect(4, 4, 244, 322, rx=14, fill=p["cream"] if world != 3 else p["cream_dark"], **ol))
    s.add(rect(20, 20, 212, 290, rx=8, fill=back, stroke=p["ol"], sw=3))
    for i in range(12):
        s.add(polygon(ray_in_box(126, 170, i * 30, i * 30 + 14, (20, 20, 232, 310)), fill=ray, opacity=0.22))
    s.add(rect(20, 20, 212, 290, rx=8, fill="none", stroke=p["ol"], sw=3))
    s.add(group(food.burger_elements(p, [1, 3, 4, 5, 6, 2], 0, 0), transform="translate(36,190) scale(0.6)"))
    # price-tag star and a little bar where the headline would be
    s.add(polygon(star_pts(184, 76, 30, 20, 8), fill="#ffd23f", **ol))
    s.add(circle(184, 76, 9, fill=p["primary"] if world != 1 else p["cream"]))
    s.add(rect(46, 260, 160, 22, rx=11, fill=p["cream"] if world != 3 else "#ffe45c", stroke=p["ol"], sw=3))
    s.add(rect(70, 286, 112, 12, rx=6, fill=ray, opacity=0.8))
    return s.text()


def button_bg(p, world):
    s = Svg(140, 140)
    s.add(rect(9, 13, 126, 124, rx=26, fill=p["shadow"], opacity=0.28))
    s.add(rect(5, 5, 126, 126, rx=26, fill=p["button_rim"], stroke=p["ol"], sw=4))
    face = s.linear([(0, lighter(p["button"], 0.35)), (1, p["button"])])
    s.add(rect(13, 11, 110, 108, rx=20, fill=face))
    s.add(path("M 24,24 Q 26,18 36,18 L 86,18", stroke="#ffffff", sw=5, opacity=0.7))
    if world == 3:
        s.add(rect(5, 5, 126, 126, rx=26, fill="none", stroke=p["accent"], sw=2, opacity=0.9))
    return s.text()


def table_tile(p, world):
    s = Svg(135, 120)
    if world == 1:
        s.add(rect(0, 0, 135, 120, fill=p["primary"]))
        s.add(polygon([(67.5, 8), (127, 60), (67.5, 112), (8, 60)], fill=p["primary_dark"], opacity=0.35))
        s.add(polygon([(67.5, 8), (127, 60), (67.5, 112), (8, 60)], fill="none", stroke=p["ol"], sw=2, opacity=0.5))
        for x, y in ((67.5, 60), (0, 0), (135, 0), (0, 120), (135, 120)):
            s.add(circle(x, y, 6, fill=p["chrome"], stroke=p["ol"], sw=2))
        s.add(path("M 40,30 L 60,14", stroke="#ffffff", sw=4, opacity=0.35))
    elif world == 2:
        s.add(rect(0, 0, 135, 120, fill=p["tile1"]))
        for i, x in enumerate((0, 45, 90)):
            s.add(rect(x, 0, 45, 120, fill=p["tile1"] if i % 2 == 0 else lighter(p["tile2"], 0.5)))
            s.add(line(x, 0, x, 120, p["wood_dark"], 3))
            s.add(path(f"M {x + 14},{20 + i * 16} q 6,24 0,48", stroke=p["wood_dark"], sw=2, opacity=0.6))
            s.add(circle(x + 22, 10, 3, fill=p["wood_dark"]))
            s.add(circle(x + 22, 110, 3, fill=p["wood_dark"]))
    else:
        s.add(rect(0, 0, 135, 120, fill=p["tile1"]))
        s.add(rect(6, 6, 123, 108, rx=12, fill=p["tile2"]))
        s.add(rect(6, 6, 123, 108, rx=12, fill="none", stroke=p["accent"], sw=2, opacity=0.35))
        s.add(path("M 20,100 L 115,20", stroke=p["primary"], sw=3, opacity=0.18))
        s.add(path("M 20,20 L 60,20", stroke="#ffffff", sw=3, opacity=0.12))
    return s.text()


def all_decor(p, world):
    """(name, svg text) for every décor sprite of the world."""
    bgf = BACKGROUNDS[world]
    return [
        ("bg", bgf(p, False)),
        ("bg_blur", bgf(p, True)),
        ("restaurant", restaurant(p, world)),
        ("tray", tray(p, world)),
        ("plate", plate(p, world)),
        ("leg", leg(p, world)),
        ("table", table(p, world)),
        ("poster", poster(p, world)),
        ("button_bg", button_bg(p, world)),
        ("table_tile", table_tile(p, world)),
    ]
