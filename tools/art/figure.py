"""The customer figure as a template (assets/templates/CustomerFigure.xml) and its animator
controller (assets/animations/Customer.xml), both from the part layout in people.BOX.

Tree (draw order = tree order):

  CustomerFigure
    Body                      slides, hops, breathes
      shadowBig legLeft legRight neck body downAccessory
      upperArmLeft lowerArmLeft handLeft handLeft2  (and the same on the right, mirrored)
      Head                    tilts, shakes, turns red
        head shadowSmallLeft shadowSmallRight
        EyesNormal
          EyeLeft: EyeLeftWhiteNormal EyeBallLeftNormal EyeLeftOutlineNormal EyeClosedLeft1Normal
          EyeClosedLeft2Normal (the closed line, inactive at first)
          EyeRight: ... EyeClosedRight2Normal
        EyesMad               (its parts inactive at first)
          EyeLeftWhiteMad EyeBallLeftMad EyeLeftOutlineMad EyeBagLeftMad EyeBrowLeftMad, the right ones
        nose
        Mouths: mouthNormal mouthSad mouthMad mouthHappy
        upAccessory

The figure's "Left" parts are on the viewer's left (negative x). Only the image objects
switch on and off (the groups stay active), so game code may also switch a part by name.
"""

from people import BOX

FIGURE_SIZE = (520, 760)
HEAD_POS = (BOX["head"][0], BOX["head"][1])


def fmt(v):
    v = round(float(v), 3)
    return str(int(v)) if v == int(v) else str(v)


class Node:
    def __init__(self, name, pos=(0, 0), size=(0, 0), sprite=None, mirror=False, active=True, color=None,
                 children=None):
        self.name, self.pos, self.size, self.sprite = name, pos, size, sprite
        self.mirror, self.active, self.color = mirror, active, color
        self.children = children or []

    def xml(self, look, indent):
        pad = "  " * indent
        a = [f'name="{self.name}"']
        if not self.active:
            a.append('active="0"')
        a.append(f'pos="{fmt(self.pos[0])},{fmt(self.pos[1])}"')
        if self.size != (0, 0):
            a.append(f'size="{fmt(self.size[0])},{fmt(self.size[1])}"')
        if self.mirror:
            a.append('scale="-1,1"')
        head = f"{pad}<object {' '.join(a)}"
        inner = []
        if self.sprite:
            col = f' color="{self.color}"' if self.color else ""
            inner.append(f'{pad}  <image sprite="characters/{look}/{self.sprite}"{col}/>')
        for c in self.children:
            inner.append(c.xml(look, indent + 1))
        if not inner:
            return head + "/>"
        return head + ">\n" + "\n".join(inner) + f"\n{pad}</object>"

    def walk(self, prefix=""):
        path = f"{prefix}{self.name}"
        yield path, self
        for c in self.children:
            yield from c.walk(path + "/")


def part(name, box, sprite, side=1, offset=(0, 0), rel=(0, 0), **kw):
    """An image object for `sprite` in layout box `box`; side -1 mirrors a left part to the right."""
    cx, cy, w, h = BOX[box]
    x = cx * side + offset[0] - rel[0]
    y = cy + offset[1] - rel[1]
    return Node(name, (x, y), (w, h), sprite, mirror=side < 0, **kw)


def eye_nodes(side, word):
    """One eye's normal parts: the open eye's pieces (grouped) and the closed line, which
    shows only while blinking or laughing."""
    r = HEAD_POS
    s = 1 if word == "Left" else -1
    open_eye = Node(f"Eye{word}", children=[
        part(f"Eye{word}WhiteNormal", "eye", "eyeWhiteNormal", s, rel=r),
        part(f"EyeBall{word}Normal", "eyeBall", "eyeBall", s, rel=r),
        part(f"Eye{word}OutlineNormal", "eye", "eyeOutlineNormal", s, rel=r),
        part(f"EyeClosed{word}1Normal", "eye", "eyeLidOpen", s, rel=r),
    ])
    closed = part(f"EyeClosed{word}2Normal", "eye", "eyeLidClosed", s, rel=r, active=False)
    return [open_eye, closed]


def mad_eye_nodes(word):
    r = HEAD_POS
    s = 1 if word == "Left" else -1
    return [
        part(f"Eye{word}WhiteMad", "eye", "eyeWhiteMad", s, rel=r, active=False),
        part(f"EyeBall{word}Mad", "eyeBallMad", "eyeBall", s, rel=r, active=False),
        part(f"Eye{word}OutlineMad", "eye", "eyeOutlineMad", s, rel=r, active=False),
        part(f"EyeBag{word}Mad", "eyeBag", "eyeBag", s, rel=r, active=False),
        part(f"EyeBrow{word}Mad", "eyeBrown", "eyeBrown", s, rel=r, active=False),
    ]


