#!/usr/bin/env python3
"""Writes the ten level templates in their three variants, and their camera entries.

    python3 tools/make_levels.py            # assets/LevelPrefab/Level_N{,_JoyStick,_JoyStick_InWater}.json
    python3 tools/make_levels.py --camera   # also the ListOfCameraAnimation field of assets/Scenes/Main.json
    python3 tools/make_levels.py --check    # only the geometry checks, writes nothing

Every level is described once below, in the drawing plane (x = -5): points are (y, z) with
y up and screen right at -z. The three variants share the layout and the route; they differ
only in how the character starts (on the shore, or floating at the water line) and in what
joystick play needs (walls under the surface, a stick route instead of a drawn path).

The route is the designer's way through the level. It becomes the path drawn in path mode
and the stick input over time in the joystick modes, so one description proves all three.
Each route is checked here against the creatures' patrol areas and against breath before
anything is written; the end-to-end test then plays every template.
"""
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "LevelPrefab")
MAIN_SCENE = os.path.join(ROOT, "assets", "Scenes", "Main.json")

PLANE_X = -5.0
# Character on the shore, and floating at the water line (the "_JoyStick_InWater" start).
SHORE = (1.0, 3.7)
AFLOAT = (-0.1, 3.5)
JUMP_SHORE = [(1.5, 3.35), (0.5, 3.15), (-0.9, 3.2)]
JUMP_AFLOAT = [(-0.35, 3.45), (-0.6, 3.3), (-0.9, 3.2)]
JUMP_IN = JUMP_SHORE[-1]  # both variants land here, so the route after it is the same
BOAT = (0.0, -2.9)
END_FINAL_1 = (0.35, -2.3)
END_FINAL_2 = (0.95, -2.85)
WALL_Z = 4.5  # joystick walls left and right; the marker keeps 0.5 inside them
WALL_TOP_Y = 0.0  # under the surface: the head never reaches the water line in joystick play
WALL_BOTTOM_Y = -10.0

SWIM_SPEED = 2.0  # path follower and full stick
JUMP_SPEED = 0.7
STICK_START = 1.4  # seconds after the tap: the walls are up (jump-in about 0.77 s, then 0.5 s)
CAMERA_Y = -3.0  # framing from the shore to the seabed; x and z come from the scene's follow camera

# Contact sizes, from the prefabs: the head sits up to 0.38 from the body's centre.
HEAD_REACH = 0.38 + 0.17
BODY_RADIUS = 0.32
CREATURE = {  # radius of the contact volume, its centre above the creature's origin
    "Krake": (0.6, 0.45),
    "Puffe": (0.45, 0.0),
    "Octopus": (0.55, 0.4),
}
SHARK_RADIUS, SHARK_HALF_LENGTH = 0.38, 1.05
MARGIN = 0.3
# Breath left at the chest is about 8 - (seconds under water) + 2 x (seconds in bubbles) + 1 for
# each bubble entered: the jump-in takes its share, each second in a bubble counts up instead of
# down, and entering one gives a gulp at once.
BREATH_LEFT = 3


def bubble_scale(bubble):
    """A bubble is (y, z) or (y, z, scale); the scale sizes its air volume and its look alike."""
    return bubble[2] if len(bubble) > 2 else 1.0


def loop(center, radius=0.28, turns=2, points=10):
    """A circle of route points around a bubble's centre, to stay inside and breathe."""
    y, z = center[0], center[1]
    out = []
    for i in range(turns * points + 1):
        a = 2 * math.pi * i / points
        out.append((round(y - 0.2 + radius * math.sin(a), 3), round(z + radius * math.cos(a), 3)))
    return out


