"""Speed-limit pictures, drawn with make_images.py's tools: a limit sign for each limit the roads
have (a red ring round a white face and the number), the same roads' signs in mph (the number
with "mph" under it), the HUD's blank sign the game writes the number on, and the village
lesson's badge showing a limit."""

KMH = (30, 40, 50, 80)  # the limits the roads have, km/h
MPH = {30: 20, 40: 25, 50: 30, 80: 50}  # the same roads signed in mph (src/driving/SpeedLimit.cpp)
BADGE_COLOUR = (230, 126, 34)  # an orange of its own


def limit_sign(mi, number=None, mph=False):
    p = mi.round_sign(mi.RED)
    if number is not None:
        size = 100 if number < 100 else 78
        p.text(128, 118 if mph else 130, str(number), size, mi.BLACK)
        if mph:
            p.text(128, 184, "mph", 34, mi.BLACK)
    return p.done()


def pictures(mi, signs):
    """Name to picture: each limit's sign in km/h and in mph, the blank one, and the badge of
    lesson 23 (level number 22)."""
    out = {"sign_limit": limit_sign(mi)}
    for kmh in KMH:
        out["sign_limit_%d" % kmh] = limit_sign(mi, kmh)
        out["sign_limit_%dmph" % MPH[kmh]] = limit_sign(mi, MPH[kmh], mph=True)
    out["level_23"] = mi.level_badge(23, dict(signs, sign_limit_30=out["sign_limit_30"]), colour=BADGE_COLOUR,
                                     hint="sign_limit_30")
    return out
