"""The driving test ("Kovel driving test"): free drive's town with its traffic, people on its
pavements, and an examiner who says where to go on one of several routes.

The scene is the driving scene with one level, number TEST_LEVEL, as a lesson of the third series
is built (series3.scene), so the level controller, the car's rules, the fault log and the report
work on it as on any lesson. Its routes start and end at the same place (the finish south of the
start); the game chooses one as the scene opens (the DrivingTest script) and puts its points in
the level's "Route". Each route is a walk over the town's road graph that takes no lane twice, so
that the way along it never doubles back over a stretch already driven; its lanes are named on it
(TestRoute.lanes) and the examiner's directions are worked out from them and the graph.
"""

import copy

from .base import CAR_Y, GREY, LANE, ROAD_W, ROAD_Y, WHITE, along, mat, obj
from .crossings import walker
from .roadkit import PAST_FINISH, pavement
from .screens import CAPTION_BAR, VOICE_CAPTIONS, caption_voices
from .series3 import Lesson3, scene as lesson_scene
from .town import GRID_STEPS, TOWN_RING, layout_free_drive, town_graph
from .ui import modal, rect, ui_button, ui_image, ui_text

TEST_LEVEL = 30
SCENE = "Kovel driving test"
FILE = "kovel-driving-test.json"
GRID = [-66, 0, 66]
START_Z = -30.0   # on the road north out of the south-west corner, short of its stop sign
FINISH_Z = -54.0  # on the same road behind the start: every route comes back to it from the east
# Each route: the directions of the town's roads it drives, one letter a road between two tiles,
# from the south-west corner's road north to the same corner from the east and north again.
ROUTES = ["NNESWSENENWWSESENWNESSWW", "NESENWWNESENWWSSENNESSWW", "NNESENWWSESENWWSENNESSWW"]
# The examiner's words, by the name of the voice's sound; captions as the game shows them.
DIRECTIONS = [
    ("TestLeft", "voice_test_left.wav", "Take the next road on the left."),
    ("TestRight", "voice_test_right.wav", "Take the next road on the right."),
    ("TestAhead", "voice_test_ahead.wav", "Follow the road ahead."),
    ("TestExit1", "voice_test_exit_1.wav", "At the roundabout, take the first exit."),
    ("TestExit2", "voice_test_exit_2.wav", "At the roundabout, take the second exit."),
    ("TestExit3", "voice_test_exit_3.wav", "At the roundabout, take the third exit."),
]
CAPTION = "The examiner tells you where to go. Listen, signal and drive safely."
RULE = "Pass: at most 15 driving faults, and no serious or dangerous fault."
NEW = "Driving test: a drive through town in traffic, marked as a real test."
LETTER = "NESW"
SHEET_BOX = (760, 620)


