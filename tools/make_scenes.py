#!/usr/bin/env python3
"""Writes the game's scenes as scene files under assets/scenes/: the 3D driving scenes here, the
splash, main menu and level selection in menu_scenes.py.

    python3 tools/make_scenes.py            # writes every scene file
    python3 tools/make_scenes.py --check    # fails if the files on disk differ from what it would write

Conventions the scenes are built on:
- metres, Y up, +Z forward; a yaw of +90 degrees turns +Z onto +X;
- "road": size [width, thickness, length], the road runs along local Z;
- "road-corner": a square tile size [width, thickness, width] whose road enters through the
  tile's -Z edge and leaves through its +X edge; the yaw turns the tile;
- UI rects are reference pixels on the 1280x720 canvas, anchor and pivot 0..1 with (0, 0) the
  bottom-left corner and offsets growing right and up.
"""

import json
import math
import os
import sys
import wave

import menu_scenes

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "assets", "scenes")

ROAD_W = 8.0        # two lanes of 4 m
LANE = 2.0          # lane centre from the road's centre line
ROAD_Y = 0.02       # roads sit just above the ground plane
CAR_Y = 0.6         # a car's origin above the road: its box is 1.2 m high, its wheels reach the ground
# Where the driven car's origin rests once its suspension has taken its weight: it is placed
# there at spawn, so that it neither drops nor bounces up as the level starts.
CAR_REST_Y = 0.63
# Cones stand on the road's edge: their trigger ends 0.45 m short of a car driven down the middle
# of its lane, so only a car that strays towards the verge touches them.
CONE_SIDE = ROAD_W / 2 - 0.35


def r3(v):
    return [round(float(x), 3) for x in v]


# ---- colours ----
WHITE = [1, 1, 1]
BLACK = [0.05, 0.05, 0.05]
GREY = [0.5, 0.5, 0.52]
DARK = [0.18, 0.18, 0.2]
RED = [0.85, 0.12, 0.1]
GREEN = [0.15, 0.75, 0.25]
YELLOW = [0.98, 0.8, 0.1]
ORANGE = [1.0, 0.45, 0.05]
BLUE = [0.15, 0.35, 0.85]
GATE = [0.2, 0.85, 1.0, 0.35]
CP_RING = [1.0, 0.85, 0.1, 0.55]
ZONE_RED = [1.0, 0.15, 0.1, 0.3]
ZONE_WHITE = [1.0, 1.0, 1.0, 0.5]
CAR_COLOURS = [[0.8, 0.1, 0.1], [0.1, 0.3, 0.8], [0.95, 0.95, 0.95], [0.1, 0.1, 0.1],
               [0.95, 0.75, 0.1], [0.2, 0.6, 0.3], [0.6, 0.6, 0.65]]


# ---- geometry ----
def heading(yaw):
    """Unit forward vector (x, z) of a yaw in degrees."""
    a = math.radians(yaw)
    return math.sin(a), math.cos(a)


# As the renderer shows the world, facing +Z with Y up the driver's right is +X and a positive
# yaw turns to the right (HAND = -1). HAND = 1 would build every scene mirrored, for a world whose
# right is -X.
HAND = -1


def right_of(yaw):
    """Unit vector (x, z) to the driver's right when facing `yaw`."""
    fx, fz = heading(yaw)
    return -HAND * fz, HAND * fx


def turned(yaw, direction):
    """The yaw after a right-angle turn "L" or "R"."""
    return (yaw + (-90 if direction == "R" else 90) * HAND) % 360


def along(p, yaw, fwd=0.0, side=0.0, y=None):
    """A point `fwd` metres ahead of p and `side` metres to the right, facing yaw."""
    fx, fz = heading(yaw)
    rx, rz = right_of(yaw)
    return [p[0] + fx * fwd + rx * side, p[1] if y is None else y, p[2] + fz * fwd + rz * side]


def look_rotation(frm, to):
    """Euler rotation [pitch, yaw, 0] of an object at `frm` looking at `to` (+Z is its view)."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


# ---- objects ----
KEYS = ("tag", "shown", "position", "rotation", "scale", "shape", "size", "material", "collider", "body", "sound",
        "camera", "canvas", "image", "text", "button", "slider", "animator", "car", "carCamera", "driveControls",
        "scripts", "children", "note")


def obj(name, **kw):
    """One scene object; keys left at None are left out."""
    assert not set(kw) - set(KEYS), set(kw) - set(KEYS)
    o = {"name": name}
    for key in KEYS:
        v = kw.get(key)
        if v is None:
            continue
        if key in ("position", "scale", "size"):
            v = r3(v)
        elif key == "rotation":
            v = [round(float(x), 2) % 360 if i == 1 else round(float(x), 2) for i, x in enumerate(v)]
        o[key] = v
    return o


def mat(colour=None, texture=None, scale=None, unlit=None, shadow=None):
    m = {}
    if colour is not None:
        m["colour"] = [round(float(c), 3) for c in colour]
    if texture:
        m["texture"] = texture
    if scale:
        m["textureScale"] = [round(float(s), 3) for s in scale]
    if unlit is not None:
        m["unlit"] = unlit
    if shadow is not None:
        m["shadow"] = shadow
    return m


def trigger(name, tag, pos, size, yaw=0.0, colour=None, shown=None, note=None, shape="marker"):
    """A trigger volume; with a colour it is drawn as a translucent marker."""
    o = obj(name, tag=tag, shown=shown, position=pos, rotation=[0, yaw, 0] if yaw else None,
            collider={"size": r3(size), "trigger": True}, note=note)
    if colour is not None:
        o["shape"] = shape
        o["size"] = r3(size)
        o["material"] = mat(colour, unlit=True, shadow=False)
    return o


def gate(name, tag, p, yaw, depth=2.0, width=ROAD_W, colour=None, shown=None, note=None):
    """A trigger across the whole road at p (on the centre line), facing the road's direction."""
    return trigger(name, tag, [p[0], 1.5, p[2]], [width, 3.0, depth], yaw, colour, shown, note)


def static_box(name, pos, size, colour, yaw=0.0, pitch=0.0, tag=None, texture=None, tscale=None):
    return obj(name, tag=tag, position=pos, rotation=[pitch, yaw, 0] if (yaw or pitch) else None, shape="box",
               size=size, material=mat(colour, texture, tscale), collider={"size": r3(size)})


def cone(name, pos, solid=False):
    """A traffic cone: "healthdown". A trigger costs health on entry; a solid one on contact, with a buzz."""
    return obj(name, tag="healthdown", position=[pos[0], 0.4, pos[2]], shape="cylinder", size=[0.45, 0.8, 0.45],
               material=mat(ORANGE), collider={"size": [0.6, 0.8, 0.6], "trigger": not solid})


def tree(name, x, z, h=6.0):
    return obj(name, position=[x, h / 2, z], shape="tree", size=[3.0, h, 3.0], material=mat([0.2, 0.55, 0.2]),
               collider={"size": [0.6, h, 0.6]})


def building(name, x, z, w, d, h, yaw=0.0, colour=None, texture="brick.png"):
    return obj(name, position=[x, h / 2, z], rotation=[0, yaw, 0] if yaw else None, shape="building", size=[w, h, d],
               material=mat(colour or [0.85, 0.8, 0.75], texture, [max(1, w / 4), max(1, h / 4)]),
               collider={"size": [w, h, d]})


def sign(name, picture, p, yaw, side=ROAD_W / 2 + 1.2):
    """A sign post on the right-hand verge of the road at p, its face towards the oncoming driver."""
    pos = along(p, yaw, 0, side, 1.6)
    return obj(name, position=pos, rotation=[0, yaw + 180, 0], shape="sign-post", size=[1.2, 3.2, 0.1],
               material=mat(WHITE, picture), collider={"size": [0.2, 3.2, 0.2]})


def road(name, p, yaw, length, width=ROAD_W):
    """A straight road whose centre is p, running along yaw."""
    return obj(name, position=[p[0], ROAD_Y, p[2]], rotation=[0, yaw, 0] if yaw else None, shape="road",
               size=[width, 0.05, length], material=mat(WHITE, "road.png", [1, length / ROAD_W]))


def corner(name, p, yaw):
    """A quarter turn tile centred at p; yaw 0 joins its -Z edge to its +X edge."""
    return obj(name, position=[p[0], ROAD_Y, p[2]], rotation=[0, yaw, 0] if yaw else None, shape="road-corner",
               size=[ROAD_W, 0.05, ROAD_W], material=mat(WHITE, "road.png"))


def junction(name, p, size=ROAD_W):
    """A plain asphalt square where roads meet."""
    return obj(name, position=[p[0], ROAD_Y + 0.004, p[2]], shape="plane", size=[size, 0.05, size],
               material=mat(WHITE, "asphalt.png", [size / 4, size / 4]))


def pavement(name, p, yaw, length, width=2.0):
    return obj(name, position=[p[0], 0.08, p[2]], rotation=[0, yaw, 0] if yaw else None, shape="box",
               size=[width, 0.16, length], material=mat(WHITE, "pavement.png", [width / 2, length / 2]))


# Which tile yaw joins two edges: the edges are the directions (yaw) out of the tile.
# A yaw-0 tile joins the edge towards -Z (yaw 180) and the edge towards +X (yaw 90).
def corner_yaw(come_from_yaw, go_to_yaw):
    """Tile yaw of a corner entered while driving `come_from_yaw` and left driving `go_to_yaw`."""
    edges = {((come_from_yaw + 180) % 360), go_to_yaw % 360}
    for y in (0, 90, 180, 270):
        if edges == {(180 + y) % 360, (90 + y) % 360}:
            return y
    raise ValueError((come_from_yaw, go_to_yaw))


class Route:
    """A road built from straights and right-angle corners, driven from a start point.

    Each leg is (length, turn) with turn "L", "R" or None at its end; corners are road-width tiles.
    Remembers points along the way so the levels can place signs and triggers by distance.
    """

    def __init__(self, prefix, start, yaw):
        self.prefix = prefix
        self.start = list(start)
        self.yaw0 = yaw
        self.pos = list(start)  # centre line, at the start of the current straight
        self.yaw = yaw
        self.objects = []
        self.legs = []  # (start point, yaw, length)
        self.corners = []  # centre of each corner tile

    def straight(self, length):
        mid = along(self.pos, self.yaw, length / 2)
        self.objects.append(road("%sRoad%d" % (self.prefix, len(self.legs)), mid, self.yaw, length))
        self.legs.append((list(self.pos), self.yaw, length))
        self.pos = along(self.pos, self.yaw, length)
        return self

    def turn(self, direction):
        return self.turn_to(turned(self.yaw, direction))

    def turn_to(self, new_yaw):
        centre = along(self.pos, self.yaw, ROAD_W / 2)
        new_yaw %= 360
        self.objects.append(corner("%sTurn%d" % (self.prefix, len(self.corners)), centre,
                                   corner_yaw(self.yaw, new_yaw)))
        self.corners.append(centre)
        self.yaw = new_yaw
        self.pos = along(centre, new_yaw, ROAD_W / 2)
        return self

    def junction_ahead(self):
        """An asphalt square as the next tile; the straight goes on through it."""
        centre = along(self.pos, self.yaw, ROAD_W / 2)
        self.objects.append(junction("%sJunction%d" % (self.prefix, len(self.corners)), centre))
        self.corners.append(centre)
        self.pos = along(centre, self.yaw, ROAD_W / 2)
        return centre

    def at(self, leg, fwd, side=0.0, y=None):
        """Point `fwd` metres into leg `leg`, `side` metres right of the centre line."""
        p, yaw, _ = self.legs[leg]
        return along(p, yaw, fwd, side, y)

    def leg_yaw(self, leg):
        return self.legs[leg][1]


# ---- the car ----
def wheel_children():
    out = []
    for i, (x, z) in enumerate([(-0.8, 1.35), (0.8, 1.35), (-0.8, -1.35), (0.8, -1.35)]):
        out.append(obj("Wheel%d" % i, tag="Wheel", position=[x, -0.3, z], collider={"size": [0.3, 0.6, 0.6]}))
    return out


def player_car(name, pos, yaw, tag=None, scripts=None, extra_children=()):
    return obj(name, tag=tag, position=pos, rotation=[0, yaw, 0], shape="car", size=[1.8, 1.2, 4.2],
               material=mat([0.9, 0.15, 0.12]), collider={"size": [1.8, 1.2, 4.2]},
               body={"mass": 1200, "drag": 0.05},
               car={"maxEngineVolume": 1.0, "idleEngineVolume": 0.4, "enginePower": 4000, "brakeForce": 220,
                    "maxSteer": 36, "topSpeed": 22, "engineClip": "engine.wav"},
               scripts=scripts, children=wheel_children() + list(extra_children))


def drive_cam(name, target, priority=10):
    return obj(name, position=[0, 4, -8], camera={"fov": 60, "near": 0.1, "far": 600, "priority": priority},
               carCamera={"target": target, "distance": 7, "height": 3, "smoothing": 6})


def environment():
    return {"sky": [0.55, 0.75, 0.95], "ground": [0.35, 0.55, 0.3], "fog": [0.78, 0.86, 0.95],
            "fogStart": 120, "fogEnd": 420, "sun": [-0.4, -1.0, -0.3], "sunColour": [1, 0.97, 0.9],
            "ambient": 0.4}


def ground(name="Ground", size=800):
    return obj(name, position=[0, 0, 0], shape="plane", size=[size, 0.1, size],
               material=mat(WHITE, "grass.png", [size / 5, size / 5]),
               collider={"size": [size, 1.0, size], "centre": [0, -0.5, 0]})


# ---------------------------------------------------------------------------------------------
# The test track: a road loop with gates, a wall, a ramp, trees and buildings, for the engine.
# ---------------------------------------------------------------------------------------------
def test_track():
    objs = [ground()]
    # A square loop of 40 m straights joined by corner tiles, starting heading +Z.
    loop = Route("Loop", [-24, 0, -20], 0)
    for yaw in (90, 180, 270, 0):
        loop.straight(40).turn_to(yaw)
    objs.append(obj("Track", children=loop.objects))

    gates = []
    for i, leg in enumerate(range(4)):
        gates.append(gate("Gate%d" % (i + 1), "Gate%d" % (i + 1), loop.at(leg, 20), loop.leg_yaw(leg), colour=GATE))
    objs.append(obj("Gates", children=gates))

    objs.append(static_box("Wall", [0, 1.0, 8], [10, 2, 0.5], [0.7, 0.7, 0.72], texture="brick.png", tscale=[5, 1]))
    objs.append(static_box("Ramp", [0, 0.9, -8], [6, 0.4, 10], [0.6, 0.6, 0.6], pitch=-10, texture="asphalt.png",
                           tscale=[2, 3]))
    trees = [tree("Tree%d" % i, x, z) for i, (x, z) in enumerate(
        [(-40, -30), (-42, 0), (-40, 30), (40, -32), (42, 6), (-10, 45), (12, 44), (-12, -44), (14, -46)])]
    objs.append(obj("Trees", children=trees))
    objs.append(obj("Buildings", children=[
        building("Shop", 45, -20, 10, 8, 7, yaw=90),
        building("Flats", -48, 16, 12, 10, 14, yaw=90, colour=[0.8, 0.75, 0.7]),
    ]))
    objs.append(player_car("Car", along(loop.start, 0, 6, LANE, CAR_REST_Y), 0))
    objs.append(drive_cam("DriveCam", "Car"))
    objs.append(obj("Controls", canvas={"mode": "overlay", "order": 0}, driveControls={}))
    return {"scene": "test-track",
            "about": "Engine test track: a road loop with four trigger gates (tags Gate1..Gate4), a wall, a ramp, "
                     "trees and buildings, the car \"Car\" and its driving camera.",
            "environment": environment(), "objects": objs}


# ---------------------------------------------------------------------------------------------
# "Kovel gamePlay 1": one driving scene for every level number 0 to 20.
#
# Every level is a root object under "Levels", hidden until the level controller shows the one
# of the running level number. All levels are laid out on the same ground around the origin, so
# only the shown one is ever seen. Story levels 0..9 carry the checkpoint chains, hidden traffic
# lights and intro cars; the second series 10..19 rebuilds the same roads with checkpoint
# markers that work on their own and traffic lights that are always on; 20 is a town to drive
# around freely among parked traffic.
# ---------------------------------------------------------------------------------------------

