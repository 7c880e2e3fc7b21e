"""The front-end scenes: the splash, the main menu and level selection.

UI rects are reference pixels on the 1280x720 canvas, anchor and pivot 0..1 with (0, 0) the
bottom-left corner and offsets growing right and up. Keys are written in the order given, so the
files read in the order the scenes are drawn.
"""

from .lessons3 import LESSONS

# ---- colours (RGBA) ----
WHITE = [1, 1, 1, 1]
GOLD = [1.0, 0.78, 0.12, 1]
PALE = [0.82, 0.87, 0.95, 1]
CLEAR = [0, 0, 0, 0]
DIM = [0, 0, 0, 0.6]            # the full-screen backdrop behind a modal panel
BOX = [0.09, 0.14, 0.27, 0.96]  # a panel's own box
NIGHT = [0.05, 0.07, 0.12, 1]   # splash and loading screens
BLUE = [0.2, 0.47, 0.86, 1]
GREEN = [0.22, 0.7, 0.34, 1]
RED = [0.86, 0.27, 0.22, 1]
SLATE = [0.36, 0.4, 0.48, 1]
SECOND_SERIES = [0.6, 0.78, 1, 1]

FULL = (1280, 720)


def keys(**kw):
    """The keys given, in that order, without those left at None."""
    return {k: v for k, v in kw.items() if v is not None}


def o(name, **kw):
    return {"name": name, **keys(**kw)}


def rect(anchor, offset, size, pivot=None):
    return {"anchor": list(anchor), "pivot": list(pivot or anchor), "offset": list(offset), "size": list(size)}


def centred(offset=(0, 0), size=FULL):
    return rect((0.5, 0.5), offset, size)


def call(target, op, arg=None):
    return keys(target=target, call=op, arg=arg)


def image(name, r, picture=None, colour=None, pointer=None, shown=None, children=None, note=None):
    return o(name, shown=shown, image=keys(rect=r, picture=picture, colour=colour, pointer=pointer),
             children=children, note=note)


def text(name, r, words, size, colour=WHITE, editable=None, context=None):
    """`context` tells the catalogues what the words mean here (gettext's message context)."""
    return o(name, text=keys(rect=r, text=words, context=context, size=size, colour=colour, editable=editable))


def button(name, r, on_press, label=None, picture=None, colour=None, pressable=None, selected=None,
           cancel=None, on_refused=None, children=None):
    return o(name, button=keys(rect=r, label=label, picture=picture, colour=colour, pressable=pressable,
                               selected=selected, cancel=cancel, onPress=on_press, onRefused=on_refused),
             children=children)


def group(name, r, children):
    """A clear rectangle that only places its children: left out of the hit test, so that it never
    hands a click under it to a panel that stops the pointer."""
    return image(name, r, colour=CLEAR, pointer="ignore", children=children)


def on_screen(child, box_min, box_size):
    """The child placed on the full screen where it stood on a box at `box_min` of `box_size`."""
    for kind in ("image", "text", "button", "slider"):
        if kind in child:
            r = child[kind]["rect"]
            moved = [r["offset"][i] + box_min[i] + r["anchor"][i] * (box_size[i] - FULL[i]) for i in (0, 1)]
            # A new rect: the old one may be shared with other children.
            child[kind]["rect"] = dict(r, offset=[int(v) if float(v).is_integer() else round(v, 3) for v in moved])
    return child


def modal(name, box, box_colour, children, backdrop=DIM, shown=False, note=None):
    """A panel drawn over other buttons: a full-screen backdrop that takes every click, so none
    reaches the buttons under it (and keys and pads stay in it), its box drawn first, and the
    children, laid out on the box, moved onto the backdrop so that their paths stay short."""
    size = box["size"]
    box_min = [box["anchor"][i] * FULL[i] + box["offset"][i] - box["pivot"][i] * size[i] for i in (0, 1)]
    return image(name, centred(), colour=backdrop, pointer="stop", shown=shown,
                 children=[image("Box", box, colour=box_colour)] + [on_screen(c, box_min, size) for c in children],
                 note=note)


def icon(picture, x, size):
    """A button's icon at its left edge."""
    return image("Icon", rect((0, 0.5), (x, 0), (size, size)), picture)


# ---- shared by the menu and level selection ----
def link_note(r):
    """The line that says which page a link button opened, for a few seconds after each click."""
    return o("LinkNote", shown=False, text=keys(rect=r, text="", size=24, colour=GOLD),
             scripts=[{"type": "LinkNote"}])


def link_card():
    """Said on each click of a link button that finds no browser to open its page with."""
    ok = button("Ok", rect((0.5, 0), (0, 24), (180, 56)), call("Canvas/LinkCard/Ok", "PanelSwitch.Press"), label="OK",
                colour=GREEN, cancel=True)
    ok["scripts"] = [{"type": "PanelSwitch", "fields": {"hide": ["Canvas/LinkCard"]}}]
    words = ("No web browser could be started on this device, so the page cannot be shown. The game's pages "
             "are in its install folder, under assets/pages.")
    return modal("LinkCard", centred(size=(560, 230)), BOX, [text("Text", rect((0.5, 1), (0, -20), (520, 120)), words, 22),
                                                           ok])


