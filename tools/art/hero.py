"""The robot hero: a white shell, a dark visor with cyan eyes, an orange chest light and red
boots, 20 px wide and 44 px tall in a 40 x 48 frame, feet on the frame's bottom row.

Every pose is built from the same parts (legs, far arm, body, head, near arm, antenna), so the
idle, run, jump and breakdown sheets can never drift apart in proportion or colour.
"""

import math
import random

import palette as P
from draw import part, stroke, oval, rounded, box, flat, translate
from pixel import Canvas

W, H = 40, 48
GROUND = 47          # last row the boots stand on


def blank():
    return Canvas(W, H)


def leg(cv, hip, foot, near):
    """A leg from hip to ankle and a boot pointing forward (right)."""
    hx, hy = hip
    fx, fy = foot
    base, light, dark = (P.STEEL_3, P.STEEL_4, P.STEEL_2) if near else (P.STEEL_2, P.STEEL_3, P.STEEL_1)
    part(cv, stroke(hx, hy, fx, fy - 2, 3), base, light, dark)
    boot = rounded(fx - 2, fy - 3, fx + 4, fy + 1, 1)
    if near:
        part(cv, boot, P.RED_2, P.ORANGE, P.RED_1)
    else:
        part(cv, boot, P.RED_1, P.RED_2, P.RED_0)


def arm(cv, shoulder, hand, near):
    sx, sy = shoulder
    hx, hy = hand
    base, light, dark = (P.STEEL_2, P.STEEL_3, P.STEEL_1) if near else (P.STEEL_1, P.STEEL_2, P.STEEL_0)
    part(cv, stroke(sx, sy, hx, hy, 2), base, light, dark)
    part(cv, oval(hx - 0.5, hy - 0.5, 1.6, 1.6), P.STEEL_4 if near else P.STEEL_2, None, P.STEEL_3 if near else P.STEEL_1)


def body(cv, x, y, chest=P.ORANGE, lit=True):
    """Torso whose top-left corner is (x, y): 14 x 12."""
    part(cv, rounded(x, y, x + 14, y + 12, 3), P.STEEL_4, P.WHITE, P.STEEL_3)
    # the chest light, brighter when the robot is well
    flat(cv, rounded(x + 5, y + 3, x + 11, y + 8, 1), P.RED_1)
    flat(cv, rounded(x + 5, y + 3, x + 10, y + 7, 1), chest)
    if lit:
        cv.set(x + 6, y + 4, P.CREAM)
    # belt line where the legs join
    flat(cv, box(x + 2, y + 10, x + 12, y + 11), P.STEEL_3)


def head(cv, x, y, eyes="open", tilt=0, screen=P.BLUE_0):
    """Head whose top-left corner is (x, y): 18 x 15; the visor looks right."""
    shell = rounded(x, y, x + 18, y + 15, 5)
    part(cv, shell, P.STEEL_4, P.WHITE, P.STEEL_3, dark_width=2)
    # ear bolt on the far side
    flat(cv, oval(x + 2.5, y + 7.5, 1.5, 1.5), P.STEEL_2)
    cv.set(x + 2, y + 7, P.STEEL_3)
    visor = rounded(x + 5, y + 4, x + 17, y + 12, 3)
    flat(cv, visor, P.INK)
    flat(cv, rounded(x + 6, y + 5, x + 16, y + 11, 2), screen)
    # glare on the visor glass, top-left
    cv.set(x + 7, y + 5, P.BLUE_1)
    cv.set(x + 8, y + 5, P.BLUE_1)
    ex = x + 9
    ey = y + 6
    if eyes == "open":
        for e in (ex, ex + 4):
            flat(cv, box(e, ey, e + 2, ey + 4), P.CYAN)
            cv.set(e, ey, P.WHITE)
    elif eyes == "happy":
        for e in (ex, ex + 4):
            cv.set(e, ey + 2, P.CYAN)
            cv.set(e + 1, ey + 1, P.CYAN)
            cv.set(e + 2, ey + 2, P.CYAN)
    elif eyes == "blink":
        for e in (ex, ex + 4):
            flat(cv, box(e, ey + 2, e + 2, ey + 3), P.CYAN)
    elif eyes == "wide":
        for e in (ex, ex + 4):
            flat(cv, box(e, ey - 1, e + 2, ey + 4), P.CYAN)
            cv.set(e, ey - 1, P.WHITE)
    elif eyes == "x":
        for e in (ex - 1, ex + 3):
            for d in range(3):
                cv.set(e + d, ey + d, P.RED_2)
                cv.set(e + 2 - d, ey + d, P.RED_2)
    elif eyes == "dim":
        for e in (ex, ex + 4):
            flat(cv, box(e, ey + 2, e + 2, ey + 3), P.BLUE_1)
    elif eyes == "off":
        pass


