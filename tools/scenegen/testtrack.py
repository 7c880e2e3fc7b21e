"""The engine's test track."""

from .base import CAR_REST_Y, GATE, LANE, along, obj
from .roadkit import Route, building, drive_cam, environment, gate, ground, player_car, static_box, tree


# ---------------------------------------------------------------------------------------------
# The test track: a road loop with gates, a wall, a ramp, trees and buildings, for the engine.
# ---------------------------------------------------------------------------------------------
def test_track():
    objs = [ground()]
    # A square loop of 40 m straights joined by corner tiles, starting heading +Z.
    loop = Route("Loop", [-24, 0, -20], 0)
    for yaw in (90, 180, 270, 0):
        loop.straight(40).turn_to(yaw)
    objs.append(obj("Track", children=loop.objects))

    gates = []
    for i, leg in enumerate(range(4)):
        gates.append(gate("Gate%d" % (i + 1), "Gate%d" % (i + 1), loop.at(leg, 20), loop.leg_yaw(leg), colour=GATE))
    objs.append(obj("Gates", children=gates))

    objs.append(static_box("Wall", [0, 1.0, 8], [10, 2, 0.5], [0.7, 0.7, 0.72], texture="brick.png", tscale=[5, 1]))
    objs.append(static_box("Ramp", [0, 0.9, -8], [6, 0.4, 10], [0.6, 0.6, 0.6], pitch=-10, texture="asphalt.png",
                           tscale=[2, 3]))
    trees = [tree("Tree%d" % i, x, z) for i, (x, z) in enumerate(
        [(-40, -30), (-42, 0), (-40, 30), (40, -32), (42, 6), (-10, 45), (12, 44), (-12, -44), (14, -46)])]
    objs.append(obj("Trees", children=trees))
    objs.append(obj("Buildings", children=[
        building("Shop", 45, -20, 10, 8, 7, yaw=90),
        building("Flats", -48, 16, 12, 10, 14, yaw=90, colour=[0.8, 0.75, 0.7]),
    ]))
    objs.append(player_car("Car", along(loop.start, 0, 6, LANE, CAR_REST_Y), 0))
    objs.append(drive_cam("DriveCam", "Car"))
    objs.append(obj("Controls", canvas={"mode": "overlay", "order": 0}, driveControls={}))
    return {"scene": "test-track",
            "about": "Engine test track: a road loop with four trigger gates (tags Gate1..Gate4), a wall, a ramp, "
                     "trees and buildings, the car \"Car\" and its driving camera.",
            "environment": environment(), "objects": objs}
