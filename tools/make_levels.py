#!/usr/bin/env python3
"""Writes the thirty level templates in their three variants, and their camera entries.

    python3 tools/make_levels.py            # assets/LevelPrefab/Level_N{,_JoyStick,_JoyStick_InWater}.json
    python3 tools/make_levels.py --camera   # also the ListOfCameraAnimation field of assets/Scenes/Main.json
    python3 tools/make_levels.py --check    # only the geometry checks, writes nothing

Every level is described once below, in the drawing plane (x = -5): points are (y, z) with
y up and screen right at -z. The three variants share the layout and the route; they differ
only in how the character starts (on the shore, or floating at the water line) and in what
joystick play needs (walls under the surface, a stick route instead of a drawn path).

Levels 1 to 10 give their route point by point. From level 11 a level is rows of creatures,
each with a pass, and its stops (stars, bubbles to breathe in); the route between the stops
is found here: the shortest way on a fine grid that keeps the checks' distance from every
creature, pulled straight wherever a straight line keeps it too.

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


# --- levels 11 to 30: rows of creatures with a pass in each --------------------------------
#
# A row is a depth the creatures patrol across, leaving one pass. The passes alternate from
# side to side, so the way zigzags down: longer the more rows there are, which is what makes
# the bubbles between the rows a chain to breathe along. What a level asks is all on screen:
# where each pass is, how wide, how fast its creatures turn at its edges.

KRAKEN_REACH = CREATURE["Krake"][0] + HEAD_REACH    # a kraken's volume to the head's centre
OCTOPUS_REACH = CREATURE["Octopus"][0] + HEAD_REACH
PUFFER_REACH = CREATURE["Puffe"][0] + HEAD_REACH
SHARK_REACH = SHARK_RADIUS + BODY_RADIUS
SIDE = 4.3  # rows reach past the joystick walls (the marker keeps within 4.0)


class RouteError(Exception):
    pass


class Row:
    """Creatures across the depth `y`, a pass `gap` wide around `z` between their reaches."""

    def __init__(self, y, z, gap, left, right, speed=1.0):
        self.y, self.z, self.gap, self.kinds, self.speed = y, z, gap, (left, right), speed


def place_rows(level):
    """Turns a level's rows into its creatures; counters keep every name unique."""
    count = {"kraken": 0, "octopus": 0, "puffer": 0}
    for row in level.get("rows", []):
        for side, kind in zip((1, -1), row.kinds):
            if kind is None:
                continue
            # The pass edge on this side, and the wall.
            reach = {"shark": SHARK_HALF_LENGTH, "kraken": KRAKEN_REACH, "octopus": OCTOPUS_REACH,
                     "puffer": PUFFER_REACH}[kind]
            near = row.z + side * (row.gap / 2 + reach)
            far = side * SIDE
            if (far - near) * side < 0.3:
                continue  # the pass is against this wall: nothing to patrol
            if kind == "shark":
                level.setdefault("sharks", []).append(((row.y, far), (row.y, near), row.speed * 2.0))
                continue
            count[kind] += 1
            up = {"kraken": CREATURE["Krake"][1], "octopus": CREATURE["Octopus"][1], "puffer": 0.0}[kind]
            cy = round(row.y - up, 3)
            mid = round((near + far) / 2, 3)
            patrol = [(cy, round(near, 3)), (cy, mid), (cy, round(far, 3))]
            if kind == "kraken":
                name = "Krake_%d" % count[kind]
                level.setdefault("krakens", []).append((name, (cy, mid), patrol, row.speed * 0.9))
            elif kind == "octopus":
                name = "Octopus_%d" % count[kind]
                level.setdefault("octopuses", []).append((name, (cy, mid), patrol, row.speed * 0.8))
            else:
                # Two groups of puffer fish, each pushing the swimmer to its own sides.
                name = "Puffe_%d" % (1 if count[kind] == 1 else 2)
                if count[kind] > 2:
                    continue
                level.setdefault("puffers", []).append((name, (cy, mid), patrol, row.speed * 1.1))
                group = name[-1]
                # Pushed out to the side, a little above the row: back to its pass from there.
                level.setdefault("puffe_pos", {})[group] = ((round(row.y + 1.1, 3), 3.6), (round(row.y + 1.1, 3), -3.6))
    if level.get("krakens"):
        level.setdefault("krake_up", (-1.4, level["krakens"][0][1][1]))


