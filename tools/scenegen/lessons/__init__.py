"""The lesson table: one row per lesson, in level order. A row holds everything about a lesson
that is not its roads: the card's task, the intro's caption, the rule, what the second series
adds, where its checkpoints stand, and the chain the car's scripts run through them. The scene,
the pages, the car's steps and trigger wiring (src/driving/CheckpointChains.h, written from this
table) and the checkpoints the way-finding and the autopilot pass all come from here.

Level n (0..9) is row n's story level, level n + 10 the same roads in the second series.
docs/adding-a-lesson.md says how to add one.
"""

from . import bends, do_not_enter, give_way, lanes, lights, long_drive, no_right, no_u_turn, roundabout, stop

# The level controller's Checkpoints list starts with this many spare entries, never shown;
# the chains' entries follow them, row by row.
SPARE_ENTRIES = 10

ROMAN = ("i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x", "xi", "xii")

# How a chain's checkpoints come and go.
ONE_BY_ONE = "one by one"      # only the first shows; reaching one hides it and shows the next
ALL_AT_ONCE = "all at once"    # all show from the start; reaching one hides it
SELF_KEPT = "self-kept"        # markers that tick themselves off (script Checkpoint), with no tags


def roman(prefix, count):
    return [prefix + ROMAN[i] for i in range(count)]


def numbered(prefix, count):
    return ["%s%d" % (prefix, i + 1) for i in range(count)]


class Chain:
    """A story level's checkpoint chain as the car knows it: per checkpoint, the step of the car
    that ticks it off (an operation of its script, "Player1" in the scenes, by that name) and the
    trigger tag that starts the step. `silent` are the steps (by position) that play no sound;
    `arrows` name the steps of an arrow on the road beside each checkpoint but the last, gone with
    it (started by the same tag). Names are as the scene files and the car's scripts spell them,
    letter case included."""

    def __init__(self, steps, tags=None, order=ONE_BY_ONE, silent=(), arrows=()):
        assert tags is None or len(tags) == len(steps)
        assert len(arrows) in (0, len(steps) - 1)
        self.steps, self.tags, self.order = steps, tags, order
        self.silent, self.arrows = set(silent), arrows
        self.first = None  # the entry of its first checkpoint in the Checkpoints list: set below

    def entries(self):
        return len(self.steps) + len(self.arrows)

    def shown(self, step):
        """Whether checkpoint `step` shows from the start (None: shown, as a scene leaves it unsaid)."""
        return {ONE_BY_ONE: step == 0, ALL_AT_ONCE: None, SELF_KEPT: True}[self.order]

    def rows(self):
        """The car's steps: (step, tag or None, entry it hides, shows the next, plays the sound)."""
        out = []
        for i, step in enumerate(self.steps):
            shows_next = self.order != ALL_AT_ONCE and i < len(self.steps) - 1
            out.append((step, self.tags[i] if self.tags else None, self.first + i, shows_next, i not in self.silent))
        for i, step in enumerate(self.arrows):
            out.append((step, self.tags[i], self.first + len(self.steps) + i, False, False))
        return out


class Lesson:
    """One row of the table.

    layout: the function that builds the level's roads (one module per lesson, here);
    card: the task on the story level's card; watch: the intro's caption; rule: the rule of the
    road, on both series' cards; again: what the second series' level adds;
    checkpoints: where they stand, in driving order, each as the layout's place_checkpoints reads
    it ((route, leg, metres into the leg) unless the layout says otherwise);
    chain: the story level's checkpoint chain, or None where only the second series has
    checkpoints (markers that tick themselves off)."""

    def __init__(self, layout, card, watch, rule, again, checkpoints=(), chain=None):
        assert chain is None or len(chain.steps) == len(checkpoints)
        self.layout, self.card, self.watch, self.rule, self.again = layout, card, watch, rule, again
        self.checkpoints, self.chain = list(checkpoints), chain


