#!/usr/bin/env python3
"""Writes the game's scenes as scene files under assets/scenes/, and the car's checkpoint steps
as src/driving/CheckpointChains.h, from the package tools/scenegen (see its __init__).

    python3 tools/make_scenes.py            # writes every scene file
    python3 tools/make_scenes.py --check    # fails if the files on disk differ from what it would write
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenegen.cli import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