def environment():
    return {"sky": [0.58, 0.78, 0.96], "ground": [0.33, 0.52, 0.3], "fog": [0.78, 0.87, 0.96],
            "fogStart": 40, "fogEnd": 160, "sun": [-0.45, -1, -0.35], "ambient": 0.42}


TREES = [(-9, 9), (-12, 16), (10, 8), (13, 17), (-6, 22), (7, 24), (-16, 6), (17, 5)]
BUILDINGS = [((-18, 30), (8, 9, 8)), ((-6, 34), (6, 14, 6)), ((9, 32), (9, 7, 7)), ((21, 28), (7, 11, 7))]


def scenery():
    """Grass, the scrolling road behind the showroom, trees and buildings."""
    trees = [o("Tree%d" % i, position=[x, 0, z], shape="tree", size=[2.4, 5, 2.4],
               material={"colour": [0.2, 0.5, 0.22]}) for i, (x, z) in enumerate(TREES)]
    buildings = [o("Building%d" % i, position=[x, 0, z], shape="building", size=list(size),
                   material={"texture": "brick.png", "textureScale": [2, 3]})
                 for i, ((x, z), size) in enumerate(BUILDINGS)]
    return [
        o("Ground", shape="plane", size=[120, 0.1, 120],
          material={"texture": "grass.png", "textureScale": [24, 24]}),
        o("Road", position=[0, 0.02, 14], shape="road", size=[90, 0.05, 8],
          material={"texture": "road.png", "textureScale": [10, 1]},
          scripts=[{"type": "Animationtexture", "fields": {"Animationspeed": [-0.5, 0]}}],
          note="the road behind the showroom scrolls as if traffic passed"),
        o("Trees", children=trees),
        o("Buildings", children=buildings),
    ]


def camera(name, position, **kw):
    return o(name, position=position, rotation=[10, 0, 0], camera={"fov": 50, "priority": 10}, **kw)


# Where logo.png (512x256) leaves room for its words, left of the car, in its pixels: the name
# above, what it is below (tools/make_images.py).
LOGO_NAME = (30, 30, 362, 128)
LOGO_KIND = (30, 126, 362, 168)


def logo(r):
    """The game's logo in the square `r`: the picture, and its words over it in the player's
    language ("Kovel" large and gold, "Driving School" under it), shrunk or wrapped to stay in
    their room on the picture."""
    side = r["size"][0]
    sx, sy = side / 512, side / 256

    def words(name, box, message, size, colour):
        x0, y0, x1, y1 = box
        centre = (round((x0 + x1) / 2 * sx, 1), -round((y0 + y1) / 2 * sy, 1))
        return text(name, rect((0, 1), centre, (round((x1 - x0) * sx), round((y1 - y0) * sy)), pivot=(0.5, 0.5)),
                    message, size, colour)
    return image("Logo", r, "logo.png", children=[
        words("Name", LOGO_NAME, "Kovel", round(side * 0.22), GOLD),
        words("Kind", LOGO_KIND, "Driving School", round(side * 0.085), WHITE)])


def loading():
    """The screen shown while the next scene loads; no click goes through it."""
    return image("Loading", centred(), colour=NIGHT, pointer="stop", shown=False, children=[
        logo(centred((0, 70), (160, 160))),
        text("Text", centred((0, -60), (600, 60)), "Loading...", 40),
    ])


# ---- splash ----
def splash():
    return {"scene": "splash",
            "about": "The first scene: the game's name for 2 s, then the main menu. The analytics start-up runs "
                     "here, once per start of the game.",
            "environment": environment(),
            "objects": [
                camera("Camera", [0, 2, -6]),
                o("Splash", scripts=[{"type": "Splash1"}, {"type": "AnalyticsStartup"}]),
                o("Canvas", canvas={"mode": "overlay"}, children=[
                    image("Background", centred(), colour=NIGHT, children=[
                        logo(centred((0, 110), (220, 220))),
                        text("Title", centred((0, -40), (900, 80)), "Kovel Driving School", 64),
                        text("Subtitle", centred((0, -100), (900, 40)), "Learn the rules of the road", 28, GOLD),
                        text("Loading", rect((0.5, 0), (0, 60), (400, 40)), "Loading...", 24, PALE),
                    ])]),
            ]}


# ---- main menu ----
MENU = "Menu"        # the object carrying Mainmenu1
PROFILE = "Profile"  # the object carrying PlayerData

# name, label, colour, binding, icon; from the top down
MENU_BUTTONS = [
    ("Play", "Play", GREEN, call(MENU, "Mainmenu1.playgame"), "icon_play.png"),
    ("Settings", "Settings", BLUE, call(MENU, "Mainmenu1.setting"), "icon_settings.png"),
    ("Profile", "Profile", BLUE, call("Wiring/OpenProfile", "PanelSwitch.Press"), "icon_profile.png"),
    ("About", "About", BLUE, call(MENU, "Mainmenu1.AboutpnlBtn"), "icon_about.png"),
    ("Exit", "Exit", RED, call(MENU, "Mainmenu1.quit"), "icon_exit.png"),
]
# name, label, operation, the address's key
LINKS = [("Privacy", "Privacy", "privacy", "privacy-policy"), ("RateUs", "Rate us", "rateus", "rate"),
         ("MoreGames", "More games", "moregames", "more-games"), ("TruckGame", "Truck game", "AddsTruck", "truck")]
