"""Lesson 4: traffic lights."""

from ..base import LANE, ROAD_W, along, turned
from ..roadkit import PAST_FINISH, Route, route_path, start_at, traffic_light_obj


def layout(L):
    """Story level 4: three junctions with traffic lights that come on as the car nears them."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(60)
    js = [r.junction_ahead()]
    r.straight(60)
    js.append(r.junction_ahead())
    r.straight(50).turn("L").straight(60)
    js.append(r.junction_ahead())
    r.straight(50)
    L.build(r)
    start_at(L, r)
    before = [0, 1, 3]  # the leg that leads into each junction
    for i, (j, leg) in enumerate(zip(js, before)):
        yaw = r.leg_yaw(leg)
        L.stub("Cross%dA" % i, j, turned(yaw, "L"), 35)
        L.stub("Cross%dB" % i, j, turned(yaw, "R"), 35)
        length = r.legs[leg][2]
        L.zone("LightAhead%d" % i, "TLight%d" % (i + 1), r.at(leg, length - 28), yaw)
        L.line("StopLine%d" % i, r.at(leg, length - 0.6), yaw, width=ROAD_W / 2, side=LANE)
        if L.story:
            L.traffic_light("Light%d" % (i + 1), r.at(leg, length - 1), yaw, entry=i)
        else:
            L.traffic_light("Light%d" % (i + 1), r.at(leg, length - 1), yaw)
    L.place_checkpoints()
    L.cone_row("Cones", r.at(2, 30), r.leg_yaw(2))
    L.finish(r, 4, 46)
    L.route = route_path(r, (0, 6), (4, 46 + PAST_FINISH))
    if L.story:
        # The light the intro shows at red, standing where the first light will come on.
        o = traffic_light_obj("IntroLight", along(r.at(0, 59), r.leg_yaw(0), 0, ROAD_W / 2 + 1.0, 0),
                              r.leg_yaw(0) + 180, shown=False, lit="Red")
        L.redlit = L.add(o)
        # Up to the stop line as the light turns red.
        L.intro_car([r.at(0, 39, LANE), r.at(0, 57, LANE)], 6, look_ahead=16)
    L.dress(41 + L.n)
