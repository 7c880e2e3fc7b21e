"""The generator of the game's scene files (tools/make_scenes.py runs it).

    base       the scene files' vocabulary: units, colours, geometry, an object, the file layout
    roadkit    roads, junctions, signs, lights, cones, cars, people: what every level is built from
    level      one level as it is built, and what the level controller reads of it
    lessons    the lesson table (one row per lesson) and one module per lesson's roads
    town       free drive's town, its road graph and its traffic
    ui         widgets on the reference canvas
    screens    the HUD, cards, panels, captions and report over the driving view
    driving    the driving scene: every level, the car and the level controller's wiring
    series3    the third series' scenes, one lesson each; lessons3 their table, one row per lesson
    testtrack  the engine's test track
    menus      the splash, the main menu and level selection
    chains     src/driving/CheckpointChains.h: the car's checkpoint steps, from the lesson table
    cli        writing and checking the files
"""