def antenna(cv, x, y, light=P.RED_2, bend=0):
    """Stalk rising from (x, y) with a bulb on top."""
    part(cv, stroke(x, y, x + bend, y - 4, 1), P.STEEL_2, None, None)
    part(cv, oval(x + bend - 0.5, y - 5.5, 1.6, 1.6), light, P.CREAM if light != P.STEEL_2 else None, None)


def robot(pose):
    """Draws one frame from a pose: a dict of part positions relative to the standing robot."""
    cv = blank()
    dy = pose.get("dy", 0)
    lean = pose.get("lean", 0)
    bx, by = 13 + lean // 2, 23 + dy            # torso top-left
    hx, hy = 11 + lean, 7 + dy + pose.get("head_dy", 0)   # head top-left
    legs = pose.get("legs", [((17, 35), (16, GROUND)), ((22, 35), (22, GROUND))])
    arms = pose.get("arms", [((15, 26), (12, 33)), ((25, 26), (27, 33))])
    # far leg, far arm, body, head, near leg over body bottom, near arm
    leg(cv, (legs[0][0][0] + lean // 2, legs[0][0][1] + dy), legs[0][1], near=False)
    if pose.get("far_arm", True):
        (s, h) = arms[0]
        arm(cv, (s[0] + lean // 2, s[1] + dy), (h[0] + lean // 2, h[1] + dy), near=False)
    leg(cv, (legs[1][0][0] + lean // 2, legs[1][0][1] + dy), legs[1][1], near=True)
    body(cv, bx, by, chest=pose.get("chest", P.ORANGE), lit=pose.get("lit", True))
    if pose.get("head", True):
        if pose.get("antenna", True):
            antenna(cv, hx + 8, hy, light=pose.get("bulb", P.RED_2), bend=pose.get("bend", 0))
        head(cv, hx, hy, eyes=pose.get("eyes", "open"))
    if pose.get("near_arm", True):
        (s, h) = arms[1]
        arm(cv, (s[0] + lean // 2, s[1] + dy), (h[0] + lean // 2, h[1] + dy), near=True)
    return cv


# -- sheets ---------------------------------------------------------------------------------

def idle_frames():
    """A slow breath with a blink on the last beat; the antenna bulb pulses."""
    poses = [
        dict(dy=0, bulb=P.RED_2),
        dict(dy=1, bulb=P.ORANGE, arms=[((15, 26), (12, 32)), ((25, 26), (27, 32))]),
        dict(dy=1, bulb=P.GOLD_2, arms=[((15, 26), (12, 32)), ((25, 26), (27, 32))]),
        dict(dy=0, eyes="blink", bulb=P.ORANGE),
    ]
    out = []
    for p in poses:
        # legs stay planted while the upper body breathes
        p.setdefault("legs", [((17, 35 - p["dy"]), (16, GROUND)), ((22, 35 - p["dy"]), (22, GROUND))])
        out.append(robot(p))
    return out


def run_frames():
    """Eight beats of a run: feet circle under the hips, arms pump against the legs and the
    body rises as a leg passes under it."""
    out = []
    for i in range(8):
        t = i / 8.0 * 2 * math.pi
        bob = -1 if i % 4 in (1, 2) else 0
        feet = []
        for k, phase in enumerate((t + math.pi, t)):
            fx = 19 + int(round(6 * math.cos(phase)))
            lift = max(0.0, math.sin(phase))
            fy = GROUND - int(round(5 * lift))
            feet.append((fx, fy))
        hands = []
        for k, phase in enumerate((t, t + math.pi)):
            hands.append((19 + int(round(5 * math.cos(phase))), 31 + int(round(-2 * abs(math.sin(phase))))))
        pose = dict(
            dy=bob, lean=2,
            legs=[((18, 35), feet[0]), ((21, 35), feet[1])],
            arms=[((17, 26), hands[0]), ((21, 26), hands[1])],
            bulb=P.RED_2 if i < 4 else P.ORANGE, bend=-1,
        )
        out.append(robot(pose))
    return out


def jump_frames():
    """The leap: knees up, arms thrown up behind, eyes wide. The game may show any of the eight
    frames, so they differ only in the flicker of the antenna bulb."""
    out = []
    for i in range(8):
        pose = dict(
            dy=-2, lean=1, eyes="wide", bend=-2,
            legs=[((18, 33), (14, 43)), ((21, 33), (25, 41))],
            arms=[((16, 26), (11, 21)), ((22, 26), (28, 21))],
            bulb=(P.GOLD_2, P.CREAM)[i % 2],
        )
        out.append(robot(pose))
    return out


def mask_frame():
    """The hit box, never shown in play: a see-through red box so it is obvious in the editor."""
    cv = blank()
    for y in range(8, 46):
        for x in range(12, 28):
            edge = x in (12, 27) or y in (8, 45)
            cv.set(x, y, (232, 78, 58, 200 if edge else 110))
    return cv


# -- the breakdown ---------------------------------------------------------------------------

def _spark(cv, x, y, size):
    cv.set(x, y, P.WHITE)
    for d in range(1, size + 1):
        c = P.GOLD_2 if d == 1 else P.ORANGE
        cv.set(x + d, y, c)
        cv.set(x - d, y, c)
        cv.set(x, y + d, c)
        cv.set(x, y - d, c)


def _puff(cv, x, y, r, age):
    """A smoke puff; it thins into a dotted wisp as it ages (age 0..1)."""
    rr = max(1.0, r)
    pts = oval(x - 0.5, y - 0.5, rr, rr)
    core = P.STEEL_3 if age < 0.5 else P.STEEL_2
    for (px, py) in pts:
        if age > 0.6 and (px + py) % 2:
            continue
        edge = (px - x) ** 2 + (py - y) ** 2 > (rr - 1) ** 2
        if edge:
            cv.set(px, py, P.STEEL_2 if age < 0.5 else P.STEEL_1)
        else:
            cv.set(px, py, P.STEEL_4 if (px < x and py < y and age < 0.4) else core)


def _ease(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def death_frames():
    """101 frames of the robot breaking down: it shakes and sparks, loses its antenna and an arm,
    sinks onto buckled legs, its head drops off and the body tips over; from about frame 80 it
    is a smoking heap of parts."""
    rng = random.Random(4117)
    sparks_at = {}
    for f in range(0, 100):
        if f < 12 or (f < 60 and f % 3 == 0) or (f >= 60 and f % 9 == 0):
            n = 2 if f < 30 else 1
            sparks_at[f] = [(rng.randint(8, 31), rng.randint(4, 30), rng.choice((1, 1, 2))) for _ in range(n)]
    puffs = [(b, rng.randint(15, 24), rng.choice((-1, 0, 1))) for b in range(28, 101, 5)]
    out = []
    for f in range(101):
        cv = blank()
        sink = _ease((f - 34) / 26.0)       # legs buckle, frames 34..60
        tip = _ease((f - 58) / 20.0)        # head drops, body tips over, frames 58..78
        hip_y = 35 + int(round(6 * sink))
        spread = int(round(6 * sink))
        legs = [((17, hip_y), (16 - spread, GROUND)), ((22, hip_y), (22 + spread, GROUND))]
        dy = int(round(7 * sink))
        shake = 0
        if f < 34:
            shake = (1, -1, 0, 1, 0, -1)[f % 6]
        elif f < 58:
            shake = (1, 0, -1, 0)[f % 4] if f % 8 < 4 else 0
        eyes = "x" if (f > 6 and (f < 30 or f % 10 < 6)) else ("open" if f <= 6 else "dim")
        if f >= 56:
            eyes = "dim" if f % 16 < 2 else "off"
        chest = P.ORANGE if f < 20 else (P.RED_1 if f % 4 < 2 else P.RED_0)
        if f >= 56:
            chest = P.RED_0
        pose = dict(
            dy=dy, lean=shake, eyes=eyes, legs=legs,
            arms=[((15, 26), (12 - int(3 * sink), 33 + int(3 * sink))), ((25, 26), (27, 33))],
            antenna=f < 18, near_arm=f < 30, chest=chest, lit=f < 20,
            bulb=P.GOLD_2 if f % 2 else P.RED_2, head=tip == 0,
        )
        fig = robot(pose)
        if tip > 0:
            # the body tips back onto the ground behind, the head rolls off in front
            fig = fig.rotated(-80 * tip, 20, 38)
            low = max(y for (x, y) in fig.mask())
            cv.blit(fig, int(round(6 * tip)), GROUND - low)
            hcv = Canvas(W, H)
            head(hcv, 0, 0, eyes=eyes)
            hcv = hcv.crop(-2, -2, 22, 19)
            hop = math.sin(math.pi * tip) * 5
            hx = int(round(11 + shake - 9 * tip))
            hy = int(round((7 + dy) + (GROUND - 14 - 7 - dy) * tip - hop))
            hcv = hcv.rotated(20 * tip, 11, 9)
            cv.blit(hcv, hx - 2, hy - 2)
        else:
            cv.blit(fig, 0, 0)
        # the antenna pops off, arcs up and lands behind the robot
        if f >= 18:
            t = min(f - 18, 22)
            piece = Canvas(W, H)
            if t < 22:
                ax = 19 + int(t * 0.6)
                ay = int(2 - 2.6 * t + 0.16 * t * t)
                part(piece, stroke(ax, ay, ax + 2, ay - 3, 1), P.STEEL_2, None, None)
                part(piece, oval(ax + 2.5, ay - 4.5, 1.5, 1.5), P.STEEL_3, None, P.STEEL_2)
            else:
                part(piece, stroke(31, GROUND, 35, GROUND, 1), P.STEEL_2, None, None)
                part(piece, oval(36.5, GROUND - 0.5, 1.5, 1.5), P.STEEL_3, None, P.STEEL_2)
            cv.blit(piece, 0, 0)
        # the near arm drops off and clatters to the ground in front
        if f >= 30:
            t = min(f - 30, 12)
            piece = Canvas(W, H)
            if t >= 12:
                part(piece, stroke(29, GROUND - 1, 34, GROUND - 1, 2), P.STEEL_2, P.STEEL_3, P.STEEL_1)
                part(piece, oval(35.5, GROUND - 1.5, 1.6, 1.6), P.STEEL_4, None, P.STEEL_3)
            else:
                y0 = 27 + int(0.14 * t * t)
                part(piece, stroke(24 + t // 2, min(y0, 42), 26 + t // 2, min(y0 + 6, 45), 2),
                     P.STEEL_2, P.STEEL_3, P.STEEL_1)
            cv.blit(piece, 0, 0)
        # loose bolts scattered by the fall
        if f >= 62:
            for (bx, by) in ((9, GROUND), (27, GROUND), (38, GROUND)):
                cv.set(bx, by, P.STEEL_2)
                cv.set(bx - 1, by, P.STEEL_3)
        for (sx, sy, size) in sparks_at.get(f, []):
            if tip > 0.5:
                sx, sy = rng.randint(8, 30), rng.randint(30, 42) - dy
            _spark(cv, sx, min(sy + dy, 44), size)
        # smoke from the broken joints, rising and drifting
        for (born, px, drift) in puffs:
            age = (f - born) / 26.0
            if 0 <= age < 1:
                x = px + int(drift * age * 6)
                base_y = 20 + dy if tip < 0.5 else 36
                y = base_y - int(age * 26)
                _puff(cv, x, y, 1.2 + age * 3, age)
        out.append(cv)
    return out
