#!/usr/bin/env python3
"""Writes the reusable prefabs (assets/Prefabs/*.json) and the animation controllers and clips
(assets/Animations/*.json). Everything is built from the engine's primitive shapes and colours,
so a change of proportions or palette is one edit here and a re-run.

Run from the repository root: python3 tools/make_prefabs.py
Conventions (see assets/Prefabs/README.md): y is up; the camera looks along +x, so a creature's
face points to -x and screen right is -z; creatures that turn (shark, puffer fish) and the
character swim along their local +z.
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PREFABS = os.path.join(ROOT, "assets", "Prefabs")
ANIMS = os.path.join(ROOT, "assets", "Animations")


# ---------------------------------------------------------------- scene-object helpers

def r3(v):
    return [round(float(c), 4) for c in v]


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, layer=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    if layer is not None:
        n["layer"] = layer
    t = {}
    if pos is not None:
        t["position"] = r3(pos)
    if rot is not None:
        t["rotation"] = r3(rot)
    if scale is not None:
        t["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else scale
    if t:
        n["transform"] = t
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def mesh(shape, color):
    return comp("MeshRenderer", shape=shape, color=color)


def shape(name, kind, color, pos, scale, rot=None, children=None, active=None):
    """A visual: an object whose only job is to draw one primitive."""
    return node(name, pos, rot, scale, [mesh(kind, color)], children, active)


def ref(path):
    return {"ref": path}


def pointing(d):
    """Euler angles (z, then x, then y) that turn local +y onto direction d."""
    x, y, z = d
    length = math.sqrt(x * x + y * y + z * z)
    x, y, z = x / length, y / length, z / length
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, y))))
    yaw = math.degrees(math.atan2(x, z)) if abs(x) + abs(z) > 1e-9 else 0.0
    return [pitch, yaw, 0.0]


def particles(name, active=True, pos=None, rot=None, **fields):
    base = dict(playOnEnable=True)
    base.update(fields)
    return node(name, pos, rot, None, [comp("ParticleEffect", **base)], None, active)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- clips

def sine_keys(length, base, amp, cycles=1.0, phase=0.0, samples=16):
    """Keys of base + amp * sin over one clip length (vector base and amp)."""
    keys = []
    for i in range(samples + 1):
        t = length * i / samples
        s = math.sin(2 * math.pi * (cycles * i / samples) + math.radians(phase))
        keys.append([round(t, 4)] + [round(b + a * s, 3) for b, a in zip(base, amp)])
    return keys


def pose_keys(frames):
    """frames: [(time, [x, y, z]), ...] -> keys."""
    return [[round(t, 4)] + r3(v) for t, v in frames]


def clip(length, loop, tracks, events=None):
    c = {"length": length, "loop": loop, "tracks": []}
    for path, channels in tracks.items():
        tr = {"path": path}
        tr.update(channels)
        c["tracks"].append(tr)
    if events:
        c["events"] = [{"time": t, "function": f} for t, f in events]
    return c


def controller(parameter, states, default=0):
    return {"parameter": parameter, "default": default,
            "states": [{"value": v, "name": n, "clip": c} for v, n, c in states]}


# ---------------------------------------------------------------- the character

# Four looks. Proportions are kept close so one set of clips fits all of them.
LOOKS = {
    1: dict(skin="#f1c27d", hair="#6b3e1f", style="short", shoe="#2b2d42", extra=None),
    2: dict(skin="#ffd7b5", hair="#e4572e", style="ponytail", shoe="#ef476f", extra="bow"),
    3: dict(skin="#8d5524", hair="#1b1b1b", style="curly", shoe="#ffffff", extra="headband"),
    4: dict(skin="#e0ac69", hair="#f6d55c", style="short", shoe="#264653", extra="mask"),
}

BONES = ["Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"]


def hair(look):
    c = look["hair"]
    style = look["style"]
    out = [shape("HairCap", "sphere", c, [0, 0.05, -0.015], [0.36, 0.3, 0.36])]
    if style == "short":
        out.append(shape("Fringe", "sphere", c, [0, 0.11, 0.09], [0.3, 0.12, 0.16], [20, 0, 0]))
    elif style == "ponytail":
        out.append(shape("Ponytail", "capsule", c, [0, 0.02, -0.2], [0.1, 0.12, 0.1], [50, 0, 0]))
        out.append(shape("Fringe", "sphere", c, [0, 0.11, 0.1], [0.3, 0.1, 0.14], [25, 0, 0]))
    elif style == "curly":
        for i, (x, y, z) in enumerate([(-0.12, 0.1, 0.04), (0.12, 0.1, 0.04), (0, 0.15, 0.02), (-0.08, 0.12, -0.1),
                                       (0.08, 0.12, -0.1), (0, 0.06, -0.15)]):
            out.append(shape("Curl_%d" % (i + 1), "sphere", c, [x, y, z], [0.15, 0.15, 0.15]))
    extra = look["extra"]
    if extra == "bow":
        out.append(shape("BowL", "cone", "#ff4d8d", [-0.06, 0.17, -0.1], [0.08, 0.1, 0.06], [0, 0, 90]))
        out.append(shape("BowR", "cone", "#ff4d8d", [0.06, 0.17, -0.1], [0.08, 0.1, 0.06], [0, 0, -90]))
    elif extra == "headband":
        out.append(shape("Headband", "cylinder", "#ffd166", [0, 0.07, 0], [0.365, 0.02, 0.365]))
    elif extra == "mask":
        out.append(shape("Mask", "box", "#3a86ff", [0, 0.03, 0.15], [0.28, 0.09, 0.06]))
        out.append(shape("MaskGlass", "box", "#bde0fe", [0, 0.03, 0.182], [0.22, 0.06, 0.01]))
        out.append(shape("Snorkel", "cylinder", "#ffbe0b", [0.16, 0.12, 0.06], [0.035, 0.12, 0.035]))
    return out


def face(look):
    return [
        shape("EyeL", "sphere", "#1a1a1a", [-0.065, 0.02, 0.152], [0.05, 0.06, 0.03]),
        shape("EyeR", "sphere", "#1a1a1a", [0.065, 0.02, 0.152], [0.05, 0.06, 0.03]),
        shape("Mouth", "box", "#b23a48", [0, -0.06, 0.158], [0.07, 0.018, 0.02]),
        shape("Nose", "sphere", look["skin"], [0, -0.015, 0.17], [0.04, 0.04, 0.04]),
    ]


def rig_children(look, gameplay):
    """The bones below the character's root, with their skin-coloured visuals."""
    skin = look["skin"]
    head_comps = []
    head_children = [shape("Skull", "sphere", skin, [0, 0, 0], [0.34, 0.34, 0.34])] + face(look) + hair(look)
    if gameplay:
        head_comps = [comp("SphereCollider", isTrigger=True, radius=0.17), comp("HeadInWaterDetecter")]
        # Breath bubbles from the mouth; they rise whatever way the head is turned.
        head_children.append(particles("BubbleParticles", active=False, pos=[0, -0.05, 0.2],
                                       rateOverTime=7, startLifetime=1.6, startSpeed=0.25, spreadAngle=35,
                                       gravity=-1.2, startSize=0.07, endSize=0.13, startColor="#e6f7ffdd",
                                       endColor="#e6f7ff00", maxParticles=60))

    def arm(side, x):
        return node("Arm" + side, [x, 0.15, 0], [0, 0, -6 if side == "L" else 6], None, None,
                    [shape("Hand" + side, "sphere", skin, [0, -0.34, 0], [0.1, 0.1, 0.1])])

    def leg(side, x):
        return node("Leg" + side, [x, -0.2, 0], None, None, None,
                    [shape("Foot" + side, "box", look["shoe"], [0, -0.43, 0.04], [0.12, 0.07, 0.2])])

    body = node("Body", [0, 0, 0], None, None, None, [
        node("Head", [0, 0.38, 0], None, None, head_comps, head_children),
        arm("L", -0.23), arm("R", 0.23), leg("L", -0.09), leg("R", 0.09)])
    return [body]