# name, label, operation, icon; in the order of the number the game stores (0 touch, 1 wheel, 2 tilt)
SCHEMES = [("Touch", "Buttons", "Touch", "arrow_left.png"), ("Steering", "Wheel", "Steering", "steering_wheel.png"),
           ("Tilt", "Tilt", "tilt", "icon_settings.png")]
# stored name (as the game has always spelt it), picture
FLAGS = [("brazil", "flag_brazil.png"), ("india", "flag_india.png"), ("indonasia", "flag_indonesia.png"),
         ("japan", "flag_japan.png"), ("morocco", "flag_morocco.png"), ("pakistan", "flag_pakistan.png"),
         ("rusia", "flag_russia.png"), ("southafrica", "flag_south_africa.png"), ("turkey", "flag_turkey.png"),
         ("USA", "flag_usa.png")]
PICTURES = 6


def main_panel():
    # With no panel open, Escape presses Exit, which asks first.
    column = [button(name, rect((1, 0.5), (-48, 170 - 92 * i), (300, 76)), on, label=label, colour=colour,
                     cancel=True if name == "Exit" else None, children=[icon(pic, 12, 56)])
              for i, (name, label, colour, on, pic) in enumerate(MENU_BUTTONS)]
    links = [button(name, rect((0, 0), (24 + 176 * i, 24), (164, 48)), call(MENU, "Mainmenu1." + op, arg),
                    label=label, colour=[0.15, 0.2, 0.34, 0.92])
             for i, (name, label, op, arg) in enumerate(LINKS)]
    return image("Main", centred(), colour=CLEAR, children=[
        image("Header", rect((0, 1), (24, -80), (600, 124)), colour=[0.06, 0.1, 0.2, 0.78], children=[
            logo(rect((0, 0.5), (10, 0), (104, 104))),
            text("Title", rect((0, 1), (124, -14), (466, 56)), "Kovel Driving School", 42),
            text("Subtitle", rect((0, 0), (124, 16), (466, 34)), "Learn the rules of the road", 24, GOLD),
        ]),
        image("Card", rect((0, 0.5), (28, -20), (320, 96)), colour=[0.06, 0.1, 0.2, 0.8], children=[
            image("Icon", rect((0, 0.5), (14, 0), (64, 64)), "icon_profile.png"),
            text("Greeting", rect((0, 1), (90, -10), (220, 28)), "Driver", 20, PALE),
            text("Name", rect((0, 0), (90, 12), (220, 44)), "Player Name", 30),
        ]),
        group("Buttons", centred(), column),
        group("Links", centred(), links),
        # Over the links, left of the hint.
        link_note(rect((0, 0), (24, 82), (500, 34), pivot=(0, 0))),
        text("Hint", rect((0.5, 0), (120, 84), (420, 30)), "Drag the car to turn it", 20, PALE),
    ])


# The settings panel's height: the schemes at its top, then from its foot up the Done button (clear
# of the main menu's hint), music, the lights' face, language and units, the side of the road and
# free drive's traffic.
SETTINGS_H = 600


def scheme_button(i, name, label, op, pic):
    """The icon at the top, the label along the bottom: neither covers the other."""
    return button(name, rect((0.5, 1), (-170 + 170 * i, -150), (150, 110)), call(MENU, "Mainmenu1." + op),
                  colour=BLUE, children=[
                      image("Icon", rect((0.5, 1), (0, -12), (52, 52)), pic),
                      text("Label", rect((0.5, 0), (0, 8), (140, 36)), label, 26),
                  ])


def scheme_help():
    """The card that explains the schemes: shown by itself the first time the settings open, then
    from the "?" button."""
    return modal("Help", centred(size=(560, 240)), [0.03, 0.05, 0.1, 0.96], backdrop=[0, 0, 0, 0.45], shown=False,
                 children=[
                     text("Text", rect((0.5, 1), (0, -24), (520, 110)),
                          "Buttons: pedals and arrows. Wheel: turn the wheel. Tilt: lean the device.", 22),
                     button("GotIt", rect((0.5, 0), (0, 22), (180, 56)), call(MENU, "Mainmenu1.closettings"),
                            label="Got it", colour=GOLD, cancel=True),
                 ])


def road_side_row():
    """Which side of the road the lessons are driven on; the chosen side's button is marked."""
    side = "Canvas/SettingP/RoadSide/"
    return image("RoadSide", centred(size=(640, SETTINGS_H)), colour=CLEAR, pointer="ignore", children=[
        text("Label", rect((0.5, 0), (-200, 260), (180, 34)), "Drive on the", 26,
             context="side of the road"),
        button("Left", rect((0.5, 0), (-20, 259), (150, 36)), call(side[:-1], "RoadSideChoice.left"), label="Left",
               colour=BLUE),
        button("Right", rect((0.5, 0), (150, 259), (150, 36)), call(side[:-1], "RoadSideChoice.right"),
               label="Right", colour=BLUE),
    ])


