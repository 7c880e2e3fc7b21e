"""The scene files' vocabulary: units and sizes, colours, the geometry of yaws and sides, an
object and its material, the fixed random sequence and the file's layout.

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


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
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


class Rng:
    """A small fixed pseudo-random sequence, so the files are the same on every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x7FFFFFFF

    def uniform(self, a, b):
        return a + (b - a) * self.next()


def heading_yaw(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))) % 360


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
