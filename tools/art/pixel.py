"""A tiny pixel canvas and PNG writer.

Everything the art tools draw goes through here: plain RGBA bytes, integer coordinates and no
anti-aliasing, so the pictures stay crisp and a rerun writes the very same bytes.
"""

import math
import struct
import zlib

Color = tuple  # (r, g, b, a)

CLEAR = (0, 0, 0, 0)


def rgba(c, a=255):
    """A palette entry as RGBA; entries may come as RGB or RGBA."""
    if len(c) == 4:
        return c
    return (c[0], c[1], c[2], a)


class Canvas:
    """An RGBA picture addressed by integer pixels; writes outside it are dropped."""

    def __init__(self, w, h, fill=CLEAR):
        self.w = w
        self.h = h
        self.px = [rgba(fill)] * (w * h)

    # -- single pixels -------------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y * self.w + x]
        return CLEAR

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = rgba(c)

    def blend(self, x, y, c, alpha):
        """Mixes colour c over the pixel with the given opacity (0..1)."""
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        r, g, b, a = self.px[y * self.w + x]
        c = rgba(c)
        if a == 0:
            self.px[y * self.w + x] = (c[0], c[1], c[2], int(round(255 * alpha)))
            return
        t = alpha
        self.px[y * self.w + x] = (int(round(r + (c[0] - r) * t)), int(round(g + (c[1] - g) * t)),
                                   int(round(b + (c[2] - b) * t)), max(a, int(round(255 * alpha))))

    def opaque(self, x, y):
        return self.get(x, y)[3] > 0

    # -- shapes ----------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, c):
        """Fills [x0, x1) x [y0, y1)."""
        c = rgba(c)
        for y in range(max(0, y0), min(self.h, y1)):
            row = y * self.w
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[row + x] = c

    def hline(self, x0, x1, y, c):
        self.rect(min(x0, x1), y, max(x0, x1) + 1, y + 1, c)

    def vline(self, x, y0, y1, c):
        self.rect(x, min(y0, y1), x + 1, max(y0, y1) + 1, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        for (x, y) in line_points(x0, y0, x1, y1):
            if width == 1:
                self.set(x, y, c)
            else:
                self.rect(x - width // 2, y - width // 2, x - width // 2 + width, y - width // 2 + width, c)

    def ellipse(self, cx, cy, rx, ry, c):
        """A filled ellipse centred on (cx, cy); half-pixel centres give even sizes."""
        for (x, y) in ellipse_points(cx, cy, rx, ry):
            self.set(x, y, c)

    def circle(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def polygon(self, pts, c):
        for (x, y) in polygon_points(pts):
            self.set(x, y, c)

    def points(self, pts, c):
        for (x, y) in pts:
            self.set(x, y, c)

    # -- whole-picture work ------------------------------------------------------
    def blit(self, src, dx, dy, alpha=1.0):
        for y in range(src.h):
            ty = y + dy
            if not 0 <= ty < self.h:
                continue
            for x in range(src.w):
                tx = x + dx
                if not 0 <= tx < self.w:
                    continue
                c = src.px[y * src.w + x]
                if c[3] == 0:
                    continue
                if c[3] == 255 and alpha >= 1.0:
                    self.px[ty * self.w + tx] = c
                else:
                    self.over(tx, ty, c, alpha)

    def over(self, x, y, c, alpha=1.0):
        """Porter-Duff 'over' of an RGBA colour onto the pixel."""
        sa = c[3] / 255.0 * alpha
        if sa <= 0:
            return
        r, g, b, a = self.px[y * self.w + x]
        da = a / 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            return
        mix = lambda s, d: int(round((s * sa + d * da * (1 - sa)) / oa))
        self.px[y * self.w + x] = (mix(c[0], r), mix(c[1], g), mix(c[2], b), int(round(oa * 255)))

    def copy(self):
        out = Canvas(self.w, self.h)
        out.px = list(self.px)
        return out

    def flipped(self):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            row = self.px[y * self.w:(y + 1) * self.w]
            out.px[y * self.w:(y + 1) * self.w] = row[::-1]
        return out

    def shifted(self, dx, dy):
        out = Canvas(self.w, self.h)
        out.blit(self, dx, dy)
        return out

    def scaled(self, k):
        out = Canvas(self.w * k, self.h * k)
        for y in range(out.h):
            src = (y // k) * self.w
            out.px[y * out.w:(y + 1) * out.w] = [self.px[src + x // k] for x in range(out.w)]
        return out

    def rotated(self, degrees, cx, cy):
        """Turned counter-clockwise about (cx, cy), nearest pixel: pixel art stays unblended."""
        a = math.radians(degrees)
        ca, sa = math.cos(a), math.sin(a)
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                sx = ca * dx - sa * dy + cx
                sy = sa * dx + ca * dy + cy
                out.px[y * self.w + x] = self.get(int(math.floor(sx)), int(math.floor(sy)))
        return out

    def crop(self, x0, y0, w, h):
        out = Canvas(w, h)
        for y in range(h):
            for x in range(w):
                out.px[y * w + x] = self.get(x0 + x, y0 + y)
        return out

    def recolor(self, mapping):
        """Swaps exact colours; handy for palette variants of one drawing."""
        m = {rgba(k): rgba(v) for k, v in mapping.items()}
        self.px = [m.get(c, c) for c in self.px]

    def outline(self, c, diagonal=False, only_below=None):
        """Rings every opaque area with colour c on the transparent pixels that touch it.

        With diagonal=True corners are filled too, which gives the heavier outline that big text
        and icons want; sprites keep the lighter 4-neighbour ring so small details survive.
        """
        c = rgba(c)
        src = self.px
        w, h = self.w, self.h
        out = list(src)
        if diagonal:
            nb = ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1))
        else:
            nb = ((1, 0), (-1, 0), (0, 1), (0, -1))
        for y in range(h):
            for x in range(w):
                if src[y * w + x][3] != 0:
                    continue
                for (dx, dy) in nb:
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < w and 0 <= ny < h and src[ny * w + nx][3] >= 128:
                        out[y * w + x] = c
                        break
        self.px = out

    def mask(self):
        return {(i % self.w, i // self.w) for i, c in enumerate(self.px) if c[3] > 0}

    # -- output -----------------------------------------------------------------
    def png_bytes(self):
        return encode_png(self.w, self.h, self.px)

    def save(self, path):
        with open(path, "wb") as f:
            f.write(self.png_bytes())


# -- point sets -------------------------------------------------------------------

def line_points(x0, y0, x1, y1):
    x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
    pts = []
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx = 1 if x0 < x1 else -1
    sy = 1 if y0 < y1 else -1
    err = dx + dy
    while True:
        pts.append((x0, y0))
        if x0 == x1 and y0 == y1:
            break
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy
    return pts


def ellipse_points(cx, cy, rx, ry):
    """Pixels whose centres fall inside the ellipse. cx/cy may be x.5 for even widths."""
    pts = []
    if rx <= 0 or ry <= 0:
        return pts
    for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
        for x in range(int(math.floor(cx - rx)), int(math.ceil(cx + rx)) + 1):
            nx = (x + 0.5 - (cx + 0.5)) / rx
            ny = (y + 0.5 - (cy + 0.5)) / ry
            if nx * nx + ny * ny <= 1.0 + 1e-9:
                pts.append((x, y))
    return pts


def polygon_points(pts):
    """Pixels whose centres lie inside the polygon (even-odd rule)."""
    out = []
    if len(pts) < 3:
        return out
    ys = [p[1] for p in pts]
    for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
        yc = y + 0.5
        xs = []
        n = len(pts)
        for i in range(n):
            xa, ya = pts[i]
            xb, yb = pts[(i + 1) % n]
            if (ya <= yc < yb) or (yb <= yc < ya):
                xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
        xs.sort()
        for i in range(0, len(xs) - 1, 2):
            for x in range(int(math.ceil(xs[i] - 0.5)), int(math.floor(xs[i + 1] - 0.5)) + 1):
                out.append((x, y))
    return out


def rect_points(x0, y0, x1, y1):
    return [(x, y) for y in range(y0, y1) for x in range(x0, x1)]


# -- shading ------------------------------------------------------------------------

def shade(cv, pts, base, light=None, dark=None, light_width=1, dark_width=1):
    """Paints a shape lit from the top-left: a light rim on its top and left edges, a dark one on
    its bottom and right, the base colour inside. The rims follow the shape itself, so any blob
    gets the same lighting as a box."""
    s = set(pts)
    for (x, y) in s:
        c = base
        if dark is not None:
            for d in range(1, dark_width + 1):
                if (x + d, y) not in s or (x, y + d) not in s:
                    c = dark
                    break
        if light is not None:
            for d in range(1, light_width + 1):
                if (x - d, y) not in s or (x, y - d) not in s:
                    c = light
                    break
        cv.set(x, y, c)


def dither(cv, pts, c1, c2, level, pattern="bayer"):
    """Mixes two colours over a shape with an ordered 4x4 pattern; level 0 = all c1, 1 = all c2."""
    for (x, y) in pts:
        cv.set(x, y, c2 if bayer(x, y) < level else c1)


_BAYER = (0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5)


def bayer(x, y):
    """The 4x4 ordered-dither threshold at a pixel, in (0, 1)."""
    return (_BAYER[(y & 3) * 4 + (x & 3)] + 0.5) / 16.0


# -- sheets ---------------------------------------------------------------------------

def sheet(frames, columns=0):
    """Lays frames out left to right, in rows of `columns` frames when columns > 0."""
    fw, fh = frames[0].w, frames[0].h
    cols = columns if columns > 0 else len(frames)
    rows = (len(frames) + cols - 1) // cols
    out = Canvas(fw * cols, fh * rows)
    for i, f in enumerate(frames):
        out.blit(f, (i % cols) * fw, (i // cols) * fh)
    return out


# -- PNG ------------------------------------------------------------------------------

def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    if pb <= pc:
        return b
    return c


def _filter_rows(raw, stride, height, bpp):
    """Picks, per row, the PNG filter with the smallest sum of absolute residuals: the usual
    heuristic, and it keeps big dithered backgrounds small."""
    out = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        cands = []
        # 0: none
        cands.append((0, bytes(row)))
        # 1: sub
        sub = bytearray(stride)
        for i in range(stride):
            left = row[i - bpp] if i >= bpp else 0
            sub[i] = (row[i] - left) & 0xFF
        cands.append((1, bytes(sub)))
        # 2: up
        up = bytearray(stride)
        for i in range(stride):
            up[i] = (row[i] - prev[i]) & 0xFF
        cands.append((2, bytes(up)))
        # 4: paeth
        pae = bytearray(stride)
        for i in range(stride):
            left = row[i - bpp] if i >= bpp else 0
            upl = prev[i - bpp] if i >= bpp else 0
            pae[i] = (row[i] - _paeth(left, prev[i], upl)) & 0xFF
        cands.append((4, bytes(pae)))

        def cost(data):
            return sum(v if v < 128 else 256 - v for v in data)
        best = min(cands, key=lambda kv: (cost(kv[1]), kv[0]))
        out.append(best[0])
        out += best[1]
        prev = row
    return bytes(out)


def _palette(px):
    """The picture's colours in a fixed order, or None past 256 of them. See-through colours come
    first, each group in order of first appearance, so that the tRNS chunk ends at the last of
    them and the same picture always gets the same palette."""
    seen = {}
    for c in px:
        if c not in seen:
            if len(seen) == 256:
                return None
            seen[c] = True
    return [c for c in seen if c[3] != 255] + [c for c in seen if c[3] == 255]


def encode_png(w, h, px):
    """A palette PNG (8-bit indices) when the picture has at most 256 RGBA colours, else RGBA at
    8 bits per channel. The game keeps an opaque palette picture as 8 bits a pixel, a quarter of
    the memory of 32; either way every pixel decodes to exactly the RGBA drawn."""
    palette = _palette(px)
    head = b"\x89PNG\r\n\x1a\n"
    if palette is None:
        raw = bytes(v for c in px for v in c)
        ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
        chunks = _chunk(b"IHDR", ihdr)
        data = _filter_rows(raw, w * 4, h, 4)
    else:
        index = {c: i for i, c in enumerate(palette)}
        raw = bytes(index[c] for c in px)
        ihdr = struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0)
        chunks = _chunk(b"IHDR", ihdr) + _chunk(b"PLTE", bytes(v for c in palette for v in c[:3]))
        alphas = [c[3] for c in palette if c[3] != 255]
        if alphas:  # entries past the last one given are opaque
            chunks += _chunk(b"tRNS", bytes(alphas))
        # Unfiltered, as PNG advises for palettes: differences of indices mean nothing, and the
        # files come out smaller than with the filters chosen row by row.
        data = b"".join(b"\x00" + raw[y * w:(y + 1) * w] for y in range(h))
    return head + chunks + _chunk(b"IDAT", zlib.compress(data, 9)) + _chunk(b"IEND", b"")
