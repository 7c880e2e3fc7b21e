"""Level 25 (tile 26), reversing into a bay and parallel parking, in a scene of its own ("Kovel parking").

One straight road. Beside it on the right, a small car park with a row of bays at right angles
to the road: the car drives past the marked bay, stops, and reverses into it, to end with its
nose to the road. It drives out again and on to a lay-by at the kerb, where a car is parked: it
pulls up alongside and reverses into the space behind it, to end parallel to the kerb. Each space
carries a Manoeuvre script that sees the car parked in it (the last one wins the level) and
records the faults of the manoeuvre. `car_park` and `lay_by` lay either out beside any straight
road; the autopilot plans its manoeuvres from where the spaces stand. Its row in the third series
is `LESSON` (see series3.py).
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


def space(L, name, p, yaw, width, length, last, voice, kerb=None, done_at=None):
    """A space the car must end in, facing along yaw: its Manoeuvre script, a tick shown once
    the car is parked in it, and the voice said as the car comes near."""
    fields = {"width": width, "length": length, "last": last, "voice": "Sounds/" + voice,
              "done": L.path(name) + "/Done"}
    if kerb:
        fields["kerb"] = kerb
    # The tick: a green post beyond the space's far side, as a second-series checkpoint's.
    return L.add(obj(name, position=[p[0], ROAD_Y, p[2]], rotation=[0, yaw % 360, 0],
                     scripts=[{"type": "Manoeuvre", "fields": fields}],
                     children=[obj("Done", shown=False, position=done_at, shape="marker", size=[0.5, 3.0, 0.5],
                                   material=mat([0.2, 0.9, 0.3, 0.8], unlit=True, shadow=False))]))


def paint(L, name, p, yaw, size, colour=WHITE):
    yaw %= 360
    L.add(obj(name, position=[p[0], ROAD_Y + 0.03, p[2]], rotation=[0, yaw, 0] if yaw else None, shape="box",
              size=size, material=mat(colour, unlit=True, shadow=False)))


def asphalt(L, name, p, yaw, across, length):
    """A flat stretch of asphalt beside a road, counted as road by the way-finding and the fault log."""
    yaw %= 360
    L.add(obj(name, position=[p[0], ROAD_Y + 0.005, p[2]], rotation=[0, yaw, 0] if yaw else None, shape="plane",
              size=[across, 0.05, length], material=mat(WHITE, "asphalt.png", [across / 4, length / 4])))


def car_park(L, p, yaw, voice, last=False, prefix=""):
    """Beside the road on the right, level with its centre-line point p (the road running along
    yaw): an aisle, then a row of bays at right angles, the marked one (a space to reverse into,
    nose to the road) in the middle and cars in two others. Returns the space's path."""
    def at(fwd, side):
        return along(p, yaw, fwd, side)
    depth = AISLE + BAY_D + 0.6
    length = BAYS * BAY_W + 6
    asphalt(L, prefix + "CarPark", at(0, EDGE + depth / 2), yaw, depth, length)
    L.segments.append((at(-length / 2, EDGE + depth / 2), at(length / 2, EDGE + depth / 2)))
    mouth, middle = EDGE + AISLE, EDGE + AISLE + BAY_D / 2
    half = BAYS // 2
    for i in range(-half, half + 2):  # the lines between the bays
        paint(L, prefix + "BayLine%d" % (i + half), at((i - 0.5) * BAY_W, middle), yaw, [BAY_D, 0.02, 0.15])
    paint(L, prefix + "BayBack", at(0, mouth + BAY_D), yaw, [0.15, 0.02, BAYS * BAY_W])
    # The marked bay: a yellow box round its edge.
    for s in (-1, 1):
        paint(L, prefix + "MarkSide%d" % ((s + 1) // 2), at(s * (BAY_W / 2 - 0.2), middle), yaw,
              [BAY_D - 0.3, 0.02, 0.12], YELLOW)
    paint(L, prefix + "MarkBack", at(0, mouth + BAY_D - 0.2), yaw, [0.12, 0.02, BAY_W - 0.4], YELLOW)
    for k, i in enumerate(PARKED_BAYS):
        L.add(traffic_car(prefix + "ParkedCar%d" % k, at(i * BAY_W, middle + 0.2), (yaw + 270) % 360,
                          PARKED_COLOURS[k]))
    c = at(0, EDGE + depth / 2)
    L.keepout.append((c[0], c[2], length / 2 + 4))
    return space(L, prefix + "Bay", at(0, middle), yaw + 270, BAY_W, BAY_D, last, voice,
                 done_at=[0, 1.5, -(BAY_D / 2 + 0.8)])


def lay_by(L, p, yaw, voice, last=False, prefix=""):
    """A strip at the kerb on the right of the road, from LAYBY_FROM to LAYBY_TO metres round its
    centre-line point p (the road running along yaw), a pavement beyond it, a car parked at the
    kerb level with p, and the space behind that car to park in. Returns the space's path and
    where a car parked in it stands."""
    def at(fwd, side):
        return along(p, yaw, fwd, side)
    kerb = EDGE + LAYBY_W
    mid, length = (LAYBY_FROM + LAYBY_TO) / 2 - PARKED_AT, LAYBY_TO - LAYBY_FROM
    asphalt(L, prefix + "LayBy", at(mid, EDGE + LAYBY_W / 2), yaw, LAYBY_W, length)
    walk = pavement(prefix + "Pavement", at(mid, kerb + PAVEMENT_W / 2), yaw % 360 or None, length, PAVEMENT_W)
    path = L.add(walk)
    L.segments.append((at(LAYBY_FROM - PARKED_AT, kerb + PAVEMENT_W), at(LAYBY_TO - PARKED_AT, kerb + PAVEMENT_W)))
    for z in range(int(LAYBY_FROM), int(LAYBY_TO) + 1, 8):
        k = at(z - PARKED_AT, kerb)
        L.keepout.append((k[0], k[2], 6))
    x = kerb - 0.25 - 0.9  # a car's middle a hand's width off the kerb
    L.add(traffic_car(prefix + "KerbCar", at(0, x), yaw % 360, PARKED_COLOURS[2]))
    front = -CAR_HALF_L - SPACE_GAP
    centre = front - SPACE_L / 2
    # The space's two ends, painted at the kerb.
    for i, z in enumerate((front, front - SPACE_L)):
        paint(L, prefix + "SpaceEnd%d" % i, at(z, EDGE + LAYBY_W / 2), yaw, [LAYBY_W, 0.02, 0.15])
    return (space(L, prefix + "Space", at(centre, EDGE + LAYBY_W / 2), yaw, LAYBY_W, SPACE_L, last, voice,
                  kerb=path, done_at=[LAYBY_W / 2 + 1.6, 1.5, 0]), at(centre, x))


def layout(L):
    r = Route("Road", [0, 0, 0], 0)
    r.straight(ROAD_LENGTH)
    L.build(r)
    start_at(L, r)
    car_park(L, r.at(0, BAY_AT), 0, VOICES[0][0])
    L.target(r.at(0, BAY_AT + 12), 0)
    _, end = lay_by(L, r.at(0, PARKED_AT), 0, VOICES[1][0], last=True)
    L.target(r.at(0, PARKED_AT + 12), 0)
    # The end: the car parked in the space; the instructor waits on the pavement beside it.
    L.target(end, 0, 0, end=True)
    L._ending(along(end, 0, 0, 0, 0.6), 0, along(end, 0, 3.0, 0.25 + 0.9 + 1.0, 0),  # a metre onto the pavement
              arrow_at=along(end, 0, 0, 0, 4.5))
    L.route = route_path(r, (0, 6), (0, ROAD_LENGTH - 10))
    L.dress(5 + LEVEL)


LESSON = Lesson3(LEVEL, SCENE, FILE, layout, CAPTION, RULE, NEW, voices=VOICES, faults={"parkingRules": True},
                 about="reversing into a bay in a car park, then parallel parking behind a car at the kerb.")