SOUNDS = [  # controller field, clip
    ("Goodjob", "voice_good_job.wav"), ("CheckpSound", "checkpoint.wav"), ("Stop", "voice_stop.wav"),
    ("DontUTURN", "voice_no_u_turn.wav"), ("DontLftTrn", "voice_no_left_turn.wav"),
    ("Lightahd", "voice_light_ahead.wav"), ("DntEntr", "voice_do_not_enter.wav"), ("LetsGo", "voice_lets_go.wav"),
    ("wrngsid", "voice_wrong_side.wav"), ("Slowdown", "voice_slow_down.wav"), ("Clap", "clap.wav"),
    ("LaneChage", "voice_lane_change.wav"), ("DontRightTrn", "voice_no_right_turn.wav"),
    ("Roundabout", "voice_roundabout.wav"), ("TurnLeft", "voice_turn_left.wav"),
    ("TurnRight", "voice_turn_right.wav"),
]
HIT_CLIP = "hit.wav"  # the car touching anything but the ground while it is driven
AMBIENCE_CLIP = "engine.wav"  # a low hum of traffic about the car; the completion silences it (tag "Sound1")

# Sign and signal pictures stand beside the road, never over the junction ahead: the centre third
# of the screen stays clear. The sign on the left, above the steering controls and under the
# control-scheme buttons; a warning that comes with it on the right, left of the radar.
PROMPT_SIGN = ((0, 0.5), (32, 100), 220)
PROMPT_WARNING = ((1, 0.5), (-200, 150), 180)
PROMPTS = [  # controller field, picture, anchor (and pivot), offset, size
    ("RoundPng", "tick.png") + PROMPT_SIGN, ("GOpng", "sign_go.png") + PROMPT_SIGN,
    ("STOPpng", "sign_stop.png") + PROMPT_SIGN, ("TrafficImg", "sign_traffic_light.png") + PROMPT_SIGN,
    ("YieldSignPng", "sign_yield.png") + PROMPT_SIGN, ("Dontenterpng", "sign_do_not_enter.png") + PROMPT_SIGN,
    ("Hitpng", "sign_warning.png") + PROMPT_WARNING, ("DbleLanepng", "sign_double_lane.png") + PROMPT_SIGN,
    ("RbendSignL", "sign_bend_left.png") + PROMPT_SIGN, ("RbendSignR", "sign_bend_right.png") + PROMPT_SIGN,
    ("NoUTurnSign", "sign_no_u_turn.png") + PROMPT_SIGN, ("NoLeftpng", "sign_no_left.png") + PROMPT_SIGN,
    ("NoRightpng", "sign_no_right.png") + PROMPT_SIGN, ("RoundAboutPng", "sign_roundabout.png") + PROMPT_SIGN,
]

INSTRUCTIONS = [
    "Keep to your own lane, right of the centre line. Where it turns to a double line, never cross it.",
    "Stop at the stop line: press BRAKE inside the stop zone and wait for GO.",
    "Give way at the junction: press BRAKE before the give-way line, then park in the marked bay.",
    "Traffic lights ahead. Follow the checkpoints and watch the lights.",
    "Road bends ahead. Slow down on the bends and follow the checkpoints.",
    "No right turn at the junction. Follow the checkpoints straight on and to the left.",
    "No U-turn on this road. Mind the traffic and follow the checkpoints.",
    "Take the roundabout: collect the checkpoints on the ring, then leave by the far exit.",
    "Do not enter the one-way street. Turn left at the junction.",
    "A longer drive: follow the checkpoints, stop at the STOP sign, obey the lights and park in the bay.",
]

CHAINS = {  # chain label: (first index, tags in step order)
    "L4": (10, [None] * 6),
    "L5": (16, ["CheckpointL5" + s for s in ("i", "ii", "iii", "iv", "v", "vi")]),
    "L6": (22, ["CheckpointL6" + s for s in ("i", "ii", "iii", "iv", "v", "vi")]),
    "L7": (28, ["CheckpointL7" + s for s in ("i", "ii", "iii", "iv", "v", "vi", "vii", "viii")]),
    "L8": (36, ["CheckpointL8" + s for s in ("i", "ii", "iii", "iv", "v", "vi")]),
    "L10": (47, ["Checkpointl10%d" % i for i in range(1, 13)]),
}


# ---- UI ----
def rect(anchor=(0.5, 0.5), offset=(0, 0), size=(100, 100), pivot=None):
    return {"anchor": list(anchor), "pivot": list(pivot if pivot is not None else anchor), "offset": list(offset),
            "size": list(size)}


def ui_image(name, picture, r, shown=None, colour=None, children=None, fill=None, fill_mode=None, pointer=None,
             keep_clear=None):
    img = {"rect": r}
    if picture:
        img["picture"] = picture
    if colour is not None:
        img["colour"] = colour
    if fill is not None:
        img["fill"] = fill
    if fill_mode:
        img["fillMode"] = fill_mode
    if pointer:
        img["pointer"] = pointer
    if keep_clear:
        img["keepClear"] = True
    return obj(name, shown=shown, image=img, children=children)


def ui_text(name, text, r, size=28, colour=None):
    t = {"rect": r, "text": text, "size": size}
    if colour is not None:
        t["colour"] = colour
    return obj(name, text=t)


def ui_button(name, r, call, target="Controller", label=None, picture=None, colour=None, shown=None, cancel=None,
              scripts=None, shortcut=None, focus=True):
    b = {"rect": r, "onPress": {"target": target, "call": call}}
    if cancel:
        b["cancel"] = True
    if not focus:
        b["focus"] = False
    if shortcut:
        b["shortcut"] = shortcut
    if label:
        b["label"] = label
    if picture:
        b["picture"] = picture
    if colour is not None:
        b["colour"] = colour
    return obj(name, shown=shown, button=b, scripts=scripts)


def switch_button(name, r, hide, show, call, picture, cancel=None, label=None, focus=True):
    """A button that hides and shows panels, then calls one operation of the level controller."""
    path = name.split("/")[-1]
    return ui_button(path, r, "PanelSwitch.Press", target=name, picture=picture, cancel=cancel, label=label, focus=focus, scripts=[
        {"type": "PanelSwitch", "fields": {"hide": hide, "show": show, "target": "Controller", "call": call}}])


WIDGET_KEYS = ("image", "text", "button", "slider")


def on_box(o, box):
    """Re-anchors an object laid out on a box of size `box` centred on the screen to the screen's
    centre, so that it can stand beside the box instead of inside it. An object without a widget
    is placed in its parent's rectangle: its children are re-anchored instead."""
    widgets = [o[k] for k in WIDGET_KEYS if k in o]
    if not widgets:
        for child in o.get("children", []):
            on_box(child, box)
    for w in widgets:
        r = w["rect"]
        r["offset"] = [r["offset"][i] + (r["anchor"][i] - 0.5) * box[i] for i in range(2)]
        r["anchor"] = [0.5, 0.5]
    return o


def modal(name, content, box, alpha=0.55):
    """A panel drawn over everything before it: a backdrop that dims the screen and stops the
    pointer, so that no click reaches what lies under it and the focus stays in the panel, then
    the panel's box, then `content` laid out on the box. The content's buttons stand right under
    the panel (NAME/BUTTON); the first of them takes the focus when the panel opens."""
    backdrop = ui_image("Backdrop", None, rect((0.5, 0.5), (0, 0), (4000, 4000)), colour=[0, 0, 0, alpha],
                        pointer="stop")
    kids = [backdrop, ui_image("Box", "panel.png", rect((0.5, 0.5), (0, 0), box))]
    return obj(name, shown=False, children=kids + [on_box(c, box) for c in content])


# ---- scene pieces shared by the levels ----
def person(name, pos, yaw, cheer=False, shown=None, shirt=(0.2, 0.4, 0.8)):
    """A standing figure: the instructor waiting at the end of a level, or cheering."""
    kids = [obj("Body", position=[0, 0.85, 0], shape="cylinder", size=[0.5, 1.1, 0.5], material=mat(shirt)),
            obj("Head", position=[0, 1.62, 0], shape="sphere", size=[0.34, 0.34, 0.34], material=mat([0.9, 0.72, 0.6])),
            obj("Legs", position=[0, 0.3, 0], shape="box", size=[0.4, 0.6, 0.3], material=mat(DARK))]
    if cheer:
        kids += [obj("ArmL", position=[-0.35, 1.6, 0], rotation=[0, 0, 25], shape="box", size=[0.12, 0.7, 0.12],
                     material=mat(shirt)),
                 obj("ArmR", position=[0.35, 1.6, 0], rotation=[0, 0, -25], shape="box", size=[0.12, 0.7, 0.12],
                     material=mat(shirt))]
    else:
        kids += [obj("Arms", position=[0, 1.05, 0], shape="box", size=[0.8, 0.12, 0.12], material=mat(shirt))]
    return obj(name, shown=shown, position=pos, rotation=[0, yaw, 0], children=kids)


def confetti(name, centre, shown=False):
    bits = []
    rng = Rng(int(abs(centre[0]) * 7 + abs(centre[2]) * 13) + 1)
    colours = [RED, YELLOW, GREEN, BLUE, [1, 0.4, 0.8], WHITE]
    for i in range(24):
        bits.append(obj("Bit%d" % i, position=[rng.uniform(-3, 3), rng.uniform(2, 6), rng.uniform(-3, 3)],
                        rotation=[rng.uniform(0, 90), rng.uniform(0, 90), 0], shape="box", size=[0.25, 0.02, 0.18],
                        material=mat(colours[i % len(colours)], unlit=True, shadow=False)))
    return obj(name, shown=shown, position=centre, children=bits)


