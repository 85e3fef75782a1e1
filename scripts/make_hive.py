#!/usr/bin/env python3
"""Writes assets/scenes/hive.json: the hive world's greybox. The helix, the hollow sphere and the
pillars are laid out by formula, so their numbers live here rather than by hand in the scene.

Areas (HiveManager.areas): 0 the hive entrance (x 0), 1 the backyard (x 200), 2 the boss area
(z 340 on: the queen's helix, the sphere at (0, 100, 600), the roof at (0, 90, 800)), 3 the
factory (x 400 and 440). Each area is a corridor run northwards into the next one's teleporter.
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes", "hive.json")


def box(name, pos, scale, color, rot=(0, 0, 0), collider=True, tag=None, layer=None, extra=()):
    o = {"name": name, "position": list(pos), "scale": list(scale), "components": []}
    if any(rot):
        o["rotation"] = list(rot)
    if collider:
        o["components"].append({"type": "BoxCollider"})
    o["components"] += [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "materials": [{"color": color}]}]
    o["components"] += list(extra)
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    return o


def shape(name, mesh, pos, scale, color, rot=(0, 0, 0), emission=None):
    mat = {"color": color}
    if emission:
        mat["emission"] = emission
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "castShadows": False, "materials": [mat]}]}
    if any(rot):
        o["rotation"] = list(rot)
    return o


def zone(name, pos, size, enter, exit_=None, destroy=0):
    c = {"type": "TriggerAction", "destroyMode": destroy, "enterAction": enter}
    if exit_:
        c["exitAction"] = exit_
    return {"name": name, "position": list(pos), "components": [{"type": "BoxCollider", "isTrigger": True, "size": list(size)}, c]}


def call(target, method, arg=None):
    b = {"target": target, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


HIVE = "Hive#HiveManager"
r2 = lambda v: [round(x, 3) for x in v]


def teleporter(name, pos, to, area, checkpoint, extra=()):
    return {"name": name, "position": list(pos), "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [8, 3, 2]},
        {"type": "TeleportTrigger", "absolute": True, "playerPos": list(to), "cameraPos": [to[0], to[1] + 3, to[2] - 8],
         "onTeleportAction": [call(HIVE, "LoadArea", area), call(HIVE, "SetCheckpoint", checkpoint)] + list(extra)}],
        "children": [shape("Door", "cube", (0, 0.5, 0.6), (6, 4, 0.3), "#2b1d0e", emission="#4a3000")]}


def corridor(name, x, floor_color, wall_color, decor=()):
    """A floor 30 wide from z -30 to 30 at x, walled east and west."""
    return {"name": name, "children": [
        box("Floor", (x, -0.5, 0), (30, 1, 62), floor_color),
        box("Wall West", (x - 15.5, 2.5, 0), (1, 5, 62), wall_color),
        box("Wall East", (x + 15.5, 2.5, 0), (1, 5, 62), wall_color),
        box("Wall South", (x, 2.5, -31.5), (32, 5, 1), wall_color),
        box("Wall North", (x, 2.5, 31.5), (32, 5, 1), wall_color),
    ] + list(decor)}


def backyard():
    """The backyard's corridor with a river along its east side: rafts drift south on it at their
    own heights (HiveRiverPlatforms); the walk north stays on the west floor."""
    c = corridor("Backyard", 200, "#8fb070", "#7a8a5a", [
        box("Stone 1", (195, 0.5, -2), (3, 1, 3), "#9a9a90"),
        shape("Flower", "sphere", (190, 2, 15), (3, 3, 3), "#f2a0c0")])
    floor, _, east, south, north = c["children"][:5]
    floor.update({"position": [RIVER_BANK - 9, -0.5, 0], "scale": [18, 1, 62]})  # x 185 to 203
    # The rafts sway 2 either side of their lane, up to 5 off the river's line: the bed is widened
    # eastwards so they keep clear of the walk at x 200.
    east["position"][0] = RIVER_EAST + 0.5
    east["position"][1], east["scale"][1] = 5, 10  # the high rafts are no step over it
    for wall in (south, north):
        wall["position"][0], wall["scale"][0] = (184 + RIVER_EAST + 1) / 2, RIVER_EAST + 1 - 184
    river_w = RIVER_EAST - RIVER_BANK
    c["children"] += [
        box("River Bed", (RIVER_BANK + river_w / 2, -2, 0), (river_w, 1, 62), "#6a5a3a"),
        box("River Bank", (RIVER_BANK - 0.25, -0.75, 0), (0.5, 1.5, 62), "#7a6a4a"),
        shape("River Water", "cube", (RIVER_BANK + river_w / 2, -0.7, 0), (river_w, 0.05, 62), "#3a86ff", rot=(0, 180, 0)),
        {"name": "Floating Platforms Path", "components": [{"type": "BezierPath", "path": {
            "points": [[RIVER_X, RIVER_Y, 30], [RIVER_X, RIVER_Y, -30]], "mode": "linear"}}]},
        {"name": "River Platforms", "components": [{"type": "HiveRiverPlatforms", "spawnDelay": 2,
            "path": "Areas/Backyard/Floating Platforms Path#BezierPath", "platformPrefab": "Floating Platform"}]},
    ]
    return c


def gear_slope():
    """A ramp along the factory hall's east wall, up to a ledge with a heart; gears roll down it in
    five lanes (HiveSlopeGears) and drop into the grate at its foot."""
    x, lo, hi, top = 410, -8, 22, 5
    run = hi - lo
    angle = math.degrees(math.atan2(top, run))
    length = math.hypot(run, top)
    gear = lambda n: {"name": f"Gear {n}", "components": [{"type": "ClipPlayer", "clip": "hive_gear_roll", "playAutomatically": False}],
                      "children": [{"name": "Wheel", "tag": "Damage", "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 1}],
                                    "children": [shape("Disc", "cylinder", (0, 0, 0), (2, 0.4, 2), "#8a8a92", rot=(0, 0, 90)),
                                                 shape("Hub", "cylinder", (0, 0, 0), (0.7, 0.5, 0.7), "#c0a040", rot=(0, 0, 90))]}]}
    return [
        box("Gear Ramp", (x, top / 2 - 0.25, (lo + hi) / 2), (10, 0.5, length), "#6a6a70", rot=(-angle, 0, 0)),
        box("Gear Ledge", (x, top / 2 - 0.25, hi + 4.5), (10, top, 9), "#5a5a60"),
        box("Gear Grate", (x, 0.05, lo - 1.5), (10, 0.1, 3), "#202024", collider=False),
        {"template": "Heart", "name": "Ledge Heart", "position": [x, top + 1, hi + 5]},
        {"name": "Slope Gears", "position": [x, top + 1, hi], "components": [{"type": "HiveSlopeGears", "gearCount": 6}],
         "children": [gear(n) for n in range(6)]},
    ]


def high_walls(c, height=10):
    """The corridor's walls raised: its ledge stands as high as ordinary walls."""
    for wall in c["children"][1:5]:
        wall["position"][1], wall["scale"][1] = height / 2, height
    return c


