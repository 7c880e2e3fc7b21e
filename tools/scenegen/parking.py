"""Level 25 (tile 26), reversing into a bay and parallel parking, in a scene of its own ("Kovel parking").

One straight road. Beside it on the right, a small car park with a row of bays at right angles
to the road: the car drives past the marked bay, stops, and reverses into it, to end with its
nose to the road. It drives out again and on to a lay-by at the kerb, where a car is parked: it
pulls up alongside and reverses into the space behind it, to end parallel to the kerb. Each space
carries a Manoeuvre script that sees the car parked in it (the last one wins the level) and
records the faults of the manoeuvre. Its row in the third series is `LESSON` (see series3.py).
"""

from .base import LANE, ROAD_W, ROAD_Y, WHITE, YELLOW, along, mat, obj
from .roadkit import Route, pavement, route_path, start_at, traffic_car
from .series3 import Lesson3

LEVEL = 25
TILE = LEVEL + 1  # what the player reads: "LEVEL 26", as every level is named by its tile
SCENE = "Kovel parking"
FILE = "kovel-parking.json"
ROAD_LENGTH = 180.0
EDGE = ROAD_W / 2
# The car park: an aisle of asphalt beside the road, then a row of bays at right angles to it.
AISLE = 1.5          # m of asphalt between the road's edge and the bays' mouths
BAY_W, BAY_D = 3.0, 5.6
BAY_AT = 50.0        # m along the road of the marked bay's middle
BAYS = 5             # the row, the marked one in the middle
PARKED_BAYS = (-2, 2)  # bays with a car in them, counted from the marked one
# The lay-by at the kerb and the car parked in it.
LAYBY_W = 2.6        # m from the road's edge to the kerb
LAYBY_FROM, LAYBY_TO = 96.0, 140.0
PARKED_AT = 130.0    # m along the road of the parked car's middle
SPACE_L = 8.5        # m of kerb behind the parked car that is the space
SPACE_GAP = 0.5      # m between the parked car's tail and the space's front
PAVEMENT_W = 2.0
CAR_HALF_L = 2.1
CAPTION = "Watch: reverse into the bay, then park at the kerb behind the car."
RULE = "Rule: look all round, go slowly, end straight inside the space."
NEW = "New: reversing. Stop, then hold reverse to back into a bay and behind a car."
VOICES = [("Reverse", "voice_reverse_bay.wav", "Now reverse into the marked bay."),
          ("Kerb", "voice_kerb.wav", "Now park at the kerb, behind the parked car.")]
PARKED_COLOURS = ([0.95, 0.95, 0.95], [0.1, 0.3, 0.8], [0.2, 0.6, 0.3])


def space(name, p, yaw, width, length, last, voice, kerb=None, done_at=None):
    """A space the car must end in, facing along yaw: its Manoeuvre script, a tick shown once
    the car is parked in it, and the voice said as the car comes near."""
    fields = {"width": width, "length": length, "last": last, "voice": "Sounds/" + voice,
              "done": "Levels/Level%d/%s/Done" % (LEVEL, name)}
    if kerb:
        fields["kerb"] = kerb
    # The tick: a green post beyond the space's far side, as a second-series checkpoint's.
    return obj(name, position=[p[0], ROAD_Y, p[2]], rotation=[0, yaw, 0], scripts=[{"type": "Manoeuvre",
                                                                                    "fields": fields}],
               children=[obj("Done", shown=False, position=done_at, shape="marker", size=[0.5, 3.0, 0.5],
                             material=mat([0.2, 0.9, 0.3, 0.8], unlit=True, shadow=False))])


def paint(L, name, p, yaw, size, colour=WHITE):
    L.add(obj(name, position=[p[0], ROAD_Y + 0.03, p[2]], rotation=[0, yaw, 0] if yaw else None, shape="box",
              size=size, material=mat(colour, unlit=True, shadow=False)))


