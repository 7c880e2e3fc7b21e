"""The screens over the driving view: the HUD, the drive's buttons, the prompts, the lesson
cards and panels, the pause and end screens, the captions and voices, the driving report and
the replay's controls."""

import math
import os
import wave

from .base import ROOT, obj
from .lessons import INSTRUCTIONS, LESSONS, SECOND_SERIES
from .ui import modal, on_box, panel, rect, switch_button, ui_button, ui_image, ui_text


SOUNDS = [  # controller field, clip
    ("Goodjob", "voice_good_job.wav"), ("CheckpSound", "checkpoint.wav"), ("Stop", "voice_stop.wav"),
    ("DontUTURN", "voice_no_u_turn.wav"), ("DontLftTrn", "voice_no_left_turn.wav"),
    ("Lightahd", "voice_light_ahead.wav"), ("DntEntr", "voice_do_not_enter.wav"), ("LetsGo", "voice_lets_go.wav"),
    ("wrngsid", "voice_wrong_side.wav"), ("Slowdown", "voice_slow_down.wav"), ("Clap", "clap.wav"),
    ("LaneChage", "voice_lane_change.wav"), ("DontRightTrn", "voice_no_right_turn.wav"),
    ("Roundabout", "voice_roundabout.wav"), ("TurnLeft", "voice_turn_left.wav"),
    ("TurnRight", "voice_turn_right.wav"),
]
HIT_CLIP = "hit.wav"  # the car touching anything but the ground while it is driven
AMBIENCE_CLIP = "engine.wav"  # a low hum of traffic about the car; the completion silences it (tag "Sound1")

# Sign and signal pictures stand beside the road, never over the junction ahead: the centre third
# of the screen stays clear. The sign on the left, above the steering controls and under the
# control-scheme buttons; a warning that comes with it on the right, left of the radar.
PROMPT_SIGN = ((0, 0.5), (32, 100), 220)
PROMPT_WARNING = ((1, 0.5), (-200, 150), 180)
PROMPTS = [  # controller field, picture, anchor (and pivot), offset, size
    ("RoundPng", "tick.png") + PROMPT_SIGN, ("GOpng", "sign_go.png") + PROMPT_SIGN,
    ("STOPpng", "sign_stop.png") + PROMPT_SIGN, ("TrafficImg", "sign_traffic_light.png") + PROMPT_SIGN,
    ("YieldSignPng", "sign_yield.png") + PROMPT_SIGN, ("Dontenterpng", "sign_do_not_enter.png") + PROMPT_SIGN,
    ("Hitpng", "sign_warning.png") + PROMPT_WARNING, ("DbleLanepng", "sign_double_lane.png") + PROMPT_SIGN,
    ("RbendSignL", "sign_bend_left.png") + PROMPT_SIGN, ("RbendSignR", "sign_bend_right.png") + PROMPT_SIGN,
    ("NoUTurnSign", "sign_no_u_turn.png") + PROMPT_SIGN, ("NoLeftpng", "sign_no_left.png") + PROMPT_SIGN,
    ("NoRightpng", "sign_no_right.png") + PROMPT_SIGN, ("RoundAboutPng", "sign_roundabout.png") + PROMPT_SIGN,
]


# ---- the screens over the driving view ----
RADAR_SIZE = 150  # reference pixels