class Rng:
    """A small fixed pseudo-random sequence, so the files are the same on every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x7FFFFFFF

    def uniform(self, a, b):
        return a + (b - a) * self.next()


def traffic_car(name, pos, yaw, colour, tag=None, touch_tag=None):
    """A parked or waiting car: solid, with an optional slightly larger trigger around it."""
    kids = []
    if touch_tag:
        kids.append(obj("Touch", tag=touch_tag, collider={"size": [2.4, 1.6, 4.8], "trigger": True}))
    return obj(name, tag=tag, position=[pos[0], CAR_Y, pos[2]], rotation=[0, yaw, 0], shape="car",
               size=[1.8, 1.2, 4.2], material=mat(colour), collider={"size": [1.8, 1.2, 4.2]}, children=kids or None)


def traffic_light_obj(name, pos, yaw, path=None, shown=None, lit=None):
    """A traffic light with its three lamps as children Red, Yellow, Green; with its scene path
    it carries lIGHTS, which cycles them. `lit` names a lamp shown from the start."""
    # The shape is centred on the object, 4.6 m tall; its housing is the top 1.9 m, facing +Z.
    lamps = lamp_faces(lit)
    o = obj(name, shown=shown, position=[pos[0], 2.3, pos[2]], rotation=[0, yaw, 0], shape="traffic-light",
            size=[0.5, 4.6, 0.5], material=mat(DARK), collider={"size": [0.3, 4.6, 0.3]}, children=lamps)
    if path:
        o["scripts"] = [{"type": "lIGHTS", "fields": {"Red": path + "/Red", "Green": path + "/Green",
                                                      "Yellow": path + "/Yellow",
                                                      "Rims": [path + "/" + lamp + "/Rim" for lamp, *_ in LAMPS]}}]
    return o


# A light's state reads without its colour: each lamp has its own place (red at the top) and its
# own shape, a square for red, a diamond for yellow, a disc for green; the dark slots show where
# the unlit lamps are. With the high-contrast setting each lit lamp stands in a white rim.
LAMPS = [  # name, colour, shape, size, roll (degrees about the facing axis)
    ("Red", RED, "box", [0.34, 0.34, 0.08], 0), ("Yellow", YELLOW, "box", [0.28, 0.28, 0.08], 45),
    ("Green", GREEN, "sphere", [0.38, 0.38, 0.12], 0),
]
LAMP_RIM = 1.45  # the rim's size against its lamp's


def lamp_faces(lit):
    """The lamps Red, Yellow, Green (children 0 to 2, in that order), then their dark slots."""
    kids, slots = [], []
    for i, (lamp, colour, shape, size, roll) in enumerate(LAMPS):
        y = 1.85 - i * 0.55
        rim = obj("Rim", shown=False, position=[0, 0, -0.03], shape=shape, size=[size[0] * LAMP_RIM,
                  size[1] * LAMP_RIM, size[2]], material=mat(WHITE, unlit=True, shadow=False))
        slots.append(obj("Slot" + lamp, position=[0, y, 0.25], rotation=[0, 0, roll], shape=shape, size=size,
                         material=mat([0.13, 0.13, 0.14], shadow=False)))
        kids.append(obj(lamp, shown=(lamp == lit), position=[0, y, 0.27], rotation=[0, 0, roll], shape=shape,
                        size=size, material=mat(colour, unlit=True, shadow=False), children=[rim]))
    return kids + slots


class Level:
    """Collects one level's objects and the per-level references the controller needs."""

    def __init__(self, n):
        self.n = n
        self.k = n % 10 if n < 20 else None
        self.story = n < 10
        self.root = "Levels/Level%d" % n
        self.objects = []
        self.segments = []  # (a, b) road centre segments, for keeping scenery off the roads
        self.keepout = []  # (x, z, radius) circles no scenery stands in
        self.start = None
        self.get = None
        self.end_idle = self.end_anim = self.particles = self.arrow = None
        self.anim_car = None
        self.checkpoints = {}
        self.lights = {}
        self.traffic = None
        self.redlit = None
        self.bays = []
        self.markers = []  # paths of this level's own checkpoint markers
        self.targets = []  # (where the car is put back, yaw): the checkpoints in driving order
        self.end_target = None  # the finish or the bay, after them
        self.route = []  # the way the level is driven (see route_path); a loop ends where it began
        self.give_ways = []  # points of the route where it gives way to traffic

    def target(self, p, yaw, side=LANE, end=False):
        """A place guidance points to, `side` metres right of the road point p: where the way back
        puts the car, facing along the road."""
        t = (along(p, yaw, 0, side, CAR_REST_Y), yaw)
        if end:
            self.end_target = t
        else:
            self.targets.append(t)

    def path(self, name):
        return self.root + "/" + name

    def add(self, o):
        assert all(x["name"] != o["name"] for x in self.objects), o["name"]
        self.objects.append(o)
        return self.path(o["name"])

    def build(self, r):
        """Adds a route's road pieces as one group and remembers where the road runs."""
        for (p, yaw, length) in r.legs:
            self.segments.append((p, along(p, yaw, length)))
        for c in r.corners:
            self.segments.append((c, c))
        self.add(obj(r.prefix, children=r.objects))

    def stub(self, name, centre, yaw, length):
        """A side road leaving the junction tile at `centre` towards `yaw`."""
        r = Route(name, along(centre, yaw, ROAD_W / 2), yaw)
        r.straight(length)
        self.build(r)
        return r

    # -- what a level is made of --
    def sign(self, name, picture, p, yaw, side=ROAD_W / 2 + 1.2):
        return self.add(sign(name, picture, p, yaw, side))

    def zone(self, name, tag, p, yaw, width=ROAD_W, depth=4.0, paint=None, side=0.0):
        """A trigger volume on the road, optionally painted on the surface."""
        c = along(p, yaw, 0, side, 1.5)
        kids = None
        if paint is not None:
            kids = [obj("Paint", position=[0, -1.47, 0], shape="marker", size=[width, 0.02, depth],
                        material=mat(paint, unlit=True, shadow=False))]
        o = obj(name, tag=tag, position=c, rotation=[0, yaw, 0] if yaw else None,
                collider={"size": [width, 3.0, depth], "trigger": True}, children=kids)
        return self.add(o)

    def line(self, name, p, yaw, width=ROAD_W, depth=0.5, side=0.0, colour=WHITE):
        c = along(p, yaw, 0, side, ROAD_Y + 0.03)
        return self.add(obj(name, position=c, rotation=[0, yaw, 0] if yaw else None, shape="box",
                            size=[width, 0.02, depth], material=mat(colour, unlit=True, shadow=False)))

    def cone_row(self, name, p, yaw, count=3, side=None, spacing=2.5, solid=False):
        side = CONE_SIDE if side is None else side
        kids = [cone("Cone%d" % i, along(p, yaw, i * spacing, side), solid) for i in range(count)]
        return self.add(obj(name, children=kids))

    def checkpoint(self, chain, step, p, yaw):
        """Step `step` of a checkpoint chain: in a story level the chain's entry, otherwise a marker
        with a script of its own that ticks when the car passes."""
        first, tags = CHAINS[chain]
        index = first + step
        self.target(p, yaw, 0 if chain == "L8" else LANE)
        if self.story:
            tag = tags[step]
            shown = chain == "L8" or step == 0 or chain == "L4"
            o = obj("CP%d" % index, tag=tag, shown=shown, position=[p[0], 1.5, p[2]], rotation=[0, yaw, 0],
                    shape="marker", size=[ROAD_W, 3.0, 1.0], material=mat(CP_RING, unlit=True, shadow=False),
                    collider={"size": [ROAD_W, 3.0, 1.0], "trigger": True})
            if chain == "L4":
                # No tag starts the steps of this chain; its entries look after themselves.
                o["scripts"] = [{"type": "Checkpoint", "fields": {"checkpoints": [],
                                                                  "CheckPointsnd": "Sounds/CheckpSound"}}]
                self.markers.append(self.path(o["name"]))
            self.checkpoints[index] = self.add(o)
            return self.checkpoints[index]
        name = "Mark%d" % len(self.markers)
        o = obj(name, position=[p[0], 1.5, p[2]], rotation=[0, yaw, 0],
                collider={"size": [ROAD_W, 3.0, 1.0], "trigger": True},
                scripts=[{"type": "Checkpoint1", "fields": {"checkpoints": [], "CheckPointsnd": "Sounds/CheckpSound"}}],
                children=[obj("Ring", shape="marker", size=[ROAD_W, 3.0, 1.0],
                              material=mat([0.2, 0.8, 1.0, 0.45], unlit=True, shadow=False)),
                          obj("Done", shown=False, position=[ROAD_W / 2 + 0.6, 0.5, 0], shape="marker",
                              size=[0.6, 4.0, 0.6], material=mat([0.2, 0.9, 0.3, 0.8], unlit=True, shadow=False))])
        self.markers.append(self.add(o))
        return self.markers[-1]

    def partner(self, index, p, yaw):
        """An L8 entry with no trigger of its own: an arrow on the ring road, gone with its checkpoint."""
        o = obj("CP%d" % index, position=[p[0], ROAD_Y + 0.05, p[2]], rotation=[0, yaw, 0], shape="marker",
                size=[1.2, 0.04, 3.0], material=mat([1, 1, 1, 0.85], unlit=True, shadow=False))
        self.checkpoints[index] = self.add(o)

    def traffic_light(self, name, p, yaw, entry=None):
        """A light on the right-hand verge at p, facing the driver coming along yaw. As a controller
        entry it starts hidden and comes on when the car reaches its trigger."""
        pos = along(p, yaw, 0, ROAD_W / 2 + 1.0, 0)
        o = traffic_light_obj(name, pos, yaw + 180, self.path(name), shown=False if entry is not None else None)
        path = self.add(o)
        if entry is not None:
            self.lights[entry] = path
        return path

    def finish(self, r, leg, fwd, tag="CompleteL1"):
        """The end of a level, `fwd` metres into the last leg of route r: the finish trigger across
        the road, the instructor, confetti, the arrow. The road runs on far enough past it for the
        car's end position."""
        p, yaw = r.at(leg, fwd), r.leg_yaw(leg)
        assert leg == len(r.legs) - 1
        short = 28 - (r.legs[leg][2] - fwd)
        if short > 0:
            self.add(road("RunOut", along(r.pos, yaw, short / 2), yaw, short))
            self.segments.append((r.pos, along(r.pos, yaw, short)))
        self.target(p, yaw, end=True)
        self.add(obj("Finish", tag=tag, position=[p[0], 1.5, p[2]], rotation=[0, yaw, 0], shape="marker",
                     size=[ROAD_W, 3.0, 2.0], material=mat([0.2, 0.95, 0.3, 0.35], unlit=True, shadow=False),
                     collider={"size": [ROAD_W, 3.0, 2.0], "trigger": True}))
        self.add(obj("Banner", position=along(p, yaw, 0, 0, 5.2), rotation=[0, yaw, 0], shape="box",
                     size=[ROAD_W + 1, 0.8, 0.1], material=mat(WHITE, "checker.png", [8, 1])))
        for i, s in enumerate((-1, 1)):
            self.add(obj("BannerPost%d" % i, position=along(p, yaw, 0, s * (ROAD_W / 2 + 0.5), 2.8), shape="cylinder",
                         size=[0.2, 5.6, 0.2], material=mat(GREY), collider={"size": [0.2, 5.6, 0.2]}))
        self._ending(along(p, yaw, 14, LANE), yaw, along(p, yaw, 8, ROAD_W / 2 + 2.5, 0))

    def parking_bay(self, p, yaw, detector=False):
        """A marked bay beside the road at p (its centre), entered along yaw. Finished either by the
        "ParkingCompleteL" trigger or by the wheel-counting detector."""
        for i, s in enumerate((-1.5, 1.5)):
            self.add(obj("BayLine%d" % i, position=along(p, yaw, 0, s, ROAD_Y + 0.03), rotation=[0, yaw, 0],
                         shape="box", size=[0.15, 0.02, 5.6], material=mat(WHITE, unlit=True, shadow=False)))
        self.add(obj("BayEnd", position=along(p, yaw, 2.8, 0, ROAD_Y + 0.03), rotation=[0, yaw, 0], shape="box",
                     size=[3.15, 0.02, 0.15], material=mat(WHITE, unlit=True, shadow=False)))
        self.add(obj("BayFloor", position=along(p, yaw, 0, 0, ROAD_Y + 0.01), rotation=[0, yaw, 0], shape="plane",
                     size=[3.0, 0.02, 5.6], material=mat(WHITE, "asphalt.png", [1, 2])))
        if detector:
            bay = obj("Bay", position=along(p, yaw, 0, 0, 0.6), rotation=[0, yaw, 0],
                      collider={"size": [2.9, 1.2, 5.4], "trigger": True},
                      scripts=[{"type": "detectvehicle", "fields": {"panel": "Panels/ParkingPanel"}}])
        else:
            bay = obj("Bay", tag="ParkingCompleteL", position=along(p, yaw, 0, 0, 1.0), rotation=[0, yaw, 0],
                      collider={"size": [2.6, 2.0, 3.5], "trigger": True})
        self.target(p, yaw, 0, end=True)
        self.bays.append(self.add(bay))
        self.segments.append((along(p, yaw, -3), along(p, yaw, 3)))
        self._ending(along(p, yaw, 0, 0, CAR_Y), yaw, along(p, yaw, 2, 3.0, 0), arrow_at=along(p, yaw, 0, 0, 4.5))

    def _ending(self, get_pos, yaw, chr_pos, arrow_at=None):
        self.get = (get_pos, yaw)
        face = turned(yaw, "L")  # towards the road from the right-hand verge
        self.end_idle = self.add(person("Instructor", chr_pos, face))
        self.end_anim = self.add(person("InstructorCheer", chr_pos, face, cheer=True, shown=False))
        self.particles = self.add(confetti("Confetti", [chr_pos[0], 0, chr_pos[2]]))
        a = arrow_at or [get_pos[0], 4.5, get_pos[2]]
        self.arrow = self.add(obj("Arrow", position=a, rotation=[0, yaw, 0], children=[
            obj("Shaft", position=[0, 0.9, 0], shape="marker", size=[0.5, 1.6, 0.5],
                material=mat([1, 0.85, 0.1, 0.9], unlit=True, shadow=False)),
            obj("Head", position=[0, 0, 0], rotation=[0, 0, 45], shape="marker", size=[1.0, 1.0, 0.5],
                material=mat([1, 0.85, 0.1, 0.9], unlit=True, shadow=False))]))

    def intro_car(self, points, speed, look_ahead=18.0, cam_back=9.0, cam_up=3.5, cam_side=1.5,
                  colour=(0.95, 0.95, 0.95)):
        """The car that acts out the lesson while the player's car waits, with the view of it. It
        starts at the first of `points` and drives through the rest at `speed` m/s while shown."""
        cam = [cam_side, cam_up, -cam_back]
        rot = look_rotation(cam, [0, 1.0, look_ahead * 0.3])
        p, q = points[0], points[1]
        yaw = math.degrees(math.atan2(q[0] - p[0], q[2] - p[2]))
        marks = [obj("P%d" % i, position=[x[0], CAR_Y, x[2]]) for i, x in enumerate(points[1:])]
        self.add(obj("IntroPath", children=marks))
        follow = {"type": "PathFollower", "fields": {
            "speed": speed, "points": [self.path("IntroPath/P%d" % i) for i in range(len(marks))]}}
        self.anim_car = self.add(obj("IntroCar", shown=False, position=[p[0], CAR_Y, p[2]], rotation=[0, yaw, 0],
                                     shape="car", size=[1.8, 1.2, 4.2], material=mat(list(colour)),
                                     scripts=[follow], children=[
                                         obj("IntroCam", position=cam, rotation=rot,
                                             camera={"fov": 55, "near": 0.1, "far": 600, "priority": 10})]))

    def dress(self, seed, extent=None, spacing=14.0):
        """Trees and houses along the roads, kept clear of every road of the level."""
        rng = Rng(seed)
        kids = []
        houses = []

        def clear(x, z, margin):
            for a, b in self.segments:
                if seg_dist(x, z, a, b) < margin:
                    return False
            return all(math.hypot(x - cx, z - cz) > r + margin - ROAD_W / 2 for cx, cz, r in self.keepout)

        for a, b in list(self.segments):
            if a == b:
                continue
            length = math.hypot(b[0] - a[0], b[2] - a[2])
            yaw = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
            n = int(length // spacing)
            for i in range(n):
                for s in (-1, 1):
                    d = (i + 0.5) * spacing + rng.uniform(-3, 3)
                    off = s * rng.uniform(9.5, 13)
                    x, _, z = along(a, yaw, d, off)
                    if rng.next() < 0.25:
                        far = along(a, yaw, d, s * 20)
                        if clear(far[0], far[2], 14) and all(math.hypot(far[0] - hx, far[2] - hz) > 16
                                                              for hx, hz in houses):
                            houses.append((far[0], far[2]))
                            h = rng.uniform(6, 14)
                            kids.append(building("House%d" % len(kids), far[0], far[2], rng.uniform(8, 12),
                                                 rng.uniform(8, 11), h, yaw,
                                                 colour=[rng.uniform(0.7, 0.95), rng.uniform(0.65, 0.85),
                                                         rng.uniform(0.6, 0.8)]))
                            continue
                    if clear(x, z, 7.5) and all(math.hypot(x - hx, z - hz) > 9 for hx, hz in houses):
                        kids.append(tree("Tree%d" % len(kids), x, z, rng.uniform(5, 8)))
        self.add(obj("Scenery", children=kids))


def seg_dist(x, z, a, b):
    ax, az, bx, bz = a[0], a[2], b[0], b[2]
    dx, dz = bx - ax, bz - az
    ll = dx * dx + dz * dz
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / ll))
    return math.hypot(x - (ax + t * dx), z - (az + t * dz))


# ---- intro car paths: points along the lanes ----
def bend(p0, yaw0, p1, yaw1, n=6):
    """Points of a smooth turn from p0 (driving yaw0) to p1 (driving yaw1), p0 left out: a
    quadratic curve whose corner is where the two driving lines meet."""
    fx, fz = heading(yaw0)
    d = (p1[0] - p0[0]) * fx + (p1[2] - p0[2]) * fz
    c = [p0[0] + fx * d, 0, p0[2] + fz * d]
    out = []
    for i in range(1, n + 1):
        t = i / n
        a, b, e = (1 - t) ** 2, 2 * t * (1 - t), t * t
        out.append([a * p0[0] + b * c[0] + e * p1[0], 0, a * p0[2] + b * c[2] + e * p1[2]])
    return out


def lane_path(r, frm, to, side=LANE):
    """Points along route r in the lane `side` metres right of the centre line, from (leg, fwd)
    `frm` to (leg, fwd) `to`, round the route's corners; straight through its junctions."""
    (leg0, fwd0), (leg1, fwd1) = frm, to
    pts = [r.at(leg0, fwd0, side)]
    for leg in range(leg0, leg1):
        p_end, yaw = r.at(leg, r.legs[leg][2], side), r.leg_yaw(leg)
        p_next, yaw_next = r.at(leg + 1, 0, side), r.leg_yaw(leg + 1)
        pts.append(p_end)
        pts += [p_next] if yaw == yaw_next else bend(p_end, yaw, p_next, yaw_next)
    pts.append(r.at(leg1, fwd1, side))
    return pts


def lane_change(r, leg, fwd, length, frm, to, n=5):
    """Points of a gentle move across from `frm` to `to` metres right of the centre line."""
    return [r.at(leg, fwd + length * i / n, frm + (to - frm) * (1 - math.cos(math.pi * i / n)) / 2)
            for i in range(1, n + 1)]


def start_at(L, r, fwd=6.0):
    L.start = (r.at(0, fwd, LANE, CAR_Y), r.leg_yaw(0))


# ---- the route: the way a level is driven, as points down the middle of the driver's lane ----
# Turns begin and end this far before and after their tile, so that a right turn's arc is wide
# enough for the car's steering lock.
TURN_IN = 3.0


def turn_points(p0, yaw0, p1, yaw1):
    """A turn from p0 (driving yaw0) to p1 (driving yaw1), both points included."""
    a, b = along(p0, yaw0, -TURN_IN), along(p1, yaw1, TURN_IN)
    return [a] + bend(a, yaw0, b, yaw1)


def route_path(r, frm, to, side=LANE):
    """Like lane_path, with the turns drawn wide (turn_points)."""
    (leg0, fwd0), (leg1, fwd1) = frm, to
    pts = [r.at(leg0, fwd0, side)]
    for leg in range(leg0, leg1):
        p_end, yaw = r.at(leg, r.legs[leg][2], side), r.leg_yaw(leg)
        p_next, yaw_next = r.at(leg + 1, 0, side), r.leg_yaw(leg + 1)
        pts += [p_end, p_next] if yaw == yaw_next else turn_points(p_end, yaw, p_next, yaw_next)
    pts.append(r.at(leg1, fwd1, side))
    return pts


def turn_into(r, leg, onto, side=LANE):
    """Through the junction at the end of r's leg `leg` onto the start of route `onto`."""
    return turn_points(r.at(leg, r.legs[leg][2], side), r.leg_yaw(leg), onto.at(0, 0, side), onto.leg_yaw(0))


# The car rests this far past a finish line, where the completion's view of it is.
PAST_FINISH = 14.0


def into_bay(r, leg, fwd, length=20.0):
    """From the lane into the bay whose centre is `fwd` metres into the leg, beside the road."""
    return lane_change(r, leg, fwd - length, length, LANE, ROAD_W / 2 + 1.8, n=8)