def parts_conveyor():
    """The belt along the second hall's west side: ten crates ride it from the intake to the
    outlet (HiveFactoryPartsGenerator), one clip spread over all of them."""
    x, z0, belt = 436, -15, 30
    return [
        box("Conveyor", (x, 0.25, 0), (4, 0.5, belt), "#3a3a40"),
        box("Intake", (x, 1.5, z0 - 1), (4.4, 3, 2), "#5a4a3a"),
        box("Outlet", (x, 1.5, z0 + belt + 1), (4.4, 3, 2), "#5a4a3a"),
        {"name": "Factory Parts", "position": [x, 0.5, z0], "components": [
            {"type": "HiveFactoryPartsGenerator", "clipLength": 10, "partPrefab": "Hive Factory Part"}]},
    ]


def euler_up_toward_centre(theta_deg, phi_deg):
    """Euler angles (x, y, z) of a piece whose local up points at the sphere's centre, for a point at
    latitude theta and longitude phi (direction (cos t sin p, sin t, cos t cos p) from the centre)."""
    return (90 + theta_deg, phi_deg + 180, 0)


def direction(theta_deg, phi_deg):
    t, p = math.radians(theta_deg), math.radians(phi_deg)
    return (math.cos(t) * math.sin(p), math.sin(t), math.cos(t) * math.cos(p))


# ---- the backyard's river --------------------------------------------------------------------
RIVER_BANK, RIVER_EAST, RIVER_X, RIVER_Y = 203, 221, 212, -1.2

# ---- the boss area's numbers -------------------------------------------------------------------
HELIX_CENTRE = (0, 0, 400)
HELIX_COUNT, HELIX_RADIUS, HELIX_LENGTH, HELIX_HEIGHT = 30, 12, 10.0, 20.0
SPHERE = (0, 100, 600)
SPHERE_R = 85
PANEL_T = 1.5
HOLES = {(-60, 0), (-75, 90), (-75, 270), (-45, 45), (-45, 315), (-30, 30)}
# The pillar line starts 14 degrees from the bottom: nearer, its first pillar stands where the
# companion's camera waits behind it at the hand-over.
PILLARS = [(-76, 180), (-68, 180), (-60, 180), (-52, 180), (-44, 180), (-36, 180)]
PILLAR_TOP = 66
ROOF = (0, 90, 800)
CORNER_Y = 88.8


