"""Level 22 (tile 23), speed limits through a village, in a scene of its own ("Kovel village").

A country road through a village: 80 km/h outside it, 50 in it, 30 past its school, then 50 and
80 again, a limit sign where each limit begins, on both sides of the road. The road graph's
lanes carry the limits (see limits.py); the voice warns of each lower limit ahead. Its row in
the third series is `LESSON` (see series3.py).
"""

from .base import LANE, ROAD_Y, along, obj
from .limits import limit_sign
from .roadkit import PAST_FINISH, Route, building, route_path, start_at
from .series3 import Lesson3

LEVEL = 22
TILE = LEVEL + 1  # what the player reads: "LEVEL 23"
SCENE = "Kovel village"
FILE = "kovel-village.json"
# Where each limit begins, metres along the road going north, and the limit from there on.
ZONES = [(0, 80), (100, 50), (190, 30), (270, 50), (350, 80)]
FINISH_AT = 430.0
ROAD_LENGTH = 470.0
SOUTH_END = -230.0  # z of the road's start: the road lies across the middle of the ground (800 m square)
FIRST_SIGN = 14.0  # m along: the limit the car starts under, signed just ahead of it
SCHOOL = (16.0, 230.0, 22.0, 14.0, 7.0)  # x, metres along, width, depth, height: by the 30 zone, on the right
CAPTION = "Watch the limit signs: slow down before each lower limit."
RULE = "Rule: keep to the limit on the signs, and be down to it by the sign."
NEW = "New: speed limits. The limit shows beside your speed and changes at each sign."
VOICE = ("Limit", "voice_limit.wav", "Lower speed limit ahead.")


def zone_lanes(L):
    """The road graph: a lane each way per zone, with its limit."""
    bounds = [z for z, _ in ZONES] + [ROAD_LENGTH]
    lanes = []
    for k, (z0, kmh) in enumerate(ZONES):
        z1 = bounds[k + 1]
        z0, z1 = z0 + SOUTH_END, z1 + SOUTH_END
        lanes.append(("North%d" % k, [[LANE, 0, z0], [LANE, 0, z1]], ["North%d" % (k + 1)] if k + 1 < len(ZONES) else [],
                      kmh))
        lanes.append(("South%d" % k, [[-LANE, 0, z1], [-LANE, 0, z0]], ["South%d" % (k - 1)] if k else [], kmh))
    graph = L.path("RoadGraph")
    L.add(obj("RoadGraph", children=[
        obj(name, scripts=[{"type": "RoadLane", "fields": {"next": [graph + "/" + n for n in nexts], "control": "",
                                                          "junction": "", "limit": kmh}}],
            children=[obj("P%d" % i, position=[x, ROAD_Y, z]) for i, (x, _, z) in enumerate(pts)])
        for name, pts, nexts, kmh in lanes]))


def layout(L):
    r = Route("Road", [0, 0, SOUTH_END], 0)
    r.straight(ROAD_LENGTH)
    L.build(r)
    start_at(L, r)
    zone_lanes(L)
    # Each limit's sign where it begins: going north on the right verge, going south on theirs
    # (the limit of the zone they come into, south of the sign).
    L.add(limit_sign("LimitStart", [0, 0, SOUTH_END + FIRST_SIGN], 0, ZONES[0][1]))
    for k, (z, kmh) in enumerate(ZONES):
        z += SOUTH_END
        if k:
            L.add(limit_sign("LimitNorth%d" % k, [0, 0, z], 0, kmh))
            L.add(limit_sign("LimitSouth%d" % k, [0, 0, z], 180, ZONES[k - 1][1]))
    x, z, w, d, h = SCHOOL
    z += SOUTH_END
    L.add(building("School", x, z, w, d, h, colour=[0.95, 0.78, 0.35]))
    L.keepout.append((x, z, 16))
    L.finish(r, 0, FINISH_AT)
    L.route = route_path(r, (0, 6), (0, FINISH_AT + PAST_FINISH))
    L.dress(5 + LEVEL)


LESSON = Lesson3(LEVEL, SCENE, FILE, layout, CAPTION, RULE, NEW, voices=[VOICE],
                 car={"SpeedLimit": {"Voice": "Sounds/" + VOICE[0]}},
                 about="speed limits through a village: 80, 50, 30 by the school, 50 and 80 km/h.")
