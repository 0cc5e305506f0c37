"""Sprites of the Chef Championship and the ads: the three judges, their desk and drum,
the podium, the submit cloche and the undo arrow, the video clapper."""

from svgkit import Svg, circle, ellipse, group, path, polygon, rect, star_pts
from ui import GOLD, GOLD_L, GREEN, OL, RED, RED_D, BLUE, SH, shadowed

SKINS = ("#f4c9a0", "#c98e62", "#8d5a3b")
TIES = (RED, BLUE, GREEN)


def toque(cx, top, w):
    """A chef's hat: a puffy crown of three lobes over a band."""
    band_y = top + w * 0.62
    puff = [circle(cx - w * 0.28, top + w * 0.34, w * 0.26, fill="#ffffff", stroke=OL, sw=5),
            circle(cx + w * 0.28, top + w * 0.34, w * 0.26, fill="#ffffff", stroke=OL, sw=5),
            circle(cx, top + w * 0.24, w * 0.32, fill="#ffffff", stroke=OL, sw=5)]
    band = rect(cx - w * 0.42, band_y - w * 0.12, w * 0.84, w * 0.26, rx=8, fill="#ffffff", stroke=OL, sw=5)
    fill_in = rect(cx - w * 0.38, top + w * 0.3, w * 0.76, w * 0.3, fill="#ffffff")
    shade = [path(f"M {cx - w * 0.3},{band_y - w * 0.14} Q {cx},{band_y - w * 0.24} {cx + w * 0.3},{band_y - w * 0.14}",
                  stroke="#dfe4ee", sw=6),
             rect(cx - w * 0.38, band_y + w * 0.02, w * 0.76, w * 0.07, rx=4, fill="#dfe4ee")]
    return puff + [fill_in, band] + shade


def judge(n):
    """Judge n (1 to 3): a chef behind the desk, each with a face of their own."""
    s = Svg(230, 270)
    skin = SKINS[n - 1]
    tie = TIES[n - 1]
    cx, cy = 115, 150
    body = [path("M 30,270 L 40,222 Q 52,196 115,192 Q 178,196 190,222 L 200,270 Z", fill="#ffffff", stroke=OL, sw=6),
            path("M 96,196 L 115,236 L 134,196 Z", fill=tie, stroke=OL, sw=4),
            circle(115, 246, 5, fill=OL), circle(115, 262, 5, fill=OL)]
    shadowed(s, body, 3, 4, 0.2)
    head = [ellipse(cx - 62, cy + 2, 14, 18, fill=skin, stroke=OL, sw=5),
            ellipse(cx + 62, cy + 2, 14, 18, fill=skin, stroke=OL, sw=5),
            ellipse(cx, cy, 62, 66, fill=skin, stroke=OL, sw=6)]
    shadowed(s, head, 3, 4, 0.2)
    s.add(path(f"M {cx - 40},{cy - 40} Q {cx - 30},{cy - 56} {cx - 8},{cy - 58}", stroke="#ffffff", sw=5, opacity=0.35))
    s.add(toque(cx, 4, 140))
    if n == 1:   # round glasses, a raised brow
        for dx in (-24, 24):
            s.add(circle(cx + dx, cy - 4, 17, fill="#e8f6ff", stroke=OL, sw=5))
            s.add(circle(cx + dx + 2, cy - 2, 6, fill=OL))
        s.add(path(f"M {cx - 7},{cy - 6} L {cx + 7},{cy - 6}", stroke=OL, sw=5))
        s.add(path(f"M {cx + 10},{cy - 32} Q {cx + 24},{cy - 42} {cx + 40},{cy - 30}", stroke=OL, sw=6))
        s.add(path(f"M {cx - 40},{cy - 26} L {cx - 10},{cy - 26}", stroke=OL, sw=6))
        s.add(path(f"M {cx - 16},{cy + 34} Q {cx},{cy + 28} {cx + 16},{cy + 34}", stroke=OL, sw=6))
    elif n == 2:  # a big moustache, eyes closed in thought
        for dx in (-24, 24):
            s.add(path(f"M {cx + dx - 12},{cy - 6} Q {cx + dx},{cy + 4} {cx + dx + 12},{cy - 6}", stroke=OL, sw=6))
            s.add(path(f"M {cx + dx - 12},{cy - 24} L {cx + dx + 12},{cy - 28}", stroke=OL, sw=6))
        s.add(ellipse(cx, cy + 14, 10, 8, fill="#e0906a", stroke=OL, sw=4))
        stache = ("M 115,178 Q 96,166 74,176 Q 64,182 58,174 Q 62,196 86,194 Q 104,192 115,184 "
                  "Q 126,192 144,194 Q 168,196 172,174 Q 166,182 156,176 Q 134,166 115,178 Z")
        s.add(path(stache, fill="#5a3422", stroke=OL, sw=5))
    else:        # a wide smile, a star for a beauty mark, a curl of hair
        for dx in (-24, 24):
            s.add(ellipse(cx + dx, cy - 6, 10, 13, fill="#ffffff", stroke=OL, sw=4))
            s.add(circle(cx + dx, cy - 4, 6, fill=OL))
            s.add(circle(cx + dx + 2, cy - 7, 2, fill="#ffffff"))
        s.add(path(f"M {cx - 34},{cy - 30} L {cx - 14},{cy - 24}", stroke=OL, sw=5))
        s.add(path(f"M {cx + 34},{cy - 30} L {cx + 14},{cy - 24}", stroke=OL, sw=5))
        s.add(path(f"M {cx - 26},{cy + 22} Q {cx},{cy + 52} {cx + 26},{cy + 22} Z", fill="#8a1e1e", stroke=OL, sw=5))
        s.add(path(f"M {cx - 14},{cy + 40} Q {cx},{cy + 34} {cx + 14},{cy + 40}", stroke="#ff8a8a", sw=5))
        s.add(circle(cx - 36, cy + 18, 9, fill="#ff9a9a", opacity=0.6))
        s.add(circle(cx + 36, cy + 18, 9, fill="#ff9a9a", opacity=0.6))
        s.add(polygon(star_pts(cx + 38, cy + 34, 6, 3), fill=OL))
    return s.text()