def _blocked_at(level, p, margin):
    """Whether the body at p is nearer a creature than the checks allow."""
    py, pz = p
    for kind, key in (("Krake", "krakens"), ("Puffe", "puffers"), ("Octopus", "octopuses")):
        radius, up = CREATURE[kind]
        for name, pos, patrol, _ in level.get(key, []):
            hull = [pos] + patrol
            for a in hull:
                for b in hull:
                    if dist_point_segment(p, (a[0] + up, a[1]), (b[0] + up, b[1])) < radius + HEAD_REACH + margin:
                        return True
    for p1, p2, _ in level.get("sharks", []):
        lane = ((p1[0], p1[1] + SHARK_HALF_LENGTH * math.copysign(1, p1[1] - p2[1])),
                (p2[0], p2[1] + SHARK_HALF_LENGTH * math.copysign(1, p2[1] - p1[1])))
        if dist_point_segment(p, *lane) < SHARK_RADIUS + BODY_RADIUS + margin:
            return True
    return False


def _segment_clear(level, a, b, margin):
    steps = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.05))
    return all(not _blocked_at(level, (a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps), margin)
               for i in range(steps + 1))


GRID = 0.1
Y_LO, Y_HI, Z_LIM = -9.4, -0.8, 3.95


def _leg(level, a, b, margin):
    """Shortest way from a to b on the grid, clear by `margin` and a little more, pulled straight."""
    import heapq
    rows, cols = int(round((Y_HI - Y_LO) / GRID)) + 1, int(round(2 * Z_LIM / GRID)) + 1

    def cell(p):
        return (min(rows - 1, max(0, int(round((p[0] - Y_LO) / GRID)))),
                min(cols - 1, max(0, int(round((p[1] + Z_LIM) / GRID)))))

    def point(c):
        return (round(Y_LO + c[0] * GRID, 3), round(-Z_LIM + c[1] * GRID, 3))

    grid_margin = margin + 0.03
    free = {}

    def ok(c):
        if c not in free:
            free[c] = not _blocked_at(level, point(c), grid_margin)
        return free[c]

    start, goal = cell(a), cell(b)
    dist = {start: 0.0}
    parent = {start: None}
    heap = [(0.0, start)]
    while heap:
        d, u = heapq.heappop(heap)
        if u == goal:
            break
        if d > dist[u]:
            continue
        for dr in (-1, 0, 1):
            for dc in (-1, 0, 1):
                if not dr and not dc:
                    continue
                v = (u[0] + dr, u[1] + dc)
                if not (0 <= v[0] < rows and 0 <= v[1] < cols) or not (ok(v) or v == goal):
                    continue
                nd = d + GRID * (1.4142 if dr and dc else 1.0)
                if nd < dist.get(v, float("inf")):
                    dist[v], parent[v] = nd, u
                    heapq.heappush(heap, (nd, v))
    if goal not in parent:
        raise RouteError("no way from %s to %s" % (a, b))
    cells = []
    c = goal
    while c is not None:
        cells.append(c)
        c = parent[c]
    pts = [a] + [point(c) for c in reversed(cells[1:-1])] + [b]
    out = [pts[0]]
    i = 0
    while i < len(pts) - 1:
        j = len(pts) - 1
        while j > i + 1 and not _segment_clear(level, pts[i], pts[j], grid_margin):
            j -= 1
        out.append(pts[j])
        i = j
    return out


