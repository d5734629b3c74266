#!/usr/bin/env python3
"""Writes the leaderboard's country flags: assets/resources/Flags/<code>.png for each
lower-case two-letter code below, and Flags/default.png for a player without a known country.
Simple generated art (stripes, crosses, discs) at 36 x 24 pixels, not the official designs.
Standard library only."""
from assets_out import parser
from pixel_art import Shapes, write_png

W, H = 36, 24
RED, WHITE, BLUE, GREEN = (206, 17, 38, 255), (250, 250, 250, 255), (0, 56, 147, 255), (0, 146, 70, 255)
YELLOW, BLACK, ORANGE, SKY = (252, 209, 22, 255), (20, 20, 20, 255), (255, 136, 62, 255), (117, 170, 219, 255)
NAVY, MAROON, GREY = (1, 33, 105, 255), (128, 0, 32, 255), (160, 160, 160, 255)


class Flag(Shapes):
    def __init__(self):
        self.w, self.h = W, H
        self.rows = [[(0, 0, 0, 0)] * W for _ in range(H)]

    def px(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.rows[y][x] = c


def horizontal(*colours):
    def draw(f):
        for i, c in enumerate(colours):
            y0, y1 = H * i // len(colours), H * (i + 1) // len(colours)
            f.rect(0, y0, W, y1 - y0, c)
    return draw


def vertical(*colours):
    def draw(f):
        for i, c in enumerate(colours):
            x0, x1 = W * i // len(colours), W * (i + 1) // len(colours)
            f.rect(x0, 0, x1 - x0, H, c)
    return draw


def nordic(field, cross, inner=None):
    def draw(f):
        f.rect(0, 0, W, H, field)
        f.rect(10, 0, 6, H, cross)
        f.rect(0, 9, W, 6, cross)
        if inner:
            f.rect(12, 0, 2, H, inner)
            f.rect(0, 11, W, 2, inner)
    return draw


def disc_on(field, disc, r=6, cx=W / 2):
    def draw(f):
        f.rect(0, 0, W, H, field)
        f.disc(cx, H / 2, r, disc)
    return draw


def star_on(field, star):
    def draw(f):
        f.rect(0, 0, W, H, field)
        for y in range(H):
            for x in range(W):
                dx, dy = abs(x + 0.5 - W / 2), abs(y + 0.5 - H / 2)
                if dx + dy * 0.55 < 6 or dx * 0.55 + dy < 4.5:
                    f.px(x, y, star)
    return draw


def canton(field_rows, canton_colour, mark):
    def draw(f):
        for i in range(7):
            f.rect(0, H * i // 7, W, H * (i + 1) // 7 - H * i // 7, field_rows[i % 2])
        f.rect(0, 0, 16, 13, canton_colour)
        for j in range(2, 12, 3):
            for i in range(2, 15, 3):
                f.px(i, j, mark)
    return draw


def union(f):
    f.rect(0, 0, W, H, NAVY)
    for i in range(-2, 3):
        for x in range(W):
            y = x * H // W + i
            f.px(x, y, WHITE)
            f.px(x, H - 1 - y, WHITE)
    f.rect(14, 0, 8, H, WHITE)
    f.rect(0, 8, W, 8, WHITE)
    f.rect(16, 0, 4, H, RED)
    f.rect(0, 10, W, 4, RED)


def default(f):
    f.rect(0, 0, W, H, GREY)
    f.disc(W / 2, H / 2, 8, SKY)
    f.rect(W // 2 - 7, H // 2, 15, 1, WHITE)
    f.rect(W // 2, H // 2 - 7, 1, 15, WHITE)


FLAGS = {
    "default": default,
    "vn": star_on(RED, YELLOW),
    "us": canton((RED, WHITE), NAVY, WHITE),
    "gb": union,
    "fr": vertical(BLUE, WHITE, RED),
    "it": vertical(GREEN, WHITE, RED),
    "ie": vertical(GREEN, WHITE, ORANGE),
    "be": vertical(BLACK, YELLOW, RED),
    "ro": vertical(BLUE, YELLOW, RED),
    "ng": vertical(GREEN, WHITE, GREEN),
    "mx": vertical(GREEN, WHITE, RED),
    "de": horizontal(BLACK, RED, YELLOW),
    "nl": horizontal(RED, WHITE, BLUE),
    "ru": horizontal(WHITE, BLUE, RED),
    "at": horizontal(RED, WHITE, RED),
    "hu": horizontal(RED, WHITE, GREEN),
    "id": horizontal(RED, WHITE),
    "pl": horizontal(WHITE, RED),
    "ua": horizontal(BLUE, YELLOW),
    "th": horizontal(RED, WHITE, NAVY, NAVY, WHITE, RED),
    "co": horizontal(YELLOW, YELLOW, BLUE, RED),
    "ar": horizontal(SKY, WHITE, SKY),
    "es": horizontal(RED, YELLOW, YELLOW, RED),
    "in": horizontal(ORANGE, WHITE, GREEN),
    "se": nordic(BLUE, YELLOW),
    "dk": nordic(RED, WHITE),
    "fi": nordic(WHITE, BLUE),
    "no": nordic(RED, WHITE, NAVY),
    "jp": disc_on(WHITE, RED),
    "bd": disc_on(GREEN, RED, 6, W / 2 - 2),
    "kr": disc_on(WHITE, NAVY, 5),
    "br": disc_on(GREEN, YELLOW, 8),
    "cn": star_on(RED, YELLOW),
    "tr": disc_on(RED, WHITE, 5, W / 2 - 3),
    "ch": nordic(RED, WHITE),
    "ca": vertical(RED, WHITE, WHITE, RED),
    "ph": horizontal(BLUE, RED),
    "my": horizontal(RED, WHITE, RED, WHITE, RED, WHITE, RED),
    "sg": horizontal(RED, WHITE),
    "au": canton((NAVY, NAVY), NAVY, WHITE),
    "pt": vertical(GREEN, RED, RED),
    "eg": horizontal(RED, WHITE, BLACK),
    "ma": star_on(RED, GREEN),
    "qa": vertical(WHITE, MAROON, MAROON),
}


def main():
    out = parser(__doc__).parse_args().out / "resources" / "Flags"
    out.mkdir(parents=True, exist_ok=True)
    for code, draw in FLAGS.items():
        f = Flag()
        draw(f)
        write_png(out / (code + ".png"), f.rows)
    print("wrote", len(FLAGS), "flags into", out)


if __name__ == "__main__":
    main()