def car_park(L):
    """The aisle and the row of bays on the right, the marked bay in the middle."""
    depth = AISLE + BAY_D + 0.6
    length = BAYS * BAY_W + 6
    L.add(obj("CarPark", position=[EDGE + depth / 2, ROAD_Y + 0.005, BAY_AT], shape="plane",
              size=[depth, 0.05, length], material=mat(WHITE, "asphalt.png", [depth / 4, length / 4])))
    L.segments.append(([EDGE + depth / 2, 0, BAY_AT - length / 2], [EDGE + depth / 2, 0, BAY_AT + length / 2]))
    mouth, middle = EDGE + AISLE, EDGE + AISLE + BAY_D / 2
    half = BAYS // 2
    for i in range(-half, half + 2):  # the lines between the bays
        paint(L, "BayLine%d" % (i + half), [middle, 0, BAY_AT + (i - 0.5) * BAY_W], 0, [BAY_D, 0.02, 0.15])
    paint(L, "BayBack", [mouth + BAY_D, 0, BAY_AT], 0, [0.15, 0.02, BAYS * BAY_W])
    # The marked bay: a yellow box round its edge.
    for s in (-1, 1):
        paint(L, "MarkSide%d" % ((s + 1) // 2), [middle, 0, BAY_AT + s * (BAY_W / 2 - 0.2)], 0,
              [BAY_D - 0.3, 0.02, 0.12], YELLOW)
    paint(L, "MarkBack", [mouth + BAY_D - 0.2, 0, BAY_AT], 0, [0.12, 0.02, BAY_W - 0.4], YELLOW)
    for k, i in enumerate(PARKED_BAYS):
        L.add(traffic_car("ParkedCar%d" % k, [middle + 0.2, 0, BAY_AT + i * BAY_W], 270, PARKED_COLOURS[k]))
    L.keepout.append((EDGE + depth / 2, BAY_AT, length / 2 + 4))
    # The car ends in it backed in, its nose towards the road.
    return L.add(space("Bay", [middle, 0, BAY_AT], 270, BAY_W, BAY_D, False, VOICES[0][0],
                       done_at=[0, 1.5, -(BAY_D / 2 + 0.8)]))


def lay_by(L):
    """The strip at the kerb, the car parked in it and the space behind that car."""
    kerb = EDGE + LAYBY_W
    length = LAYBY_TO - LAYBY_FROM
    L.add(obj("LayBy", position=[EDGE + LAYBY_W / 2, ROAD_Y + 0.005, (LAYBY_FROM + LAYBY_TO) / 2], shape="plane",
              size=[LAYBY_W, 0.05, length], material=mat(WHITE, "asphalt.png", [LAYBY_W / 4, length / 4])))
    path = L.add(pavement("Pavement", [kerb + PAVEMENT_W / 2, 0, (LAYBY_FROM + LAYBY_TO) / 2], 0, length, PAVEMENT_W))
    L.segments.append(([kerb + PAVEMENT_W, 0, LAYBY_FROM], [kerb + PAVEMENT_W, 0, LAYBY_TO]))
    L.keepout += [(kerb, z, 6) for z in range(int(LAYBY_FROM), int(LAYBY_TO) + 1, 8)]
    x = kerb - 0.25 - 0.9  # a car's middle a hand's width off the kerb
    L.add(traffic_car("KerbCar", [x, 0, PARKED_AT], 0, PARKED_COLOURS[2]))
    front = PARKED_AT - CAR_HALF_L - SPACE_GAP
    centre = front - SPACE_L / 2
    # The space's two ends, painted at the kerb.
    for i, z in enumerate((front, front - SPACE_L)):
        paint(L, "SpaceEnd%d" % i, [EDGE + LAYBY_W / 2, 0, z], 0, [LAYBY_W, 0.02, 0.15])
    return L.add(space("Space", [EDGE + LAYBY_W / 2, 0, centre], 0, LAYBY_W, SPACE_L, True, VOICES[1][0],
                       kerb=path, done_at=[LAYBY_W / 2 + 1.6, 1.5, 0])), centre, x


def layout(L):
    r = Route("Road", [0, 0, 0], 0)
    r.straight(ROAD_LENGTH)
    L.build(r)
    start_at(L, r)
    car_park(L)
    L.target(r.at(0, BAY_AT + 12), 0)
    _, centre, x = lay_by(L)
    L.target(r.at(0, PARKED_AT + 12), 0)
    # The end: the car parked in the space; the instructor waits on the pavement beside it.
    end = [x, 0, centre]
    L.target(end, 0, 0, end=True)
    L._ending(along(end, 0, 0, 0, 0.6), 0, [EDGE + LAYBY_W + 1.0, 0, centre + 3.0], arrow_at=along(end, 0, 0, 0, 4.5))
    L.route = route_path(r, (0, 6), (0, ROAD_LENGTH - 10))
    L.dress(5 + LEVEL)


LESSON = Lesson3(LEVEL, SCENE, FILE, layout, CAPTION, RULE, NEW, voices=VOICES, faults={"parkingRules": True},
                 about="reversing into a bay in a car park, then parallel parking behind a car at the kerb.")