# ---- the level layouts; n is the level number, the layout is the story level's ----
def layout_lanes(L):
    """Story level 1: keep to your lane. The wrong side carries warnings and, further on, a car
    coming the other way that ends the level on contact."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(70).turn("L").straight(80).turn("R").straight(90)
    L.build(r)
    start_at(L, r)
    # The double line down the middle of the second straight, and its sign.
    for i, s in enumerate((-0.12, 0.12)):
        L.add(obj("DoubleLine%d" % i, position=r.at(1, 40, s, ROAD_Y + 0.03), rotation=[0, r.leg_yaw(1), 0],
                  shape="box", size=[0.1, 0.02, 78], material=mat(YELLOW, unlit=True, shadow=False)))
    L.sign("DoubleLaneSign", "sign_double_lane.png", r.at(1, 4), r.leg_yaw(1))
    for i, (leg, fwd) in enumerate(((0, 35), (1, 30), (2, 20))):
        L.zone("WrongSide%d" % i, "HitPng", r.at(leg, fwd), r.leg_yaw(leg), width=3.6, depth=8, side=-LANE)
    L.add(traffic_car("Oncoming", r.at(2, 55, -LANE), (r.leg_yaw(2) + 180) % 360, CAR_COLOURS[1], tag="Enemy"))
    L.zone("WrongWay", "Enemy", r.at(2, 45), r.leg_yaw(2), width=3.6, depth=12, side=-LANE,
           paint=ZONE_RED)
    L.cone_row("Cones", r.at(0, 50), r.leg_yaw(0))
    L.cone_row("Cones2", r.at(1, 60), r.leg_yaw(1))
    L.finish(r, 2, 75)
    L.route = route_path(r, (0, 6), (2, 75 + PAST_FINISH))
    if L.story:
        # On the wrong side until the warning, then back over the line into its own lane.
        L.intro_car([r.at(0, 10, -LANE), r.at(0, 34, -LANE)] + lane_change(r, 0, 34, 12, -LANE, LANE), 6)
    else:
        for i, (leg, fwd) in enumerate(((0, 25), (1, 45), (2, 30))):
            L.checkpoint("L5", i, r.at(leg, fwd), r.leg_yaw(leg))
    L.dress(11 + L.n)


def layout_stop(L):
    """Story level 2: stop at the stop lines, brake, and go when told."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(60)
    j1 = r.junction_ahead()
    r.straight(50).turn("R").straight(50)
    j2 = r.junction_ahead()
    r.straight(60)
    L.build(r)
    start_at(L, r)
    for j, yaw, leg in ((j1, r.leg_yaw(0), 0), (j2, r.leg_yaw(2), 2)):
        L.stub("Cross%dA" % leg, j, turned(yaw, "L"), 40)
        L.stub("Cross%dB" % leg, j, turned(yaw, "R"), 40)
    for i, leg in enumerate((0, 2)):
        _, yaw, length = r.legs[leg]
        L.line("StopLine%d" % i, r.at(leg, length - 0.6), yaw, width=ROAD_W / 2, side=LANE)
        L.zone("StopZone%d" % i, "Stop", r.at(leg, length - 4.5), yaw, width=ROAD_W, depth=7,
               paint=[1, 1, 1, 0.18])
        L.sign("StopSign%d" % i, "sign_stop.png", r.at(leg, length - 1), yaw)
    # Cross traffic waiting at the junctions: touching it costs health.
    L.add(traffic_car("CrossCar0", along(j1, turned(r.leg_yaw(0), "L"), 14, -LANE),
                      turned(r.leg_yaw(0), "R"), CAR_COLOURS[4], tag="healthdown"))
    L.add(traffic_car("CrossCar1", along(j2, turned(r.leg_yaw(2), "R"), 16, -LANE),
                      turned(r.leg_yaw(2), "L"), CAR_COLOURS[2], tag="healthdown"))
    L.zone("Applause", "Clap", r.at(3, 20), r.leg_yaw(3))
    L.finish(r, 3, 45)
    L.route = route_path(r, (0, 6), (3, 45 + PAST_FINISH))
    if L.story:
        # Up to the stop line, where it stands as the stop prompt comes.
        L.intro_car([r.at(0, 36, LANE), r.at(0, 57, LANE)], 6, look_ahead=10)
    else:
        for i, (leg, fwd) in enumerate(((1, 25), (3, 8))):
            L.checkpoint("L5", i, r.at(leg, fwd), r.leg_yaw(leg))
    L.dress(21 + L.n)


def layout_yield(L):
    """Story level 3: give way where a side road meets the main road, then park."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(60)
    j = r.junction_ahead()
    main_yaw = turned(r.leg_yaw(0), "R")
    L.build(r)
    start_at(L, r)
    main = Route("MainRoad", along(j, main_yaw, ROAD_W / 2), main_yaw)
    main.straight(70)
    L.build(main)
    L.stub("MainRoadBack", j, (main_yaw + 180) % 360, 60)
    L.zone("YieldPrompt", "Yieldpng", r.at(0, 30), r.leg_yaw(0))
    L.sign("YieldSign", "sign_yield.png", r.at(0, 52), r.leg_yaw(0))
    for i in range(4):
        L.line("GiveWay%d" % i, r.at(0, 59.4, 0.5 + i * 1.0), r.leg_yaw(0), width=0.6, depth=0.3)
    L.zone("GiveWay", "healthbox", r.at(0, 55), r.leg_yaw(0), depth=6, paint=[1, 1, 1, 0.15])
    # Main-road traffic coming from the left, waiting back from the junction.
    L.add(traffic_car("MainCar", along(j, (main_yaw + 180) % 360, 20, -LANE), main_yaw, CAR_COLOURS[5],
                      tag="healthdown"))
    L.cone_row("Cones", main.at(0, 15), main_yaw, count=3, side=-CONE_SIDE)
    L.parking_bay(main.at(0, 50, ROAD_W / 2 + 1.8), main_yaw)
    L.route = route_path(r, (0, 6), (0, 60 - TURN_IN))[:-1] + turn_into(r, 0, main) + into_bay(main, 0, 50)
    L.give_ways = [r.at(0, 57, LANE)]
    if L.story:
        # Slowly up to the give-way line.
        L.intro_car([r.at(0, 29, LANE), r.at(0, 57, LANE)], 4, look_ahead=14)
    else:
        L.checkpoint("L5", 0, main.at(0, 20), main_yaw)
    L.dress(31 + L.n)


def layout_lights(L):
    """Story level 4: three junctions with traffic lights that come on as the car nears them."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(60)
    js = [r.junction_ahead()]
    r.straight(60)
    js.append(r.junction_ahead())
    r.straight(50).turn("L").straight(60)
    js.append(r.junction_ahead())
    r.straight(50)
    L.build(r)
    start_at(L, r)
    before = [0, 1, 3]  # the leg that leads into each junction
    for i, (j, leg) in enumerate(zip(js, before)):
        yaw = r.leg_yaw(leg)
        L.stub("Cross%dA" % i, j, turned(yaw, "L"), 35)
        L.stub("Cross%dB" % i, j, turned(yaw, "R"), 35)
        length = r.legs[leg][2]
        L.zone("LightAhead%d" % i, "TLight%d" % (i + 1), r.at(leg, length - 28), yaw)
        L.line("StopLine%d" % i, r.at(leg, length - 0.6), yaw, width=ROAD_W / 2, side=LANE)
        if L.story:
            L.traffic_light("Light%d" % (i + 1), r.at(leg, length - 1), yaw, entry=i)
        else:
            L.traffic_light("Light%d" % (i + 1), r.at(leg, length - 1), yaw)
    steps = [(0, 20), (1, 20), (2, 20), (3, 20), (4, 25), (4, 40)]
    for i, (leg, fwd) in enumerate(steps):
        L.checkpoint("L4", i, r.at(leg, fwd), r.leg_yaw(leg))
    L.cone_row("Cones", r.at(2, 30), r.leg_yaw(2))
    L.finish(r, 4, 46)
    L.route = route_path(r, (0, 6), (4, 46 + PAST_FINISH))
    if L.story:
        # The light the intro shows at red, standing where the first light will come on.
        o = traffic_light_obj("IntroLight", along(r.at(0, 59), r.leg_yaw(0), 0, ROAD_W / 2 + 1.0, 0),
                              r.leg_yaw(0) + 180, shown=False, lit="Red")
        L.redlit = L.add(o)
        # Up to the stop line as the light turns red.
        L.intro_car([r.at(0, 39, LANE), r.at(0, 57, LANE)], 6, look_ahead=16)
    L.dress(41 + L.n)


def layout_bends(L):
    """Story level 5: a winding road, with a sign before every bend and a checkpoint chain."""
    r = Route("Road", [0, 0, 0], 0)
    # The first bend is to the right, the one the intro's sign announces.
    r.straight(50).turn("R").straight(36).turn("L").straight(36).turn("L").straight(36).turn("R").straight(50)
    L.build(r)
    start_at(L, r)
    turns = ["R", "L", "L", "R"]
    for i, t in enumerate(turns):
        _, yaw, length = r.legs[i]
        tag, pic = ("roadbndsignL", "sign_bend_left.png") if t == "L" else ("roadbndsignR", "sign_bend_right.png")
        L.zone("BendPrompt%d" % i, tag, r.at(i, length - 22), yaw)
        L.sign("BendSign%d" % i, pic, r.at(i, length - 12), yaw)
        # Cones on the outside of each bend.
        c = r.corners[i]
        L.add(obj("BendCones%d" % i, children=[
            cone("Cone%d" % k, along(c, yaw, ROAD_W / 2 + 1.0 - k * 1.4,
                                     (ROAD_W / 2 + 1.2) * (1 if t == "L" else -1))) for k in range(3)]))
    L.zone("Gravel", "HitRed", r.at(2, 18), r.leg_yaw(2), width=1.4, depth=8, side=ROAD_W / 2 - 0.4,
           paint=[0.55, 0.45, 0.3, 0.8])
    steps = [(0, 25), (1, 18), (2, 10), (3, 18), (4, 12), (4, 30)]
    for i, (leg, fwd) in enumerate(steps):
        L.checkpoint("L5", i, r.at(leg, fwd), r.leg_yaw(leg))
    L.finish(r, 4, 42)
    L.route = route_path(r, (0, 6), (4, 42 + PAST_FINISH))
    if L.story:
        # Round the first bend.
        L.intro_car(lane_path(r, (0, 18), (1, 20)), 7, look_ahead=16)
    L.dress(51 + L.n)


def layout_no_right(L):
    """Story level 6: no right turn at the first junction; straight on, then left."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(60)
    j1 = r.junction_ahead()
    r.straight(60)
    j2 = r.junction_ahead()
    yaw0 = r.leg_yaw(0)
    left = turned(yaw0, "L")
    L.build(r)
    start_at(L, r)
    L.stub("RightArm", j1, turned(yaw0, "R"), 50)
    L.stub("LeftArm", j1, left, 40)
    L.stub("Beyond", j2, yaw0, 30)
    L.stub("Cross2B", j2, turned(yaw0, "R"), 30)
    onward = Route("Onward", along(j2, left, ROAD_W / 2), left)
    onward.straight(70)
    L.build(onward)
    L.zone("NoRightPrompt", "Noright", r.at(0, 32), yaw0)
    L.sign("NoRightSign", "sign_no_right.png", r.at(0, 54), yaw0)
    L.zone("ForbiddenRight", "Enemy", along(j1, turned(yaw0, "R"), 16), turned(yaw0, "R"), depth=4,
           paint=ZONE_RED)
    L.cone_row("Cones", r.at(1, 30), yaw0, side=-CONE_SIDE)
    L.cone_row("Cones2", onward.at(0, 35), left)
    steps = [(r, 0, 20), (r, 1, 15), (r, 1, 45), (onward, 0, 12), (onward, 0, 30), (onward, 0, 48)]
    for i, (rt, leg, fwd) in enumerate(steps):
        L.checkpoint("L6", i, rt.at(leg, fwd), rt.leg_yaw(leg))
    L.finish(onward, 0, 60)
    L.route = route_path(r, (0, 6), (1, 60 - TURN_IN))[:-1] + turn_into(r, 1, onward) + [
        onward.at(0, 60 + PAST_FINISH, LANE)]
    if L.story:
        # Straight on over the junction, not right.
        L.intro_car(lane_path(r, (0, 28), (1, 22)), 6, look_ahead=16)
    L.dress(61 + L.n)


def layout_no_u_turn(L):
    """Story level 7: a divided road with a gap in the middle where a U-turn is forbidden, and
    traffic on the other carriageway that ends the level on contact."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(160).turn("R").straight(60).turn("R").straight(50)
    L.build(r)
    start_at(L, r)
    yaw0 = r.leg_yaw(0)
    back = Route("OtherWay", r.at(0, 160, -(ROAD_W + 3)), (yaw0 + 180) % 360)
    back.straight(160)
    L.build(back)
    # The central reservation, with its gap at 80 m.
    for i, (a, b) in enumerate(((0, 74), (86, 160))):
        L.add(obj("Median%d" % i, position=r.at(0, (a + b) / 2, -(ROAD_W / 2 + 1.5), 0.15), rotation=[0, yaw0, 0],
                  shape="box", size=[3.0, 0.3, b - a], material=mat(WHITE, "pavement.png", [1, (b - a) / 3]),
                  collider={"size": [3.0, 0.3, b - a]}))
    L.zone("NoUTurnPrompt", "nouturn", r.at(0, 55), yaw0)
    L.sign("NoUTurnSign", "sign_no_u_turn.png", r.at(0, 70), yaw0, side=-(ROAD_W / 2 + 1.0))
    L.zone("UTurnGap", "Enemy", r.at(0, 80, -(ROAD_W / 2 + 1.5)), yaw0, width=3.0, depth=12, paint=ZONE_RED)
    cars = []
    for i, fwd in enumerate((20, 45, 70, 100, 130)):
        cars.append(traffic_car("Car%d" % i, back.at(0, fwd, LANE - (i % 2) * 2 * LANE), back.leg_yaw(0),
                                CAR_COLOURS[i % len(CAR_COLOURS)], tag="Enemy"))
    path = L.add(obj("Traffic", children=cars))
    if L.story:
        L.traffic = path
    steps = [(0, 25), (0, 60), (0, 100), (0, 135), (1, 15), (1, 45), (2, 10), (2, 28)]
    for i, (leg, fwd) in enumerate(steps):
        L.checkpoint("L7", i, r.at(leg, fwd), r.leg_yaw(leg))
    L.finish(r, 2, 42)
    L.route = route_path(r, (0, 6), (2, 42 + PAST_FINISH))
    if L.story:
        # On past the gap in the central reservation.
        L.intro_car([r.at(0, 48, LANE), r.at(0, 100, LANE)], 7, look_ahead=20)
    L.dress(71 + L.n)


RING_IN, RING_OUT = 7.0, 16.0


def ring_point(c, yaw0, radius, degrees):
    """A point on a circle round c, `degrees` round from the side the approach along yaw0 comes
    in, growing the way the traffic goes."""
    fx, fz = heading(yaw0)
    rx, rz = right_of(yaw0)
    a = math.radians(degrees)
    return [c[0] - fx * radius * math.cos(a) + rx * radius * math.sin(a), 0,
            c[2] - fz * radius * math.cos(a) + rz * radius * math.sin(a)]


