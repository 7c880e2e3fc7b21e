"""Level 23 (tile 24), a zebra crossing and a crossing with lights, in a scene of its own ("Kovel crossings").

People walk the pavements and cross the road: at the zebra whenever no car is too close to stop
for them, at the crossing with lights while its walk signal shows (the first seconds of the
drivers' red). Its row in the third series is `LESSON` (see series3.py).
"""

import math

from .base import BLACK, DARK, GREEN, LANE, ORANGE, RED, ROAD_W, ROAD_Y, WHITE, along, mat, obj
from .roadkit import PAST_FINISH, Route, pavement, route_path, start_at
from .series3 import Lesson3

LEVEL = 23
TILE = LEVEL + 1  # what the player reads: "LEVEL 24", as every level is named by its tile
SCENE = "Kovel crossings"
FILE = "kovel-crossings.json"
ZEBRA_AT = 70.0     # m along the road
LIGHTS_AT = 140.0   # m along the road
FINISH_AT = 190.0
ROAD_LENGTH = 220.0
CROSSING_DEPTH = 3.0  # m of stripes along the road
KERB = 5.0            # m from the centre line to where a person waits: the pavement's inner half
PAVEMENT_W = 2.0
CAPTION = "Watch: stop for people at the zebra; at the lights, they cross on your red."
RULE = "Rule: give way to anyone at or on a zebra, and to anyone still crossing at lights."
NEW = "New: people on foot. At the zebra they step out when you can stop; at lights, on red."
VOICE = ("Zebra", "voice_zebra.wav", "Zebra crossing ahead.")
SKIN = [[0.9, 0.72, 0.6], [0.62, 0.43, 0.3], [0.45, 0.3, 0.2], [0.95, 0.8, 0.68]]
SHIRTS = [[0.85, 0.3, 0.2], [0.2, 0.55, 0.35], [0.95, 0.75, 0.2], [0.5, 0.3, 0.7], [0.2, 0.45, 0.85],
          [0.9, 0.9, 0.9]]


def figure(k, scale=1.0):
    """A person's body, head, and legs and arms hung from hips and shoulders (which the scripts
    swing as they walk), in the k-th clothes; `scale` makes a child of them."""
    shirt, skin = SHIRTS[k % len(SHIRTS)], SKIN[k % len(SKIN)]
    trousers = DARK if k % 2 == 0 else [0.25, 0.3, 0.45]

    def limb(joint, x, y, length, width, colour):
        return obj(joint, position=[x * scale, y * scale, 0], children=[
            obj("Limb", position=[0, -length * scale / 2, 0], shape="box",
                size=[width * scale, length * scale, width * scale], material=mat(colour))])

    return [obj("Body", position=[0, 0.3 * scale, 0], shape="box", size=[0.44 * scale, 0.62 * scale, 0.26 * scale],
                material=mat(shirt)),
            obj("Head", position=[0, 0.78 * scale, 0], shape="sphere", size=[0.26 * scale, 0.28 * scale, 0.26 * scale],
                material=mat(skin)),
            limb("HipL", -0.11, 0.0, 0.86, 0.16, trousers), limb("HipR", 0.11, 0.0, 0.86, 0.16, trousers),
            limb("ShoulderL", -0.29, 0.56, 0.6, 0.12, shirt), limb("ShoulderR", 0.29, 0.56, 0.6, 0.12, shirt)]


def walker(L, name, start, points, crossings, k, start_within=0.0):
    """A person: a trigger the size of one (tag "Pedestrian") with its figure, which the
    Pedestrian script walks along its path."""
    kids = figure(k)
    a, b = start, points[0]
    yaw = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
    path = L.path(name + "Path")
    return obj(name, tag="Pedestrian", position=[a[0], 0.9, a[2]], rotation=[0, yaw, 0],
                  collider={"size": [0.6, 1.8, 0.6], "trigger": True},
                  scripts=[{"type": "Pedestrian", "fields": {
                      "points": ["%s/P%d" % (path, i) for i in range(len(points))], "crossings": crossings,
                      "startWithin": start_within}}],
                  children=kids), obj(name + "Path", children=[
                      obj("P%d" % i, position=[p[0], 0.9, p[2]]) for i, p in enumerate(points)])