def helix():
    plats = []
    for i in range(HELIX_COUNT):
        f = i / (HELIX_COUNT - 1)
        a = HELIX_LENGTH * f
        p = (HELIX_CENTRE[0] + HELIX_RADIUS * math.sin(a), HELIX_CENTRE[1] + HELIX_HEIGHT * f - 0.3,
             HELIX_CENTRE[2] - HELIX_RADIUS * math.cos(a))
        plats.append(box(f"Platform {i + 1:02d}", r2(p), (4.2, 0.6, 4.2), "#e8b530" if i % 2 else "#d69a1e",
                         rot=(0, round(-math.degrees(a), 2), 0)))
    start = plats[0]["position"]
    return {"name": "Helix", "children": [
        {"name": "Platforms", "children": plats},
        {"name": "Player Start", "position": [start[0], start[1] + 1.3, start[2]], "rotation": [0, 90, 0]},
        {"name": "Axis", "position": [0, 10, 400], "scale": [1.2, 14, 1.2], "components": [
            {"type": "MeshFilter", "mesh": "cylinder"}, {"type": "MeshRenderer", "castShadows": False, "materials": [{"color": "#7a4f12"}]}]},
        shape("Honey Sea", "cube", (0, -30, 400), (140, 1, 140), "#c98a12", emission="#3a2500"),
        # Before the hand-over a fall into the honey costs the bear a heart and puts it back on the
        # arrival floor; once the companion is played the honey hurts instead (PlayableVureze).
        {"name": "Honey Sea Teleporter", "position": [0, -27, 400], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [140, 4, 140]},
            {"type": "TeleportTrigger", "absolute": True, "dealDamageOnTeleport": True, "playerPos": [0, 0.9, 352], "cameraPos": [0, 3.9, 344]}]},
        {"name": "Honey Sea Damage", "tag": "Damage", "active": False, "position": [0, -28, 400], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [140, 2, 140]}]},
    ]}


def queen():
    return {"name": "Bee Queen", "position": [0, 4, 400], "tag": "Damage", "components": [
        {"type": "CapsuleCollider", "isTrigger": True, "radius": 1.8, "height": 5},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BeeQueenFight", "fightCameraController": "Boss Area/Helix Camera#HiveFightCamera",
         "platformsHolder": "Boss Area/Helix/Platforms", "laser": "Boss Area/Bee Queen/Laser", "groundLayerMask": 1},
        {"type": "TriggerAction", "enterAction": [call("Boss Area/Bee Queen#BeeQueenFight", "KnockbackPlayer")]}],
        "children": [
            {"name": "Model", "components": [{"type": "Animator", "controller": "bee_queen"}], "children": [
                shape("Abdomen", "sphere", (0, -0.6, -1.6), (2.6, 2.4, 3.4), "#f2c029"),
                shape("Stripe 1", "sphere", (0, -0.6, -1.4), (2.7, 2.5, 0.6), "#2a2018"),
                shape("Stripe 2", "sphere", (0, -0.6, -2.4), (2.4, 2.2, 0.5), "#2a2018"),
                shape("Thorax", "sphere", (0, 0.4, 0.4), (2.0, 2.0, 2.0), "#f0b820"),
                shape("Head", "sphere", (0, 1.4, 1.6), (1.6, 1.5, 1.5), "#2a2018"),
                shape("Crown", "cube", (0, 2.4, 1.6), (0.9, 0.5, 0.9), "#ffd84a", emission="#6a4a00"),
                shape("Eye L", "sphere", (-0.5, 1.6, 2.25), (0.45, 0.55, 0.3), "#b01818"),
                shape("Eye R", "sphere", (0.5, 1.6, 2.25), (0.45, 0.55, 0.3), "#b01818"),
                shape("Wing L", "sphere", (-2.0, 1.4, -0.4), (3.4, 0.15, 1.6), "#e8f4ff", rot=(0, 20, 15)),
                shape("Wing R", "sphere", (2.0, 1.4, -0.4), (3.4, 0.15, 1.6), "#e8f4ff", rot=(0, -20, -15))]},
            {"name": "Laser", "children": [
                {"name": "Beam", "tag": "Damage", "position": [0, 0, 4], "scale": [0.6, 20, 8], "components": [
                    {"type": "BoxCollider", "isTrigger": True},
                    {"type": "MeshFilter", "mesh": "cube"},
                    {"type": "MeshRenderer", "castShadows": False, "materials": [{"color": "#ff5a3a", "emission": "#ff2a00"}]}]}]}]}


