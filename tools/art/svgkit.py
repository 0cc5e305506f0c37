"""Small helpers for writing flat SVG sprites that SDL2_image's nanosvg can read.

Only plain shapes, groups, transforms and linear/radial gradients are used: no CSS,
filters, masks, clip paths or text.
"""

import math


def fmt(v):
    """A number as short SVG text."""
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def attrs(d):
    out = []
    for k, v in d.items():
        if v is None:
            continue
        out.append(f'{k.replace("_", "-")}="{fmt(v)}"')
    return " ".join(out)


def el(tag, **a):
    return f"<{tag} {attrs(a)}/>"


def mix(c1, c2, t):
    """Blend two #rrggbb colours; t=0 gives c1."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def darker(c, t=0.25):
    return mix(c, "#000000", t)


def lighter(c, t=0.3):
    return mix(c, "#ffffff", t)


class Svg:
    """One sprite: defs (gradients) and a list of elements in draw order."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.items = []
        self._ids = 0

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.items.append(it)
        return self

    def _id(self, kind):
        self._ids += 1
        return f"{kind}{self._ids}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """A linear gradient; stops are (offset, colour[, opacity]). Returns url(#id).
        Box-relative coordinates are written as percentages: nanosvg misreads bare fractions."""
        gid = self._id("g")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        if not user:
            x1, y1, x2, y2 = (pct(v) for v in (x1, y1, x2, y2))
        s = "".join(_stop(st) for st in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" '
                         f'y2="{fmt(y2)}"{units}>{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, user=False):
        gid = self._id("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        if not user:
            cx, cy, r = (pct(v) for v in (cx, cy, r))
        s = "".join(_stop(st) for st in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"'
                         f'{units}>{s}</radialGradient>')
        return f"url(#{gid})"

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(self.w)}" height="{fmt(self.h)}" '
                f'viewBox="0 0 {fmt(self.w)} {fmt(self.h)}">')
        parts = [head]
        if self.defs:
            parts.append("<defs>" + "".join(self.defs) + "</defs>")
        parts.extend(self.items)
        parts.append("</svg>")
        return "\n".join(parts) + "\n"


def pct(v):
    return fmt(float(v) * 100) + "%"


def _stop(st):
    off, col = st[0], st[1]
    op = f' stop-opacity="{fmt(st[2])}"' if len(st) > 2 else ""
    return f'<stop offset="{fmt(off)}" stop-color="{col}"{op}/>'


# ---- shapes -------------------------------------------------------------------------

def rect(x, y, w, h, rx=0, fill="none", stroke=None, sw=None, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx or None, ry=rx or None, fill=fill,
              stroke=stroke, stroke_width=sw, **kw)


def circle(cx, cy, r, fill="none", stroke=None, sw=None, **kw):
    return el("circle", cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw, **kw)


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, sw=None, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke, stroke_width=sw, **kw)


def path(d, fill="none", stroke=None, sw=None, join="round", cap="round", **kw):
    if stroke is None:
        join = cap = None
    return el("path", d=d, fill=fill, stroke=stroke, stroke_width=sw, stroke_linejoin=join,
              stroke_linecap=cap, **kw)


def line(x1, y1, x2, y2, stroke, sw, cap="round", **kw):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw, stroke_linecap=cap, **kw)


def polygon(pts, fill="none", stroke=None, sw=None, **kw):
    p = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
    return el("polygon", points=p, fill=fill, stroke=stroke, stroke_width=sw,
              stroke_linejoin="round" if stroke else None, **kw)


def polyline(pts, stroke, sw, fill="none", **kw):
    p = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
    return el("polyline", points=p, fill=fill, stroke=stroke, stroke_width=sw, stroke_linejoin="round",
              stroke_linecap="round", **kw)


def group(items, transform=None, **kw):
    inner = "\n".join(i for i in items if i)
    a = attrs(dict(transform=transform, **kw))
    return f"<g {a}>\n{inner}\n</g>" if a else f"<g>\n{inner}\n</g>"


# ---- path builders -----------------------------------------------------------------

def poly_d(pts, close=True):
    d = "M " + " L ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
    return d + (" Z" if close else "")


def smooth_d(pts, close=True, tension=1.0):
    """A closed (or open) Catmull-Rom curve through the points, as cubic Beziers."""
    n = len(pts)
    if n < 3:
        return poly_d(pts, close)
    d = f"M {fmt(pts[0][0])},{fmt(pts[0][1])}"
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (close or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (close or i + 2 < n) else pts[(i + 1) % n]
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        d += f" C {fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} {fmt(p2[0])},{fmt(p2[1])}"
    return d + (" Z" if close else "")


def blob_pts(cx, cy, rx, ry, n, wobble=0.0, phase=0.0, lobes=0, lobe_amp=0.0, seed=1):
    """Points around an ellipse, with an optional regular lobing and a fixed jitter."""
    rnd = Rand(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + phase
        r = 1.0 + (lobe_amp * math.cos(lobes * a) if lobes else 0.0) + wobble * (rnd.next() - 0.5) * 2
        pts.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    return pts


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_pts(cx, cy, rx, ry, a0, a1, n=24):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


class Rand:
    """A tiny fixed-seed generator so every run writes the same files."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF or 1

    def next(self):
        self.s ^= (self.s << 13) & 0xFFFFFFFF
        self.s ^= self.s >> 17
        self.s ^= (self.s << 5) & 0xFFFFFFFF
        return (self.s & 0xFFFFFF) / float(0x1000000)

    def uniform(self, a, b):
        return a + (b - a) * self.next()


def shadow_of(items, dx, dy, color, opacity):
    """A flat copy of base shapes as a drop shadow: every fill and stroke set to one colour."""
    import re
    out = []
    for it in items:
        s = re.sub(r'fill="(?!none)[^"]*"', f'fill="{color}"', it)
        s = re.sub(r'stroke="(?!none)[^"]*"', f'stroke="{color}"', s)
        s = re.sub(r' (fill-opacity|stroke-opacity|opacity)="[^"]*"', "", s)
        s = s.replace("/>", f' opacity="{fmt(opacity)}"/>', 1) if s.endswith("/>") else s
        out.append(s)
    return group(out, transform=f"translate({fmt(dx)},{fmt(dy)})")