def stick_man(character, dress=1):
    parts = [
        {"bone": ref("Body"), "shape": "capsule", "offset": [0, 0.03, 0], "size": [0.36, 0.19, 0.26]},
        {"bone": ref("Body"), "shape": "sphere", "offset": [0, -0.16, 0], "size": [0.33, 0.18, 0.25]},
        {"bone": ref("Body/ArmL"), "shape": "capsule", "offset": [0, -0.15, 0], "size": [0.1, 0.15, 0.1]},
        {"bone": ref("Body/ArmR"), "shape": "capsule", "offset": [0, -0.15, 0], "size": [0.1, 0.15, 0.1]},
        {"bone": ref("Body/LegL"), "shape": "capsule", "offset": [0, -0.19, 0], "size": [0.12, 0.19, 0.12]},
        {"bone": ref("Body/LegR"), "shape": "capsule", "offset": [0, -0.19, 0], "size": [0.12, 0.19, 0.12]},
        {"bone": ref("Body/Head"), "shape": "cylinder", "offset": [0, -0.19, 0], "size": [0.1, 0.04, 0.1]},
    ]
    return node("Stick_Man", [0, 0, 0], None, None,
                [comp("SkinnedMeshRenderer", parts=parts,
                      mainTexture="Textures/Character_%d_Dress_%d" % (character, dress))])


def level_character(character):
    look = LOOKS[character]
    comps = [
        comp("Animator", controller="Animations/Character"),
        comp("WayPointManager"),
        # The body's volume: the treasure and the shark are recognised here.
        comp("SphereCollider", isTrigger=True, radius=0.32, center=[0, -0.05, 0]),
    ]
    children = [stick_man(character)] + rig_children(look, True) + [
        particles("BloodParticles", active=False, pos=[0, 0, 0], rateOverTime=25,
                  bursts=[{"time": 0, "count": 30}], duration=2, loop=False, startLifetime=1.4, startSpeed=0.8,
                  spreadAngle=80, gravity=-0.2, startSize=0.12, endSize=0.35, startColor="#c1121fdd",
                  endColor="#7a0a1200", maxParticles=120),
    ]
    return node("Player", [0, 0, 0], None, None, comps, children, layer="Player")


def display_character(character, controller_path, name):
    look = LOOKS[character]
    return node(name, [0, 0, 0], [0, 180, 0], None,
                [comp("Animator", controller=controller_path)],
                [stick_man(character)] + rig_children(look, False))


# ---------------------------------------------------------------- character clips

def limbs(arm_l, arm_r, leg_l, leg_r):
    return {"Body/ArmL": {"rotation": arm_l}, "Body/ArmR": {"rotation": arm_r},
            "Body/LegL": {"rotation": leg_l}, "Body/LegR": {"rotation": leg_r}}


def character_clips():
    c = {}
    c["Character_Idle"] = clip(2.0, True, {
        "Body": {"position": sine_keys(2.0, [0, 0, 0], [0, 0.02, 0], samples=8),
                 "rotation": sine_keys(2.0, [0, 0, 0], [2, 0, 0], samples=8)},
        "Body/Head": {"rotation": sine_keys(2.0, [0, 0, 0], [0, 8, 0], samples=8)},
        **limbs(sine_keys(2.0, [0, 0, -8], [4, 0, 3], samples=8), sine_keys(2.0, [0, 0, 8], [-4, 0, -3], samples=8),
                pose_keys([(0, [0, 0, -2])]), pose_keys([(0, [0, 0, 2])])),
    })
    # Front crawl: arms turn full circles half a turn apart, legs kick.
    def crawl(length, head_pitch, roll):
        arm_l = [[round(length * i / 8, 4), -45.0 * i, 0, -10] for i in range(9)]
        arm_r = [[round(length * i / 8, 4), -45.0 * i - 180, 0, 10] for i in range(9)]
        return {
            "Body": {"rotation": sine_keys(length, [88, 0, 0], [0, 0, roll], samples=8),
                     "position": sine_keys(length, [0, 0, 0], [0, 0.02, 0], cycles=2, samples=8)},
            "Body/Head": {"rotation": pose_keys([(0, [head_pitch, 0, 0])])},
            **limbs(arm_l, arm_r, sine_keys(length, [0, 0, -3], [22, 0, 0], cycles=2, samples=8),
                    sine_keys(length, [0, 0, 3], [-22, 0, 0], cycles=2, samples=8)),
        }
    c["Character_Swim"] = clip(1.2, True, crawl(1.2, -35, 10))
    c["Character_SwimFast"] = clip(0.7, True, crawl(0.7, -45, 16))
    # Crouch, spring with the arms over the head, then dive head first; the follower hears the end.
    c["Character_Jump"] = clip(0.9, False, {
        "Body": {"position": pose_keys([(0, [0, 0, 0]), (0.25, [0, -0.12, 0]), (0.5, [0, 0.25, 0.1]),
                                        (0.9, [0, 0, 0])]),
                 "rotation": pose_keys([(0, [0, 0, 0]), (0.25, [18, 0, 0]), (0.5, [45, 0, 0]), (0.9, [95, 0, 0])])},
        "Body/Head": {"rotation": pose_keys([(0, [0, 0, 0]), (0.5, [-10, 0, 0]), (0.9, [-20, 0, 0])])},
        **limbs(pose_keys([(0, [0, 0, -8]), (0.25, [45, 0, -10]), (0.5, [-170, 0, -5]), (0.9, [-178, 0, -3])]),
                pose_keys([(0, [0, 0, 8]), (0.25, [45, 0, 10]), (0.5, [-170, 0, 5]), (0.9, [-178, 0, 3])]),
                pose_keys([(0, [0, 0, 0]), (0.25, [-40, 0, 0]), (0.5, [10, 0, 0]), (0.9, [0, 0, 0])]),
                pose_keys([(0, [0, 0, 0]), (0.25, [-40, 0, 0]), (0.5, [10, 0, 0]), (0.9, [0, 0, 0])])),
    }, events=[(0.9, "JumpCompleted")])
    # Carried to the boat: upright, both arms waving over the head.
    c["Character_Cheer"] = clip(0.8, True, {
        "Body": {"rotation": pose_keys([(0, [0, 0, 0])]),
                 "position": sine_keys(0.8, [0, 0.05, 0], [0, 0.06, 0], cycles=2, samples=8)},
        "Body/Head": {"rotation": sine_keys(0.8, [-10, 0, 0], [0, 0, 10], samples=8)},
        **limbs(sine_keys(0.8, [-160, 0, -20], [0, 0, -25], samples=8),
                sine_keys(0.8, [-160, 0, 20], [0, 0, 25], samples=8),
                sine_keys(0.8, [0, 0, -5], [15, 0, 0], cycles=2, samples=8),
                sine_keys(0.8, [0, 0, 5], [-15, 0, 0], cycles=2, samples=8)),
    })
    # Lifted or pushed by a creature: a slow somersault with limbs flung out.
    c["Character_Tumble"] = clip(1.0, True, {
        "Body": {"rotation": [[round(i / 8, 4), 45.0 * i, 0, 0] for i in range(9)]},
        "Body/Head": {"rotation": pose_keys([(0, [20, 0, 0])])},
        **limbs(sine_keys(1.0, [-90, 0, -60], [30, 0, 20], cycles=2, samples=8),
                sine_keys(1.0, [-90, 0, 60], [-30, 0, -20], cycles=2, samples=8),
                sine_keys(1.0, [-20, 0, -25], [25, 0, 0], cycles=2, samples=8),
                sine_keys(1.0, [-20, 0, 25], [-25, 0, 0], cycles=2, samples=8)),
    })
    # Held by the octopus: struggling, fast flailing limbs.
    c["Character_Struggle"] = clip(0.4, True, {
        "Body": {"rotation": sine_keys(0.4, [0, 0, 0], [0, 0, 12], samples=8)},
        "Body/Head": {"rotation": sine_keys(0.4, [-15, 0, 0], [0, 25, 0], samples=8)},
        **limbs(sine_keys(0.4, [-60, 0, -70], [50, 0, 20], samples=8),
                sine_keys(0.4, [-60, 0, 70], [-50, 0, -20], samples=8),
                sine_keys(0.4, [0, 0, -15], [40, 0, 0], cycles=2, samples=8),
                sine_keys(0.4, [0, 0, 15], [-40, 0, 0], cycles=2, samples=8)),
    })
    # Caught by the shark: goes limp and turns belly up while sinking.
    c["Character_Caught"] = clip(2.0, False, {
        "Body": {"rotation": pose_keys([(0, [88, 0, 0]), (0.6, [120, 0, 30]), (2.0, [170, 0, 60])])},
        "Body/Head": {"rotation": pose_keys([(0, [0, 0, 0]), (2.0, [40, 0, 0])])},
        **limbs(pose_keys([(0, [-90, 0, -30]), (2.0, [-150, 0, -60])]),
                pose_keys([(0, [-90, 0, 30]), (2.0, [-150, 0, 60])]),
                pose_keys([(0, [0, 0, -5]), (2.0, [-30, 0, -15])]),
                pose_keys([(0, [0, 0, 5]), (2.0, [-30, 0, 15])])),
    })
    return c