def sphere_shell():
    panels = []
    arc = math.radians(15) * SPHERE_R * 1.06
    for theta in [-90] + list(range(-75, 76, 15)) + [90]:
        count = 1 if abs(theta) == 90 else max(1, round(24 * math.cos(math.radians(theta))))
        width = arc if count == 1 else 2 * math.pi * SPHERE_R * math.cos(math.radians(theta)) / count * 1.06
        for k in range(count):
            phi = 360 * k / count
            if (theta, round(phi)) in HOLES:
                continue
            d = direction(theta, phi)
            p = [SPHERE[i] + SPHERE_R * d[i] for i in range(3)]
            colour = "#c08a2a" if (k + theta // 15) % 2 else "#a87420"
            panels.append(box(f"Panel {theta} {round(phi)}", r2(p), r2((width, PANEL_T, arc)), colour,
                              rot=euler_up_toward_centre(theta, phi)))
    return {"name": "Shell", "children": panels}


def on_shell(theta, phi, inner):
    d = direction(theta, phi)
    return r2([SPHERE[i] + inner * d[i] for i in range(3)])


def pillars():
    out = []
    length = SPHERE_R - PANEL_T / 2 - PILLAR_TOP
    for n, (theta, phi) in enumerate(PILLARS):
        centre = on_shell(theta, phi, PILLAR_TOP + length / 2)
        out.append(box(f"Pillar {n + 1}", centre, (6, round(length, 3), 6), "#8f5fb8" if n % 2 else "#7a4fa2",
                       rot=euler_up_toward_centre(theta, phi)))
    return {"name": "Pillars", "children": out}


def companion_point(theta, phi, radius):
    return {"position": on_shell(theta, phi, radius), "rotation": list(euler_up_toward_centre(theta, phi))}


def companion():
    start = on_shell(-90, 0, SPHERE_R - PANEL_T / 2 - 0.65)
    return {"name": "Vureze", "position": start, "layer": "Player", "components": [
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.3},
        {"type": "CharacterMotor", "stableGroundLayers": 8705, "collidableLayers": 41729, "maxStableSlopeAngle": 60, "maxStepHeight": 0.3},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "PlayableVureze", "motor": "Boss Area/Vureze#CharacterMotor", "speed": 10,
         "attackTrigger": "Boss Area/Vureze/Attack", "body": "Boss Area/Vureze/vureze/Body",
         "shadow": "Boss Area/Vureze/Shadow", "gravitySourcePosition": list(SPHERE),
         "gravityTransform": "Boss Area/Vureze/Gravity", "pathController": "Boss Area/Sphere#VurezePathController",
         "cameraScript": "Camera Rig/Vureze Camera#VurezeCamera",
         "honeySeaTeleporter": "Boss Area/Helix/Honey Sea Teleporter", "honeySeaDamageTrigger": "Boss Area/Helix/Honey Sea Damage"}],
        "children": [
            {"name": "vureze", "components": [{"type": "Animator", "controller": "companion_hive"}], "children": [
                shape("Body", "sphere", (0, 0.05, 0), (0.9, 0.9, 0.9), "#9b6bd6"),
                shape("Eye L", "sphere", (-0.17, 0.18, -0.38), (0.15, 0.2, 0.1), "#1b1630"),
                shape("Eye R", "sphere", (0.17, 0.18, -0.38), (0.15, 0.2, 0.1), "#1b1630"),
                shape("Wing L", "sphere", (-0.55, 0.25, 0.1), (0.65, 0.12, 0.35), "#e8f0ff", rot=(0, 0, 25)),
                shape("Wing R", "sphere", (0.55, 0.25, 0.1), (0.65, 0.12, 0.35), "#e8f0ff", rot=(0, 0, -25)),
                {"name": "vureze_head", "position": [0, 0.3, 0]}]},
            {"name": "Attack", "tag": "PlayerAttack", "position": [0, 0, -0.5], "components": [
                {"type": "SphereCollider", "isTrigger": True, "radius": 1.5}],
                "children": [shape("Swipe", "sphere", (0, 0, -0.6), (1.4, 0.25, 1.0), "#fff2b0", emission="#806010")]},
            {"name": "Gravity"},
            shape("Shadow", "cylinder", (0, -1, 0), (0.9, 0.02, 0.9), "#1a1208")]}


