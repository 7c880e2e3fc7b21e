"""Lesson 5: bends."""

from ..base import ROAD_W, along, obj
from ..roadkit import PAST_FINISH, Route, cone, lane_path, route_path, start_at


def layout(L):
    """Story level 5: a winding road, with a sign before every bend and a checkpoint chain."""
    r = Route("Road", [0, 0, 0], 0)
    # The first bend is to the right, the one the intro's sign announces.
    r.straight(50).turn("R").straight(36).turn("L").straight(36).turn("L").straight(36).turn("R").straight(50)
    L.build(r)
    start_at(L, r)
    turns = ["R", "L", "L", "R"]
    for i, t in enumerate(turns):
        _, yaw, length = r.legs[i]
        tag, pic = ("roadbndsignL", "sign_bend_left.png") if t == "L" else ("roadbndsignR", "sign_bend_right.png")
        L.zone("BendPrompt%d" % i, tag, r.at(i, length - 22), yaw)
        L.sign("BendSign%d" % i, pic, r.at(i, length - 12), yaw)
        # Cones on the outside of each bend.
        c = r.corners[i]
        L.add(obj("BendCones%d" % i, children=[
            cone("Cone%d" % k, along(c, yaw, ROAD_W / 2 + 1.0 - k * 1.4,
                                     (ROAD_W / 2 + 1.2) * (1 if t == "L" else -1))) for k in range(3)]))
    L.zone("Gravel", "HitRed", r.at(2, 18), r.leg_yaw(2), width=1.4, depth=8, side=ROAD_W / 2 - 0.4,
           paint=[0.55, 0.45, 0.3, 0.8])
    L.place_checkpoints()
    L.finish(r, 4, 42)
    L.route = route_path(r, (0, 6), (4, 42 + PAST_FINISH))
    if L.story:
        # Round the first bend.
        L.intro_car(lane_path(r, (0, 18), (1, 20)), 7, look_ahead=16)
    L.dress(51 + L.n)
