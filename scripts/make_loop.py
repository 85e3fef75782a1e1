#!/usr/bin/env python3
"""Writes assets/templates/Loop.json: a greybox loop for the car.

The ribbon climbs from its origin toward +z, turns over the top and comes down beside where it
started, shifted by SHIFT along +x so that the car leaves it on the exit lane instead of going
round again; low rails on both edges carry the car across. "Looping" triggers along the band over the surface
hold the car to it, and "SpeedBoost" triggers over the same band (the green strip) push it on, so a
car that enters at road speed comes over the top
and hold the car to its surface. Run from the repository root after changing the numbers.
"""
import json
import math

RADIUS = 20.0      # units, to the driving surface
SEGMENTS = 64
SHIFT = 6.0        # units along +x from the entry lane to the exit lane
WIDTH = 3.2        # driving surface
THICK = 0.4
RAIL_H, RAIL_W = 0.7, 0.3
TRIGGER_SPAN = 4   # segments under one "Looping" trigger
ROAD = "#b89a6a"
RAIL = "#e8452c"
STRIP = "#3ddc97"   # the boost strip painted along the ribbon


def r(v):
    return round(v, 4)


def segment(i):
    step = 2 * math.pi / SEGMENTS
    th = (i + 0.5) * step
    c = SHIFT * th / (2 * math.pi)
    # Surface point, and the inward normal (toward the ring's centre).
    p = (c, RADIUS - RADIUS * math.cos(th), RADIUS * math.sin(th))
    n = (0.0, math.cos(th), -math.sin(th))
    centre = [r(p[k] - n[k] * THICK / 2) for k in range(3)]
    # The chord of the driving surface: neighbours meet edge to edge, with no lip into the lane.
    length = 2 * RADIUS * math.sin(step / 2)
    yaw = math.degrees(math.atan2(SHIFT, 2 * math.pi * RADIUS))
    box = lambda name, pos, scale, color: {
        "name": name, "position": [r(v) for v in pos], "scale": [r(v) for v in scale],
        "components": [{"type": "BoxCollider"}, {"type": "MeshFilter", "mesh": "cube"},
                       {"type": "MeshRenderer", "materials": [{"color": color}]}]}
    paint = lambda name, pos, scale, color: {
        "name": name, "position": [r(v) for v in pos], "scale": [r(v) for v in scale],
        "components": [{"type": "MeshFilter", "mesh": "cube"},
                       {"type": "MeshRenderer", "materials": [{"color": color}]}]}
    rail_y = THICK / 2 + RAIL_H / 2
    rail_x = WIDTH / 2 + RAIL_W / 2
    return {"name": f"Segment {i}", "position": centre, "rotation": [r(-math.degrees(th)), 0, 0],
            "children": [{"name": "Piece", "rotation": [0, r(yaw), 0], "children": [
                box("Deck", (0, 0, 0), (WIDTH, THICK, length), ROAD),
                paint("Strip", (0, THICK / 2 + 0.01, 0), (WIDTH / 3, 0.02, length), STRIP),
                box("Rail L", (-rail_x, rail_y, 0), (RAIL_W, RAIL_H, length), RAIL),
                box("Rail R", (rail_x, rail_y, 0), (RAIL_W, RAIL_H, length), RAIL)]}]}


def trigger(k, tag="Looping"):
    # The band just inside the surface over TRIGGER_SPAN segments, where the car drives.
    step = 2 * math.pi / SEGMENTS
    th = (k + 0.5) * TRIGGER_SPAN * step
    c = SHIFT * th / (2 * math.pi)
    n = (0.0, math.cos(th), -math.sin(th))
    p = (c, RADIUS - RADIUS * math.cos(th), RADIUS * math.sin(th))
    centre = [r(p[i] + n[i] * 1.5) for i in range(3)]
    length = TRIGGER_SPAN * step * RADIUS
    return {"name": f"{tag} {k}", "tag": tag, "position": centre, "rotation": [r(-math.degrees(th)), 0, 0],
            "components": [{"type": "BoxCollider", "isTrigger": True,
                            "size": [r(SHIFT / TRIGGER_SPAN + WIDTH + 2), 3, r(length)]}]}


def main():
    loop = {"name": "Loop", "children": [segment(i) for i in range(SEGMENTS)] + [trigger(k) for k in range(SEGMENTS // TRIGGER_SPAN)] + \
        [trigger(k, "SpeedBoost") for k in range(SEGMENTS // TRIGGER_SPAN)]}
    head = ("// A loop for the car, made by scripts/make_loop.py (edit the script, not this file). Enter at\n"
            f"// the origin heading +z; leave {SHIFT:g} units to the right (+x). Radius {RADIUS:g}.\n")
    with open("assets/templates/Loop.json", "w") as f:
        f.write(head + json.dumps(loop, indent=None, separators=(", ", ": ")) + "\n")


if __name__ == "__main__":
    main()