def sphere():
    enemies = []
    for n, (theta, phi) in enumerate([(-70, 10), (-58, -12), (-50, 14)]):
        enemies.append({"template": "Bee", "name": f"Bee {n + 1}", "position": on_shell(theta, phi, 78)})
    portal_theta = -38
    return {"name": "Sphere", "components": [
        {"type": "VurezePathController", "pilarPhaseStartPoint": "Boss Area/Sphere/Pillar Start",
         "finalPhaseStartPoint": "Boss Area/Roof/Roof Start", "enemyHolder": "Boss Area/Sphere/Enemies",
         "pilarPhaseThresholdRadius": 70, "hiveSphereRadius": 90}],
        "children": [
            sphere_shell(), pillars(),
            {"name": "Enemies", "children": enemies},
            dict({"name": "Pillar Start"}, **companion_point(PILLARS[0][0], PILLARS[0][1], PILLAR_TOP - 0.65)),
            dict({"name": "Pillar Portal", "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [8, 4, 8]},
                {"type": "TriggerAction", "destroyMode": 1, "enterAction": [
                    call("Boss Area/Sphere#VurezePathController", "StartPilarPhase"),
                    call("Boss Area/Sphere#VurezePathController", "TeleportToPilarPhaseStart")]}],
                "children": [shape("Glow", "cylinder", (0, -1.2, 0), (6, 0.1, 6), "#ffe070", emission="#a07000")]},
                 **companion_point(portal_theta, 0, SPHERE_R - PANEL_T / 2 - 1.5)),
            dict({"name": "Roof Trigger", "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [5, 4, 5]},
                {"type": "TriggerAction", "destroyMode": 1, "enterAction": [
                    call("Boss Area/Vureze#PlayableVureze", "SetRoofGravity"),
                    call("Boss Area/Roof/Purple Bear#PurpleBearBoss", "Activate"),
                    call("Music#MusicManager", "FadeIn", "Boss Phase 3 - 1")]}],
                "children": [shape("Glow", "cylinder", (0, -1.9, 0), (4, 0.1, 4), "#d080ff", emission="#6000a0")]},
                 **companion_point(PILLARS[-1][0], PILLARS[-1][1], PILLAR_TOP - 2)),
        ]}


def roof():
    x, y, z = ROOF
    top = y + 0.5
    # 36 square with a 12 square opening in the middle.
    slabs = [box("Boss Platform", (x, top, z + 12), (36, 1, 12), "#6b4a8a"),
             box("Boss Platform", (x, top, z - 12), (36, 1, 12), "#6b4a8a"),
             box("Boss Platform", (x - 12, top, z), (12, 1, 12), "#6b4a8a"),
             box("Boss Platform", (x + 12, top, z), (12, 1, 12), "#6b4a8a")]
    jars = []
    for n, (dx, dz) in enumerate([(-15, -15), (15, -15), (-15, 15), (15, 15)]):
        jars.append({"name": f"Honey Jar {n + 1}", "position": [x + dx, y - 0.8, z + dz], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [1.4, 1.6, 1.4]},
            {"type": "DestructibleByAttack", "soundVolume": 1}],
            "children": [shape("Jar", "cylinder", (0, 0, 0), (1.2, 0.8, 1.2), "#f0a020", emission="#402000")]})
    corners = [{"name": f"Corner {n + 1}", "position": list(p)} for n, p in enumerate([(16, 0, 0), (0, 0, 16), (-16, 0, 0), (0, 0, -16)])]
    boss_path = "Boss Area/Roof/Purple Bear"
    return {"name": "Roof", "children": slabs + jars + [
        {"name": "Corners", "position": [x, CORNER_Y, z], "children": corners},
        {"name": "Roof Start", "position": [x, y - 0.66, z - 12], "rotation": [0, 0, 180]},
        {"name": "Purple Bear", "position": [x, CORNER_Y, z + 16], "rotation": [0, 180, 180], "layer": "Character", "components": [
            {"type": "CapsuleCollider", "radius": 0.9, "height": 2.4},
            {"type": "CharacterMotor", "stableGroundLayers": 1, "collidableLayers": 16385, "maxStableSlopeAngle": 60},
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "PurpleBearBoss", "motor": boss_path + "#CharacterMotor", "walkSpeed": 8, "dodgeSpeed": 14,
             "dodgeSpeedCurve": {"keys": [[0, 2.6, 0, 0], [0.5, 2.2, 0, 0], [1, 1.2, 0, 0]]},
             "debrisProjectile": "Boss Debris", "purpleProjectile": "Purple Ball",
             "corners": "Boss Area/Roof/Corners", "beeSpawner": "Boss Area/Roof/Bee Spawner#FinalBossBeeSpawner",
             "endingCutscene": "Boss Area/Roof/Ending Cutscene#CutsceneAnimationController",
             "body": boss_path + "/Model/Body", "artifact": "Boss Area/Roof/Artifact#ArtifactAnimation"}],
         "children": [
             {"name": "Model", "position": [0, -1.2, 0], "components": [{"type": "Animator", "controller": "purple_bear"}], "children": [
                 shape("Body", "sphere", (0, 1.1, 0), (1.8, 2.0, 1.6), "#7b3fb0"),
                 shape("Belly", "sphere", (0, 1.0, 0.5), (1.2, 1.4, 0.8), "#c9a0e8"),
                 shape("Head", "sphere", (0, 2.5, 0.1), (1.4, 1.3, 1.3), "#7b3fb0"),
                 shape("Ear L", "sphere", (-0.55, 3.1, 0), (0.45, 0.45, 0.3), "#5a2a88"),
                 shape("Ear R", "sphere", (0.55, 3.1, 0), (0.45, 0.45, 0.3), "#5a2a88"),
                 shape("Snout", "sphere", (0, 2.35, 0.7), (0.6, 0.45, 0.45), "#c9a0e8"),
                 shape("Eye L", "sphere", (-0.3, 2.7, 0.62), (0.16, 0.2, 0.1), "#ffe040", emission="#806000"),
                 shape("Eye R", "sphere", (0.3, 2.7, 0.62), (0.16, 0.2, 0.1), "#ffe040", emission="#806000"),
                 shape("Arm L", "sphere", (-1.0, 1.3, 0.2), (0.5, 1.2, 0.5), "#6a3398"),
                 shape("Arm R", "sphere", (1.0, 1.3, 0.2), (0.5, 1.2, 0.5), "#6a3398")]},
             {"name": "Swipe Range", "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 2.2}]},
             {"name": "Attack Trigger", "position": [0, 0, 1.3], "components": [
                 {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.6, 1.2]}]}]},
        {"name": "Bee Spawner", "components": [{"type": "FinalBossBeeSpawner", "beePrefab": "Bee", "bossTransform": boss_path}]},
        {"name": "Artifact", "position": [x, CORNER_Y - 10, z + 16], "components": [
            {"type": "ArtifactAnimation", "bearBossTransform": boss_path}],
         "children": [shape("Gem", "cube", (0, 0, 0), (0.9, 0.9, 0.9), "#60f0ff", rot=(45, 0, 45), emission="#00a0c0")]},
        {"name": "Ending Cutscene", "position": [x, y, z], "components": [
            {"type": "Animator", "controller": "hive_ending"},
            {"type": "CutsceneAnimationController", "cameraTarget": "Boss Area/Roof/Ending Cutscene/Camera#Camera",
             "disablePlayer": True, "onAnimationEnd": [call(HIVE, "StartEndingScene")]}],
         "children": [{"name": "Camera", "position": [0, -20, -30], "rotation": [-20, 0, 0], "components": [
             {"type": "Camera", "enabled": False, "fieldOfView": 55}]}]},
    ]}