def hud():
    kids = [
        # A display, not a control: the pointer and the focus pass it by.
        obj("Healthbar", slider={"rect": rect((0, 1), (24, -24), (320, 30)), "min": 0, "max": 100, "value": 100,
                                 "pointer": "ignore"},
            scripts=[{"type": "Healthbar", "fields": {
                "slider": "HUD/Healthbar",
                "gradient": [{"at": 0, "colour": [0.85, 0.1, 0.1]}, {"at": 0.5, "colour": [0.95, 0.8, 0.1]},
                             {"at": 1, "colour": [0.15, 0.8, 0.25]}],
                "fill": "HUD/Healthbar/Fill"}}],
            children=[ui_image("Fill", None, rect((0.5, 0.5), (0, 0), (316, 26)), colour=[0.15, 0.8, 0.25],
                               fill=1, fill_mode="horizontal")]),
        ui_image("Healthbar2", None, rect((0, 1), (24, -24), (320, 30)), shown=False, colour=[0.15, 0.8, 0.25],
                 fill=1, fill_mode="horizontal", keep_clear=True,
                 # Beside the bar: below it stand the control-scheme buttons.
                 children=[ui_text("Label", "FREE DRIVE", rect((1, 0.5), (12, 0), (160, 30), pivot=(0, 0.5)), 22,
                                   [0.1, 0.12, 0.2])]),
    ]
    kids[1]["image"]["keepClear"] = True  # the free drive's bar: no house tip stands over it
    # Readouts on the right, under the top-right corner's pause button and left of it: the speed,
    # and a heading-up radar with the car at its centre and the next checkpoint (or the finish) as
    # a dot, held on the radar's edge when it lies further than the radar reaches. The radar comes
    # with the car (not with an intro's): the car's guidance shows it.
    speed = ui_image("Speedometer", "panel.png", rect((1, 1), (-116, -24), (170, 76)), children=[
        ui_text("Value", "0 km/h", rect((0.5, 0.5), (0, 0), (160, 60)), 34, [0.1, 0.12, 0.2])])
    # In the stored units from the first frame, the intro's too.
    speed["children"][0]["scripts"] = [{"type": "SpeedReadout"}]
    speed["image"]["keepClear"] = True
    radar = ui_image("Radar", None, rect((1, 1), (-24, -116), (RADAR_SIZE, RADAR_SIZE)), shown=False,
                     colour=[0.05, 0.08, 0.15, 0.55],
                     children=[ui_image("Car", None, rect((0.5, 0.5), (0, 0), (10, 16)), colour=[1, 1, 1, 0.95]),
                               ui_image("Target", None, rect((0.5, 0.5), (0, 0), (16, 16)),
                                        colour=[0.2, 0.9, 1.0, 1])])
    radar["image"]["keepClear"] = True
    # The speed limit where the car is, as its sign shows it, under the speed and left of the
    # radar; shown by the car's SpeedLimit while the car is on a road with a limit.
    limit = ui_image("SpeedLimit", "sign_limit.png", rect((1, 1), (-188, -108), (70, 70)), shown=False,
                     keep_clear=True, children=[ui_text("Number", "", rect((0.5, 0.5), (0, 0), (46, 34)), 28,
                                                        [0.1, 0.1, 0.12, 1])])
    kids += [speed, radar, limit]
    for i in range(len(LESSONS)):
        kids.append(level_badge(i + 1))
    return obj("HUD", canvas={"mode": "overlay", "order": 1}, children=kids)


BADGE = (240, 76)  # the HUD's badge, drawn from a 256x128 picture
# The plate on the badge's picture that its words go on (tools/make_images.py), in its pixels.
BADGE_PLATE = (118, 18, 238, 102)


def level_badge(n):
    """Level n's badge at the top of the HUD: its picture (the lesson's sign and a plate) and
    "LEVEL n" on the plate, in the player's language, shrunk or wrapped to stay on it."""
    sx, sy = BADGE[0] / 256, BADGE[1] / 128
    x0, y0, x1, y1 = BADGE_PLATE
    margin = 4  # in the HUD's pixels, all round
    centre = ((x0 + x1) / 2 * sx, (y0 + y1) / 2 * sy)
    size = (round((x1 - x0) * sx - 2 * margin), round((y1 - y0) * sy - 2 * margin))
    words = ui_text("Text", "LEVEL %d" % n, rect((0, 1), (round(centre[0], 1), -round(centre[1], 1)), size,
                                                 pivot=(0.5, 0.5)), 26, [1, 1, 1, 1])
    return ui_image("LevelImage%d" % n, "level_%d.png" % n, rect((0.5, 1), (0, -14), BADGE), shown=False,
                    children=[words])


