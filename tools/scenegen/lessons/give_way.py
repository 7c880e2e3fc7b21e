"""Lesson 3: give way to the main road, then park."""

from ..base import CAR_COLOURS, CONE_SIDE, LANE, ROAD_W, along, turned
from ..roadkit import Route, TURN_IN, into_bay, route_path, start_at, traffic_car, turn_into


def layout(L):
    """Story level 3: give way where a side road meets the main road, then park."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(60)
    j = r.junction_ahead()
    main_yaw = turned(r.leg_yaw(0), "R")
    L.build(r)
    start_at(L, r)
    main = Route("MainRoad", along(j, main_yaw, ROAD_W / 2), main_yaw)
    main.straight(70)
    L.build(main)
    L.stub("MainRoadBack", j, (main_yaw + 180) % 360, 60)
    L.zone("YieldPrompt", "Yieldpng", r.at(0, 30), r.leg_yaw(0))
    L.sign("YieldSign", "sign_yield.png", r.at(0, 52), r.leg_yaw(0))
    for i in range(4):
        L.line("GiveWay%d" % i, r.at(0, 59.4, 0.5 + i * 1.0), r.leg_yaw(0), width=0.6, depth=0.3)
    L.zone("GiveWay", "healthbox", r.at(0, 55), r.leg_yaw(0), depth=6, paint=[1, 1, 1, 0.15])
    # Main-road traffic coming from the left, waiting back from the junction.
    L.add(traffic_car("MainCar", along(j, (main_yaw + 180) % 360, 20, -LANE), main_yaw, CAR_COLOURS[5],
                      tag="healthdown"))
    L.cone_row("Cones", main.at(0, 15), main_yaw, count=3, side=-CONE_SIDE)
    L.parking_bay(main.at(0, 50, ROAD_W / 2 + 1.8), main_yaw)
    L.route = route_path(r, (0, 6), (0, 60 - TURN_IN))[:-1] + turn_into(r, 0, main) + into_bay(main, 0, 50)
    L.give_ways = [r.at(0, 57, LANE)]
    if L.story:
        # Slowly up to the give-way line.
        L.intro_car([r.at(0, 29, LANE), r.at(0, 57, LANE)], 4, look_ahead=14)
    L.place_checkpoints()
    L.dress(31 + L.n)
