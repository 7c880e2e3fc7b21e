"""Lesson 10: the long drive."""

from ..base import LANE, ROAD_W, ZONE_RED, along, turned
from ..roadkit import Route, into_bay, route_path, start_at


def layout(L):
    """Story level 10: a longer drive through the town: twelve checkpoints, two traffic lights, a
    junction with no left turn, and a parking bay at the end."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(70)
    j1 = r.junction_ahead()
    r.straight(50).turn("R").straight(70)
    j2 = r.junction_ahead()
    r.straight(50).turn("L").straight(60)
    j3 = r.junction_ahead()
    r.straight(60).turn("L").straight(60)
    L.build(r)
    start_at(L, r)
    for i, (j, leg) in enumerate(((j1, 0), (j2, 2))):
        yaw = r.leg_yaw(leg)
        length = r.legs[leg][2]
        L.stub("Cross%dA" % i, j, turned(yaw, "L"), 35)
        L.stub("Cross%dB" % i, j, turned(yaw, "R"), 35)
        L.zone("LightAhead%d" % i, "TLight%d" % (i + 4), r.at(leg, length - 28), yaw)
        L.line("StopLine%d" % i, r.at(leg, length - 0.6), yaw, width=ROAD_W / 2, side=LANE)
        L.traffic_light("Light%d" % (i + 4), r.at(leg, length - 1), yaw, entry=(i + 3) if L.story else None)
    yaw4 = r.leg_yaw(4)
    L.stub("NoLeftArm", j3, turned(yaw4, "L"), 40)
    L.stub("Cross2B", j3, turned(yaw4, "R"), 30)
    L.zone("NoLeftPrompt", "Noleft", r.at(4, 30), yaw4)
    L.sign("NoLeftSign", "sign_no_left.png", r.at(4, 54), yaw4)
    L.zone("ForbiddenLeft", "Enemy", along(j3, turned(yaw4, "L"), 16), turned(yaw4, "L"), depth=4, paint=ZONE_RED)
    L.zone("Stop", "Stop", r.at(1, 20), r.leg_yaw(1), depth=6, paint=[1, 1, 1, 0.18])
    L.line("StopLine2", r.at(1, 23.4), r.leg_yaw(1), width=ROAD_W / 2, side=LANE)
    L.sign("StopSign", "sign_stop.png", r.at(1, 23), r.leg_yaw(1))
    L.cone_row("Cones", r.at(3, 25), r.leg_yaw(3))
    L.place_checkpoints()
    L.zone("Applause", "Clap", r.at(6, 36), r.leg_yaw(6))
    L.parking_bay(r.at(6, 52, ROAD_W / 2 + 1.8), r.leg_yaw(6), detector=True)
    L.route = route_path(r, (0, 6), (6, 32)) + into_bay(r, 6, 52)
    L.dress(101 + L.n)
