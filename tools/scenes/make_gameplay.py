#!/usr/bin/env python3
"""Writes the kitchen scene, assets/scenes/GamePlay.xml.

Run from anywhere: python3 tools/scenes/make_gameplay.py [--assets ASSETS_DIR]
Standard library only; every run writes the same file. The customer figure comes from
assets/templates/CustomerFigure.xml: its 43 image elements are looked up there so the
appearance component gets their paths in the order it dresses them.

Canvas coordinates: 1080 x 1920, origin at the centre, y up. Top to bottom the screen
is: the header band (coins, goal, clock, pause; 960..780), the restaurant with the
customer behind the serving hatch (780..-20), the table with the tray (-20..-280), the
counter with the 14 ingredient buttons in two rows and the 4 side foods (-420..-960).
"""

import argparse
import os
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

# ---- what the kitchen code relies on ---------------------------------------------------

WORLDS = (1, 2, 3)
DECOR = ("bg", "bg_blur", "restaurant", "tray", "plate", "leg", "table", "poster", "button_bg", "table_tile")
# The figure's image elements, in the order CharacterChanger::FigurePartNames() holds them:
# the art generator's list, which made the figure.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from figure import IMAGE_NAMES as FIGURE_PARTS  # noqa: E402

# The counter's ingredients and side foods and each level's unlock picture.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
from catalogue import Catalogue, world_sprite  # noqa: E402

CATALOGUE = Catalogue()

LOOKS = 21
BOOSTS = (("ui/boost_hints", "Hints", 1000, "ActivateHintPowerUp"),
          ("ui/boost_tipmaster", "Tip Master", 1500, "ActivateTipMasterPowerUp"),
          ("ui/boost_happy", "Happy Time", 800, "ActivateHappyTimePowerUp"))
# The blank picture of an empty order or tray slot. An image without a sprite is drawn as a
# plain rectangle of its colour, so empty slots need a picture that draws nothing.
BLANK = "ui/blank"

CANVAS = "Canvas"
POPUPS = "Canvas/PopUps"
CLOCK = "Canvas/MainMenu/AnimationHolder/LevelTimer"

# ---- look ------------------------------------------------------------------------------

WHITE = "#ffffff"
INK = "#2a1838"          # outline of light text on busy backgrounds
PANEL_TEXT = "#5a3422"   # dark text on the cream panels
LOCKED = "#808080"
MY_GREEN = "#05f874"     # the bars' calm colour
COIN_GOLD = "#ffc83a"    # the coins' own colour: every "+N" of a payment is drawn in it
COIN_DARK = "#9a5800"    # the coins' colour darkened for text on the cream panels


# ---- a small element builder -----------------------------------------------------------

class E:
    def __init__(self, tag, attrs=None, children=None, text=None, comment=None):
        self.tag = tag
        self.attrs = {k.replace("_", "-"): v for k, v in (attrs or {}).items() if v is not None}
        self.children = [c for c in (children or []) if c is not None]
        self.text = text
        self.comment = comment

    def add(self, *children):
        self.children.extend(c for c in children if c is not None)
        return self


def fmt(v):
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, float):
        s = f"{v:.4f}".rstrip("0").rstrip(".")
        return "0" if s == "-0" else s
    if isinstance(v, (tuple, list)):
        return ",".join(fmt(x) for x in v)
    return str(v)


def obj(name, *children, **attrs):
    attrs = {"name": name, **attrs}
    return E("object", attrs, list(children))


def inst(template, name, *children, **attrs):
    return E("instance", {"template": template, "name": name, **attrs}, list(children))


def set_(path, *children, **attrs):
    return E("set", {"path": path, **attrs}, list(children))


def image(sprite=None, **a):
    return E("image", {"sprite": sprite, **a})


def text(value, size=40, color=WHITE, bold=True, outline=INK, outline_width=4, **a):
    if outline is None:
        outline_width = None
    return E("text", {"size": size, "color": color, "bold": bold, "outline": outline,
                      "outline_width": outline_width, **a}, text=value)


def button(*clicks, **a):
    return E("button", a, list(clicks))


def click(op, arg=None, target="LevelGenerator", component="LevelGenerator"):
    return E("click", {"target": target, "component": component, "op": op, "arg": arg})


def menus(op, arg=None):
    """A click on the menu manager of "Canvas"."""
    return click(op, arg, target=CANVAS, component="MenuManager")


def clock(op):
    return click(op, target=CLOCK, component="LevelTimer")


def leave(msg):
    """Leaving the kitchen: "restart", "next" or "home"."""
    return click("StartLoadingSceneFromGameplay", msg)


def animator(controller, **a):
    return E("animator", {"controller": controller, **a})


def component(cls, *fields, **attrs):
    return E("component", {"class": cls, **attrs}, list(fields))


def field(name, items=None, value=None):
    if items is None:
        return E("field", {"name": name, "value": value})
    return E("field", {"name": name}, [E("item", text=i) for i in items])


def comment(s):
    return E(None, comment=s)


def render(e, depth=0):
    pad = "  " * depth
    if e.comment is not None:
        return [f"{pad}<!-- {e.comment} -->"]
    attrs = "".join(f" {k}={quoteattr(fmt(v))}" for k, v in e.attrs.items())
    if e.text is not None and not e.children:
        return [f"{pad}<{e.tag}{attrs}>{escape(e.text)}</{e.tag}>"]
    if not e.children:
        return [f"{pad}<{e.tag}{attrs}/>"]
    lines = [f"{pad}<{e.tag}{attrs}>"]
    for c in e.children:
        lines.extend(render(c, depth + 1))
    lines.append(f"{pad}</{e.tag}>")
    return lines


# ---- shared pieces ---------------------------------------------------------------------

def blocker():
    """A button with no clicks: pointer presses on it go nowhere (backdrops, curtains)."""
    return button(interactable=False, disabled="#ffffffff")


def pill(name, label, sprite="ui/pill", pos=(0, 0), size=(360, 120), clicks=(), label_color=WHITE,
         label_size=48, icon=None, inert=False):
    """A rounded button with its label, and an icon at its left end when given. `inert`: it
    takes no taps until the game makes it tappable, and looks the same meanwhile."""
    outline = INK if label_color == WHITE else None
    if icon is None:
        kids = [obj("Label", text(label, size=label_size, color=label_color, outline=outline), pos=(0, 6),
                    size=(size[0] - 40, size[1] - 30))]
    else:
        h = size[1] - 24
        kids = [obj("Icon", image(icon, preserve_aspect=True), pos=(-size[0] / 2 + 18 + h / 2, 2), size=(h, h)),
                obj("Label", text(label, size=label_size, color=label_color, outline=outline),
                    pos=(h / 2 + 4, 6), size=(size[0] - h - 60, size[1] - 30))]
    press = button(*clicks, interactable=False, disabled="#ffffffff") if inert else button(*clicks)
    return obj(name, image(sprite), press, *kids, pos=pos, size=size)


