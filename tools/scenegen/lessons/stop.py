"""Lesson 2: stop at the stop line."""

from ..base import CAR_COLOURS, LANE, ROAD_W, along, turned
from ..roadkit import PAST_FINISH, Route, route_path, start_at, traffic_car


def layout(L):
    """Story level 2: stop at the stop lines, brake, and go when told."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(60)
    j1 = r.junction_ahead()
    r.straight(50).turn("R").straight(50)
    j2 = r.junction_ahead()
    r.straight(60)
    L.build(r)
    start_at(L, r)
    for j, yaw, leg in ((j1, r.leg_yaw(0), 0), (j2, r.leg_yaw(2), 2)):
        L.stub("Cross%dA" % leg, j, turned(yaw, "L"), 40)
        L.stub("Cross%dB" % leg, j, turned(yaw, "R"), 40)
    for i, leg in enumerate((0, 2)):
        _, yaw, length = r.legs[leg]
        L.line("StopLine%d" % i, r.at(leg, length - 0.6), yaw, width=ROAD_W / 2, side=LANE)
        L.zone("StopZone%d" % i, "Stop", r.at(leg, length - 4.5), yaw, width=ROAD_W, depth=7,
               paint=[1, 1, 1, 0.18])
        L.sign("StopSign%d" % i, "sign_stop.png", r.at(leg, length - 1), yaw)
    # Cross traffic waiting at the junctions: touching it costs health.
    L.add(traffic_car("CrossCar0", along(j1, turned(r.leg_yaw(0), "L"), 14, -LANE),
                      turned(r.leg_yaw(0), "R"), CAR_COLOURS[4], tag="healthdown"))
    L.add(traffic_car("CrossCar1", along(j2, turned(r.leg_yaw(2), "R"), 16, -LANE),
                      turned(r.leg_yaw(2), "L"), CAR_COLOURS[2], tag="healthdown"))
    L.zone("Applause", "Clap", r.at(3, 20), r.leg_yaw(3))
    L.finish(r, 3, 45)
    L.route = route_path(r, (0, 6), (3, 45 + PAST_FINISH))
    if L.story:
        # Up to the stop line, where it stands as the stop prompt comes.
        L.intro_car([r.at(0, 36, LANE), r.at(0, 57, LANE)], 6, look_ahead=10)
    L.place_checkpoints()
    L.dress(21 + L.n)
