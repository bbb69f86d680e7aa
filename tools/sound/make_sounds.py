#!/usr/bin/env python3
"""Synthesises every sound the game plays into data/sounds/: the effects as WAV (16-bit PCM,
mono, 22050 Hz), the music as Ogg Vorbis (the same, encoded by oggenc from vorbis-tools: a tenth
of the size, and streamed as it plays).

Chip-style voices (square, triangle, noise) with proper envelopes: every note fades in over a
few milliseconds and out over a few more, so nothing clicks. Noise comes from a fixed-seed
shift register, so a rerun writes the very same bytes.

  python3 tools/sound/make_sounds.py [--out DIR] [--check]

--check prints, per file, its length, peak level and whether the music's loop seam is smooth.
"""

import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
PEAK = 10 ** (-3 / 20.0)      # no file peaks above -3 dBFS

# How loud each sound is against the music, in dB of short-term loudness (the RMS of its loudest
# 50 ms). The music sets the level (its peak at -3 dBFS); a sound is turned down to its place here,
# never up past -3 dBFS. The jump and the coin come many times a minute, so they sit just above
# the music; a death, the banners and the lever's blast stand out more; a click is small.
LOUDNESS_WINDOW = 0.05        # seconds
BALANCE = {
    "snd_salto": 1.0,
    "snd_recoger_moneda": 2.0,
    "snd_mostruo_coge_moneda": 1.0,
    "snd_click": 0.0,
    "snd_muerte": 3.0,
    "snd_ready": 2.0,
    "snd_go": 2.0,
    "snd_explosion": 3.0,
}
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


# -- voices ---------------------------------------------------------------------------------------

def _blep(t, dt):
    """The polyBLEP correction near a jump in a waveform: rounds each step over one sample so
    the harmonics above the Nyquist limit do not fold back as a hiss."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def square(phase, duty=0.5, dt=0.0):
    """A pulse wave; with dt (cycles per sample) given, band-limited."""
    p = phase % 1.0
    v = 1.0 if p < duty else -1.0
    if dt > 0:
        v += _blep(p, dt)
        v -= _blep((p - duty) % 1.0, dt)
    return v


def triangle(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


class Noise:
    """The 15-bit shift register of the old sound chips: white-ish noise whose 'pitch' is how
    often it is clocked."""

    def __init__(self, seed=0x4A31):
        self.reg = seed & 0x7FFF or 1
        self.value = 1.0
        self.acc = 0.0

    def step(self, clock_hz):
        self.acc += clock_hz / RATE
        while self.acc >= 1.0:
            self.acc -= 1.0
            bit = (self.reg ^ (self.reg >> 1)) & 1
            self.reg = (self.reg >> 1) | (bit << 14)
            self.value = 1.0 if self.reg & 1 else -1.0
        return self.value


def midi_hz(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


def envelope(i, n, attack=0.004, release=0.03, decay=None, sustain=1.0):
    """Gain at sample i of an n-sample note: a short attack, an optional exponential decay
    toward `sustain`, and a release ramp at the end so the note stops without a click."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    if decay:
        a *= sustain + (1 - sustain) * math.exp(-t / decay)
    rel = int(release * RATE)
    if i > n - rel:
        a *= max(0.0, (n - i) / float(rel))
    return a


class Lowpass:
    """One-pole low-pass: takes the edge off square waves so they are warm, not shrill."""

    def __init__(self, cutoff):
        self.y = 0.0
        self.set(cutoff)

    def set(self, cutoff):
        self.k = 1 - math.exp(-2 * math.pi * cutoff / RATE)

    def __call__(self, x):
        self.y += self.k * (x - self.y)
        return self.y


def normalise(samples, peak=PEAK):
    top = max(abs(s) for s in samples) or 1.0
    g = peak / top
    return [s * g for s in samples]


