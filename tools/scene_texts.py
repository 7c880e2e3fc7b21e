#!/usr/bin/env python3
"""Writes the texts a player reads in the scene files as a gettext template (.pot) on stdout.

    python3 tools/scene_texts.py assets/scenes/*.json > scenes.pot

A text is any string under a key that names one (text, label, caption, hint, title, prompt, message,
card, body, in any case, alone or inside a list or object of them), and any other string that reads
as words (a letter and a space) outside the designer's own notes. Numbers, object paths, script
operations and file names are not texts. Each message notes the files and objects it comes from."""
import json
import re
import sys

TEXT_KEYS = re.compile(r"text|label|caption|hint|title|prompt|message|card|body|question|subtitle", re.I)
NOT_SHOWN = {"note", "about", "scene", "type", "clip", "picture", "texture", "call", "op", "then", "target"}
FILE = re.compile(r"\.(png|ogg|wav|json|jpg)$", re.I)


def shown(s):
    path_or_op = re.fullmatch(r"[A-Z]\w*(/\w+)+|[\w/]+\.\w+", s)  # "Canvas/LockedHint", "Mainmenu1.playgame"
    return re.search(r"[^\W\d_]", s) is not None and not FILE.search(s) and not path_or_op


def texts(node, where, under_text, out):
    if isinstance(node, dict):
        name = node.get("name")
        here = where + "/" + name if isinstance(name, str) else where
        for key, value in node.items():
            if key in NOT_SHOWN or key == "name":
                continue
            texts(value, here, under_text or bool(TEXT_KEYS.search(key)), out)
    elif isinstance(node, list):
        for value in node:
            texts(value, where, under_text, out)
    elif isinstance(node, str) and shown(node):
        if under_text or (" " in node.strip() and "/" not in node):
            out.setdefault(node, []).append(where)


def quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


def main(files):
    found = {}
    for path in files:
        with open(path, encoding="utf-8") as f:
            scene = json.load(f)
        for obj in scene.get("objects", []):
            texts(obj, path.split("/")[-1] + ":", False, found)
    print('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
    for msgid, places in found.items():
        for place in sorted(set(places))[:3]:
            print("#: " + place.replace(" ", "_"))
        print("msgid " + quote(msgid) + '\nmsgstr ""\n')


if __name__ == "__main__":
    main(sys.argv[1:])
