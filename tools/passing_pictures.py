"""The passing lesson's pictures, drawn with make_images.py's tools: the warning sign of
cyclists (a red triangle, a bicycle), which stands at the start of the road, and the lesson's
badge showing it."""

BADGE_COLOUR = (94, 53, 177)  # a violet of its own


def sign_cyclist(mi):
    p = mi.Pic(256, 256)
    mi.layered_regular(p, 3, 128, 144, 116, 0, [(14, mi.EDGE), (12, mi.RED), (-24, mi.WHITE)])
    for cx in (92, 164):  # the wheels
        p.ring(cx, 160, 22, 6, mi.BLACK)
    p.line([(92, 160), (116, 128), (150, 128), (164, 160)], 6, mi.BLACK)  # the frame
    p.line([(116, 128), (128, 160), (150, 128)], 6, mi.BLACK)
    p.line([(112, 118), (124, 118)], 6, mi.BLACK)  # the saddle
    p.line([(150, 128), (146, 112), (156, 110)], 6, mi.BLACK)  # the handlebars
    return p.done()


def pictures(mi, signs):
    """Name to picture: the sign, and the badge of lesson 25 (level number 24)."""
    sign = sign_cyclist(mi)
    return {"sign_cyclist": sign,
            "level_25": mi.level_badge(25, dict(signs, sign_cyclist=sign), colour=BADGE_COLOUR, hint="sign_cyclist")}
