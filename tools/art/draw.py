"""Drawing routines shared by every sheet: outlined parts, thick strokes, big lettering, panels."""

import math

import glyphs
import palette as P
from pixel import Canvas, ellipse_points, line_points, polygon_points, rect_points, shade, bayer, rgba


def part(cv, pts, base, light=None, dark=None, light_width=1, dark_width=1, ink=P.INK, diagonal=False):
    """One piece of a figure: shaded from the top-left and ringed in ink, then laid over what
    is already drawn. Building figures piece by piece, back to front, gives the dark seams
    between limbs and bodies that keep small sprites readable."""
    pts = [p for p in pts]
    if not pts:
        return
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    x0, y0 = min(xs) - 2, min(ys) - 2
    layer = Canvas(max(xs) - x0 + 3, max(ys) - y0 + 3)
    shade(layer, [(x - x0, y - y0) for (x, y) in pts], base, light, dark, light_width, dark_width)
    if ink is not None:
        layer.outline(ink, diagonal=diagonal)
    cv.blit(layer, x0, y0)


def flat(cv, pts, c):
    for (x, y) in pts:
        cv.set(x, y, c)


def stroke(x0, y0, x1, y1, width):
    """The pixels of a line drawn with a round brush of the given width."""
    out = set()
    for (x, y) in line_points(x0, y0, x1, y1):
        if width <= 1:
            out.add((x, y))
        elif width == 2:
            out.update({(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)})
        else:
            for (dx, dy) in _disc(width):
                out.add((x + dx, y + dy))
    return out


_DISCS = {}


def _disc(width):
    if width not in _DISCS:
        r = width / 2.0
        c = (width - 1) / 2.0
        pts = []
        for dy in range(width):
            for dx in range(width):
                if (dx - c) ** 2 + (dy - c) ** 2 <= r * r - 0.25:
                    pts.append((dx - int(c), dy - int(c)))
        _DISCS[width] = pts
    return _DISCS[width]


def oval(cx, cy, rx, ry):
    return ellipse_points(cx, cy, rx, ry)


def box(x0, y0, x1, y1):
    return rect_points(x0, y0, x1, y1)


def rounded(x0, y0, x1, y1, r):
    """A rectangle [x0, x1) x [y0, y1) with corners cut to radius r."""
    pts = []
    for y in range(y0, y1):
        for x in range(x0, x1):
            dx = max(x0 + r - x - 0.5, 0, x - (x1 - r) + 0.5)
            dy = max(y0 + r - y - 0.5, 0, y - (y1 - r) + 0.5)
            if dx * dx + dy * dy <= r * r + 0.5:
                pts.append((x, y))
    return pts


def poly(pts):
    return polygon_points(pts)


def ring(cx, cy, r_out, r_in):
    inner = set(ellipse_points(cx, cy, r_in, r_in))
    return [p for p in ellipse_points(cx, cy, r_out, r_out) if p not in inner]


def star(cx, cy, r_out, r_in, points=5, turn=-math.pi / 2):
    vs = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = turn + i * math.pi / points
        vs.append((cx + 0.5 + r * math.cos(a), cy + 0.5 + r * math.sin(a)))
    return polygon_points(vs)


def translate(pts, dx, dy):
    return [(x + dx, y + dy) for (x, y) in pts]


def vgradient(cv, pts, stops):
    """Fills a shape with bands of colour top to bottom, mixed at each seam by ordered dither.
    stops: colours from top to bottom."""
    pts = list(pts)
    if not pts:
        return
    ys = [p[1] for p in pts]
    y0, y1 = min(ys), max(ys)
    n = len(stops) - 1
    span = max(1, y1 - y0)
    for (x, y) in pts:
        t = (y - y0) / span * n
        i = min(int(t), n - 1) if n > 0 else 0
        f = t - i
        if n == 0:
            cv.set(x, y, stops[0])
        else:
            cv.set(x, y, stops[i + 1] if bayer(x, y) < f else stops[i])


# -- lettering ------------------------------------------------------------------------------