def beacon(name, p):
    """A black and white post with an amber globe: a zebra crossing's mark on the verge."""
    return obj(name, position=[p[0], 1.5, p[2]], shape="cylinder", size=[0.14, 3.0, 0.14], material=mat(WHITE),
                  collider={"size": [0.2, 3.0, 0.2]}, children=[
                      obj("Band", position=[0, 0.6, 0], shape="cylinder", size=[0.16, 0.5, 0.16],
                             material=mat(BLACK)),
                      obj("Globe", position=[0, 1.65, 0], shape="sphere", size=[0.45, 0.45, 0.45],
                             material=mat(ORANGE, unlit=True, shadow=False))])


def walk_signal(name, p, faces):
    """The people's signal on a post at the kerb, facing across the road: a red standing lamp on
    top, a green walking one under it, lit by the crossing's script."""
    return obj(name, position=[p[0], 1.3, p[2]], rotation=[0, faces, 0], shape="box", size=[0.12, 2.6, 0.12],
                  material=mat(DARK), collider={"size": [0.2, 2.6, 0.2]}, children=[
                      obj("Housing", position=[0, 1.35, 0], shape="box", size=[0.4, 0.8, 0.2],
                             material=mat(DARK)),
                      obj("Stand", position=[0, 1.55, 0.11], shape="box", size=[0.26, 0.26, 0.04],
                             material=mat(RED, unlit=True, shadow=False)),
                      obj("Walk", shown=False, position=[0, 1.15, 0.11], shape="box", size=[0.26, 0.26, 0.04],
                             material=mat(GREEN, unlit=True, shadow=False))])


