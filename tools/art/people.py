"""Customers: seven types, three looks each, every look drawn as the 25 parts of the
customer figure (characters/lookLL/PART, LL = 3 * type + variant).

All looks share one layout, the boxes below, so the figure template can swap a look by
sprite name alone: a part's sprite is drawn in its box, and the box is the size of the
part's object in the template. Figure coordinates: origin at the figure's centre, y up,
the figure about 520 wide and 760 tall. Parts on the figure's right are the left-hand
sprites mirrored (scale -1 in the template).
"""

import math

from svgkit import (Svg, circle, darker, ellipse, fmt, group, lighter, line, mix, path, polygon, rect,
                    smooth_d, star_pts, arc_pts, Rand)

OL = "#2b1a2e"   # outline of every customer
SW = 5           # outline width at figure scale

# part -> (centre x, centre y, width, height) in figure coordinates (left-hand side for pairs)
BOX = {
    "shadowBig": (0, -372, 360, 44),
    "leg": (-65, -320, 130, 130),
    "neck": (0, 100, 100, 80),
    "body": (0, -90, 420, 380),
    "downAccessory": (0, 30, 220, 220),
    "upperArm": (-165, -5, 140, 190),
    "lowerArm": (-165, -140, 140, 140),
    "fist": (-165, -225, 100, 100),
    "head": (0, 220, 320, 320),
    "cheek": (-90, 166, 56, 34),
    "eye": (-52, 228, 64, 76),          # whites, outlines and both lids
    "eyeBall": (-48, 222, 30, 34),
    "eyeBallMad": (-47, 217, 30, 34),
    "eyeBrown": (-50, 270, 84, 34),
    "eyeBag": (-52, 186, 60, 22),
    "nose": (0, 188, 60, 60),
    "mouth": (0, 140, 120, 70),
    "upAccessory": (0, 300, 380, 260),
}

# sprite file of each part, with the box it is drawn in
PART_BOX = {
    "head": "head", "body": "body", "upperArm": "upperArm", "lowerArm": "lowerArm", "neck": "neck",
    "fist1": "fist", "fist2": "fist", "leg": "leg",
    "eyeOutlineNormal": "eye", "eyeWhiteNormal": "eye", "eyeOutlineMad": "eye", "eyeWhiteMad": "eye",
    "eyeLidOpen": "eye", "eyeLidClosed": "eye",
    "mouthSad": "mouth", "mouthNormal": "mouth", "mouthMad": "mouth", "mouthHappy": "mouth",
    "eyeBall": "eyeBall", "eyeBag": "eyeBag", "eyeBrown": "eyeBrown", "nose": "nose",
    "whiteCircle": "cheek", "downAccessory": "downAccessory", "upAccessory": "upAccessory",
}
PARTS = list(PART_BOX)


class Box:
    """Draws in figure coordinates into one part's SVG box."""

    def __init__(self, name):
        self.cx, self.cy, self.w, self.h = BOX[name]
        self.svg = Svg(self.w, self.h)

    def x(self, fx):
        return fx - (self.cx - self.w / 2)

    def y(self, fy):
        return (self.cy + self.h / 2) - fy

    def pt(self, fx, fy):
        return (self.x(fx), self.y(fy))

    def d(self, pts, close=True, tension=1.0, smooth=True):
        pts = [self.pt(*p) for p in pts]
        if smooth:
            return smooth_d(pts, close, tension)
        from svgkit import poly_d
        return poly_d(pts, close)

    def add(self, *items):
        self.svg.add(*items)

    def text(self):
        return self.svg.text()


def o(sw=SW):
    return dict(stroke=OL, sw=sw)


# ---- colours ------------------------------------------------------------------------------------

SKIN = {"light": "#f7d3ad", "fair": "#efbd92", "medium": "#d69866", "tan": "#b7784a", "brown": "#8e5735",
        "deep": "#6a3f26"}
HAIR = {"black": "#2a2226", "brown": "#6a4024", "blonde": "#e9c46c", "red": "#b8532c", "grey": "#c9c9d2",
        "white": "#f1f0f4", "auburn": "#8a3a22"}
IRIS = {"brown": "#6b3f1f", "blue": "#2f7fd0", "green": "#3f9a4a", "grey": "#6f7f8f", "hazel": "#8a6a2a"}

# Per type: body shape (shoulder and waist half widths at figure scale, belly), arm and leg
# axis (x of the left arm and leg), neck half width, face half width and height, jaw,
# sleeves and the clothing drawing.
TYPES = [
    dict(name="trucker", shoulder=165, waist=150, belly=28, arm_x=-192, leg_x=-62, neck=38,
         face=(118, 128), jaw="square", sleeve="long", clothes="flannel", legs="jeans"),
    dict(name="office", shoulder=140, waist=112, belly=0, arm_x=-160, leg_x=-50, neck=30,
         face=(104, 134), jaw="long", sleeve="long", clothes="suit", legs="slacks"),
    dict(name="student", shoulder=138, waist=124, belly=6, arm_x=-160, leg_x=-52, neck=30,
         face=(108, 128), jaw="round", sleeve="long", clothes="hoodie", legs="joggers"),
    dict(name="grandma", shoulder=128, waist=138, belly=20, arm_x=-150, leg_x=-48, neck=28,
         face=(112, 124), jaw="round", sleeve="long", clothes="cardigan", legs="skirt"),
    dict(name="athlete", shoulder=172, waist=112, belly=-8, arm_x=-196, leg_x=-56, neck=40,
         face=(110, 130), jaw="square", sleeve="none", clothes="jersey", legs="shorts"),
    dict(name="punk", shoulder=146, waist=118, belly=0, arm_x=-166, leg_x=-50, neck=30,
         face=(104, 132), jaw="long", sleeve="long", clothes="leather", legs="ripped"),
    dict(name="chef", shoulder=152, waist=140, belly=16, arm_x=-176, leg_x=-56, neck=34,
         face=(114, 126), jaw="round", sleeve="long", clothes="chef", legs="checks"),
]

