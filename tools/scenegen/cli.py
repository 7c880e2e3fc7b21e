"""Writes the scene files and the car's checkpoint steps, or with --check finds those that differ from what it would write."""

import os

from . import chains, drivingtest, menus, series3
from .base import ROOT, SCENES, dump
from .driving import gameplay
from .lessons3 import LESSONS
from .testtrack import test_track


def scenes():
    return {"test-track.json": test_track(), "kovel-gameplay-1.json": gameplay(), **menus.scenes(),
            **{row.file: series3.scene(row) for row in LESSONS}, drivingtest.FILE: drivingtest.driving_test()}


def written():
    """Every file the generator writes, by its path from the repository's root, with its text."""
    files = {os.path.relpath(os.path.join(SCENES, name), ROOT): dump(doc) for name, doc in scenes().items()}
    files[chains.HEADER] = chains.header()
    return files


def main(argv):
    check = "--check" in argv
    os.makedirs(SCENES, exist_ok=True)
    stale = []
    for file, text in written().items():
        path = os.path.join(ROOT, file)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(os.path.basename(file))
            except OSError:
                stale.append(os.path.basename(file))
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote", file)
    if stale:
        print("out of date:", ", ".join(stale), "(run tools/make_scenes.py)")
        return 1
    if check:
        return check_no_strays(scenes())
    return 0


def check_no_strays(written):
    """Every scene file in the folder is one the generator writes: a file added by hand would
    escape the check above."""
    strays = sorted(f for f in os.listdir(SCENES) if f.endswith(".json") and f not in written)
    if strays:
        print("not written by tools/make_scenes.py:", ", ".join(strays),
              "(add it to the generator, or remove it from assets/scenes)")
        return 1
    return 0