def road_side_scripts(row):
    row["scripts"] = [{"type": "RoadSideChoice", "fields": {
        "leftButton": "Canvas/SettingP/RoadSide/Left", "rightButton": "Canvas/SettingP/RoadSide/Right"}}]
    return row


# name, label; in the order of the number the game stores as "Traffic" (0 none, 1 light, 2 busy)
TRAFFIC = [("None", "None"), ("Light", "Light"), ("Busy", "Busy")]


def traffic_choice():
    """How much traffic free drive has: a label and three buttons, the one in force marked."""
    path = "Canvas/SettingP/Traffic"
    # Under the schemes, lined up with the music's slider.
    buttons = [button(name, rect((0.5, 0), (-55 + 115 * i, 302), (110, 34)), call(path, "TrafficSetting.Choose", i),
                      label=label, colour=BLUE) for i, (name, label) in enumerate(TRAFFIC)]
    row = group("Traffic", centred(size=(640, SETTINGS_H)),
                [text("Label", rect((0.5, 0), (-200, 302), (160, 34)), "Traffic", 26,
                      context="amount of traffic")] + buttons)
    row["scripts"] = [{"type": "TrafficSetting", "fields": {"Choices": [path + "/" + n for n, _ in TRAFFIC]}}]
    return row


def mirror_toggle():
    """Right of Done: the rear-view mirror shown or hidden while driving. MirrorChoice gives the button
    its label and marks it while the mirror is shown."""
    toggle = button("Mirror", rect((0.5, 0), (210, 56), (190, 60)), call("Canvas/SettingP/Mirror", "MirrorChoice.toggle"),
                    label=" ", colour=BLUE)
    toggle["scripts"] = [{"type": "MirrorChoice", "fields": {"button": "Canvas/SettingP/Mirror"}}]
    return toggle


def settings_panel():
    schemes = [scheme_button(i, *scheme) for i, scheme in enumerate(SCHEMES)]
    box = centred(size=(640, SETTINGS_H))
    return modal("SettingP", box, BOX, [
        text("Title", rect((0.5, 1), (0, -24), (500, 56)), "Settings", 40),
        text("Controls", rect((0.5, 1), (0, -88), (260, 34)), "How do you steer?", 24, GOLD),
        # The schemes first: the panel opens with the focus on one of them.
        group("Schemes", centred(size=(640, SETTINGS_H)), schemes),
        button("HelpButton", rect((0.5, 1), (160, -83), (44, 44)), call("Wiring/ShowSchemeHelp", "PanelSwitch.Press"),
               label="?", colour=GOLD),
        traffic_choice(),
        text("MusicLabel", rect((0.5, 0), (-200, 134), (160, 34)), "Music", 26),
        o("Music", slider=keys(rect=rect((0.5, 0), (60, 134), (340, 36)), min=0, max=1, value=0.6,
                               onChange=call(MENU, "Mainmenu1.Musiccontrol"))),
        button("ControlsButton", rect((0.5, 0), (-210, 56), (190, 60)), call(CONTROLS, "ControlsPanel.Open"),
               label="Controls", colour=BLUE),
        button("Close", rect((0.5, 0), (0, 56), (190, 60)), call(MENU, "Mainmenu1.settingfalse"), label="Done",
               colour=GREEN, cancel=True),
        mirror_toggle(),
        *light_faces_row(),
        road_side_scripts(road_side_row()),
    ] + language_rows() + [
        controls_panel(),
        scheme_help(),
    ])


CONTROLS = "Controls"            # the object carrying ControlsPanel
CONTROLS_P = "Canvas/SettingP/ControlsP"
PAD_MAPPER = "Canvas/PadMapP"
CONTROL_ROWS, CONTROL_CELLS = 6, 5  # actions a page; inputs shown an action, its "+" among them


def controls_panel():
    """Each action on a row, its name and a cell per input (filled by ControlsPanel), a page at a
    time; the line under them says what a press waits for or why it was refused."""
    rows = []
    for r in range(CONTROL_ROWS):
        y = -84 - 62 * r
        rows.append(text("Name%d" % r, rect((0, 1), (30, y), (300, 50)), "", 24))
        rows += [button("Cell%d%d" % (r, c), rect((0, 1), (340 + 160 * c, y), (150, 50)),
                        call(CONTROLS, "ControlsPanel.Choose", r * CONTROL_CELLS + c), label=" ", colour=BLUE)
                 for c in range(CONTROL_CELLS)]
    return modal("ControlsP", centred(size=(1160, 660)), BOX, children=[
        text("Title", rect((0.5, 1), (0, -18), (600, 56)), "Controls", 38),
        *rows,
        text("Note", rect((0.5, 0), (0, 154), (1000, 40)), "", 24, GOLD),
        button("Previous", rect((0.5, 0), (-190, 100), (200, 46)), call(CONTROLS, "ControlsPanel.PreviousPage"),
               label="Previous", colour=SLATE),
        text("Page", rect((0.5, 0), (0, 100), (140, 46)), "", 24),
        button("Next", rect((0.5, 0), (190, 100), (200, 46)), call(CONTROLS, "ControlsPanel.NextPage"),
               label="Next", colour=SLATE),
        button("Reset", rect((0.5, 0), (-370, 24), (320, 60)), call(CONTROLS, "ControlsPanel.Reset"),
               label="Reset to defaults", colour=RED),
        button("MapPad", rect((0.5, 0), (0, 24), (320, 60)), call(CONTROLS, "ControlsPanel.MapPad"),
               label="Set up a gamepad", colour=BLUE),
        button("Done", rect((0.5, 0), (370, 24), (220, 60)), call(CONTROLS, "ControlsPanel.Close"), label="Done",
               colour=GREEN, cancel=True),
    ])


