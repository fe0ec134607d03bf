#!/usr/bin/env python3
"""Writes the battle's placeholder sounds and wires them into the contents.

The clips are short generated tones (16-bit mono WAV) in assets/audio/, listed in
assets/audio/clips.json by file, one per sound kind and unit class ("monster_attack",
"titan_dead", ...) and one per arena sound ("arena_music", ...). Every unit model under
content/bundles gets an audio source on each child of its "{audio}" object playing the clip of
its class and kind; each arena scene gets an "{audio}" root with one source per arena sound.
The output is reproducible: running it again changes no byte.

    scripts/make_battle_tones.py [--repo DIR]
"""
import argparse
import json
import math
import struct
import wave
from pathlib import Path

RATE = 11025

# Base pitch (Hz) by unit class: small units sound high, titans low.
CLASSES = {"minion": 660.0, "monster": 440.0, "titan": 220.0}
UNIT_KINDS = ["spawn", "attack", "hit", "move", "dead", "skill", "skillhit"]
# The unit model groups and the class their models are.
GROUP_CLASS = {"minions": "minion", "monsters": "monster", "titans": "titan"}
ARENA_KINDS = ["music", "welcome", "start", "win", "lose"]


def envelope(t, length, attack=0.01):
    rise = min(1.0, t / attack) if attack > 0 else 1.0
    return rise * max(0.0, 1.0 - t / length)


def unit_tone(kind, base):
    """(seconds, sample function of t) for one unit sound."""
    if kind == "spawn":  # a rising chirp
        return 0.35, lambda t: math.sin(2 * math.pi * base * (1 + t / 0.35) * t)
    if kind == "attack":  # a short buzzy burst
        return 0.2, lambda t: 0.6 * math.copysign(1.0, math.sin(2 * math.pi * base * 1.5 * t))
    if kind == "hit":  # a dull thud
        return 0.15, lambda t: math.sin(2 * math.pi * base * 0.5 * t) * math.exp(-t * 25)
    if kind == "move":  # a soft step, played in a loop
        return 0.4, lambda t: 0.4 * math.sin(2 * math.pi * base * 0.25 * t)
    if kind == "dead":  # a falling tone
        return 0.6, lambda t: math.sin(2 * math.pi * base * (1 - 0.5 * t / 0.6) * t)
    if kind == "skill":  # two tones a fifth apart
        return 0.5, lambda t: 0.5 * (math.sin(2 * math.pi * base * t) +
                                     math.sin(2 * math.pi * base * 1.5 * t))
    if kind == "skillhit":
        return 0.3, lambda t: math.sin(2 * math.pi * base * 2 * t) * math.exp(-t * 10)
    raise ValueError(kind)


def arpeggio(notes, step):
    def f(t):
        i = min(int(t / step), len(notes) - 1)
        local = t - i * step
        return math.sin(2 * math.pi * notes[i] * t) * envelope(local, step)
    return len(notes) * step, f


def arena_tone(kind):
    if kind == "music":  # a quiet loop of a broken chord
        return arpeggio([262, 330, 392, 330] * 2, 0.5)
    if kind == "welcome":
        return arpeggio([392, 523], 0.25)
    if kind == "start":
        return arpeggio([523, 523, 784], 0.2)
    if kind == "win":
        return arpeggio([523, 659, 784, 1047], 0.2)
    if kind == "lose":
        return arpeggio([392, 330, 262, 196], 0.25)
    raise ValueError(kind)


def write_wav(path, seconds, fn, shaped=True):
    n = int(round(seconds * RATE))
    frames = bytearray()
    for i in range(n):
        t = i / RATE
        v = fn(t) * (envelope(t, seconds) if shaped else 1.0)
        frames += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 0.5 * 32767)))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def write_json(path, doc):
    path.write_text(json.dumps(doc, indent=2) + "\n")


def wire_model(path, unit_class):
    doc = json.loads(path.read_text())
    for child in doc.get("children", []):
        if child.get("name") != "{audio}":
            continue
        for source in child.get("children", []):
            name = source.get("name", "")
            if name == "{audio_death}":  # the defeat sound's source is named by its kind
                source["name"] = name = "{audio_dead}"
            kind = name[len("{audio_"):-1]
            if not name.startswith("{audio_") or kind not in UNIT_KINDS:
                continue
            others = [c for c in source.get("components", []) if c.get("type") != "AudioSource"]
            source["components"] = others + [
                {"type": "AudioSource", "clip": f"{unit_class}_{kind}", "playOnAwake": False}
            ]
    write_json(path, doc)


def wire_arena(path):
    doc = json.loads(path.read_text())
    roots = [r for r in doc.get("roots", []) if r.get("name") != "{audio}"]
    roots.append({
        "name": "{audio}",
        "children": [{
            "name": "{audio_" + kind + "}",
            "components": [{"type": "AudioSource", "clip": "arena_" + kind, "playOnAwake": False,
                            "loop": kind == "music"}],
        } for kind in ARENA_KINDS],
    })
    doc["roots"] = roots
    write_json(path, doc)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repo", default=str(Path(__file__).resolve().parent.parent))
    repo = Path(parser.parse_args().repo)
    audio = repo / "assets" / "audio"
    audio.mkdir(parents=True, exist_ok=True)
    listing = []
    for unit_class, base in CLASSES.items():
        for kind in UNIT_KINDS:
            name = f"{unit_class}_{kind}"
            write_wav(audio / f"{name}.wav", *unit_tone(kind, base))
            listing.append({"name": name, "file": f"{name}.wav"})
    for kind in ARENA_KINDS:
        name = f"arena_{kind}"
        write_wav(audio / f"{name}.wav", *arena_tone(kind), shaped=kind != "music")
        listing.append({"name": name, "file": f"{name}.wav"})
    write_json(audio / "clips.json", listing)

    bundles = repo / "content" / "bundles"
    for group, unit_class in GROUP_CLASS.items():
        for model in sorted((bundles / group).glob(f"*/models/{group}/*.json")):
            wire_model(model, unit_class)
    for scene in sorted((bundles / "arenas").glob("*/scenes/*.json")):
        wire_arena(scene)


if __name__ == "__main__":
    main()
