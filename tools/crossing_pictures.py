"""The crossings lesson's pictures, drawn with make_images.py's tools: the sign of a crossing for
people on foot (a blue square, a white triangle, a person walking over stripes), which stands
before the zebra, and the lesson's badge showing it."""

BADGE_COLOUR = (0, 137, 123)  # a teal of its own


def sign_zebra(mi):
    p = mi.Pic(256, 256)
    p.rect(4, 4, 252, 252, mi.EDGE, radius=30)
    p.rect(6, 6, 250, 250, mi.WHITE, radius=28)
    p.rect(13, 13, 243, 243, mi.BLUE, radius=22)
    p.poly([(128, 32), (226, 210), (30, 210)], mi.WHITE)
    for i in range(5):  # the stripes under the person's feet
        p.rect(62 + i * 28, 186, 76 + i * 28, 200, mi.BLACK)
    p.circle(126, 82, 13, mi.BLACK)  # head
    p.line([(124, 100), (118, 140)], 13, mi.BLACK)  # body
    p.line([(118, 140), (100, 178)], 11, mi.BLACK)  # the leg behind
    p.line([(118, 140), (140, 176)], 11, mi.BLACK)  # the leg in front
    p.line([(123, 108), (104, 130)], 8, mi.BLACK)  # arms swinging
    p.line([(123, 108), (145, 126)], 8, mi.BLACK)
    return p.done()


def pictures(mi, signs):
    """Name to picture: the sign, and the badge of lesson 24 (level number 23)."""
    sign = sign_zebra(mi)
    return {"sign_zebra": sign, "level_24": mi.level_badge(24, dict(signs, sign_zebra=sign), colour=BADGE_COLOUR,
                                                          hint="sign_zebra")}
