"""The road kit every level is built from: roads, corner tiles and junction squares, a route of
straights and turns, signs, cones, trees and houses, traffic lights and parked cars, the cars
and their camera, the people at the end, and the curves a car's way round a turn follows."""

import math

from .base import (BLUE, CAR_Y, DARK, GREEN, LANE, ORANGE, RED, ROAD_W, ROAD_Y, WHITE, YELLOW, Rng, along,
                   heading, mat, obj, r3, right_of, turned)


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


RING_IN, RING_OUT = 7.0, 16.0


def ring_point(c, yaw0, radius, degrees):
    """A point on a circle round c, `degrees` round from the side the approach along yaw0 comes
    in, growing the way the traffic goes."""
    fx, fz = heading(yaw0)
    rx, rz = right_of(yaw0)
    a = math.radians(degrees)
    return [c[0] - fx * radius * math.cos(a) + rx * radius * math.sin(a), 0,
            c[2] - fz * radius * math.cos(a) + rz * radius * math.sin(a)]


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
