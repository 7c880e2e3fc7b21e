"""The signalling lesson's badge, drawn with make_images.py's tools: the back of a car with both
indicator arrows alight, the same either way round, so the left-hand game needs no copy."""

BADGE_COLOUR = (230, 126, 34)  # an amber of its own, as the lamps
AMBER = (255, 170, 0)


def sign_indicators(mi):
    p = mi.Pic(256, 256)
    p.rect(4, 4, 252, 252, mi.EDGE, radius=30)
    p.rect(6, 6, 250, 250, mi.WHITE, radius=28)
    p.rect(13, 13, 243, 243, mi.BLUE, radius=22)
    p.rect(64, 96, 192, 176, mi.WHITE, radius=18)   # the car's back
    p.rect(82, 70, 174, 104, mi.WHITE, radius=12)   # its roof and rear window
    p.rect(92, 78, 164, 100, mi.BLUE, radius=6)
    p.rect(70, 188, 94, 204, mi.WHITE, radius=4)    # wheels
    p.rect(162, 188, 186, 204, mi.WHITE, radius=4)
    for side in (-1, 1):  # an arrow each way, out from the car
        tip, base = 128 + side * 106, 128 + side * 70
        p.poly([(tip, 136), (base, 104), (base, 168)], AMBER)
    p.rect(104, 140, 152, 156, mi.BLUE, radius=4)   # the number plate
    return p.done()


def pictures(mi, signs):
    """Name to picture: the badge of lesson 22 (level number 21)."""
    sign = sign_indicators(mi)
    return {"level_22": mi.level_badge(22, dict(signs, sign_indicators=sign), colour=BADGE_COLOUR,
                                       hint="sign_indicators")}
