#!/usr/bin/env python3
"""Measures the contrast of texts in a screenshot of the window: in each box, the
colour met most often is taken for the backing, and of the colours that fill at least
3 % of the box, the one farthest from it in luminance for the text (an outline, when a
label has one, is such a colour too). Boxes are canvas units (1080x1920, origin at the
centre, y up), so one list serves every window size.

    contrast_shot.py SHOT.png NAME:X,Y,W,H [NAME:X,Y,W,H ...]

X, Y is the box's lower-left corner, as the console's `rect` answers. Reads the PNG
through ImageMagick's `convert FILE ppm:-`.
"""
import subprocess
import sys
from collections import Counter


def read_ppm(path):
    data = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    parts, pos = [], 0
    while len(parts) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        parts.append(data[pos:end])
        pos = end
    assert parts[0] == b"P6" and parts[3] == b"255", "an 8-bit PPM"
    return int(parts[1]), int(parts[2]), data[pos + 1:]


def luminance(c):
    lin = [(x / 255) / 12.92 if x / 255 <= 0.03928 else ((x / 255 + 0.055) / 1.055) ** 2.4 for x in c]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def ratio(a, b):
    hi, lo = sorted((luminance(a), luminance(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)


def measure(shot, box):
    w, h, px = shot
    scale = w / 1080
    x0, y0, bw, bh = box
    left, right = int((x0 + 540) * scale), int((x0 + bw + 540) * scale)
    top, bottom = int((960 - y0 - bh) * scale), int((960 - y0) * scale)
    counts = Counter()
    for y in range(max(top, 0), min(bottom, h)):
        row = y * w * 3
        for x in range(max(left, 0), min(right, w)):
            i = row + x * 3
            counts[(px[i], px[i + 1], px[i + 2])] += 1
    total = sum(counts.values())
    backing = counts.most_common(1)[0][0]
    inks = [c for c, n in counts.items() if n >= 0.03 * total and c != backing]
    if not inks:
        return backing, backing, 1.0
    ink = max(inks, key=lambda c: abs(luminance(c) - luminance(backing)))
    return backing, ink, ratio(backing, ink)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    shot = read_ppm(sys.argv[1])
    for arg in sys.argv[2:]:
        name, box = arg.split(":")
        backing, ink, r = measure(shot, [float(v) for v in box.split(",")])
        print(f"{r:5.2f}:1  {name}  text #{bytes(ink).hex()} on #{bytes(backing).hex()}  ({shot[0]}x{shot[1]})")


if __name__ == "__main__":
    main()