def boss_area():
    cam_children = [{"name": "Camera Target"}]
    landing = (0, 30, 440)
    return {"name": "Boss Area", "children": [
        box("Arrival Floor", (0, -0.5, 362), (20, 1, 30), "#b08840"),
        helix(),
        {"name": "Helix Camera", "position": [HELIX_CENTRE[0], HELIX_CENTRE[1] + 6, HELIX_CENTRE[2]], "components": [
            {"type": "HiveFightCamera", "radius": 50, "length": HELIX_LENGTH, "height": HELIX_HEIGHT, "duration": 120,
             "damageTriggerOffset": -10, "beeQueen": "Boss Area/Bee Queen#BeeQueenFight",
             "playerStartPoint": "Boss Area/Helix/Player Start",
             "endAction": [call("Cinematic Triggers/Phase 2 Start Cinematic#CinematicTrigger", "TriggerCinematic")]}],
         "children": cam_children},
        queen(),
        box("Phase 2 Landing", (landing[0], landing[1] - 0.5, landing[2]), (10, 1, 26), "#b08840"),
        shape("Sphere Gate", "sphere", (0, 34, 454), (8, 8, 2), "#9b6bd6", emission="#3a1060"),
        companion(), sphere(), roof(),
        box("Ending Meadow", (0, -0.5, 1000), (40, 1, 40), "#8fc070"),
        shape("Ending Hive", "sphere", (0, 6, 1014), (14, 12, 14), "#e8b530"),
    ]}