# Dances of the store and result characters, each a mix of the same few motions with its own
# rhythm and limbs, so no two look alike.
def display_clips():
    c = {}
    c["Display_Idle"] = character_clips()["Character_Idle"]

    def dance(length, body_pos, body_rot, head, arm_l, arm_r, leg_l, leg_r):
        return clip(length, True, {"Body": {"position": body_pos, "rotation": body_rot},
                                   "Body/Head": {"rotation": head},
                                   **limbs(arm_l, arm_r, leg_l, leg_r)})

    S = sine_keys
    still = pose_keys([(0, [0, 0, 0])])
    spin = [[round(1.6 * i / 8, 4), 0, 45.0 * i, 0] for i in range(9)]
    dances = {
        # 1 Wave hello: one arm waves over the head, a small sway.
        1: dance(1.0, S(1.0, [0, 0, 0], [0, 0.02, 0], cycles=2, samples=8), S(1.0, [0, 0, 0], [0, 0, 5], samples=8),
                 S(1.0, [0, 0, 0], [0, 0, 8], samples=8), pose_keys([(0, [0, 0, -10])]),
                 S(1.0, [0, 0, 150], [0, 0, 25], cycles=2, samples=8), still, still),
        # 2 Jumping jacks.
        2: dance(0.8, S(0.8, [0, 0.08, 0], [0, 0.08, 0], cycles=2, samples=8), still, still,
                 S(0.8, [0, 0, -90], [0, 0, -80], cycles=2, samples=8), S(0.8, [0, 0, 90], [0, 0, 80], cycles=2, samples=8),
                 S(0.8, [0, 0, -15], [0, 0, -15], cycles=2, samples=8), S(0.8, [0, 0, 15], [0, 0, 15], cycles=2, samples=8)),
        # 3 Twist: hips turn, arms bent the other way.
        3: dance(0.9, S(0.9, [0, -0.04, 0], [0, 0.03, 0], cycles=2, samples=8), S(0.9, [0, 0, 0], [0, 35, 0], samples=8),
                 S(0.9, [0, 0, 0], [0, -30, 0], samples=8), pose_keys([(0, [-70, 0, -30])]),
                 pose_keys([(0, [-70, 0, 30])]), S(0.9, [-15, 0, 0], [10, 0, 0], samples=8),
                 S(0.9, [-15, 0, 0], [-10, 0, 0], samples=8)),
        # 4 Robot: stiff steps between held poses.
        4: dance(1.6, pose_keys([(0, [0, 0, 0]), (0.8, [0, 0.03, 0]), (1.6, [0, 0, 0])]),
                 pose_keys([(0, [0, -20, 0]), (0.4, [0, -20, 0]), (0.5, [0, 20, 0]), (1.2, [0, 20, 0]), (1.3, [0, -20, 0]),
                            (1.6, [0, -20, 0])]),
                 pose_keys([(0, [0, 30, 0]), (0.7, [0, 30, 0]), (0.8, [0, -30, 0]), (1.5, [0, -30, 0]), (1.6, [0, 30, 0])]),
                 pose_keys([(0, [-90, 0, 0]), (0.4, [-90, 0, 0]), (0.5, [0, 0, -90]), (1.2, [0, 0, -90]), (1.3, [-90, 0, 0]),
                            (1.6, [-90, 0, 0])]),
                 pose_keys([(0, [0, 0, 90]), (0.4, [0, 0, 90]), (0.5, [-90, 0, 0]), (1.2, [-90, 0, 0]), (1.3, [0, 0, 90]),
                            (1.6, [0, 0, 90])]), still, still),
        # 5 Disco point: one arm points up and down across the body.
        5: dance(1.0, S(1.0, [0, 0, 0], [0, 0.03, 0], cycles=2, samples=8), S(1.0, [0, 0, 0], [0, 0, 8], samples=8),
                 S(1.0, [0, 0, 0], [0, 0, -12], samples=8), pose_keys([(0, [-30, 0, -15])]),
                 S(1.0, [-90, 0, 90], [0, 0, 70], samples=8), S(1.0, [0, 0, -10], [0, 0, -8], samples=8), still),
        # 6 Spin on the spot with arms out.
        6: dance(1.6, S(1.6, [0, 0.03, 0], [0, 0.03, 0], cycles=4, samples=16), spin, still,
                 pose_keys([(0, [0, 0, -85])]), pose_keys([(0, [0, 0, 85])]), still, still),
        # 7 Side step with clapping.
        7: dance(1.2, S(1.2, [0, 0, 0], [0.12, 0, 0], samples=8), S(1.2, [0, 0, 0], [0, 0, -6], samples=8), still,
                 S(1.2, [-80, 0, -10], [0, 0, -20], cycles=2, samples=8), S(1.2, [-80, 0, 10], [0, 0, 20], cycles=2, samples=8),
                 S(1.2, [0, 0, -10], [0, 0, -10], samples=8), S(1.2, [0, 0, 10], [0, 0, -10], samples=8)),
        # 8 Chicken: elbows flap, head pecks.
        8: dance(0.6, S(0.6, [0, 0, 0], [0, 0.02, 0], cycles=2, samples=8), pose_keys([(0, [10, 0, 0])]),
                 S(0.6, [0, 0, 0], [20, 0, 0], cycles=2, samples=8), S(0.6, [20, 0, -40], [0, 0, -30], cycles=2, samples=8),
                 S(0.6, [20, 0, 40], [0, 0, 30], cycles=2, samples=8), S(0.6, [-10, 0, 0], [15, 0, 0], samples=8),
                 S(0.6, [-10, 0, 0], [-15, 0, 0], samples=8)),
        # 9 Swim dance: a breaststroke in the air.
        9: dance(1.2, S(1.2, [0, 0, 0], [0, 0.05, 0], samples=8), S(1.2, [0, 0, 0], [10, 0, 0], samples=8), still,
                 S(1.2, [-120, 0, -40], [40, 0, -40], samples=8), S(1.2, [-120, 0, 40], [40, 0, 40], samples=8),
                 S(1.2, [0, 0, -10], [0, 0, -10], samples=8), S(1.2, [0, 0, 10], [0, 0, 10], samples=8)),
        # 10 Head bob with hands on the hips.
        10: dance(0.5, S(0.5, [0, 0, 0], [0, 0.015, 0], samples=8), still, S(0.5, [5, 0, 0], [15, 0, 0], samples=8),
                  pose_keys([(0, [10, 0, -50])]), pose_keys([(0, [10, 0, 50])]), S(0.5, [0, 0, 0], [8, 0, 0], samples=8),
                  still),
        # 11 Hop and punch the air, alternating arms.
        11: dance(0.9, S(0.9, [0, 0.08, 0], [0, 0.08, 0], cycles=2, samples=8), S(0.9, [0, 0, 0], [0, 15, 0], samples=8),
                  still, S(0.9, [-90, 0, -20], [80, 0, 0], samples=8), S(0.9, [-90, 0, 20], [-80, 0, 0], samples=8),
                  S(0.9, [-10, 0, 0], [10, 0, 0], cycles=2, samples=8), S(0.9, [-10, 0, 0], [10, 0, 0], cycles=2, samples=8)),
    }
    for i, cl in dances.items():
        c["Dance_%d" % i] = cl

    victories = {
        # Both fists up, bouncing.
        1: dance(0.7, S(0.7, [0, 0.06, 0], [0, 0.06, 0], cycles=2, samples=8), still, pose_keys([(0, [-15, 0, 0])]),
                 S(0.7, [-170, 0, -15], [10, 0, 0], cycles=2, samples=8), S(0.7, [-170, 0, 15], [10, 0, 0], cycles=2, samples=8),
                 still, still),
        # A happy spin with one arm raised.
        2: dance(1.2, S(1.2, [0, 0.04, 0], [0, 0.04, 0], cycles=2, samples=8),
                 [[round(1.2 * i / 8, 4), 0, 45.0 * i, 0] for i in range(9)], still,
                 pose_keys([(0, [0, 0, -20])]), pose_keys([(0, [-175, 0, 0])]), still, still),
        # Star jump and clap over the head.
        3: dance(1.0, S(1.0, [0, 0.1, 0], [0, 0.1, 0], samples=8), still, still,
                 S(1.0, [0, 0, -120], [0, 0, -50], samples=8), S(1.0, [0, 0, 120], [0, 0, 50], samples=8),
                 S(1.0, [0, 0, -20], [0, 0, -15], samples=8), S(1.0, [0, 0, 20], [0, 0, 15], samples=8)),
        # Fist pump with a knee lift.
        4: dance(0.8, S(0.8, [0, 0.02, 0], [0, 0.03, 0], cycles=2, samples=8), still, S(0.8, [0, 0, 0], [-10, 0, 0], samples=8),
                 pose_keys([(0, [0, 0, -15])]), S(0.8, [-120, 0, 20], [-50, 0, 0], cycles=2, samples=8),
                 S(0.8, [-35, 0, 0], [35, 0, 0], samples=8), still),
    }
    for i, cl in victories.items():
        c["Victory_%d" % i] = cl
    defeats = {
        # Slumped shoulders, head shaking.
        1: dance(1.4, pose_keys([(0, [0, -0.04, 0])]), pose_keys([(0, [15, 0, 0])]), S(1.4, [30, 0, 0], [0, 20, 0], cycles=2, samples=8),
                 pose_keys([(0, [5, 0, -3])]), pose_keys([(0, [5, 0, 3])]), still, still),
        # Face in the hands.
        2: dance(1.6, S(1.6, [0, -0.03, 0], [0, 0.01, 0], samples=8), pose_keys([(0, [20, 0, 0])]),
                 S(1.6, [35, 0, 0], [0, 0, 6], cycles=2, samples=8), pose_keys([(0, [-140, 0, 25])]),
                 pose_keys([(0, [-140, 0, -25])]), still, still),
        # Stamping a foot with arms crossed.
        3: dance(0.8, S(0.8, [0, 0, 0], [0, 0.02, 0], cycles=2, samples=8), S(0.8, [5, 0, 0], [0, 0, 4], samples=8),
                 pose_keys([(0, [15, -15, 0])]), pose_keys([(0, [-80, 0, 40])]), pose_keys([(0, [-80, 0, -40])]),
                 S(0.8, [-25, 0, 0], [25, 0, 0], cycles=2, samples=8), still),
    }
    for i, cl in defeats.items():
        c["Defeat_%d" % i] = cl
    return c