def arm_nodes(word):
    s = 1 if word == "Left" else -1
    return [
        part(f"upperArm{word}", "upperArm", "upperArm", s),
        part(f"lowerArm{word}", "lowerArm", "lowerArm", s),
        part(f"hand{word}", "fist", "fist1", s),
        part(f"hand{word}2", "fist", "fist2", s, active=False),
    ]


def build_tree():
    r = HEAD_POS
    head = Node("Head", HEAD_POS, (BOX["head"][2], BOX["head"][3]), children=[
        part("head", "head", "head", rel=r),
        part("shadowSmallLeft", "cheek", "whiteCircle", 1, rel=r, color="#ff6f7a55"),
        part("shadowSmallRight", "cheek", "whiteCircle", -1, rel=r, color="#ff6f7a55"),
        Node("EyesNormal", children=eye_nodes(1, "Left") + eye_nodes(-1, "Right")),
        Node("EyesMad", children=mad_eye_nodes("Left") + mad_eye_nodes("Right")),
        part("nose", "nose", "nose", rel=r),
        Node("Mouths", children=[
            part("mouthNormal", "mouth", "mouthNormal", rel=r),
            part("mouthSad", "mouth", "mouthSad", rel=r, active=False),
            part("mouthMad", "mouth", "mouthMad", rel=r, active=False),
            part("mouthHappy", "mouth", "mouthHappy", rel=r, active=False),
        ]),
        part("upAccessory", "upAccessory", "upAccessory", rel=r),
    ])
    body = Node("Body", (0, 0), FIGURE_SIZE, children=[
        part("shadowBig", "shadowBig", "whiteCircle", color="#1a0f2455"),
        part("legLeft", "leg", "leg", 1),
        part("legRight", "leg", "leg", -1),
        part("neck", "neck", "neck"),
        part("body", "body", "body"),
        part("downAccessory", "downAccessory", "downAccessory"),
        *arm_nodes("Left"),
        *arm_nodes("Right"),
        head,
    ])
    return Node("CustomerFigure", (0, 0), FIGURE_SIZE, children=[body])


# The 43 image objects the game refers to by name.
IMAGE_NAMES = [
    "head", "body", "neck", "upperArmLeft", "upperArmRight", "lowerArmLeft", "lowerArmRight", "handLeft",
    "handLeft2", "handRight", "handRight2", "legRight", "legLeft", "EyeRightWhiteNormal", "EyeBallRightNormal",
    "EyeRightOutlineNormal", "EyeClosedRight1Normal", "EyeClosedRight2Normal", "EyeRightWhiteMad",
    "EyeBallRightMad", "EyeRightOutlineMad", "EyeBrowRightMad", "EyeBagRightMad", "EyeLeftWhiteNormal",
    "EyeBallLeftNormal", "EyeLeftOutlineNormal", "EyeClosedLeft1Normal", "EyeClosedLeft2Normal",
    "EyeLeftWhiteMad", "EyeBallLeftMad", "EyeLeftOutlineMad", "EyeBrowLeftMad", "EyeBagLeftMad", "mouthSad",
    "mouthNormal", "mouthMad", "mouthHappy", "nose", "shadowBig", "shadowSmallLeft", "shadowSmallRight",
    "downAccessory", "upAccessory",
]


def template_xml():
    root = build_tree()
    images = [n.name for _, n in root.walk() if n.sprite]
    assert sorted(images) == sorted(IMAGE_NAMES), set(images) ^ set(IMAGE_NAMES)
    body = "\n".join(c.xml("look00", 2) for c in root.children)
    return (f'<?xml version="1.0" encoding="utf-8"?>\n'
            f'<!-- The customer, built from parts; dressed as look 00. Generated by tools/art/make_art.py. -->\n'
            f'<template name="CustomerFigure">\n'
            f'  <object name="CustomerFigure" pos="0,0" size="{FIGURE_SIZE[0]},{FIGURE_SIZE[1]}">\n'
            f'{body}\n'
            f'  </object>\n'
            f'</template>\n')


# ---- animator controller --------------------------------------------------------------------------

def paths():
    root = build_tree()
    out = {}
    for p, n in root.walk():
        if p == "CustomerFigure":
            continue
        out[n.name] = (p.split("/", 1)[1], n)
    return out


P = paths()
WHITE = "#ffffffff"
OPEN_EYES = [f"{p}{w}{q}" for w in ("Left", "Right") for p, q in
             (("Eye", "WhiteNormal"), ("EyeBall", "Normal"), ("Eye", "OutlineNormal"), ("EyeClosed", "1Normal"))]