def resolve_route(level):
    """The route through the level's stops: "s0" a star, "b1" a bubble (breathed in), (y, z) a point.

    Each bubble is circled until the breath is about full again: breath falls a unit a second
    under water and rises a unit a second in a bubble, with one more on the way in.
    """
    margin = level.get("margin", MARGIN)
    route = []
    at = JUMP_IN
    breath = 9.0
    for stop in level["stops"] + ["chest"]:
        loops = []
        if stop == "chest":
            target = level["chest"]
        elif isinstance(stop, str) and stop[0] == "s":
            target = level["stars"][int(stop[1:])]
        elif isinstance(stop, str) and stop[0] == "b":
            b = level["bubbles"][int(stop[1:])]
            radius = min(0.28, 0.3 * bubble_scale(b))
            turn = 2 * math.pi * radius / SWIM_SPEED
            leg = _leg(level, at, (round(b[0] - 0.2, 3), round(b[1] + radius, 3)), margin)
            breath -= sum(math.hypot(q[0] - p[0], q[1] - p[1]) for p, q in zip(leg, leg[1:])) / SWIM_SPEED
            # One turn more than the sum says: the head is not in the bubble for the whole circle.
            turns = max(1, int(math.ceil((9.5 - breath) / turn))) + 1
            circle = loop((b[0], b[1]), radius=radius, turns=turns)
            route += leg[1:] + circle[1:]
            breath = min(10.0, breath + 1 + turns * turn)
            at = route[-1]
            continue
        else:
            target = stop
        leg = _leg(level, at, target, margin)
        breath -= sum(math.hypot(q[0] - p[0], q[1] - p[1]) for p, q in zip(leg, leg[1:])) / SWIM_SPEED
        route += leg[1:]
        at = route[-1]
    level["route"] = route


def lowest_breath(level, segs):
    """The least breath along the route, a second at a time: the long levels' breath check."""
    breath, lowest, inside = 9.0, 9.0, set()
    for a, b in segs:
        t = math.hypot(b[0] - a[0], b[1] - a[1]) / SWIM_SPEED
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        now = {i for i, c in enumerate(level.get("bubbles", []))
               if math.hypot(mid[0] + 0.2 - c[0], mid[1] - c[1]) < 0.5 * bubble_scale(c)}
        if now:
            breath = min(10.0, breath + t + len(now - inside))
        else:
            breath -= t
            lowest = min(lowest, breath)
        inside = now
    return lowest


def sea(n):
    """The sea grows darker and its sand duller as the levels go deeper."""
    bands = [(10, None, None), (15, "#1b8a9440", "#e3d3a0"), (20, "#15609855", "#d2c293"),
             (25, "#1f3f8a66", "#b8ab88"), (30, "#1d275c88", "#968f7e")]
    for last, water, sand in bands:
        if n <= last:
            return water, sand
    return bands[-1][1:]


def shark_row(y, z, gap, speed=1.0):
    return Row(y, z, gap, "shark", "shark", speed)


LEVELS.update({
    11: dict(  # Sharks across the way, with a wide pass: swim through it.
        chest=(-8.6, 2.6), stars=[(-3.0, -2.6), (-7.0, -1.5)], bubbles=[(-7.8, -3.2, 1.1)],
        rows=[shark_row(-5.2, -0.6, 3.6, 0.9)], breath_left=2,
        stops=["s0", "b0", "s1"],
        decor=["Seaweed:-9.6:1.0", "Coral:-9.7:-3.0", "Decor_Starfish:-9.5:3.5"],
    ),
    12: dict(  # Krakens either side of a pass: a catch costs the breath of the way up and back.
        chest=(-8.8, -3.0), stars=[(-2.6, 0.0), (-7.2, 2.2)], bubbles=[(-3.0, -3.2, 1.1)],
        rows=[Row(-5.4, 1.6, 3.0, "kraken", "kraken", 0.8)],
        stops=["s0", "b0", "s1"],
        decor=["Rock:-9.4:0.5", "Seaweed:-9.6:-1.5", "Coral:-9.7:3.0"],
    ),
    13: dict(  # A chain of bubbles: stars far apart, each a long swim from the last breath.
        chest=(-9.0, 3.4), stars=[(-8.8, -3.6), (-1.6, -3.6)], bubbles=[(-5.0, 0.4, 1.0), (-6.2, -3.2, 1.0),
                                                                       (-5.6, 2.8, 1.0)],
        stops=["b0", "s1", "b1", "s0", "b2"],
        decor=["Decor_ShipWheel:-9.0:0.0", "Seaweed:-9.6:2.0", "Coral:-9.7:-2.5"],
    ),
    14: dict(  # Octopuses either side of a pass: one holds you while the breath goes.
        chest=(-8.8, -2.8), stars=[(-3.0, 1.0), (-8.0, 0.6)], bubbles=[(-3.6, -2.6, 1.1)],
        rows=[Row(-5.6, -1.4, 3.0, "octopus", "octopus", 0.9)],
        stops=["s0", "b0", "s1"],
        decor=["Seaweed:-9.6:3.4", "Rock:-9.4:-0.5", "Decor_Starfish:-9.5:-3.5"],
    ),
    15: dict(  # Puffer fish either side of a pass push you out to the sides.
        chest=(-8.8, 3.0), stars=[(-2.6, -2.6), (-7.6, -2.0)], bubbles=[(-3.0, 0.4, 1.1)],
        rows=[Row(-5.6, 0.4, 2.8, "puffer", "puffer", 1.0)], turns=3,
        stops=["s0", "b0", "s1"],
        decor=["Coral:-9.7:1.0", "Seaweed:-9.6:-3.0", "Decor_Coin:-2.0:2.6"],
    ),
})


