"""The parking lesson's badge: the parking sign with an arrow curving back into its bay, on a
colour of its own."""

BADGE_COLOUR = (94, 53, 177)  # a deep violet of its own


def sign_reverse_park(mi):
    """The blue P sign with a white arrow under it bending back, as a car reverses in."""
    p = mi.Pic(256, 256)
    p.paste(mi.sign_parking(), 0, 0)
    p.rect(150, 150, 238, 238, mi.BLUE, radius=16)
    p.arrow([(228, 168), (196, 168), (172, 190), (172, 226)], 12, 30, 22, mi.WHITE)
    return p.done()


def pictures(mi, signs):
    """Name to picture: the badge of lesson 26 (level number 25)."""
    return {"level_26": mi.level_badge(26, dict(signs, sign_reverse_park=sign_reverse_park(mi)), colour=BADGE_COLOUR,
                                       hint="sign_reverse_park")}