def layout_roundabout(L):
    """Story level 8: a roundabout. Its checkpoints all show from the start, each with an arrow
    beside it, and vanish as the car reaches them; the way out is the far exit."""
    r = Route("Approach", [0, 0, 0], 0)
    r.straight(60)
    L.build(r)
    start_at(L, r)
    yaw0 = r.leg_yaw(0)
    c = along(r.pos, yaw0, RING_OUT)
    L.add(obj("Ring", position=[c[0], ROAD_Y, c[2]], shape="cylinder", size=[2 * RING_OUT, 0.05, 2 * RING_OUT],
              material=mat(WHITE, "asphalt.png", [8, 8])))
    L.add(obj("Island", tag="healthdown", position=[c[0], 0.2, c[2]], shape="cylinder",
              size=[2 * RING_IN, 0.4, 2 * RING_IN], material=mat(WHITE, "grass.png", [3, 3]),
              collider={"size": [RING_IN * 1.4, 1.0, RING_IN * 1.4]}))
    L.add(tree("IslandTree", c[0], c[2], 7))
    L.keepout.append((c[0], c[2], RING_OUT))
    exits = {}
    for name, yaw in (("East", turned(yaw0, "R")), ("North", yaw0), ("West", turned(yaw0, "L"))):
        arm = Route("Arm" + name, along(c, yaw, RING_OUT), yaw)
        arm.straight(60)
        L.build(arm)
        exits[name] = arm
    L.zone("RoundaboutPrompt", "RoundChowk", r.at(0, 25), yaw0)
    L.sign("RoundaboutSign", "sign_roundabout.png", r.at(0, 42), yaw0)
    # Round the ring keeping the island on the left: six checkpoints, the first five with arrows.
    mid = (RING_IN + RING_OUT) / 2
    fx, fz = heading(yaw0)
    rx, rz = right_of(yaw0)
    for i in range(6):
        # Angle round the ring from the entry (behind the centre), growing the way the traffic goes:
        # the car turns right onto the ring, so the island stays on its left.
        a = math.radians(30 + i * 60)
        px, _, pz = ring_point(c, yaw0, mid, 30 + i * 60)
        dx, dz = fx * math.sin(a) + rx * math.cos(a), fz * math.sin(a) + rz * math.cos(a)
        travel = math.degrees(math.atan2(dx, dz)) % 360
        p = [px, 0, pz]
        if L.story:
            first, tags = CHAINS["L8"]
            o = obj("CP%d" % (first + i), tag=tags[i], position=[px, 1.5, pz], rotation=[0, travel, 0],
                    shape="marker", size=[RING_OUT - RING_IN, 3.0, 1.0],
                    material=mat(CP_RING, unlit=True, shadow=False),
                    collider={"size": [RING_OUT - RING_IN, 3.0, 1.0], "trigger": True})
            L.checkpoints[first + i] = L.add(o)
            L.target(p, travel, 0)
            if i < 5:
                L.partner(42 + i, along(p, travel, 3.5), travel)
        else:
            L.checkpoint("L8", i, p, travel)
    L.cone_row("Cones", exits["East"].at(0, 20), exits["East"].leg_yaw(0))
    L.finish(exits["North"], 0, 40)
    # Round the ring past every checkpoint, then on round to the far exit (170 degrees and once
    # more round: the exit's lane lines up with the ring's middle there).
    L.route = ([r.at(0, 6, LANE), r.at(0, 56, LANE)] + [ring_point(c, yaw0, mid, a) for a in range(10, 531, 15)] +
               [exits["North"].at(0, 40 + PAST_FINISH, LANE)])
    L.give_ways = [r.at(0, 57, LANE)]  # the ring's edge, with the car's nose at it
    if L.story:
        # Onto the ring and round it the way the checkpoints go.
        ring = [ring_point(c, yaw0, mid, a) for a in range(10, 140, 15)]
        L.intro_car([r.at(0, 40, LANE), r.at(0, 58, LANE)] + ring, 8, look_ahead=22, cam_up=6)
    L.dress(81 + L.n)


def layout_do_not_enter(L):
    """Story level 9: the road straight on is one-way towards the car; turn left instead."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(60)
    j = r.junction_ahead()
    yaw0 = r.leg_yaw(0)
    L.build(r)
    start_at(L, r)
    L.stub("OneWay", j, yaw0, 60)
    L.stub("RightArm", j, turned(yaw0, "R"), 30)
    left = Route("Onward", along(j, turned(yaw0, "L"), ROAD_W / 2), turned(yaw0, "L"))
    left.straight(60).turn("R").straight(50)
    L.build(left)
    L.zone("DoNotEnterPrompt", "DontEnter", r.at(0, 30), yaw0)
    for i, s in enumerate((-1, 1)):
        L.add(sign("NoEntrySign%d" % i, "sign_do_not_enter.png", along(j, yaw0, ROAD_W / 2 + 1), yaw0,
                   side=s * (ROAD_W / 2 + 1.2)))
    L.zone("OneWayMouth", "RedHitPng", along(j, yaw0, ROAD_W / 2 + 3), yaw0, depth=3)
    L.zone("OneWayInside", "Enemy", along(j, yaw0, ROAD_W / 2 + 14), yaw0, depth=6, paint=ZONE_RED)
    L.add(traffic_car("OneWayCar", along(j, yaw0, 40, LANE), (yaw0 + 180) % 360, CAR_COLOURS[3], tag="Enemy"))
    L.cone_row("Cones", left.at(0, 40), left.leg_yaw(0))
    L.finish(left, 1, 40)
    L.route = (route_path(r, (0, 6), (0, 60 - TURN_IN))[:-1] + turn_into(r, 0, left) +
               route_path(left, (0, TURN_IN), (1, 40 + PAST_FINISH))[1:])
    if L.story:
        # Up to the junction and left, away from the one-way street.
        L.intro_car(lane_path(r, (0, 16), (0, 60)) + bend(r.at(0, 60, LANE), yaw0, left.at(0, 0, LANE), left.leg_yaw(0))
                    + [left.at(0, 25, LANE)], 5.5, look_ahead=20)
    else:
        L.checkpoint("L5", 0, left.at(0, 20), left.leg_yaw(0))
        L.checkpoint("L5", 1, left.at(1, 15), left.leg_yaw(1))
    L.dress(91 + L.n)


def layout_long_route(L):
    """Story level 10: a longer drive through the town: twelve checkpoints, two traffic lights, a
    junction with no left turn, and a parking bay at the end."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(70)
    j1 = r.junction_ahead()
    r.straight(50).turn("R").straight(70)
    j2 = r.junction_ahead()
    r.straight(50).turn("L").straight(60)
    j3 = r.junction_ahead()
    r.straight(60).turn("L").straight(60)
    L.build(r)
    start_at(L, r)
    for i, (j, leg) in enumerate(((j1, 0), (j2, 2))):
        yaw = r.leg_yaw(leg)
        length = r.legs[leg][2]
        L.stub("Cross%dA" % i, j, turned(yaw, "L"), 35)
        L.stub("Cross%dB" % i, j, turned(yaw, "R"), 35)
        L.zone("LightAhead%d" % i, "TLight%d" % (i + 4), r.at(leg, length - 28), yaw)
        L.line("StopLine%d" % i, r.at(leg, length - 0.6), yaw, width=ROAD_W / 2, side=LANE)
        L.traffic_light("Light%d" % (i + 4), r.at(leg, length - 1), yaw, entry=(i + 3) if L.story else None)
    yaw4 = r.leg_yaw(4)
    L.stub("NoLeftArm", j3, turned(yaw4, "L"), 40)
    L.stub("Cross2B", j3, turned(yaw4, "R"), 30)
    L.zone("NoLeftPrompt", "Noleft", r.at(4, 30), yaw4)
    L.sign("NoLeftSign", "sign_no_left.png", r.at(4, 54), yaw4)
    L.zone("ForbiddenLeft", "Enemy", along(j3, turned(yaw4, "L"), 16), turned(yaw4, "L"), depth=4, paint=ZONE_RED)
    L.zone("Stop", "Stop", r.at(1, 20), r.leg_yaw(1), depth=6, paint=[1, 1, 1, 0.18])
    L.line("StopLine2", r.at(1, 23.4), r.leg_yaw(1), width=ROAD_W / 2, side=LANE)
    L.sign("StopSign", "sign_stop.png", r.at(1, 23), r.leg_yaw(1))
    L.cone_row("Cones", r.at(3, 25), r.leg_yaw(3))
    steps = [(0, 20), (0, 45), (1, 35), (2, 15), (2, 40), (3, 15), (3, 40), (4, 15), (5, 20), (5, 45), (6, 10),
             (6, 30)]
    for i, (leg, fwd) in enumerate(steps):
        L.checkpoint("L10", i, r.at(leg, fwd), r.leg_yaw(leg))
    L.zone("Applause", "Clap", r.at(6, 36), r.leg_yaw(6))
    L.parking_bay(r.at(6, 52, ROAD_W / 2 + 1.8), r.leg_yaw(6), detector=True)
    L.route = route_path(r, (0, 6), (6, 32)) + into_bay(r, 6, 52)
    L.dress(101 + L.n)


def layout_free_drive(L):
    """Free drive: a town of three by three blocks, a roundabout where one T junction would be,
    and traffic. Every traffic car touched costs half of the free-drive health."""
    grid = [-66, 0, 66]
    pieces = []
    for gi, x in enumerate(grid):
        for gj, z in enumerate(grid):
            c = [x, 0, z]
            corner_tile = gi != 1 and gj != 1
            if (gi, gj) == TOWN_RING:
                pieces += town_roundabout(L, c, [y for y, (di, dj) in GRID_STEPS.items()
                                                 if 0 <= gi + di < len(grid) and 0 <= gj + dj < len(grid)])
            elif corner_tile:
                # The outer ring's corners: the two roads leave towards the middle of the town.
                out_x = 90 if gi == 0 else 270
                out_z = 0 if gj == 0 else 180
                edges = {out_x, out_z}
                yaw = next(y for y in (0, 90, 180, 270) if {(180 + y) % 360, (90 + y) % 360} == edges)
                pieces.append(corner("Tile%d%d" % (gi, gj), c, yaw))
            else:
                pieces.append(junction("Tile%d%d" % (gi, gj), c))
            L.segments.append((c, c))
    # A straight between two tiles; one that meets the roundabout stops short of it, under its edge.
    def straight(name, a, b, yaw, ends):
        a, b = along(a, yaw, ends[0]), along(b, yaw, -ends[1])
        length = math.hypot(b[0] - a[0], b[2] - a[2])
        pieces.append(road(name, [(a[0] + b[0]) / 2, 0, (a[2] + b[2]) / 2], yaw, length))
    reach = lambda gi, gj: RING_OUT - 0.6 if (gi, gj) == TOWN_RING else ROAD_W / 2
    for gi, x in enumerate(grid):
        for gj in range(2):
            a = [x, 0, grid[gj] + ROAD_W / 2]
            straight("NS%d%d" % (gi, gj), [x, 0, grid[gj]], [x, 0, grid[gj + 1]], 0,
                     (reach(gi, gj), reach(gi, gj + 1)))
            L.segments.append((a, [x, 0, grid[gj + 1] - ROAD_W / 2]))
    for gj, z in enumerate(grid):
        for gi in range(2):
            straight("EW%d%d" % (gj, gi), [grid[gi], 0, z], [grid[gi + 1], 0, z], 90,
                     (reach(gi, gj), reach(gi + 1, gj)))
            L.segments.append(([grid[gi] + ROAD_W / 2, 0, z], [grid[gi + 1] - ROAD_W / 2, 0, z]))
    L.add(obj("Roads", children=pieces))
    L.start = (along([-66, 0, -40], 0, 0, LANE, CAR_Y), 0)
    for i, (p, yaw) in enumerate((([0, 0, -4 - ROAD_W / 2], 0), ([4 + ROAD_W / 2, 0, 0], 270))):
        L.traffic_light("Light%d" % i, along(p, yaw, -1), yaw)
    L.zone("StopZone", "Stop", along([-66, 0, -4 - ROAD_W / 2], 0, -4), 0, depth=6, paint=[1, 1, 1, 0.18])
    L.sign("StopSign", "sign_stop.png", [-66, 0, -4 - ROAD_W / 2 - 1], 0)
    L.cone_row("Cones", [20, 0, 0], 90, side=-CONE_SIDE)
    # A loop of right turns round the south-west blocks, clear of the parked cars, past the stop
    # sign; it ends where it began.
    corners = [([-66, 0, 0], 0), ([0, 0, 0], 90), ([0, 0, -66], 180), ([-66, 0, -66], 270)]
    loop = [along([-66, 0, -40], 0, 0, LANE)]
    for c, yaw in corners:
        out = turned(yaw, "R")
        loop += turn_points(along(c, yaw, -ROAD_W / 2, LANE), yaw, along(c, out, ROAD_W / 2, LANE), out)
    L.route = loop + [loop[0]]
    town_traffic(L, grid)
    L.dress(201, spacing=12)


# The free-drive town's roundabout takes the place of the T junction east of the middle, away
# from the loop the player's route drives.
TOWN_RING = (2, 1)


def town_roundabout(L, c, arms):
    """The roundabout's drawn ring and island at c, as story level 8 draws them, with a
    roundabout sign before the way in of each arm (`arms`: the yaws out along them)."""
    L.keepout.append((c[0], c[2], RING_OUT + 2))
    L.add(tree("RingTree", c[0], c[2], 7))
    for y in arms:  # y: the way out along the arm; its drivers come in along y + 180
        L.line("GiveWayLine%d" % y, along(c, y, RING_OUT + 0.4, -LANE), (y + 180) % 360, width=ROAD_W / 2 - 0.4,
               depth=0.3)
        L.sign("RingSign%d" % y, "sign_roundabout.png", along(c, y, RING_OUT + 18, -LANE), (y + 180) % 360,
               side=ROAD_W / 2 + 1.2 - LANE)
    return [obj("Ring", position=[c[0], ROAD_Y + 0.004, c[2]], shape="cylinder",
                size=[2 * RING_OUT, 0.05, 2 * RING_OUT], material=mat(WHITE, "asphalt.png", [8, 8])),
            obj("Island", tag="healthdown", position=[c[0], 0.2, c[2]], shape="cylinder",
                size=[2 * RING_IN, 0.4, 2 * RING_IN], material=mat(WHITE, "grass.png", [3, 3]),
                collider={"size": [RING_IN * 1.4, 1.0, RING_IN * 1.4]})]


def meet_bend(p0, yaw0, p1, yaw1, n=6):
    """Like bend, for a turn of any angle: the curve's corner is where the two driving lines
    cross."""
    f0, f1 = heading(yaw0), heading(yaw1)
    cross = f0[0] * f1[1] - f0[1] * f1[0]
    dx, dz = p1[0] - p0[0], p1[2] - p0[2]
    t = (dx * f1[1] - dz * f1[0]) / cross
    c = [p0[0] + f0[0] * t, 0, p0[2] + f0[1] * t]
    return [[(1 - u) ** 2 * p0[k] + 2 * u * (1 - u) * c[k] + u * u * p1[k] for k in range(3)]
            for u in (i / n for i in range(1, n + 1))]


RING_MOUTH = 30  # degrees round the ring from an arm's middle to where its way in joins the ring


