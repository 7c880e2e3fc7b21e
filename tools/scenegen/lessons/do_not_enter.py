"""Lesson 9: do not enter the one-way street."""

from ..base import CAR_COLOURS, LANE, ROAD_W, ZONE_RED, along, turned
from ..roadkit import (PAST_FINISH, Route, TURN_IN, bend, lane_path, route_path, sign, start_at, traffic_car,
                       turn_into)


def layout(L):
    """Story level 9: the road straight on is one-way towards the car; turn left instead."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(60)
    j = r.junction_ahead()
    yaw0 = r.leg_yaw(0)
    L.build(r)
    start_at(L, r)
    L.stub("OneWay", j, yaw0, 60)
    L.stub("RightArm", j, turned(yaw0, "R"), 30)
    left = Route("Onward", along(j, turned(yaw0, "L"), ROAD_W / 2), turned(yaw0, "L"))
    left.straight(60).turn("R").straight(50)
    L.build(left)
    L.zone("DoNotEnterPrompt", "DontEnter", r.at(0, 30), yaw0)
    for i, s in enumerate((-1, 1)):
        L.add(sign("NoEntrySign%d" % i, "sign_do_not_enter.png", along(j, yaw0, ROAD_W / 2 + 1), yaw0,
                   side=s * (ROAD_W / 2 + 1.2)))
    L.zone("OneWayMouth", "RedHitPng", along(j, yaw0, ROAD_W / 2 + 3), yaw0, depth=3)
    L.zone("OneWayInside", "Enemy", along(j, yaw0, ROAD_W / 2 + 14), yaw0, depth=6, paint=ZONE_RED)
    L.add(traffic_car("OneWayCar", along(j, yaw0, 40, LANE), (yaw0 + 180) % 360, CAR_COLOURS[3], tag="Enemy"))
    L.cone_row("Cones", left.at(0, 40), left.leg_yaw(0))
    L.finish(left, 1, 40)
    L.route = (route_path(r, (0, 6), (0, 60 - TURN_IN))[:-1] + turn_into(r, 0, left) +
               route_path(left, (0, TURN_IN), (1, 40 + PAST_FINISH))[1:])
    if L.story:
        # Up to the junction and left, away from the one-way street.
        L.intro_car(lane_path(r, (0, 16), (0, 60)) + bend(r.at(0, 60, LANE), yaw0, left.at(0, 0, LANE), left.leg_yaw(0))
                    + [left.at(0, 25, LANE)], 5.5, look_ahead=20)
    L.place_checkpoints()
    L.dress(91 + L.n)