def _two(n, a, b, chest, stars, bubbles, stops, decor, margin=0.15, turns=2, breath_left=None):
    """Two rows: `a` across y = -3.0 and `b` across y = -6.8, with a band between for a bubble."""
    level = dict(chest=chest, stars=stars, bubbles=bubbles, rows=[a, b], stops=stops, decor=decor,
                 margin=margin, turns=turns, breath_left=2)
    if breath_left is not None:
        level["breath_left"] = breath_left
    LEVELS[n] = level


def _three(n, zs, gaps, speed, chest, stars, bubbles, stops, decor, middle=None, turns=2, margin=0.1):
    """Three rows of sharks at y = -2.6, -5.2 and -7.8 (the middle one may be other creatures)."""
    rows = [shark_row(-2.6, zs[0], gaps[0], speed), middle or shark_row(-5.2, zs[1], gaps[1], speed),
            shark_row(-7.8, zs[2], gaps[2], speed)]
    # The passes of the last levels are narrower than the others allow: the way keeps only
    # `margin` from the sharks' reach at their nearest.
    margin = min(margin, (min(gaps) / 2 - SHARK_REACH) - 0.1)
    LEVELS[n] = dict(chest=chest, stars=stars, bubbles=bubbles, rows=rows, stops=stops, decor=decor,
                     margin=margin, turns=turns, breath_left=2)


# 16 to 20: two rows, each creature beside another.
_two(16, shark_row(-3.0, -2.4, 3.0, 1.0), Row(-6.8, 1.8, 2.9, "kraken", "kraken", 0.9),
     (-9.0, 2.8), [(-4.9, 3.4), (-8.8, 0.6)], [(-4.7, -3.2, 1.0)], ["b0", "s0", "s1"],
     ["Seaweed:-9.6:0.0", "Coral:-9.7:-3.5", "Rock:-9.4:3.5"])
_two(17, Row(-3.0, 2.2, 2.9, "octopus", "octopus", 1.0), Row(-6.8, -2.2, 2.8, "puffer", "puffer", 1.1),
     (-9.0, -3.0), [(-1.2, 0.4), (-4.9, 0.0)], [(-4.7, 3.4, 1.0)], ["s0", "b0", "s1"],
     ["Decor_ShipWheel:-9.0:3.0", "Seaweed:-9.7:0.5", "Coral:-9.8:-1.5"])
_two(18, Row(-3.0, -1.8, 2.6, "kraken", "shark", 1.0), Row(-6.8, 2.2, 2.6, "shark", "octopus", 1.0),
     (-9.0, -3.2), [(-1.2, -3.6), (-8.8, 3.6)], [(-4.7, 0.4, 1.0)], ["s0", "b0", "s1"],
     ["Rock:-9.4:1.0", "Seaweed:-9.6:-3.0", "Decor_Starfish:-9.5:-0.5"])