def drive_canvas():
    # The controller's ControllerButtons is the whole canvas, so that hiding it (until the engine
    # runs, while paused, on failure and at completion) takes the pedals, arrows and wheel away
    # with the buttons.
    buttons = [
        # Escape or the gamepad's Start pauses the drive.
        switch_button("DriveCanvas/ControllerButtons/Pause", rect((1, 1), (-24, -24), (76, 76)), ["DriveCanvas"],
                      ["PauseScreen/PausePanel"], "gameplay1.pause", "icon_pause.png", cancel=True),
        # The brake the stop and give-way rules ask for; Space and the gamepad's B and X, the keys
        # that brake the car, press it too (the shortcut "brake").
        ui_button("Brake", rect((1, 0), (-40, 250), (170, 72)), "Player1.BreakDown", target="PlayerCar",
                  label="BRAKE", colour=[0.9, 0.2, 0.15, 1], shortcut="brake"),
        # Offered when the car has been off the road or stuck for a while; R or the gamepad's Y
        # press it too (the shortcut "road"). Where START ENGINE stood, which is gone by then.
        ui_button("BackToRoad", rect((0.5, 0), (0, 140), (360, 76)), "RoadGuide.BackToRoad", target="PlayerCar",
                  label="BACK TO THE ROAD", picture="button.png", shown=False, shortcut="road"),
        obj("Schemes", children=[
            ui_button("Touch", rect((0, 1), (24, -66), (100, 40)), "gameplay1.Touch", label="TOUCH"),
            ui_button("Steering", rect((0, 1), (132, -66), (100, 40)), "gameplay1.Steering", label="WHEEL"),
            ui_button("Tilt", rect((0, 1), (240, -66), (100, 40)), "gameplay1.tilt", label="TILT"),
        ]),
    ]
    return obj("DriveCanvas", canvas={"mode": "overlay", "order": 0}, driveControls={},
               children=[obj("ControllerButtons", children=buttons)])


def pause_screen():
    """Over the drive and its panels while paused (under the end screen): Resume first, so it
    has the focus, and it is the cancel button, so Escape or Start again resumes."""
    return obj("PauseScreen", canvas={"mode": "overlay", "order": 4}, children=[modal("PausePanel", [
        ui_text("Title", "Paused", rect((0.5, 1), (0, -24), (400, 60), pivot=(0.5, 1)), 44, [0.1, 0.1, 0.15]),
        # Resume gives the drive its controls back (not an intro's or a card's).
        switch_button("PauseScreen/PausePanel/Resume", rect((0.5, 0.5), (0, 30), (300, 76)),
                      ["PauseScreen/PausePanel"], [], "gameplay1.Resume", "button.png", cancel=True,
                      label="RESUME"),
        ui_button("Restart", rect((0.5, 0), (-75, 34), (90, 90)), "gameplay1.Rstart", picture="icon_restart.png"),
        ui_button("Home", rect((0.5, 0), (75, 34), (90, 90)), "gameplay1.Home", picture="icon_home.png"),
    ], (460, 400))])


def prompts():
    kids = [ui_image(name, pic, rect(anchor, off, (size, size)), shown=False) for name, pic, anchor, off, size in PROMPTS]
    return obj("Prompts", canvas={"mode": "overlay", "order": 2}, children=kids)


def panels():
    layer = []
    layer += lesson_cards()
    layer.append(ui_button("EngineButton", rect((0.5, 0), (0, 140), (280, 80)), "gameplay1.EngineStart",
                           label="START ENGINE", picture="button.png", shown=False))
    # Over the intro and the card: SKIP (focused during an animated intro, so Enter or A skips
    # it) brings the card at once; the pause, where the drive's stands (also Escape, Start),
    # freezes the intro under the pause panel. Both go with the layer at START ENGINE. The arrow
    # keys pass over the pause, as over the drive's: Up held to pull away keeps START ENGINE focused.
    layer.append(ui_button("Skip", rect((1, 0), (-24, 92), (150, 70)), "gameplay1.SkipIntro", label="SKIP",
                           picture="button.png", shown=False))
    layer.append(switch_button("Panels/EngineLayer/Pause", rect((1, 1), (-24, -24), (76, 76)), [],
                               ["PauseScreen/PausePanel"], "gameplay1.pause", "icon_pause.png", cancel=True,
                               focus=False))
    kids = [
        # EnginePanel[0]: the instruction panels and the engine button. Starting the engine hides
        # the whole layer, so the panel on screen goes with it.
        obj("EngineLayer", children=layer),
        # EnginePanel[1]: the few seconds' note after the engine starts.
        # Under the voice prompts' caption line, clear of it.
        ui_image("EngineOn", "panel.png", rect((0.5, 1), (0, -200), (420, 80)), shown=False, children=[
            ui_text("Note", "Engine on. Drive safely!", rect((0.5, 0.5), (0, 0), (400, 60)), 30)]),
        ui_image("ParkingPanel", "panel.png", rect((0.5, 1), (0, -200), (420, 80)), shown=False, children=[
            ui_text("Note", "Hold still... parking", rect((0.5, 0.5), (0, 0), (400, 60)), 30)]),
    ]
    return obj("Panels", canvas={"mode": "overlay", "order": 3}, children=kids)