# One entry per level. Creatures: (name, position, patrol points, speed).
# Sharks: (turning point 1, turning point 2, speed). Route: points after the jump-in point.
LEVELS = {
    1: dict(  # Draw a line from the swimmer to the chest.
        chest=(-3.6, 0.2),
        stars=[(-2.3, 1.7)],
        route=[(-2.3, 1.7), (-3.6, 0.2)],
        decor=["Seaweed:-9.6:2.5", "Coral:-9.7:-2.0", "Decor_Starfish:-9.5:0.5"],
    ),
    2: dict(  # Breath: a big bubble on the way fills it up again.
        chest=(-6.4, -3.0),
        stars=[(-4.8, 2.4), (-3.6, -1.2)],
        bubbles=[(-4.8, 0.4, 1.1)],
        route=[(-4.8, 2.4), (-4.8, 0.9)] + loop((-4.8, 0.4)) + [(-3.6, -1.2), (-6.4, -3.0)],
        decor=["Seaweed:-9.6:3.0", "Seaweed:-9.7:1.2", "Coral:-9.7:-1.5", "Decor_ShipWheel:-9.0:0.5"],
    ),
    3: dict(  # Stars off the straight line: bend the path to reach them.
        chest=(-6.6, -3.0),
        stars=[(-6.4, 2.2), (-2.8, -1.4)],
        bubbles=[(-6.6, -0.2, 1.3)],
        route=[(-6.4, 2.2), (-6.4, 0.3)] + loop((-6.6, -0.2)) + [(-2.8, -1.4), (-4.4, -3.2), (-6.6, -3.0)],
        decor=["Coral:-9.7:3.0", "Seaweed:-9.6:-0.5", "Decor_Coin:-3.0:3.0", "Decor_Starfish:-9.5:-3.0"],
    ),
    4: dict(  # The kraken: it patrols under the way across and lifts you back to the start.
        chest=(-6.6, -3.3),
        stars=[(-2.4, 1.2), (-2.4, -1.4)],
        krakens=[("Krake_1", (-4.4, 0.0), [(-4.4, 1.4), (-4.4, -1.2)], 0.6)],
        krake_up=(-1.6, 3.0),
        bubbles=[(-2.6, -3.3, 1.2)],
        route=[(-2.4, 1.2), (-2.4, -1.4)] + loop((-2.6, -3.3)) + [(-6.6, -3.3)],
        decor=["Seaweed:-9.6:2.0", "Rock:-9.4:-1.0", "Coral:-9.7:-3.5"],
    ),
    5: dict(  # Puffer fish push you aside: slip through the gaps.
        chest=(-8.0, 2.4),
        stars=[(-3.0, -2.4), (-6.4, 2.6)],
        puffers=[("Puffe_1", (-3.3, 2.0), [(-3.3, 1.0), (-3.3, 3.2)], 1.2),
                 ("Puffe_2", (-5.85, -1.8), [(-5.85, -3.4), (-5.85, -0.4)], 1.2)],
        puffe_pos={"1": ((-3.3, 4.0), (-3.3, 0.0)), "2": ((-5.85, 0.6), (-5.85, -4.0))},
        bubbles=[(-1.7, -0.4, 1.05)],
        route=[(-1.4, 1.2), (-1.6, 0.1)] + loop((-1.7, -0.4)) +
              [(-1.8, -1.4), (-3.0, -2.4), (-4.4, -2.2), (-4.6, 0.6), (-6.4, 2.6), (-8.0, 2.4)],
        decor=["Seaweed:-9.6:-3.0", "Coral:-9.7:0.0", "Decor_ShipWheel:-9.0:3.0"],
    ),
    6: dict(  # The octopus grabs and carries you for a while: the way runs just under its patrol.
        chest=(-7.4, 3.4),
        margin=0.15,
        stars=[(-2.4, -1.8), (-6.0, 0.4)],
        octopuses=[("Octopus_1", (-5.15, 1.0), [(-5.15, -0.8), (-5.15, 2.2)], 0.9)],
        bubbles=[(-3.4, -3.0, 1.2)],
        route=[(-2.4, -1.8), (-3.2, -2.8)] + loop((-3.4, -3.0)) + [(-6.0, -2.4), (-6.0, 0.4), (-6.0, 2.4), (-7.4, 3.4)],
        decor=["Seaweed:-9.6:3.6", "Rock:-9.4:0.5", "Decor_Starfish:-9.5:-1.5"],
    ),
    7: dict(  # The shark: it ends the swim. The bubble sits just above its lane.
        chest=(-7.4, -3.0),
        stars=[(-2.4, 1.6), (-5.2, 1.8)],
        sharks=[((-4.0, -3.6), (-4.0, -0.4), 2.0)],
        bubbles=[(-2.28, -1.6, 1.2)],
        route=[(-2.4, 1.6), (-2.28, -1.2)] + loop((-2.28, -1.6)) + [(-3.0, 1.8), (-5.2, 1.8), (-7.4, -3.0)],
        decor=["Coral:-9.7:2.5", "Seaweed:-9.6:-1.0", "Decor_ShipWheel:-9.0:-3.2"],
    ),
    8: dict(  # Kraken and shark together, with a bubble on the way.
        chest=(-8.4, 1.6),
        stars=[(-2.4, -2.8), (-8.4, -2.6)],
        krakens=[("Krake_1", (-3.8, 0.6), [(-3.8, 1.8), (-3.8, -0.4)], 1.0)],
        krake_up=(-1.4, 3.4),
        sharks=[((-7.4, 3.8), (-7.4, 0.6), 2.2)],
        bubbles=[(-5.2, -2.6, 0.93)],
        route=[(-1.4, 0.8), (-2.4, -2.8), (-4.4, -3.0)] + loop((-5.2, -2.6)) +
              [(-7.6, -3.4), (-8.4, -2.6), (-8.8, -0.6), (-8.4, 1.6)],
        decor=["Seaweed:-9.6:0.0", "Coral:-9.7:3.4", "Decor_Coin:-2.0:-1.0", "Rock:-9.4:-3.0"],
    ),
    9: dict(  # Puffer fish and the octopus: a star near the puffer, then the deep dive past the octopus.
        chest=(-9.0, -3.4),
        margin=0.15,
        stars=[(-3.6, 0.0), (-8.6, 0.2)],
        puffers=[("Puffe_1", (-4.6, -1.2), [(-4.6, -1.8), (-4.6, -0.6)], 1.0)],
        puffe_pos={"1": ((-4.6, 1.4), (-4.6, -3.0))},
        octopuses=[("Octopus_1", (-7.6, -0.8), [(-7.6, -1.6), (-7.6, 0.0)], 0.8)],
        bubbles=[(-6.0, 2.8, 0.9)],
        route=[(-3.0, 2.6), (-3.6, 0.0), (-5.6, 3.0)] + loop((-6.0, 2.8), radius=0.34, turns=1) +
              [(-7.6, 2.4), (-8.6, 0.2), (-9.0, -1.6), (-9.0, -3.4)],
        decor=["Coral:-9.8:1.5", "Seaweed:-9.7:-1.0", "Decor_Starfish:-9.6:3.5", "Decor_ShipWheel:-8.6:-2.0"],
    ),
    10: dict(  # Everything: the kraken, a shark, the octopus and a puffer fish.
        chest=(-9.0, -3.3),
        margin=0.15,
        breath_left=2,  # the last level is meant to be tight; the end-to-end test plays it
        stars=[(-4.0, -2.2), (-6.0, -1.0)],
        krakens=[("Krake_1", (-2.6, -1.9), [(-2.6, -3.0), (-2.6, -0.8)], 1.0)],
        krake_up=(-0.9, -1.9),
        sharks=[((-5.4, 0.7), (-5.4, 3.0), 2.4)],
        octopuses=[("Octopus_1", (-7.6, 1.5), [(-7.6, 0.3), (-7.6, 2.4)], 1.0)],
        puffers=[("Puffe_2", (-7.6, -3.1), [(-7.6, -3.6), (-7.6, -2.2)], 1.2)],
        puffe_pos={"2": ((-7.6, -1.6), (-7.6, -4.0))},
        bubbles=[(-5.6, -2.8, 0.6)],
        # The bubble is small: one turn in it.
        route=[(-2.0, 1.0), (-3.6, -0.2), (-4.0, -2.2), (-5.2, -2.6)] + loop((-5.6, -2.8), radius=0.2, turns=1) +
              [(-6.0, -1.0), (-8.6, -1.0), (-9.0, -3.3)],
        decor=["Seaweed:-9.7:3.5", "Coral:-9.8:-3.0", "Rock:-9.4:1.5", "Decor_Coin:-2.2:3.0"],
    ),
}