_two(19, shark_row(-3.0, 2.6, 2.3, 1.15), shark_row(-6.8, -2.6, 2.3, 1.15),
     (-9.0, 3.2), [(-1.2, 0.0), (-4.9, -3.6)], [(-4.7, 0.4, 0.95), (-8.6, -2.6, 0.95)], ["s0", "b0", "s1", "b1"],
     ["Coral:-9.7:0.0", "Seaweed:-9.6:2.0", "Decor_Coin:-2.0:3.0"])
_two(20, Row(-3.0, -2.4, 2.5, "puffer", "shark", 1.1), Row(-6.8, 2.4, 2.5, "kraken", "shark", 1.1),
     (-9.1, -3.4), [(-4.9, 3.6), (-8.8, 0.4)], [(-4.7, -3.6, 0.9), (-4.9, 0.6, 0.9)], ["b0", "b1", "s0", "s1"],
     ["Seaweed:-9.7:0.5", "Coral:-9.8:-2.0", "Rock:-9.4:2.0"])
# 21 to 25: narrower passes, quicker creatures, the bubbles off the way.
_two(21, shark_row(-3.0, -2.6, 1.9, 1.4), Row(-6.8, 2.4, 2.0, "octopus", "shark", 1.4),
     (-9.1, -3.4), [(-1.2, -1.6), (-8.8, 3.8)], [(-4.7, 3.6, 0.85), (-4.7, -3.6, 0.85)], ["s0", "b1", "b0", "s1"],
     ["Seaweed:-9.6:3.0", "Coral:-9.7:-1.0", "Decor_ShipWheel:-9.0:1.0"], margin=0.12, breath_left=2)
_three(22, (-1.4, 1.4, -1.4), (2.6, 2.6, 2.6), 1.15, (-9.1, 3.4), [(-3.9, 3.8), (-6.5, -3.8)],
       [(-3.6, -3.6, 0.9), (-6.2, 3.6, 0.9)], ["b0", "s0", "b1", "s1"],
       ["Rock:-9.4:-2.0", "Seaweed:-9.6:0.5", "Coral:-9.7:3.5"])
_two(23, Row(-3.0, 2.4, 2.3, "kraken", "shark", 1.2), Row(-6.8, -2.4, 2.3, "shark", "puffer", 1.2),
     (-9.1, 3.4), [(-1.2, 0.6), (-4.9, 3.8)], [(-4.7, -3.6, 0.85), (-8.8, -3.6, 0.85), (-4.7, 0.2, 0.85)], ["s0", "b0", "b2", "s1", "b1"],
     ["Seaweed:-9.7:-3.5", "Decor_Starfish:-9.5:1.0", "Coral:-9.8:3.0"], margin=0.12, breath_left=2)
_three(24, (1.4, -1.4, 1.4), (2.4, 2.4, 2.4), 1.25, (-9.1, -3.4), [(-3.9, -3.8), (-6.5, 3.8)],
       [(-3.6, 3.6, 0.85), (-6.2, -3.6, 0.85), (-9.0, 3.4, 0.85)], ["b0", "s0", "b1", "s1", "b2"],
       ["Coral:-9.7:0.0", "Seaweed:-9.6:-2.0", "Rock:-9.4:3.5"])
_two(25, Row(-3.0, -2.6, 2.0, "octopus", "shark", 1.35), Row(-6.8, 2.6, 2.0, "shark", "kraken", 1.35),
     (-9.1, -3.6), [(-4.9, -3.9), (-8.8, 3.9)], [(-1.2, -3.6, 0.8), (-4.7, 3.6, 0.8)], ["b0", "s0", "b1", "s1"],
     ["Seaweed:-9.6:0.0", "Coral:-9.7:2.5", "Decor_ShipWheel:-9.0:-1.0"], margin=0.1, breath_left=2)
# 26 to 30: three rows, the passes at their narrowest, a bubble to find at every turn.
_three(26, (-1.3, 1.3, -1.3), (1.7, 1.7, 1.7), 1.35, (-9.1, 3.6), [(-3.9, 2.8), (-6.5, -2.8)],
       [(-3.6, -3.7, 0.8), (-6.2, 3.7, 0.8)], ["b0", "s0", "b1", "s1"],
       ["Rock:-9.4:0.5", "Seaweed:-9.6:-3.5", "Coral:-9.7:3.0"])