def loudness(samples):
    """The RMS of the loudest window, in dB of full scale."""
    win = int(RATE * LOUDNESS_WINDOW)
    best = 0.0
    for i in range(0, max(1, len(samples) - win), win // 2):
        seg = samples[i:i + win]
        best = max(best, math.sqrt(sum(v * v for v in seg) / len(seg)))
    return 20 * math.log10(best) if best > 0 else -999


def balance(samples, music_loudness, offset):
    """Turns a sound (already at the -3 dBFS peak) down to `offset` dB above the music."""
    g = 10 ** ((music_loudness + offset - loudness(samples)) / 20.0)
    return [v * min(1.0, g) for v in samples]


def fade_edges(samples, ms=3):
    """A few milliseconds of fade at both ends of a one-shot sound."""
    n = int(RATE * ms / 1000)
    out = list(samples)
    for i in range(min(n, len(out))):
        g = i / float(n)
        out[i] *= g
        out[-1 - i] *= g
    return out


def write_ogg(path, samples, quality):
    """Ogg Vorbis through oggenc. A fixed stream serial number keeps a rerun's bytes the same."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, samples)
        subprocess.run(["oggenc", "--quiet", "--serial", "1", "--quality", str(quality), "--output", path, wav],
                       check=True)


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


# -- effects -------------------------------------------------------------------------------------

def sweep_tone(dur, f0, f1, wave_fn, env, curve="exp", lp=None, vibrato=(0, 0)):
    n = int(dur * RATE)
    out = []
    phase = 0.0
    filt = Lowpass(lp) if lp else None
    for i in range(n):
        t = i / float(n)
        f = f0 * (f1 / f0) ** t if curve == "exp" else f0 + (f1 - f0) * t
        if vibrato[0]:
            f *= 1 + vibrato[1] * math.sin(2 * math.pi * vibrato[0] * i / RATE)
        phase += f / RATE
        s = wave_fn(phase, f / RATE) * env(i, n)
        out.append(filt(s) if filt else s)
    return out


def salto():
    """Jump: a quick upward blip."""
    s = sweep_tone(0.17, 260, 760, lambda p, dt: square(p, 0.25, dt),
                   lambda i, n: envelope(i, n, 0.003, 0.05, decay=0.09, sustain=0.2), lp=5000)
    return fade_edges(s)


def recoger_moneda():
    """Coin: a bright two-note chime, B5 then E6, the second left to ring."""
    out = []
    for (note, dur) in ((83, 0.07), (88, 0.34)):
        f = midi_hz(note)
        n = int(dur * RATE)
        phase = 0.0
        for i in range(n):
            phase += f / RATE
            e = envelope(i, n, 0.002, 0.02 if dur < 0.1 else 0.12, decay=0.12 if dur > 0.1 else None, sustain=0.0)
            out.append((0.7 * square(phase, 0.5, f / RATE) + 0.5 * triangle(phase * 2)) * e)
    lp = Lowpass(6500)
    return fade_edges([lp(s) for s in out])


def muerte():
    """The robot breaking down: a buzz that sinks for a second, wobbling, with crackles."""
    n = int(1.05 * RATE)
    noise = Noise(0x1D2B)
    phase = 0.0
    out = []
    lp = Lowpass(3000)
    crack = 0.0
    import random
    rng = random.Random(31)
    for i in range(n):
        t = i / float(n)
        f = 420 * (40 / 420.0) ** t
        f *= 1 + 0.06 * math.sin(2 * math.pi * 11 * i / RATE)
        phase += f / RATE
        buzz = 0.6 * square(phase, 0.5, f / RATE) + 0.4 * square(phase * 1.01, 0.3, f * 1.01 / RATE)
        if rng.random() < 0.0025 + 0.004 * (1 - t):
            crack = 1.0
        crack *= 0.992
        c = noise.step(9000) * crack * 0.9
        e = envelope(i, n, 0.003, 0.2) * (1 - 0.5 * t)
        out.append(lp(buzz * e * 0.8 + c * e))
    return fade_edges(out)


def ready():
    """Get set: a rising arpeggio, C E G C."""
    out = []
    for k, note in enumerate((72, 76, 79, 84)):
        dur = 0.1 if k < 3 else 0.32
        f = midi_hz(note)
        n = int(dur * RATE)
        phase = 0.0
        for i in range(n):
            phase += f / RATE
            e = envelope(i, n, 0.003, 0.03 if k < 3 else 0.15, decay=0.2, sustain=0.35)
            out.append((0.6 * square(phase, 0.25, f / RATE) + 0.5 * triangle(phase)) * e)
    lp = Lowpass(5000)
    return fade_edges([lp(s) for s in out])


def go():
    """Go: a punchy major chord over a thump."""
    dur = 0.6
    n = int(dur * RATE)
    notes = [midi_hz(m) for m in (60, 64, 67, 72)]
    phases = [0.0] * 4
    noise = Noise(0x2F11)
    kick_phase = 0.0
    lp = Lowpass(4500)
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for k, f in enumerate(notes):
            phases[k] += f / RATE
            s += square(phases[k], 0.5 if k % 2 else 0.25, f / RATE) * 0.3
        e = envelope(i, n, 0.002, 0.12, decay=0.18, sustain=0.25)
        kf = 150 * math.exp(-t / 0.05) + 45
        kick_phase += kf / RATE
        kick = math.sin(2 * math.pi * kick_phase) * math.exp(-t / 0.09)
        hit = noise.step(12000) * math.exp(-t / 0.02) * 0.5
        out.append(lp(s * e) + kick * 0.9 + hit)
    return fade_edges(out)


def click():
    """A short, soft UI tick."""
    n = int(0.035 * RATE)
    phase = 0.0
    noise = Noise(0x0777)
    out = []
    for i in range(n):
        t = i / RATE
        phase += 1500 / RATE
        e = math.exp(-t / 0.008)
        out.append((square(phase, 0.5, 1500 / RATE) * 0.6 + noise.step(8000) * 0.3) * e * envelope(i, n, 0.001, 0.005))
    lp = Lowpass(6000)
    return fade_edges([lp(s) for s in out], 1)


def mostruo_coge_moneda():
    """A monster snatching a coin: a low 'wah-wah' sliding down."""
    dur = 0.7
    n = int(dur * RATE)
    phase = 0.0
    lp = Lowpass(400)
    out = []
    for i in range(n):
        t = i / float(n)
        f = 240 * (90 / 240.0) ** t
        phase += f / RATE
        p = phase % 1.0
        raw = 0.5 * square(phase, 0.5, f / RATE) + 0.5 * (2 * p - 1 - _blep(p, f / RATE))
        # the 'wah': the filter opens and closes twice
        wah = 0.5 - 0.5 * math.cos(2 * math.pi * 2 * t)
        lp.set(250 + 1900 * wah)
        out.append(lp(raw) * envelope(i, n, 0.01, 0.12) * 1.6)
    return fade_edges(out)


def explosion():
    """A burst of noise that dulls as it dies, over a low thump."""
    dur = 0.8
    n = int(dur * RATE)
    noise = Noise(0x5A5A)
    lp = Lowpass(4000)
    boom_phase = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        clock = 9000 * math.exp(-t / 0.35) + 800
        lp.set(3500 * math.exp(-t / 0.25) + 200)
        s = lp(noise.step(clock)) * math.exp(-t / 0.22)
        boom_phase += (90 * math.exp(-t / 0.15) + 35) / RATE
        s += 0.8 * math.sin(2 * math.pi * boom_phase) * math.exp(-t / 0.18)
        out.append(s * envelope(i, n, 0.002, 0.15))
    return fade_edges(out)


# -- the tune --------------------------------------------------------------------------------------

BPM = 112
BEAT = 60.0 / BPM

# C major. Section A turns I-vi-IV-V twice; section B lifts to IV-V-iii-vi, then IV-V-I-V,
# whose last chord leads back into A, so the loop closes on a cadence rather than a cut.
CHORDS_A = ["C", "Am", "F", "G", "C", "Am", "F", "G"]
CHORDS_B = ["F", "G", "Em", "Am", "F", "G", "C", "G7"]
CHORD_NOTES = {
    "C": (48, 52, 55), "Am": (45, 48, 52), "F": (41, 45, 48), "G": (43, 47, 50),
    "Em": (40, 43, 47), "G7": (43, 47, 53),
}

N = None  # a rest
# (note, beats) per bar; every bar adds up to four beats
MELODY_A = [
    [(67, .5), (72, .5), (76, 1), (74, .5), (72, .5), (76, 1)],
    [(69, .5), (72, .5), (76, 1), (74, .5), (72, .5), (69, 1)],
    [(65, .5), (69, .5), (72, 1), (74, .5), (72, .5), (69, 1)],
    [(71, 1), (74, 1), (79, 1.5), (77, .5)],
    [(76, 1), (79, .5), (76, .5), (72, 1), (76, 1)],
    [(81, 1.5), (79, .5), (76, 1), (72, 1)],
    [(77, .5), (76, .5), (74, .5), (72, .5), (69, 1), (72, 1)],
    [(74, 1), (71, .5), (67, .5), (74, 1), (N, 1)],
]
MELODY_B = [
    [(81, 1), (79, .5), (77, .5), (76, 1), (77, 1)],
    [(79, 1.5), (74, .5), (71, 1), (74, 1)],
    [(76, 1), (79, .5), (83, .5), (79, 1), (76, 1)],
    [(81, 2), (76, 1), (72, 1)],
    [(77, .5), (79, .5), (81, 1), (79, .5), (77, .5), (76, 1)],
    [(74, .5), (76, .5), (77, 1), (76, .5), (74, .5), (71, 1)],
    [(72, 1), (76, .5), (79, .5), (84, 2)],
    [(83, .5), (81, .5), (79, .5), (77, .5), (74, 1), (71, 1)],
]


class Mix:
    """A circular buffer: whatever rings past the end wraps round to the start, which is what
    makes the tune loop without a seam."""

    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.buf = [0.0] * self.n

    def add(self, start, samples, gain):
        n = self.n
        for i, s in enumerate(samples):
            self.buf[(start + i) % n] += s * gain


def _note(freq, beats, voice, attack=0.006, release=0.05, decay=None, sustain=1.0, lp=None, vibrato=0.0,
          tail=0.0):
    n = int((beats * BEAT + tail) * RATE)
    phase = 0.0
    filt = Lowpass(lp) if lp else None
    out = []
    for i in range(n):
        t = i / RATE
        f = freq
        if vibrato and t > 0.12:
            f *= 1 + vibrato * math.sin(2 * math.pi * 5.5 * t)
        phase += f / RATE
        s = voice(phase, f / RATE) * envelope(i, n, attack, release, decay, sustain)
        out.append(filt(s) if filt else s)
    return out


def _kick():
    n = int(0.16 * RATE)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        phase += (130 * math.exp(-t / 0.03) + 48) / RATE
        out.append(math.sin(2 * math.pi * phase) * math.exp(-t / 0.06) * envelope(i, n, 0.001, 0.02))
    return out


def _noise_hit(dur, clock, decay, cutoff, seed):
    n = int(dur * RATE)
    noise = Noise(seed)
    lp = Lowpass(cutoff)
    return [lp(noise.step(clock)) * math.exp(-(i / RATE) / decay) * envelope(i, n, 0.001, 0.01) for i in range(n)]


def bg():
    """A gentle two-section loop: lead melody, arpeggiated chords, triangle bass, soft drums."""
    chords = CHORDS_A + CHORDS_B
    melody = MELODY_A + MELODY_B
    bars = len(chords)
    mix = Mix(bars * 4 * BEAT)
    bar_len = 4 * BEAT
    at = lambda beats: int(round(beats * BEAT * RATE))
    lead = lambda p, dt: 0.6 * square(p, 0.25, dt) + 0.4 * triangle(p)
    bass = lambda p, dt: triangle(p)
    pluck = lambda p, dt: square(p, 0.125, dt)
    kick, snare = _kick(), _noise_hit(0.14, 7000, 0.045, 3200, 0x33)
    hat_cache = {}
    for b in range(bars):
        t0 = b * 4
        chord = CHORD_NOTES[chords[b]]
        section_b = b >= 8
        # bass: root and fifth bouncing in eighths, an octave leap on the last beat
        root = chord[0] - 12
        pattern = [root, root, root + 7, root, root + 12, root, root + 7, root + (12 if section_b else 7)]
        for k, m in enumerate(pattern):
            mix.add(at(t0 + k * 0.5), _note(midi_hz(m), 0.45, bass, 0.004, 0.04), 0.36)
        # chords: a soft sixteenth-note arpeggio under the tune
        tones = list(chord) + [chord[0] + 12]
        for k in range(16):
            m = tones[(k if not section_b else (k * 3)) % 4] + 12
            mix.add(at(t0 + k * 0.25), _note(midi_hz(m), 0.22, pluck, 0.003, 0.05,
                                             decay=0.06, sustain=0.2, lp=2500), 0.075)
        # melody
        pos = 0.0
        for (m, beats) in melody[b]:
            if m is not None:
                mix.add(at(t0 + pos), _note(midi_hz(m), beats * 0.92, lead, 0.008, 0.06, decay=0.35, sustain=0.55,
                                            lp=3200, vibrato=0.006, tail=0.05), 0.24)
                # a quiet echo a dotted eighth later, for space
                mix.add(at(t0 + pos + 0.75), _note(midi_hz(m), beats * 0.8, lead, 0.01, 0.06, decay=0.3,
                                                   sustain=0.3, lp=1800), 0.06)
            pos += beats
        assert abs(pos - 4) < 1e-9, ("bar", b, pos)
        # drums: kick on 1 and 3, a soft snare on 2 and 4, hats on the off-beats
        for beat in (0, 2):
            mix.add(at(t0 + beat), kick, 0.55)
        if section_b or b % 2 == 1:
            mix.add(at(t0 + 2.5), kick, 0.3)
        for beat in (1, 3):
            mix.add(at(t0 + beat), snare, 0.16)
        for k in range(8):
            if k % 2 == 1 or section_b:
                seed = 0x100 + (b * 8 + k) % 5
                if seed not in hat_cache:
                    hat_cache[seed] = _noise_hit(0.04, 16000, 0.012, 9000, seed)
                mix.add(at(t0 + k * 0.5), hat_cache[seed], 0.05 if k % 2 else 0.03)
    assert mix.n == int(round(bars * bar_len * RATE))
    return normalise(mix.buf)


SOUNDS = {
    "snd_salto": salto,
    "snd_recoger_moneda": recoger_moneda,
    "snd_muerte": muerte,
    "snd_ready": ready,
    "snd_go": go,
    "snd_click": click,
    "snd_mostruo_coge_moneda": mostruo_coge_moneda,
    "snd_explosion": explosion,
    "snd_bg": bg,
}


# Sounds kept as Ogg Vorbis, with their encoder quality (-1 to 10). The music is the only long
# sound; at 3 its seam and its square waves come through clean.
OGG_QUALITY = {"snd_bg": 3}


def check(name, samples):
    """One line of facts about a sound; the music also gets its seam measured."""
    peak = max(abs(s) for s in samples)
    db = 20 * math.log10(peak) if peak > 0 else -999
    bad = sum(1 for s in samples if s != s or abs(s) > 1.0)
    line = "%-26s %6.2f s  peak %6.2f dBFS  loudest %6.2f dBFS  bad samples %d" % (
        name, len(samples) / RATE, db, loudness(samples), bad)
    if name == "snd_bg":
        # the jump from the last sample to the first, against the usual step between neighbours
        steps = [abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1)]
        seam = abs(samples[0] - samples[-1])
        line += "  loop seam %.4f (median step %.4f, max %.4f)" % (seam, sorted(steps)[len(steps) // 2], max(steps))
    else:
        line += "  ends %.4f / %.4f" % (abs(samples[0]), abs(samples[-1]))
    return line


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "data", "sounds"))
    ap.add_argument("--check", action="store_true", help="print level, length and seam facts")
    ap.add_argument("--only", nargs="*")
    args = ap.parse_args(argv)
    music_loudness = loudness(bg())
    for name, fn in SOUNDS.items():
        if args.only and name not in args.only:
            continue
        samples = fn()
        if name != "snd_bg":
            samples = balance(normalise(samples), music_loudness, BALANCE[name])
        if name in OGG_QUALITY:
            path = os.path.join(args.out, name + ".ogg")
            os.makedirs(args.out, exist_ok=True)
            write_ogg(path, samples, OGG_QUALITY[name])
            stale = os.path.join(args.out, name + ".wav")
            if os.path.exists(stale):
                os.remove(stale)
        else:
            path = os.path.join(args.out, name + ".wav")
            write_wav(path, samples)
        if args.check:
            print(check(name, samples))
        else:
            print("%-26s %6.2f s" % (name, len(samples) / RATE))
    return 0


if __name__ == "__main__":
    sys.exit(main())