def lane_names(moves, lanes):
    """The graph lanes a route drives, in order, from its road letters; every step checked
    against the graph's own way on from each lane."""
    nexts = {name: n for name, _, n, *_ in lanes}
    tail = lambda name: name.split("/")[-1]
    steps = {LETTER[y // 90]: d for y, d in GRID_STEPS.items()}
    tile, out = (0, 0), []
    for i, m in enumerate(moves):
        out.append("Road%d%d%s" % (tile[0], tile[1], m))
        tile = (tile[0] + steps[m][0], tile[1] + steps[m][1])
        if i + 1 == len(moves):
            break
        m2 = moves[i + 1]
        if tile == TOWN_RING:
            lane = "Ring%d%dIn%s" % (tile[0], tile[1], m)
            goal = "Ring%d%dOut%s" % (tile[0], tile[1], m2)
            out.append(lane)
            while goal not in nexts[lane]:
                lane = nexts[lane][0]
                out.append(lane)
            out.append(goal)
        else:
            out.append("Tile%d%d%s%s" % (tile[0], tile[1], m, m2))
    out += ["Tile00%sN" % moves[-1], "Road00N"]  # round the corner and north again, to the finish
    for a, b in zip(out, out[1:]):
        assert b in [tail(x) for x in nexts[a]], (a, b)
    return out


def route_points(names, lanes):
    """The route's points from its lanes: the first lane from the start, the last to the car's
    place past the finish; where a lane ends the next begins, so the joins are kept once."""
    pts = {name: p for name, p, *_ in lanes}
    start = along([GRID[0], 0, START_Z], 0, 0, LANE)
    end = along([GRID[0], 0, FINISH_Z], 0, PAST_FINISH, LANE)
    out = [start]
    for i, name in enumerate(names):
        p = pts[name]
        if i == 0:
            p = [q for q in p if q[2] > start[2] + 1]
        if i == len(names) - 1:
            p = [q for q in p if q[2] < end[2] - 1] + [end]
        for q in p:
            if abs(q[0] - out[-1][0]) > 0.01 or abs(q[2] - out[-1][2]) > 0.01:
                out.append(q)
    return out


def give_ways(names, lanes):
    """Where the route gives way: the end of every lane that asks it of the car (a give-way or a
    stop), and of every lane before a turn across the other lane's traffic."""
    by = {name: (p, control) for name, p, _, control, *_ in lanes}
    out = []
    for i, name in enumerate(names):
        p, control = by[name]
        across = i + 1 < len(names) and names[i + 1].startswith("Tile") and \
            (LETTER.index(names[i + 1][-1]) - LETTER.index(names[i + 1][-2])) % 4 == 3
        if control in ("giveway", "stop") or across:
            out.append(p[-1])
    return out


def finish(L):
    """The test's end on the road north out of the south-west corner: the finish line across it,
    the banner, the examiner waiting on the verge."""
    p, yaw = [GRID[0], 0, FINISH_Z], 0
    L.target(p, yaw, end=True)
    # Across the lane the test ends in only: the routes pass it the other way.
    f = along(p, yaw, 0, LANE)
    L.add(obj("Finish", tag="CompleteL1", position=[f[0], 1.5, f[2]], rotation=[0, yaw, 0], shape="marker",
              size=[ROAD_W / 2, 3.0, 2.0], material=mat([0.2, 0.95, 0.3, 0.35], unlit=True, shadow=False),
              collider={"size": [ROAD_W / 2, 3.0, 2.0], "trigger": True}))
    L.add(obj("Banner", position=along(p, yaw, 0, 0, 5.2), rotation=[0, yaw, 0], shape="box",
              size=[ROAD_W + 1, 0.8, 0.1], material=mat(WHITE, "checker.png", [8, 1])))
    for i, s in enumerate((-1, 1)):
        L.add(obj("BannerPost%d" % i, position=along(p, yaw, 0, s * (ROAD_W / 2 + 0.5), 2.8), shape="cylinder",
                  size=[0.2, 5.6, 0.2], material=mat(GREY), collider={"size": [0.2, 5.6, 0.2]}))
    L._ending(along(p, yaw, PAST_FINISH, LANE), yaw, along(p, yaw, 8, ROAD_W / 2 + 2.5, 0))


# Pavements beside four of the town's roads, with people walking up and down them: (the road's
# middle, its yaw, the side).
WALKS = [([0, 0, -33], 0, 1), ([0, 0, 33], 0, -1), ([-33, 0, 0], 90, -1), ([33, 0, -66], 90, 1),
         ([-66, 0, 33], 0, 1), ([33, 0, 66], 90, -1)]
WALK_LENGTH = 40.0


def pavements(L):
    for k, (c, yaw, side) in enumerate(WALKS):
        mid = along(c, yaw, 0, side * (ROAD_W / 2 + 1.0))
        L.add(pavement("Pavement%d" % k, mid, yaw, WALK_LENGTH))
        a, b = along(mid, yaw, -WALK_LENGTH / 2 + 1), along(mid, yaw, WALK_LENGTH / 2 - 1)
        person, path = walker(L, "Walker%d" % k, a, [b, along(a, yaw, 0, 0.4)], [], k)
        L.add(person)
        L.add(path)


BUILT = {}  # the level as the scene's layout last built it, for its routes


def layout(L):
    BUILT["level"] = L
    layout_free_drive(L)
    # The stop zone covers only the lane that stops at the sign: the routes drive the other way too.
    zone = next(o for o in L.objects if o["name"] == "StopZone")
    L.objects.remove(zone)
    L.zone("StopZone", "Stop", along([GRID[0], 0, -4 - ROAD_W / 2], 0, -4), 0, width=ROAD_W / 2, depth=6,
           paint=[1, 1, 1, 0.18], side=LANE)
    L.start = (along([GRID[0], 0, START_Z], 0, 0, LANE, CAR_Y), 0)
    L.route = []  # the route chosen as the test begins fills the level's Route
    finish(L)
    pavements(L)


def choices(L):
    """The routes, each a TestRoute naming its lanes, with its points and give-ways."""
    def facing(o):
        return (o["rotation"][1] + 180) % 360
    lights = [(o["position"], facing(o)) for o in L.objects if o.get("shape") == "traffic-light"]
    stops = [(o["position"], facing(o)) for o in L.objects if o.get("material", {}).get("texture") == "sign_stop.png"]
    lanes = town_graph(GRID, lights, stops, TOWN_RING)
    kids = []
    graph = L.path("RoadGraph/")
    for k, moves in enumerate(ROUTES):
        names = lane_names(moves, lanes)
        pts = route_points(names, lanes)
        kids.append(obj("Route%d" % k, scripts=[{"type": "TestRoute", "fields": {"lanes": [graph + name for name in names]}}],
                        children=[obj("P%d" % i, position=[x, ROAD_Y, z]) for i, (x, _, z) in enumerate(pts)] +
                        [obj("GiveWay%d" % i, position=[x, ROAD_Y, z])
                         for i, (x, _, z) in enumerate(give_ways(names, lanes))]))
    return obj("Choices", children=kids)


def sheet():
    """The marking sheet the test ends on: the result, each class of fault counted with its
    limit, the best result so far, and the way to the report and on."""
    dark, red = [0.1, 0.1, 0.15], [0.6, 0.1, 0.05, 1]
    lines = [ui_text("Title", "DRIVING TEST", rect((0.5, 1), (0, -20), (700, 50), pivot=(0.5, 1)), 38, dark),
             ui_text("Result", "", rect((0.5, 1), (0, -76), (700, 50), pivot=(0.5, 1)), 36, red),
             ui_text("Driving", "", rect((0.5, 1), (0, -140), (680, 36), pivot=(0.5, 1)), 26, dark),
             ui_text("Serious", "", rect((0.5, 1), (0, -182), (680, 36), pivot=(0.5, 1)), 26, dark),
             ui_text("Dangerous", "", rect((0.5, 1), (0, -224), (680, 36), pivot=(0.5, 1)), 26, dark),
             ui_text("Rule", RULE, rect((0.5, 1), (0, -270), (680, 60), pivot=(0.5, 1)), 20, [0.15, 0.15, 0.2]),
             ui_text("Best", "", rect((0.5, 1), (0, -340), (680, 34), pivot=(0.5, 1)), 22, [0.1, 0.3, 0.55, 1]),
             ui_button("Report", rect((0.5, 0), (-160, 110), (300, 64)), "DrivingReport.Open", target="ReportScreen",
                       label="REPORT", picture="button.png"),
             ui_button("Certificate", rect((0.5, 0), (160, 110), (300, 64)), "DrivingTest.OpenCertificate",
                       target="Examiner", label="CERTIFICATE", picture="button.png", shown=False),
             ui_button("Again", rect((0.5, 0), (90, 24), (130, 70)), "gameplay1.Rstart", picture="icon_restart.png"),
             ui_button("Home", rect((0.5, 0), (-90, 24), (130, 70)), "gameplay1.Home", picture="icon_home.png",
                       cancel=True)]
    gold = [0.55, 0.4, 0.05, 1]
    card = [ui_text("Title", "CERTIFICATE", rect((0.5, 1), (0, -24), (640, 50), pivot=(0.5, 1)), 40, gold),
            ui_text("Name", "", rect((0.5, 1), (0, -96), (640, 50), pivot=(0.5, 1)), 36, dark),
            ui_text("Result", "", rect((0.5, 1), (0, -160), (640, 70), pivot=(0.5, 1)), 26, dark),
            ui_text("Date", "", rect((0.5, 1), (0, -240), (640, 36), pivot=(0.5, 1)), 24, [0.15, 0.15, 0.2]),
            ui_text("Saved", "", rect((0.5, 0), (0, 104), (660, 56)), 18, [0.1, 0.3, 0.55, 1]),
            ui_button("Save", rect((0.5, 0), (-120, 24), (200, 64)), "DrivingTest.SaveCertificate", target="Examiner",
                      label="Save", picture="button.png"),
            ui_button("Close", rect((0.5, 0), (120, 24), (200, 64)), "DrivingTest.CloseCertificate", target="Examiner",
                      label="CLOSE", picture="button.png", cancel=True)]
    return obj("TestScreen", canvas={"mode": "overlay", "order": 5}, children=[
        modal("Sheet", lines, SHEET_BOX, alpha=0.45), modal("Certificate", card, (700, 440), alpha=0.3)])


def examiner_badge(doc):
    """The HUD's badge: free drive's picture, with "Driving test" on its plate."""
    hud = next(o for o in doc["objects"] if o["name"] == "HUD")
    badge = next(c for c in hud["children"] if c["name"].startswith("LevelImage"))
    badge["image"]["picture"] = "level_20.png"
    next(c for c in badge["children"] if c["name"] == "Text")["text"]["text"] = "Driving test"


LESSON = Lesson3(TEST_LEVEL, SCENE, FILE, layout, CAPTION, RULE, NEW, faults={"signalRules": True},
                 about="the driving test: free drive's town, its traffic, people on its pavements and an examiner "
                       "who gives directions on one of its routes, chosen as the test begins.")


def driving_test():
    doc = copy.deepcopy(lesson_scene(LESSON))
    objs = doc["objects"]
    byname = {o["name"]: o for o in objs}
    level = byname["Levels"]["children"][0]
    level["children"].append(choices(BUILT["level"]))
    for name, clip, caption in DIRECTIONS:
        VOICE_CAPTIONS.setdefault(name, caption)
    voices = [obj(name, sound={"clip": clip, "volume": 1.0}) for name, clip, _ in DIRECTIONS]
    caption_voices(voices)
    byname["Sounds"]["children"] += voices
    examiner_badge(doc)
    card = next(c for c in next(o for o in objs if o["name"] == "Panels")["children"] if c["name"] == "EngineLayer")
    title = next(c for c in card["children"][0]["children"] if c["name"] == "Title")
    title["text"]["text"] = "DRIVING TEST"
    report = next(o for o in objs if o["name"] == "ReportScreen")
    report["scripts"][0]["fields"]["marked"] = True
    root = "Levels/Level%d" % TEST_LEVEL
    objs.append(sheet())
    objs.append(obj("Examiner", scripts=[{"type": "DrivingTest", "fields": {
        "Route": root + "/Route", "Choices": [root + "/Choices/Route%d" % k for k in range(len(ROUTES))],
        "Graph": root + "/RoadGraph", "Car": "PlayerCar", "game": "Controller",
        "Directions": ["Sounds/" + name for name, _, _ in DIRECTIONS],
        "Sheet": "TestScreen/Sheet", "Result": "TestScreen/Sheet/Result", "Driving": "TestScreen/Sheet/Driving",
        "Serious": "TestScreen/Sheet/Serious", "Dangerous": "TestScreen/Sheet/Dangerous",
        "Best": "TestScreen/Sheet/Best", "Caption": "Captions/Voice",
        "CertificateButton": "TestScreen/Sheet/Certificate", "Certificate": "TestScreen/Certificate",
        **{"Certificate" + f: "TestScreen/Certificate/" + f for f in ("Name", "Date", "Result", "Saved")}}}]))
    return doc
