"""Level 26 (tile 27), the emergency stop, in a scene of its own ("Kovel emergency stop").

A street by a park: as the car comes up to a gap in the hedge, the examiner calls "Stop!", a
ball rolls out into the road and a child runs after it, into the car's lane. The driver must
stop at once; the child stands frozen until the car has stopped, then goes on over to the ball,
and the car drives on to the finish. Its row in the third series is `LESSON` (see series3.py).
"""

from .base import LANE, ROAD_W, mat, obj
from .crossings import PAVEMENT_W, figure
from .roadkit import PAST_FINISH, Route, pavement, route_path, start_at, static_box
from .series3 import Lesson3

LEVEL = 26
TILE = LEVEL + 1  # what the player reads: "LEVEL 27"
SCENE = "Kovel emergency stop"
FILE = "kovel-emergency-stop.json"
ROAD_LENGTH = 230.0
RUN_AT = 115.0      # m along the road where the child runs out, through a gap in the hedge
FINISH_AT = 200.0
CALL_WITHIN = 30.0  # m from the car's nose to the child's place when the examiner calls
HEDGE_X = ROAD_W / 2 + PAVEMENT_W + 0.6  # the hedge's middle, beyond the pavement
HEDGE = (RUN_AT - 30.0, RUN_AT + 20.0)   # where it runs along the road
GAP = 2.0           # m of the gap the child comes through
CHILD = 0.65        # a child's size, of a grown-up's
CAPTION = "Watch: when the examiner says Stop!, brake at once and hard, the wheel straight."
RULE = "Rule: in an emergency, stop at once in a straight line, and wait until the road is clear."
NEW = "New: the emergency stop. By a park a child may run out after a ball: be ready to stop."
VOICE = "Sounds/Stop"  # the examiner's call: the game's own "Stop!" and its caption


def hedge(L):
    """A hedge along the park's edge, too high to see a child behind, with a gap at RUN_AT."""
    low, high = HEDGE
    for name, a, b in (("HedgeNear", low, RUN_AT - GAP / 2), ("HedgeFar", RUN_AT + GAP / 2, high)):
        L.add(static_box(name, [HEDGE_X, 0.7, (a + b) / 2], [1.2, 1.4, b - a], [0.2, 0.45, 0.2]))
    L.keepout.append((HEDGE_X, RUN_AT, 26))


def layout(L):
    r = Route("Road", [0, 0, 0], 0)
    r.straight(ROAD_LENGTH)
    L.build(r)
    start_at(L, r)
    for side in (-1, 1):
        L.add(pavement("Pavement%d" % ((side + 1) // 2), [side * (ROAD_W / 2 + PAVEMENT_W / 2), 0, ROAD_LENGTH / 2],
                       0, ROAD_LENGTH, PAVEMENT_W))
    L.keepout += [(0, z, 9) for z in range(0, int(ROAD_LENGTH) + 1, 10)]  # no tree on the pavements' far edge
    hedge(L)
    beyond = ROAD_W / 2 + PAVEMENT_W + 0.6
    L.sign("ChildrenSign", "sign_children.png", [0, 0, RUN_AT - 60], 0, side=-beyond)

    # The child and the ball wait behind the hedge; the child's object stands where it stops,
    # in the middle of the car's lane, facing the way the car comes.
    behind = HEDGE_X + 1.4
    far_kerb = -(ROAD_W / 2 + 0.6)
    y = 0.9 * CHILD
    L.add(obj("Ball", position=[behind - 0.6, 0.15, RUN_AT + 0.5], shape="sphere", size=[0.3, 0.3, 0.3],
              material=mat([0.95, 0.2, 0.15])))
    marks = [("ChildWaits", [behind, y, RUN_AT]), ("ChildGoesTo", [far_kerb - 0.4, y, RUN_AT - 0.4]),
             ("BallStops", [far_kerb, 0.15, RUN_AT + 0.5])]
    L.add(obj("RunOutMarks", children=[obj(name, position=p) for name, p in marks]))
    mark = L.path("RunOutMarks") + "/"
    L.add(obj("Child", tag="Pedestrian", position=[LANE, y, RUN_AT], collider={"size": [0.45, 1.2, 0.45], "trigger": True},
              scripts=[{"type": "RunOut", "fields": {
                  "from": mark + "ChildWaits", "across": mark + "ChildGoesTo", "ball": L.path("Ball"),
                  "ballTo": mark + "BallStops", "voice": VOICE, "callWithin": CALL_WITHIN}}],
              children=figure(4, CHILD)))
    L.finish(r, 0, FINISH_AT)
    L.route = route_path(r, (0, 6), (0, FINISH_AT + PAST_FINISH))
    L.dress(5 + LEVEL)


LESSON = Lesson3(LEVEL, SCENE, FILE, layout, CAPTION, RULE, NEW,
                 about="the emergency stop: a ball and a child run out through a gap in a hedge as the examiner "
                       "calls Stop!.")