def judges_desk():
    s = Svg(720, 120)
    desk = [rect(6, 20, 708, 92, rx=16, fill="#8a4a2a", stroke=OL, sw=6),
            rect(6, 10, 708, 30, rx=12, fill="#c06a3a", stroke=OL, sw=6)]
    shadowed(s, desk, 3, 6, 0.25)
    s.add(rect(30, 56, 660, 8, rx=4, fill="#6a3820", opacity=0.6))
    for x in (150, 360, 570):  # a score card in front of each judge
        s.add(rect(x - 44, 46, 88, 56, rx=8, fill="#fff6e6", stroke=OL, sw=4))
        s.add(path(f"M {x - 22},{74} L {x + 22},{74}", stroke="#c9b08a", sw=5))
    s.add(path("M 30,20 L 300,20", stroke="#ffffff", sw=5, opacity=0.3))
    return s.text()


def drum():
    s = Svg(150, 120)
    body = [ellipse(75, 86, 62, 22, fill=RED_D, stroke=OL, sw=5),
            rect(13, 46, 124, 40, fill=RED, stroke=None),
            path("M 13,46 L 13,86 M 137,46 L 137,86", stroke=OL, sw=5),
            ellipse(75, 46, 62, 22, fill="#fff6e6", stroke=OL, sw=5)]
    shadowed(s, body, 2, 4, 0.25)
    for x in (28, 52, 75, 98, 122):
        s.add(path(f"M {x},{60} L {x + 8},{84}", stroke=GOLD, sw=4))
    s.add(path("M 20,18 L 64,44", stroke="#a8703a", sw=9))
    s.add(path("M 130,18 L 86,44", stroke="#a8703a", sw=9))
    s.add(circle(18, 16, 9, fill="#fff6e6", stroke=OL, sw=4))
    s.add(circle(132, 16, 9, fill="#fff6e6", stroke=OL, sw=4))
    return s.text()


def podium():
    """A podium step, white so the scene can tint it gold, silver or bronze."""
    s = Svg(250, 240)
    s.add(rect(8, 14, 240, 226, rx=14, fill=SH, opacity=0.3))
    s.add(rect(4, 8, 240, 232, rx=14, fill="#c8c8c8", stroke=OL, sw=6))
    s.add(rect(12, 16, 224, 40, rx=10, fill="#ffffff"))
    s.add(rect(12, 60, 224, 6, fill="#b0b0b0"))
    s.add(path("M 24,26 L 140,26", stroke="#ffffff", sw=6, opacity=0.8))
    return s.text()


def cloche():
    """The submit button's icon: a serving cloche with a bell-like shine."""
    s = Svg(100, 100)
    items = [path("M 12,72 Q 12,28 50,26 Q 88,28 88,72 Z", fill="#e8eef6", stroke=OL, sw=5),
             rect(6, 70, 88, 12, rx=6, fill="#c9d2dc", stroke=OL, sw=5),
             circle(50, 22, 8, fill="#c9d2dc", stroke=OL, sw=4)]
    shadowed(s, items, 2, 3, 0.25)
    s.add(path("M 26,60 Q 28,42 44,36", stroke="#ffffff", sw=6, opacity=0.9))
    return s.text()


def undo():
    s = Svg(100, 100)
    arrow = [path("M 30,42 Q 50,22 72,36 Q 92,52 78,74 Q 68,88 48,86", stroke=OL, sw=18),
             polygon([(8, 44), (40, 18), (44, 58)], fill=GOLD, stroke=OL, sw=5)]
    shadowed(s, arrow, 2, 3, 0.25)
    s.add(path("M 30,42 Q 50,22 72,36 Q 92,52 78,74 Q 68,88 48,86", stroke=GOLD, sw=9))
    s.add(path("M 52,30 Q 64,30 72,38", stroke=GOLD_L, sw=3))
    return s.text()


def clapper():
    """The rewarded video: a film clapper with a play mark."""
    s = Svg(120, 120)
    board = [rect(12, 44, 96, 64, rx=8, fill="#2a2a3a", stroke=OL, sw=5),
             polygon([(10, 40), (100, 14), (106, 34), (16, 60)], fill="#ffffff", stroke=OL, sw=5)]
    shadowed(s, board, 2, 4, 0.25)
    for i in range(4):
        x = 24 + 21 * i
        s.add(polygon([(x, 36 - 6 * i * 0.95), (x + 11, 33 - 6 * i * 0.95), (x + 15, 51 - 6 * i * 0.95),
                       (x + 4, 54 - 6 * i * 0.95)], fill="#2a2a3a"))
    s.add(polygon([(50, 62), (50, 96), (78, 79)], fill=GOLD, stroke=OL, sw=4))
    return s.text()


def all_contest():
    out = [(f"ui/judge{n}", judge(n)) for n in (1, 2, 3)]
    out += [("ui/judges_desk", judges_desk()), ("ui/drum", drum()), ("ui/podium", podium()),
            ("ui/cloche", cloche()), ("ui/undo", undo()), ("ui/clapper", clapper())]
    return out