COMPLETE_BOX = (660, 460)  # the completion panel's box: stars, grade, report and buttons


def end_screen():
    stars = [ui_image("Star%d" % i, "star.png", rect((0.5, 0.5), ((i - 1) * 130, 30 + (20 if i == 1 else 0)),
                                                     (110, 110)), shown=False) for i in range(3)]
    # The glow behind the completion panel's box, over its backdrop.
    sunshine = ui_image("SunShine", "star.png", rect((0.5, 0.5), (0, 40), (760, 760)), shown=False,
                        colour=[1, 0.9, 0.35, 0.45])
    # Grade: the run's grade under the stars, from its faults, written as the panel comes.
    grade = ui_text("Grade", "", rect((0.5, 0.5), (0, -47), (600, 40)), 28, [0.1, 0.3, 0.55, 1])
    complete = panel("Completepanel", "LEVEL COMPLETE", None, [
        ui_button("Next", rect((0.5, 0), (150, 28), (130, 70)), "gameplay1.Next", picture="icon_next.png"),
        ui_button("Restart", rect((0.5, 0), (0, 28), (130, 70)), "gameplay1.Rstart", picture="icon_restart.png"),
        ui_button("Home", rect((0.5, 0), (-150, 28), (130, 70)), "gameplay1.Home", picture="icon_home.png"),
    ], size=COMPLETE_BOX, extra=[obj("Stars", children=stars), grade], alpha=0.3)
    complete["children"].insert(1, sunshine)
    # Reason: what the level failed for, written by the failure sequence; the advice under it.
    failed = panel("Failpanel", "LEVEL FAILED", "Mind the rules of the road and try again.", [
        ui_button("Restart", rect((0.5, 0), (90, 28), (150, 70)), "gameplay1.Rstart", picture="icon_restart.png"),
        ui_button("Home", rect((0.5, 0), (-90, 28), (150, 70)), "gameplay1.Home", picture="icon_home.png"),
    ], extra=[ui_text("Reason", "", rect((0.5, 0.5), (0, 52), (600, 56)), 30, [0.65, 0.1, 0.05, 1])])
    advice = next(c for c in failed["children"] if c["name"] == "Body")
    advice["text"].update(rect=rect((0.5, 0.5), (0, -18), (580, 70)), size=24)
    return obj("EndScreen", canvas={"mode": "overlay", "order": 5}, children=[complete, failed])


CAPTION_BAR = [0.05, 0.07, 0.12, 0.8]
FAULT_NOTE_BAR = [0.35, 0.04, 0.04, 0.82]  # the fault note: a dark red bar
HINT_COLOUR = [0.55, 0.2, 0.02, 1]