# ---------------------------------------------------------------- creatures

def shark():
    grey, belly, fin = "#7b8794", "#dfe6ec", "#68737f"
    tail = node("Tail", [0, 0.02, -0.95], None, None, None, [
        shape("Stalk", "sphere", grey, [0, 0, -0.15], [0.28, 0.32, 0.6]),
        shape("UpperLobe", "cone", fin, [0, 0.3, -0.42], [0.07, 0.7, 0.36], [-42, 0, 0]),
        shape("LowerLobe", "cone", fin, [0, -0.2, -0.36], [0.07, 0.45, 0.3], [-140, 0, 0]),
    ])
    body = node("Body", [0, 0, 0], None, None, None, [
        shape("Hull", "sphere", grey, [0, 0, 0], [0.7, 0.72, 2.2]),
        shape("Belly", "sphere", belly, [0, -0.14, 0.08], [0.6, 0.46, 1.9]),
        shape("Snout", "sphere", grey, [0, 0.02, 0.88], [0.46, 0.42, 0.7]),
        shape("DorsalFin", "cone", fin, [0, 0.55, -0.05], [0.08, 0.62, 0.55], [-22, 0, 0]),
        shape("FinL", "cone", fin, [-0.35, -0.24, 0.3], [0.06, 0.45, 0.3], [-70, 0, 50]),
        shape("FinR", "cone", fin, [0.35, -0.24, 0.3], [0.06, 0.45, 0.3], [-70, 0, -50]),
        shape("EyeL", "sphere", "#111111", [-0.27, 0.12, 0.8], [0.09, 0.1, 0.1]),
        shape("EyeR", "sphere", "#111111", [0.27, 0.12, 0.8], [0.09, 0.1, 0.1]),
        shape("Mouth", "box", "#5a1a1f", [0, -0.17, 0.88], [0.44, 0.05, 0.34], [-12, 0, 0]),
        shape("ToothL", "cone", "#ffffff", [-0.16, -0.2, 0.95], [0.05, 0.07, 0.05], [180, 0, 0]),
        shape("ToothM", "cone", "#ffffff", [0, -0.2, 1.03], [0.05, 0.07, 0.05], [180, 0, 0]),
        shape("ToothR", "cone", "#ffffff", [0.16, -0.2, 0.95], [0.05, 0.07, 0.05], [180, 0, 0]),
        shape("GillL_1", "box", "#4f5964", [-0.34, 0.0, 0.5], [0.02, 0.24, 0.03]),
        shape("GillL_2", "box", "#4f5964", [-0.35, 0.0, 0.42], [0.02, 0.24, 0.03]),
        shape("GillR_1", "box", "#4f5964", [0.34, 0.0, 0.5], [0.02, 0.24, 0.03]),
        shape("GillR_2", "box", "#4f5964", [0.35, 0.0, 0.42], [0.02, 0.24, 0.03]),
        tail,
    ])
    bubbles = particles("BubbleParticles", pos=[0, 0.15, 1.15], rateOverTime=4, startLifetime=2.0, startSpeed=0.3,
                        spreadAngle=30, gravity=-1.0, startSize=0.08, endSize=0.16, startColor="#e6f7ffcc",
                        endColor="#e6f7ff00", maxParticles=40)
    comps = [
        comp("SharkMovement", Speed=1.5),
        comp("CapsuleCollider", isTrigger=True, radius=0.38, height=2.1, direction=2, center=[0, 0, 0.05]),
        comp("Animator", controller="Animations/Shark"),
    ]
    return node("Shark", [0, 0, 0], None, None, comps, [body, bubbles], layer="Animals")


def chain(prefix, color, tip_color, segments, length, width):
    """A tentacle or arm: nested bones, each drawing one tapering capsule."""
    inner = None
    for i in reversed(range(segments)):
        w = width * (1.0 - 0.22 * i)
        kids = [shape("Skin", "capsule", color if i < segments - 1 else tip_color, [0, -length / 2, 0],
                      [w, length / 2 + w / 4, w])]
        if inner:
            kids.append(inner)
        inner = node("%s_Seg%d" % (prefix, i + 1), [0, 0 if i == 0 else -length, 0], None, None, None, kids)
    return inner


def tentacle_ring(count, radius, height, tilt, color, tip, segments, length, width, name):
    out = []
    for k in range(count):
        a = 2 * math.pi * (k + 0.5) / count
        yaw = math.degrees(math.atan2(math.sin(a), math.cos(a)))
        base = node("%s_%d" % (name, k + 1), [radius * math.sin(a), height, radius * math.cos(a)], [-tilt, yaw, 0],
                    None, None, [chain("%s_%d" % (name, k + 1), color, tip, segments, length, width)])
        out.append(base)
    return out


def eye(name, pos, size, iris=None, look=-1):
    """A white eyeball whose pupil looks along local x (-1: towards the camera)."""
    kids = [shape("Pupil", "sphere", "#111111", [0.3 * look, 0, 0], [0.55, 0.6, 0.6])]
    if iris:
        kids.insert(0, shape("Iris", "sphere", iris, [0.2 * look, 0, 0], [0.75, 0.8, 0.8]))
    return node(name, pos, None, [size, size, size], [mesh("sphere", "#ffffff")], kids)


