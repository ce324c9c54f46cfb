#!/usr/bin/env python3
"""Synthesise the shutter click Hueglass plays when it captures a colour.

Two mechanical clicks (the shutter opening, then closing), each a burst of
band-limited noise with a short metallic ring, decaying to silence. The noise
is seeded, so every run writes the same bytes.

    gen_shutter_wave.py            write src/resources/sounds/shutter.wav, then check it
    gen_shutter_wave.py --check    only check the existing file
"""
import math
import os
import random
import struct
import subprocess
import sys
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                   "..", "src", "resources", "sounds", "shutter.wav")
RATE = 22050
FRAMES = 7433  # ~337 ms: both clicks and their decay, nothing more
FULL = 32767

# (start ms, gain, ring Hz): the closing click is a touch softer and lower.
CLICKS = [(5.0, 1.0, 3400.0), (95.0, 0.75, 2600.0)]


def click(n, start, gain, ring_hz, rng):
    """One click into a list of n floats: noise burst + ring + low thump."""
    out = [0.0] * n
    s0 = int(start * RATE / 1000)
    lp = prev = 0.0
    for i in range(n - s0):
        t = i / RATE
        attack = min(1.0, t / 0.0004)  # 0.4 ms, so the edge itself doesn't pop
        raw = rng.uniform(-1.0, 1.0)
        # A first difference removes the rumble, a one-pole low-pass the hiss:
        # what is left sits in the few-kHz band of small metal parts.
        lp += 0.55 * ((raw - prev) - lp)
        prev = raw
        noise = lp * math.exp(-t / 0.004)
        ring = 0.6 * math.sin(2 * math.pi * ring_hz * t) * math.exp(-t / 0.007)
        thump = 0.35 * math.sin(2 * math.pi * 180.0 * t) * math.exp(-t / 0.012)
        out[s0 + i] = gain * attack * (noise + ring + thump)
    return out


def synthesise():
    channels = []
    for ch in range(2):
        # Each ear gets its own noise and the right lags 0.2 ms: a little width.
        rng = random.Random(0x5107 + ch)
        lag = 0.2 * ch
        mix = [0.0] * FRAMES
        for start, gain, ring_hz in CLICKS:
            for i, v in enumerate(click(FRAMES, start + lag, gain, ring_hz, rng)):
                mix[i] += v
        channels.append(mix)
    scale = 0.85 * FULL / max(abs(v) for c in channels for v in c)
    fade = int(0.040 * RATE)  # guarantee the last sample is exactly zero
    frames = bytearray()
    for i in range(FRAMES):
        tail = min(1.0, (FRAMES - 1 - i) / fade)
        for c in channels:
            frames += struct.pack("<h", round(c[i] * scale * tail))
    return bytes(frames)


def write(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(synthesise())


def check(path):
    """Read the file back and fail loudly if it is not the sound we meant."""
    with open(path, "rb") as f:
        raw = f.read()
    riff, riff_size, wave_id, fmt_id, fmt_size = struct.unpack("<4sI4s4sI", raw[:20])
    tag, nch, rate, byte_rate, align, bits = struct.unpack("<HHIIHH", raw[20:36])
    data_id, data_size = struct.unpack("<4sI", raw[36:44])
    assert (riff, wave_id, fmt_id, data_id) == (b"RIFF", b"WAVE", b"fmt ", b"data")
    assert fmt_size == 16 and riff_size == len(raw) - 8, "not a plain 44-byte header"
    assert (tag, nch, rate, bits, align, byte_rate) == (1, 2, RATE, 16, 4, RATE * 4)
    assert data_size == 29732 == len(raw) - 44, data_size

    with wave.open(path, "rb") as w:
        assert w.getnframes() == FRAMES
        pcm = w.readframes(FRAMES)
    samples = struct.unpack("<%dh" % (2 * FRAMES), pcm)
    mono_peak = [max(abs(samples[2 * i]), abs(samples[2 * i + 1])) for i in range(FRAMES)]

    peak = max(mono_peak)
    assert peak > 8000, "too quiet: peak %d" % peak
    tail = samples[int(0.7 * FRAMES) * 2:]
    tail_rms = math.sqrt(sum(s * s for s in tail) / len(tail))
    assert tail_rms < 0.02 * FULL, "tail not quiet: rms %.0f" % tail_rms
    onset = next(i for i, v in enumerate(mono_peak) if v > peak / 10)
    assert onset < 0.020 * RATE, "first click late: %.1f ms" % (onset * 1000 / RATE)

    # Per-10 ms peaks; the loud blocks must form exactly two bursts, spaced
    # like a shutter's open and close, or we have a blip or a hiss instead.
    block = RATE // 100
    levels = [max(mono_peak[i:i + block]) for i in range(0, FRAMES, block)]
    loud = [lv > peak * 0.3 for lv in levels]
    starts = [i for i, on in enumerate(loud) if on and (i == 0 or not loud[i - 1])]
    assert len(starts) == 2, "expected two clicks, found %d bursts" % len(starts)
    gap_ms = (starts[1] - starts[0]) * 10
    assert 60 <= gap_ms <= 120, "clicks %d ms apart" % gap_ms

    print("%s: %d frames, peak %d, onset %.1f ms, tail rms %.0f, clicks %d ms apart"
          % (os.path.relpath(path), FRAMES, peak, onset * 1000 / RATE, tail_rms, gap_ms))
    for n, lv in enumerate(levels):
        print("%4d ms %6d %s" % (n * 10, lv, "#" * round(40 * lv / FULL)))
    if os.path.exists("/usr/bin/sox"):
        stat = subprocess.run(["/usr/bin/sox", path, "-n", "stat"],
                              capture_output=True, text=True)
        print(stat.stderr.strip())


if __name__ == "__main__":
    if "--check" not in sys.argv[1:]:
        write(OUT)
    check(OUT)