def bee_shop():
    """The reward gallery: a stand in the entrance's west bay and its screen."""
    shop = "/Bee Shop#BeeShop"  # from the scene roots: also read inside the tiles' overrides
    def button(name, pos, size, label, method, arg=None):
        return {"name": name, "components": [
            {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size)}, {"type": "Image", "color": "#5a3a10"},
            {"type": "Button", "onClick": [call(shop, method, arg)]}], "children": [
            {"name": "Text", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "", "fontSize": 26, "horizontalAlignment": 1, "verticalAlignment": 1, "raycastTarget": False},
                {"type": "TranslateUI", "key": label}]}]}
    def label(name, pos, size, font):
        return {"name": name, "components": [{"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size)},
            {"type": "Text", "text": "", "fontSize": font, "color": "#fff4d8", "horizontalAlignment": 1, "verticalAlignment": 1, "raycastTarget": False}]}
    tiles = [{"template": "Cosmetic Tile", "name": f"Item {i + 1}", "overrides": {"": {
        "components": {"RectTransform": {"anchoredPosition": [-300 + 180 * (i % 3), 120 - 190 * (i // 3)]},
                       "Button": {"onClick": [call(shop, "SelectItem", i)]}}}}} for i in range(6)]
    ui = {"name": "Bee Shop UI", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 6}], "children": [
        {"name": "Shop", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                        {"type": "Image", "color": "#2b1d0ee0"}], "children": [
            label("Title", (0, 300), (600, 60), 44),
            {"name": "Shop Window", "components": [{"type": "RectTransform", "anchoredPosition": [-120, 0], "sizeDelta": [600, 420]}],
             "children": [{"name": "Items", "components": [{"type": "RectTransform", "sizeDelta": [600, 420]}], "children": tiles}]},
            {"template": "Cosmetic Tile", "name": "Preview", "overrides": {"": {"components": {"RectTransform": {"anchoredPosition": [380, 110], "sizeDelta": [220, 220]}}}}},
            label("Name", (380, -40), (360, 40), 30),
            label("Task", (380, -90), (360, 60), 22),
            button("Equip", (300, -170), (150, 56), "ui_equip", "EquipCosmeticSelection"),
            button("Unequip", (460, -170), (150, 56), "ui_unequip", "ResetSkin"),
            button("Exit", (0, -300), (200, 60), "ui_exit", "CloseShop")]}]}
    ui["children"][0]["children"][0]["components"].append({"type": "TranslateUI", "key": "ui_beeshop"})
    stand = {"name": "Bee Shop Stand", "position": [-11, 0, 0], "children": [
        box("Counter", (0, 0.6, 0), (3, 1.2, 5), "#c98a12"),
        shape("Sign", "cube", (0, 2.4, 0), (0.3, 1, 3), "#f2c029", emission="#5a4000"),
        {"name": "Entry", "position": [2.5, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2, 2, 4]},
            {"type": "TriggerAction", "enterAction": [call(shop, "OpenShop")]}]}]}
    return [{"name": "Bee Shop", "components": [{"type": "BeeShop", "shopUI": "Bee Shop UI/Shop",
        "requirementItemDisplay": "Bee Shop UI/Shop/Preview#CosmeticDisplayer", "requirementItemName": "Bee Shop UI/Shop/Name#Text",
        "requirementText": "Bee Shop UI/Shop/Task#Text", "equipButton": "Bee Shop UI/Shop/Equip#Button",
        "unequipButton": "Bee Shop UI/Shop/Unequip#Button"}]}, ui], stand


def music():
    track = lambda n, clip, vol: {"name": n, "components": [{"type": "AudioSource", "clip": clip, "loop": True, "volume": vol, "outputGroup": "Music"}]}
    return {"name": "Music", "components": [{"type": "MusicManager", "playDefaultTrackOnStart": False}], "children": [
        track("Hive", "music/level_theme", 0.8), track("Birds Ambiance", "music/hub_theme", 0.5),
        track("Boss Phase 3 - 1", "music/boss_theme", 0.9), track("Boss Phase 3 - 2", "music/boss_theme", 0.9)]}


