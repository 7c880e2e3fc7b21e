"""The driving scene, "Kovel gamePlay 1": every level number 0 to 20, the player's car, the
screens over it and the level controller that wires them.

Every level is a root object under "Levels", hidden until the level controller shows the one of
the running level number. All levels are laid out on the same ground around the origin, so only
the shown one is ever seen. Story levels 0..9 carry the checkpoint chains, hidden traffic lights
and intro cars; the second series 10..19 rebuilds the same roads with checkpoint markers that
work on their own and traffic lights that are always on; 20 is a town to drive around freely
among traffic.
"""

from .base import CAR_REST_Y, CP_RING, ROAD_Y, look_rotation, mat, obj
from .lessons import CHECKPOINT_ENTRIES, SPARE_ENTRIES, TABLE
from .level import Level
from .roadkit import drive_cam, environment, ground, player_car
from .screens import (AMBIENCE_CLIP, PROMPTS, RADAR_SIZE, SOUNDS, caption_voices, captions, drive_canvas,
                      end_screen, hud, lesson_fields, panels, pause_screen, prompts, report_pieces)
from .signals import indicator_pieces
from .town import layout_free_drive


def build_levels():
    levels = []
    for n in range(21):
        L = Level(n, TABLE[n % 10] if n < 20 else None)
        (L.lesson.layout if L.lesson else layout_free_drive)(L)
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
                                           material=mat(CP_RING, unlit=True, shadow=False)) for i in range(SPARE_ENTRIES)]))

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
        # The limit of the level's road graph where the car is, on the HUD and in the fault log.
        {"type": "SpeedLimit", "fields": {"game": "Controller", "Sign": "HUD/SpeedLimit",
                                          "Number": "HUD/SpeedLimit/Number"}},
    ], extra_children=car_cams))
    objs.append(drive_cam("DriveCam", "PlayerCar"))
    objs += [drive_canvas(), hud(), prompts(), panels(), pause_screen(), end_screen(), captions()]

    by = lambda attr: [getattr(L, attr) for L in levels]
    checkpoints = ["Spare/Checkpoint%d" % i for i in range(SPARE_ENTRIES)]
    chain = {}
    for L in levels:
        chain.update(L.checkpoints)
    checkpoints += [chain[i] for i in range(SPARE_ENTRIES, CHECKPOINT_ENTRIES)]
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
    indicator_pieces(objs)
    return {"scene": "Kovel gamePlay 1",
            "about": "The driving scene of every level. Levels/LevelN is level number N (0-9 story levels, "
                     "10-19 the second series on the same roads, 20 free drive); only the running one is shown.",
            "environment": environment(), "objects": objs}