def lesson_cards():
    """Instruction1..20 in the engine layer: a story level's card is a modal with START ENGINE; a
    second-series card stands over the engine button, which starts that level."""
    cards = []
    for i, text in enumerate(INSTRUCTIONS):
        hint = ui_text("Hint", LESSONS[i][1], rect((0.5, 0), (0, 140), (620, 70), pivot=(0.5, 0.5)), 22, HINT_COLOUR)
        cards.append(panel("Instruction%d" % (i + 1), "LEVEL %d" % (i + 1), text, [
            ui_button("Ok", rect((0.5, 0), (0, 26), (260, 70)), "gameplay1.EngineStart", label="START ENGINE",
                      picture="button.png")], size=(700, 400), extra=[hint], alpha=0.35))
        body = cards[-1]["children"][3]  # after the backdrop, the box and the title
        body["text"]["rect"]["offset"] = [0, 50]
    for k, new in enumerate(SECOND_SERIES):
        n = 11 + k
        cards.append(ui_image("Instruction%d" % n, "panel.png", rect((0.5, 0.5), (0, 80), (700, 250)), shown=False,
                              children=[
                                  ui_text("Title", "LEVEL %d" % n, rect((0.5, 1), (0, -18), (600, 50), pivot=(0.5, 1)),
                                          38, [0.1, 0.1, 0.15]),
                                  ui_text("New", new, rect((0.5, 0.5), (0, 10), (640, 70)), 24, [0.15, 0.15, 0.2]),
                                  ui_text("Hint", LESSONS[n - 1][1], rect((0.5, 0), (0, 45), (640, 60),
                                                                          pivot=(0.5, 0.5)), 22, HINT_COLOUR)]))
    return cards


def captions():
    """Above every other screen: the intro's caption line of each level, and the line that
    captions the voice prompt being spoken (its text set by the voice's VoiceCaption)."""
    lines = [ui_image("Caption%d" % i, None, rect((0.5, 0), (0, 24), (1160, 56)), shown=False, colour=CAPTION_BAR,
                      children=[ui_text("Text", caption, rect((0.5, 0.5), (0, 0), (1140, 50)), 26, [1, 1, 1, 1])])
             for i, (caption, _) in enumerate(LESSONS)]
    # Under the top row (health, control schemes, the level's badge, the speed) and over the
    # engine's note and the lesson card, between the schemes and the radar.
    voice = ui_image("Voice", None, rect((0.5, 1), (0, -112), (640, 48)), shown=False, colour=CAPTION_BAR,
                     children=[ui_text("Text", "", rect((0.5, 0.5), (0, 0), (620, 44)), 26, [1, 1, 0.6, 1])])
    return obj("Captions", canvas={"mode": "overlay", "order": 6}, children=lines + [voice])


# The words of each voice prompt, as tools/make_sounds.sh speaks them.
VOICE_CAPTIONS = {
    "Goodjob": "Good job!", "Stop": "Stop!", "LetsGo": "Let's go!", "DontUTURN": "No U-turn.",
    "DontLftTrn": "No left turn.", "DontRightTrn": "No right turn.", "Lightahd": "Traffic light ahead.",
    "DntEntr": "Do not enter!", "wrngsid": "Wrong side! Keep to your lane.", "Slowdown": "Slow down and give way.",
    "LaneChage": "Road bends ahead. Stay in your lane.", "Roundabout": "Roundabout ahead. Give way to the left.",
    "TurnLeft": "Turn left.", "TurnRight": "Turn right.",
}


# The clips the left-hand mirror plays in a voice's place (platform/SceneMirror.cpp).
MIRRORED_VOICES = {"voice_no_left_turn.wav": "voice_no_right_turn.wav", "voice_no_right_turn.wav": "voice_no_left_turn.wav",
                   "voice_turn_left.wav": "voice_turn_right.wav", "voice_turn_right.wav": "voice_turn_left.wav",
                   "voice_roundabout.wav": "voice_roundabout_left.wav",
                   "voice_test_left.wav": "voice_test_right.wav", "voice_test_right.wav": "voice_test_left.wav"}
CAPTION_SECONDS = 2.5  # the least a voice's words stand


def spoken_seconds(clip):
    """The longest the clip takes to say in any language tools/make_sounds.sh speaks it in
    (English in assets/sounds/, the others in a folder each)."""
    sounds = os.path.join(ROOT, "assets", "sounds")
    folders = [sounds] + sorted(os.path.join(sounds, d) for d in os.listdir(sounds)
                                if os.path.isfile(os.path.join(sounds, d, "voice_words.tsv")))
    longest = 0.0
    for folder in folders:
        path = os.path.join(folder, clip)
        if os.path.isfile(path):
            with wave.open(path) as w:
                longest = max(longest, w.getnframes() / w.getframerate())
    return longest


