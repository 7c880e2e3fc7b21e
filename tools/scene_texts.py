#!/usr/bin/env python3
"""Writes the texts a player reads in the scene files as a gettext template (.pot) on stdout.

    python3 tools/scene_texts.py assets/scenes/*.json > scenes.pot

A text is any string under a key that names one (text, label, caption, hint, title, prompt, message,
card, body, in any case, alone or inside a list or object of them), and any other string that reads
as words (a letter and a space) outside the designer's own notes. Numbers, object paths, script
operations and file names are not texts. Each message notes the files and objects it comes from;
a text object's "context" is its message's context (msgctxt), for words that mean more than one
thing.
A text naming left or right is also written as it reads where traffic drives on the left, as the
game swaps the words at load time (swap_left_and_right, the same rules as swapLeftAndRight in
src/platform/SceneMirror.cpp)."""
import json
import re
import sys

TEXT_KEYS = re.compile(r"text|label|caption|hint|title|prompt|message|card|body|question|subtitle", re.I)
NOT_SHOWN = {"note", "about", "scene", "type", "clip", "picture", "texture", "call", "op", "then", "target",
             "context"}
FILE = re.compile(r"\.(png|ogg|wav|json|jpg)$", re.I)


def shown(s):
    path_or_op = re.fullmatch(r"[A-Z]\w*(/\w+)+|[\w/]+\.\w+", s)  # "Canvas/LockedHint", "Mainmenu1.playgame"
    return re.search(r"[^\W\d_]", s) is not None and not FILE.search(s) and not path_or_op


def texts(node, where, under_text, out, context=None):
    """Into `out`: (context, text) -> the places it is shown."""
    if isinstance(node, dict):
        name = node.get("name")
        here = where + "/" + name if isinstance(name, str) else where
        context = node.get("context", context) if isinstance(node.get("context"), str) else context
        for key, value in node.items():
            if key in NOT_SHOWN or key == "name":
                continue
            texts(value, here, under_text or bool(TEXT_KEYS.search(key)), out, context)
    elif isinstance(node, list):
        for value in node:
            texts(value, where, under_text, out, context)
    elif isinstance(node, str) and shown(node):
        if under_text or (" " in node.strip() and "/" not in node):
            out.setdefault((context, node), []).append(where)


def swap_left_and_right(text):
    """Each word (a run of ASCII letters) "left" or "right", in any case, becomes the other, written
    in capitals when its second letter is one, else capitalised when its first letter is."""
    def swap(match):
        word = match.group(0)
        lower = word.lower()
        if lower not in ("left", "right"):
            return word
        other = "right" if lower == "left" else "left"
        if len(word) > 1 and word[1].isupper():
            return other.upper()
        return other[0].upper() + other[1:] if word[0].isupper() else other
    return re.sub(r"[A-Za-z]+", swap, text)


def quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


def main(files):
    found = {}
    for path in files:
        with open(path, encoding="utf-8") as f:
            scene = json.load(f)
        for obj in scene.get("objects", []):
            texts(obj, path.split("/")[-1] + ":", False, found)
    for (context, msgid), places in [(m, list(p)) for m, p in found.items()]:
        swapped = swap_left_and_right(msgid)
        if swapped != msgid:
            found.setdefault((context, swapped), []).extend(p + "(left-hand)" for p in places)
    print('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
    for (context, msgid), places in found.items():
        for place in sorted(set(places))[:3]:
            print("#: " + place.replace(" ", "_"))
        if context is not None:
            print("msgctxt " + quote(context))
        print("msgid " + quote(msgid) + '\nmsgstr ""\n')


if __name__ == "__main__":
    main(sys.argv[1:])
