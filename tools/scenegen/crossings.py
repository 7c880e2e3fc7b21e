"""Level 23 (tile 24), a zebra crossing and a crossing with lights, in a scene of its own ("Kovel crossings").

People walk the pavements and cross the road: at the zebra whenever no car is too close to stop
for them, at the crossing with lights while its walk signal shows (the first seconds of the
drivers' red). The scene is the driving scene of make_scenes.py (its HUD, panels, report and
controller) with its levels replaced by this one; the controller's per-level lists are indexed
by the level number, so the entries of the levels this scene does not hold are left empty.
"""

import copy
import math

from .base import BLACK, CAR_REST_Y, DARK, GREEN, LANE, ORANGE, RED, ROAD_W, ROAD_Y, WHITE, along, mat, obj
from .driving import gameplay
from .level import Level
from .roadkit import PAST_FINISH, Route, pavement, route_path, start_at
from .screens import CAPTION_BAR, HINT_COLOUR, VOICE_CAPTIONS, caption_voices, level_badge
from .ui import rect, ui_image, ui_text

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


def walker(L, name, start, points, crossings, k, start_within=0.0):
    """A person: a trigger the size of one (tag "Pedestrian"), a body, a head, and legs and arms
    hung from hips and shoulders, which the Pedestrian script swings as it walks."""
    shirt, skin = SHIRTS[k % len(SHIRTS)], SKIN[k % len(SKIN)]
    trousers = DARK if k % 2 == 0 else [0.25, 0.3, 0.45]

    def limb(joint, x, y, length, width, colour):
        return obj(joint, position=[x, y, 0], children=[
            obj("Limb", position=[0, -length / 2, 0], shape="box", size=[width, length, width],
                   material=mat(colour))])

    kids = [obj("Body", position=[0, 0.3, 0], shape="box", size=[0.44, 0.62, 0.26], material=mat(shirt)),
            obj("Head", position=[0, 0.78, 0], shape="sphere", size=[0.26, 0.28, 0.26], material=mat(skin)),
            limb("HipL", -0.11, 0.0, 0.86, 0.16, trousers), limb("HipR", 0.11, 0.0, 0.86, 0.16, trousers),
            limb("ShoulderL", -0.29, 0.56, 0.6, 0.12, shirt), limb("ShoulderR", 0.29, 0.56, 0.6, 0.12, shirt)]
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


def finish(L):
    """The route as points on the road and the targets of the way back, as every level has them."""
    L.add(obj("Route", children=[obj("P%d" % i, position=[x, ROAD_Y, z]) for i, (x, _, z) in enumerate(L.route)]))
    targets = [("T%d" % i, t) for i, t in enumerate(L.targets)] + [("End", L.end_target)]
    L.add(obj("Targets", children=[obj(name, position=list(p), rotation=[0, yaw, 0]) for name, (p, yaw) in targets]))


def _child(node, name):
    return next(c for c in node["children"] if c["name"] == name)


def _keep(node, wanted):
    node["children"] = [c for c in node["children"] if wanted(c["name"])]


def scene():
    """The scene document, from the driving scene `gameplay()` builds."""
    doc = copy.deepcopy(gameplay())
    L = Level(LEVEL)
    layout(L)
    finish(L)
    objs = doc["objects"]
    byname = {o["name"]: o for o in objs}
    byname["Levels"]["children"] = [obj("Level%d" % LEVEL, shown=False, children=L.objects)]
    (sp, sy), (gp, gy) = L.start, L.get
    byname["Spawns"]["children"] = [
        obj("Start%d" % LEVEL, position=[sp[0], CAR_REST_Y, sp[2]], rotation=[0, sy, 0]),
        obj("Get%d" % LEVEL, position=[gp[0], CAR_REST_Y, gp[2]], rotation=[0, gy, 0])]
    car = byname["PlayerCar"]
    car["position"] = [sp[0], CAR_REST_Y, sp[2]]
    car["rotation"] = [0, sy % 360, 0]

    # The voice said as the car nears the zebra, with its caption.
    sounds = byname["Sounds"]
    voice = obj(VOICE[0], sound={"clip": VOICE[1], "volume": 1.0})
    VOICE_CAPTIONS.setdefault(VOICE[0], VOICE[2])
    caption_voices([voice])
    sounds["children"].append(voice)

    # The HUD's badge, the intro's caption and the card of this level only.
    hud = byname["HUD"]
    _keep(hud, lambda n: not n.startswith("LevelImage"))
    badge = level_badge(TILE)
    hud["children"].append(badge)
    captions = byname["Captions"]
    _keep(captions, lambda n: not n.startswith("Caption"))
    captions["children"].insert(0, ui_image("Caption%d" % LEVEL, None, rect((0.5, 0), (0, 24), (1160, 56)),
                                               shown=False, colour=CAPTION_BAR, children=[
                                                   ui_text("Text", CAPTION, rect((0.5, 0.5), (0, 0), (1140, 50)),
                                                              26, [1, 1, 1, 1])]))
    layer = _child(byname["Panels"], "EngineLayer")
    _keep(layer, lambda n: not n.startswith("Instruction"))
    layer["children"].insert(0, ui_image("Instruction%d" % TILE, "panel.png", rect((0.5, 0.5), (0, 80), (700, 250)),
                                            shown=False, children=[
        ui_text("Title", "LEVEL %d" % TILE, rect((0.5, 1), (0, -18), (600, 50), pivot=(0.5, 1)), 38,
                   [0.1, 0.1, 0.15]),
        ui_text("New", NEW, rect((0.5, 0.5), (0, 10), (640, 70)), 24, [0.15, 0.15, 0.2]),
        ui_text("Hint", RULE, rect((0.5, 0), (0, 45), (640, 60), pivot=(0.5, 0.5)), 22, HINT_COLOUR)]))

    guide = next(s for s in car["scripts"] if s["type"] == "RoadGuide")
    guide["fields"]["Routes"] = _slots("Levels/Level%d/Targets" % LEVEL)
    controller = byname["Controller"]["scripts"][0]["fields"]
    controller.update({
        "Levels": _slots("Levels/Level%d" % LEVEL),
        "Start_pos": _slots("Spawns/Start%d" % LEVEL),
        "Get_pos": _slots("Spawns/Get%d" % LEVEL),
        "Instructionpanels": _slots("Panels/EngineLayer/Instruction%d" % TILE),
        "LvlImg": _slots("HUD/LevelImage%d" % TILE),
        "Captions": _slots("Captions/Caption%d" % LEVEL),
        "ParkingArrow": _slots(L.arrow),
        "Particles": _slots(L.particles),
        "EndIdleChr": _slots(L.end_idle),
        "EndAnimChr": _slots(L.end_anim),
        # The story levels' chains, lights, intro cars and bays are not in this scene.
        "Checkpoints": ["Spare/Checkpoint%d" % i for i in range(10)],
        "TrafficLights": [], "AnimCars": [], "Traffic": [], "Parking": [], "Animchr": [],
        "RedLitL4": None,
    })
    doc["scene"] = SCENE
    doc["about"] = ("Level %d: a zebra crossing and a crossing with lights, with people walking and crossing. "
                    "The controller's lists are indexed by level number; the entries of the levels not in "
                    "this scene are empty." % LEVEL)
    return doc


def _slots(path):
    return [None] * LEVEL + [path]