def panel_frame(name, body_children, size=(900, 1100), pos=(0, 40), active=False, holder_chain=(),
                beside_body=(), controller="PopUp", extra=()):
    """A menu or pop-up: the whole-screen object with the IsOpen animator, a dimming
    backdrop that takes the taps, and AnimationHolder (the part that scales) holding the
    panel "Body". `holder_chain` puts holders between AnimationHolder and Body
    ("WinHolder", "AnimationHolder"); `beside_body` go into the innermost holder after
    Body, in the panel's space."""
    inner = [obj("Body", image("ui/panel"), *body_children, stretch=True), *beside_body]
    for holder in reversed(holder_chain):
        inner = [obj(holder, *inner, stretch=True)]
    return obj(name,
               animator(controller),
               component("Menu"),
               *extra,
               obj("Backdrop", image("ui/backdrop", color="#00000000"), blocker(), stretch=True),
               obj("AnimationHolder", *inner, pos=pos, size=size),
               stretch=True, active=active)


def header(label_name, value, y=475, width=560):
    """The title on the panel's ribbon."""
    return obj("HeaderHolder", obj(label_name, text(value, size=54, best_fit=True, min_size=28, wrap=False), stretch=True),
               pos=(0, y), size=(width, 96))


# The size of the pop-ups' running text, and the least any of their notes is drawn at
# (a best fit stops here).
BODY_TEXT = 32


def panel_text(name, value, pos, size, tsize=40, align=None, color=PANEL_TEXT, bold=True, **a):
    return obj(name, text(value, size=tsize, color=color, bold=bold, outline=None, align=align, **a),
               pos=pos, size=size)


# ---- templates ---------------------------------------------------------------------------

def counter_button_template():
    """One counter button: the frame (décor entry 8) with the shake animator; child 0 the
    button with the food's picture and the hint arrow as its first child; child 1 the lock
    cover. As placed in the scene the button is locked: grey, not tappable, lock on. The
    level set-up turns the ones in play white and takes their locks off."""
    return E("template", {"name": "CounterButton"}, [
        obj("CounterButton",
            image("world1/decor/button_bg"),
            animator("CounterButton"),
            obj("Button",
                image("world1/counter/01", color=LOCKED, preserve_aspect=True),
                button(interactable=False, disabled="#c8c8c8ff", pressed="#d0d0d0ff"),
                obj("HintArrow", image("ui/hint_arrow"), animator("HintArrow"), pos=(0, 92), size=(64, 72),
                    active=False),
                size=(124, 124)),
            obj("Lock", image("ui/lock"), size=(140, 140)),
            size=(140, 140))])


def slot_template():
    """A place on the tray or in the order bubble. The anchors put it in its place (set per
    slot); its own position stays 0,0 so the drop animation is the same for every slot."""
    return E("template", {"name": "Slot"}, [
        obj("Slot", image(BLANK, preserve_aspect=True), size=(100, 100))])


def boost_row_template():
    """A boost of the goal pop-up: child 0 the buy button (grey until the level unlocks
    it), child 1 the price, child 2 the name, child 3 the lock, child 4 the bought mark."""
    return E("template", {"name": "BoostRow"}, [
        obj("BoostRow",
            image(None, color="#b07a4840"),
            obj("BoostButton", image("ui/boost_hints", color=LOCKED), button(interactable=False),
                pos=(-290, 0), size=(120, 120)),
            obj("Price",
                text("1000", size=44, align="right", color=PANEL_TEXT, outline=None),
                obj("Coin", image("ui/coin"), pos=(122, 0), size=(56, 56)),
                pos=(186, 0), size=(180, 70)),
            obj("Name", text("Hints", size=42, align="left", color=LOCKED, outline="#6a4028", outline_width=4),
                pos=(-30, 0), size=(330, 70)),
            obj("Lock", image("ui/lock"), pos=(-290, 0), size=(124, 124)),
            obj("Bought", image("ui/correct"), pos=(-240, -40), size=(64, 64), active=False),
            size=(740, 140))])


def tip_template():
    """A tip on the counter, copied by the kitchen for each happy customer: the root takes
    the tap; child 0 is the animated part with the base coin as its child 0 and the extra
    coins of bigger tips as children 1 to 3."""
    def tips(op):
        return click(op, target=".", component="TipsCollect")
    return E("template", {"name": "Tip"}, [
        obj("Tip",
            component("TipsCollect"),
            button(tips("Collect"), tips("ContinueTutorial")),
            obj("Animated",
                animator("Tips"),
                component("AnimEvents"),
                obj("Base", image("tips/tip1"), pos=(0, -8), size=(62, 62)),
                obj("Extra1", image("tips/tip2"), pos=(-36, -2), size=(70, 70)),
                obj("Extra2", image("tips/tip3"), pos=(36, 2), size=(74, 74)),
                obj("Extra3", image("tips/tip4"), pos=(0, 20), size=(84, 84)),
                size=(124, 110)),
            size=(124, 110))])


# ---- the kitchen -------------------------------------------------------------------------

def figure_paths(assets):
    """Paths of the figure's 43 parts from CharacterHolder ("./..."), read from the template."""
    path = os.path.join(assets, "templates", "CustomerFigure.xml")
    root = ET.parse(path).getroot()
    figure = root.find("object")
    found = {}

    def walk(node, prefix):
        for child in node:
            if child.tag != "object":
                continue
            name = child.get("name")
            p = prefix + "/" + name
            if name in FIGURE_PARTS and name not in found:
                found[name] = p
            walk(child, p)

    walk(figure, "./AnimationHolder")
    missing = [n for n in FIGURE_PARTS if n not in found]
    if missing:
        sys.exit(f"{path}: the figure has no part named {', '.join(missing)}")
    return [found[n] for n in FIGURE_PARTS]


def level_generator():
    def world_lists(n):
        w = f"world{n}"
        names = {1: "One", 2: "Two", 3: "Three"}
        unlocked = [world_sprite(n, CATALOGUE.picture(u)) for u in CATALOGUE.unlocks]
        return [
            field(f"World{names[n]}Sprites", [f"{w}/decor/{d}" for d in DECOR]),
            field(f"IngredientWorld{n}ReferenceSprites", [world_sprite(n, i["order"]) for i in CATALOGUE.ingredients]),
            field(f"IngredientOnTableWorld{n}ReferenceSprites",
                  [world_sprite(n, i["counter"]) for i in CATALOGUE.ingredients]),
            field(f"SideFoodSpritesWorld{n}", [world_sprite(n, f["sprite"]) for f in CATALOGUE.sides]),
            field(f"UnlockedSpritesWorld{n}", unlocked),
        ]

    fields = []
    for n in WORLDS:
        fields.extend(world_lists(n))
    fields += [
        field("IngredientsSprites", [world_sprite(1, i["order"]) for i in CATALOGUE.ingredients]),
        field("SideFoodSprites", [world_sprite(1, f["sprite"]) for f in CATALOGUE.sides]),
        field("empty", value=BLANK),
        field("TipsTemplate", value="Tip"),
    ]
    return obj("LevelGenerator", component("LevelGenerator", *fields), size=(0, 0))


