"""The emergency-stop lesson's pictures, drawn with make_images.py's tools: the warning sign of
children (a red triangle, a child running after a ball), which stands before the park, and the
lesson's badge showing it."""

BADGE_COLOUR = (230, 110, 20)  # an orange of its own


def sign_children(mi):
    p = mi.Pic(256, 256)
    mi.layered_regular(p, 3, 128, 144, 116, 0, [(14, mi.EDGE), (12, mi.RED), (-24, mi.WHITE)])
    p.circle(120, 102, 10, mi.BLACK)  # head
    p.line([(117, 114), (111, 142)], 11, mi.BLACK)  # body, leaning on into the run
    p.line([(111, 142), (96, 172)], 9, mi.BLACK)  # the leg behind
    p.line([(111, 142), (130, 168)], 9, mi.BLACK)  # the leg in front
    p.line([(115, 120), (98, 134)], 7, mi.BLACK)  # arms
    p.line([(115, 120), (133, 130)], 7, mi.BLACK)
    p.circle(154, 168, 10, mi.BLACK)  # the ball ahead of them
    return p.done()


def pictures(mi, signs):
    """Name to picture: the sign, and the badge of lesson 27 (level number 26)."""
    sign = sign_children(mi)
    return {"sign_children": sign,
            "level_27": mi.level_badge(27, dict(signs, sign_children=sign), colour=BADGE_COLOUR, hint="sign_children")}