def pad_mapper():
    """Asks for each of a known pad's buttons in turn on a pad SDL does not know; over every other
    panel of the menu."""
    return modal("PadMapP", centred(size=(720, 380)), BOX, children=[
        text("Title", rect((0.5, 1), (0, -20), (660, 52)), "Set up a gamepad", 34),
        text("Name", rect((0.5, 1), (0, -76), (660, 34)), "", 22, PALE),
        text("Prompt", centred((0, 20), (660, 70)), "", 44, GOLD),
        text("Hint", rect((0.5, 0), (0, 104), (660, 40)), "A button already set skips this one", 22, PALE),
        button("Skip", rect((0.5, 0), (-130, 24), (220, 60)), call(CONTROLS, "ControlsPanel.SkipPadButton"),
               label="Skip", colour=SLATE),
        button("Cancel", rect((0.5, 0), (130, 24), (220, 60)), call(CONTROLS, "ControlsPanel.CancelMapping"),
               label="Cancel", colour=RED, cancel=True),
    ])


def controls_script():
    fields = {
        "panel": CONTROLS_P,
        "names": [CONTROLS_P + "/Name%d" % r for r in range(CONTROL_ROWS)],
        "cells": [CONTROLS_P + "/Cell%d%d" % (r, c) for r in range(CONTROL_ROWS) for c in range(CONTROL_CELLS)],
        "note": CONTROLS_P + "/Note",
        "page": CONTROLS_P + "/Page",
        "mapButton": CONTROLS_P + "/MapPad",
        "mapper": PAD_MAPPER,
        "mapperName": PAD_MAPPER + "/Name",
        "mapperPrompt": PAD_MAPPER + "/Prompt",
    }
    return o(CONTROLS, scripts=[{"type": "ControlsPanel", "fields": fields}])


LIGHT_FACES = "Canvas/SettingP/LightFaces"  # the object carrying LightFaces


def light_faces_row():
    """Between the schemes and the music: the traffic lights' face, standard or high contrast."""
    row = group("LightFaces", centred(size=(640, SETTINGS_H)), [
        button("Standard", rect((0.5, 0), (-30, 176), (150, 34)), call(LIGHT_FACES, "LightFaces.Standard"),
               label="Standard", colour=BLUE),
        button("HighContrast", rect((0.5, 0), (150, 176), (190, 34)), call(LIGHT_FACES, "LightFaces.HighContrast"),
               label="High contrast", colour=BLUE),
    ])
    row["scripts"] = [{"type": "LightFaces", "fields": {
        "standardButton": LIGHT_FACES + "/Standard", "highContrastButton": LIGHT_FACES + "/HighContrast"}}]
    return [text("LightsLabel", rect((0.5, 0), (-200, 176), (160, 34)), "Lights", 26), row]
def language_rows():
    """The settings' language and speed-unit buttons, in one row between the schemes and the
    music; the LanguageChoice script on the menu's "Language" object gives them their labels."""
    return [button("Language", rect((0.5, 0), (-95, 218), (330, 36)), call("Language", "LanguageChoice.nextLanguage"),
                   label=" ", colour=BLUE),
            button("Units", rect((0.5, 0), (175, 218), (190, 36)), call("Language", "LanguageChoice.switchUnits"),
                   label=" ", colour=BLUE)]


def language_choice():
    return o("Language", scripts=[{"type": "LanguageChoice", "fields": {
        "languageButton": "Canvas/SettingP/Language", "unitsButton": "Canvas/SettingP/Units"}}])


def exit_panel():
    # No first: it has the focus when the panel opens, and Escape presses it.
    return image("ExitP", centred(), colour=DIM, pointer="stop", shown=False, children=[
        image("Box", centred(size=(560, 280)), colour=BOX, children=[
            text("Question", rect((0.5, 1), (0, -70), (500, 60)), "Leave the driving school?", 34),
            button("No", rect((0.5, 0), (120, 44), (200, 72)), call(MENU, "Mainmenu1.Quit"), label="No",
                   colour=GREEN, cancel=True),
            button("Yes", rect((0.5, 0), (-120, 44), (200, 72)), call(MENU, "Mainmenu1.exitgame"), label="Yes",
                   colour=RED),
        ])])


def about_panel():
    body = ("Twenty short lessons in the rules of the road: checkpoints, stop lines, signs, bends, roundabouts, "
            "traffic lights and parking, then a free drive in traffic.")
    return image("AboutUsPanel", centred(), colour=DIM, pointer="stop", shown=False, children=[
        image("Box", centred(size=(760, 460)), colour=BOX, children=[
            logo(rect((0.5, 1), (0, -80), (110, 110))),
            text("Title", rect((0.5, 1), (0, -170), (700, 50)), "Kovel Driving School", 38),
            text("Body", centred((0, -40), (680, 120)), body, 24, PALE),
            button("Back", rect((0.5, 0), (0, 36), (220, 64)), call(MENU, "Mainmenu1.AboutpnlbackBtn"),
                   label="Back", colour=BLUE, cancel=True, children=[icon("icon_back.png", 10, 44)]),
        ])])


