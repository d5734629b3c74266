"""What the art generators share: RGBA pixel rows written as PNG, and the shapes they draw
into a rectangle of the sheet."""
import struct
import zlib


def write_png(path, rows):
    """Writes rows of (r, g, b, a) pixels as an 8-bit RGBA PNG, without filtering."""
    width, height = len(rows[0]), len(rows)
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


class Shapes:
    """Rectangles and (elliptic) discs for a cell of w x h pixels that provides px(x, y, c);
    y grows downward as in the image."""

    def rect(self, x, y, w, h, c):
        for j in range(h):
            for i in range(w):
                self.px(x + i, y + j, c)

    def disc(self, cx, cy, r, c, ry=None):
        ry = ry or r
        for y in range(self.h):
            for x in range(self.w):
                if ((x + 0.5 - cx) / r) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                    self.px(x, y, c)
