"""Reads assets/resources/Catalogue/Catalogue.xml: the counter's ingredients and side foods
and what each level brings. The level table generator takes its unlocks from here (the game
reads the same file for the counter's pictures and keys), so an item is named, pictured and
placed in one place."""
import os
import xml.etree.ElementTree as ET

PATH = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "resources",
                                     "Catalogue", "Catalogue.xml"))


class Catalogue:
    def __init__(self, path=PATH):
        root = ET.parse(path).getroot()
        self.ingredients = sorted(({"id": int(e.get("id")), "name": e.get("name"), "slot": int(e.get("slot")),
                                    "key": e.get("key"), "order": e.get("order"), "counter": e.get("counter")}
                                   for e in root.iter("ingredient")), key=lambda i: i["id"])
        self.sides = sorted(({"id": int(e.get("id")), "name": e.get("name"), "slot": int(e.get("slot")),
                              "key": e.get("key"), "sprite": e.get("sprite")}
                             for e in root.iter("side")), key=lambda s: s["id"])
        self.unlocks = []
        for e in root.iter("unlock"):
            kind, item = e.get("kind"), e.get("item")
            if kind in ("ingredient", "side"):
                item = int(item)
            self.unlocks.append({"level": int(e.get("level")), "kind": kind, "item": item,
                                 "picture": e.get("picture")})
        self.unlocks.sort(key=lambda u: u["level"])
        for i, ing in enumerate(self.ingredients, 1):
            if ing["id"] != i:
                raise SystemExit(f"{path}: ingredient ids must run 1..{len(self.ingredients)}, found {ing['id']}")
        for i, side in enumerate(self.sides, 1):
            if side["id"] != i:
                raise SystemExit(f"{path}: side food ids must run 1..{len(self.sides)}, found {side['id']}")

    def ingredient(self, n):
        return self.ingredients[n - 1]

    def side(self, n):
        return self.sides[n - 1]

    def picture(self, unlock):
        """The unlock pop-up's picture, within a world's folder or "@name" for ui/name: an
        ingredient shows its counter picture, a side food its own, a boost or power-up the
        picture the catalogue names."""
        if unlock["kind"] == "ingredient":
            return self.ingredient(unlock["item"])["counter"]
        if unlock["kind"] == "side":
            return self.side(unlock["item"])["sprite"]
        return unlock["picture"]

    def name(self, unlock):
        if unlock["kind"] == "ingredient":
            return self.ingredient(unlock["item"])["name"]
        if unlock["kind"] == "side":
            return self.side(unlock["item"])["name"]
        return unlock["item"]