# --- geometry checks -------------------------------------------------------------------

def dist_point_segment(p, a, b):
    (py, pz), (ay, az), (by, bz) = p, a, b
    dy, dz = by - ay, bz - az
    l2 = dy * dy + dz * dz
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((py - ay) * dy + (pz - az) * dz) / l2))
    return math.hypot(py - (ay + t * dy), pz - (az + t * dz))


def dist_segments(a, b, c, d):
    # Closest distance of two segments in the plane (no crossing test needed: we sample).
    best = float("inf")
    for i in range(21):
        t = i / 20
        p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        best = min(best, dist_point_segment(p, c, d))
    return best


def full_route(level, start_jump=True):
    pts = [JUMP_IN] + level["route"]
    return pts


def check(n, level):
    problems = []
    route = full_route(level)
    # The late levels leave the designer's route less room: a bent route meets the creatures.
    margin = level.get("margin", MARGIN)
    seen = set()
    segs = list(zip(route, route[1:]))
    for kind, key in (("Krake", "krakens"), ("Puffe", "puffers"), ("Octopus", "octopuses")):
        radius, up = CREATURE[kind]
        for name, pos, patrol, _ in level.get(key, []):
            hull = [pos] + patrol
            for a, b in segs:
                for p in hull:
                    for q in hull:
                        c = ((p[0] + up, p[1]), (q[0] + up, q[1]))
                        d = dist_segments(a, b, *c)
                        if d < radius + HEAD_REACH + margin and (a, b, name) not in seen:
                            seen.add((a, b, name))
                            problems.append("level %d: route %s-%s passes %.2f from %s" % (n, a, b, d, name))
    for p1, p2, _ in level.get("sharks", []):
        lane = ((p1[0], p1[1] + SHARK_HALF_LENGTH * math.copysign(1, p1[1] - p2[1])),
                (p2[0], p2[1] + SHARK_HALF_LENGTH * math.copysign(1, p2[1] - p1[1])))
        for a, b in segs:
            d = dist_segments(a, b, *lane)
            if d < SHARK_RADIUS + BODY_RADIUS + margin:
                problems.append("level %d: route %s-%s passes %.2f from a shark's lane" % (n, a, b, d))
    for s in level.get("stars", []):
        if min(dist_point_segment(s, a, b) for a, b in segs) > 0.05:
            problems.append("level %d: the route misses the star at %s" % (n, s))
    if route[-1] != level["chest"]:
        problems.append("level %d: the route must end on the chest" % n)
    if len(level.get("stars", [])) > 2:
        problems.append("level %d: at most two star pickups (the treasure is the third star)" % n)
    for y, z in route:
        if abs(z) > WALL_Z - 0.5 or not (WALL_BOTTOM_Y + 0.5 < y < WALL_TOP_Y - 0.7):
            problems.append("level %d: route point %s is outside the joystick walls" % (n, (y, z)))
    # Breath: seconds under water, less the seconds inside bubbles.
    under = bubble = 0.0
    entered = set()
    for a, b in segs:
        t = math.hypot(b[0] - a[0], b[1] - a[1]) / SWIM_SPEED
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        inside = [i for i, c in enumerate(level.get("bubbles", []))
                  if math.hypot(mid[0] + 0.2 - c[0], mid[1] - c[1]) < 0.5 * bubble_scale(c)]
        if inside:
            bubble += t
            entered.update(inside)
        else:
            under += t
    # Entering a bubble gives a gulp of air at once.
    if 8 - under + 2 * bubble + len(entered) < level.get("breath_left", BREATH_LEFT):
        problems.append("level %d: %.1f s under water against %.1f s in bubbles; too little breath left" %
                        (n, under, bubble))
    return problems, under, bubble