_three(27, (1.3, -1.3, 1.3), (1.65, 1.65, 1.65), 1.4, (-9.1, -3.6), [(-3.9, -2.8), (-6.5, 2.8)],
       [(-3.6, 3.7, 0.78), (-6.2, -3.7, 0.78), (-9.0, 3.0, 0.78)], ["b0", "s0", "b1", "s1", "b2"],
       ["Seaweed:-9.7:1.0", "Decor_Starfish:-9.5:-1.0", "Coral:-9.8:3.5"])
_three(28, (-1.3, 1.3, -1.3), (1.6, 1.6, 1.6), 1.55, (-9.1, 3.6), [(-3.9, 2.8), (-6.5, -2.8)],
       [(-3.6, -3.7, 0.75), (-6.2, 3.7, 0.75)], ["b0", "s0", "b1", "s1"],
       ["Coral:-9.7:-2.0", "Seaweed:-9.6:0.5", "Rock:-9.4:2.5"])
_three(29, (1.3, -1.3, 1.3), (1.62, 1.62, 1.62), 1.6, (-9.1, -3.6), [(-3.9, -2.8), (-6.5, 2.8)],
       [(-3.6, 3.7, 0.72), (-6.2, -3.7, 0.72), (-9.0, 3.0, 0.72)], ["b0", "s0", "b1", "s1", "b2"],
       ["Decor_ShipWheel:-9.0:0.0", "Seaweed:-9.7:2.0", "Coral:-9.8:-3.5"])
_three(30, (-1.3, 1.3, -1.3), (1.7, 1.7, 1.7), 1.55, (-9.1, 3.6), [(-3.9, 2.8), (-6.5, -2.8)],
       [(-3.6, -3.7, 0.7), (-6.2, 3.7, 0.7)], ["b0", "s0", "b1", "s1"],
       ["Rock:-9.4:-1.0", "Seaweed:-9.6:1.5", "Coral:-9.7:3.5", "Decor_Coin:-2.0:-3.0"])


# The levels above are numbered as they were made. From level 11 they are played from the
# gentlest to the hardest, as the planning player measured them (docs/difficulty.md): the
# first four each bring one kind of row or the bubble chain on its own.
MADE_IN_PLAY_ORDER = [11, 12, 13, 14, 19, 17, 23, 18, 20, 15, 16, 24, 22, 27, 21, 29, 25, 26, 30, 28]
LEVELS.update({11 + i: made for i, made in enumerate([LEVELS[k] for k in MADE_IN_PLAY_ORDER])})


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
    if "stops" in level:
        if lowest_breath(level, segs) < level.get("breath_left", BREATH_LEFT):
            problems.append("level %d: the breath falls to %.1f on the way" % (n, lowest_breath(level, segs)))
    elif 8 - under + 2 * bubble + len(entered) < level.get("breath_left", BREATH_LEFT):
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
    # The long levels: the whole way, drawn first in path mode, and some room.
    route = [JUMP_IN] + level["route"]
    swim = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(route, route[1:])) / SWIM_SPEED
    fields = {"TimeLimit": max(45, int(math.ceil(swim * 1.5 / 5)) * 5 + 10)}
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
    surface = {}
    if joystick:
        # The jump-in lands under water by itself; the surface volume leaves the jump-in
        # water out, so the head's own crossing there does not count a second time.
        surface[""] = {"components": {"BoxCollider": {"center": [0, 0, -1.5], "size": [3, 0.1, 6.0]}}}
    water, sand = sea(n)
    if water:
        surface["WaterBody"] = {"components": {"MeshRenderer": {"color": water}}}
    seabed = {"SandFront": {"components": {"MeshRenderer": {"color": sand}}}} if sand else None
    children = [
        inst("Seabed", None, P(-10.0, 0.0), seabed),
        inst("WaterSurface", "SurfaceCollider", P(0.0, 0.0), surface or None),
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
        if "rows" in level:
            place_rows(level)
        if "stops" in level:
            try:
                resolve_route(level)
            except RouteError as e:
                problems.append("level %d: %s" % (n, e))
                level["route"] = [level["chest"]]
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
