"""Level 21 (tile 22), signalling at junctions, in a scene of its own ("Kovel signalling").

The car pulls away from the kerb, turns right at the first junction and left at the second, then
stops past the finish. The car's fault log keeps the signalling rules here: a turn begun without
its way's indicator, and pulling away without signalling out into the road. Its row in the third
series is `LESSON` (see series3.py).
"""

from .base import LANE, ROAD_W, along, turned
from .roadkit import PAST_FINISH, TURN_IN, Route, gate, route_path, start_at, turn_into
from .series3 import Lesson3

LEVEL = 21
TILE = LEVEL + 1  # what the player reads: "LEVEL 22"
SCENE = "Kovel signalling"
FILE = "kovel-signalling.json"
FIRST = 70.0    # m from the start of the road to the first junction
SECOND = 70.0   # m from the first junction to the second
FINISH_AT = 50.0  # m past the second junction
ARM = 40.0      # m of the side roads the route does not take
CAPTION = "Watch: signal before you pull away and before each turn."
RULE = "Rule: signal in good time before you turn or move off."
NEW = "New: the indicators. Show your way before each turn at a junction."
VOICE = ("Signal", "voice_signal.wav", "Signal before you turn.")
VOICE_BEFORE = 35.0  # m before a junction that the voice reminds the driver, once, in good time to signal


def voice_gate(L, name, p, yaw):
    """Across the road: the voice, once, as the car passes (the checkpoint script's sound; it hides
    itself after)."""
    g = gate(name, None, p, yaw)
    g["scripts"] = [{"type": "Checkpoint", "fields": {"checkpoints": [], "CheckPointsnd": "Sounds/" + VOICE[0]}}]
    L.add(g)


def layout(L):
    r = Route("Road", [0, 0, 0], 0)
    r.straight(FIRST)
    j1 = r.junction_ahead()
    yaw0 = r.leg_yaw(0)
    right = turned(yaw0, "R")
    L.build(r)
    start_at(L, r)
    # The first junction: a crossroads, turned right at.
    L.stub("Ahead1", j1, yaw0, ARM)
    L.stub("LeftArm1", j1, turned(yaw0, "L"), ARM)
    onward = Route("Onward", along(j1, right, ROAD_W / 2), right)
    onward.straight(SECOND)
    j2 = onward.junction_ahead()
    L.build(onward)
    # The second: a T, turned left at; the road ahead goes on, the way back is the right arm.
    left = turned(right, "L")
    L.stub("Ahead2", j2, right, ARM)
    L.stub("RightArm2", j2, turned(right, "R"), ARM)
    last = Route("Last", along(j2, left, ROAD_W / 2), left)
    last.straight(FINISH_AT + PAST_FINISH + 20)
    L.build(last)
    voice_gate(L, "SignalVoice1", r.at(0, FIRST - VOICE_BEFORE), yaw0)
    voice_gate(L, "SignalVoice2", onward.at(0, SECOND - VOICE_BEFORE), right)
    L.finish(last, 0, FINISH_AT)
    L.route = (route_path(r, (0, 6), (0, FIRST - TURN_IN))[:-1] + turn_into(r, 0, onward)
               + turn_into(onward, 0, last) + [last.at(0, FINISH_AT + PAST_FINISH, LANE)])
    L.dress(5 + LEVEL)


LESSON = Lesson3(LEVEL, SCENE, FILE, layout, CAPTION, RULE, NEW, voices=[VOICE],
                 faults={"signalRules": True},
                 about="signalling: pulling away, then a right and a left turn at junctions.")