def kraken():
    purple, light, tip = "#8f3ae0", "#a95cf0", "#dcaaff"
    mantle = node("Mantle", [0, 0.55, 0], None, None, None, [
        shape("Head", "sphere", purple, [0, 0.1, 0], [0.95, 1.15, 0.95]),
        shape("Crest", "cone", light, [0, 0.72, 0], [0.5, 0.4, 0.5]),
        shape("Spot_1", "sphere", tip, [-0.38, 0.35, 0.18], [0.14, 0.14, 0.1]),
        shape("Spot_2", "sphere", tip, [-0.3, 0.5, -0.22], [0.1, 0.1, 0.08]),
        eye("EyeL", [-0.4, -0.05, 0.2], 0.26, "#ffd60a"),
        eye("EyeR", [-0.4, -0.05, -0.2], 0.26, "#ffd60a"),
        shape("Brow", "box", "#3c096c", [-0.45, 0.12, 0], [0.05, 0.06, 0.55], [0, 0, 0]),
    ])
    tentacles = tentacle_ring(6, 0.3, 0.15, 40, light, tip, 3, 0.3, 0.16, "Tentacle")
    comps = [
        comp("AnimalsAnimationEvents", Speed=0.6),
        comp("Animator", controller="Animations/Kraken"),
        comp("SphereCollider", isTrigger=True, radius=0.6, center=[0, 0.45, 0]),
    ]
    return node("Krake_1", [0, 0, 0], None, None, comps, [mantle] + tentacles, layer="Animals")


def octopus():
    red, light, tip = "#ff3355", "#ff5c7a", "#ffb3c1"
    mantle = node("Mantle", [0, 0.5, 0], None, None, None, [
        shape("Head", "sphere", red, [0, 0.12, 0.05], [0.8, 0.95, 0.85]),
        shape("Spot_1", "sphere", "#b5172f", [-0.33, 0.35, 0.15], [0.1, 0.1, 0.08]),
        shape("Spot_2", "sphere", "#b5172f", [-0.3, 0.3, -0.18], [0.08, 0.08, 0.06]),
        shape("Spot_3", "sphere", "#b5172f", [-0.2, 0.5, 0.0], [0.09, 0.09, 0.07]),
        eye("EyeL", [-0.34, -0.02, 0.15], 0.2),
        eye("EyeR", [-0.34, -0.02, -0.15], 0.2),
        shape("Smile", "box", "#7a0a1f", [-0.4, -0.2, 0], [0.04, 0.04, 0.16]),
    ])
    arms = tentacle_ring(8, 0.25, 0.2, 60, light, tip, 3, 0.24, 0.13, "Arm")
    comps = [
        comp("AnimalsAnimationEvents", Speed=0.8),
        comp("Animator", controller="Animations/Octopus"),
        comp("SphereCollider", isTrigger=True, radius=0.55, center=[0, 0.4, 0]),
    ]
    # The character is held here, in front of the octopus as the camera sees it.
    hold = node("OctopusUpPosition", [-0.55, 0.15, 0])
    return node("Octopus_1", [0, 0, 0], None, None, comps, [mantle] + arms + [hold], layer="Animals")


def puffer():
    yellow, belly, spike = "#ffc21a", "#fff0a8", "#e0701a"
    spikes = []
    n = 0
    for ring, (lat, count) in enumerate([(-50, 5), (-15, 8), (20, 8), (55, 5), (85, 1)]):
        for k in range(count):
            lon = 360.0 * (k + 0.5 * (ring % 2)) / count
            la, lo = math.radians(lat), math.radians(lon)
            d = (math.cos(la) * math.sin(lo), math.sin(la), math.cos(la) * math.cos(lo))
            if d[2] > 0.8:
                continue  # keep the face clear
            n += 1
            spikes.append(shape("Spike_%d" % n, "cone", spike, [0.5 * c for c in d], [0.08, 0.2, 0.08], pointing(d)))
    body = node("Body", [0, 0, 0], None, None, None, [
        shape("Ball", "sphere", yellow, [0, 0, 0], [0.95, 0.9, 1.0]),
        shape("Belly", "sphere", belly, [0, -0.14, 0.05], [0.66, 0.5, 0.72]),
        eye("EyeL", [-0.32, 0.15, 0.3], 0.22),
        eye("EyeR", [0.32, 0.15, 0.3], 0.22, look=1),
        shape("Lips", "sphere", "#e85d04", [0, -0.06, 0.5], [0.16, 0.11, 0.09]),
        node("FinL", [-0.47, -0.02, 0.05], [0, 0, 0], None, None,
             [shape("Skin", "cone", "#f7b538", [-0.08, 0, 0], [0.05, 0.2, 0.16], [0, 0, 90])]),
        node("FinR", [0.47, -0.02, 0.05], [0, 0, 0], None, None,
             [shape("Skin", "cone", "#f7b538", [0.08, 0, 0], [0.05, 0.2, 0.16], [0, 0, -90])]),
        node("TailFin", [0, 0, -0.5], None, None, None,
             [shape("Skin", "cone", "#f7b538", [0, 0, -0.1], [0.05, 0.26, 0.22], [-90, 0, 0])]),
    ] + spikes)
    comps = [
        comp("AnimalsAnimationEvents", Speed=0.9),
        comp("Animator", controller="Animations/PufferFish"),
        comp("SphereCollider", isTrigger=True, radius=0.5),
    ]
    return node("Puffe_1", [0, 0, 0], None, None, comps, [body], layer="Animals")


def creature_clips():
    c = {}
    c["Shark_Swim"] = clip(1.0, True, {
        "Body/Tail": {"rotation": sine_keys(1.0, [0, 0, 0], [0, 22, 0], samples=8)},
        "Body": {"rotation": sine_keys(1.0, [0, 0, 0], [0, -4, 0], samples=8)},
    })
    c["Shark_Bite"] = clip(0.6, False, {
        "Body": {"rotation": pose_keys([(0, [0, 0, 0]), (0.2, [-12, 0, 0]), (0.6, [0, 0, 0])])},
        "Body/Tail": {"rotation": sine_keys(0.6, [0, 0, 0], [0, 35, 0], cycles=2, samples=8)},
    })

    def ring_tracks(name, count, segs, base_amp, seg_amp, period, cycles=1.0, base_offset=0.0, seg_offset=0.0):
        tracks = {}
        for k in range(1, count + 1):
            root = "%s_%d" % (name, k)
            path = root + "/" + root + "_Seg1"
            phase = 360.0 * k / count
            for s in range(2, segs + 1):
                tracks[path + "/" + root + "_Seg%d" % s] = {
                    "rotation": sine_keys(period, [seg_offset, 0, 0], [seg_amp, 0, 0], cycles, phase + 40 * s, samples=8)}
                path = path + "/" + root + "_Seg%d" % s
            tracks["%s_%d/%s_%d_Seg1" % (name, k, name, k)] = {
                "rotation": sine_keys(period, [base_offset, 0, 0], [base_amp, 0, 0], cycles, phase, samples=8)}
        return tracks

    c["Kraken_Idle"] = clip(2.0, True, dict(ring_tracks("Tentacle", 6, 3, 10, 14, 2.0), **{
        "Mantle": {"scale": sine_keys(2.0, [1, 1, 1], [0.03, -0.03, 0.03], samples=8)}}))
    attack = ring_tracks("Tentacle", 6, 3, 0, 10, 1.4, cycles=3, base_offset=-75, seg_offset=-35)
    attack["Mantle"] = {"scale": pose_keys([(0, [1, 1, 1]), (0.3, [1.15, 0.85, 1.15]), (0.7, [0.92, 1.12, 0.92]),
                                            (1.4, [1, 1, 1])]),
                        "position": pose_keys([(0, [0, 0.55, 0]), (0.3, [0, 0.45, 0]), (0.7, [0, 0.7, 0]),
                                               (1.4, [0, 0.55, 0])])}
    c["Kraken_Attack"] = clip(1.4, False, attack, events=[(1.4, "KrakeAttackComplete")])

    c["Octopus_Idle"] = clip(1.6, True, dict(ring_tracks("Arm", 8, 3, 12, 18, 1.6), **{
        "Mantle": {"position": sine_keys(1.6, [0, 0.5, 0], [0, 0.05, 0], samples=8)}}))
    grab = ring_tracks("Arm", 8, 3, 0, 8, 0.6, cycles=2, base_offset=-45, seg_offset=38)
    grab["Mantle"] = {"rotation": pose_keys([(0, [0, 0, 0]), (0.3, [0, 0, 12])])}
    c["Octopus_Grab"] = clip(0.6, True, grab)

    c["PufferFish_Swim"] = clip(0.8, True, {
        "Body/FinL": {"rotation": sine_keys(0.8, [0, 0, 0], [0, 40, 0], cycles=2, samples=8)},
        "Body/FinR": {"rotation": sine_keys(0.8, [0, 0, 0], [0, -40, 0], cycles=2, samples=8)},
        "Body/TailFin": {"rotation": sine_keys(0.8, [0, 0, 0], [0, 25, 0], samples=8)},
        "Body": {"position": sine_keys(0.8, [0, 0, 0], [0, 0.04, 0], samples=8)},
    })
    c["PufferFish_Attack"] = clip(1.0, False, {
        "Body": {"scale": pose_keys([(0, [1, 1, 1]), (0.25, [1.55, 1.55, 1.55]), (0.75, [1.5, 1.5, 1.5]), (1.0, [1, 1, 1])]),
                 "rotation": pose_keys([(0, [0, 0, 0]), (0.25, [0, 0, 10]), (0.5, [0, 0, -10]), (0.75, [0, 0, 8]),
                                        (1.0, [0, 0, 0])])},
    }, events=[(1.0, "PuffeAttack")])

    c["Seaweed_Sway"] = clip(3.0, True, {
        "Stem_1": {"rotation": sine_keys(3.0, [0, 0, 0], [7, 0, 0], samples=8)},
        "Stem_1/Stem_2": {"rotation": sine_keys(3.0, [0, 0, 0], [9, 0, 0], phase=60, samples=8)},
        "Stem_1/Stem_2/Stem_3": {"rotation": sine_keys(3.0, [0, 0, 0], [12, 0, 0], phase=120, samples=8)},
    })
    c["Boat_Rock"] = clip(3.0, True, {
        "Hull": {"rotation": sine_keys(3.0, [0, 0, 0], [3, 0, 2], samples=8),
                 "position": sine_keys(3.0, [0, 0, 0], [0, 0.04, 0], cycles=2, samples=8)},
    })
    return c


