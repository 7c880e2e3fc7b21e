"""Lesson 7: no U-turn."""

from ..base import CAR_COLOURS, LANE, ROAD_W, WHITE, ZONE_RED, mat, obj
from ..roadkit import PAST_FINISH, Route, route_path, start_at, traffic_car


def layout(L):
    """Story level 7: a divided road with a gap in the middle where a U-turn is forbidden, and
    traffic on the other carriageway that ends the level on contact."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(160).turn("R").straight(60).turn("R").straight(50)
    L.build(r)
    start_at(L, r)
    yaw0 = r.leg_yaw(0)
    back = Route("OtherWay", r.at(0, 160, -(ROAD_W + 3)), (yaw0 + 180) % 360)
    back.straight(160)
    L.build(back)
    # The central reservation, with its gap at 80 m.
    for i, (a, b) in enumerate(((0, 74), (86, 160))):
        L.add(obj("Median%d" % i, position=r.at(0, (a + b) / 2, -(ROAD_W / 2 + 1.5), 0.15), rotation=[0, yaw0, 0],
                  shape="box", size=[3.0, 0.3, b - a], material=mat(WHITE, "pavement.png", [1, (b - a) / 3]),
                  collider={"size": [3.0, 0.3, b - a]}))
    L.zone("NoUTurnPrompt", "nouturn", r.at(0, 55), yaw0)
    L.sign("NoUTurnSign", "sign_no_u_turn.png", r.at(0, 70), yaw0, side=-(ROAD_W / 2 + 1.0))
    L.zone("UTurnGap", "Enemy", r.at(0, 80, -(ROAD_W / 2 + 1.5)), yaw0, width=3.0, depth=12, paint=ZONE_RED)
    cars = []
    for i, fwd in enumerate((20, 45, 70, 100, 130)):
        cars.append(traffic_car("Car%d" % i, back.at(0, fwd, LANE - (i % 2) * 2 * LANE), back.leg_yaw(0),
                                CAR_COLOURS[i % len(CAR_COLOURS)], tag="Enemy"))
    path = L.add(obj("Traffic", children=cars))
    if L.story:
        L.traffic = path
    L.place_checkpoints()
    L.finish(r, 2, 42)
    L.route = route_path(r, (0, 6), (2, 42 + PAST_FINISH))
    if L.story:
        # On past the gap in the central reservation.
        L.intro_car([r.at(0, 48, LANE), r.at(0, 100, LANE)], 7, look_ahead=20)
    L.dress(71 + L.n)