CLOSED_EYES = ["EyeClosedLeft2Normal", "EyeClosedRight2Normal"]
MAD_EYES = [f"{p}{w}{q}" for w in ("Left", "Right") for p, q in
            (("Eye", "WhiteMad"), ("EyeBall", "Mad"), ("Eye", "OutlineMad"), ("EyeBag", "Mad"), ("EyeBrow", "Mad"))]
MOUTHS = ["mouthNormal", "mouthSad", "mouthMad", "mouthHappy"]
HANDS = ["handLeft", "handLeft2", "handRight", "handRight2"]
FACE_SWITCHES = OPEN_EYES + CLOSED_EYES + MAD_EYES + MOUTHS + HANDS


def face(eyes="open", mouth="mouthNormal", fists=False, blink=False):
    """Active tracks for every part that switches: each state sets them all, so any state
    can follow any other. eyes: open, closed (laughing) or mad. blink: close the open eyes
    briefly near the end of a 3 s loop."""
    on = {n: 0 for n in FACE_SWITCHES}
    for n in {"open": OPEN_EYES, "closed": CLOSED_EYES, "mad": MAD_EYES}[eyes]:
        on[n] = 1
    on[mouth] = 1
    for n in (("handLeft2", "handRight2") if fists else ("handLeft", "handRight")):
        on[n] = 1
    out = []
    for n, v in on.items():
        k = f"0:{v}"
        if blink and n in OPEN_EYES:
            k = "0:1 2.3:0 2.45:1"
        elif blink and n in CLOSED_EYES:
            k = "0:0 2.3:1 2.45:0"
        out.append(track(n, "active", k, ease="step"))
    return out


def track(name, prop, keys, ease=None):
    e = f' ease="{ease}"' if ease else ""
    return f'    <track path="{P[name][0]}" property="{prop}"{e} keys="{keys}"/>'


def keys(pairs):
    return " ".join(f"{fmt(t)}:{v}" for t, v in pairs)


def state(name, length, end, tracks, events=()):
    """A state; `events` are (time, operation) pairs for the AnimEvents on the figure."""
    lines = tracks + [f'    <event time="{fmt(t)}" op="{op}"/>' for t, op in events]
    return f'  <state name="{name}" length="{fmt(length)}" end="{end}">\n' + "\n".join(lines) + "\n  </state>"


def pose(x=0, y=0):
    """The body at rest: in place, unscaled, untinted; the head straight."""
    return [track("Body", "pos", f"0:{x},{y}"), track("Body", "scale", "0:1,1"), track("Head", "rotation", "0:0"),
            track("head", "color", f"0:{WHITE}"), track("Head", "pos", f"0:{fmt(HEAD_POS[0])},{fmt(HEAD_POS[1])}")]


def ball(name, dx=0, dy=0):
    n = P[name][1]
    return f"{fmt(n.pos[0] + dx)},{fmt(n.pos[1] + dy)}"