# ---------------------------------------------------------------- props

def star():
    gold, deep = "#ffe14d", "#ffb347"
    points = []
    for k in range(5):
        a = math.radians(72 * k)
        d = (0.0, math.cos(a), math.sin(a))
        points.append(shape("Point_%d" % (k + 1), "cone", gold, [0, 0.24 * d[1], 0.24 * d[2]], [0.1, 0.42, 0.28],
                            pointing(d)))
    visual = node("Visual", [0, 0, 0], None, None, [comp("Rotate3DObject", Speed=70, isClockWise=True)],
                  [shape("Core", "sphere", gold, [0, 0, 0], [0.16, 0.36, 0.36]),
                   shape("Shine", "sphere", "#fff8d0", [-0.07, 0.07, 0.05], [0.06, 0.1, 0.1])] + points)
    pickup = node("StarParent", [0, 0, 0], None, None, [comp("SphereCollider", isTrigger=True, radius=0.4)], [visual])
    glow = node("StarGlow", [0, 0, 0], None, None, [comp("Rotate")],
                [shape("Halo", "sphere", "#fff3a033", [0, 0, 0], [0.8, 0.8, 0.8]),
                 shape("Ring", "cylinder", deep + "88", [0, 0, 0], [0.02, 0.01, 0.02], [0, 0, 90])])
    burst = particles("StarParticle", active=False, duration=1.2, loop=False, rateOverTime=0,
                      bursts=[{"time": 0, "count": 40}], startLifetime=0.8, startSpeed=2.2, spreadAngle=180,
                      gravity=1.5, startSize=0.12, endSize=0.02, startColor="#fff3b0ff", endColor="#ffd23f00",
                      maxParticles=60)
    # Child 0 is the pickup, child 1 the second visual (hidden on pickup), then the burst.
    return node("Star", [-5, 0, 0], None, None, None, [pickup, glow, burst])


def bubble_sphere():
    inside = node("InsideGlow", [0, 0, 0], None, None, None,
                  [shape("Glow", "sphere", "#8ff0ff66", [0, 0, 0], [1.25, 1.25, 1.25]),
                   particles("AirSparkles", rateOverTime=20, startLifetime=0.8, startSpeed=0.6, spreadAngle=180,
                             startSize=0.06, endSize=0.0, startColor="#ffffffff", endColor="#bdf6ff00")],
                  active=False)
    bubble = node("Bubble", [0, 0, 0], None, None, [comp("Rotate3DObject", Speed=25, isClockWise=False)], [
        shape("Skin", "sphere", "#bfe9ff59", [0, 0, 0], [1.35, 1.35, 1.35]),
        shape("Highlight", "sphere", "#ffffffcc", [-0.45, 0.35, 0.25], [0.2, 0.14, 0.14]),
        shape("Highlight_2", "sphere", "#ffffff99", [-0.5, 0.15, 0.4], [0.08, 0.06, 0.06]),
    ])
    rising = particles("RisingBubbles", pos=[0, -0.5, 0], rateOverTime=3, startLifetime=2.5, startSpeed=0.35,
                       spreadAngle=20, gravity=-0.4, startSize=0.08, endSize=0.14, startColor="#e6f7ffcc",
                       endColor="#e6f7ff00", maxParticles=30)
    # Child 0 is shown while the head is inside.
    return node("BubbleSphere", [-5, -2, 0], None, None, [comp("SphereCollider", isTrigger=True, radius=0.68)],
                [inside, bubble, rising])


def water_surface():
    return node("SurfaceCollider", [-5, 0, 0], None, None,
                [comp("BoxCollider", isTrigger=True, size=[3, 0.1, 80])],
                # Thin across the view: seen from under the surface, a deep box is a wide white band
                # that hides the boat and the shore.
                [shape("WaterLine", "box", "#d9f6ffe6", [0, 0, 0], [1.0, 0.06, 80]),
                 shape("Foam", "box", "#ffffffb3", [-0.1, 0.05, 0], [0.8, 0.03, 80]),
                 # The renderer folds this see-through sheet into what lies behind it.
                 node("WaterBody", [2.5, -12, 0], [0, 90, 0], [80, 24, 1],
                      [comp("MeshRenderer", shape="quad", color="#1b6ca833", veil=True)])],
                layer="Water")


def drawing_surface():
    # A thin trigger on the drawing plane: rays cast through it land where the finger is.
    return node("ColliderCube", [-5, -6, 0], None, None,
                [comp("BoxCollider", isTrigger=True, size=[0.1, 40, 80])], None, layer="ColliderCube")


def chest():
    def wood(name, pos, scale):
        return node(name, pos, None, scale, [comp("MeshRenderer", shape="box", color="#ffffff",
                                                   mainTexture="Textures/Wood")])
    base = node("ChestBase", [0, 0, 0], None, None, [comp("BoxCollider", isTrigger=True, size=[0.9, 0.6, 1.1])], [
        wood("Box", [0, 0, 0], [0.9, 0.6, 1.1]),
        shape("BandL", "box", "#e9b949", [0, 0, 0.35], [0.93, 0.62, 0.08]),
        shape("BandR", "box", "#e9b949", [0, 0, -0.35], [0.93, 0.62, 0.08]),
        shape("Lock", "box", "#ffd23f", [-0.47, 0.2, 0], [0.05, 0.16, 0.14]),
    ])
    top = node("ChestTop", [0, 0.3, 0], None, None, [comp("BoxCollider", isTrigger=True, size=[0.9, 0.4, 1.1],
                                                           center=[0, 0.15, 0])], [
        node("Lid", [0, 0.02, 0], [0, 0, 90], [0.36, 0.45, 0.9],
             [comp("MeshRenderer", shape="cylinder", color="#ffffff", mainTexture="Textures/Wood")]),
        shape("LidBand", "box", "#e9b949", [0, 0.12, 0], [0.93, 0.08, 0.1]),
    ])
    sparkle = particles("Sparkle", pos=[0, 0.5, 0], rateOverTime=3, startLifetime=1.2, startSpeed=0.4, spreadAngle=60,
                        startSize=0.08, endSize=0.0, startColor="#fff3b0ff", endColor="#ffd23f00")
    return node("Chest", [-5, -8, 0], None, None, None, [base, top, sparkle])