def ring_lanes(tile, c, ways_in, road_out):
    """The roundabout's lanes: a way in from each arm (a junction's lane, given way by its arm's
    road), the ring cut where the ways in join it and the ways out leave it (with the way, in no
    junction: a car on it never stops to go on), and a way out onto each arm.
    `ways_in` are the driving yaws of the arms' roads in; `road_out(yaw)` names the road out
    along yaw. Lanes as town_graph gives them."""
    mid = (RING_IN + RING_OUT) / 2
    letter = lambda y: "NESW"[y // 90]
    def travel(y, a):  # the driving yaw round the ring at ring_point(c, y, mid, a)
        fx, fz = heading(y)
        rx, rz = right_of(y)
        r = math.radians(a)
        return math.degrees(math.atan2(fx * math.sin(r) + rx * math.cos(r), fz * math.sin(r) + rz * math.cos(r))) % 360
    angle = lambda p: math.degrees(math.atan2(p[2] - c[2], p[0] - c[0]))
    # Which way round the traffic goes, as angles about c grow or shrink.
    sense = 1 if (angle(ring_point(c, 0, mid, 10)) - angle(ring_point(c, 0, mid, 0))) % 360 < 180 else -1
    cuts = []  # (angle, kind, yaw in)
    for y in ways_in:
        cuts += [(angle(ring_point(c, y, mid, -RING_MOUTH)), "Out", y), (angle(ring_point(c, y, mid, RING_MOUTH)), "In", y)]
    cuts.sort(key=lambda k: (sense * k[0]) % 360)
    # A piece of the ring is named by where it ends: the way in joining it there (by that way's
    # driving yaw) or the way out leaving it.
    arc_to = lambda kind, y: "Ring%sTo%s%s" % (tile, kind, letter(y if kind == "In" else (y + 180) % 360))
    out = []
    for i, (a0, kind0, y0) in enumerate(cuts):
        a1, kind1, y1 = cuts[(i + 1) % len(cuts)]
        sweep = (sense * (a1 - a0)) % 360
        n = max(2, int(math.ceil(sweep / 10)))
        pts = [[c[0] + mid * math.cos(math.radians(a0 + sense * sweep * k / n)), 0,
                c[2] + mid * math.sin(math.radians(a0 + sense * sweep * k / n))] for k in range(n + 1)]
        nexts = [arc_to(*cuts[(i + 2) % len(cuts)][1:])]
        if kind1 == "Out":
            nexts.append("Ring%sOut%s" % (tile, letter((y1 + 180) % 360)))
        out.append((arc_to(kind1, y1), pts, nexts, "priority", None, ""))  # the ring has the way
    for y in ways_in:
        p0 = along(c, y, -(RING_OUT + TURN_IN), LANE)
        join = ring_point(c, y, mid, RING_MOUTH)
        nxt = cuts[(cuts.index((angle(join), "In", y)) + 1) % len(cuts)]
        out.append(("Ring%sIn%s" % (tile, letter(y)), [p0] + meet_bend(p0, y, join, travel(y, RING_MOUTH)),
                    [arc_to(nxt[1], nxt[2])], "", None, "Tile" + tile))
        leave = ring_point(c, y, mid, -RING_MOUTH)
        back = (y + 180) % 360
        out.append(("Ring%sOut%s" % (tile, letter(back)),
                    [leave] + meet_bend(leave, travel(y, -RING_MOUTH), along(c, y, -(RING_OUT + TURN_IN), -LANE), back),
                    [road_out(back)], "", None, ""))
    return out


# ---- the town's road graph and its traffic ----
GRID_STEPS = {0: (0, 1), 180: (0, -1), 90: (1, 0), 270: (-1, 0)}  # driving yaw: tile step
TRAFFIC_CARS = 20  # the pool the traffic draws on; the setting says how many of them drive
TILE_HALF = ROAD_W / 2


def road_pieces(objects):
    """Every drawn road piece under `objects` (straights, corner tiles, junction squares): centre,
    yaw and half sizes across and along, on the ground plane; and, apart, the round ones (a
    roundabout's ring, and the islands that are not road): centre and radius."""
    out, rings, islands = [], [], []
    for o in objects:
        texture = o.get("material", {}).get("texture")
        if o.get("shape") in ("road", "road-corner") or (o.get("shape") == "plane" and texture == "asphalt.png"):
            yaw = (o.get("rotation") or [0, 0, 0])[1]
            out.append((o["position"], yaw, o["size"][0] / 2, o["size"][2] / 2))
        elif o.get("shape") == "cylinder" and texture in ("asphalt.png", "grass.png"):
            (rings if texture == "asphalt.png" else islands).append((o["position"], o["size"][0] / 2))
        more = road_pieces(o.get("children") or [])
        out += more[0]
        rings += more[1]
        islands += more[2]
    return out, rings, islands


def on_road(pieces, p, margin):
    """Whether the ground `margin` metres round p (the point and four about it) is all road."""
    boxes, rings, islands = pieces
    def on_a_piece(x, z):
        if any(math.hypot(x - c[0], z - c[2]) < r for c, r in islands):
            return False
        if any(math.hypot(x - c[0], z - c[2]) <= r + 0.01 for c, r in rings):
            return True
        for c, yaw, half_w, half_l in boxes:
            fx, fz = heading(yaw)
            rx, rz = right_of(yaw)
            dx, dz = x - c[0], z - c[2]
            if abs(dx * rx + dz * rz) <= half_w + 0.01 and abs(dx * fx + dz * fz) <= half_l + 0.01:
                return True
        return False
    return all(on_a_piece(p[0] + dx, p[2] + dz) for dx, dz in ((0, 0), (margin, 0), (-margin, 0), (0, margin),
                                                                (0, -margin)))


def lane_points_off_road(objects, lanes, step=0.5, margin=1.0):
    """The points of the lanes, sampled every `step` metres, that lie off every drawn road piece
    (a car in the lane's middle keeps `margin` metres of road to either side)."""
    pieces = road_pieces(objects)
    off = []
    for name, pts in lanes:
        for a, b in zip(pts, pts[1:]):
            n = max(1, int(math.hypot(b[0] - a[0], b[2] - a[2]) / step))
            for i in range(n + 1):
                q = [a[0] + (b[0] - a[0]) * i / n, 0, a[2] + (b[2] - a[2]) * i / n]
                if not on_road(pieces, q, margin):
                    off.append((name, r3(q)))
    return off


def town_graph(grid, lights, stops, ring=None):
    """The lanes of a grid of tiles joined by straights: each straight has a lane each way, each
    tile a lane for every way through it (no U-turns). A lane ends where the next begins, 3 m
    short of a tile (TURN_IN), so that turns are wide enough for the steering lock.

    Returns (name, points, next names, control, light, junction) per lane. The control is what a
    lane's end asks of a car entering the tile: "light" (the light facing it), "stop" (a stop
    sign), "giveway" (the stem of a T, or an unlit way into a lit junction, or the way onto
    the roundabout), "priority", or "" where the tile is a plain corner. `lights` and `stops` are
    (point, driving yaw) of each light and stop sign; `ring` is the (gi, gj) of the tile that is a
    roundabout (see ring_lanes)."""
    n = len(grid)
    centre = lambda gi, gj: [grid[gi], 0, grid[gj]]
    steps = GRID_STEPS
    exits = lambda gi, gj: [y for y, (di, dj) in steps.items() if 0 <= gi + di < n and 0 <= gj + dj < n]
    name_of = lambda gi, gj, yaw: "Road%d%d%s" % (gi, gj, "NESW"[yaw // 90])
    half = lambda gi, gj: RING_OUT if (gi, gj) == ring else TILE_HALF
    lanes = {}
    for gi in range(n):
        for gj in range(n):
            for yaw in exits(gi, gj):
                di, dj = steps[yaw]
                a = along(centre(gi, gj), yaw, half(gi, gj) + TURN_IN, LANE)
                b = along(centre(gi + di, gj + dj), yaw, -half(gi + di, gj + dj) - TURN_IN, LANE)
                lanes[name_of(gi, gj, yaw)] = {"points": [a, b], "to": (gi + di, gj + dj), "yaw": yaw}
    out = []
    if ring:
        ways_in = [(y + 180) % 360 for y in exits(*ring)]
        out += ring_lanes("%d%d" % ring, centre(*ring), ways_in, lambda yaw: name_of(ring[0], ring[1], yaw))
    for name, lane in sorted(lanes.items()):
        ti, tj = lane["to"]
        yaw_in = lane["yaw"]
        if (ti, tj) == ring:
            out.append((name, lane["points"], ["Ring%d%dIn%s" % (ti, tj, "NESW"[yaw_in // 90])], "giveway", None, ""))
            continue
        ways = [y for y in exits(ti, tj) if y != (yaw_in + 180) % 360]
        edge = along(centre(ti, tj), yaw_in, -TILE_HALF)
        near = lambda marks: any(y == yaw_in and math.hypot(p[0] - edge[0], p[2] - edge[2]) < 16 for p, y in marks)
        lit = [p for p, y in lights if y == yaw_in and math.hypot(p[0] - edge[0], p[2] - edge[2]) < 8]
        if len(ways) == 1:
            control = ""
        elif lit:
            control = "light"
        elif near(stops):
            control = "stop"
        elif len(ways) == 2 and (yaw_in not in ways):
            control = "giveway"  # the stem of a T meets the through road
        elif any(near([(q, y)]) for q, y in lights):
            control = "giveway"
        else:
            lit_here = any(math.hypot(q[0] - grid[ti], q[2] - grid[tj]) < 12 for q, _ in lights)
            control = "giveway" if lit_here else "priority"
        nexts = []
        for yaw_out in ways:
            to = name_of(ti, tj, yaw_out)
            p0 = along(edge, yaw_in, 0, LANE)
            p1 = along(centre(ti, tj), yaw_out, TILE_HALF, LANE)
            pts = [along(p0, yaw_in, -TURN_IN)] + ([along(p1, yaw_out, TURN_IN)] if yaw_out == yaw_in else
                                                     bend(along(p0, yaw_in, -TURN_IN), yaw_in,
                                                          along(p1, yaw_out, TURN_IN), yaw_out))
            via = "Tile%d%d%s%s" % (ti, tj, "NESW"[yaw_in // 90], "NESW"[yaw_out // 90])
            out.append((via, pts, [to], "", None, "Tile%d%d" % (ti, tj) if len(ways) > 1 else ""))
            nexts.append(via)
        out.append((name, lane["points"], nexts, control, lit[0] if lit else None, ""))
    return out


def traffic_pool(count):
    """Cars for the traffic to drive: the player's car's body, wheels and tuning in the traffic's
    colours, each with the trigger that costs the player health on contact. They start hidden; the
    traffic places and shows them."""
    cars = []
    for i in range(count):
        c = player_car("Car%d" % i, [0, CAR_REST_Y, 0], 0, tag="Car", scripts=[{"type": "TrafficCar", "fields": {}}],
                       extra_children=[obj("Touch", tag="Car", collider={"size": [2.4, 1.6, 4.8], "trigger": True})])
        c["shown"] = False
        c["material"] = mat(CAR_COLOURS[i % len(CAR_COLOURS)])
        cars.append(c)
    return obj("Traffic", children=cars)


def town_traffic(L, grid):
    """Free drive's traffic: the road graph of its town, give-way signs where the graph gives way
    without a sign of its own, the cars and their driver."""
    def facing(o):  # the yaw a driver faces a light or sign along
        return (o["rotation"][1] + 180) % 360
    lights = [(o["position"], facing(o)) for o in L.objects if o.get("shape") == "traffic-light"]
    stops = [(o["position"], facing(o)) for o in L.objects if o.get("material", {}).get("texture") == "sign_stop.png"]
    lanes = town_graph(grid, lights, stops, TOWN_RING)
    for name, pts, _, control, _, _ in lanes:
        if control == "giveway":
            L.sign("GiveWay" + name, "sign_yield.png", pts[-1], heading_yaw(pts[0], pts[-1]))
    off = lane_points_off_road(L.objects, [(name, pts) for name, pts, *_ in lanes])
    assert not off, "lanes off the road: %s" % off[:5]
    graph = L.path("RoadGraph")
    kids = []
    for name, pts, nexts, control, light, junction in lanes:
        fields = {"next": [graph + "/" + x for x in nexts], "control": control, "junction": junction}
        if light:
            fields["light"] = next(L.path(o["name"]) for o in L.objects
                                   if o.get("shape") == "traffic-light" and o["position"] == light)
        kids.append(obj(name, scripts=[{"type": "RoadLane", "fields": fields}],
                        children=[obj("P%d" % i, position=[x, ROAD_Y, z]) for i, (x, _, z) in enumerate(pts)]))
    L.add(obj("RoadGraph", children=kids))
    traffic = L.add(traffic_pool(TRAFFIC_CARS))
    L.add(obj("TrafficDriver", scripts=[{"type": "Traffic", "fields": {
        "Graph": graph, "Cars": [traffic + "/Car%d" % i for i in range(TRAFFIC_CARS)], "Player": "PlayerCar"}}]))


def heading_yaw(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))) % 360


LAYOUTS = [layout_lanes, layout_stop, layout_yield, layout_lights, layout_bends, layout_no_right,
           layout_no_u_turn, layout_roundabout, layout_do_not_enter, layout_long_route]


def build_levels():
    levels = []
    for n in range(21):
        L = Level(n)
        (layout_free_drive if n == 20 else LAYOUTS[n % 10])(L)
        # The route as points on the road, for the autopilot and the way-finding.
        L.add(obj("Route", children=[obj("P%d" % i, position=[x, ROAD_Y, z]) for i, (x, _, z) in enumerate(L.route)] +
                  [obj("GiveWay%d" % i, position=[x, ROAD_Y, z]) for i, (x, _, z) in enumerate(L.give_ways)]))
        if n == 20:
            # Free drive never completes: its end references are spare, hidden objects.
            L.get = L.start
            L.end_idle = L.add(obj("SpareIdle", shown=False))
            L.end_anim = L.add(obj("SpareCheer", shown=False))
            L.particles = L.add(obj("SpareConfetti", shown=False))
            L.arrow = L.add(obj("SpareArrow", shown=False))
        # The end comes last, named so: the way back never puts the car over a finish line.
        targets = [("T%d" % i, t) for i, t in enumerate(L.targets)] + [("End", L.end_target)] * bool(L.end_target)
        L.add(obj("Targets", children=[obj(name, position=[p[0], p[1], p[2]], rotation=[0, yaw, 0])
                                       for name, (p, yaw) in targets]))
        # The markers that look after themselves know each other (a list no script reads).
        for o in L.objects:
            for s in o.get("scripts", []):
                if s["type"] in ("Checkpoint", "Checkpoint1"):
                    s["fields"]["checkpoints"] = list(L.markers)
        levels.append(L)
    return levels


# ---- the screens over the driving view ----
RADAR_SIZE = 150  # reference pixels


def hud():
    kids = [
        # A display, not a control: the pointer and the focus pass it by.
        obj("Healthbar", slider={"rect": rect((0, 1), (24, -24), (320, 30)), "min": 0, "max": 100, "value": 100,
                                 "pointer": "ignore"},
            scripts=[{"type": "Healthbar", "fields": {
                "slider": "HUD/Healthbar",
                "gradient": [{"at": 0, "colour": [0.85, 0.1, 0.1]}, {"at": 0.5, "colour": [0.95, 0.8, 0.1]},
                             {"at": 1, "colour": [0.15, 0.8, 0.25]}],
                "fill": "HUD/Healthbar/Fill"}}],
            children=[ui_image("Fill", None, rect((0.5, 0.5), (0, 0), (316, 26)), colour=[0.15, 0.8, 0.25],
                               fill=1, fill_mode="horizontal")]),
        ui_image("Healthbar2", None, rect((0, 1), (24, -24), (320, 30)), shown=False, colour=[0.15, 0.8, 0.25],
                 fill=1, fill_mode="horizontal", keep_clear=True,
                 # Beside the bar: below it stand the control-scheme buttons.
                 children=[ui_text("Label", "FREE DRIVE", rect((1, 0.5), (12, 0), (160, 30), pivot=(0, 0.5)), 22,
                                   [0.1, 0.12, 0.2])]),
    ]
    kids[1]["image"]["keepClear"] = True  # the free drive's bar: no house tip stands over it
    # Readouts on the right, under the top-right corner's pause button and left of it: the speed,
    # and a heading-up radar with the car at its centre and the next checkpoint (or the finish) as
    # a dot, held on the radar's edge when it lies further than the radar reaches. The radar comes
    # with the car (not with an intro's): the car's guidance shows it.
    speed = ui_image("Speedometer", "panel.png", rect((1, 1), (-116, -24), (170, 76)), children=[
        ui_text("Value", "0 km/h", rect((0.5, 0.5), (0, 0), (160, 60)), 34, [0.1, 0.12, 0.2])])
    # In the stored units from the first frame, the intro's too.
    speed["children"][0]["scripts"] = [{"type": "SpeedReadout"}]
    speed["image"]["keepClear"] = True
    radar = ui_image("Radar", None, rect((1, 1), (-24, -116), (RADAR_SIZE, RADAR_SIZE)), shown=False,
                     colour=[0.05, 0.08, 0.15, 0.55],
                     children=[ui_image("Car", None, rect((0.5, 0.5), (0, 0), (10, 16)), colour=[1, 1, 1, 0.95]),
                               ui_image("Target", None, rect((0.5, 0.5), (0, 0), (16, 16)),
                                        colour=[0.2, 0.9, 1.0, 1])])
    radar["image"]["keepClear"] = True
    kids += [speed, radar]
    for i in range(len(LESSONS)):
        kids.append(level_badge(i + 1))
    return obj("HUD", canvas={"mode": "overlay", "order": 1}, children=kids)


BADGE = (240, 76)  # the HUD's badge, drawn from a 256x128 picture
# The plate on the badge's picture that its words go on (tools/make_images.py), in its pixels.
BADGE_PLATE = (118, 18, 238, 102)


def level_badge(n):
    """Level n's badge at the top of the HUD: its picture (the lesson's sign and a plate) and
    "LEVEL n" on the plate, in the player's language, shrunk or wrapped to stay on it."""
    sx, sy = BADGE[0] / 256, BADGE[1] / 128
    x0, y0, x1, y1 = BADGE_PLATE
    margin = 4  # in the HUD's pixels, all round
    centre = ((x0 + x1) / 2 * sx, (y0 + y1) / 2 * sy)
    size = (round((x1 - x0) * sx - 2 * margin), round((y1 - y0) * sy - 2 * margin))
    words = ui_text("Text", "LEVEL %d" % n, rect((0, 1), (round(centre[0], 1), -round(centre[1], 1)), size,
                                                 pivot=(0.5, 0.5)), 26, [1, 1, 1, 1])
    return ui_image("LevelImage%d" % n, "level_%d.png" % n, rect((0.5, 1), (0, -14), BADGE), shown=False,
                    children=[words])


def drive_canvas():
    # The controller's ControllerButtons is the whole canvas, so that hiding it (until the engine
    # runs, while paused, on failure and at completion) takes the pedals, arrows and wheel away
    # with the buttons.
    buttons = [
        # Escape or the gamepad's Start pauses the drive.
        switch_button("DriveCanvas/ControllerButtons/Pause", rect((1, 1), (-24, -24), (76, 76)), ["DriveCanvas"],
                      ["PauseScreen/PausePanel"], "gameplay1.pause", "icon_pause.png", cancel=True),
        # The brake the stop and give-way rules ask for; Space and the gamepad's B and X, the keys
        # that brake the car, press it too (the shortcut "brake").
        ui_button("Brake", rect((1, 0), (-40, 250), (170, 72)), "Player1.BreakDown", target="PlayerCar",
                  label="BRAKE", colour=[0.9, 0.2, 0.15, 1], shortcut="brake"),
        # Offered when the car has been off the road or stuck for a while; R or the gamepad's Y
        # press it too (the shortcut "road"). Where START ENGINE stood, which is gone by then.
        ui_button("BackToRoad", rect((0.5, 0), (0, 140), (360, 76)), "RoadGuide.BackToRoad", target="PlayerCar",
                  label="BACK TO THE ROAD", picture="button.png", shown=False, shortcut="road"),
        obj("Schemes", children=[
            ui_button("Touch", rect((0, 1), (24, -66), (100, 40)), "gameplay1.Touch", label="TOUCH"),
            ui_button("Steering", rect((0, 1), (132, -66), (100, 40)), "gameplay1.Steering", label="WHEEL"),
            ui_button("Tilt", rect((0, 1), (240, -66), (100, 40)), "gameplay1.tilt", label="TILT"),
        ]),
    ]
    return obj("DriveCanvas", canvas={"mode": "overlay", "order": 0}, driveControls={},
               children=[obj("ControllerButtons", children=buttons)])


def pause_screen():
    """Over the drive and its panels while paused (under the end screen): Resume first, so it
    has the focus, and it is the cancel button, so Escape or Start again resumes."""
    return obj("PauseScreen", canvas={"mode": "overlay", "order": 4}, children=[modal("PausePanel", [
        ui_text("Title", "Paused", rect((0.5, 1), (0, -24), (400, 60), pivot=(0.5, 1)), 44, [0.1, 0.1, 0.15]),
        # Resume gives the drive its controls back (not an intro's or a card's).
        switch_button("PauseScreen/PausePanel/Resume", rect((0.5, 0.5), (0, 30), (300, 76)),
                      ["PauseScreen/PausePanel"], [], "gameplay1.Resume", "button.png", cancel=True,
                      label="RESUME"),
        ui_button("Restart", rect((0.5, 0), (-75, 34), (90, 90)), "gameplay1.Rstart", picture="icon_restart.png"),
        ui_button("Home", rect((0.5, 0), (75, 34), (90, 90)), "gameplay1.Home", picture="icon_home.png"),
    ], (460, 400))])


def prompts():
    kids = [ui_image(name, pic, rect(anchor, off, (size, size)), shown=False) for name, pic, anchor, off, size in PROMPTS]
    return obj("Prompts", canvas={"mode": "overlay", "order": 2}, children=kids)


def panel(name, title, body, buttons, size=(660, 330), extra=(), alpha=0.55):
    """A titled modal panel, hidden until a script shows it."""
    kids = [ui_text("Title", title, rect((0.5, 1), (0, -24), (600, 50), pivot=(0.5, 1)), 40, [0.1, 0.1, 0.15])]
    if body:
        kids.append(ui_text("Body", body, rect((0.5, 0.5), (0, 20), (580, 140)), 28, [0.15, 0.15, 0.2]))
    return modal(name, kids + list(extra) + buttons, size, alpha)


def panels():
    layer = []
    layer += lesson_cards()
    layer.append(ui_button("EngineButton", rect((0.5, 0), (0, 140), (280, 80)), "gameplay1.EngineStart",
                           label="START ENGINE", picture="button.png", shown=False))
    # Over the intro and the card: SKIP (focused during an animated intro, so Enter or A skips
    # it) brings the card at once; the pause, where the drive's stands (also Escape, Start),
    # freezes the intro under the pause panel. Both go with the layer at START ENGINE. The arrow
    # keys pass over the pause, as over the drive's: Up held to pull away keeps START ENGINE focused.
    layer.append(ui_button("Skip", rect((1, 0), (-24, 92), (150, 70)), "gameplay1.SkipIntro", label="SKIP",
                           picture="button.png", shown=False))
    layer.append(switch_button("Panels/EngineLayer/Pause", rect((1, 1), (-24, -24), (76, 76)), [],
                               ["PauseScreen/PausePanel"], "gameplay1.pause", "icon_pause.png", cancel=True,
                               focus=False))
    kids = [
        # EnginePanel[0]: the instruction panels and the engine button. Starting the engine hides
        # the whole layer, so the panel on screen goes with it.
        obj("EngineLayer", children=layer),
        # EnginePanel[1]: the few seconds' note after the engine starts.
        # Under the voice prompts' caption line, clear of it.
        ui_image("EngineOn", "panel.png", rect((0.5, 1), (0, -200), (420, 80)), shown=False, children=[
            ui_text("Note", "Engine on. Drive safely!", rect((0.5, 0.5), (0, 0), (400, 60)), 30)]),
        ui_image("ParkingPanel", "panel.png", rect((0.5, 1), (0, -200), (420, 80)), shown=False, children=[
            ui_text("Note", "Hold still... parking", rect((0.5, 0.5), (0, 0), (400, 60)), 30)]),
    ]
    return obj("Panels", canvas={"mode": "overlay", "order": 3}, children=kids)


COMPLETE_BOX = (660, 460)  # the completion panel's box: stars, grade, report and buttons


def end_screen():
    stars = [ui_image("Star%d" % i, "star.png", rect((0.5, 0.5), ((i - 1) * 130, 30 + (20 if i == 1 else 0)),
                                                     (110, 110)), shown=False) for i in range(3)]
    # The glow behind the completion panel's box, over its backdrop.
    sunshine = ui_image("SunShine", "star.png", rect((0.5, 0.5), (0, 40), (760, 760)), shown=False,
                        colour=[1, 0.9, 0.35, 0.45])
    # Grade: the run's grade under the stars, from its faults, written as the panel comes.
    grade = ui_text("Grade", "", rect((0.5, 0.5), (0, -47), (600, 40)), 28, [0.1, 0.3, 0.55, 1])
    complete = panel("Completepanel", "LEVEL COMPLETE", None, [
        ui_button("Next", rect((0.5, 0), (150, 28), (130, 70)), "gameplay1.Next", picture="icon_next.png"),
        ui_button("Restart", rect((0.5, 0), (0, 28), (130, 70)), "gameplay1.Rstart", picture="icon_restart.png"),
        ui_button("Home", rect((0.5, 0), (-150, 28), (130, 70)), "gameplay1.Home", picture="icon_home.png"),
    ], size=COMPLETE_BOX, extra=[obj("Stars", children=stars), grade], alpha=0.3)
    complete["children"].insert(1, sunshine)
    # Reason: what the level failed for, written by the failure sequence; the advice under it.
    failed = panel("Failpanel", "LEVEL FAILED", "Mind the rules of the road and try again.", [
        ui_button("Restart", rect((0.5, 0), (90, 28), (150, 70)), "gameplay1.Rstart", picture="icon_restart.png"),
        ui_button("Home", rect((0.5, 0), (-90, 28), (150, 70)), "gameplay1.Home", picture="icon_home.png"),
    ], extra=[ui_text("Reason", "", rect((0.5, 0.5), (0, 52), (600, 56)), 30, [0.65, 0.1, 0.05, 1])])
    advice = next(c for c in failed["children"] if c["name"] == "Body")
    advice["text"].update(rect=rect((0.5, 0.5), (0, -18), (580, 70)), size=24)
    return obj("EndScreen", canvas={"mode": "overlay", "order": 5}, children=[complete, failed])


def gameplay():
    levels = build_levels()
    objs = [ground()]
    objs.append(obj("Levels", children=[obj("Level%d" % L.n, shown=False, children=L.objects) for L in levels]))
    spawns = []
    for L in levels:
        (sp, sy), (gp, gy) = L.start, L.get
        spawns.append(obj("Start%d" % L.n, position=[sp[0], CAR_REST_Y, sp[2]], rotation=[0, sy, 0]))
        spawns.append(obj("Get%d" % L.n, position=[gp[0], CAR_REST_Y, gp[2]], rotation=[0, gy, 0]))
    objs.append(obj("Spawns", children=spawns))
    objs.append(obj("Spare", children=[obj("Checkpoint%d" % i, shown=False, shape="marker", size=[0.5, 0.5, 0.5],
                                           material=mat(CP_RING, unlit=True, shadow=False)) for i in range(10)]))

    sounds = [obj(field, sound={"clip": clip, "volume": 1.0}) for field, clip in SOUNDS]
    caption_voices(sounds)
    sounds.append(obj("Ambience", tag="Sound1", sound={"clip": AMBIENCE_CLIP, "volume": 0.15, "loop": True,
                                                       "playOnStart": True}))
    objs.append(obj("Sounds", children=sounds))

    sp, sy = levels[0].start
    car_cams = [
        # Shown by the completion: first the view of the parked car, then the one under the panel.
        obj("CompleteParkingcam", shown=False, position=[6, 3, 7], rotation=look_rotation([6, 3, 7], [0, 0.6, 0]),
            camera={"fov": 50, "near": 0.1, "far": 600, "priority": 20}),
        obj("CanvasCam", shown=False, position=[-4, 2.2, 8], rotation=look_rotation([-4, 2.2, 8], [0, 0.8, 0]),
            camera={"fov": 50, "near": 0.1, "far": 600, "priority": 20}),
    ]
    objs.append(player_car("PlayerCar", [sp[0], CAR_REST_Y, sp[2]], sy, tag="Player", scripts=[
        {"type": "Player1", "fields": {"game": "Controller", "healthbar": "HUD/Healthbar", "maxhealth": 100}},
        {"type": "FreeMode", "fields": {"FailPanel": "EndScreen/Failpanel", "helthImage": "HUD/Healthbar2",
                                        "ControllerButtons": "DriveCanvas"}},
        {"type": "RoadGuide", "fields": {
            "game": "Controller", "Routes": ["Levels/Level%d/Targets" % L.n for L in levels],
            "Speedometer": "HUD/Speedometer/Value", "Radar": "HUD/Radar", "RadarTarget": "HUD/Radar/Target",
            "radarPixelsPerMetre": round((RADAR_SIZE / 2 - 10) / 60.0, 3), "BackToRoad": "DriveCanvas/ControllerButtons/BackToRoad"}},
    ], extra_children=car_cams))
    objs.append(drive_cam("DriveCam", "PlayerCar"))
    objs += [drive_canvas(), hud(), prompts(), panels(), pause_screen(), end_screen(), captions()]

    by = lambda attr: [getattr(L, attr) for L in levels]
    checkpoints = ["Spare/Checkpoint%d" % i for i in range(10)]
    chain = {}
    for L in levels:
        chain.update(L.checkpoints)
    checkpoints += [chain[i] for i in range(10, 59)]
    lights = {}
    for L in levels:
        lights.update(L.lights)
    story = levels[:10]
    fields = {
        "Levels": ["Levels/Level%d" % n for n in range(21)],
        "Start_pos": ["Spawns/Start%d" % n for n in range(21)],
        "Get_pos": ["Spawns/Get%d" % n for n in range(21)],
        "Instructionpanels": ["Panels/EngineLayer/Instruction%d" % (i + 1) for i in range(10)],
        "ParkingArrow": by("arrow"),
        "Checkpoints": checkpoints,
        "TrafficLights": [lights[i] for i in range(5)],
        "EnginePanel": ["Panels/EngineLayer", "Panels/EngineOn"],
        "LvlImg": ["HUD/LevelImage%d" % (i + 1) for i in range(10)],
        "CanvasStars": ["EndScreen/Completepanel/Stars/Star%d" % i for i in range(3)],
        "Particles": by("particles"),
        "AnimCars": [L.anim_car for L in story[:9]],
        "EndIdleChr": by("end_idle"),
        "EndAnimChr": by("end_anim"),
        "Traffic": [story[6].traffic],
        "Parking": [b for L in levels for b in L.bays],
        "Animchr": [L.anim_car for L in story[:9]],
        "DriveCanvas": "DriveCanvas",
        "PlayerCar": "PlayerCar",
        "Completepanel": "EndScreen/Completepanel",
        "Failpanel": "EndScreen/Failpanel",
        "DriveCam": "DriveCam",
        "ControllerButtons": "DriveCanvas",
        "CompleteParkingcam": "PlayerCar/CompleteParkingcam",
        "CanvasCam": "PlayerCar/CanvasCam",
        "SunShine": "EndScreen/Completepanel/SunShine",
        "EngineButton": "Panels/EngineLayer/EngineButton",
        "SkipButton": "Panels/EngineLayer/Skip",
        "Healthbar": "HUD/Healthbar",
        "RedLitL4": story[3].redlit,
        "Healthbar2": "HUD/Healthbar2",
    }
    for name, *_ in PROMPTS:
        fields[name] = "Prompts/" + name
    for name, _ in SOUNDS:
        fields[name] = "Sounds/" + name
    fields.update(lesson_fields())
    for k, v in fields.items():
        assert v is not None and (not isinstance(v, list) or None not in v), k
    objs.insert(1, obj("Controller", scripts=[{"type": "gameplay1", "fields": fields}]))
    report_pieces(objs)
    return {"scene": "Kovel gamePlay 1",
            "about": "The driving scene of every level. Levels/LevelN is level number N (0-9 story levels, "
                     "10-19 the second series on the same roads, 20 free drive); only the running one is shown.",
            "environment": environment(), "objects": objs}

# ---- lessons: what each level teaches, said while its intro runs and on its card ----
# One row per level number 0..19: the caption under the intro, the rule the card sums up, and
# for the second series (10..19) what is new against the story level on the same road.
LESSONS = [
    ("Watch: the car strays onto the wrong side, is warned, and moves back.",
     "Rule: a dashed centre line may be crossed only to pass when the way is clear; a double line never."),
    ("Watch: stop fully inside the zone, then wait for GO.",
     "Rule: at a STOP sign, halt completely at the line, even when the road looks clear."),
    ("Watch: slow down and stop at the give-way line before the main road.",
     "Rule: at a give-way line, traffic on the main road goes first."),
    ("Watch: the light turns red, and the car stops at the stop line.",
     "Rule: red (top lamp) stop at the line; amber (middle) stop if you safely can; go on green (bottom)."),
    ("Watch: slow down before the bend and keep to your lane round it.",
     "Rule: brake before a bend, not in it, and stay right of the centre line."),
    ("Watch: no right turn at this junction, so the car goes straight on.",
     "Rule: a turn arrow struck through in a red ring forbids that turn."),
    ("Watch: no U-turn through the gap; the car keeps going on its own side.",
     "Rule: never turn back where the no-U-turn sign stands; the other side carries oncoming traffic."),
    ("Watch: give way at the ring, then go round it the way the traffic flows.",
     "Rule: give way to traffic already on the roundabout, and leave by your exit."),
    ("Watch: the street ahead is one-way against you, so the car turns left.",
     "Rule: never drive past a no-entry sign: the street beyond is one-way towards you."),
    ("Watch: a long drive with a STOP sign, lights and a no-left-turn junction.",
     "Rule: every sign still counts on a long drive; park inside the bay's lines."),
]
SECOND_SERIES = [
    "New: the road of level 1, now with three checkpoints to collect on the way.",
    "New: the stop lines of level 2, now with a checkpoint after each junction.",
    "New: the give-way junction of level 3, with a checkpoint on the main road before the bay.",
    "New: the lights of level 4 are running from the start: you may arrive on any colour.",
    "New: the bends of level 5 in a new town, with no drive shown first: read each bend's sign.",
    "New: the junctions of level 6 in a new town: the no-right-turn sign still counts.",
    "New: the divided road of level 7 with no drive shown first: the checkpoints lead the way.",
    "New: the roundabout of level 8 without arrows on the ring: find the way by the checkpoints.",
    "New: the streets of level 9, with checkpoints after the turn.",
    "New: the long drive of level 10, with every light running from the start.",
]
LESSONS += [("Level %d drives the road of level %d again: read what is new, then START ENGINE." % (k + 11, k + 1),
             LESSONS[k][1]) for k in range(len(SECOND_SERIES))]
CAPTION_BAR = [0.05, 0.07, 0.12, 0.8]
FAULT_NOTE_BAR = [0.35, 0.04, 0.04, 0.82]  # the fault note: a dark red bar
HINT_COLOUR = [0.55, 0.2, 0.02, 1]


def lesson_cards():
    """Instruction1..20 in the engine layer: a story level's card is a modal with START ENGINE; a
    second-series card stands over the engine button, which starts that level."""
    cards = []
    for i, text in enumerate(INSTRUCTIONS):
        hint = ui_text("Hint", LESSONS[i][1], rect((0.5, 0), (0, 140), (620, 70), pivot=(0.5, 0.5)), 22, HINT_COLOUR)
        cards.append(panel("Instruction%d" % (i + 1), "LEVEL %d" % (i + 1), text, [
            ui_button("Ok", rect((0.5, 0), (0, 26), (260, 70)), "gameplay1.EngineStart", label="START ENGINE",
                      picture="button.png")], size=(700, 400), extra=[hint], alpha=0.35))
        body = cards[-1]["children"][3]  # after the backdrop, the box and the title
        body["text"]["rect"]["offset"] = [0, 50]
    for k, new in enumerate(SECOND_SERIES):
        n = 11 + k
        cards.append(ui_image("Instruction%d" % n, "panel.png", rect((0.5, 0.5), (0, 80), (700, 250)), shown=False,
                              children=[
                                  ui_text("Title", "LEVEL %d" % n, rect((0.5, 1), (0, -18), (600, 50), pivot=(0.5, 1)),
                                          38, [0.1, 0.1, 0.15]),
                                  ui_text("New", new, rect((0.5, 0.5), (0, 10), (640, 70)), 24, [0.15, 0.15, 0.2]),
                                  ui_text("Hint", LESSONS[n - 1][1], rect((0.5, 0), (0, 45), (640, 60),
                                                                          pivot=(0.5, 0.5)), 22, HINT_COLOUR)]))
    return cards


def captions():
    """Above every other screen: the intro's caption line of each level, and the line that
    captions the voice prompt being spoken (its text set by the voice's VoiceCaption)."""
    lines = [ui_image("Caption%d" % i, None, rect((0.5, 0), (0, 24), (1160, 56)), shown=False, colour=CAPTION_BAR,
                      children=[ui_text("Text", caption, rect((0.5, 0.5), (0, 0), (1140, 50)), 26, [1, 1, 1, 1])])
             for i, (caption, _) in enumerate(LESSONS)]
    # Under the top row (health, control schemes, the level's badge, the speed) and over the
    # engine's note and the lesson card, between the schemes and the radar.
    voice = ui_image("Voice", None, rect((0.5, 1), (0, -112), (640, 48)), shown=False, colour=CAPTION_BAR,
                     children=[ui_text("Text", "", rect((0.5, 0.5), (0, 0), (620, 44)), 26, [1, 1, 0.6, 1])])
    return obj("Captions", canvas={"mode": "overlay", "order": 6}, children=lines + [voice])


# The words of each voice prompt, as tools/make_sounds.sh speaks them.
VOICE_CAPTIONS = {
    "Goodjob": "Good job!", "Stop": "Stop!", "LetsGo": "Let's go!", "DontUTURN": "No U-turn.",
    "DontLftTrn": "No left turn.", "DontRightTrn": "No right turn.", "Lightahd": "Traffic light ahead.",
    "DntEntr": "Do not enter!", "wrngsid": "Wrong side! Keep to your lane.", "Slowdown": "Slow down and give way.",
    "LaneChage": "Road bends ahead. Stay in your lane.", "Roundabout": "Roundabout ahead. Give way to the left.",
    "TurnLeft": "Turn left.", "TurnRight": "Turn right.",
}


# The clips the left-hand mirror plays in a voice's place (platform/SceneMirror.cpp).
MIRRORED_VOICES = {"voice_no_left_turn.wav": "voice_no_right_turn.wav", "voice_no_right_turn.wav": "voice_no_left_turn.wav",
                   "voice_turn_left.wav": "voice_turn_right.wav", "voice_turn_right.wav": "voice_turn_left.wav",
                   "voice_roundabout.wav": "voice_roundabout_left.wav"}
CAPTION_SECONDS = 2.5  # the least a voice's words stand


def spoken_seconds(clip):
    """The longest the clip takes to say in any language tools/make_sounds.sh speaks it in
    (English in assets/sounds/, the others in a folder each)."""
    sounds = os.path.join(ROOT, "assets", "sounds")
    folders = [sounds] + sorted(os.path.join(sounds, d) for d in os.listdir(sounds)
                                if os.path.isfile(os.path.join(sounds, d, "voice_words.tsv")))
    longest = 0.0
    for folder in folders:
        path = os.path.join(folder, clip)
        if os.path.isfile(path):
            with wave.open(path) as w:
                longest = max(longest, w.getnframes() / w.getframerate())
    return longest


def caption_voices(sounds):
    """Each spoken prompt gets its caption and is marked a voice: asked for again while it
    speaks, it goes on rather than starting over. Its words stand while it is spoken in every
    language and on either side of the road, half a second past its end, in half seconds."""
    for o in sounds:
        if o["name"] in VOICE_CAPTIONS:
            clip = o["sound"]["clip"]
            said = max(spoken_seconds(c) for c in {clip, MIRRORED_VOICES.get(clip, clip)})
            seconds = max(CAPTION_SECONDS, math.ceil((said + 0.5) * 2) / 2)
            o["sound"]["kind"] = "voice"
            o["scripts"] = [{"type": "VoiceCaption", "fields": {
                "line": "Captions/Voice", "text": "Captions/Voice/Text", "caption": VOICE_CAPTIONS[o["name"]],
                "seconds": seconds}}]


def lesson_fields():
    n = len(LESSONS)
    return {
        "Instructionpanels": ["Panels/EngineLayer/Instruction%d" % (i + 1) for i in range(n)],
        "LvlImg": ["HUD/LevelImage%d" % (i + 1) for i in range(n)],
        "Captions": ["Captions/Caption%d" % i for i in range(n)],
    }

# ---- the driving report and the replay ----
REPORT_BOX = (1000, 640)
REPORT_ROWS = 4      # faults on one page of the report
REPLAY_MARKS = 12    # fault marks on the replay's timeline; faults past these have none
TIMELINE_W = 900


def report_pieces(objs):
    """The fault log and the run's recording on the player's car, a "Report" button on the
    completion and failure panels, the report card and the replay's controls."""
    car = next(o for o in objs if o["name"] == "PlayerCar")
    car["scripts"] += [{"type": "FaultLog", "fields": {"game": "Controller"}}, {"type": "RunRecorder"},
                       {"type": "HitSound", "fields": {"hit": "Sounds/Hit"}},
                       {"type": "FaultNote", "fields": {"log": "PlayerCar", "line": "HUD/FaultNote",
                                                        "text": "HUD/FaultNote/Text", "seconds": 3.0}}]
    sounds = next(o for o in objs if o["name"] == "Sounds")
    sounds["children"].append(obj("Hit", sound={"clip": HIT_CLIP, "volume": 0.8}))
    # The fault just made, in the report's words: low in the middle, between the steering and
    # the pedals, under START ENGINE and BACK TO THE ROAD; panels and tips stand clear of it.
    hud = next(o for o in objs if o["name"] == "HUD")
    hud["children"].append(ui_image("FaultNote", None, rect((0.5, 0), (0, 92), (440, 44)), shown=False,
                                    colour=FAULT_NOTE_BAR, keep_clear=True, children=[
                                        ui_text("Text", "", rect((0.5, 0.5), (0, 0), (428, 40)), 20, [1, 0.85, 0.8, 1])]))
    end = next(o for o in objs if o["name"] == "EndScreen")
    panels = {p["name"]: p for p in end["children"]}
    # Laid out on each panel's box: between the stars and the buttons, beside the buttons.
    for name, box, r in (("Completepanel", COMPLETE_BOX, rect((0.5, 0), (0, 112), (200, 50))),
                         ("Failpanel", (660, 330), rect((0.5, 0), (250, 28), (130, 70)))):
        panels[name]["children"].append(on_box(ui_button("Report", r, "DrivingReport.Open", target="ReportScreen",
                                                         label="REPORT", picture="button.png"), box))
    rows = []
    for i in range(REPORT_ROWS):
        top = -124 - i * 112
        rows += [ui_text("Said%d" % i, "", rect((0.5, 1), (0, top), (940, 32), pivot=(0.5, 1)), 23, [0.6, 0.1, 0.05, 1]),
                 ui_text("Rule%d" % i, "", rect((0.5, 1), (0, top - 34), (940, 34), pivot=(0.5, 1)), 18,
                         [0.12, 0.12, 0.18, 1]),
                 ui_text("Careful%d" % i, "", rect((0.5, 1), (0, top - 70), (940, 34), pivot=(0.5, 1)), 18,
                         [0.1, 0.35, 0.15, 1])]
    card = modal("ReportCard", [
        ui_text("Title", "DRIVING REPORT", rect((0.5, 1), (0, -20), (900, 50), pivot=(0.5, 1)), 38, [0.1, 0.1, 0.15]),
        ui_text("Summary", "", rect((0.5, 1), (0, -76), (900, 40), pivot=(0.5, 1)), 26, [0.15, 0.15, 0.2]),
        ui_button("Replay", rect((0.5, 0), (-250, 16), (260, 56)), "ReplayView.Watch", target="ReplayScreen",
                  label="WATCH THE REPLAY", picture="button.png"),
        ui_button("More", rect((0.5, 0), (0, 16), (200, 56)), "DrivingReport.NextPage", target="ReportScreen",
                  label="MORE", picture="button.png", shown=False),
        ui_button("Close", rect((0.5, 0), (250, 16), (200, 56)), "DrivingReport.Close", target="ReportScreen",
                  label="CLOSE", picture="button.png", cancel=True),
    ] + rows, REPORT_BOX, alpha=0.4)
    objs.append(obj("ReportScreen", canvas={"mode": "overlay", "order": 6}, scripts=[{"type": "DrivingReport", "fields": {
        "log": "PlayerCar", "Card": "ReportScreen/ReportCard", "Summary": "ReportScreen/ReportCard/Summary",
        **{f: ["ReportScreen/ReportCard/%s%d" % (f, i) for i in range(REPORT_ROWS)] for f in ("Said", "Rule", "Careful")},
        "MoreButton": "ReportScreen/ReportCard/More"}}], children=[card]))

    bar = "ReplayScreen/Bar"
    marks = [ui_button("Mark%d" % i, rect((0.5, 0), (0, 96), (34, 34)), "ReplayView.Jump", target="ReplayScreen",
                       label="!", colour=[1.0, 0.35, 0.2, 1], shown=False) for i in range(REPLAY_MARKS)]
    for i, m in enumerate(marks):
        m["button"]["onPress"]["arg"] = i
    controls = [
        ui_image("Back", None, rect((0.5, 0), (0, 0), (1280, 190)), colour=[0, 0, 0, 0.45]),
        ui_text("Caption", "", rect((0.5, 0), (0, 140), (1100, 44)), 28, [1, 0.85, 0.3, 1]),
        ui_image("Timeline", None, rect((0.5, 0), (0, 80), (TIMELINE_W, 10)), colour=[0.85, 0.85, 0.9, 0.9]),
        ui_image("Cursor", None, rect((0.5, 0), (0, 70), (8, 30)), colour=[0.25, 0.55, 1.0, 1]),
        ui_text("Clock", "", rect((0.5, 0), (540, 70), (180, 36)), 24, [1, 1, 1, 1]),
        ui_button("Play", rect((0.5, 0), (-330, 14), (150, 48)), "ReplayView.Play", target="ReplayScreen",
                  label="PLAY", picture="button.png"),
        ui_button("Pause", rect((0.5, 0), (-170, 14), (150, 48)), "ReplayView.Pause", target="ReplayScreen",
                  label="PAUSE", picture="button.png"),
        ui_button("Faster", rect((0.5, 0), (-10, 14), (150, 48)), "ReplayView.Faster", target="ReplayScreen",
                  label="2X", picture="button.png"),
        ui_button("Close", rect((0.5, 0), (170, 14), (150, 48)), "ReplayView.Close", target="ReplayScreen",
                  label="CLOSE", picture="button.png", cancel=True),
    ] + marks
    objs.append(obj("ReplayScreen", canvas={"mode": "overlay", "order": 7}, scripts=[{"type": "ReplayView", "fields": {
        "game": "Controller", "recorder": "PlayerCar", "log": "PlayerCar", "Bar": bar,
        "Timeline": bar + "/Timeline", "Cursor": bar + "/Cursor",
        "Marks": [bar + "/Mark%d" % i for i in range(REPLAY_MARKS)], "Clock": bar + "/Clock",
        "Caption": bar + "/Caption", "Report": "ReportScreen/ReportCard"}}],
        children=[obj("Bar", shown=False, children=controls)]))


# ---------------------------------------------------------------------------------------------

def dump(doc):
    """JSON with one object per line where it fits, so the files read and diff well."""
    def enc(v, depth):
        flat = json.dumps(v, separators=(", ", ": "))
        if not isinstance(v, (dict, list)) or (len(flat) + 2 * depth <= 110 and "children" not in flat):
            return flat
        pad, inner = "  " * depth, "  " * (depth + 1)
        if isinstance(v, list):
            return "[\n" + ",\n".join(inner + enc(x, depth + 1) for x in v) + "\n" + pad + "]"
        return "{\n" + ",\n".join(inner + json.dumps(k) + ": " + enc(x, depth + 1) for k, x in v.items()) + "\n" + pad + "}"
    return enc(doc, 0) + "\n"


def scenes():
    import crossings  # the lessons in scenes of their own build on this module's pieces
    return {"test-track.json": test_track(), "kovel-gameplay-1.json": gameplay(), **menu_scenes.scenes(),
            crossings.FILE: crossings.scene(sys.modules[__name__])}


def main(argv):
    check = "--check" in argv
    os.makedirs(SCENES, exist_ok=True)
    stale = []
    for file, doc in scenes().items():
        path = os.path.join(SCENES, file)
        text = dump(doc)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(file)
            except OSError:
                stale.append(file)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("out of date:", ", ".join(stale), "(run tools/make_scenes.py)")
        return 1
    if check:
        return check_no_strays(scenes())
    return 0


def check_no_strays(written):
    """Every scene file in the folder is one the generator writes: a file added by hand would
    escape the check above."""
    strays = sorted(f for f in os.listdir(SCENES) if f.endswith(".json") and f not in written)
    if strays:
        print("not written by tools/make_scenes.py:", ", ".join(strays),
              "(add it to the generator, or remove it from assets/scenes)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
