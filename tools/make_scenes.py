#!/usr/bin/env python3
"""Writes the game's 3D driving scenes as scene files under assets/scenes/.

    python3 tools/make_scenes.py            # writes test-track.json and kovel-gameplay-1.json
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

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "assets", "scenes")

ROAD_W = 8.0        # two lanes of 4 m
LANE = 2.0          # lane centre from the road's centre line
ROAD_Y = 0.02       # roads sit just above the ground plane
CAR_Y = 0.9         # the car's origin above the road: its collider box is 1.2 m high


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


# The world is right-handed (GLM's): facing +Z with Y up, the driver's right is -X, and a
# positive yaw turns to the left. HAND = -1 would build every scene mirrored for a left-handed world.
HAND = 1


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
def obj(name, **kw):
    o = {"name": name}
    for key in ("tag", "shown", "position", "rotation", "scale", "shape", "size", "material", "collider",
                "body", "sound", "camera", "canvas", "image", "text", "button", "slider", "animator", "car",
                "carCamera", "driveControls", "scripts", "children", "note"):
        if key in kw and kw[key] is not None:
            v = kw[key]
            if key in ("position", "scale", "size"):
                v = r3(v)
            if key == "rotation":
                v = [round(float(x), 2) for x in v]
            o[key] = v
    unknown = set(kw) - set(o) - {"tag", "shown", "children", "note"}
    unknown -= {k for k in kw if kw[k] is None}
    assert not unknown, unknown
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
    pos = along(p, yaw, 0, side, 1.4)
    return obj(name, position=pos, rotation=[0, yaw + 180, 0], shape="sign-post", size=[0.9, 2.8, 0.1],
               material=mat(WHITE, picture), collider={"size": [0.2, 2.8, 0.2]})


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
    return obj(name, tag=tag, position=pos, rotation=[0, yaw, 0], shape="car", size=[1.8, 1.4, 4.2],
               material=mat([0.9, 0.15, 0.12]), collider={"size": [1.8, 1.2, 4.2]},
               body={"mass": 1200, "drag": 0.05},
               car={"maxEngineVolume": 1.0, "idleEngineVolume": 0.4, "enginePower": 4000, "brakeForce": 120,
                    "maxSteer": 32, "topSpeed": 22, "engineClip": "engine.wav"},
               scripts=scripts, children=wheel_children() + list(extra_children))


def drive_cam(name, target, priority=10):
    return obj(name, position=[0, 4, -8], camera={"fov": 60, "near": 0.1, "far": 600, "priority": priority},
               carCamera={"target": target, "distance": 7, "height": 3, "smoothing": 6})


def environment():
    return {"sky": [0.55, 0.75, 0.95], "ground": [0.35, 0.55, 0.3], "fog": [0.78, 0.86, 0.95],
            "fogStart": 120, "fogEnd": 420, "sun": [-0.4, -1.0, -0.3], "sunColour": [1, 0.97, 0.9],
            "ambient": 0.4}


def ground(name="Ground", size=600):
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
    objs.append(player_car("Car", along(loop.start, 0, 6, LANE, CAR_Y), 0))
    objs.append(drive_cam("DriveCam", "Car"))
    objs.append(obj("Controls", canvas={"mode": "overlay", "order": 0}, driveControls={}))
    return {"scene": "test-track",
            "about": "Engine test track: a road loop with four trigger gates (tags Gate1..Gate4), a wall, a ramp, "
                     "trees and buildings, the car \"Car\" and its driving camera.",
            "environment": environment(), "objects": objs}


# ---------------------------------------------------------------------------------------------

def dump(doc):
    return json.dumps(doc, indent=1) + "\n"


def scenes():
    return {"test-track.json": test_track()}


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
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