def chest_open():
    wood_box = node("Box", [0, 0, 0], None, [0.9, 0.6, 1.1],
                    [comp("MeshRenderer", shape="box", color="#ffffff", mainTexture="Textures/Wood")])
    coins = []
    for i, (x, y, z) in enumerate([(-0.15, 0.3, 0.2), (0.1, 0.33, -0.15), (0, 0.38, 0.05), (-0.2, 0.32, -0.25),
                                   (0.18, 0.31, 0.28), (-0.05, 0.42, -0.05)]):
        coins.append(shape("Coin_%d" % (i + 1), "sphere", "#ffd23f", [x, y, z], [0.22, 0.12, 0.22]))
    lid = node("Lid", [0, 0.3, 0.5], [-110, 0, 0], None, None, [
        node("LidSkin", [0, 0, -0.5], [0, 0, 90], [0.36, 0.45, 0.9],
             [comp("MeshRenderer", shape="cylinder", color="#ffffff", mainTexture="Textures/Wood")])])
    glow = particles("GoldGlow", pos=[0, 0.45, 0], rateOverTime=18, startLifetime=1.0, startSpeed=1.2, spreadAngle=35,
                     startSize=0.1, endSize=0.0, startColor="#fff3b0ff", endColor="#ffd23f00")
    return node("ChestOpen", [-5, -8, 0], None, None, None,
                [wood_box, shape("Gold", "sphere", "#f6c343", [0, 0.27, 0], [0.8, 0.2, 1.0])] + coins + [lid, glow])


def boat():
    hull = node("Hull", [0, 0, 0], None, None, None, [
        shape("Keel", "box", "#f2f2ee", [0, 0.05, 0], [1.1, 0.5, 2.6]),
        shape("Bow", "box", "#f2f2ee", [0, 0.05, 1.25], [0.78, 0.5, 0.78], [0, 45, 0]),
        shape("Stripe", "box", "#d62828", [0, 0.22, 0], [1.12, 0.1, 2.62]),
        shape("Deck", "box", "#c08552", [0, 0.31, -0.1], [1.0, 0.04, 2.4]),
        shape("Cabin", "box", "#fcbf49", [0, 0.6, -0.5], [0.8, 0.55, 0.9]),
        shape("Roof", "box", "#003049", [0, 0.9, -0.5], [0.9, 0.06, 1.0]),
        shape("Window", "box", "#8ecae6", [-0.41, 0.65, -0.5], [0.02, 0.22, 0.5]),
        shape("Mast", "cylinder", "#6f4518", [0, 1.35, 0.45], [0.07, 1.0, 0.07]),
        shape("Sail", "quad", "#fefae0", [0, 1.5, 0.05], [0.7, 1.3, 1], [0, 90, 0]),
        shape("Flag", "quad", "#f77f00", [0, 2.3, 0.3], [0.35, 0.2, 1], [0, 90, 0]),
        node("Wheel", [-0.42, 0.55, 0.1], [0, 0, 90], None, [comp("RotateAround", Speed=20, isClockWise=True)],
             [shape("Rim", "cylinder", "#8b5a2b", [0, 0, 0], [0.3, 0.02, 0.3])] +
             [shape("Spoke_%d" % k, "box", "#8b5a2b", [0, 0, 0], [0.04, 0.04, 0.4], [0, 45 * k, 0]) for k in range(4)]),
        shape("Ladder", "box", "#6f4518", [-0.56, -0.1, 0.6], [0.04, 0.7, 0.25]),
    ])
    return node("Boat", [-5, 0, -8], None, None, [comp("Animator", controller="Animations/Boat")], [hull])


def marker(name, pos):
    return node(name, pos)


def confetti():
    colours = [("Red", "#ef476f"), ("Yellow", "#ffd166"), ("Green", "#06d6a0"), ("Blue", "#118ab2"), ("Pink", "#f72585")]
    kids = []
    for i, (n, col) in enumerate(colours):
        kids.append(particles("Confetti" + n, rot=[0, 0, (i - 2) * 12], duration=3, loop=False, rateOverTime=6,
                              bursts=[{"time": 0, "count": 30}], startLifetime=2.2, startSpeed=5.5, spreadAngle=40,
                              gravity=4, startSize=0.12, endSize=0.1, startColor=col + "ff", endColor=col + "00",
                              maxParticles=80, seed=11 + i))
    return node("ConfettiBlast", [-5, -7, 0], None, None, None, kids, active=False)


def splash():
    return node("WaterSplash", [-5, 0, 0], None, None, None, [
        particles("Drops", duration=1.5, loop=False, rateOverTime=0, bursts=[{"time": 0, "count": 45}],
                  startLifetime=0.9, startSpeed=3.5, spreadAngle=35, gravity=7, startSize=0.12, endSize=0.05,
                  startColor="#e6f7ffff", endColor="#bde0fe00", maxParticles=60),
        particles("Foam", duration=1.5, loop=False, rateOverTime=0, bursts=[{"time": 0, "count": 25}],
                  startLifetime=1.2, startSpeed=1.2, spreadAngle=85, gravity=0.5, startSize=0.25, endSize=0.45,
                  startColor="#ffffffcc", endColor="#ffffff00", maxParticles=40),
    ], active=False)


def smoke():
    return node("SmokeParticles", [-4, -5, 0], None, None, None, [
        particles("Cloud", duration=2.5, loop=False, rateOverTime=14, bursts=[{"time": 0, "count": 20}],
                  startLifetime=2.0, startSpeed=0.7, spreadAngle=90, gravity=-0.3, startSize=0.4, endSize=1.1,
                  startColor="#4a4e69cc", endColor="#22223b00", maxParticles=80),
        particles("Sand", duration=2.5, loop=False, rateOverTime=6, startLifetime=1.5, startSpeed=0.5,
                  spreadAngle=120, gravity=0.6, startSize=0.15, endSize=0.3, startColor="#c9ada7aa",
                  endColor="#c9ada700", maxParticles=30),
    ], active=False)


def walls():
    def wall(name, pos, size):
        return node(name, pos, None, None, [comp("BoxCollider", size=size)], None, layer="Walls")
    return node("BoundryCubes", [0, 0, 0], None, None, None, [
        wall("Wall_Top", [-5, 0.7, 0], [4, 0.4, 30]),
        wall("Wall_Bottom", [-5, -10.5, 0], [4, 0.4, 30]),
        wall("Wall_Left", [-5, -5, 11], [4, 12, 0.4]),
        wall("Wall_Right", [-5, -5, -11], [4, 12, 0.4]),
    ], active=False)


def jump_path():
    return node("FirstJumpPath", [0, 0, 0], None, None, None, [
        marker("JumpPoint_1", [-5, 1.4, 7.4]),
        marker("JumpPoint_2", [-5, 0.6, 6.8]),
        marker("JumpPoint_3", [-5, -0.9, 6.3]),
    ])


def joystick_cube():
    return node("JoyStickCube", [-5, 1, 8], None, None, [
        comp("CharacterMover", radius=0.3, height=0.9, collisionMask=["Walls"]),
        comp("PlayerMovement", speed=2, mController=ref("")),
    ], None, layer="Player")


def character_parent():
    return node("CharacterParent", [-5, 1, 8], None, None,
                [comp("FollowMovingObject", movingSpeed=6, RotationDamping=4, stopDistanceBuffer=0.05)],
                # A little larger than life, so the swimmer reads beside the creatures at phone size.
                [{"prefab": "Prefabs/Character", "name": "Player",
                  "transform": {"position": [0, 0, 0], "scale": [1.3, 1.3, 1.3]}}])


def path_line():
    return node("PathLine", [0, 0, 0], None, None,
                [comp("LineRenderer", width=0.12, useWorldSpace=True, color="#fff27aff")], None, active=False)


def seabed():
    rocks = [shape("Rock_%d" % (i + 1), "sphere", c, p, sc) for i, (c, p, sc) in enumerate([
        ("#9aa5b1", [1.5, 0.1, 4.5], [1.2, 0.7, 1.1]), ("#a3b1a0", [2, 0.05, -3.5], [0.9, 0.5, 1.0]),
        ("#8d99ae", [2.5, 0.15, 0.5], [1.4, 0.8, 1.2])])]
    return node("Seabed", [-5, -10, 0], None, None, None, [
        node("Sand", [2, 0, 0], None, [2, 1, 8],
             [comp("MeshRenderer", shape="plane", color="#ffffff", mainTexture="Textures/Sand")]),
        # The sand's near edge, turned to the camera (as the sail is), a little below the sand plane
        # (two faces at one height flicker in stripes). Only this face: the rest of a box would
        # lie under the sand, shaded and then covered on every frame.
        shape("SandFront", "quad", "#e9d8a6", [-3, -0.55, 0], [80, 1, 1], [0, 90, 0]),
    ] + rocks)


