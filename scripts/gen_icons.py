#!/usr/bin/env python3
"""Draw Hueglass's icons and write them as .ico files.

The 32x32 program icon is computed from simple geometry so the 16- and
256-colour images stay in step; the 16x16 images are hand-placed pixel maps,
because shapes that small only read well when every pixel is chosen.
Run from anywhere; the output goes to src/resources/icons.
"""
import os
import struct

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                       "..", "src", "resources", "icons")

# The standard Windows 16-colour palette, in its usual index order.
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def palette_256():
    """VGA first, then a 6x6x6 colour cube and a grey ramp: 16+216+24."""
    levels = [0, 51, 102, 153, 204, 255]
    cube = [(r, g, b) for r in levels for g in levels for b in levels]
    greys = [(v, v, v) for v in range(8, 248, 10)]
    return VGA + cube + greys


def nearest(palette, rgb):
    r, g, b = rgb
    return min(range(len(palette)),
               key=lambda i: 3 * (palette[i][0] - r) ** 2
               + 4 * (palette[i][1] - g) ** 2 + 2 * (palette[i][2] - b) ** 2)


# ---------------------------------------------------------------- encoding

def encode_image(rows, bpp, palette):
    """One icon image: BITMAPINFOHEADER, palette, XOR bits, AND mask.

    rows is top-down, each pixel a palette index or None for transparent.
    """
    h, w = len(rows), len(rows[0])
    xor_stride = (w * bpp + 31) // 32 * 4
    and_stride = (w + 31) // 32 * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # DIBs are stored bottom-up
        bits = bytearray(xor_stride)
        mbits = bytearray(and_stride)
        for x, idx in enumerate(row):
            if idx is None:
                mbits[x // 8] |= 0x80 >> (x % 8)
                idx = 0  # black under the mask leaves the screen untouched
            if bpp == 8:
                bits[x] = idx
            else:
                bits[x // 2] |= idx << (4 if x % 2 == 0 else 0)
        xor += bits
        mask += mbits
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bpp, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    assert len(palette) == 1 << bpp
    return header + pal + bytes(xor) + bytes(mask)


def write_ico(path, images):
    """images: list of (rows, bpp, palette)."""
    blobs = [encode_image(*img) for img in images]
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for (rows, bpp, _), blob in zip(images, blobs):
        h, w = len(rows), len(rows[0])
        colours = 1 << bpp if bpp < 8 else 0
        out += struct.pack("<BBBBHHII", w % 256, h % 256, colours, 0, 1, bpp,
                           len(blob), offset)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(out + b"".join(blobs))


# ------------------------------------------------- the 32x32 program icon

RED, DKRED = (255, 0, 0), (128, 0, 0)
GREEN, DKGREEN = (0, 224, 0), (0, 128, 0)
BLUE, DKBLUE = (0, 0, 255), (0, 0, 128)
GLASS = (204, 255, 255)
GLASS_VGA = (0, 255, 255)  # the pale tint would round to white in 16 colours
WHITE = (255, 255, 255)
RIM, RIM_LIGHT = (0, 0, 0), (128, 128, 128)
HANDLE, HANDLE_LIGHT = (0, 0, 0), (128, 128, 128)

SQUARES = [((1, 1), RED, DKRED), ((17, 1), GREEN, DKGREEN),
           ((1, 17), BLUE, DKBLUE)]
SIDE = 13
LENS_C, LENS_R, RIM_W = (15.5, 15.5), 9.5, 2.2
MAGNIFY = 1.4
HANDLE_A, HANDLE_B, HANDLE_R = (22.0, 22.0), (29.0, 29.0), 2.6


def squares_at(x, y):
    for (sx, sy), fill, edge in SQUARES:
        if sx <= x < sx + SIDE and sy <= y < sy + SIDE:
            inner = sx + 1 <= x < sx + SIDE - 1 and sy + 1 <= y < sy + SIDE - 1
            return fill if inner else edge
    return None


def dist_to_segment(x, y, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return ((x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2) ** 0.5


def glass_scene(x, y, glass=GLASS):
    """Colour at a point of the 32x32 canvas, or None where transparent."""
    cx, cy = LENS_C
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    if d < LENS_R - RIM_W:
        # Through the lens the squares appear enlarged about its centre.
        seen = squares_at(cx + (x - cx) / MAGNIFY, cy + (y - cy) / MAGNIFY)
        if seen is not None:
            return seen
        # A crescent of glare on the upper left sells the glass.
        gd = ((x - cx + 1.2) ** 2 + (y - cy + 1.2) ** 2) ** 0.5
        if x < cx and y < cy and LENS_R - RIM_W - 2.6 < gd < LENS_R - RIM_W - 1.2:
            return WHITE
        return glass
    if d < LENS_R:
        return RIM_LIGHT if LENS_R - RIM_W + 0.7 < d < LENS_R - 0.7 else RIM
    hd = dist_to_segment(x, y, HANDLE_A, HANDLE_B)
    if hd < HANDLE_R:
        # Highlight runs along the upper edge of the handle.
        along_top = (y - x) < -0.6
        return HANDLE_LIGHT if hd < HANDLE_R - 1.0 and along_top else HANDLE
    return squares_at(x, y)


def render(scene, size, palette, smooth, ss=4):
    """Supersample scene; smooth averages colours, otherwise majority wins."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            samples = [scene(px + (i + 0.5) / ss, py + (j + 0.5) / ss)
                       for j in range(ss) for i in range(ss)]
            hit = [s for s in samples if s is not None]
            if len(hit) * 2 < len(samples):
                row.append(None)
                continue
            if smooth:
                rgb = tuple(sum(c[k] for c in hit) / len(hit) for k in range(3))
            else:
                rgb = max(sorted(set(hit)), key=hit.count)
            row.append(nearest(palette, rgb))
        rows.append(row)
    return rows


# ---------------------------------------------------------- 16x16 pixel maps

# Letters name VGA indices; '.' is transparent.
KEY = {"K": 0, "r": 1, "g": 2, "y": 3, "b": 4, "c": 6, "L": 7, "D": 8,
       "R": 9, "G": 10, "Y": 11, "B": 12, "C": 14, "W": 15}

GLASS_16 = """
rrrrrrr..ggggggg
rRRRRRr..gGGGGGg
rRRRRRr..gGGGGGg
rRRRRRKKKKGGGGGg
rRRRKKRCCGKKGGGg
rRRRKRRCCGGKGGGg
rrrKRRRCCGGGKggg
...KWCCCCCCCK...
...KWCCCCCCCK...
bbbKBBBCCCCCK...
bBBBKBBCCCCK....
bBBBKKBCCCKKK...
bBBBBBKKKKKKLK..
bBBBBBb.....KLK.
bBBBBBb......KLK
bbbbbbb.......KK
"""

LOCK_16 = """
................
.....KKKKKK.....
....KLLLLLLK....
...KLDKKKKDLK...
...KLK....KLK...
...KLK....KLK...
...KLK....KLK...
..KKKKKKKKKKKK..
..KWYYYYYYYYyK..
..KYYYYKKYYYyK..
..KYYYKKKKYYyK..
..KYYYKKKKYYyK..
..KYYYYKKYYYyK..
..KYYYYKKYYYyK..
..KyyyyyyyyyyK..
..KKKKKKKKKKKK..
"""

GLOBE_16 = """
.....KKKKKK.....
...KKBBBGGBKK...
..KWBBBGGGGBBK..
.KWBGGBBGGBBBBK.
.KBGGGGBBBBGGBK.
KBBGGGGGBBGGGGBK
KBBGGGGBBBGGGGbK
KBBBGGGBBBBGGGbK
KBBBBGGBBBBBGBbK
KBBBBBGGGBBBBBbK
KBBBBBBGGGBBBBbK
.KBBBBBGGBBBBbK.
.KBBBBBBGBBBbbK.
..KBBBBBBBBbbK..
...KKBbbbbbKK...
.....KKKKKK.....
"""


def pixel_map(text):
    rows = [[None if ch == "." else KEY[ch] for ch in line]
            for line in text.strip().splitlines()]
    assert len(rows) == 16 and all(len(r) == 16 for r in rows), "map not 16x16"
    return rows


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    pal256 = palette_256()
    write_ico(os.path.join(OUT_DIR, "hueglass.ico"), [
        (render(lambda x, y: glass_scene(x, y, GLASS_VGA), 32, VGA,
                smooth=False), 4, VGA),
        (render(glass_scene, 32, pal256, smooth=True), 8, pal256),
        (pixel_map(GLASS_16), 4, VGA),
    ])
    write_ico(os.path.join(OUT_DIR, "frozen.ico"), [(pixel_map(LOCK_16), 4, VGA)])
    write_ico(os.path.join(OUT_DIR, "websafe.ico"), [(pixel_map(GLOBE_16), 4, VGA)])


if __name__ == "__main__":
    main()
