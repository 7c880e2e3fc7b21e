"""Lesson 1: keep to your lane."""

from ..base import CAR_COLOURS, LANE, ROAD_Y, YELLOW, ZONE_RED, mat, obj
from ..roadkit import PAST_FINISH, Route, lane_change, route_path, start_at, traffic_car


def layout(L):
    """Story level 1: keep to your lane. The wrong side carries warnings and, further on, a car
    coming the other way that ends the level on contact."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(70).turn("L").straight(80).turn("R").straight(90)
    L.build(r)
    start_at(L, r)
    # The double line down the middle of the second straight, and its sign.
    for i, s in enumerate((-0.12, 0.12)):
        L.add(obj("DoubleLine%d" % i, position=r.at(1, 40, s, ROAD_Y + 0.03), rotation=[0, r.leg_yaw(1), 0],
                  shape="box", size=[0.1, 0.02, 78], material=mat(YELLOW, unlit=True, shadow=False)))
    L.sign("DoubleLaneSign", "sign_double_lane.png", r.at(1, 4), r.leg_yaw(1))
    for i, (leg, fwd) in enumerate(((0, 35), (1, 30), (2, 20))):
        L.zone("WrongSide%d" % i, "HitPng", r.at(leg, fwd), r.leg_yaw(leg), width=3.6, depth=8, side=-LANE)
    L.add(traffic_car("Oncoming", r.at(2, 55, -LANE), (r.leg_yaw(2) + 180) % 360, CAR_COLOURS[1], tag="Enemy"))
    L.zone("WrongWay", "Enemy", r.at(2, 45), r.leg_yaw(2), width=3.6, depth=12, side=-LANE,
           paint=ZONE_RED)
    L.cone_row("Cones", r.at(0, 50), r.leg_yaw(0))
    L.cone_row("Cones2", r.at(1, 60), r.leg_yaw(1))
    L.finish(r, 2, 75)
    L.route = route_path(r, (0, 6), (2, 75 + PAST_FINISH))
    if L.story:
        # On the wrong side until the warning, then back over the line into its own lane.
        L.intro_car([r.at(0, 10, -LANE), r.at(0, 34, -LANE)] + lane_change(r, 0, 34, 12, -LANE, LANE), 6)
    L.place_checkpoints()
    L.dress(11 + L.n)