def rock():
    return node("Rock", [-4, -9.5, 0], None, None, None, [
        shape("Big", "sphere", "#6c757d", [0, 0, 0], [1.4, 1.0, 1.3]),
        shape("Small", "sphere", "#868e96", [-0.2, -0.2, 0.7], [0.7, 0.5, 0.6]),
        shape("Moss", "sphere", "#52796f", [-0.1, 0.4, -0.1], [0.8, 0.25, 0.7]),
    ])


def seaweed():
    def stem(i, kids):
        return node("Stem_%d" % i, [0, 0 if i == 1 else 0.6, 0], None, None, None,
                    [shape("Leaf", "capsule", "#2d6a4f" if i % 2 else "#40916c", [0, 0.3, 0], [0.14, 0.32, 0.08])] + kids)
    return node("Seaweed", [-4.5, -9.8, 0], None, None, [comp("Animator", controller="Animations/Seaweed")],
                [stem(1, [stem(2, [stem(3, [])])])])


def coral():
    kids = [shape("Trunk", "capsule", "#ff758f", [0, 0.3, 0], [0.16, 0.3, 0.16])]
    for i, (rot, h) in enumerate([([0, 0, 35], 0.5), ([0, 0, -30], 0.45), ([30, 0, 0], 0.4), ([-25, 0, 10], 0.55)]):
        kids.append(node("Branch_%d" % (i + 1), [0, 0.4, 0], rot, None, None,
                         [shape("Skin", "capsule", "#ff8fa3", [0, h / 2, 0], [0.1, h / 2, 0.1]),
                          shape("Tip", "sphere", "#ffccd5", [0, h, 0], [0.14, 0.14, 0.14])]))
    return node("Coral", [-4.5, -9.8, 0], None, None, None, kids)


def starfish_spinner():
    arms = [shape("Arm_%d" % (k + 1), "cone", "#f77f00", [0, 0.14 * math.cos(math.radians(72 * k)),
                                                          0.14 * math.sin(math.radians(72 * k))],
                  [0.06, 0.28, 0.16], pointing((0, math.cos(math.radians(72 * k)), math.sin(math.radians(72 * k)))))
            for k in range(5)]
    return node("Decor_Starfish", [-4.6, -9.4, 0], None, None, [comp("Rotate3DObject", Speed=30, isClockWise=True)],
                [shape("Core", "sphere", "#fcbf49", [0, 0, 0], [0.08, 0.2, 0.2])] + arms)


def wheel_spinner():
    spokes = [shape("Spoke_%d" % k, "box", "#8b5a2b", [0, 0, 0], [0.05, 0.9, 0.05], [0, 0, 45 * k]) for k in range(4)]
    return node("Decor_ShipWheel", [-4.2, -8.6, 0], [0, 90, 0], None,
                [comp("RotateAround", Speed=25, isClockWise=False)],
                [shape("Rim", "cylinder", "#8b5a2b", [0, 0, 0], [0.75, 0.03, 0.75], [90, 0, 0]),
                 shape("Hub", "sphere", "#e9b949", [0, 0, 0], [0.16, 0.16, 0.16])] + spokes)


def coin_spinner():
    return node("Decor_Coin", [-4.8, -3, 0], None, None, [comp("Rotate")],
                [shape("Face", "cylinder", "#ffd23f", [0, 0, 0], [0.35, 0.03, 0.35], [0, 0, 90]),
                 shape("Mark", "box", "#f4a259", [-0.035, 0, 0], [0.01, 0.16, 0.05])])


def prefabs():
    out = {}
    for c in range(1, 5):
        out["Character" if c == 1 else "Character_%d" % c] = level_character(c)
        out["StoreCharacter_%d" % c] = display_character(c, "Animations/StoreCharacter", "StoreCharacter_%d" % c)
    out["ResultCharacter"] = display_character(1, "Animations/ResultCharacter", "ResultCharacter")
    for c in range(1, 5):
        # The result screens show the equipped character: one of these per character.
        out["ResultCharacter_%d" % c] = display_character(c, "Animations/ResultCharacter", "ResultCharacter_%d" % c)
    out["CharacterParent"] = character_parent()
    out["JoyStickCube"] = joystick_cube()
    out["Shark"] = shark()
    out["Kraken"] = kraken()
    out["PufferFish"] = puffer()
    out["Octopus"] = octopus()
    out["Star"] = star()
    out["BubbleSphere"] = bubble_sphere()
    out["WaterSurface"] = water_surface()
    out["DrawingSurface"] = drawing_surface()
    out["Chest"] = chest()
    out["ChestOpen"] = chest_open()
    out["Boat"] = boat()
    out["EndPoint"] = marker("EndPoint", [-5, -7.5, -1])
    out["ConfettiBlast"] = confetti()
    out["WaterSplash"] = splash()
    out["SmokeParticles"] = smoke()
    out["BoundryCubes"] = walls()
    out["FirstJumpPath"] = jump_path()
    out["PathLine"] = path_line()
    out["Seabed"] = seabed()
    out["Rock"] = rock()
    out["Seaweed"] = seaweed()
    out["Coral"] = coral()
    out["Decor_Starfish"] = starfish_spinner()
    out["Decor_ShipWheel"] = wheel_spinner()
    out["Decor_Coin"] = coin_spinner()
    return out


def animations():
    out = {}
    out.update(character_clips())
    out.update(display_clips())
    out.update(creature_clips())
    out["Character"] = controller("AnimationIndex", [
        (0, "Idle", "Character_Idle"), (1, "Swim", "Character_Swim"), (6, "Jump", "Character_Jump"),
        (7, "SwimToEnd", "Character_SwimFast"), (8, "Cheer", "Character_Cheer"), (9, "Tumble", "Character_Tumble"),
        (10, "SwimOn", "Character_Swim"), (11, "Struggle", "Character_Struggle"), (12, "SwimFree", "Character_Swim"),
        (15, "Caught", "Character_Caught")])
    out["StoreCharacter"] = controller("AnimatorIndex", [(0, "Idle", "Display_Idle")] +
                                       [(i, "Dance_%d" % i, "Dance_%d" % i) for i in range(1, 12)])
    out["ResultCharacter"] = controller("AnimatorIndex", [(0, "Idle", "Display_Idle")] +
                                        [(i, "Victory_%d" % i, "Victory_%d" % i) for i in range(1, 5)] +
                                        [(i + 4, "Defeat_%d" % i, "Defeat_%d" % i) for i in range(1, 4)] +
                                        [(i + 7, "Dance_%d" % (i + 7), "Dance_%d" % (i + 7)) for i in range(1, 5)] +
                                        # the equipped dance, 100 + its id
                                        [(100 + i, "EquippedDance_%d" % i, "Dance_%d" % i) for i in range(1, 12)])
    out["Shark"] = controller("AnimationIndex", [(0, "Swim", "Shark_Swim"), (1, "Bite", "Shark_Bite")])
    out["Kraken"] = controller("AnimationIndex", [(0, "Patrol", "Kraken_Idle"), (1, "Attack", "Kraken_Attack")])
    out["Octopus"] = controller("AnimationIndex", [(0, "Patrol", "Octopus_Idle"), (1, "Grab", "Octopus_Grab")])
    out["PufferFish"] = controller("AnimationIndex", [(0, "Patrol", "PufferFish_Swim"), (1, "Attack", "PufferFish_Attack")])
    out["Seaweed"] = controller("AnimationIndex", [(0, "Sway", "Seaweed_Sway")])
    out["Boat"] = controller("AnimationIndex", [(0, "Rock", "Boat_Rock")])
    return out


def main():
    made = prefabs()
    for name, data in made.items():
        write(PREFABS, name, data)
    anims = animations()
    for name, data in anims.items():
        write(ANIMS, name, data)
    print("wrote %d prefabs and %d animation files" % (len(made), len(anims)))


if __name__ == "__main__":
    main()
