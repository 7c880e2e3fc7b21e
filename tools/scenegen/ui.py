"""Widgets on the 1280x720 reference canvas: rects, images, texts, buttons and modal panels."""

from .base import obj


# ---- UI ----
def rect(anchor=(0.5, 0.5), offset=(0, 0), size=(100, 100), pivot=None):
    return {"anchor": list(anchor), "pivot": list(pivot if pivot is not None else anchor), "offset": list(offset),
            "size": list(size)}


def ui_image(name, picture, r, shown=None, colour=None, children=None, fill=None, fill_mode=None, pointer=None,
             keep_clear=None):
    img = {"rect": r}
    if picture:
        img["picture"] = picture
    if colour is not None:
        img["colour"] = colour
    if fill is not None:
        img["fill"] = fill
    if fill_mode:
        img["fillMode"] = fill_mode
    if pointer:
        img["pointer"] = pointer
    if keep_clear:
        img["keepClear"] = True
    return obj(name, shown=shown, image=img, children=children)


def ui_text(name, text, r, size=28, colour=None):
    t = {"rect": r, "text": text, "size": size}
    if colour is not None:
        t["colour"] = colour
    return obj(name, text=t)


def ui_button(name, r, call, target="Controller", label=None, picture=None, colour=None, shown=None, cancel=None,
              scripts=None, shortcut=None, focus=True):
    b = {"rect": r, "onPress": {"target": target, "call": call}}
    if cancel:
        b["cancel"] = True
    if not focus:
        b["focus"] = False
    if shortcut:
        b["shortcut"] = shortcut
    if label:
        b["label"] = label
    if picture:
        b["picture"] = picture
    if colour is not None:
        b["colour"] = colour
    return obj(name, shown=shown, button=b, scripts=scripts)


def switch_button(name, r, hide, show, call, picture, cancel=None, label=None, focus=True):
    """A button that hides and shows panels, then calls one operation of the level controller."""
    path = name.split("/")[-1]
    return ui_button(path, r, "PanelSwitch.Press", target=name, picture=picture, cancel=cancel, label=label, focus=focus, scripts=[
        {"type": "PanelSwitch", "fields": {"hide": hide, "show": show, "target": "Controller", "call": call}}])


WIDGET_KEYS = ("image", "text", "button", "slider")


def on_box(o, box):
    """Re-anchors an object laid out on a box of size `box` centred on the screen to the screen's
    centre, so that it can stand beside the box instead of inside it. An object without a widget
    is placed in its parent's rectangle: its children are re-anchored instead."""
    widgets = [o[k] for k in WIDGET_KEYS if k in o]
    if not widgets:
        for child in o.get("children", []):
            on_box(child, box)
    for w in widgets:
        r = w["rect"]
        r["offset"] = [r["offset"][i] + (r["anchor"][i] - 0.5) * box[i] for i in range(2)]
        r["anchor"] = [0.5, 0.5]
    return o


def modal(name, content, box, alpha=0.55):
    """A panel drawn over everything before it: a backdrop that dims the screen and stops the
    pointer, so that no click reaches what lies under it and the focus stays in the panel, then
    the panel's box, then `content` laid out on the box. The content's buttons stand right under
    the panel (NAME/BUTTON); the first of them takes the focus when the panel opens."""
    backdrop = ui_image("Backdrop", None, rect((0.5, 0.5), (0, 0), (4000, 4000)), colour=[0, 0, 0, alpha],
                        pointer="stop")
    kids = [backdrop, ui_image("Box", "panel.png", rect((0.5, 0.5), (0, 0), box))]
    return obj(name, shown=False, children=kids + [on_box(c, box) for c in content])


def panel(name, title, body, buttons, size=(660, 330), extra=(), alpha=0.55):
    """A titled modal panel, hidden until a script shows it."""
    kids = [ui_text("Title", title, rect((0.5, 1), (0, -24), (600, 50), pivot=(0.5, 1)), 40, [0.1, 0.1, 0.15])]
    if body:
        kids.append(ui_text("Body", body, rect((0.5, 0.5), (0, 20), (580, 140)), 28, [0.15, 0.15, 0.2]))
    return modal(name, kids + list(extra) + buttons, size, alpha)