# --- template pieces -------------------------------------------------------------------

def P(y, z, x=PLANE_X):
    return [round(x, 3), round(y, 3), round(z, 3)]


def ref(path):
    return {"ref": path}


def node(name, pos=None, children=None, components=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["transform"] = {"position": pos}
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def inst(prefab, name=None, pos=None, overrides=None, scale=None, active=None):
    o = {"prefab": "Prefabs/" + prefab}
    if name:
        o["name"] = name
    if active is not None:
        o["active"] = active
    if pos is not None or scale is not None:
        t = {}
        if pos is not None:
            t["position"] = pos
        if scale is not None:
            t["scale"] = scale
        o["transform"] = t
    if overrides:
        o["overrides"] = overrides
    return o


def sea_animals(level):
    kids = []
    up = level.get("krake_up")
    if level.get("krakens"):
        kids.append(node("KrakeUpPosition", P(*up)))
    for group, (left, right) in sorted(level.get("puffe_pos", {}).items()):
        kids.append(node("PuffeLeftPos_" + group, P(*left)))
        kids.append(node("PuffeRightPos_" + group, P(*right)))
    for key, prefab in (("krakens", "Kraken"), ("puffers", "PufferFish"), ("octopuses", "Octopus")):
        for name, pos, patrol, speed in level.get(key, []):
            refs = []
            for i, p in enumerate(patrol):
                point = "%s_Point_%d" % (name, i + 1)
                kids.append(node(point, P(*p)))
                refs.append(ref("SeaAnimals/" + point))
            # Each lap writes the creature itself over the first entry of its shuffled list, so a
            # short list soon stands still; repeating the points keeps the patrol going.
            kids.append(inst(prefab, name, P(*pos), {"": {"components": {
                "AnimalsAnimationEvents": {"WayPaths": refs * 4, "Speed": speed}}}}))
    for i, (p1, p2, speed) in enumerate(level.get("sharks", [])):
        a, b = "SharkPoint_%d_A" % (i + 1), "SharkPoint_%d_B" % (i + 1)
        kids.append(node(a, P(*p1)))
        kids.append(node(b, P(*p2)))
        kids.append(inst("Shark", "Shark", P(*p1), {"": {"components": {"SharkMovement": {
            "wayPoint_1": ref("SeaAnimals/" + a), "wayPoint_2": ref("SeaAnimals/" + b), "Speed": speed}}}}))
    return node("SeaAnimals", [0, 0, 0], kids)


def demo_solution(level, variant):
    fields = {"TimeLimit": 45}
    if variant == "path":
        fields["Strokes"] = [{"StartTime": 0.2, "Points": [P(*p) for p in [JUMP_IN] + level["route"]]}]
        return {"type": "DemoSolution", "fields": fields}
    start = AFLOAT if variant == "inwater" else SHORE
    fields["TapPoint"] = P(*start)
    inputs = [{"Time": 0, "Horizontal": 0, "Vertical": 0}]
    t = STICK_START
    at = JUMP_IN
    for p in level["route"]:
        dy, dz = p[0] - at[0], p[1] - at[1]
        length = math.hypot(dy, dz)
        if length < 1e-6:
            continue
        # Whole frames at 60 per second, so the stick stops where the route turns.
        frames = max(1, round(length / SWIM_SPEED * 60))
        speed = length / (frames / 60.0) / SWIM_SPEED
        inputs.append({"Time": round(t, 5), "Horizontal": round(-dz / length * speed, 5),
                       "Vertical": round(dy / length * speed, 5)})
        t += frames / 60.0
        at = p
    inputs.append({"Time": round(t, 5), "Horizontal": 0, "Vertical": 0})
    fields["JoyStickInputs"] = inputs
    return {"type": "DemoSolution", "fields": fields}


def decoration(entry):
    prefab, y, z = entry.split(":")
    return inst(prefab, None, P(float(y), float(z), x=-4.4))


def template(n, level, variant):
    name = "Level_%d" % n + {"path": "", "joystick": "_JoyStick", "inwater": "_JoyStick_InWater"}[variant]
    joystick = variant != "path"
    start = AFLOAT if variant == "inwater" else SHORE
    jumps = JUMP_AFLOAT if variant == "inwater" else JUMP_SHORE
    chest = level["chest"]
    surface = None
    if joystick:
        # The jump-in lands under water by itself; the surface volume leaves the jump-in
        # water out, so the head's own crossing there does not count a second time.
        surface = {"": {"components": {"BoxCollider": {"center": [0, 0, -1.5], "size": [3, 0.1, 6.0]}}}}
    children = [
        inst("Seabed", None, P(-10.0, 0.0)),
        inst("WaterSurface", "SurfaceCollider", P(0.0, 0.0), surface),
        inst("DrawingSurface", "ColliderCube", P(-4.0, 0.0)),
        inst("PathLine", "PathLine"),
        inst("JoyStickCube", "JoyStickCube", P(*start), {"": {"components": {"PlayerMovement": {
            "mController": ref("JoyStickCube"), "mCharacter": ref("CharacterParent/Player")}}}}),
        inst("CharacterParent", "CharacterParent", P(*start), {
            "": {"components": {"FollowMovingObject": {"playerMarker": ref("JoyStickCube")}}},
            "Player": {"components": {"WayPointManager": {"Pos_0": ref("FirstJumpPath/JumpPoint_3")}}}}),
        inst("FirstJumpPath", "FirstJumpPath", [0, 0, 0],
             {"JumpPoint_%d" % (i + 1): {"transform": {"position": P(*p)}} for i, p in enumerate(jumps)}),
        inst("BoundryCubes", "BoundryCubes", [0, 0, 0], {
            "Wall_Top": {"transform": {"position": P(WALL_TOP_Y, 0.0)}},
            "Wall_Bottom": {"transform": {"position": P(WALL_BOTTOM_Y, 0.0)}},
            "Wall_Left": {"transform": {"position": P(-5.0, WALL_Z)}},
            "Wall_Right": {"transform": {"position": P(-5.0, -WALL_Z)}}}),
        inst("WaterSplash", "WaterSplash", P(0.0, JUMP_IN[1])),
        inst("EndPoint", "EndPoint", P(chest[0] + 0.7, chest[1])),
        inst("EndPoint", "EndPointFinal_1", P(*END_FINAL_1)),
        inst("EndPoint", "EndPointFinal_2", P(*END_FINAL_2)),
        inst("ConfettiBlast", "ConfettiBlast", P(chest[0] + 0.8, chest[1])),
        inst("Chest", "Chest", P(*chest)),
        inst("ChestOpen", "ChestOpen", P(*chest)),
        inst("SmokeParticles", "SmokeParticles"),
        inst("Boat", "Boat", P(*BOAT)),
        sea_animals(level),
    ]
    if variant != "inwater":
        children.append(inst("Rock", "Shore", P(-0.35, 4.2, x=-4.6), scale=[2.2, 1.6, 1.8]))
    for i, s in enumerate(level.get("stars", [])):
        children.append(inst("Star", "Star_%d" % (i + 1), P(*s)))
    for b in level.get("bubbles", []):
        k = bubble_scale(b)
        children.append(inst("BubbleSphere", "BubbleSphere", P(b[0], b[1]), scale=None if k == 1 else [k, k, k]))
    for d in level.get("decor", []):
        children.append(decoration(d))
    return {
        "name": name,
        "transform": {"position": [0, 0, 0]},
        "components": [
            {"type": "LevelManager", "fields": {
                "MyPlayer": ref("CharacterParent/Player"),
                "MyLineRenderer": ref("PathLine"),
                "Particle_Bubble": ref("CharacterParent/Player/Body/Head/BubbleParticles"),
                "Particle_Blood": ref("CharacterParent/Player/BloodParticles"),
                "Object_Chest": ref("ChestOpen")}},
            demo_solution(level, variant),
        ],
        "children": children,
    }


def camera_entries(x, z):
    # The level is framed from the shore down to the seabed; from level 2 the intro glides
    # 3 units down to show the deep part and the follow camera keeps to that band. x and z
    # are the follow camera's, so play starts without a jump.
    out = []
    for n in sorted(LEVELS):
        drop = 2.0 if n == 1 else 3.0
        out.append({"LevelNumber": n, "StartPos": [x, CAMERA_Y, z],
                    "EndPos": [x, CAMERA_Y - drop, z], "ShouldAnimate": n >= 2})
    return out


def follow_camera_xz(scene, gameplay_fields):
    """posX / posZ of the level camera's CameraMovement, else its own position."""
    path = gameplay_fields.get("MainCamera_GamePlay", {}).get("ref", "")
    at = scene
    for part in [p for p in path.split("/") if p]:
        at = next((c for c in at.get("children", []) if c.get("name") == part), None)
        if at is None:
            return -20.0, 0.0
    pos = at.get("transform", {}).get("position", [-20.0, 0.0, 0.0])
    for c in at.get("components", []):
        if c.get("type") == "CameraMovement":
            f = c.get("fields", {})
            if "posX" in f or "posZ" in f:
                return f.get("posX", pos[0]), f.get("posZ", pos[2])
    return pos[0], pos[2]


def write_camera_entries():
    with open(MAIN_SCENE) as f:
        scene = json.load(f)
    found = []

    def walk(o):
        for c in o.get("components", []):
            if c.get("type") == "GamePlay":
                found.append(c)
        for ch in o.get("children", []):
            walk(ch)
    walk(scene)
    if len(found) != 1:
        sys.exit("make_levels: expected one GamePlay in %s, found %d" % (MAIN_SCENE, len(found)))
    fields = found[0].setdefault("fields", {})
    fields["ListOfCameraAnimation"] = camera_entries(*follow_camera_xz(scene, fields))
    with open(MAIN_SCENE, "w") as f:
        f.write(json.dumps(scene, indent=1) + "\n")


def main(argv):
    problems = []
    for n, level in sorted(LEVELS.items()):
        p, under, bubble = check(n, level)
        problems += p
        print("level %2d: %4.1f s swim, %3.1f s in bubbles, %d star(s)" % (n, under + bubble, bubble,
                                                                          len(level.get("stars", []))))
    if problems:
        for p in problems:
            print("make_levels: " + p, file=sys.stderr)
        return 1
    if "--check" in argv:
        return 0
    os.makedirs(OUT, exist_ok=True)
    for n, level in sorted(LEVELS.items()):
        for variant in ("path", "joystick", "inwater"):
            t = template(n, level, variant)
            with open(os.path.join(OUT, t["name"] + ".json"), "w") as f:
                f.write(json.dumps(t, indent=1) + "\n")
    if "--camera" in argv:
        write_camera_entries()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