# Three looks per type: skin, hair colour and style, iris, clothes colours, legwear, shoes,
# and the two accessories (up on the head, down on the chest).
LOOKS = [
    # trucker: flannel shirt, cap, jeans
    dict(skin="fair", hair="brown", hair_style="short", iris="brown", cloth="#c8372d", cloth2="#7a1f1a",
         pants="#3f5f9a", shoe="#6a4024", up=("cap", "#d2343c", "#ffffff"), down=("bandana", "#e8a13a"),
         face_hair="stubble"),
    dict(skin="brown", hair="black", hair_style="short", iris="brown", cloth="#2f6fb0", cloth2="#173e6a",
         pants="#34486e", shoe="#3a2a22", up=("cap", "#2d3b5c", "#ffd23f"), down=("badge", "#ffc83a"),
         face_hair="beard"),
    dict(skin="light", hair="red", hair_style="short", iris="green", cloth="#3f8f4a", cloth2="#1f5a2a",
         pants="#4a6aa0", shoe="#6a4024", up=("cap", "#f08a24", "#2a2226"), down=("chain", "#c9d2dc"),
         face_hair="moustache"),
    # office worker: suit, tie
    dict(skin="light", hair="blonde", hair_style="side", iris="blue", cloth="#2d3b5c", cloth2="#ffffff",
         pants="#2d3b5c", shoe="#2a2226", up=("glasses", "#2a2226"), down=("tie", "#d2343c"), face_hair=None),
    dict(skin="tan", hair="black", hair_style="side", iris="brown", cloth="#6f7480", cloth2="#dff0ff",
         pants="#5f646e", shoe="#3a2a22", up=("fedora", "#4a4f5c", "#2a2226"), down=("tie", "#2f7fd0"),
         face_hair=None),
    dict(skin="deep", hair="black", hair_style="bun_top", iris="brown", cloth="#7a4a30", cloth2="#fff6e6",
         pants="#5e3a26", shoe="#2a2226", up=("headset", "#3a3a44"), down=("bowtie", "#f0c020"),
         face_hair=None),
    # student: hoodie
    dict(skin="medium", hair="brown", hair_style="messy", iris="hazel", cloth="#f08a24", cloth2="#c66a10",
         pants="#4a4f5c", shoe="#ffffff", up=("headphones", "#2ef2ff"), down=("lanyard", "#2f7fd0"),
         face_hair=None),
    dict(skin="fair", hair="black", hair_style="messy", iris="brown", cloth="#7c4bc0", cloth2="#5a2f94",
         pants="#2d3b5c", shoe="#d2343c", up=("beanie", "#3fae5a", "#ffffff"), down=("pins", "#ffd23f"),
         face_hair="freckles"),
    dict(skin="brown", hair="auburn", hair_style="ponytail", iris="brown", cloth="#3faa8a", cloth2="#24765e",
         pants="#4a6aa0", shoe="#ffffff", up=("bow", "#ff5a9a"), down=("necklace", "#ffd23f"),
         face_hair=None),
    # grandma: cardigan, skirt
    dict(skin="light", hair="white", hair_style="curls", iris="blue", cloth="#a98bd6", cloth2="#f6eefe",
         pants="#7a5aa8", shoe="#6a4024", up=("bun_flower", "#ff7a9a"), down=("pearls", "#fffaf0"),
         face_hair="wrinkles"),
    dict(skin="tan", hair="grey", hair_style="curls", iris="brown", cloth="#3faab0", cloth2="#eafcff",
         pants="#2a7a80", shoe="#3a2a22", up=("sunhat", "#f3dca4", "#ff7a66"), down=("brooch", "#ffc83a"),
         face_hair="wrinkles"),
    dict(skin="deep", hair="grey", hair_style="curls", iris="brown", cloth="#d46a8a", cloth2="#fff0f4",
         pants="#9a3f5e", shoe="#2a2226", up=("headscarf", "#f0c020", "#d2343c"), down=("scarf", "#8a5ad0"),
         face_hair="wrinkles"),
    # athlete: jersey, shorts
    dict(skin="brown", hair="black", hair_style="buzz", iris="brown", cloth="#d2343c", cloth2="#ffffff",
         pants="#2a2226", shoe="#ffffff", up=("sweatband", "#ffffff", "#d2343c"), down=("medal", "#ffc83a"),
         face_hair=None),
    dict(skin="fair", hair="blonde", hair_style="short", iris="blue", cloth="#2f7fd0", cloth2="#ffd23f",
         pants="#1f4f8a", shoe="#ff5a3a", up=("backcap", "#ffd23f", "#2f7fd0"), down=("whistle", "#c9d2dc"),
         face_hair=None),
    dict(skin="medium", hair="brown", hair_style="ponytail", iris="green", cloth="#ffc83a", cloth2="#2a2226",
         pants="#2a2226", shoe="#3fae5a", up=("visor", "#3fae5a", "#ffffff"), down=("towel", "#ffffff"),
         face_hair=None),
    # punk: leather jacket, mohawk
    dict(skin="light", hair="black", hair_style="shaved", iris="green", cloth="#2a2a30", cloth2="#ff3fa4",
         pants="#2a2a30", shoe="#2a2226", up=("mohawk", "#ff3fa4"), down=("spikes", "#c9d2dc"),
         face_hair="nosering"),
    dict(skin="medium", hair="black", hair_style="shaved", iris="brown", cloth="#3a2a44", cloth2="#9dff7a",
         pants="#2a2a30", shoe="#7a1f1a", up=("mohawk", "#7be04a"), down=("safetypin", "#c9d2dc"),
         face_hair="eyebrowring"),
    dict(skin="deep", hair="black", hair_style="shaved", iris="brown", cloth="#1f2a44", cloth2="#2ef2ff",
         pants="#2a2a30", shoe="#2a2226", up=("mohawk", "#2f9af0"), down=("starpin", "#ffd23f"),
         face_hair="nosering"),
    # chef / foodie: chef jacket
    dict(skin="fair", hair="brown", hair_style="short", iris="brown", cloth="#ffffff", cloth2="#d2343c",
         pants="#2a2226", shoe="#2a2226", up=("toque", "#ffffff"), down=("kerchief", "#d2343c"),
         face_hair="curlstache"),
    dict(skin="tan", hair="black", hair_style="side", iris="brown", cloth="#f6f1e6", cloth2="#2a2226",
         pants="#4a4f5c", shoe="#6a4024", up=("beret", "#8a2a3a"), down=("napkin", "#ffffff"),
         face_hair="goatee"),
    dict(skin="brown", hair="black", hair_style="bun_top", iris="hazel", cloth="#ffffff", cloth2="#2f7fd0",
         pants="#2f4f7a", shoe="#2a2226", up=("chefcap", "#2f7fd0", "#ffffff"), down=("kerchief", "#2f7fd0"),
         face_hair=None),
]


