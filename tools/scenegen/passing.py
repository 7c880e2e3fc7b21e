"""Level 24 (tile 25), passing a cyclist with room to spare, in a scene of its own ("Kovel passing").

A long straight: a cyclist rides ahead in the car's lane, near the kerb. For the first stretch
the centre line is solid (the view ahead is short: a rise and a side road hide what comes), so
the driver waits behind; where it breaks, a car comes the other way, which the driver lets go
by; then the road is clear and the driver passes, at least 1.5 m beside the rider, and moves
back in well ahead. The cyclist turns off before the finish. Its row in the third series is
`LESSON` (see series3.py).
"""

from .base import CAR_Y, DARK, LANE, ROAD_W, ROAD_Y, WHITE, mat, obj
from .crossings import PAVEMENT_W, figure
from .roadkit import PAST_FINISH, Route, pavement, route_path, start_at, traffic_car
from .series3 import Lesson3

LEVEL = 24
TILE = LEVEL + 1  # what the player reads: "LEVEL 25"
SCENE = "Kovel passing"
FILE = "kovel-passing.json"
ROAD_LENGTH = 440.0
SOLID_UNTIL = 160.0  # m along the road: the centre line is solid before this
FINISH_AT = 400.0
RIDER_X = ROAD_W / 2 - 0.6   # the cyclist's line, 0.6 m in from the road's edge
RIDER_FROM, RIDER_TURNS = 40.0, 370.0
RIDER_SPEED = 4.5   # m/s, about 16 km/h
ONCOMING_FROM = ROAD_LENGTH - 10  # where the car coming the other way waits
ONCOMING_GOES = 130.0  # it sets off as the player's car comes this far along
ONCOMING_SPEED = 12.0
CAPTION = "Watch: wait behind the cyclist on the solid line; pass wide when the road is clear."
RULE = "Rule: pass a cyclist only where you can see the road is clear, at least 1.5 m beside."
NEW = "New: passing. A slow cyclist is ahead: wait for a broken line and a clear road."
VOICE = ("Cyclist", "voice_cyclist.wav", "Cyclist ahead. Pass only with room.")


def cyclist(L, name):
    """A rider on a bicycle: two wheels, a frame and a grown-up's figure astride it, in a trigger
    the size of both (tag "Cyclist"), moved along the lane by its RoadUser script."""
    wheel = dict(shape="cylinder", size=[0.66, 0.05, 0.66], material=mat(DARK))
    rider = figure(1)
    bike = [obj("FrontWheel", position=[0, -0.57, 0.52], rotation=[0, 0, 90], **wheel),
            obj("BackWheel", position=[0, -0.57, -0.52], rotation=[0, 0, 90], **wheel),
            obj("Frame", position=[0, -0.35, 0], shape="box", size=[0.06, 0.08, 1.0], material=mat([0.1, 0.4, 0.8])),
            obj("Rider", position=[0, 0.05, -0.1], rotation=[-12, 0, 0], children=rider)]
    path = L.path(name + "Path")
    points = [[RIDER_X, 0.9, RIDER_TURNS], [RIDER_X + 2.0, 0.9, RIDER_TURNS + 5],
              [ROAD_W / 2 + PAVEMENT_W + 2.0, 0.9, RIDER_TURNS + 8]]
    L.add(obj(name + "Path", children=[obj("P%d" % i, position=p) for i, p in enumerate(points)]))
    marks = L.path("CentreLine")
    return obj(name, tag="Cyclist", position=[RIDER_X, 0.9, RIDER_FROM],
               collider={"size": [0.6, 1.8, 1.8], "trigger": True},
               scripts=[{"type": "RoadUser", "fields": {
                   "points": ["%s/P%d" % (path, i) for i in range(len(points))], "speed": RIDER_SPEED,
                   "startWithin": RIDER_FROM, "cyclist": True, "width": 0.6, "voice": "Sounds/" + VOICE[0],
                   "lineFrom": marks + "/SolidFrom", "lineTo": marks + "/SolidTo"}}],
               children=bike)


def layout(L):
    r = Route("Road", [0, 0, 0], 0)
    r.straight(ROAD_LENGTH)
    L.build(r)
    start_at(L, r)
    for side in (-1, 1):
        L.add(pavement("Pavement%d" % ((side + 1) // 2), [side * (ROAD_W / 2 + PAVEMENT_W / 2), 0, ROAD_LENGTH / 2],
                       0, ROAD_LENGTH, PAVEMENT_W))
    L.keepout += [(0, z, 9) for z in range(0, int(ROAD_LENGTH) + 1, 10)]  # no tree on the pavements' far edge
    # The solid stretch of the centre line, painted over the road's dashes, and its ends.
    L.add(obj("SolidLine", position=[0, ROAD_Y + 0.035, SOLID_UNTIL / 2], shape="box", size=[0.16, 0.02, SOLID_UNTIL],
              material=mat(WHITE, unlit=True, shadow=False)))
    L.add(obj("CentreLine", children=[obj("SolidFrom", position=[0, ROAD_Y, 0]),
                                      obj("SolidTo", position=[0, ROAD_Y, SOLID_UNTIL])]))
    L.sign("CyclistSign", "sign_cyclist.png", [0, 0, 20], 0)
    L.add(cyclist(L, "Cyclist"))
    # The car coming the other way: it waits far along until the player's car nears the end of
    # the solid line, so that it meets the player just past it.
    oncoming = traffic_car("Oncoming", [-LANE, 0, ONCOMING_FROM], 180, [0.2, 0.35, 0.7], touch_tag="Enemy")
    L.add(obj("OncomingPath", children=[obj("P0", position=[-LANE, CAR_Y, -20])]))
    L.add(obj("OncomingStart", position=[LANE, ROAD_Y, ONCOMING_GOES]))
    oncoming["scripts"] = [{"type": "RoadUser", "fields": {
        "points": [L.path("OncomingPath/P0")], "speed": ONCOMING_SPEED, "startAt": L.path("OncomingStart"),
        "startWithin": 6.0}}]
    L.add(oncoming)
    L.finish(r, 0, FINISH_AT)
    L.route = route_path(r, (0, 6), (0, FINISH_AT + PAST_FINISH))
    L.dress(5 + LEVEL)


LESSON = Lesson3(LEVEL, SCENE, FILE, layout, CAPTION, RULE, NEW, voices=[VOICE],
                 about="passing a cyclist: a solid centre line, a car coming the other way, then a clear road.")
