"""Lesson 8: the roundabout."""

import math

from ..base import LANE, ROAD_Y, WHITE, along, heading, mat, obj, right_of, turned
from ..roadkit import PAST_FINISH, RING_IN, RING_OUT, Route, ring_point, start_at, tree


def ring_place(c, yaw0, radius, degrees):
    """The point `degrees` round the ring from the way in (behind the centre), growing the way the
    traffic goes, and the driving yaw there: the car turns right onto the ring, so the island stays
    on its left. The way back puts the car on the ring's middle."""
    fx, fz = heading(yaw0)
    rx, rz = right_of(yaw0)
    a = math.radians(degrees)
    px, _, pz = ring_point(c, yaw0, radius, degrees)
    dx, dz = fx * math.sin(a) + rx * math.cos(a), fz * math.sin(a) + rz * math.cos(a)
    return [px, 0, pz], math.degrees(math.atan2(dx, dz)) % 360, 0


def layout(L):
    """Story level 8: a roundabout. Its checkpoints all show from the start, each with an arrow
    beside it, and vanish as the car reaches them; the way out is the far exit."""
    r = Route("Approach", [0, 0, 0], 0)
    r.straight(60)
    L.build(r)
    start_at(L, r)
    yaw0 = r.leg_yaw(0)
    c = along(r.pos, yaw0, RING_OUT)
    L.add(obj("Ring", position=[c[0], ROAD_Y, c[2]], shape="cylinder", size=[2 * RING_OUT, 0.05, 2 * RING_OUT],
              material=mat(WHITE, "asphalt.png", [8, 8])))
    L.add(obj("Island", tag="healthdown", position=[c[0], 0.2, c[2]], shape="cylinder",
              size=[2 * RING_IN, 0.4, 2 * RING_IN], material=mat(WHITE, "grass.png", [3, 3]),
              collider={"size": [RING_IN * 1.4, 1.0, RING_IN * 1.4]}))
    L.add(tree("IslandTree", c[0], c[2], 7))
    L.keepout.append((c[0], c[2], RING_OUT))
    exits = {}
    for name, yaw in (("East", turned(yaw0, "R")), ("North", yaw0), ("West", turned(yaw0, "L"))):
        arm = Route("Arm" + name, along(c, yaw, RING_OUT), yaw)
        arm.straight(60)
        L.build(arm)
        exits[name] = arm
    L.zone("RoundaboutPrompt", "RoundChowk", r.at(0, 25), yaw0)
    L.sign("RoundaboutSign", "sign_roundabout.png", r.at(0, 42), yaw0)
    # Round the ring keeping the island on the left, where the lesson's row puts its checkpoints.
    mid = (RING_IN + RING_OUT) / 2
    L.place_checkpoints(lambda degrees: ring_place(c, yaw0, mid, degrees), width=RING_OUT - RING_IN)
    L.cone_row("Cones", exits["East"].at(0, 20), exits["East"].leg_yaw(0))
    L.finish(exits["North"], 0, 40)
    # Round the ring past every checkpoint, then on round to the far exit (170 degrees and once
    # more round: the exit's lane lines up with the ring's middle there).
    L.route = ([r.at(0, 6, LANE), r.at(0, 56, LANE)] + [ring_point(c, yaw0, mid, a) for a in range(10, 531, 15)] +
               [exits["North"].at(0, 40 + PAST_FINISH, LANE)])
    L.give_ways = [r.at(0, 57, LANE)]  # the ring's edge, with the car's nose at it
    if L.story:
        # Onto the ring and round it the way the checkpoints go.
        ring = [ring_point(c, yaw0, mid, a) for a in range(10, 140, 15)]
        L.intro_car([r.at(0, 40, LANE), r.at(0, 58, LANE)] + ring, 8, look_ahead=22, cam_up=6)
    L.dress(81 + L.n)