def caption_voices(sounds):
    """Each spoken prompt gets its caption and is marked a voice: asked for again while it
    speaks, it goes on rather than starting over. Its words stand while it is spoken in every
    language and on either side of the road, half a second past its end, in half seconds."""
    for o in sounds:
        if o["name"] in VOICE_CAPTIONS:
            clip = o["sound"]["clip"]
            said = max(spoken_seconds(c) for c in {clip, MIRRORED_VOICES.get(clip, clip)})
            seconds = max(CAPTION_SECONDS, math.ceil((said + 0.5) * 2) / 2)
            o["sound"]["kind"] = "voice"
            o["scripts"] = [{"type": "VoiceCaption", "fields": {
                "line": "Captions/Voice", "text": "Captions/Voice/Text", "caption": VOICE_CAPTIONS[o["name"]],
                "seconds": seconds}}]


def lesson_fields():
    n = len(LESSONS)
    return {
        "Instructionpanels": ["Panels/EngineLayer/Instruction%d" % (i + 1) for i in range(n)],
        "LvlImg": ["HUD/LevelImage%d" % (i + 1) for i in range(n)],
        "Captions": ["Captions/Caption%d" % i for i in range(n)],
    }

# ---- the driving report and the replay ----
REPORT_BOX = (1000, 640)
REPORT_ROWS = 4      # faults on one page of the report
REPLAY_MARKS = 12    # fault marks on the replay's timeline; faults past these have none
TIMELINE_W = 900