def big_text_points(s, scale, smooth=True):
    """Text in the game's letters at `scale` design pixels per pixel (a power of two when
    smooth): Scale2x rounds the steps so banner letters look drawn, not just blown up."""
    pts = set(glyphs.text_points(s))
    k = scale
    if smooth and k % 2 == 0:
        # one pass only: more rounds the letters into blobs and a D starts to read as an O
        pts = glyphs.scale2x(pts)
        k //= 2
    if k > 1:
        pts = set(glyphs.scale(pts, k))
    return pts


def points_size(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return max(xs) + 1, max(ys) + 1


def lettering(cv, s, cx, cy, scale, fills, ink=P.INK, border=None, shadow=3, thickness=2, smooth=True,
              highlight=None):
    """Big outlined title letters centred on (cx, cy): a banded fill, a light top edge,
    a thick ink border and a drop shadow down-right (light comes from the top-left)."""
    pts = big_text_points(s, scale, smooth)
    w, h = points_size(pts)
    m = thickness + shadow + 3 + (1 if border is not None else 0)
    layer = Canvas(w + 2 * m, h + 2 * m)
    pts = translate(pts, m, m)
    vgradient(layer, pts, fills)
    if highlight is not None:
        s_pts = set(pts)
        for (x, y) in pts:
            if (x, y - 1) not in s_pts or (x, y - 2) not in s_pts:
                layer.set(x, y, highlight)
    if border is not None:
        layer.outline(border, diagonal=True)
    for _ in range(thickness):
        layer.outline(ink, diagonal=True)
    ox, oy = cx - w // 2 - m, cy - h // 2 - m
    if shadow:
        shadow_layer = Canvas(layer.w, layer.h)
        for i, c in enumerate(layer.px):
            if c[3]:
                x, y = i % layer.w, i // layer.w
                for d in range(1, shadow + 1):
                    shadow_layer.set(x + d, y + d, ink)
        cv.blit(shadow_layer, ox, oy)
    cv.blit(layer, ox, oy)
    return (ox + m, oy + m, w, h)


def small_text(cv, s, x, y, color, scale=2, shadow=None, center=False):
    """Text in the font's own shapes, optionally with a drop shadow."""
    if center:
        x = x - glyphs.text_width(s) * scale // 2
    pts = glyphs.text_points(s)
    if shadow is not None:
        d = max(1, scale // 2)
        for (px, py) in pts:
            cv.rect(x + px * scale + d, y + py * scale + d, x + (px + 1) * scale + d, y + (py + 1) * scale + d, shadow)
    for (px, py) in pts:
        cv.rect(x + px * scale, y + py * scale, x + (px + 1) * scale, y + (py + 1) * scale, color)


def outlined_text(cv, s, x, y, color, scale=2, ink=P.INK, center=False):
    """Small text with a full ink ring and a shadow, so it reads on any picture. (x, y) is the
    top-left of the letters, or the top-centre when center is set."""
    tw = glyphs.text_width(s) * scale
    if center:
        x -= tw // 2
    m = 3
    layer = Canvas(tw + 2 * m, 9 * scale + 2 * m)
    small_text(layer, s, m, m, color, scale)
    layer.outline(ink, diagonal=True)
    sh = Canvas(layer.w, layer.h)
    for i, c in enumerate(layer.px):
        if c[3]:
            sh.set(i % layer.w + 1, i // layer.w + 1, ink)
    cv.blit(sh, x - m, y - m)
    cv.blit(layer, x - m, y - m)


# -- panels ------------------------------------------------------------------------------------

def panel(cv, x0, y0, x1, y1, base, light, dark, r=6, ink=P.INK, bevel=2, alpha=1.0):
    """A rounded, bevelled board: the shape of every button and sign."""
    pts = translate(rounded(x0, y0, x1, y1, r), 1 - x0, 1 - y0)
    layer = Canvas(x1 - x0 + 2, y1 - y0 + 2)
    shade(layer, pts, base, light, dark, bevel, bevel)
    layer.outline(ink)
    cv.blit(layer, x0 - 1, y0 - 1, alpha)


def sparkle(cv, x, y, size, c, core=P.WHITE):
    """A four-point twinkle."""
    for d in range(-size, size + 1):
        cv.set(x + d, y, c)
        cv.set(x, y + d, c)
    cv.set(x, y, core)