def stripes(L, name, at, zebra):
    """A zebra's white bars across the road, or a light crossing's two dashed edges."""
    p = [0, 0, at]
    if zebra:
        for i in range(8):
            L.add(obj("%sBar%d" % (name, i), position=[-3.5 + i * 1.0, ROAD_Y + 0.03, at], shape="box",
                         size=[0.5, 0.02, CROSSING_DEPTH], material=mat(WHITE, unlit=True, shadow=False)))
        for side in (-1, 1):  # the give-way lines a metre before it, both ways
            L.line("%sGiveWay%d" % (name, (side + 1) // 2), along(p, 0, side * (CROSSING_DEPTH / 2 + 1.0)), 0,
                   width=ROAD_W / 2, depth=0.2, side=-side * LANE)
    else:
        for side in (-1, 1):
            for i in range(8):
                L.add(obj("%sEdge%d_%d" % (name, (side + 1) // 2, i),
                             position=[-3.5 + i * 1.0, ROAD_Y + 0.03, at + side * CROSSING_DEPTH / 2], shape="box",
                             size=[0.5, 0.02, 0.2], material=mat(WHITE, unlit=True, shadow=False)))


def crossing(L, name, at, light=None, signals=()):
    fields = {"width": ROAD_W, "depth": CROSSING_DEPTH}
    if light:
        fields["light"] = light
        fields["stand"] = [s + "/Stand" for s in signals]
        fields["walk"] = [s + "/Walk" for s in signals]
    else:
        fields["voice"] = "Sounds/" + VOICE[0]
    return L.add(obj(name, position=[0, ROAD_Y, at], scripts=[{"type": "Crossing", "fields": fields}]))


def layout(L):
    r = Route("Road", [0, 0, 0], 0)
    r.straight(ROAD_LENGTH)
    L.build(r)
    start_at(L, r)
    for side in (-1, 1):
        L.add(pavement("Pavement%d" % ((side + 1) // 2), [side * (ROAD_W / 2 + PAVEMENT_W / 2), 0, ROAD_LENGTH / 2],
                          0, ROAD_LENGTH, PAVEMENT_W))
    L.keepout += [(0, z, 9) for z in range(0, int(ROAD_LENGTH) + 1, 10)]  # no tree on the pavements' far edge

    stripes(L, "Zebra", ZEBRA_AT, True)
    beyond = ROAD_W / 2 + PAVEMENT_W + 0.6  # past the pavement, out of the people's way
    L.sign("ZebraSign", "sign_zebra.png", [0, 0, ZEBRA_AT - 30], 0, side=beyond)
    L.sign("ZebraSignOther", "sign_zebra.png", [0, 0, ZEBRA_AT + 30], 180, side=beyond)
    for side in (-1, 1):
        L.add(beacon("Beacon%d" % ((side + 1) // 2), [side * (ROAD_W / 2 + 1.8), 0, ZEBRA_AT - 2.0]))
    zebra = crossing(L, "ZebraCrossing", ZEBRA_AT)

    stripes(L, "Lights", LIGHTS_AT, False)
    stop = LIGHTS_AT - CROSSING_DEPTH / 2 - 1.2
    L.line("StopLine", [0, 0, stop], 0, width=ROAD_W / 2, side=LANE)
    L.line("StopLineOther", [0, 0, LIGHTS_AT + CROSSING_DEPTH / 2 + 1.2], 0, width=ROAD_W / 2, side=-LANE)
    light = L.traffic_light("Light1", [0, 0, stop - 0.4], 0)
    L.traffic_light("Light2", [0, 0, LIGHTS_AT + CROSSING_DEPTH / 2 + 1.6], 180)
    signals = []
    for side, faces in ((-1, 90), (1, 270)):
        name = "WalkSignal%d" % ((side + 1) // 2)
        signals.append(L.add(walk_signal(name, [side * (ROAD_W / 2 + 1.7), 0, LIGHTS_AT + 2.2], faces)))
    lights = crossing(L, "LightCrossing", LIGHTS_AT, light, signals)

    # Who walks where: (start, path points looped, crossings met, metres from the car it waits for).
    right, left = KERB, -KERB
    people = [
        # Comes to the zebra's kerb on the car's side as the car nears, and crosses when it can.
        ([right, 0, ZEBRA_AT - 3], [[right, 0, ZEBRA_AT], [left, 0, ZEBRA_AT], [left, 0, ZEBRA_AT + 30],
                                    [left, 0, ZEBRA_AT], [right, 0, ZEBRA_AT], [right, 0, ZEBRA_AT - 30]], [zebra], 45.0),
        ([left, 0, 30], [[left, 0, 62], [left - 0.6, 0, 20]], [], 0.0),
        # Back and forth over the crossing with lights, one from each side.
        ([right, 0, LIGHTS_AT - 6], [[right, 0, LIGHTS_AT], [left, 0, LIGHTS_AT], [left, 0, LIGHTS_AT + 8],
                                     [left, 0, LIGHTS_AT], [right, 0, LIGHTS_AT], [right, 0, LIGHTS_AT - 8]], [lights], 0.0),
        ([left, 0, LIGHTS_AT + 4], [[left, 0, LIGHTS_AT], [right, 0, LIGHTS_AT], [right, 0, LIGHTS_AT - 10],
                                    [right, 0, LIGHTS_AT], [left, 0, LIGHTS_AT], [left, 0, LIGHTS_AT + 10]], [lights], 0.0),
        ([right, 0, 150], [[right, 0, 200], [right + 0.6, 0, 152]], [], 0.0),
        ([left - 0.4, 0, 185], [[left - 0.4, 0, 104], [left - 0.9, 0, 183]], [], 0.0),
    ]
    for k, (start, points, crossings, within) in enumerate(people):
        person, path = walker(L, "Walker%d" % k, start, points, crossings, k, within)
        L.add(person)
        L.add(path)
    L.finish(r, 0, FINISH_AT)
    L.route = route_path(r, (0, 6), (0, FINISH_AT + PAST_FINISH))
    L.dress(5 + LEVEL)


LESSON = Lesson3(LEVEL, SCENE, FILE, layout, CAPTION, RULE, NEW, voices=[VOICE],
                 about="a zebra crossing and a crossing with lights, with people walking and crossing.")