def report_pieces(objs):
    """The fault log and the run's recording on the player's car, a "Report" button on the
    completion and failure panels, the report card and the replay's controls."""
    car = next(o for o in objs if o["name"] == "PlayerCar")
    car["scripts"] += [{"type": "FaultLog", "fields": {"game": "Controller"}}, {"type": "RunRecorder"},
                       {"type": "HitSound", "fields": {"hit": "Sounds/Hit"}},
                       {"type": "FaultNote", "fields": {"log": "PlayerCar", "line": "HUD/FaultNote",
                                                        "text": "HUD/FaultNote/Text", "seconds": 3.0}}]
    sounds = next(o for o in objs if o["name"] == "Sounds")
    sounds["children"].append(obj("Hit", sound={"clip": HIT_CLIP, "volume": 0.8}))
    # The fault just made, in the report's words: low in the middle, between the steering and
    # the pedals, under START ENGINE and BACK TO THE ROAD; panels and tips stand clear of it.
    hud = next(o for o in objs if o["name"] == "HUD")
    hud["children"].append(ui_image("FaultNote", None, rect((0.5, 0), (0, 92), (440, 44)), shown=False,
                                    colour=FAULT_NOTE_BAR, keep_clear=True, children=[
                                        ui_text("Text", "", rect((0.5, 0.5), (0, 0), (428, 40)), 20, [1, 0.85, 0.8, 1])]))
    end = next(o for o in objs if o["name"] == "EndScreen")
    panels = {p["name"]: p for p in end["children"]}
    # Laid out on each panel's box: between the stars and the buttons, beside the buttons.
    for name, box, r in (("Completepanel", COMPLETE_BOX, rect((0.5, 0), (0, 112), (200, 50))),
                         ("Failpanel", (660, 330), rect((0.5, 0), (250, 28), (130, 70)))):
        panels[name]["children"].append(on_box(ui_button("Report", r, "DrivingReport.Open", target="ReportScreen",
                                                         label="REPORT", picture="button.png"), box))
    rows = []
    for i in range(REPORT_ROWS):
        top = -124 - i * 112
        rows += [ui_text("Said%d" % i, "", rect((0.5, 1), (0, top), (940, 32), pivot=(0.5, 1)), 23, [0.6, 0.1, 0.05, 1]),
                 ui_text("Rule%d" % i, "", rect((0.5, 1), (0, top - 34), (940, 34), pivot=(0.5, 1)), 18,
                         [0.12, 0.12, 0.18, 1]),
                 ui_text("Careful%d" % i, "", rect((0.5, 1), (0, top - 70), (940, 34), pivot=(0.5, 1)), 18,
                         [0.1, 0.35, 0.15, 1])]
    card = modal("ReportCard", [
        ui_text("Title", "DRIVING REPORT", rect((0.5, 1), (0, -20), (900, 50), pivot=(0.5, 1)), 38, [0.1, 0.1, 0.15]),
        ui_text("Summary", "", rect((0.5, 1), (0, -76), (900, 40), pivot=(0.5, 1)), 26, [0.15, 0.15, 0.2]),
        ui_button("Replay", rect((0.5, 0), (-250, 16), (260, 56)), "ReplayView.Watch", target="ReplayScreen",
                  label="WATCH THE REPLAY", picture="button.png"),
        ui_button("More", rect((0.5, 0), (0, 16), (200, 56)), "DrivingReport.NextPage", target="ReportScreen",
                  label="MORE", picture="button.png", shown=False),
        ui_button("Close", rect((0.5, 0), (250, 16), (200, 56)), "DrivingReport.Close", target="ReportScreen",
                  label="CLOSE", picture="button.png", cancel=True),
    ] + rows, REPORT_BOX, alpha=0.4)
    objs.append(obj("ReportScreen", canvas={"mode": "overlay", "order": 6}, scripts=[{"type": "DrivingReport", "fields": {
        "log": "PlayerCar", "Card": "ReportScreen/ReportCard", "Summary": "ReportScreen/ReportCard/Summary",
        **{f: ["ReportScreen/ReportCard/%s%d" % (f, i) for i in range(REPORT_ROWS)] for f in ("Said", "Rule", "Careful")},
        "MoreButton": "ReportScreen/ReportCard/More"}}], children=[card]))

    bar = "ReplayScreen/Bar"
    marks = [ui_button("Mark%d" % i, rect((0.5, 0), (0, 96), (34, 34)), "ReplayView.Jump", target="ReplayScreen",
                       label="!", colour=[1.0, 0.35, 0.2, 1], shown=False) for i in range(REPLAY_MARKS)]
    for i, m in enumerate(marks):
        m["button"]["onPress"]["arg"] = i
    controls = [
        ui_image("Back", None, rect((0.5, 0), (0, 0), (1280, 190)), colour=[0, 0, 0, 0.45]),
        ui_text("Caption", "", rect((0.5, 0), (0, 140), (1100, 44)), 28, [1, 0.85, 0.3, 1]),
        ui_image("Timeline", None, rect((0.5, 0), (0, 80), (TIMELINE_W, 10)), colour=[0.85, 0.85, 0.9, 0.9]),
        ui_image("Cursor", None, rect((0.5, 0), (0, 70), (8, 30)), colour=[0.25, 0.55, 1.0, 1]),
        ui_text("Clock", "", rect((0.5, 0), (540, 70), (180, 36)), 24, [1, 1, 1, 1]),
        ui_button("Play", rect((0.5, 0), (-330, 14), (150, 48)), "ReplayView.Play", target="ReplayScreen",
                  label="PLAY", picture="button.png"),
        ui_button("Pause", rect((0.5, 0), (-170, 14), (150, 48)), "ReplayView.Pause", target="ReplayScreen",
                  label="PAUSE", picture="button.png"),
        ui_button("Faster", rect((0.5, 0), (-10, 14), (150, 48)), "ReplayView.Faster", target="ReplayScreen",
                  label="2X", picture="button.png"),
        ui_button("Close", rect((0.5, 0), (170, 14), (150, 48)), "ReplayView.Close", target="ReplayScreen",
                  label="CLOSE", picture="button.png", cancel=True),
    ] + marks
    objs.append(obj("ReplayScreen", canvas={"mode": "overlay", "order": 7}, scripts=[{"type": "ReplayView", "fields": {
        "game": "Controller", "recorder": "PlayerCar", "log": "PlayerCar", "Bar": bar,
        "Timeline": bar + "/Timeline", "Cursor": bar + "/Cursor",
        "Marks": [bar + "/Mark%d" % i for i in range(REPLAY_MARKS)], "Clock": bar + "/Clock",
        "Caption": bar + "/Caption", "Report": "ReportScreen/ReportCard"}}],
        children=[obj("Bar", shown=False, children=controls)]))