def scene():
    objs = [
        {"name": "Input", "components": [{"type": "TWKInput"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "lightType": 0, "intensity": 0.85, "shadows": 2}]},
        {"template": "GameManager", "overrides": {"": {"components": {"GameManager": {"levelName": "ui_hive"}}}}},
        {"template": "Camera Rig", "position": [0, 0, -20]},
        music(),
        {"name": "Cinematic Manager", "components": [{"type": "CinematicManager", "cinematicUI": "GameManager/Canvas/Cinematic UI"}]},
        {"template": "Player", "position": [0, 0.9, -20]},
        {"name": "Level Managers", "components": [{"type": "HealthManager"}, {"type": "TimerManager",
            "timerDisplay": "GameManager/Canvas/Player UI/Timer/Text", "speedrunTimerDisplay": "GameManager/Canvas/Player UI/Speedrun Timer/Text"}]},
        {"name": "Hive", "components": [{"type": "HiveManager", "areas": ["Areas/Hive Entrance", "Areas/Backyard", "Boss Area", "Areas/Factory"],
            "endingTeleporter": "Teleporters/Ending Teleporter#TeleportTrigger", "endingUITransition": "Ending Transition UI/Fade"}]},
        # The white-out of the ending teleport, shown by StartEndingScene; its clip clears it.
        {"name": "Ending Transition UI", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 7}], "children": [
            {"name": "Fade", "active": False, "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Image", "color": "#fffaf0", "raycastTarget": False}, {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False},
                {"type": "ClipPlayer", "clip": "hive_ending_fade", "unscaledTime": True}]}]},
        {"name": "Skybox Camera", "position": [0, -2000, 0], "components": [
            {"type": "Camera", "depth": -1, "fieldOfView": 60, "farClipPlane": 400},
            {"type": "SkyboxCamera", "targetCamera": "Camera Rig/Main Camera#Camera"}]},
        # The 1:25 backdrop the skybox camera looks at: giant flowers round a far meadow.
        {"name": "Skybox", "position": [0, -2000, 0], "children": [box("Far Meadow", (0, -3, 0), (400, 1, 400), "#9fc080", collider=False)] + [shape(f"Far Flower {n}", "sphere", (math.sin(n) * 60, 10 + 8 * (n % 3), math.cos(n) * 60), (14, 14, 14),
                            ["#f2a0c0", "#f0d060", "#a0d0f0"][n % 3]) for n in range(8)]},
        {"name": "Areas", "children": [
            corridor("Hive Entrance", 0, "#9fb88f", "#8d8478", [bee_shop()[1],
                shape("Hive Dome", "sphere", (0, 9, 40), (36, 24, 16), "#e8b530"),
                shape("Dome Stripe", "sphere", (0, 9, 40), (37, 4, 16.5), "#5a3a10")]),
            backyard(),
            {"name": "Factory", "children": [
                high_walls(corridor("Factory Hall", 400, "#9a8a70", "#5a4a3a", gear_slope())),
                corridor("Factory Hall 2", 440, "#8a7a60", "#4a3a2a", parts_conveyor())]},
        ]},
        {"name": "Teleporters", "children": [
            teleporter("Hive Entrance Teleporter", (0, 1.5, 26), (200, 0.9, -24), 1, 1),
            teleporter("Backyard Entrance Teleporter", (200, 1.5, 26), (400, 0.9, -24), 3, 2),
            teleporter("Factory Entrance 2 Teleporter", (400, 1.5, 26), (440, 0.9, -24), 3, 3, [call(HIVE, "EnableFactoryFog", 1)]),
            teleporter("Boss Entrance Teleporter", (440, 1.5, 26), (0, 0.9, 352), 2, 4, [call(HIVE, "EnableFactoryFog", 0)]),
            {"name": "Ending Teleporter", "components": [{"type": "TeleportTrigger", "absolute": True, "playerPos": [0, 3.5, 990], "cameraPos": [0, 5, 980]}]},
        ]},
        {"name": "Checkpoint Zones", "children": [
            zone("Checkpoint 1", (200, 1.5, -18), (28, 3, 2), [call(HIVE, "SetCheckpoint", 1)]),
            zone("Checkpoint 2", (400, 1.5, -18), (28, 3, 2), [call(HIVE, "SetCheckpoint", 2)]),
            zone("Checkpoint 3", (440, 1.5, -18), (28, 3, 2), [call(HIVE, "SetCheckpoint", 3)]),
            zone("Checkpoint 4", (0, 1.5, 356), (18, 3, 2), [call(HIVE, "SetCheckpoint", 4)]),
            zone("Credits Zone", (0, 0.6, 990), (8, 1.2, 8), [call(HIVE, "StartCredits")]),
        ]},
        {"name": "Boss Phase 3 Trigger", "position": [0, 31.5, 450], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [10, 3, 2]},
            {"type": "TriggerAction", "enterAction": [call(HIVE, "SetCheckpoint", 7), call("Boss Area/Vureze#PlayableVureze", "Activate")]}]},
        {"name": "Cinematic Triggers", "children": [
            {"name": "Bee Queen Fight Trigger", "position": [0, 1.5, 370], "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [18, 3, 2]},
                {"type": "CinematicTrigger", "cinematics": [
                    {"text": "cine_hive_queen", "position": [0, 14, 350], "rotation": [15, 0, 0], "cameraMode": 1, "duration": 3,
                     "characterName": "char_vureze", "pitch": 120}],
                 "endCallback": [call(HIVE, "SetCheckpoint", 5), call("Boss Area/Helix Camera#HiveFightCamera", "StartCircleAnimation")]}]},
            {"name": "Phase 2 Start Cinematic", "components": [
                {"type": "CinematicTrigger", "newPlayerPosition": [0, 31, 430], "cinematics": [
                    {"text": "cine_hive_phase2", "position": [0, 40, 418], "rotation": [20, 0, 0], "cameraMode": 1, "duration": 3,
                     "characterName": "char_vureze", "pitch": 120}],
                 "endCallback": [call(HIVE, "SetCheckpoint", 6)]}]},
        ]},
    ]
    coins = [{"template": "Coin", "name": f"Coin {n + 1}", "position": [0, 1, -10 + 6 * n]} for n in range(5)]
    coins += [{"template": "Coin", "name": f"Coin {n + 6}", "position": [200, 1, -10 + 6 * n]} for n in range(5)]
    objs.append({"name": "Coins", "components": [{"type": "CoinsManager"}], "children": coins})
    objs.insert(9, boss_area())
    objs += bee_shop()[0]
    header = ("// The hive world's greybox, written by scripts/make_hive.py (edit the script, not this file):\n"
              "// the entrance, the backyard and the factory as corridors run northwards into each other's\n"
              "// teleporters, and the boss area with the bee queen's helix, the hollow sphere with its holes and\n"
              "// pillars, the upside-down roof of the final boss and the ending meadow.\n")
    with open(OUT, "w") as f:
        f.write(header)
        f.write(json.dumps({"objects": objs}, indent=1))
        f.write("\n")


if __name__ == "__main__":
    scene()