def profile_display():
    """The large picture, flag and name of the stored profile."""
    pic_rect = rect((0.5, 1), (0, -16), (160, 160))
    flag_rect = rect((0.5, 0), (0, 60), (84, 56))
    kids = [image("Frame", rect((0.5, 1), (0, -8), (176, 176)), colour=GOLD, shown=False)]
    kids += [image("Pic%d" % n, pic_rect, "avatar_%d.png" % n, shown=False) for n in range(1, PICTURES + 1)]
    kids += [image("Flag%d" % i, flag_rect, pic, shown=False) for i, (_, pic) in enumerate(FLAGS)]
    kids += [image("NoFlag", flag_rect, colour=SLATE),
             text("Name", rect((0.5, 0), (0, 18), (230, 40)), "Player Name", 26)]
    return image("Display", rect((0, 1), (40, -110), (240, 330)), colour=[0.05, 0.08, 0.16, 0.9], children=kids)


def gender_button(name, x, op):
    return button(name, rect((0, 1), (x, -392), (150, 56)), call(PROFILE, "PlayerData." + op), label=name,
                  colour=BLUE, children=[image("Tick", rect((1, 1), (6, 6), (36, 36)), "tick.png", shown=False)])


def profile_panel():
    pictures = [button("Image%d" % n, rect((0, 1), (320 + 82 * (n - 1), -132), (72, 72)),
                       call(PROFILE, "PlayerData.setprofilepic", "image%d" % n), picture="avatar_%d.png" % n,
                       colour=WHITE) for n in range(1, PICTURES + 1)]
    flags = [button("Flag%d" % i, rect((0, 1), (320 + 96 * (i % 5), -252 - 64 * (i // 5)), (84, 56)),
                    call(PROFILE, "PlayerData.setfalgname", stored), picture=pic, colour=WHITE)
             for i, (stored, pic) in enumerate(FLAGS)]
    area = centred(size=(840, 600))
    # A clear backdrop: the car the camera turns to stays in view beside the panel.
    panel = modal("ProfileP", rect((0, 0.5), (24, -16), (840, 600)), BOX, backdrop=CLEAR, children=[
        text("Title", rect((0, 1), (40, -58), (400, 52)), "Your profile", 40),
        profile_display(),
        text("PicturesLabel", rect((0, 1), (320, -96), (300, 30)), "Picture", 24, GOLD),
        group("Pictures", area, pictures),
        text("FlagsLabel", rect((0, 1), (320, -214), (300, 30)), "Country", 24, GOLD),
        group("Flags", area, flags),
        text("GenderLabel", rect((0, 1), (320, -400), (120, 30)), "I am", 24, GOLD),
        gender_button("Male", 440, "setmale"),
        gender_button("Female", 610, "setfemale"),
        text("NameLabel", rect((0, 0), (40, 104), (200, 30)), "Name", 24, GOLD),
        image("NameField", rect((0, 0), (40, 40), (460, 60)), colour=WHITE, children=[
            text("Input", centred(size=(440, 52)), "", 30, NIGHT, editable=True)]),
        button("Save", rect((0, 0), (520, 40), (130, 60)), call("Wiring/SaveProfile", "PanelSwitch.Press"),
               label="Save", colour=GREEN),
        button("Back", rect((0, 0), (670, 40), (130, 60)), call("Wiring/CloseProfile", "PanelSwitch.Press"),
               label="Back", colour=SLATE, cancel=True),
    ])
    panel["children"].append(country_question())
    return panel


COUNTRY_LINES = 3  # the language, the side of the road, the speed units


def country_question():
    """Asked when a flag is chosen whose country's language, side of the road or units differ from
    the player's: the title and the lines are filled as it opens. No first: it has the focus when
    the question opens, and Escape presses it. Over the middle of the profile panel."""
    lines = [text("Line%d" % i, rect((0.5, 1), (0, -80 - 38 * i), (520, 34)), "", 24, GOLD)
             for i in range(COUNTRY_LINES)]
    return modal("CountryQuestion", rect((0, 0.5), (164, -16), (560, 316)), BOX, backdrop=[0, 0, 0, 0.45], children=[
        text("Title", rect((0.5, 1), (0, -22), (520, 50)), "", 32),
        *lines,
        button("No", rect((0.5, 0), (120, 26), (200, 66)), call(PROFILE, "PlayerData.keepChoices"), label="No",
               colour=SLATE, cancel=True),
        button("Yes", rect((0.5, 0), (-120, 26), (200, 66)), call(PROFILE, "PlayerData.useCountry"), label="Yes",
               colour=GREEN),
    ])


def panel_switch(name, **fields):
    return o(name, scripts=[{"type": "PanelSwitch", "fields": fields}])


def wiring():
    return o("Wiring", note="panel switches for buttons that do two things at once", children=[
        panel_switch("OpenProfile", hide=["Canvas/Main"], show=["Canvas/ProfileP"], target=MENU,
                     call="Mainmenu1.Profile", then="Wiring/ShowChoices"),
        panel_switch("ShowChoices", target=PROFILE, call="PlayerData.edit"),
        panel_switch("SaveProfile", target=PROFILE, call="PlayerData.SetProfile", then="Wiring/ShowChoices"),
        panel_switch("ShowSchemeHelp", show=["Canvas/SettingP/Help"]),
        panel_switch("CloseProfile", hide=["Canvas/ProfileP"], show=["Canvas/Main"], target=MENU,
                     call="Mainmenu1.Backfromprofile"),
    ])


def menu_scripts():
    menu = {
        "ExitP": "Canvas/ExitP",
        "SettingP": "Canvas/SettingP",
        "BackP": "Canvas/SettingP/Help",
        "Loading": "Canvas/Loading",
        "anim_cam": "MenuCamera",
        "Jeep": "Jeep",
        "AboutUsPanel": "Canvas/AboutUsPanel",
        "img1": [],
        "Musicslider": "Canvas/SettingP/Music",
        "MenuMusic": "Music",
        "schemeButtons": ["Canvas/SettingP/Schemes/" + name for name, _, _, _ in SCHEMES],
        "LinkCard": "Canvas/LinkCard",
        "linkNote": "Canvas/Main/LinkNote",
    }
    display = "Canvas/ProfileP/Display/"
    profile = {
        "ftick": "Canvas/ProfileP/Female/Tick",
        "Mtick": "Canvas/ProfileP/Male/Tick",
        "inputtext": "Canvas/ProfileP/NameField/Input",
        "loadname": "Canvas/Main/Card/Name",
        "editloadname": display + "Name",
        "profileimg": [display + "Pic%d" % n for n in range(1, PICTURES + 1)] + [display + "Frame"],
        "profileflag": [display + "Flag%d" % i for i in range(len(FLAGS))] + [display + "NoFlag"],
        "picButtons": ["Canvas/ProfileP/Pictures/Image%d" % n for n in range(1, PICTURES + 1)],
        "flagButtons": ["Canvas/ProfileP/Flags/Flag%d" % i for i in range(len(FLAGS))],
        "cardPicture": "Canvas/Main/Card/Icon",
        "countryQuestion": "Canvas/ProfileP/CountryQuestion",
        "countryTitle": "Canvas/ProfileP/CountryQuestion/Title",
        "countryLines": ["Canvas/ProfileP/CountryQuestion/Line%d" % i for i in range(COUNTRY_LINES)],
    }
    return [o(MENU, scripts=[{"type": "Mainmenu1", "fields": menu}]),
            o(PROFILE, scripts=[{"type": "PlayerData", "fields": profile}])]


def main_menu():
    cam = camera("MenuCamera", [0, 2.0, -8.6], animator={"motions": {
        "forward": {"moveTo": [-2.6, 1.5, -4.4], "turnTo": [6, 28, 0], "seconds": 1.2},
        "back": {"moveTo": [0, 2.0, -8.6], "turnTo": [10, 0, 0], "seconds": 1.2}}},
        note="forward swings the view aside for the profile panel; back returns it")
    showroom = o("Showroom", children=[
        o("Turntable", position=[0, 0.1, 0], shape="cylinder", size=[6.5, 0.2, 6.5],
          material={"colour": [0.55, 0.58, 0.64]}),
        o("Ring", position=[0, 0.06, 0], shape="cylinder", size=[7.2, 0.1, 7.2], material={"colour": GOLD[:3]}),
    ])
    objects = [cam] + scenery() + [
        showroom,
        o("Jeep", position=[0, 0.95, 0], rotation=[0, 205, 0], shape="car", size=[1.9, 1.6, 4.3],
          material={"colour": [0.86, 0.2, 0.16]}, scripts=[{"type": "camerascript"}],
          note="drag to turn; it drifts slowly on its own"),
        o("StopSign", position=[-4.4, 0, 3.5], shape="sign-post", size=[0.9, 2.8, 0.9],
          material={"texture": "sign_stop.png"}, scripts=[{"type": "camerarotator", "fields": {"speed": 30}}]),
        o("Music", tag="audio",
          sound={"clip": "music_menu.ogg", "volume": 0.6, "loop": True, "playOnStart": True, "streamed": True},
          scripts=[{"type": "DoNotDestroyMusic"}],
          note="kept across scene loads; opened again, the menu's own copy leaves at the end of its first frame"),
    ] + menu_scripts() + [language_choice(), controls_script()] + [
        wiring(),
        o("Canvas", canvas={"mode": "overlay"}, children=[
            main_panel(), settings_panel(), exit_panel(), about_panel(), profile_panel(), pad_mapper(), loading(),
            link_card()]),
    ]
    return {"scene": "Kovel mainmenu 1",
            "about": "The main menu: a car on a turntable in front of the road, the menu buttons, settings, profile, "
                     "about, links and the exit confirmation.",
            "environment": environment(), "objects": objects}


# ---- level selection ----
LEVELS = 20      # lesson tiles of the first two series; level numbers 0..19, shown as 1..20
PER_ROW = 10     # the first row is the story, the second the second series, the third the third
FREE_DRIVE = 20  # the level number of free drive
SELECT = "Select"
THIRD_SERIES = [0.55, 0.9, 0.8, 1]  # the third series' tiles, a teal beside the second's blue
ROW_PITCH = 140  # px from one row of tiles to the next, each under its heading
TILE = 88        # px, a tile's side


def level_tile(level, row, col, opened_by):
    """Level `level`'s tile, labelled level + 1, in row `row` and column `col` of the panel. All
    but the first start locked; pressed while locked it shakes and names the lesson that opens it:
    `opened_by`, the level whose finish opens it, shown as opened_by + 1."""
    first = level == 0
    colour = [WHITE, SECOND_SERIES, THIRD_SERIES][row]
    return button("Level%d" % (level + 1), centred((-495 + 110 * col, 130 - ROW_PITCH * row), (TILE, TILE)),
                  call(SELECT, "levelselection1.selectLevel", level), label=str(level + 1), picture="button.png",
                  colour=colour, pressable=None if first else False,
                  on_refused=None if first else call(SELECT, "levelselection1.locked", opened_by + 1),
                  children=[image("Lock", rect((1, 1), (-10, -10), (40, 40), pivot=(0.5, 0.5)), "lock.png",
                                  shown=False if first else None)])


def series_heading(name, row, words):
    return text(name, rect((0, 1), (30, -12 - ROW_PITCH * row), (500, 40)), words, 28, GOLD)


def third_series():
    """The third series' levels in playing order, each with the level whose finish opens its tile:
    the second series' last (19) for the first, as the story's last opens the second series, then
    each the one before it."""
    levels = [row.level for row in LESSONS]
    assert len(levels) <= PER_ROW, "the third series has outgrown its row"
    return list(zip(levels, [LEVELS - 1] + levels[:-1]))


def level_selection():
    tiles = "Canvas/levelpanel/Level%d"
    third = third_series()
    # Finishing level i stores levels<i>, which opens entry i: the tile of the level after i in
    # its series (none after free drive or a level that opens no tile).
    opens = {level: level + 1 for level in range(LEVELS - 1)}
    opens.update({opener: level for level, opener in third})
    button_list = [tiles % (opens[i] + 1) if i in opens else None for i in range(max(opens) + 1)]
    select = {"music": None,
              "LevelButton": button_list,
              "levelpanel": "Canvas/levelpanel",
              "Loading": "Canvas/Loading",
              "lockedHint": "Canvas/LockedHint",
              "LinkCard": "Canvas/LinkCard",
              "linkNote": "Canvas/LinkNote"}
    panel = image("levelpanel", centred((0, 10), (1160, 460)), colour=[0.06, 0.1, 0.2, 0.85], children=[
        series_heading("Story", 0, "Lessons 1 to 10"),
        series_heading("Series", 1, "Second series: 11 to 20"),
        series_heading("Third", 2, "Third series: from %d" % (third[0][0] + 1)),
    ] + [level_tile(level, *divmod(level, PER_ROW), level - 1) for level in range(LEVELS)]
      + [level_tile(level, 2, col, opener) for col, (level, opener) in enumerate(third)])
    canvas = o("Canvas", canvas={"mode": "overlay"}, children=[
        text("Title", rect((0.5, 1), (0, -60), (600, 60)), "Choose a lesson", 46),
        panel,
        button("FreeDrive", rect((0.5, 0), (0, 36), (360, 76)), call(SELECT, "levelselection1.FreeMode", FREE_DRIVE),
               label="Free drive", colour=GOLD, children=[icon("icon_play.png", 12, 56)]),
        button("Back", rect((0, 0), (24, 24), (210, 64)), call(SELECT, "levelselection1.backbutton"), label="Back",
               colour=SLATE, cancel=True, children=[icon("icon_back.png", 8, 44)]),
        button("RoadRules", rect((1, 0), (-24, 24), (220, 64)),
               call(SELECT, "levelselection1.Adds", "road-rules"),
               label="Road rules", colour=BLUE),
        # Over the Road rules button.
        link_note(rect((1, 0), (-24, 96), (560, 34), pivot=(1, 0))),
        o("LockedHint", shown=False,
          text=keys(rect=rect((0.5, 0), (0, 122), (900, 42)), text="", size=30, colour=GOLD)),
        loading(),
        link_card(),
    ])
    objects = [camera("Camera", [0, 2.2, -8])] + scenery() + [
        o("Car", position=[3.5, 0.95, 2], shape="car", size=[1.9, 1.6, 4.3], material={"colour": [0.16, 0.42, 0.86]},
          scripts=[{"type": "camerarotator", "fields": {"speed": 18}}]),
        o(SELECT, scripts=[{"type": "levelselection1", "fields": select}]),
        canvas,
    ]
    return {"scene": "Kovel level selection 1",
            "about": "Level selection: a row of lesson buttons for each series (finishing a level stores levels<i>, "
                     "which opens the tile of the next level in its series; the first is always open), free drive, "
                     "back to the menu and a link.",
            "environment": environment(), "objects": objects}


def scenes():
    return {"splash.json": splash(), "kovel-mainmenu-1.json": main_menu(),
            "kovel-level-selection-1.json": level_selection()}