def header_band():
    coins = obj("CoinHolderlHolder",
                animator("CoinHolder"),
                obj("CoinPill", image("ui/pill", color="#2a1838c8"), stretch=True),
                obj("CoinIcon", image("ui/coin"), pos=(-95, 0), size=(84, 84)),
                obj("CoinsText", text("0", size=44, align="left", best_fit=True, min_size=24),
                    pos=(36, 2), size=(146, 70)),
                pos=(-390, 0), size=(270, 92))
    goal = obj("GoalHolder",
               animator("GoalHolder"),
               obj("GoalGlow", image("ui/sparkle", color="#fff3a0"), pos=(-100, 0), size=(150, 150)),
               obj("GoalPill", image("ui/pill", color="#2a1838c8"), stretch=True),
               # Coins against the goal: a target, not a star (stars are what a level wins).
               obj("GoalIcon", image("ui/goal_target"), pos=(-100, 2), size=(86, 86)),
               obj("MainGoalText", text("0/0", size=44, best_fit=True, min_size=24),
                   pos=(36, 8), size=(180, 62)),
               # The score's way to three stars; the small star stands where the first lies
               # (the goal). The kitchen sets the fill and the mark's place.
               obj("GoalBar",
                   obj("GoalBarBG", image(None, color="#1a0c24c0"), stretch=True),
                   obj("GoalBarFill", image(None, color=COIN_GOLD, fill_method="horizontal", fill=0), stretch=True),
                   obj("FirstStarMark", image("ui/star"), anchor=(0.77, 0.5), size=(36, 36)),
                   pos=(36, -31), size=(170, 12)),
               pos=(-90, 0), size=(290, 92))
    pause = obj("ButtonPause", image("ui/pause"),
                button(clock("PauseGame"), menus("ShowPopUpMenu", f"{POPUPS}/PopUpPause"), menus("ChangePopUpType", 2),
                       interactable=False),
                pos=(468, 0), size=(112, 112))
    return obj("HeaderHolder",
               coins, goal, pause,
               pos=(0, 870), size=(1080, 180))


def timer_bar():
    """The level clock's bar and time. It stays reachable when the championship hides the
    clock's holder (the pause still talks to it); there the championship badge covers it."""
    return [obj("LevelTimerBG", image("ui/bar_bg"), pos=(274, 870), size=(228, 44)),
            obj("LevelTimer",
                image("ui/bar_fill", color=MY_GREEN, fill_method="horizontal", fill=1),
                component("LevelTimer", counterTime=60),
                obj("TimerText", text("01:00", size=36, best_fit=True, min_size=20), pos=(6, 2),
                    size=(200, 50)),
                pos=(274, 870), size=(220, 36))]


def level_timer():
    holder = obj("ClockHolder",
                animator("Clock"),
                obj("AnimationHolder",
                    obj("SmokeHolder",
                        obj("SmokeParticleMidle",
                            E("particles", {"shape": "smoke", "sprite": "ui/smoke", "color": "#ffffffc0",
                                            "rate": 14, "lifetime": 0.9, "size": 44, "velocity": (0, 70),
                                            "spread": 30}),
                            size=(60, 30), active=False),
                        pos=(-128, 46), size=(60, 30)),
                    stretch=True),
                obj("IceHolderMainTimer", image("ui/ice", color="#ffffff00"), animator("Ice"), pos=(24, 0), size=(236, 50)),
                obj("ClockIcon", image("ui/clock"), pos=(-118, 4), size=(100, 100)),
                stretch=True)
    # Seconds won or lost float up from under the clock.
    seconds = obj("AddTimeSpot",
                  obj("AddTimeSecHolder", animator("AddTimeSec"),
                      obj("+10", text("+10", size=52, color="#ffed0000", outline="#950000", outline_width=5), size=(200, 70)),
                      size=(200, 70)),
                  pos=(24, -84), size=(200, 70))
    return obj("LevelTimerHolder", holder, seconds, pos=(250, 870), size=(340, 110))


def power_ups():
    def power(name, sprite, lock, x, op):
        return obj(name, image(sprite, color=LOCKED), button(clock(op), interactable=False, disabled="#d0d0d0ff"),
                   obj(lock, image("ui/lock"), pos=(34, -30), size=(56, 56)),
                   pos=(x, 0), size=(112, 112))
    # On a dark pill just under the clock.
    return obj("PowerUpsHolder",
               image("ui/pill", color="#2a1838c8"),
               power("StopTimeImage", "ui/power_freeze", "LockedStopTime", -64, "TimeFreeze"),
               power("AddTimeImage", "ui/power_addtime", "LockedAddTime", 64, "AddTime"),
               pos=(398, 708), size=(272, 120))


def customer():
    """The customer behind the hatch, drawn before the restaurant's frame so the counter
    hides the lower half. The figure itself is "CharacterHolder/AnimationHolder", whose
    animator the kitchen and the patience timer play. It waits off to the side (its
    departure held) until the first customer arrives; the anger smoke rides on its head."""
    smoke = obj("HeadBG",
                obj("ParticlesHolder",
                    *[obj(n, E("particles", {"shape": "smoke", "sprite": "ui/smoke", "color": "#5a4a5ad0",
                                             "rate": 10, "lifetime": 1.1, "size": 80, "velocity": (vx, 90),
                                             "spread": 25}),
                          pos=(x, 70), size=(60, 60), active=False)
                      for n, x, vx in (("SmokeParticleLeft", -150, -30), ("SmokeParticleRight", 150, 30))],
                    stretch=True),
                size=(320, 320))
    # The figure's arrival plays the arrival sound (AnimEvents.CustomerArrivalSound).
    figure = inst("CustomerFigure", "AnimationHolder",
                  animator("Customer", state="CharacterOffStage"),
                  component("AnimEvents"),
                  set_("Body/Head", smoke),
                  scale=0.8)
    return obj("CharacterHolder",
               component("CharacterChanger",
                         field("ListOfCharacters", [f"characters/look{i:02d}" for i in range(LOOKS)]),
                         field("CharacterReferences", FIGURE_REFS)),
               figure,
               pos=(-160, 320), size=(520, 760))


def restaurant():
    # The frame of the serving hatch; the scenery of the background shows through its
    # opening. Its lower 200 px are the front of the customer's counter, its sill the
    # place where tips are left.
    return obj("RestorantHolder",
               image("world1/decor/restaurant"),
               obj("BurgerPosterImage", image("world1/decor/poster"), pos=(-418, -300), size=(116, 152),
                   rotation=3),
               obj("Tips", pos=(-348, -150), size=(200, 120)),
               # A collected tip's "+N" rises from where the tip lay (the kitchen moves it there).
               paid_spot("TipPaidSpot", (-348, -100)),
               pos=(0, 380), size=(1080, 800))


def paid_spot(name, pos):
    """A payment's "+N", in the coins' colour: it rises and fades ("PaidRise")."""
    return obj(name,
               obj("PaidHolder", animator("PaidRise"),
                   obj("Amount", text("+0", size=66, color=COIN_GOLD, outline=INK, outline_width=6), size=(300, 96)),
                   size=(300, 96)),
               pos=pos, size=(300, 96))


def coach_line():
    """One short line over the counter: the tutorial's words beside its arrow, and the
    championship's reminder of where a burger starts. Hidden (scale 0) until the kitchen
    shows it ("CoachLine")."""
    return obj("CoachLine", image("ui/pill", color="#2a1838ee"), animator("CoachLine"),
               obj("Text", text("", size=46, best_fit=True, min_size=30, wrap=False), pos=(0, 4), size=(950, 80)),
               pos=(0, -334), size=(1050, 100))