def look_of(index):
    t = TYPES[index // 3]
    lk = dict(LOOKS[index])
    lk.update({k: v for k, v in t.items()})
    lk["skin_c"] = SKIN[lk["skin"]]
    lk["skin_d"] = darker(lk["skin_c"], 0.16)
    lk["skin_l"] = lighter(lk["skin_c"], 0.35)
    lk["hair_c"] = HAIR[lk["hair"]]
    lk["hair_d"] = darker(lk["hair_c"], 0.25)
    lk["iris_c"] = IRIS[lk["iris"]]
    return lk


# ---- head ----------------------------------------------------------------------------------------

def face_pts(lk):
    rx, ry = lk["face"]
    cx, cy = 0, 205
    jaw = lk["jaw"]
    pts = []
    for i in range(36):
        a = 2 * math.pi * i / 36
        c, s = math.cos(a), math.sin(a)
        x, y = rx * c, ry * s
        if s < 0:  # lower half: the jaw
            if jaw == "square":
                x = rx * math.copysign(abs(c) ** 0.7, c)
                y = ry * 0.92 * s
            elif jaw == "long":
                x = rx * c * (1 - 0.12 * (-s))
                y = ry * 1.02 * s
            else:
                x = rx * c * 1.02
                y = ry * 0.95 * s
        else:  # the skull, a little fuller
            x = rx * math.copysign(abs(c) ** 0.85, c)
        pts.append((cx + x, cy + y))
    return pts


def hair_back(b, lk):
    """Hair that shows behind the face (long sides, ponytail, grandma curls)."""
    rx, ry = lk["face"]
    hc = lk["hair_c"]
    st = lk["hair_style"]
    if st == "ponytail":
        b.add(path(b.d([(-rx - 8, 250), (-rx - 10, 150), (-rx + 10, 110), (-rx + 30, 150)]), fill=hc, **o()))
        b.add(path(b.d([(rx + 8, 250), (rx + 10, 150), (rx - 10, 110), (rx - 30, 150)]), fill=hc, **o()))
    if st == "curls":
        for ang in range(200, 341, 20):
            a = math.radians(ang)
            x, y = (rx + 6) * math.cos(a), 205 - (ry * 0.5) * math.sin(a)
        for x, y in ((-rx - 6, 240), (rx + 6, 240), (-rx - 2, 200), (rx + 2, 200)):
            b.add(circle(b.x(x), b.y(y), 26, fill=hc, **o()))


def hair_front(b, lk):
    rx, ry = lk["face"]
    hc, hd = lk["hair_c"], lk["hair_d"]
    st = lk["hair_style"]
    top = 205 + ry
    if st == "short":
        pts = [(-rx - 4, 220), (-rx - 2, 270), (-rx * 0.6, top + 8), (0, top + 14), (rx * 0.6, top + 8),
               (rx + 2, 270), (rx + 4, 220), (rx - 12, 262), (rx * 0.3, 284), (-rx * 0.4, 280), (-rx + 12, 262)]
        b.add(path(b.d(pts, tension=0.9), fill=hc, **o()))
        b.add(path(b.d([(-rx * 0.5, top - 4), (-rx * 0.1, top + 4), (rx * 0.2, top)], close=False), stroke=lighter(hc, 0.3),
                   sw=5, opacity=0.7))
    elif st == "side":
        pts = [(-rx - 4, 222), (-rx - 4, 280), (-rx * 0.5, top + 12), (rx * 0.4, top + 12), (rx + 4, 280),
               (rx + 4, 222), (rx - 10, 266), (rx * 0.2, 276), (-rx * 0.5, 300), (-rx + 8, 270)]
        b.add(path(b.d(pts, tension=0.9), fill=hc, **o()))
        b.add(path(b.d([(-rx * 0.45, 296), (-rx * 0.2, top), (rx * 0.1, top + 8)], close=False), stroke=hd, sw=4))
    elif st == "messy":
        pts = [(-rx - 6, 220)]
        n = 9
        for i in range(n + 1):
            a = math.pi - math.pi * i / n
            r = (rx + 16) if i % 2 == 0 else (rx - 4)
            pts.append((r * math.cos(a), 215 + (ry + 22 if i % 2 == 0 else ry + 2) * math.sin(a)))
        pts += [(rx + 6, 220), (rx - 14, 262), (rx * 0.4, 272), (0, 262), (-rx * 0.4, 276), (-rx + 14, 262)]
        b.add(path(b.d(pts, tension=0.5), fill=hc, **o()))
    elif st == "ponytail":
        pts = [(-rx - 4, 222), (-rx - 2, 276), (-rx * 0.5, top + 10), (rx * 0.5, top + 10), (rx + 2, 276),
               (rx + 4, 222), (rx - 12, 262), (0, 290), (-rx + 12, 262)]
        b.add(path(b.d(pts, tension=0.9), fill=hc, **o()))
        b.add(path(b.d([(0, 290), (0, top + 6)], close=False, smooth=False), stroke=hd, sw=4))
    elif st == "curls":
        for i in range(9):
            a = math.pi * (0.08 + 0.84 * i / 8)
            x, y = (rx + 4) * math.cos(a), 222 + (ry - 8) * math.sin(a)
            b.add(circle(b.x(x), b.y(y), 30, fill=hc, **o()))
        for i in range(7):
            a = math.pi * (0.15 + 0.7 * i / 6)
            x, y = (rx - 24) * math.cos(a), 232 + (ry - 40) * math.sin(a)
            b.add(circle(b.x(x), b.y(y), 26, fill=hc))
        b.add(path(b.d([(-rx + 10, 262), (-rx * 0.4, 276), (rx * 0.4, 276), (rx - 10, 262)], close=False),
                   stroke=hd, sw=3, opacity=0.6))
    elif st == "buzz":
        pts = [(-rx - 2, 240), (-rx * 0.7, top - 4), (0, top + 4), (rx * 0.7, top - 4), (rx + 2, 240),
               (rx - 16, 262), (0, 270), (-rx + 16, 262)]
        b.add(path(b.d(pts, tension=0.9), fill=hc, opacity=0.85, **o(3)))
    elif st == "shaved":
        # stubble on the shaved sides of the skull (the mohawk itself is the up accessory)
        for gy in range(int(top) - 6, 258, -9):
            for gx in range(-int(rx), int(rx), 9):
                ex, ey = gx / rx, (gy - 205) / ry
                if ex * ex + ey * ey < 0.8 and abs(gx) > 18:
                    b.add(circle(b.x(gx + (gy % 2) * 4), b.y(gy), 1.9, fill=hc, opacity=0.55))
    elif st == "bun_top":
        pts = [(-rx - 4, 222), (-rx - 2, 276), (-rx * 0.5, top + 10), (rx * 0.5, top + 10), (rx + 2, 276),
               (rx + 4, 222), (rx - 12, 264), (0, 282), (-rx + 12, 264)]
        b.add(path(b.d(pts, tension=0.9), fill=hc, **o()))
        b.add(circle(b.x(0), b.y(top + 26), 30, fill=hc, **o()))
        b.add(path(b.d([(-20, top + 30), (0, top + 40), (20, top + 30)], close=False), stroke=lighter(hc, 0.25), sw=4))


def face_extras(b, lk):
    fh = lk.get("face_hair")
    rx, ry = lk["face"]
    hc = lk["hair_c"]
    if fh == "beard":
        pts = [(-rx + 2, 200), (-rx + 10, 130), (-50, 96), (0, 84), (50, 96), (rx - 10, 130), (rx - 2, 200),
               (rx - 22, 190), (60, 160), (30, 170), (0, 168), (-30, 170), (-60, 160), (-rx + 22, 190)]
        b.add(path(b.d(pts, tension=0.8), fill=hc, **o()))
        b.add(path(b.d([(-44, 140), (0, 124), (44, 140), (0, 112)], tension=0.8), fill=darker(hc, 0.3)))
    elif fh == "stubble":
        rnd = Rand(3)
        for i in range(40):
            a = rnd.uniform(math.pi * 1.1, math.pi * 1.9)
            r = rnd.uniform(0.6, 0.92)
            b.add(circle(b.x(rx * r * math.cos(a)), b.y(205 + ry * r * math.sin(a)), 1.8, fill=lk["skin_d"]))
    elif fh == "moustache":
        b.add(path(b.d([(-44, 158), (-22, 172), (0, 166), (22, 172), (44, 158), (20, 160), (0, 156), (-20, 160)],
                       tension=0.8), fill=hc, **o(4)))
    elif fh == "curlstache":
        b.add(path(b.d([(-60, 172), (-48, 158), (-24, 162), (0, 170), (24, 162), (48, 158), (60, 172), (58, 160),
                        (40, 150), (0, 158), (-40, 150), (-58, 160)], tension=0.7), fill=hc, **o(4)))
    elif fh == "goatee":
        b.add(path(b.d([(-26, 106), (0, 92), (26, 106), (12, 112), (-12, 112)], tension=0.8), fill=hc, **o(4)))
        b.add(path(b.d([(-40, 160), (0, 170), (40, 160), (0, 162)], tension=0.8), fill=hc, **o(3)))
    elif fh == "freckles":
        for x, y in ((-78, 186), (-66, 176), (-88, 176), (78, 186), (66, 176), (88, 176)):
            b.add(circle(b.x(x), b.y(y), 3, fill=darker(lk["skin_c"], 0.3)))
    elif fh == "wrinkles":
        for sx in (-1, 1):
            for dy in (-8, 4):
                b.add(path(b.d([(sx * 84, 232 + dy * 0.4), (sx * 96, 232 + dy)], close=False, smooth=False),
                           stroke=lk["skin_d"], sw=3))
        b.add(path(b.d([(-40, 118), (0, 110), (40, 118)], close=False), stroke=lk["skin_d"], sw=3))
    elif fh == "eyebrowring":
        b.add(circle(b.x(80), b.y(262), 6, fill="none", stroke="#c9d2dc", sw=3))


def head_svg(lk):
    b = Box("head")
    rx, ry = lk["face"]
    hair_back(b, lk)
    # ears
    for sx in (-1, 1):
        b.add(ellipse(b.x(sx * (rx - 2)), b.y(200), 22, 30, fill=lk["skin_c"], **o()))
        b.add(ellipse(b.x(sx * (rx + 2)), b.y(200), 9, 16, fill=lk["skin_d"]))
    pts = face_pts(lk)
    b.add(path(b.d(pts), fill=lk["skin_c"], **o()))
    # shade on the lower right, light on the upper left
    b.add(path(b.d([(rx * 0.95, 190), (rx * 0.7, 110), (rx * 0.2, 205 - ry * 0.93), (rx * 0.55, 120)], tension=1.0),
               fill=lk["skin_d"], opacity=0.55))
    b.add(path(b.d([(-rx * 0.75, 270), (-rx * 0.45, 310), (-rx * 0.1, 322), (-rx * 0.45, 296)]), fill=lk["skin_l"],
               opacity=0.7))
    face_extras(b, lk)
    hair_front(b, lk)
    return b.text()


# ---- eyes, brows, nose, mouths ------------------------------------------------------------------

EYE_RX, EYE_RY = 24, 30


def eye_white(mad):
    b = Box("eye")
    cx, cy = b.x(-52), b.y(228)
    if mad:
        b.add(path(mad_eye_d(cx, cy), fill="#ffffff"))
    else:
        b.add(ellipse(cx, cy, EYE_RX, EYE_RY, fill="#ffffff"))
    return b.text()


def mad_eye_d(cx, cy):
    # the top is cut by a line that drops toward the nose (the inner corner, +x)
    pts = [(cx - EYE_RX, cy - 6)]
    pts += arc_pts(cx, cy, EYE_RX, EYE_RY * 0.92, 180, 0, 14)[1:]
    pts += [(cx + EYE_RX - 2, cy + 2), (cx + 10, cy - 2)]
    d = smooth_d(pts[:-2] + [(cx + EYE_RX - 1, cy - 2)], close=False, tension=0.8)
    return d + f" L {fmt(cx - EYE_RX)},{fmt(cy - 12)} Z"


def eye_outline(mad):
    b = Box("eye")
    cx, cy = b.x(-52), b.y(228)
    if mad:
        b.add(path(mad_eye_d(cx, cy), fill="none", stroke=OL, sw=5))
    else:
        b.add(ellipse(cx, cy, EYE_RX, EYE_RY, fill="none", stroke=OL, sw=5))
    return b.text()


def eye_ball(lk):
    b = Box("eyeBall")
    cx, cy = b.w / 2, b.h / 2
    b.add(circle(cx, cy, 13, fill=lk["iris_c"], stroke=OL, sw=2))
    b.add(circle(cx, cy + 1, 7.5, fill="#140c16"))
    b.add(circle(cx - 4, cy - 5, 3.6, fill="#ffffff"))
    b.add(circle(cx + 4, cy + 4, 1.6, fill="#ffffff", opacity=0.8))
    return b.text()


def eye_lid_open(lk):
    b = Box("eye")
    cx, cy = b.x(-52), b.y(228)
    top = arc_pts(cx, cy, EYE_RX + 3, EYE_RY + 3, 200, 340, 16)
    low = list(reversed(arc_pts(cx, cy - 12, EYE_RX + 1, 12, 195, 345, 12)))
    from svgkit import poly_d
    b.add(path(smooth_d(top + low, tension=0.6), fill=lk["skin_c"]))
    b.add(path(smooth_d(low[::-1], close=False, tension=0.6), stroke=OL, sw=4))
    # lashes at the outer corner
    b.add(path(f"M {fmt(cx - EYE_RX + 2)},{fmt(cy - 14)} l -8,-6", stroke=OL, sw=3.5))
    b.add(path(smooth_d(top, close=False), stroke=OL, sw=5))
    return b.text()


def eye_lid_closed(lk):
    b = Box("eye")
    cx, cy = b.x(-52), b.y(228)
    b.add(ellipse(cx, cy, EYE_RX + 2, EYE_RY + 2, fill=lk["skin_c"]))
    b.add(path(f"M {fmt(cx - EYE_RX)},{fmt(cy + 2)} Q {fmt(cx)},{fmt(cy - 18)} {fmt(cx + EYE_RX)},{fmt(cy + 2)}",
               stroke=OL, sw=5))
    b.add(path(f"M {fmt(cx - EYE_RX)},{fmt(cy + 2)} l -7,2", stroke=OL, sw=3.5))
    return b.text()


def eye_brow(lk):
    b = Box("eyeBrown")
    col = darker(lk["hair_c"], 0.35) if lk["hair"] not in ("white", "grey") else "#8a8a96"
    d = (f"M 8,8 Q 40,8 76,24 Q 78,30 72,30 Q 40,22 8,20 Q 2,14 8,8 Z")
    b.add(path(d, fill=col, stroke=OL, sw=3))
    return b.text()


def eye_bag(lk):
    b = Box("eyeBag")
    b.add(path("M 10,6 Q 30,18 52,8", stroke=darker(lk["skin_c"], 0.35), sw=4))
    return b.text()


def nose_svg(lk):
    b = Box("nose")
    t = lk["name"]
    w = {"trucker": 20, "grandma": 14, "athlete": 17, "chef": 19}.get(t, 15)
    b.add(path(f"M {30 - w},36 Q {30 - w},16 30,14 Q {30 + w},16 {30 + w},36 Q {30 + w - 2},48 30,48 "
               f"Q {30 - w + 2},48 {30 - w},36 Z", fill=lk["skin_d"], stroke=OL, sw=4))
    b.add(ellipse(30 - w * 0.35, 28, w * 0.3, 5, fill=lk["skin_l"], opacity=0.8))
    if lk.get("face_hair") == "nosering":
        b.add(path(f"M {30 + w - 4},44 q 6,10 -4,12", stroke="#c9d2dc", sw=3))
    return b.text()


def mouth_svg(kind, lk):
    b = Box("mouth")
    lip = darker(lk["skin_c"], 0.45)
    if kind == "normal":
        b.add(path("M 32,30 Q 60,48 88,30", stroke=OL, sw=6))
        b.add(path("M 28,26 l 6,6 M 92,26 l -6,6", stroke=OL, sw=4))
    elif kind == "sad":
        b.add(path("M 34,46 Q 60,26 86,46", stroke=OL, sw=6))
        b.add(path("M 30,50 l 6,-4 M 90,50 l -6,-4", stroke=OL, sw=4))
    elif kind == "mad":
        d = "M 24,28 Q 60,14 96,28 L 92,50 Q 60,42 28,50 Z"
        b.add(path(d, fill="#5a1a22", stroke=OL, sw=5))
        b.add(path("M 30,30 Q 60,20 90,30 L 89,38 Q 60,30 31,38 Z", fill="#ffffff"))
        b.add(path("M 30,46 Q 60,38 90,46 L 89,42 Q 60,36 31,42 Z", fill="#ffffff"))
        for x in (44, 60, 76):
            b.add(line(x, 24, x, 47, OL, 2))
    else:  # happy
        d = "M 18,18 Q 60,26 102,18 Q 100,64 60,64 Q 20,64 18,18 Z"
        b.add(path(d, fill="#5a1a22", stroke=OL, sw=5))
        b.add(path("M 24,22 Q 60,30 96,22 L 94,30 Q 60,36 26,30 Z", fill="#ffffff"))
        b.add(path("M 38,56 Q 60,40 82,56 Q 60,66 38,56 Z", fill="#ff6a7a"))
    return b.text()


def white_circle():
    b = Box("cheek")
    g = b.svg.radial([(0, "#ffffff", 1.0), (0.6, "#ffffff", 0.7), (1, "#ffffff", 0.0)])
    b.add(ellipse(b.w / 2, b.h / 2, b.w / 2, b.h / 2, fill=g))
    return b.text()


# ---- body, neck, arms, hands, legs ----------------------------------------------------------------

def torso_pts(lk):
    s, w, belly = lk["shoulder"], lk["waist"], lk["belly"]
    n = lk["neck"]
    return [(-n - 14, 92), (-s + 40, 78), (-s, 40), (-s - 4, -20), (-w - belly, -150), (-w - 4, -270),
            (w + 4, -270), (w + belly, -150), (s + 4, -20), (s, 40), (s - 40, 78), (n + 14, 92)]


def half_width(lk, y):
    """Half the shirt's width at figure height y (its sides as straight segments)."""
    s, w, belly = lk["shoulder"], lk["waist"], lk["belly"]
    side = [(40, s), (-20, s + 4), (-150, w + belly), (-270, w + 4)]
    for (y0, x0), (y1, x1) in zip(side, side[1:]):
        if y1 <= y <= y0:
            return x0 + (x1 - x0) * (y0 - y) / (y0 - y1)
    return side[0][1] if y > 40 else side[-1][1]


def body_svg(lk):
    b = Box("body")
    c1, c2 = lk["cloth"], lk["cloth2"]
    s, w = lk["shoulder"], lk["waist"]
    n = lk["neck"]
    kind = lk["clothes"]
    pts = torso_pts(lk)
    d = b.d(pts, tension=0.7)
    if kind == "suit":
        # shirt first, the jacket with lapels over it
        b.add(path(d, fill=c1, **o()))
        b.add(path(b.d([(-n - 8, 92), (-20, -30), (0, -60), (20, -30), (n + 8, 92)], tension=0.4), fill=c2, **o(4)))
        b.add(path(b.d([(-n - 12, 92), (-62, 40), (-40, 30), (-14, -60), (-n + 4, 70)], smooth=False), fill=darker(c1, 0.15),
                   **o(4)))
        b.add(path(b.d([(n + 12, 92), (62, 40), (40, 30), (14, -60), (n - 4, 70)], smooth=False), fill=darker(c1, 0.15),
                   **o(4)))
        for y in (-110, -170):
            b.add(circle(b.x(12), b.y(y), 6, fill=darker(c1, 0.4)))
        b.add(path(b.d([(-s + 40, -80), (-s + 90, -80)], close=False, smooth=False), stroke=darker(c1, 0.3), sw=4))
        b.add(path(b.d([(s - 100, 20), (s - 60, 20)], close=False, smooth=False), stroke="#ffffff", sw=6))
    elif kind == "flannel":
        b.add(path(d, fill=c1, **o()))
        # plaid kept inside the shirt (no clipping in the sprites): bands follow its sides
        inner = min(half_width(lk, y) for y in range(30, -266, -10)) - 6
        for x in range(-int(inner) + 8, int(inner) - 8, 44):
            b.add(rect(b.x(x), b.y(30), 16, 296, fill=c2, opacity=0.55))
            b.add(rect(b.x(x + 26), b.y(30), 4, 296, fill="#ffffff", opacity=0.2))
        for y in range(20, -266, -44):
            hw = min(half_width(lk, y), half_width(lk, y - 14)) - 4
            b.add(rect(b.x(-hw), b.y(y), 2 * hw, 14, fill=c2, opacity=0.45))
        b.add(path(d, fill="none", **o()))
        b.add(path(b.d([(0, 60), (0, -270)], close=False, smooth=False), stroke=darker(c1, 0.35), sw=4))
        for y in (20, -50, -120, -190):
            b.add(circle(b.x(10), b.y(y), 5, fill="#fff6e6", stroke=OL, sw=2))
        b.add(path(b.d([(-n - 14, 92), (-n - 20, 56), (-6, 64), (0, 84)], smooth=False), fill=c1, **o(4)))
        b.add(path(b.d([(n + 14, 92), (n + 20, 56), (6, 64), (0, 84)], smooth=False), fill=c1, **o(4)))
        b.add(rect(b.x(-s + 50), b.y(10), 60, 50, rx=6, fill="none", stroke=darker(c1, 0.35), sw=4))
    elif kind == "hoodie":
        b.add(path(b.d([(-n - 36, 110), (-n - 50, 80), (0, 40), (n + 50, 80), (n + 36, 110), (0, 70)], tension=0.9),
                   fill=c2, **o()))
        b.add(path(d, fill=c1, **o()))
        b.add(path(b.d([(-n - 30, 96), (-n - 10, 62), (0, 56), (n + 10, 62), (n + 30, 96), (0, 74)], tension=0.9),
                   fill=c2, **o(4)))
        for sx in (-1, 1):
            b.add(path(b.d([(sx * 16, 58), (sx * 20, -20)], close=False, smooth=False), stroke="#ffffff", sw=4))
            b.add(circle(b.x(sx * 20), b.y(-24), 5, fill="#ffffff", stroke=OL, sw=2))
        b.add(path(b.d([(-80, -120), (80, -120), (100, -220), (-100, -220)], smooth=False), fill=c2, **o(4)))
        b.add(path(b.d([(-w, -250), (w, -250)], close=False, smooth=False), stroke=c2, sw=12))
    elif kind == "cardigan":
        b.add(path(d, fill=c1, **o()))
        b.add(path(b.d([(-n - 10, 92), (-24, -40), (0, -50), (24, -40), (n + 10, 92)], tension=0.5), fill=c2, **o(4)))
        b.add(path(b.d([(-n - 12, 92), (-18, -270)], close=False, smooth=False), stroke=darker(c1, 0.3), sw=4))
        b.add(path(b.d([(n + 12, 92), (18, -270)], close=False, smooth=False), stroke=darker(c1, 0.3), sw=4))
        for y in (-70, -130, -190, -250):
            b.add(circle(b.x(-30), b.y(y), 7, fill=c2, stroke=OL, sw=2.5))
        for x in range(-s, s, 28):  # knit ribs at the hem
            b.add(line(b.x(x), b.y(-244), b.x(x), b.y(-268), darker(c1, 0.2), 3))
        b.add(path(b.d([(-n - 12, 92), (-n - 30, 66), (-8, 50), (0, 70), (8, 50), (n + 30, 66), (n + 12, 92)],
                       tension=0.5), fill=c2, **o(3)))
    elif kind == "jersey":
        b.add(path(d, fill=c1, **o()))
        # tank-top cut: skin shoulders show at the arm holes
        for sx in (-1, 1):
            b.add(path(b.d([(sx * (s + 2), 44), (sx * (n + 40), 88), (sx * (n + 26), 40), (sx * (s - 40), -30),
                            (sx * (s + 2), -20)], tension=0.6), fill=lk["skin_c"], **o(4)))
        b.add(path(b.d([(-n - 14, 90), (0, 40), (n + 14, 90)], close=False, tension=0.6), stroke=c2, sw=10))
        b.add(path(b.d([(-w + 10, -130), (w - 10, -130)], close=False, smooth=False), stroke=c2, sw=18))
        b.add(polygon([b.pt(*p) for p in star_pts(0, -40, 38, 16, 5, 90)], fill=c2, **o(3)))
    elif kind == "leather":
        b.add(path(b.d([(-n - 10, 92), (0, -60), (n + 10, 92)], smooth=False), fill=c2))
        b.add(path(d, fill=c1, **o()))
        b.add(path(b.d([(-n - 6, 92), (-30, -80), (-8, -270), (8, -270), (30, -80), (n + 6, 92), (0, 40)], tension=0.3),
                   fill=c2, **o(4)))
        b.add(path(b.d([(-n - 12, 92), (-90, 30), (-60, 10), (-26, -90)], smooth=False), fill=lighter(c1, 0.12), **o(4)))
        b.add(path(b.d([(n + 12, 92), (90, 30), (60, 10), (26, -90)], smooth=False), fill=lighter(c1, 0.12), **o(4)))
        for sx in (-1, 1):
            for i in range(4):
                b.add(circle(b.x(sx * (s - 30 - i * 18)), b.y(46 - i * 4), 4.5, fill="#d8e0e8", stroke=OL, sw=1.5))
        b.add(path(b.d([(-60, -180), (-20, -160)], close=False, smooth=False), stroke="#d8e0e8", sw=4))
        b.add(path(b.d([(s - 80, -60), (s - 30, -60)], close=False, smooth=False), stroke="#d8e0e8", sw=4))
    elif kind == "chef":
        b.add(path(d, fill=c1, **o()))
        b.add(path(b.d([(-n - 14, 92), (-s + 50, 60), (60, -270)], close=False, tension=0.4), stroke=darker(c1, 0.12), sw=4))
        for y in (20, -60, -140, -220):
            for x in (-30, 40):
                b.add(circle(b.x(x), b.y(y), 7, fill=c2, stroke=OL, sw=2.5))
        b.add(path(b.d([(-n - 16, 92), (-n - 16, 70), (n + 16, 70), (n + 16, 92)], smooth=False), fill=c1, **o(4)))
        b.add(path(b.d([(-n - 16, 74), (n + 16, 74)], close=False, smooth=False), stroke=c2, sw=5))
        b.add(rect(b.x(-s + 40), b.y(0), 56, 10, rx=4, fill=c2))
    # light from the top left
    b.add(path(b.d([(-s + 20, 50), (-s + 60, 70), (-s + 40, 0), (-s + 14, -60)], tension=0.8), fill="#ffffff",
               opacity=0.18))
    b.add(path(b.d([(s - 6, -30), (w + lk["belly"] - 10, -160), (w - 6, -262), (w - 50, -262), (s - 60, -40)],
                   tension=0.8), fill="#000000", opacity=0.12))
    return b.text()


def neck_svg(lk):
    b = Box("neck")
    n = lk["neck"]
    b.add(path(b.d([(-n, 140), (-n, 70), (0, 56), (n, 70), (n, 140)], tension=0.5), fill=lk["skin_c"], **o()))
    b.add(path(b.d([(-n + 4, 130), (n - 4, 130), (n - 4, 106), (0, 96), (-n + 4, 106)], tension=0.5), fill=lk["skin_d"],
               opacity=0.7))
    return b.text()


def sleeve_color(lk):
    if lk["clothes"] == "jersey":
        return lk["skin_c"]
    if lk["clothes"] == "hoodie":
        return lk["cloth"]
    return lk["cloth"]


def upper_arm_svg(lk):
    b = Box("upperArm")
    ax = lk["arm_x"]
    col = sleeve_color(lk)
    top, elbow = 72, -82
    w = 34 if lk["name"] in ("trucker", "athlete") else 30
    pts = [(ax + 22, top + 10), (ax - w + 6, top - 6), (ax - w, top - 60), (ax - w + 6, elbow), (ax + w - 6, elbow),
           (ax + w + 4, top - 70), (ax + w + 14, top - 20)]
    b.add(path(b.d(pts, tension=0.7), fill=col, **o()))
    if lk["clothes"] == "flannel":
        for y in range(top - 16, elbow, -40):
            b.add(rect(b.x(ax - w + 2), b.y(y), 2 * w - 4, 12, fill=lk["cloth2"], opacity=0.45))
        b.add(rect(b.x(ax - 8), b.y(top), 14, top - elbow - 2, fill=lk["cloth2"], opacity=0.45))
        b.add(path(b.d(pts, tension=0.7), fill="none", **o()))
    if lk["clothes"] == "leather":
        b.add(circle(b.x(ax), b.y(top - 20), 5, fill="#d8e0e8", stroke=OL, sw=1.5))
    if lk["clothes"] == "chef":
        b.add(path(b.d([(ax - w + 4, elbow + 20), (ax + w - 4, elbow + 20)], close=False, smooth=False), stroke=lk["cloth2"],
                   sw=5))
    b.add(path(b.d([(ax - w + 8, top - 24), (ax - w + 10, elbow + 20)], close=False, smooth=False), stroke="#ffffff",
               sw=6, opacity=0.25))
    return b.text()


def lower_arm_svg(lk):
    b = Box("lowerArm")
    ax = lk["arm_x"]
    skin = lk["clothes"] == "jersey"
    col = lk["skin_c"] if skin else sleeve_color(lk)
    elbow, wrist = -78, -198
    w = 30 if lk["name"] in ("trucker", "athlete") else 27
    pts = [(ax - w + 4, elbow), (ax - w + 4, wrist + 18), (ax - w + 8, wrist), (ax + w, wrist), (ax + w, wrist + 18),
           (ax + w - 2, elbow)]
    b.add(path(b.d(pts, tension=0.4), fill=col, **o()))
    if not skin:
        cuff = {"flannel": lk["cloth2"], "suit": lk["cloth2"], "hoodie": lk["cloth2"], "cardigan": lk["cloth2"],
                "leather": darker(lk["cloth"], 0.2), "chef": lk["cloth2"]}.get(lk["clothes"], lk["cloth2"])
        b.add(rect(b.x(ax - w + 3), b.y(wrist + 24), 2 * w - 2, 22, rx=6, fill=cuff, **o(4)))
        if lk["clothes"] == "flannel":
            b.add(rect(b.x(ax - 8), b.y(elbow), 14, elbow - wrist - 26, fill=lk["cloth2"], opacity=0.45))
    else:
        b.add(rect(b.x(ax - w + 3), b.y(wrist + 30), 2 * w - 2, 24, rx=6, fill=lk["cloth2"], **o(4)))
    b.add(path(b.d([(ax - w + 10, elbow - 10), (ax - w + 10, wrist + 34)], close=False, smooth=False), stroke="#ffffff",
               sw=6, opacity=0.22))
    return b.text()


def fist_svg(lk, clenched):
    b = Box("fist")
    ax = lk["arm_x"] + 2
    cy = -224
    skin, sd = lk["skin_c"], lk["skin_d"]
    if not clenched:
        # a relaxed hand: a mitten with the thumb toward the body
        b.add(path(b.d([(ax - 24, cy + 28), (ax - 28, cy - 6), (ax - 18, cy - 34), (ax + 4, cy - 40), (ax + 22, cy - 26),
                        (ax + 26, cy + 28)], tension=0.8), fill=skin, **o()))
        b.add(path(b.d([(ax + 20, cy + 10), (ax + 38, cy - 4), (ax + 34, cy - 18), (ax + 18, cy - 10)], tension=0.8),
                   fill=skin, **o(4)))
        for dx in (-12, 0):
            b.add(path(b.d([(ax + dx, cy - 20), (ax + dx + 2, cy - 36)], close=False, smooth=False), stroke=sd, sw=3))
    else:
        b.add(circle(b.x(ax), b.y(cy - 4), 30, fill=skin, **o()))
        for i in range(4):
            b.add(circle(b.x(ax - 18 + i * 12), b.y(cy - 26), 8, fill=skin, **o(3)))
        b.add(path(b.d([(ax + 14, cy + 4), (ax - 14, cy - 10)], close=False, smooth=False), stroke=OL, sw=4))
        b.add(ellipse(b.x(ax - 12), b.y(cy + 10), 10, 6, fill=lighter(skin, 0.4), opacity=0.7))
    return b.text()


def leg_svg(lk):
    b = Box("leg")
    lx = lk["leg_x"] - 8 + 65 - 65  # figure x of the leg's axis
    lx = lk["leg_x"]
    col, shoe = lk["pants"], lk["shoe"]
    kind = lk["legs"]
    top, ankle = -258, -352
    w = 34
    if kind in ("skirt",):
        b.add(rect(b.x(lx - 16), b.y(top), 32, top - ankle, fill="#f2e6d8", **o(4)))
        b.add(path(b.d([(lx - 52, top), (lx - 56, -300), (lx + 40, -300), (lx + 36, top)], smooth=False), fill=col, **o()))
    elif kind == "shorts":
        b.add(rect(b.x(lx - 22), b.y(top), 44, top - ankle, fill=lk["skin_c"], **o(4)))
        b.add(rect(b.x(lx - w), b.y(top), 2 * w, 40, rx=6, fill=col, **o()))
        b.add(rect(b.x(lx - 22), b.y(ankle + 26), 44, 22, fill="#ffffff", **o(3)))
        b.add(line(b.x(lx - 20), b.y(ankle + 18), b.x(lx + 20), b.y(ankle + 18), lk["cloth"], 4))
    else:
        b.add(path(b.d([(lx - w, top), (lx - w + 4, ankle), (lx + w - 4, ankle), (lx + w, top)], smooth=False),
                   fill=col, **o()))
        if kind == "jeans":
            b.add(line(b.x(lx + 14), b.y(top), b.x(lx + 12), b.y(ankle + 4), lighter(col, 0.3), 3))
        elif kind == "checks":
            for y in range(top - 10, ankle, -20):
                b.add(line(b.x(lx - w + 4), b.y(y), b.x(lx + w - 4), b.y(y), "#ffffff", 2.5))
            for x in range(-w + 12, w, 20):
                b.add(line(b.x(lx + x), b.y(top), b.x(lx + x), b.y(ankle), "#ffffff", 2.5))
            b.add(path(b.d([(lx - w, top), (lx - w + 4, ankle), (lx + w - 4, ankle), (lx + w, top)], smooth=False),
                       fill="none", **o()))
        elif kind == "ripped":
            b.add(path(b.d([(lx - 14, -300), (lx, -294), (lx + 12, -302), (lx, -310)], smooth=False), fill=lk["skin_c"],
                       **o(3)))
        elif kind == "joggers":
            b.add(rect(b.x(lx - w + 4), b.y(ankle + 16), 2 * w - 8, 16, fill=darker(col, 0.25), **o(3)))
    # shoe
    b.add(path(b.d([(lx - 34, ankle + 4), (lx + 30, ankle + 4), (lx + 40, ankle - 14), (lx + 36, ankle - 26),
                    (lx - 36, ankle - 26), (lx - 40, ankle - 12)], tension=0.6), fill=shoe, **o()))
    b.add(path(b.d([(lx - 34, ankle - 18), (lx + 36, ankle - 18)], close=False, smooth=False),
               stroke=lighter(shoe, 0.5) if shoe != "#ffffff" else "#c9d2dc", sw=4))
    return b.text()


# ---- accessories ------------------------------------------------------------------------------------

def up_accessory_svg(lk):
    b = Box("upAccessory")
    kind = lk["up"][0]
    c1 = lk["up"][1]
    c2 = lk["up"][2] if len(lk["up"]) > 2 else "#ffffff"
    rx, ry = lk["face"]
    top = 205 + ry  # top of the skull
    if kind == "cap":
        b.add(path(b.d([(-rx - 4, 292), (-rx + 6, top), (0, top + 30), (rx - 6, top), (rx + 4, 292)], tension=0.8),
                   fill=c1, **o()))
        b.add(path(b.d([(-rx * 0.55, top + 14), (-rx * 0.3, 300), (rx * 0.3, 300), (rx * 0.55, top + 14), (0, top + 28)],
                       tension=0.7), fill=c2, **o(4)))
        b.add(path(b.d([(-rx - 16, 300), (-rx - 30, 282), (rx + 30, 282), (rx + 16, 300)], tension=0.5), fill=darker(c1, 0.2),
                   **o()))
        b.add(circle(b.x(0), b.y(top + 30), 8, fill=c1, **o(3)))
    elif kind == "backcap":
        b.add(path(b.d([(-rx - 4, 292), (-rx + 6, top), (0, top + 30), (rx - 6, top), (rx + 4, 292)], tension=0.8),
                   fill=c1, **o()))
        b.add(path(b.d([(rx - 10, top + 4), (rx + 50, top - 10), (rx + 56, top - 28), (rx - 4, top - 24)], tension=0.6),
                   fill=c2, **o()))
        b.add(rect(b.x(-rx), b.y(298), 2 * rx, 14, rx=6, fill=c2, **o(3)))
    elif kind == "visor":
        b.add(rect(b.x(-rx - 6), b.y(300), 2 * rx + 12, 26, rx=12, fill=c1, **o()))
        b.add(path(b.d([(-rx + 4, 282), (-rx - 24, 270), (rx + 24, 270), (rx - 4, 282)], tension=0.5), fill=darker(c1, 0.2),
                   **o()))
        b.add(line(b.x(-rx + 10), b.y(292), b.x(rx - 10), b.y(292), c2, 4))
    elif kind == "sweatband":
        b.add(path(b.d([(-rx - 4, 296), (0, 310), (rx + 4, 296), (rx + 2, 272), (0, 284), (-rx - 2, 272)], tension=0.6),
                   fill=c1, **o()))
        b.add(path(b.d([(-rx, 286), (0, 298), (rx, 286)], close=False), stroke=c2, sw=6))
    elif kind == "glasses":
        for sx in (-1, 1):
            b.add(rect(b.x(sx * 52 - 34), b.y(256), 68, 58, rx=16, fill="#bfe6ff", opacity=0.25))
            b.add(rect(b.x(sx * 52 - 34), b.y(256), 68, 58, rx=16, fill="none", stroke=c1, sw=6))
            b.add(line(b.x(sx * 86), b.y(240), b.x(sx * (rx + 4)), b.y(246), c1, 6))
        b.add(path(b.d([(-18, 236), (0, 244), (18, 236)], close=False), stroke=c1, sw=6))
        b.add(path(b.d([(-74, 248), (-62, 252)], close=False, smooth=False), stroke="#ffffff", sw=4, opacity=0.8))
    elif kind == "fedora":
        b.add(path(b.d([(-rx - 50, 292), (0, 282), (rx + 50, 292), (rx + 44, 304), (0, 300), (-rx - 44, 304)], tension=0.6),
                   fill=c1, **o()))
        b.add(path(b.d([(-rx + 10, 298), (-rx + 6, top + 20), (-30, top + 44), (0, top + 30), (30, top + 44),
                        (rx - 6, top + 20), (rx - 10, 298)], tension=0.7), fill=c1, **o()))
        b.add(path(b.d([(-rx + 8, 304), (-rx + 8, 320), (rx - 8, 320), (rx - 8, 304)], smooth=False), fill=c2, **o(3)))
    elif kind == "headset":
        b.add(path(b.d([(-rx - 10, 220), (-rx - 8, top - 20), (0, top + 22), (rx + 8, top - 20), (rx + 10, 220)],
                       close=False, tension=0.8), stroke=OL, sw=14))
        b.add(path(b.d([(-rx - 10, 220), (-rx - 8, top - 20), (0, top + 22), (rx + 8, top - 20), (rx + 10, 220)],
                       close=False, tension=0.8), stroke=c1, sw=7))
        b.add(rect(b.x(-rx - 26), b.y(240), 32, 50, rx=12, fill=c1, **o(4)))
        b.add(path(b.d([(-rx - 10, 200), (-rx + 6, 168), (-56, 150)], close=False), stroke=OL, sw=5))
        b.add(circle(b.x(-52), b.y(150), 8, fill=c1, **o(3)))
    elif kind == "headphones":
        band = [(-rx - 14, 210), (-rx - 10, top - 10), (0, top + 28), (rx + 10, top - 10), (rx + 14, 210)]
        b.add(path(b.d(band, close=False, tension=0.8), stroke=OL, sw=20))
        b.add(path(b.d(band, close=False, tension=0.8), stroke="#3a3a44", sw=12))
        for sx in (-1, 1):
            b.add(rect(b.x(sx * (rx + 8) - 24), b.y(236), 48, 66, rx=20, fill=c1, **o()))
            b.add(rect(b.x(sx * (rx + 8) - 14), b.y(226), 28, 46, rx=12, fill=darker(c1, 0.3)))
    elif kind == "beanie":
        b.add(path(b.d([(-rx - 8, 284), (-rx, top + 10), (0, top + 40), (rx, top + 10), (rx + 8, 284)], tension=0.8),
                   fill=c1, **o()))
        b.add(rect(b.x(-rx - 10), b.y(300), 2 * rx + 20, 34, rx=12, fill=darker(c1, 0.15), **o()))
        for x in range(-rx, rx, 18):
            b.add(line(b.x(x + 6), b.y(296), b.x(x + 6), b.y(272), darker(c1, 0.35), 3))
        b.add(circle(b.x(0), b.y(top + 48), 20, fill=c2, **o()))
    elif kind == "bow":
        cx, cy = rx * 0.55, top - 6
        b.add(path(b.d([(cx, cy), (cx - 44, cy + 26), (cx - 46, cy - 24)], tension=0.4), fill=c1, **o()))
        b.add(path(b.d([(cx, cy), (cx + 44, cy + 26), (cx + 46, cy - 24)], tension=0.4), fill=c1, **o()))
        b.add(circle(b.x(cx), b.y(cy), 12, fill=darker(c1, 0.2), **o(4)))
    elif kind == "bun_flower":
        b.add(circle(b.x(0), b.y(top + 26), 38, fill=lk["hair_c"], **o()))
        b.add(path(b.d([(-24, top + 34), (0, top + 50), (24, top + 34)], close=False), stroke=darker(lk["hair_c"], 0.15), sw=4))
        fx, fy = 36, top + 8
        for i in range(5):
            a = math.radians(i * 72)
            b.add(circle(b.x(fx + 12 * math.cos(a)), b.y(fy + 12 * math.sin(a)), 10, fill=c1, **o(3)))
        b.add(circle(b.x(fx), b.y(fy), 7, fill="#ffd23f", **o(3)))
    elif kind == "sunhat":
        b.add(ellipse(b.x(0), b.y(top - 8), rx + 70, 26, fill=c1, **o()))
        b.add(path(b.d([(-rx + 16, top - 10), (-rx + 20, top + 40), (0, top + 56), (rx - 20, top + 40), (rx - 16, top - 10)],
                       tension=0.8), fill=c1, **o()))
        b.add(path(b.d([(-rx + 18, top + 6), (0, top + 2), (rx - 18, top + 6), (rx - 20, top + 22), (0, top + 18),
                        (-rx + 20, top + 22)], tension=0.5), fill=c2, **o(3)))
        for i in range(5):
            a = math.radians(i * 72)
            b.add(circle(b.x(rx - 28 + 10 * math.cos(a)), b.y(top + 14 + 10 * math.sin(a)), 8, fill="#ffffff", **o(2.5)))
        b.add(path(b.d([(-rx - 40, top - 14), (-rx, top - 22)], close=False, smooth=False), stroke=darker(c1, 0.2), sw=3))
    elif kind == "headscarf":
        b.add(path(b.d([(-rx - 10, 240), (-rx - 4, top), (0, top + 24), (rx + 4, top), (rx + 10, 240), (rx - 10, 276),
                        (0, 290), (-rx + 10, 276)], tension=0.8), fill=c1, **o()))
        for x, y in ((-50, top - 10), (10, top + 4), (60, top - 20), (-20, 282), (70, 262), (-80, 256)):
            b.add(circle(b.x(x), b.y(y), 7, fill=c2))
        b.add(path(b.d([(rx - 4, 250), (rx + 40, 226), (rx + 30, 206), (rx + 4, 232)], tension=0.6), fill=c1, **o(4)))
    elif kind == "mohawk":
        pts = [(-26, 262)]
        for i in range(6):
            a = math.pi * (0.85 - 0.7 * i / 5)
            pts.append(((ry + 40) * 0.55 * math.cos(a) * 0.9, 215 + (ry + 70) * math.sin(a)))
            a2 = math.pi * (0.85 - 0.7 * (i + 0.5) / 5)
            if i < 5:
                pts.append(((ry + 10) * 0.5 * math.cos(a2) * 0.8, 215 + (ry + 20) * math.sin(a2)))
        pts.append((26, 262))
        b.add(path(b.d(pts, smooth=False), fill=c1, **o()))
        b.add(path(b.d([(-10, 270), (-6, top + 30)], close=False, smooth=False), stroke=lighter(c1, 0.4), sw=5))
    elif kind == "toque":
        b.add(rect(b.x(-rx + 8), b.y(top + 20), 2 * rx - 16, 44, rx=6, fill=c1, **o()))
        pts = [(-rx + 8, top + 20), (-rx - 10, top + 70), (-rx + 10, top + 110), (-40, top + 112), (-20, top + 130),
               (20, top + 132), (40, top + 112), (rx - 10, top + 110), (rx + 10, top + 70), (rx - 8, top + 20)]
        b.add(path(b.d(pts, tension=0.9), fill=c1, **o()))
        for x in (-30, 0, 30):
            b.add(line(b.x(x), b.y(top + 30), b.x(x * 1.3), b.y(top + 90), "#d8dce6", 4))
        b.add(line(b.x(-rx + 10), b.y(top + 18), b.x(rx - 10), b.y(top + 18), "#d8dce6", 5))
    elif kind == "beret":
        b.add(path(b.d([(-rx - 30, top - 4), (-rx + 10, top + 40), (rx * 0.3, top + 44), (rx + 20, top + 16),
                        (rx - 10, top - 16), (-rx + 10, top - 16)], tension=0.8), fill=c1, **o()))
        b.add(line(b.x(0), b.y(top + 42), b.x(6), b.y(top + 58), OL, 6))
    elif kind == "chefcap":
        b.add(path(b.d([(-rx - 6, 282), (-rx + 4, top + 6), (0, top + 26), (rx - 4, top + 6), (rx + 6, 282)], tension=0.8),
                   fill=c1, **o()))
        for x, y in ((-50, top - 4), (0, top + 10), (50, top - 4), (-70, 290), (30, 296), (80, 280)):
            b.add(circle(b.x(x), b.y(y), 6, fill=c2))
        b.add(rect(b.x(-rx - 8), b.y(296), 2 * rx + 16, 20, rx=8, fill=darker(c1, 0.15), **o(4)))
    return b.text()


def down_accessory_svg(lk):
    b = Box("downAccessory")
    kind, c1 = lk["down"]
    n = lk["neck"]
    if kind == "tie":
        b.add(path(b.d([(-12, 86), (12, 86), (8, 66), (-8, 66)], smooth=False), fill=c1, **o(4)))
        b.add(path(b.d([(-8, 66), (8, 66), (20, -40), (0, -66), (-20, -40)], smooth=False), fill=c1, **o(4)))
        for y in (40, 10, -20):
            b.add(line(b.x(-10), b.y(y), b.x(12), b.y(y - 10), darker(c1, 0.3), 4))
    elif kind == "bowtie":
        b.add(path(b.d([(0, 78), (-40, 96), (-40, 60)], smooth=False), fill=c1, **o(4)))
        b.add(path(b.d([(0, 78), (40, 96), (40, 60)], smooth=False), fill=c1, **o(4)))
        b.add(rect(b.x(-10), b.y(88), 20, 20, rx=5, fill=darker(c1, 0.2), **o(3)))
    elif kind == "bandana" or kind == "kerchief":
        b.add(path(b.d([(-n - 20, 90), (n + 20, 90), (0, 26)], tension=0.3), fill=c1, **o()))
        b.add(circle(b.x(0), b.y(84), 12, fill=darker(c1, 0.2), **o(3)))
        for x, y in ((-20, 70), (16, 64), (0, 48)):
            b.add(circle(b.x(x), b.y(y), 4, fill="#ffffff", opacity=0.8))
    elif kind == "badge":
        b.add(circle(b.x(-70), b.y(20), 22, fill=c1, **o(4)))
        b.add(polygon([b.pt(*p) for p in star_pts(-70, 20, 13, 6)], fill=lighter(c1, 0.5)))
    elif kind == "chain":
        pts = arc_pts(b.x(0), b.y(60), n + 26, 50, 0, 180, 14)
        for x, y in pts[1:-1]:
            b.add(ellipse(x, y, 6, 4, fill="none", stroke=c1, sw=3))
        b.add(polygon([b.pt(*p) for p in star_pts(0, 4, 14, 6)], fill="#ffd23f", **o(3)))
    elif kind == "lanyard":
        b.add(path(b.d([(-n - 6, 90), (-10, -20), (10, -20), (n + 6, 90)], close=False, tension=0.4), stroke=c1, sw=7))
        b.add(rect(b.x(-26), b.y(-18), 52, 64, rx=6, fill="#ffffff", **o(4)))
        b.add(rect(b.x(-18), b.y(-28), 20, 24, rx=3, fill=c1))
        b.add(line(b.x(6), b.y(-34), b.x(18), b.y(-34), OL, 3))
        b.add(line(b.x(-18), b.y(-62), b.x(18), b.y(-62), OL, 3))
    elif kind == "pins":
        b.add(circle(b.x(-74), b.y(0), 16, fill=c1, **o(3)))
        b.add(circle(b.x(-50), b.y(-30), 13, fill="#ff5a9a", **o(3)))
        b.add(polygon([b.pt(*p) for p in star_pts(-74, 0, 9, 4)], fill="#ffffff"))
    elif kind == "necklace" or kind == "pearls":
        pts = arc_pts(b.x(0), b.y(76), n + 20, 40, 10, 170, 12)
        for x, y in pts:
            b.add(circle(x, y, 6 if kind == "pearls" else 3.5, fill=c1, **o(2)))
        if kind == "necklace":
            b.add(path(b.d([(0, 36), (-10, 26), (0, 12), (10, 26)], tension=0.6), fill=c1, **o(3)))
    elif kind == "brooch":
        b.add(ellipse(b.x(-62), b.y(10), 18, 22, fill=c1, **o(4)))
        b.add(ellipse(b.x(-62), b.y(10), 9, 12, fill="#3faab0"))
    elif kind == "scarf":
        b.add(path(b.d([(-n - 30, 96), (n + 30, 96), (n + 34, 64), (0, 52), (-n - 34, 64)], tension=0.6), fill=c1, **o()))
        b.add(path(b.d([(n - 4, 66), (n + 22, 66), (n + 28, -40), (n + 2, -44)], tension=0.3), fill=c1, **o()))
        for y in (-20, -34):
            b.add(line(b.x(n + 4), b.y(y), b.x(n + 26), b.y(y), lighter(c1, 0.4), 4))
    elif kind == "medal":
        b.add(path(b.d([(-n - 8, 90), (-14, 0), (14, 0), (n + 8, 90), (n - 6, 90), (0, 20), (-n + 6, 90)], smooth=False),
                   fill="#2f7fd0", **o(3)))
        b.add(circle(b.x(0), b.y(-10), 24, fill=c1, **o(4)))
        b.add(polygon([b.pt(*p) for p in star_pts(0, -10, 13, 6)], fill=lighter(c1, 0.5)))
    elif kind == "whistle":
        b.add(path(b.d([(-n - 6, 90), (0, 0), (n + 6, 90)], close=False, tension=0.4), stroke="#d2343c", sw=5))
        b.add(rect(b.x(-18), b.y(6), 40, 24, rx=10, fill=c1, **o(4)))
        b.add(circle(b.x(10), b.y(-6), 5, fill=OL))
    elif kind == "towel":
        b.add(path(b.d([(-n - 34, 96), (-n - 30, 50), (-n - 40, -40), (-n - 8, -40), (-n + 2, 70), (n - 2, 70),
                        (n + 8, -40), (n + 40, -40), (n + 30, 50), (n + 34, 96)], tension=0.4), fill=c1, **o()))
        for sx in (-1, 1):
            b.add(line(b.x(sx * (n + 24)), b.y(-30), b.x(sx * (n + 24)), b.y(40), "#d8e0e8", 3))
    elif kind == "spikes":
        pts = arc_pts(b.x(0), b.y(84), n + 14, 22, 10, 170, 10)
        b.add(path(smooth_d(pts, close=False), stroke=OL, sw=14))
        for x, y in pts[1:-1]:
            b.add(polygon([(x - 5, y), (x + 5, y), (x, y + 12)], fill=c1, **o(2)))
    elif kind == "safetypin":
        b.add(path(b.d([(-90, 10), (-50, 24), (-50, 14), (-88, 0)], smooth=False), fill="none", stroke=c1, sw=4))
        b.add(circle(b.x(-92), b.y(6), 6, fill="none", stroke=c1, sw=3))
        b.add(circle(b.x(-60), b.y(-30), 14, fill="#ff3fa4", **o(3)))
    elif kind == "starpin":
        b.add(polygon([b.pt(*p) for p in star_pts(-72, 6, 20, 9)], fill=c1, **o(3)))
    elif kind == "napkin":
        b.add(path(b.d([(-n - 8, 86), (n + 8, 86), (60, -60), (0, -80), (-60, -60)], tension=0.3), fill=c1, **o()))
        for x in (-30, 0, 30):
            b.add(line(b.x(x * 0.5), b.y(70), b.x(x), b.y(-60), "#d8dce6", 3))
        b.add(rect(b.x(-30), b.y(-20), 60, 10, fill="#d2343c", opacity=0.4))
    return b.text()


def look_parts(index):
    """(part, svg text) for the 25 parts of look `index`."""
    lk = look_of(index)
    return [
        ("head", head_svg(lk)), ("body", body_svg(lk)), ("upperArm", upper_arm_svg(lk)),
        ("lowerArm", lower_arm_svg(lk)), ("neck", neck_svg(lk)), ("fist1", fist_svg(lk, False)),
        ("fist2", fist_svg(lk, True)), ("leg", leg_svg(lk)),
        ("eyeOutlineNormal", eye_outline(False)), ("eyeWhiteNormal", eye_white(False)),
        ("eyeOutlineMad", eye_outline(True)), ("eyeWhiteMad", eye_white(True)),
        ("eyeLidOpen", eye_lid_open(lk)), ("eyeLidClosed", eye_lid_closed(lk)),
        ("mouthSad", mouth_svg("sad", lk)), ("mouthNormal", mouth_svg("normal", lk)),
        ("mouthMad", mouth_svg("mad", lk)), ("mouthHappy", mouth_svg("happy", lk)),
        ("eyeBall", eye_ball(lk)), ("eyeBag", eye_bag(lk)), ("eyeBrown", eye_brow(lk)), ("nose", nose_svg(lk)),
        ("whiteCircle", white_circle()), ("downAccessory", down_accessory_svg(lk)),
        ("upAccessory", up_accessory_svg(lk)),
    ]


LOOK_COUNT = len(LOOKS)
