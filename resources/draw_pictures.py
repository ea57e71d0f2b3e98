#!/usr/bin/env python3
"""Draws Ohmpair's pictures as XPM text: the window icon and the two images of the warning picture.

Run from anywhere: python3 resources/draw_pictures.py. It rewrites the .xpm files beside it.
Every colour comes from the standard 16-colour palette.
"""
from pathlib import Path

HERE = Path(__file__).resolve().parent

# Pixel character -> colour: the standard 16-colour palette entries the pictures use, and no colour.
PALETTE = {
    ".": "#0000FF",  # blue
    "t": "#008080",  # teal
    "y": "#FFFF00",  # yellow
    "o": "#808000",  # dark yellow
    "m": "#FF00FF",  # magenta
    "r": "#FF0000",  # red
    "k": "#000000",  # black
    " ": "None",
}

LETTER_O = [
    "..rrrrr..",
    ".rrrrrrr.",
    "rrr...rrr",
    "rr.....rr",
    "rr.....rr",
    "rr.....rr",
    "rr.....rr",
    "rrr...rrr",
    ".rrrrrrr.",
    "..rrrrr..",
]
LETTER_P = [
    "rrrrrr..",
    "rrrrrrr.",
    "rr...rrr",
    "rr....rr",
    "rr...rrr",
    "rrrrrrr.",
    "rrrrrr..",
    "rr......",
    "rr......",
    "rr......",
]


def blank(size, fill):
    return [[fill] * size for _ in range(size)]


def paste(grid, pattern, left, top):
    for y, row in enumerate(pattern):
        for x, pixel in enumerate(row):
            if pixel != ".":
                grid[top + y][left + x] = pixel


def fill(grid, left, top, right, bottom, pixel):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            grid[y][x] = pixel


def window_icon():
    grid = blank(32, ".")
    fill(grid, 0, 15, 6, 16, "t")  # left lead, out to the edge
    fill(grid, 25, 15, 30, 16, "t")  # right lead, one pixel short of the edge
    fill(grid, 7, 12, 24, 19, "o")  # body outline
    for x, y in ((7, 12), (24, 12), (7, 19), (24, 19)):
        grid[y][x] = "."  # rounded corners
    fill(grid, 8, 13, 23, 18, "y")
    for left, pixel in ((10, "o"), (13, "m"), (16, "."), (20, "r")):
        fill(grid, left, 13, left + 1, 18, pixel)
    paste(grid, LETTER_O, 1, 1)
    paste(grid, LETTER_P, 22, 21)
    return grid


def warning(size, ring, bar, dot):
    """A yellow disc with a black ring and a black exclamation mark; outside the disc is transparent."""
    grid = blank(size, " ")
    centre = (size - 1) / 2
    radius = size / 2
    for y in range(size):
        for x in range(size):
            distance = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
            if distance < radius:
                grid[y][x] = "k" if distance >= radius - ring else "y"
    for rect in bar + dot:
        fill(grid, *rect, "k")
    return grid


def write_xpm(name, grid):
    used = sorted({pixel for row in grid for pixel in row}, key=list(PALETTE).index)
    size = len(grid)
    lines = [f'"{size} {size} {len(used)} 1",']
    lines += [f'"{pixel} c {PALETTE[pixel]}",' for pixel in used]
    lines += [f'"{"".join(row)}",' for row in grid]
    lines[-1] = lines[-1].rstrip(",")
    identifier = name.replace("-", "_").replace(".", "_")
    text = "/* XPM */\nstatic char *" + identifier + "[] = {\n" + "\n".join(lines) + "\n};\n"
    (HERE / name).write_text(text)


write_xpm("ohmpair-icon.xpm", window_icon())
# The bar narrows towards its foot; the dot has its corners cut.
write_xpm("warning.xpm", warning(32, 2.0, [(14, 5, 17, 15), (15, 16, 16, 19)],
                                 [(15, 22, 16, 25), (14, 23, 17, 24)]))
write_xpm("warning-16.xpm", warning(16, 1.0, [(7, 3, 8, 9)], [(7, 11, 8, 12)]))