def order_bubble():
    # A slot dims once its layer or side food is on the tray; after a wrong tap the one
    # that was wanted pulses red ("BubbleSlotWanted").
    burger_slots = [inst("Slot", f"Layer{k + 1:02d}", animator("BubbleSlot"), anchor=(0.5, k / 9), pivot=(0.5, 0.3),
                         size=(204, 48))
                    for k in range(10)]
    side_slots = [inst("Slot", f"Side{i + 1}", animator("BubbleSlot"),
                       anchor=(0.25 + 0.5 * (i % 2), 0.75 - 0.5 * (i // 2)), size=(80, 80)) for i in range(4)]
    timer = obj("CustomerTimer",
                animator("CustomerTimer"),
                obj("CustomerTimerBG", image("ui/bar_bg"), size=(300, 34)),
                obj("CustomerTimerBar", image("ui/bar_fill", color=MY_GREEN, fill_method="horizontal", fill=1),
                    component("CustomerTimer", counterTime=12), size=(292, 26)),
                obj("IceHolderCustomerTimer", image("ui/ice", color="#ffffff00"), animator("Ice"), size=(304, 40)),
                pos=(0, 132), size=(300, 34))
    return obj("OrderBubble",
               image("ui/bubble"),
               timer,
               # The kitchen scales the stack in here to each burger's height.
               obj("MainMealOrder", *burger_slots, pos=(-86, -8), size=(216, 228)),
               obj("SideFoodOrder", *side_slots, pos=(112, -22), size=(164, 164)),
               # Points at what was wanted after a wrong tap; the kitchen puts it beside the slot.
               obj("WantedArrowSpot",
                   obj("Arrow", image("ui/hint_arrow", color="#ff5a4a"), animator("WantedArrow"), rotation=90,
                       size=(50, 58)),
                   pos=(-200, 0), size=(50, 58)),
               pos=(196, 448), size=(420, 360))


def table():
    """The table in front of the hatch: its top (décor entry 6) carries the tray, a row of
    tiles (entry 9) makes its front, two legs stand under it. Eight tiles fill the row;
    the ninth, which only the second and third worlds dress, lies over the first one and
    shows nothing in the first world."""
    tiles = [obj(f"Tile{i}", image("world1/decor/table_tile"), pos=(-472.5 + 135 * i, -70), size=(135, 120))
             for i in range(8)]
    tiles.append(obj("Tile8", image(BLANK), pos=(-472.5, -70), size=(135, 120)))
    legs = [obj("LeftLegImage", image("world1/decor/leg"), pos=(-440, -230), size=(60, 200)),
            obj("RightLegImage", image("world1/decor/leg"), pos=(440, -230), size=(60, 200))]
    return obj("TableHolder", *tiles, *legs,
               obj("TableHolderImage", image("world1/decor/table"), pos=(0, 60), size=(1080, 140)),
               pos=(0, -150), size=(1080, 260))


def counter():
    """The 14 ingredient buttons in two rows of seven, the 4 side foods in a short row."""
    xs = [-444 + 148 * i for i in range(7)]

    def counter_button(template_name, name, sprite, op, arg, x, y):
        return inst(template_name, name,
                    set_("Button", image(sprite), button(click(op, arg))),
                    pos=(x, y))

    ingredients = [counter_button("CounterButton", f"Ingredient{k + 1:02d}", f"world1/counter/{k + 1:02d}",
                                  "ClickedIngredient", k + 1, xs[k % 7], 75 if k < 7 else -75)
                   for k in range(14)]
    sides = [counter_button("CounterButton", f"SideFood{i + 1}", f"world1/side/{i + 1}",
                            "ClickedSideFood", i, -222 + 148 * i, 0)
             for i in range(4)]
    return [
        obj("CounterBG", image(None, color="#1a0c24e8"), pos=(0, -690), size=(1080, 540),
            ).add(obj("CounterEdge", image(None, color="#fff4dc40"), pos=(0, 266), size=(1080, 8))),
        obj("IngredientsHolder", *ingredients, pos=(0, -585), size=(1080, 300)),
        obj("SideFoodsHolder", *sides, pos=(0, -818), size=(600, 140)),
    ]


def tray():
    burger_slots = [inst("Slot", f"Layer{k + 1:02d}", animator("TraySlot"), anchor=(0.5, k / 9), pivot=(0.5, 0.3),
                         size=(248, 58)) for k in range(10)]
    side_slots = [inst("Slot", f"Side{i + 1}", animator("TraySlot"),
                       anchor=(0.25 + 0.5 * (i % 2), 1.0 if i < 2 else 0.0), pivot=(0.5, 0.12), size=(104, 104))
                  for i in range(4)]
    holder = obj("FoodDeliveryHolder",
                 animator("Tray"),
                 obj("Tray", image("world1/decor/tray"), size=(640, 136)),
                 obj("Plate", image("world1/decor/plate"), animator("Plate"), pos=(-110, 14), size=(350, 76)),
                 obj("DeliveryHolder", *burger_slots, pos=(-110, 168), size=(248, 284)),
                 obj("DeliverySideFoodHolder", *side_slots, pos=(190, 44), size=(210, 58)),
                 obj("CorrectHolder",
                     animator("Correct"),
                     obj("Burst", image("ui/sparkle", color="#fff6b0"), size=(320, 320)),
                     obj("Mark", image("ui/correct"), size=(180, 180)),
                     pos=(40, 170), size=(200, 200)),
                 size=(640, 136))
    # The tray rests on the table TRAY_RISE above this spot (the Tray animator's resting
    # place), and the championship holds it still at (-190, 236) from here: on the same
    # table, to the left of the board, clear of the hatch's sill and its poster.
    return obj("TraySpot", holder, pos=(0, -84 - TRAY_RISE), size=(640, 136))


# How far above its spot the tray rests (the y of every key of assets/animations/Tray.xml).
TRAY_RISE = 236


def championship():
    """Only the championship keeps this; the level modes switch it off at set-up. Its
    board covers the order bubble (there are no orders) and holds the submit and undo
    buttons; its badge covers the clock in the header."""
    board = obj("ChampionshipBoard",
                image("ui/bubble"),
                obj("Note", text("Build your own burger!", size=BODY_TEXT, color=PANEL_TEXT, outline=None,
                                 best_fit=True, min_size=BODY_TEXT), pos=(0, 124), size=(380, 96)),
                obj("SubmitHolder", animator("Submit"),
                    pill("ButtonSubmit", "SUBMIT", sprite="ui/pill_green", size=(300, 100), label_size=42,
                         clicks=(click("SubmitMeal"),), icon="ui/cloche"),
                    pos=(0, 24), size=(300, 100)),
                pill("ButtonUndo", "UNDO", sprite="ui/pill", size=(260, 90), label_color=PANEL_TEXT,
                     label_size=38, pos=(0, -86), clicks=(click("UndoMeal"),), icon="ui/undo"),
                pos=(196, 448), size=(420, 360))
    return obj("ChampionshipHolder",
               obj("ChampionshipBadge", image("ui/pill", color="#2a1838f0"),
                   obj("Label", text("CHEF CHAMPIONSHIP", size=38, best_fit=True, min_size=20), size=(460, 70)),
                   pos=(120, 870), size=(570, 96)),
               board,
               obj("TrayHolder",
                   # The championship tray is the kitchen's own tray, held still; this plate
                   # only answers the first layer with its bounce.
                   obj("Plate", image("world1/decor/plate", enabled=False), animator("Plate"), size=(350, 76)),
                   pos=(-300, 166), size=(350, 76)),
               stretch=True)


def reference_marks():
    # Where the kitchen reads its right and wrong marks from; never drawn here.
    return obj("ReferenceImage",
               obj("CorrectImage", image("ui/correct", enabled=False), size=(10, 10)),
               obj("IncorrectImage", image("ui/wrong", enabled=False), size=(10, 10)),
               size=(10, 10))


# ---- pop-ups -----------------------------------------------------------------------------

def popup_goal():
    rows = [inst("BoostRow", f"Boost{b + 1}",
                 set_("BoostButton", image(sprite), button(click(op))),
                 set_("Price", E("text", text=str(price))),
                 set_("Name", E("text", text=label)),
                 pos=(0, 150 - 150 * b))
            for b, (sprite, label, price, op) in enumerate(BOOSTS)]
    content = obj("ContentHolder",
                  panel_text("GoalCaption", "Earn this many coins:", (0, 350), (760, 60), tsize=38),
                  obj("GoalCoin", image("ui/coin"), pos=(-96, 262), size=(88, 88)),
                  obj("StartGoalText", text("0", size=72, align="left"), pos=(70, 266), size=(220, 96)),
                  panel_text("BoostsCaption", "Boosts for this level", (0, 166), (760, 56), tsize=34,
                             color="#8a5a3a"),
                  obj("PowerslHolder", *rows, pos=(0, -90), size=(760, 450)),
                  obj("CoinsHolder", animator("CoinHolder"),
                      panel_text("CoinsCaption", "Your coins:", (-96, 0), (300, 60), tsize=34, align="right"),
                      obj("CoinsIcon", image("ui/coin"), pos=(88, 0), size=(60, 60)),
                      obj("NumberOfCoinsGoal", text("0", size=40, align="left", color=PANEL_TEXT, outline=None),
                          pos=(220, 0), size=(200, 60)),
                      pos=(0, -368), size=(700, 70)),
                  pos=(0, -10), size=(820, 860))
    # PLAY is inert until the level's set-up has run (LevelGenerator makes it tappable).
    play = pill("ButtonPlay", "PLAY", sprite="ui/pill_green", pos=(0, -596), size=(380, 126), label_size=54,
                inert=True, clicks=(click("StartGameChange"), click("StartGame"),
                        menus("ClosePopUpMenu", f"{POPUPS}/PopUpGoal"), menus("ChangePopUpType", 1)))
    # Active but closed from the start: the level set-up fills its labels before the
    # start pop-up opens it.
    return panel_frame("PopUpGoal",
                       [header("TextHeaderGoalLevel", "LEVEL 1"), content, goal_video_offer(), play],
                       active=True)


def popup_unlocked():
    content = obj("ContentHolder",
                  obj("ItemBG", image("ui/sparkle", color="#ffe98a"),
                      obj("Item", image("world1/side/1", preserve_aspect=True), size=(210, 210)),
                      pos=(0, 150), size=(330, 330)),
                  obj("TextBG", image(None, color="#b07a481a"),
                      obj("TextMessage", text("", size=36, color=PANEL_TEXT, outline=None, best_fit=True,
                                              min_size=22), pos=(0, 0), size=(600, 200)),
                      pos=(0, -150), size=(640, 230)),
                  pos=(0, -20), size=(700, 720))
    ok = pill("ButtonContinue", "GREAT!", sprite="ui/pill_green", pos=(0, -430), size=(340, 116),
              clicks=(menus("ClosePopUpMenu", f"{POPUPS}/PopUpUnlocked"), menus("ShowPopUpMenu", f"{POPUPS}/PopUpGoal")))
    return panel_frame("PopUpUnlocked", [header("TextHeader", "NEW!", y=375, width=440), content, ok],
                       size=(720, 880))


def popup_message():
    content = obj("ContentHolder",
                  obj("TextBG", image(None, color="#b07a481a"),
                      obj("TextMessage", text("", size=38, color=PANEL_TEXT, outline=None, best_fit=True,
                                              min_size=22), size=(560, 300)),
                      pos=(0, 0), size=(600, 340)),
                  pos=(0, 10), size=(640, 500))
    # The start pop-up of Time Attack and the championship: its OK starts play, and like
    # PLAY it is inert until the level's set-up has run.
    ok = pill("ButtonOk", "OK", sprite="ui/pill_green", pos=(0, -330), size=(300, 110), inert=True,
              clicks=(click("StartGameChange"), click("StartGame"),
                      menus("ClosePopUpMenu", f"{POPUPS}/PopUpMessage"), menus("ChangePopUpType", 1)))
    # The notice that progress cannot be saved: its OK only closes it.
    close = pill("ButtonClose", "OK", sprite="ui/pill_green", pos=(0, -330), size=(300, 110),
                 clicks=(menus("CloseNotice"),))
    close.attrs["active"] = "0"
    return panel_frame("PopUpMessage", [header("TextHeader", "", y=290, width=360), content, ok, close],
                       size=(600, 720))


def popup_pause():
    """The pause pop-up: resume, the shop, restart and home, and the sound settings below
    them. The buttons stand PAUSE_GAP apart, so a slip of the finger lands on the panel,
    and the shop stands between RESUME and RESTART: the tap that goes on never sits next
    to the one that throws the run away."""
    step = PAUSE_BUTTON[1] + PAUSE_GAP
    rows = [("ButtonResume", "RESUME"), ("ButtonShop", "SHOP"), ("ButtonRestart", "RESTART"), ("ButtonHome", "HOME")]
    ys = {name: step * (1.5 - i) for i, (name, _) in enumerate(rows)}
    content = obj("ContentHolder",
                  pill("ButtonResume", "RESUME", sprite="ui/pill_green", pos=(0, ys["ButtonResume"]), size=PAUSE_BUTTON,
                       clicks=(menus("ClosePopUpMenu", f"{POPUPS}/PopUpPause"), clock("SetGameActive"),
                               menus("ChangePopUpType", 1))),
                  # The level stays paused while the shop is open; the shop's CLOSE resumes it.
                  pill("ButtonShop", "SHOP", pos=(0, ys["ButtonShop"]), size=PAUSE_BUTTON, label_color=PANEL_TEXT,
                       clicks=(menus("ClosePopUpMenu", f"{POPUPS}/PopUpPause"), menus("ShowPopUpMenu", SHOP),
                               menus("ChangePopUpType", KITCHEN_SHOP_OPEN))),
                  pill("ButtonRestart", "RESTART", pos=(0, ys["ButtonRestart"]), size=PAUSE_BUTTON,
                       label_color=PANEL_TEXT, clicks=(leave("restart"),)),
                  pill("ButtonHome", "HOME", pos=(0, ys["ButtonHome"]), size=PAUSE_BUTTON, label_color=PANEL_TEXT,
                       clicks=(leave("home"),)),
                  pos=(0, 76), size=(600, 4 * step))
    return panel_frame("PopUpPause", [header("TextHeader", "PAUSED", y=438, width=360), content, sound_settings()],
                       size=(600, 1020))


# The pause pop-up's buttons and the empty panel between them (canvas units).
PAUSE_BUTTON = (400, 104)
PAUSE_GAP = 30


SETTINGS = f"{POPUPS}/PopUpPause/AnimationHolder/Body/SettingsHolder"


def sound_settings():
    """The effects and music toggles. Each toggle's off-marker ("SoundOnOff",
    "MusicOnOff") is a red cross on its outer upper corner, away from the "Sound" caption
    between the toggles and clear of the label, hidden here; SoundSettings shows it while
    that channel is off, and the tick under it ("SoundOnTick", "MusicOnTick") while it
    is on. The panel's component starts when the pause pop-up first opens."""
    def toggle(name, label, marker, op, x):
        outer = -1 if x < 0 else 1
        return pill(name, label, pos=(x, -30), size=(250, 110), label_color=PANEL_TEXT, label_size=36,
                    clicks=(click(op, target=SETTINGS, component="SoundSettings"),)).add(
            obj(marker.replace("OnOff", "OnTick"), image("ui/correct", enabled=False), pos=(outer * 122, 48),
                size=(56, 56)),
            obj(marker, image("ui/wrong", enabled=False), pos=(outer * 122, 48), size=(56, 56)))
    return obj("SettingsHolder",
               component("SoundSettings"),
               obj("Rule", image(None, color="#b07a4860"), pos=(0, 78), size=(500, 4)),
               panel_text("Caption", "Sound", (0, 40), (240, 50), tsize=32, color="#8a5a3a"),
               toggle("ButtonSound", "EFFECTS", "SoundOnOff", "SoundOnOff", -135),
               toggle("ButtonMusic", "MUSIC", "MusicOnOff", "MusicOnOff", 135),
               pos=(0, -310), size=(560, 200))


# ---- the championship pop-up -------------------------------------------------------------

CHAMP = f"{POPUPS}/ChefChampionshipMenu"
# The podium, left to right: second, first, third. (place, x, block height, tint)
PODIUM = ((2, -285, 170, "#d4dde8"), (1, 0, 240, "#ffd45a"), (3, 285, 120, "#e0a070"))
PLACE_NAMES = {1: "FirstPlaceHolder", 2: "SecondPlaceHolder", 3: "ThirdPlaceHolder"}
PODIUM_FLOOR = -420


def video_offer():
    """The rewarded-video offer shown after a submission when a video is ready: the watch
    button asks the ads manager (through the menu manager) and the decline button sends
    the burger to the judges. Its panel leaves with "WatchVideoDeparting"."""
    panel = obj("Panel",
                image("ui/panel"),
                header("TextHeader", "BETTER ODDS?", y=330, width=480),
                obj("Clapper", image("ui/clapper"), pos=(0, 140), size=(230, 230)),
                panel_text("TextMessage", "Watch a short video and the judges favour this burger: 85% for first "
                           "place instead of 60%. No, thanks: the usual odds.", (0, -60), (660, 170), tsize=36,
                           best_fit=True, min_size=22),
                pill("ButtonWatch", "WATCH", sprite="ui/pill_green", pos=(0, -210), size=(420, 116),
                     clicks=(menus("ShowVideoReward", 0),), icon="ui/clapper"),
                pill("ButtonNoThanks", "NO, THANKS", pos=(0, -330), size=(360, 92), label_color=PANEL_TEXT,
                     label_size=36, clicks=(click("CloseWatchVideoReview"),)),
                size=(780, 780))
    return obj("WatchVideoHolder", animator("WatchVideo"), panel, stretch=True, active=False)


def judges():
    """Three judges think it over with a drum roll; the departing animation calls the
    leaderboard in (ChampionshipLeaderboard, on the AnimEvents of this object)."""
    faces = [obj(f"Judge{i + 1}", image(f"ui/judge{i + 1}", preserve_aspect=True), pos=(x, 30), size=(230, 270))
             for i, x in enumerate((-240, 0, 240))]
    panel = obj("Panel",
                image("ui/panel"),
                header("TextHeader", "THE JUDGES ARE TASTING", y=300, width=490),
                obj("Judges", *faces, stretch=True),
                obj("Desk", image("ui/judges_desk"), pos=(0, -150), size=(720, 120)),
                obj("Drum", image("ui/drum"), pos=(-140, -262), size=(150, 120)),
                panel_text("Thinking", "Hmm...", (90, -262), (260, 70), tsize=46),
                size=(800, 700))
    return obj("WaitingForJudgesHolder", animator("WaitingForJudges"), component("AnimEvents"), panel,
               stretch=True, active=False)


def podium_place(place, x, height, tint):
    top = PODIUM_FLOOR + height
    burger = [inst("Slot", f"Layer{k + 1:02d}", anchor=(0.5, k / 9), pivot=(0.5, 0.3), size=(180, 44))
              for k in range(10)]
    sides = [inst("Slot", f"Side{i + 1}", anchor=(0.125 + 0.25 * i, 0.5), size=(54, 54)) for i in range(4)]
    return obj(PLACE_NAMES[place],
               obj("Block", image("ui/podium", color=tint), pos=(0, -height / 2), size=(250, height)),
               obj("Rank", text(str(place), size=64, color=WHITE, outline="#5a3422", outline_width=5),
                   pos=(0, -height + 44), size=(100, 70)),
               obj("FoodHolder",
                   obj("DeliveryHolderPlace", *burger, pos=(0, 128), size=(180, 230)),
                   obj("DeliverySideFoodHolderPlace", *sides, pos=(0, -46), size=(232, 60)),
                   stretch=True),
               obj("NamePlate", image("ui/pill", color="#2a1838e6"),
                   obj(f"Name{place}", text("", size=38, best_fit=True, min_size=22, outline=INK, outline_width=4),
                       pos=(0, 3), size=(220, 52)),
                   pos=(0, 300), size=(250, 66)),
               pos=(x, top), size=(260, 20))


def leaderboard():
    """The podium of three places, each with its burger of up to 10 layers, its 4 side
    foods and its chef's name. It is active from the start (the submission finds its
    places and names among active objects) and hidden until it arrives."""
    places = [podium_place(*p) for p in PODIUM]
    prize = obj("PrizeHolder",
                panel_text("Caption", "Your prize", (-150, 0), (260, 60), tsize=38, align="right"),
                obj("Coin", image("ui/coin"), pos=(30, 0), size=(86, 86)),
                obj("PrizeText", text("+0", size=58, align="left"), pos=(180, 2), size=(220, 80)),
                pos=(0, 360), size=(700, 100))
    home = pill("ButtonHome", "HOME", sprite="ui/pill_green", pos=(0, -520), size=(360, 112), clicks=(leave("home"),))
    floor = obj("Floor", image(None, color="#5a3422"), pos=(0, PODIUM_FLOOR - 6), size=(860, 12))
    return obj("ChampionshipLeaderBoard", animator("Leaderboard"),
               obj("Panel", image("ui/panel"), stretch=True),
               header("TextHeader", "LEADERBOARD", y=560, width=560),
               prize, floor, *places, home,
               stretch=True)


def championship_menu():
    """The championship pop-up: the video offer, the judges and the leaderboard share its
    holder; the submission opens it with one of the first two."""
    return obj("ChefChampionshipMenu",
               animator("PopUp"),
               component("Menu"),
               obj("Backdrop", image("ui/backdrop", color="#00000000"), blocker(), stretch=True),
               obj("AnimationHolder", video_offer(), judges(), leaderboard(), pos=(0, 20), size=(900, 1240)),
               stretch=True, active=False)


# ---- the in-game shop ------------------------------------------------------------------------

SHOP = f"{POPUPS}/ShopHolder"
# The menu manager's back-key state while the shop opened from the pause is up.
KITCHEN_SHOP_OPEN = 11


def shop_item(name, icon, title, note, op, y):
    """An upgrade as the Shop component finds it: the button `name` holding a part of the
    same name with "Body", "Icon" and "Price"."""
    return obj(name,
               button(click(op, target=SHOP, component="Shop")),
               obj(name,
                   obj("Body", image("menus/shop_item"), stretch=True),
                   obj("Icon", image(icon, preserve_aspect=True), pos=(-290, 0), size=(120, 120)),
                   panel_text("Name", title, (-40, 48), (360, 56), tsize=40, align="left"),
                   # Two lines at the body size, never smaller.
                   panel_text("Info", note, (-40, -26), (360, 88), tsize=BODY_TEXT, align="left", color="#8a5a3a",
                              bold=False, best_fit=True, min_size=BODY_TEXT),
                   obj("Coin", image("ui/coin"), pos=(270, 36), size=(52, 52)),
                   panel_text("Price", "0", (270, -26), (170, 52), tsize=38, best_fit=True, min_size=28),
                   stretch=True),
               pos=(0, y), size=(740, 200))


def shop():
    """The in-game shop: the same upgrades as the main menu's shop, bought with coins the
    same way (the Shop component). The back key re-opens it after the championship's start
    message; the pause pop-up has a button for it."""
    part = obj("ShopPartHolder",
               obj("CoinsHolder", animator("CoinHolder"),
                   panel_text("CoinsCaption", "Your coins:", (-96, 0), (300, 60), tsize=34, align="right"),
                   obj("CoinsIcon", image("ui/coin"), pos=(88, 0), size=(60, 60)),
                   obj("CoinShopText", text("0", size=40, align="left", color=PANEL_TEXT, outline=None),
                       pos=(220, 0), size=(200, 60)),
                   pos=(0, 250), size=(700, 70)),
               obj("BGShopContent",
                   shop_item("RemoveAdsButton", "menus/no_ads", "Remove ads", "No ad card when the main menu opens",
                             "BuyRemoveAds", 96),
                   shop_item("DoubleCoinsButton", "menus/double_coins", "Double coins", "Meals and tips pay twice",
                             "BuyDoubleCoins", -124),
                   stretch=True),
               pos=(0, 0), size=(780, 640))
    close = pill("ButtonClose", "CLOSE", pos=(0, -380), size=(320, 106), label_color=PANEL_TEXT,
                 clicks=(menus("ClosePopUpMenu", SHOP), clock("SetGameActive"), menus("ChangePopUpType", 1)))
    frame = panel_frame("ShopHolder", [header("TextHeader", "SHOP", y=440, width=440), close],
                        size=(820, 1000), beside_body=(part,))
    frame.children.insert(0, component("Shop"))
    return frame


def goal_video_offer():
    """The extra-time offer of the goal pop-up: hidden until the ads manager has a video."""
    return obj("WatchVideoHolder",
               image(None, color="#3aa8ec30"),
               obj("Clapper", image("ui/clapper"), pos=(-322, 0), size=(72, 72)),
               panel_text("Note", "Watch a video: 75 seconds for this level", (-52, 0), (440, 84), tsize=BODY_TEXT,
                          align="left", best_fit=True, min_size=BODY_TEXT),
               pill("ButtonWatch", "WATCH", sprite="ui/pill_green", pos=(272, 0), size=(176, 78), label_size=34,
                    clicks=(menus("ShowVideoReward", 0),)),
               pos=(0, -466), size=(740, 90), active=False)


def fps_label():
    """The frame rate in the top left corner, over everything; drawn only when the game
    is asked to show it (the class-level FPS_Counter.show)."""
    return obj("FPSCounter",
               text("", size=28, align="left", best_fit=False, outline=INK, outline_width=3),
               component("FPS_Counter"),
               anchor=(0, 1), pivot=(0, 1), pos=(14, -4), size=(220, 40))


def results(prefix, label_color=PANEL_TEXT):
    def row(name, label, y):
        return obj(f"{name}Row",
                   panel_text("Label", label, (-130, 0), (300, 60), tsize=38, align="left", color=label_color),
                   panel_text(f"{name}{prefix}Text", "0", (170, 0), (260, 60), tsize=40, align="right"),
                   pos=(0, y), size=(600, 64))
    return obj("ResultsHolder",
               row("IngredientsScore", "Meals", 70),
               row("TipsScore", "Tips", 0),
               obj("GoalFinalRow",
                   panel_text("Label", "Goal", (-130, 0), (300, 60), tsize=38, align="left"),
                   obj(f"GoalFinal{prefix}Text", text("0/0", size=42, color=WHITE, align="right"),
                       pos=(170, 0), size=(260, 64)),
                   pos=(0, -80), size=(600, 70)),
               # Shown only when Double coins paid twice what the rows above add up to.
               obj("DoubledRow",
                   panel_text("Label", "Coins paid", (-130, 0), (300, 60), tsize=38, align="left"),
                   obj(f"Doubled{prefix}Text", text("x2", size=40, color=COIN_DARK, outline=None, align="right",
                                                     best_fit=True, min_size=22, wrap=False),
                       pos=(150, 0), size=(300, 60)),
                   pos=(0, -150), size=(600, 64), active=False),
               pos=(0, -40), size=(600, 260))


def win_menu():
    # The end of a level switches off the holders of the stars not won; their empty
    # places stay.
    places = ((1, -170, -10, 150), (2, 0, 20, 180), (3, 170, -10, 150))
    stars = obj("StarsHolder",
                *[obj(f"StarEmpty{i}", image("ui/star_empty"), pos=(x, y), size=(s, s)) for i, x, y, s in places],
                *[obj(f"Star{i}Holder", obj("Star", image("ui/star"), stretch=True), pos=(x, y), size=(s, s))
                  for i, x, y, s in places],
                pos=(0, 250), size=(540, 200))
    sparkles = obj("SparklesMain",
                   E("particles", {"shape": "sparkle", "sprite": "ui/sparkle", "color": "#fff3a0",
                                   "rate": 18, "lifetime": 1.2, "size": 40, "velocity": (0, 40), "spread": 120}),
                   pos=(0, 250), size=(600, 240), active=False)
    # HOME goes back to the main menu. After the last level of a world no level follows:
    # the end of the level hides NEXT and the shadow under AGAIN, moves AGAIN to NEXT's
    # place and HOME to AGAIN's.
    home = pill("ButtonHome", "HOME", pos=(-270, 0), size=(190, 116), label_color=PANEL_TEXT, label_size=38,
                clicks=(leave("home"),))
    buttons = obj("ButtonsHolder",
                  pill("ButtonNext", "NEXT", sprite="ui/pill_green", pos=(200, 0), size=(290, 116),
                       clicks=(leave("next"),)),
                  obj("ButtonRestartBG", image("ui/pill", color="#5a342240"), pos=(-60, -8), size=(208, 120)),
                  pill("ButtonRestart", "AGAIN", pos=(-60, 0), size=(200, 116), label_color=PANEL_TEXT,
                       label_size=38, clicks=(leave("restart"),)),
                  home,
                  pos=(0, -440), size=(760, 130))
    # Its opening animation ends with the win sparkles (AnimEvents.WinSparkles).
    # How far the score went past the goal.
    above = panel_text("AboveGoalText", "", (0, 106), (640, 56), tsize=36, color="#3a8a2a", best_fit=True,
                       min_size=24)
    return panel_frame("WinMenu", [header("TextHeader", "WELL DONE!")],
                       holder_chain=("WinHolder", "AnimationHolder"),
                       beside_body=(stars, sparkles, above, results("Win"), buttons),
                       controller="WinMenu", extra=(component("AnimEvents"),))


def lose_menu():
    buttons = obj("ButtonsHolder",
                  pill("ButtonRestart", "TRY AGAIN", sprite="ui/pill_green", pos=(110, 0), size=(340, 116),
                       label_size=42, clicks=(leave("restart"),)),
                  pill("ButtonHome", "HOME", pos=(-200, 0), size=(200, 116), label_color=PANEL_TEXT, label_size=38,
                       clicks=(leave("home"),)),
                  pos=(0, -440), size=(700, 130))
    face = obj("LoseIcon", image("ui/wrong"), pos=(0, 250), size=(170, 170))
    return panel_frame("LoseMenu", [header("TextHeader", "TIME'S UP")],
                       holder_chain=("LoseHolder", "AnimationHolder"),
                       beside_body=(face, results("Lose"), buttons))


def time_attack_menu():
    buttons = obj("ButtonsHolder",
                  pill("ButtonRestart", "AGAIN", sprite="ui/pill_green", pos=(110, 0), size=(320, 116),
                       clicks=(leave("restart"),)),
                  pill("ButtonHome", "HOME", pos=(-200, 0), size=(200, 116), label_color=PANEL_TEXT, label_size=38,
                       clicks=(leave("home"),)),
                  pos=(0, -440), size=(700, 130))
    result = obj("ResultHolder",
                 panel_text("Caption", "Meals served for", (0, 120), (600, 60), tsize=40),
                 obj("Coin", image("ui/coin"), pos=(-110, 0), size=(110, 110)),
                 obj("TimeAttackFinalText", text("0", size=84, align="left"), pos=(90, 0), size=(260, 120)),
                 # Shown only when Double coins paid twice the meals.
                 obj("DoubledTimeAttackText", text("", size=40, color=COIN_DARK, outline=None),
                     pos=(0, -110), size=(600, 60), active=False),
                 pos=(0, 80), size=(600, 300))
    return panel_frame("TimeAttackEndMenu", [header("TextHeader", "TIME ATTACK"), result, buttons])


def loading():
    def half(name, x, edge_x):
        return obj(name, image(None, color="#2a1838"), blocker(),
                   obj("Edge", image(None, color="#ff5d5d"), pos=(edge_x, 0), size=(14, 1920)),
                   pos=(x, 0), size=(540, 1920))
    curtain = obj("Curtain",
                  half("Left", -270, 263), half("Right", 270, -263),
                  obj("Logo", image("ui/logo"),
                      obj("Title", text("STACKHOUSE", size=46, best_fit=True, min_size=24), pos=(0, -170),
                          size=(380, 64)),
                      size=(560, 560)),
                  stretch=True)
    # AnimEvents takes the curtain's events and, as it starts, shows the level's start pop-up.
    return obj("LoadingHolder",
               animator("Overlay"),
               component("Menu"),
               obj("LoadingHolder",
                   obj("AnimationHolder", animator("LoadingCurtain"), component("AnimEvents"), curtain, stretch=True),
                   stretch=True),
               stretch=True)


# ---- the scene ---------------------------------------------------------------------------

def scene():
    kitchen = obj("AnimationHolder",
                  obj("BG", image("world1/decor/bg"),
                      # The top of the blurred background, under the header band.
                      obj("BGBlur", image("world1/decor/bg_blur", fill_method="vertical", fill_origin=1,
                                          fill=180 / 1920), stretch=True),
                      obj("HeaderShade", image(None, color="#1a0c2440"), pos=(0, 870), size=(1080, 180)),
                      obj("HeaderEdge", image(None, color="#1a0c2470"), pos=(0, 782), size=(1080, 4)),
                      stretch=True),
                  customer(),
                  restaurant(),
                  order_bubble(),
                  # The tips tutorial's note sits on the counter's front just under the
                  # first tip's place, clear of the arrow that bobs above the tip.
                  obj("TipsTutorialHolder", image("ui/pill", color="#2a1838e6"), animator("TipsTutorial"),
                      obj("Note", text("Tap the tip to take it!", size=34, best_fit=True, min_size=20),
                          pos=(0, 4), size=(380, 70)),
                      pos=(-150, 158), size=(430, 92), scale=0),
                  table(),
                  *counter(),
                  tray(),
                  coach_line(),
                  # A served order's "+N" rises from the customer.
                  paid_spot("OrderPaidSpot", (-160, 600)),
                  *timer_bar(),
                  championship(),
                  reference_marks(),
                  # A cold tint over the kitchen while time stands still; it takes no taps.
                  obj("IceHolderBg", image(None, color="#bfeaff00"), animator("IceScreen"), stretch=True),
                  header_band(),
                  level_timer(),
                  power_ups(),
                  stretch=True)
    popups = obj("PopUps",
                 popup_goal(), popup_unlocked(), popup_message(), popup_pause(),
                 win_menu(), lose_menu(), time_attack_menu(), championship_menu(), shop(), loading(),
                 stretch=True)
    root = E("scene", {"name": "GamePlay"}, [
        counter_button_template(), slot_template(), boost_row_template(), tip_template(),
        comment("The game state must exist before the kitchen is created: the first object."),
        obj("GameServicesLoader", component("GameServicesLoader"), size=(0, 0)),
        level_generator(),
        obj("Canvas", component("MenuManager"), obj("MainMenu", kitchen, stretch=True), popups, fps_label(),
            stretch=True),
    ])
    return root


FIGURE_REFS = []


def main():
    global FIGURE_REFS
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--assets", default=ASSETS)
    args = ap.parse_args()
    FIGURE_REFS = figure_paths(args.assets)
    lines = ["<!-- Written by tools/scenes/make_gameplay.py; change that script, not this file. -->"]
    lines += render(scene())
    out = os.path.join(args.assets, "scenes", "GamePlay.xml")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
