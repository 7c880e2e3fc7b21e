"""The third series (levels 21 and up): each lesson a scene of its own, holding its level alone.

A lesson's scene is the driving scene `gameplay()` builds (its HUD, panels, report, car and
controller) with its levels replaced by the lesson's one. The controller's per-level lists are
indexed by the level number, so the entries of the levels the scene does not hold are left empty.
A lesson is a `Lesson3` row in `LESSONS` (lessons3.py): its number, scene, texts, voices and
layout; `scene(row)` builds its file. The game's table of the series (src/driving/LevelState.h)
names the same scenes in the same order.
"""

import copy

from .base import CAR_REST_Y, ROAD_Y, obj
from .driving import gameplay
from .level import Level
from .screens import CAPTION_BAR, HINT_COLOUR, VOICE_CAPTIONS, caption_voices, level_badge
from .ui import rect, ui_image, ui_text


class Lesson3:
    """One lesson of the third series.

    level    its number (21 and up); the player reads it as the tile "LEVEL level + 1"
    scene    the scene's name, as the game loads it; file: its file under assets/scenes/
    layout   layout(L) lays out its roads and what it teaches, as a lesson of the first series
    caption  the intro's caption; rule: the rule on its card; new: what the card says is new
    voices   (name, clip, caption) of each voice prompt the lesson's scripts play from "Sounds/name"
    faults   fields of the car's FaultLog this lesson sets (e.g. {"signalRules": True})
    car      fields of the car's other scripts this lesson sets, by script type
    about    one line on what the scene holds, written into the file
    """

    def __init__(self, level, scene, file, layout, caption, rule, new, voices=(), faults=None, car=None, about=""):
        self.level, self.scene, self.file, self.layout = level, scene, file, layout
        self.caption, self.rule, self.new = caption, rule, new
        self.voices, self.faults, self.about = list(voices), dict(faults or {}), about
        self.car = dict(car or {})

    @property
    def tile(self):
        return self.level + 1  # every level is named by its tile


def finish(L):
    """The route as points on the road and the targets of the way back, as every level has them."""
    L.add(obj("Route", children=[obj("P%d" % i, position=[x, ROAD_Y, z]) for i, (x, _, z) in enumerate(L.route)] +
              [obj("GiveWay%d" % i, position=[x, ROAD_Y, z]) for i, (x, _, z) in enumerate(L.give_ways)]))
    targets = [("T%d" % i, t) for i, t in enumerate(L.targets)] + [("End", L.end_target)]
    L.add(obj("Targets", children=[obj(name, position=list(p), rotation=[0, yaw, 0]) for name, (p, yaw) in targets]))


def _child(node, name):
    return next(c for c in node["children"] if c["name"] == name)


def _keep(node, wanted):
    node["children"] = [c for c in node["children"] if wanted(c["name"])]


def scene(row):
    """The scene document of one lesson of the series."""
    doc = copy.deepcopy(gameplay())
    n, tile = row.level, row.tile
    L = Level(n)
    row.layout(L)
    finish(L)
    objs = doc["objects"]
    byname = {o["name"]: o for o in objs}
    byname["Levels"]["children"] = [obj("Level%d" % n, shown=False, children=L.objects)]
    (sp, sy), (gp, gy) = L.start, L.get
    byname["Spawns"]["children"] = [
        obj("Start%d" % n, position=[sp[0], CAR_REST_Y, sp[2]], rotation=[0, sy, 0]),
        obj("Get%d" % n, position=[gp[0], CAR_REST_Y, gp[2]], rotation=[0, gy, 0])]
    car = byname["PlayerCar"]
    car["position"] = [sp[0], CAR_REST_Y, sp[2]]
    car["rotation"] = [0, sy % 360, 0]
    if row.faults:
        log = next(s for s in car["scripts"] if s["type"] == "FaultLog")
        log["fields"].update(row.faults)
    for kind, fields in row.car.items():
        next(s for s in car["scripts"] if s["type"] == kind)["fields"].update(fields)

    # The lesson's voices, each with its caption.
    sounds = byname["Sounds"]
    voices = []
    for name, clip, caption in row.voices:
        voices.append(obj(name, sound={"clip": clip, "volume": 1.0}))
        VOICE_CAPTIONS.setdefault(name, caption)
    caption_voices(voices)
    sounds["children"] += voices

    # The HUD's badge, the intro's caption and the card of this level only.
    hud = byname["HUD"]
    _keep(hud, lambda name: not name.startswith("LevelImage"))
    hud["children"].append(level_badge(tile))
    captions = byname["Captions"]
    _keep(captions, lambda name: not name.startswith("Caption"))
    captions["children"].insert(0, ui_image("Caption%d" % n, None, rect((0.5, 0), (0, 24), (1160, 56)),
                                            shown=False, colour=CAPTION_BAR, children=[
                                                ui_text("Text", row.caption, rect((0.5, 0.5), (0, 0), (1140, 50)),
                                                        26, [1, 1, 1, 1])]))
    layer = _child(byname["Panels"], "EngineLayer")
    _keep(layer, lambda name: not name.startswith("Instruction"))
    layer["children"].insert(0, ui_image("Instruction%d" % tile, "panel.png", rect((0.5, 0.5), (0, 80), (700, 250)),
                                         shown=False, children=[
        ui_text("Title", "LEVEL %d" % tile, rect((0.5, 1), (0, -18), (600, 50), pivot=(0.5, 1)), 38,
                [0.1, 0.1, 0.15]),
        ui_text("New", row.new, rect((0.5, 0.5), (0, 10), (640, 70)), 24, [0.15, 0.15, 0.2]),
        ui_text("Hint", row.rule, rect((0.5, 0), (0, 45), (640, 60), pivot=(0.5, 0.5)), 22, HINT_COLOUR)]))

    def slots(path):
        return [None] * n + [path]

    guide = next(s for s in car["scripts"] if s["type"] == "RoadGuide")
    guide["fields"]["Routes"] = slots("Levels/Level%d/Targets" % n)
    controller = byname["Controller"]["scripts"][0]["fields"]
    controller.update({
        "Levels": slots("Levels/Level%d" % n),
        "Start_pos": slots("Spawns/Start%d" % n),
        "Get_pos": slots("Spawns/Get%d" % n),
        "Instructionpanels": slots("Panels/EngineLayer/Instruction%d" % tile),
        "LvlImg": slots("HUD/LevelImage%d" % tile),
        "Captions": slots("Captions/Caption%d" % n),
        "ParkingArrow": slots(L.arrow),
        "Particles": slots(L.particles),
        "EndIdleChr": slots(L.end_idle),
        "EndAnimChr": slots(L.end_anim),
        # The story levels' chains, lights, intro cars and bays are not in this scene.
        "Checkpoints": ["Spare/Checkpoint%d" % i for i in range(10)],
        "TrafficLights": [], "AnimCars": [], "Traffic": [], "Parking": [], "Animchr": [],
        "RedLitL4": None,
    })
    doc["scene"] = row.scene
    doc["about"] = ("Level %d: %s The controller's lists are indexed by level number; the entries of the levels "
                    "not in this scene are empty." % (n, row.about))
    return doc