def controller_xml():
    hx, hy = HEAD_POS
    # One breath a second: the patience clock plays the idle mood again at every tick.
    idle = state("CharacterIdle", 1.0, "loop", face() + [
        track("Body", "pos", "0:0,0"),
        track("Body", "scale", "0:1,1 0.5:1.012,1.022 1:1,1", "inout"),
        track("Head", "pos", keys([(0, f"{fmt(hx)},{fmt(hy)}"), (0.5, f"{fmt(hx)},{fmt(hy + 4)}"),
                                   (1, f"{fmt(hx)},{fmt(hy)}")]), "inout"),
        track("Head", "rotation", "0:0 0.5:1.5 1:0", "inout"),
        track("head", "color", f"0:{WHITE}"),
        track("EyeBallLeftNormal", "pos", f"0:{ball('EyeBallLeftNormal')}"),
        track("EyeBallRightNormal", "pos", f"0:{ball('EyeBallRightNormal')}"),
    ])
    # The next customer walks in while the patience clock waits its 0.7 s and first second.
    arriving = state("CharacterIArriving", 0.35, "next:CharacterIdle", face() + [
        track("Body", "pos.x", "0:1100 0.35:0", "out"),
        track("Body", "pos.y", "0:0 0.1:14 0.2:0 0.3:8 0.35:0", "inout"),
        track("Body", "scale", "0:1,1"),
        track("Head", "pos", f"0:{fmt(hx)},{fmt(hy)}"),
        track("Head", "rotation", "0:-4 0.25:2 0.35:0", "out"),
        track("head", "color", f"0:{WHITE}"),
    ], events=[(0, "CustomerArrivalSound")])
    nervous = state("CharacterNervous", 1.2, "loop", face(mouth="mouthSad") + [
        track("Body", "pos", "0:0,0 0.15:-7,0 0.3:6,0 0.45:-5,0 0.6:0,0 1.2:0,0", "inout"),
        track("Body", "scale", "0:1,1"),
        track("Head", "pos", f"0:{fmt(hx)},{fmt(hy)}"),
        track("Head", "rotation", "0:0 0.3:-3 0.6:3 0.9:-2 1.2:0", "inout"),
        track("head", "color", f"0:{WHITE}"),
        track("EyeBallLeftNormal", "pos", keys([(0, ball("EyeBallLeftNormal", -6)), (0.55, ball("EyeBallLeftNormal", -6)),
                                                 (0.65, ball("EyeBallLeftNormal", 6)), (1.1, ball("EyeBallLeftNormal", 6)),
                                                 (1.2, ball("EyeBallLeftNormal", -6))])),
        track("EyeBallRightNormal", "pos", keys([(0, ball("EyeBallRightNormal", -6)), (0.55, ball("EyeBallRightNormal", -6)),
                                                  (0.65, ball("EyeBallRightNormal", 6)), (1.1, ball("EyeBallRightNormal", 6)),
                                                  (1.2, ball("EyeBallRightNormal", -6))])),
    ])
    mad_face = dict(eyes="mad", mouth="mouthMad", fists=True)
    mad = state("CharacterMad", 0.6, "loop", face(**mad_face) + [
        track("Body", "pos", "0:0,0 0.05:-9,0 0.1:9,0 0.15:-9,0 0.2:9,0 0.25:0,0 0.6:0,0"),
        track("Body", "scale", "0:1,1 0.1:1.02,0.99 0.3:1,1"),
        track("Head", "pos", f"0:{fmt(hx)},{fmt(hy)}"),
        track("Head", "rotation", "0:0 0.05:3 0.1:-3 0.15:3 0.2:-3 0.25:0"),
        track("head", "color", "0:#ff9a8cff 0.3:#ffc2b6ff 0.6:#ff9a8cff", "inout"),
    ])
    happy = state("CharacterHappyDeparting", 0.8, "next:CharacterAwayHappy",
                  face(eyes="closed", mouth="mouthHappy") + [
        track("Body", "pos.y", "0:0 0.14:56 0.28:0 0.8:0", "out"),
        track("Body", "pos.x", "0:0 0.28:0 0.8:-820", "in"),
        track("Body", "scale", "0:1,1 0.06:1.05,0.94 0.14:0.97,1.04 0.28:1.04,0.96 0.36:1,1"),
        track("Head", "pos", f"0:{fmt(hx)},{fmt(hy)}"),
        track("Head", "rotation", "0:0 0.14:-5 0.4:3 0.8:0", "inout"),
        track("head", "color", f"0:{WHITE}"),
    ])
    # Quick enough to be gone before the next customer is dressed (0.63 s after leaving).
    mad_out = state("CharacterMadDeparting", 0.6, "next:CharacterAwayMad", face(**mad_face) + [
        track("Body", "pos.x", "0:0 0.6:1100", "in"),
        track("Body", "pos.y", "0:0 0.1:-14 0.2:0 0.3:-14 0.4:0 0.5:-14 0.6:0"),
        track("Body", "scale", "0:1,1"),
        track("Head", "pos", f"0:{fmt(hx)},{fmt(hy)}"),
        track("Head", "rotation", "0:0 0.1:-4 0.2:0 0.3:-4 0.4:0 0.5:-4 0.6:0"),
        track("head", "color", "0:#ff9a8cff"),
    ])
    # Off stage between two customers, until the next one walks in.
    def away(name, length):
        return state(name, length, "next:CharacterIArriving", face() + [
            track("Body", "pos", "0:1100,0"), track("Body", "scale", "0:1,1"),
            track("Head", "pos", f"0:{fmt(hx)},{fmt(hy)}"), track("Head", "rotation", "0:0"),
            track("head", "color", f"0:{WHITE}")])
    # Before the level's first customer: off stage until the start of play calls them in.
    off_stage = state("CharacterOffStage", 0, "hold", face() + [
        track("Body", "pos", "0:1100,0"), track("Body", "scale", "0:1,1"),
        track("Head", "pos", f"0:{fmt(hx)},{fmt(hy)}"), track("Head", "rotation", "0:0"),
        track("head", "color", f"0:{WHITE}")])
    body = "\n".join([idle, arriving, nervous, mad, happy, mad_out, away("CharacterAwayHappy", 0.6),
                      away("CharacterAwayMad", 0.5), off_stage])
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<!-- The customer figure\'s moods. Generated by tools/art/make_art.py. -->\n'
            '<controller name="Customer" default="CharacterIdle">\n' + body + "\n</controller>\n")
