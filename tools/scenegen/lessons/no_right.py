"""Lesson 6: no right turn."""

from ..base import CONE_SIDE, LANE, ROAD_W, ZONE_RED, along, turned
from ..roadkit import PAST_FINISH, Route, TURN_IN, lane_path, route_path, start_at, turn_into


def layout(L):
    """Story level 6: no right turn at the first junction; straight on, then left."""
    r = Route("Road", [0, 0, 0], 0)
    r.straight(60)
    j1 = r.junction_ahead()
    r.straight(60)
    j2 = r.junction_ahead()
    yaw0 = r.leg_yaw(0)
    left = turned(yaw0, "L")
    L.build(r)
    start_at(L, r)
    L.stub("RightArm", j1, turned(yaw0, "R"), 50)
    L.stub("LeftArm", j1, left, 40)
    L.stub("Beyond", j2, yaw0, 30)
    L.stub("Cross2B", j2, turned(yaw0, "R"), 30)
    onward = Route("Onward", along(j2, left, ROAD_W / 2), left)
    onward.straight(70)
    L.build(onward)
    L.zone("NoRightPrompt", "Noright", r.at(0, 32), yaw0)
    L.sign("NoRightSign", "sign_no_right.png", r.at(0, 54), yaw0)
    L.zone("ForbiddenRight", "Enemy", along(j1, turned(yaw0, "R"), 16), turned(yaw0, "R"), depth=4,
           paint=ZONE_RED)
    L.cone_row("Cones", r.at(1, 30), yaw0, side=-CONE_SIDE)
    L.cone_row("Cones2", onward.at(0, 35), left)
    L.place_checkpoints()
    L.finish(onward, 0, 60)
    L.route = route_path(r, (0, 6), (1, 60 - TURN_IN))[:-1] + turn_into(r, 1, onward) + [
        onward.at(0, 60 + PAST_FINISH, LANE)]
    if L.story:
        # Straight on over the junction, not right.
        L.intro_car(lane_path(r, (0, 28), (1, 22)), 6, look_ahead=16)
    L.dress(61 + L.n)
