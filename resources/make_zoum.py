#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes resources/Zoum.wav: a 0.3 s falling whoosh played when an import is stopped.

The sound is ours: a sine sweep from 900 Hz down to 250 Hz with a soft attack and release,
16-bit mono PCM at 22 050 Hz. Run it again only to change the sound; the result is committed.
"""
import math
import pathlib
import struct
import wave

RATE = 22050
SECONDS = 0.3
START_HZ, END_HZ = 900.0, 250.0


def samples():
    count = int(RATE * SECONDS)
    phase = 0.0
    for i in range(count):
        t = i / count
        phase += 2 * math.pi * (START_HZ + (END_HZ - START_HZ) * t) / RATE
        envelope = min(1.0, t * 20) * (1.0 - t) ** 1.5
        yield int(0.6 * 32767 * envelope * math.sin(phase))


def main():
    out = pathlib.Path(__file__).resolve().parent / "Zoum.wav"
    with wave.open(str(out), "wb") as wav:
        wav.setnchannels(1)
        wav.setsampwidth(2)
        wav.setframerate(RATE)
        wav.writeframes(b"".join(struct.pack("<h", s) for s in samples()))
    print(out)


if __name__ == "__main__":
    main()
