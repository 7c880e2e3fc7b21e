"""The indicators' pieces of the driving scene: their tick on the player's car. The lamps and the
HUD's arrows are drawn by the game from the car's indicators."""

TICK_CLIP = "indicator.wav"  # the relay's tick as the lamps come on and go out


def indicator_pieces(objs):
    car = next(o for o in objs if o["name"] == "PlayerCar")
    car["scripts"].append({"type": "IndicatorTick", "fields": {"tick": "Sounds/Indicator"}})
    sounds = next(o for o in objs if o["name"] == "Sounds")
    sounds["children"].append({"name": "Indicator", "sound": {"clip": TICK_CLIP, "volume": 0.6}})