TABLE = [
    Lesson(lanes.layout,
           card="Keep to your own lane, right of the centre line. Where it turns to a double line, never cross it.",
           watch="Watch: the car strays onto the wrong side, is warned, and moves back.",
           rule="Rule: a dashed centre line may be crossed only to pass when the way is clear; a double line never.",
           again="New: the road of level 1, now with three checkpoints to collect on the way.",
           checkpoints=[("Road", 0, 25), ("Road", 1, 45), ("Road", 2, 30)]),
    Lesson(stop.layout,
           card="Stop at the stop line: press BRAKE inside the stop zone and wait for GO.",
           watch="Watch: stop fully inside the zone, then wait for GO.",
           rule="Rule: at a STOP sign, halt completely at the line, even when the road looks clear.",
           again="New: the stop lines of level 2, now with a checkpoint after each junction.",
           checkpoints=[("Road", 1, 25), ("Road", 3, 8)]),
    Lesson(give_way.layout,
           card="Give way at the junction: press BRAKE before the give-way line, then park in the marked bay.",
           watch="Watch: slow down and stop at the give-way line before the main road.",
           rule="Rule: at a give-way line, traffic on the main road goes first.",
           again="New: the give-way junction of level 3, with a checkpoint on the main road before the bay.",
           checkpoints=[("MainRoad", 0, 20)]),
    Lesson(lights.layout,
           card="Traffic lights ahead. Follow the checkpoints and watch the lights.",
           watch="Watch: the light turns red, and the car stops at the stop line.",
           rule="Rule: red (top lamp) stop at the line; amber (middle) stop if you safely can; go on green (bottom).",
           again="New: the lights of level 4 are running from the start: you may arrive on any colour.",
           checkpoints=[("Road", 0, 20), ("Road", 1, 20), ("Road", 2, 20), ("Road", 3, 20), ("Road", 4, 25),
                        ("Road", 4, 40)],
           chain=Chain(roman("checkpointL4", 6), order=SELF_KEPT)),
    Lesson(bends.layout,
           card="Road bends ahead. Slow down on the bends and follow the checkpoints.",
           watch="Watch: slow down before the bend and keep to your lane round it.",
           rule="Rule: brake before a bend, not in it, and stay right of the centre line.",
           again="New: the bends of level 5 in a new town, with no drive shown first: read each bend's sign.",
           checkpoints=[("Road", 0, 25), ("Road", 1, 18), ("Road", 2, 10), ("Road", 3, 18), ("Road", 4, 12),
                        ("Road", 4, 30)],
           chain=Chain(roman("checkpointL5", 6), roman("CheckpointL5", 6))),
    Lesson(no_right.layout,
           card="No right turn at the junction. Follow the checkpoints straight on and to the left.",
           watch="Watch: no right turn at this junction, so the car goes straight on.",
           rule="Rule: a turn arrow struck through in a red ring forbids that turn.",
           again="New: the junctions of level 6 in a new town: the no-right-turn sign still counts.",
           checkpoints=[("Road", 0, 20), ("Road", 1, 15), ("Road", 1, 45), ("Onward", 0, 12), ("Onward", 0, 30),
                        ("Onward", 0, 48)],
           chain=Chain(roman("checkpointL6", 6), roman("CheckpointL6", 6))),
    Lesson(no_u_turn.layout,
           card="No U-turn on this road. Mind the traffic and follow the checkpoints.",
           watch="Watch: no U-turn through the gap; the car keeps going on its own side.",
           rule="Rule: never turn back where the no-U-turn sign stands; the other side carries oncoming traffic.",
           again="New: the divided road of level 7 with no drive shown first: the checkpoints lead the way.",
           checkpoints=[("Road", 0, 25), ("Road", 0, 60), ("Road", 0, 100), ("Road", 0, 135), ("Road", 1, 15),
                        ("Road", 1, 45), ("Road", 2, 10), ("Road", 2, 28)],
           # The third passes without a sound, as it always has.
           chain=Chain(roman("checkpointL7", 8), roman("CheckpointL7", 8), silent=[2])),
    Lesson(roundabout.layout,
           card="Take the roundabout: collect the checkpoints on the ring, then leave by the far exit.",
           watch="Watch: give way at the ring, then go round it the way the traffic flows.",
           rule="Rule: give way to traffic already on the roundabout, and leave by your exit.",
           again="New: the roundabout of level 8 without arrows on the ring: find the way by the checkpoints.",
           # Degrees round the ring from the way in (roundabout.ring_place).
           checkpoints=[30, 90, 150, 210, 270, 330],
           chain=Chain(roman("checkpointL8", 6), roman("CheckpointL8", 6), order=ALL_AT_ONCE,
                       arrows=roman("checkpointl8", 5))),
    Lesson(do_not_enter.layout,
           card="Do not enter the one-way street. Turn left at the junction.",
           watch="Watch: the street ahead is one-way against you, so the car turns left.",
           rule="Rule: never drive past a no-entry sign: the street beyond is one-way towards you.",
           again="New: the streets of level 9, with checkpoints after the turn.",
           checkpoints=[("Onward", 0, 20), ("Onward", 1, 15)]),
    Lesson(long_drive.layout,
           card="A longer drive: follow the checkpoints, stop at the STOP sign, obey the lights and park in the bay.",
           watch="Watch: a long drive with a STOP sign, lights and a no-left-turn junction.",
           rule="Rule: every sign still counts on a long drive; park inside the bay's lines.",
           again="New: the long drive of level 10, with every light running from the start.",
           checkpoints=[("Road", leg, fwd) for leg, fwd in ((0, 20), (0, 45), (1, 35), (2, 15), (2, 40), (3, 15),
                                                            (3, 40), (4, 15), (5, 20), (5, 45), (6, 10), (6, 30))],
           # Its tags spell the level with a small "l", its steps with a capital.
           chain=Chain(numbered("checkpointL10", 12), numbered("Checkpointl10", 12))),
]


def _number_entries():
    entry = SPARE_ENTRIES
    for lesson in TABLE:
        if lesson.chain:
            lesson.chain.first = entry
            entry += lesson.chain.entries()
    return entry


# Spare entries and every chain's: the length of the controller's Checkpoints list.
CHECKPOINT_ENTRIES = _number_entries()
# Every step of every chain, in entry order: the car's dispatch tests its tags in this order.
CHAIN_STEPS = [row for lesson in TABLE if lesson.chain for row in lesson.chain.rows()]

# The texts by level, as the screens and the pages read them.
INSTRUCTIONS = [lesson.card for lesson in TABLE]
SECOND_SERIES = [lesson.again for lesson in TABLE]
# One caption and rule per level number 0..19: the second series' caption says which road it drives.
LESSONS = [(lesson.watch, lesson.rule) for lesson in TABLE]
LESSONS += [("Level %d drives the road of level %d again: read what is new, then START ENGINE." % (k + 11, k + 1),
             TABLE[k].rule) for k in range(len(TABLE))]
