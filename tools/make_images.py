#!/usr/bin/python3
"""Draws every picture of the game into assets/images/.

Shapes are drawn at SS times the final size and scaled down, which gives
smooth edges. Noise comes from seeded generators, so a re-run writes the
same files. Needs python3-pil and fonts-dejavu-core.

  /usr/bin/python3 tools/make_images.py [--sheet /tmp/sheet.png]
"""
import math
import os
import random
import sys
from contextlib import contextmanager

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "images")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
# Words of other scripts on signs (fonts-noto-cjk, fonts-noto-core; Arabic is shaped by libraqm).
CJK_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"  # its first face is Japanese
ARABIC_FONT = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf"
SS = 4  # supersampling factor

RED = (200, 16, 46)
WHITE = (255, 255, 255)
BLACK = (25, 25, 28)
YELLOW = (255, 200, 0)
BLUE = (0, 86, 170)
GREEN = (0, 150, 64)
EDGE = (150, 150, 150)


class Pic:
    """An RGBA canvas addressed in final-size pixels."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.im = Image.new("RGBA", (w * SS, h * SS), bg)
        self.d = ImageDraw.Draw(self.im)
        self._in_layer = False

    @contextmanager
    def layer(self, alpha=255):
        """Draws the block on a fresh layer, then blends it over the picture."""
        base, base_draw, was = self.im, self.d, self._in_layer
        self.im = Image.new("RGBA", base.size, (0, 0, 0, 0))
        self.d, self._in_layer = ImageDraw.Draw(self.im), True
        try:
            yield
        finally:
            top = self.im
            if alpha < 255:
                top.putalpha(top.getchannel("A").point(lambda v: v * alpha // 255))
            base.alpha_composite(top)
            self.im, self.d, self._in_layer = base, base_draw, was

    def _paint(self, fill, fn):
        # ImageDraw overwrites RGBA pixels; a see-through colour has to be blended in as a layer.
        if len(fill) == 4 and fill[3] < 255 and not self._in_layer:
            with self.layer(fill[3]):
                fn(fill[:3] + (255,))
        else:
            fn(fill)

    @staticmethod
    def _pts(pts):
        return [(x * SS, y * SS) for x, y in pts]

    def poly(self, pts, fill):
        self._paint(fill, lambda f: self.d.polygon(self._pts(pts), fill=f))

    def circle(self, cx, cy, r, fill):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill)

    def ellipse(self, x0, y0, x1, y1, fill):
        self._paint(fill, lambda f: self.d.ellipse([x0 * SS, y0 * SS, x1 * SS, y1 * SS], fill=f))

    def chord(self, x0, y0, x1, y1, start, end, fill):
        self._paint(fill, lambda f: self.d.chord([x0 * SS, y0 * SS, x1 * SS, y1 * SS], start, end, fill=f))

    def ring(self, cx, cy, r, width, fill):
        """A ring whose outer radius is r."""
        self._paint(fill, lambda f: self.d.ellipse(
            [(cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS], outline=f, width=round(width * SS)))

    def rect(self, x0, y0, x1, y1, fill, radius=0):
        box = [x0 * SS, y0 * SS, x1 * SS, y1 * SS]
        if radius:
            self._paint(fill, lambda f: self.d.rounded_rectangle(box, radius * SS, fill=f))
        else:
            self._paint(fill, lambda f: self.d.rectangle(box, fill=f))

    def line(self, pts, width, fill, caps=True):
        def draw(f):
            self.d.line(self._pts(pts), fill=f, width=round(width * SS), joint="curve")
            if caps:
                for x, y in (pts[0], pts[-1]):
                    self.circle(x, y, width / 2, f)
        self._paint(fill, draw)

    def arc(self, cx, cy, r, start, end, width, fill):
        """Arc of outer radius r; angles in degrees, clockwise from 3 o'clock."""
        self._paint(fill, lambda f: self.d.arc([(cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS],
                                               start, end, fill=f, width=round(width * SS)))

    def text(self, x, y, s, size, fill, stroke=0, stroke_fill=None, font=FONT, index=0):
        f = ImageFont.truetype(font, round(size * SS), index=index)
        self.d.text((x * SS, y * SS), s, font=f, fill=fill, anchor="mm",
                    stroke_width=round(stroke * SS), stroke_fill=stroke_fill)

    def arrow(self, pts, width, head_w, head_l, fill):
        """A polyline ending in a triangular head that continues its last direction."""
        (x0, y0), (x1, y1) = pts[-2], pts[-1]
        n = math.hypot(x1 - x0, y1 - y0)
        dx, dy = (x1 - x0) / n, (y1 - y0) / n

        def draw(f):
            self.line(pts[:-1] + [(x1 - dx * 2, y1 - dy * 2)], width, f, caps=False)
            self.circle(pts[0][0], pts[0][1], width / 2, f)
            self.poly([(x1 + dx * head_l, y1 + dy * head_l),
                       (x1 - dy * head_w / 2, y1 + dx * head_w / 2),
                       (x1 + dy * head_w / 2, y1 - dx * head_w / 2)], f)
        self._paint(fill, draw)

    def paste(self, img, x, y):
        """Composites a finished (final-size) image with its top-left at x, y."""
        big = img.resize((img.width * SS, img.height * SS), Image.LANCZOS)
        self.im.alpha_composite(big, (round(x * SS), round(y * SS)))

    def clip(self, mask_pic):
        """Keeps only what lies under the opaque part of another Pic of the same size."""
        a = ImageChops.multiply(self.im.getchannel("A"), mask_pic.im.getchannel("A"))
        self.im.putalpha(a)

    def done(self):
        # Scale premultiplied so transparent edges do not turn dark.
        return self.im.convert("RGBa").resize((self.w, self.h), Image.LANCZOS).convert("RGBA")


# ---------------------------------------------------------------- geometry

def bezier(p0, p1, p2, p3, n=48):
    pts = []
    for i in range(n + 1):
        t = i / n
        a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
        pts.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                    a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return pts


def regular(n, cx, cy, r, rot=0.0):
    """Vertices of a regular n-gon; rot 0 puts a vertex straight up."""
    return [(cx + r * math.sin(rot + 2 * math.pi * k / n),
             cy - r * math.cos(rot + 2 * math.pi * k / n)) for k in range(n)]


def star_pts(cx, cy, r, inner=0.382, rot=0.0, n=5):
    pts = []
    for k in range(2 * n):
        rr = r if k % 2 == 0 else r * inner
        a = rot + math.pi * k / n
        pts.append((cx + rr * math.sin(a), cy - rr * math.cos(a)))
    return pts


def rounded_regular(p, n, cx, cy, r, rot, grow, fill):
    """Regular n-gon of circumradius r, grown outward by `grow` with round corners
    (or shrunk with sharp corners when grow is negative)."""
    if grow <= 0:
        p.poly(regular(n, cx, cy, r + grow / math.cos(math.pi / n), rot), fill)
        return
    pts = regular(n, cx, cy, r, rot)
    p.poly(pts, fill)
    p.line(pts + [pts[0]], 2 * grow, fill, caps=False)
    for x, y in pts:
        p.circle(x, y, grow, fill)


def layered_regular(p, n, cx, cy, r, rot, layers):
    """Concentric rounded polygons: layers are (grow, colour), outermost first."""
    for grow, colour in layers:
        rounded_regular(p, n, cx, cy, r, rot, grow, colour)


# ---------------------------------------------------------------- signs (256x256)

def round_sign(ring_colour, face=WHITE):
    p = Pic(256, 256)
    p.circle(128, 128, 124, EDGE)
    p.circle(128, 128, 122, WHITE)
    p.circle(128, 128, 116, ring_colour)
    if face != ring_colour:
        p.circle(128, 128, 88, face)
    return p


def warning_triangle(face=YELLOW):
    p = Pic(256, 256)
    cx, cy, r = 128, 150, 108
    layered_regular(p, 3, cx, cy, r, 0, [(18, EDGE), (16, WHITE), (11, RED), (-15, face)])
    return p, cx, cy


def sign_stop(word="STOP", size=64, font=FONT, y=130):
    p = Pic(256, 256)
    layered_regular(p, 8, 128, 128, 118, math.pi / 8, [(8, EDGE), (6, WHITE), (-4, RED)])
    p.text(128, y, word, size, WHITE, font=font)
    return p.done()


def sign_stop_japan():
    """Japan's stop sign: a red triangle standing on its point, "止まれ" across its top."""
    p = Pic(256, 256)
    layered_regular(p, 3, 128, 100, 118, math.pi, [(8, EDGE), (6, WHITE), (-4, RED)])
    p.text(128, 76, "止まれ", 40, WHITE, font=CJK_FONT)
    return p.done()


# Countries whose stop sign says another word than STOP, by the language the game speaks there:
# the game shows the language's copy (images/LANGUAGE/sign_stop.png, and the stop lesson's badges
# with it) in place of the picture. The other languages' countries write STOP.
LOCAL_STOP_SIGNS = {
    "pt_BR": lambda: sign_stop("PARE", 62),
    "tr": lambda: sign_stop("DUR", 74),
    "ar": lambda: sign_stop("قف", 96, ARABIC_FONT, 118),
    "ja": sign_stop_japan,
}


def sign_go():
    p = round_sign(GREEN, GREEN)
    p.text(128, 130, "GO", 92, WHITE)
    return p.done()


def sign_yield():
    p = Pic(256, 256)
    cx, cy, r = 128, 100, 112
    layered_regular(p, 3, cx, cy, r, math.pi, [(14, EDGE), (12, RED), (-30, WHITE)])
    return p.done()


def sign_do_not_enter():
    p = Pic(256, 256)
    p.circle(128, 128, 124, EDGE)
    p.circle(128, 128, 122, WHITE)
    p.circle(128, 128, 116, RED)
    p.rect(52, 108, 204, 148, WHITE, radius=6)
    return p.done()


def sign_warning():
    p, cx, cy = warning_triangle()
    p.rect(cx - 11, cy - 62, cx + 11, cy + 14, BLACK, radius=9)
    p.circle(cx, cy + 38, 12, BLACK)
    return p.done()


def sign_traffic_light():
    p, cx, cy = warning_triangle(WHITE)
    p.rect(cx - 24, cy - 62, cx + 24, cy + 52, BLACK, radius=12)
    for i, c in enumerate([(230, 30, 30), (255, 190, 0), (0, 180, 70)]):
        p.circle(cx, cy - 40 + i * 36, 13, c)
    return p.done()


def sign_double_lane():
    """Blue information sign: a two-lane road seen ahead, arrow in the right lane."""
    p = Pic(256, 256)
    p.rect(4, 4, 252, 252, EDGE, radius=30)
    p.rect(6, 6, 250, 250, WHITE, radius=28)
    p.rect(13, 13, 243, 243, BLUE, radius=22)
    p.poly([(98, 34), (158, 34), (222, 226), (34, 226)], (70, 74, 82))
    p.line([(100, 34), (38, 226)], 5, WHITE, caps=False)
    p.line([(156, 34), (218, 226)], 5, WHITE, caps=False)
    for t0 in (0.0, 0.3, 0.62):  # dashes get longer towards the viewer
        t1 = t0 + 0.16 + t0 * 0.1
        p.line([(128, 34 + 192 * t0), (128, 34 + 192 * t1)], 4 + 6 * t0, WHITE, caps=False)
    p.arrow([(166, 214), (160, 150), (154, 104)], 14, 40, 30, WHITE)
    return p.done()


def sign_bend(left):
    p = Pic(256, 256)
    layered_regular(p, 4, 128, 128, 112, 0, [(12, EDGE), (10, BLACK), (4, YELLOW)])
    s = -1 if left else 1
    path = [(128 - s * 14, 206), (128 - s * 14, 140)]
    path += bezier((128 - s * 14, 140), (128 - s * 14, 110), (128 + s * 4, 98), (128 + s * 26, 82), 20)[1:]
    p.arrow(path, 22, 58, 38, BLACK)
    return p.done()


def prohibition(draw_arrow):
    """White disc, red ring and slash over a black arrow."""
    p = round_sign(RED)
    draw_arrow(p)
    p.line([(66, 66), (190, 190)], 22, RED, caps=False)
    return p.done()


def sign_no_u_turn():
    def arrow(p):
        path = [(150, 190), (150, 110)] + bezier((150, 110), (150, 62), (96, 62), (96, 110), 24)[1:]
        p.arrow(path + [(96, 140)], 20, 48, 30, BLACK)
    return prohibition(arrow)


def sign_no_turn(left):
    s = -1 if left else 1

    def arrow(p):
        path = [(128 - s * 10, 196), (128 - s * 10, 130)]
        path += bezier((128 - s * 10, 130), (128 - s * 10, 100), (128 + s * 2, 98), (128 + s * 30, 98), 16)[1:]
        p.arrow(path + [(128 + s * 40, 98)], 20, 52, 30, BLACK)
    return prohibition(arrow)


def sign_roundabout():
    p = round_sign(BLUE, BLUE)
    cx, cy, r, w = 128, 128, 62, 20
    for k in range(3):  # anticlockwise, as for traffic keeping right
        a0 = math.radians(-90 + 120 * k + 12)  # start angle (clockwise degrees from 3 o'clock)
        a1 = a0 + math.radians(84)
        arc = [(cx + r * math.cos(a1 - (a1 - a0) * i / 24), cy + r * math.sin(a1 - (a1 - a0) * i / 24))
               for i in range(25)]
        p.arrow(arc, w, 48, 28, WHITE)
    return p.done()


def sign_parking():
    p = Pic(256, 256)
    p.rect(4, 4, 252, 252, EDGE, radius=30)
    p.rect(6, 6, 250, 250, WHITE, radius=28)
    p.rect(14, 14, 242, 242, BLUE, radius=22)
    p.text(128, 132, "P", 180, WHITE)
    return p.done()


SIGNS = {
    "sign_stop": sign_stop,
    "sign_go": sign_go,
    "sign_yield": sign_yield,
    "sign_do_not_enter": sign_do_not_enter,
    "sign_warning": sign_warning,
    "sign_double_lane": sign_double_lane,
    "sign_bend_left": lambda: sign_bend(True),
    "sign_bend_right": lambda: sign_bend(False),
    "sign_no_u_turn": sign_no_u_turn,
    "sign_no_left": lambda: sign_no_turn(True),
    "sign_no_right": lambda: sign_no_turn(False),
    "sign_roundabout": sign_roundabout,
    "sign_traffic_light": sign_traffic_light,
}

# ---------------------------------------------------------------- level badges (256x128)

# The lesson each story level teaches, shown as a small sign on its badge.
LEVEL_HINTS = ["sign_double_lane", "sign_stop", "sign_yield", "sign_traffic_light", "sign_bend_right",
               "sign_no_right", "sign_no_u_turn", "sign_roundabout", "sign_do_not_enter", "parking"]
LEVEL_COLOURS = [(46, 134, 222), (231, 76, 60), (243, 156, 18), (39, 174, 96), (142, 68, 173),
                 (22, 160, 133), (211, 84, 0), (41, 128, 185), (192, 57, 43), (44, 62, 80)]


def darker(c, f=0.7):
    return tuple(round(v * f) for v in c[:3])


def lighter(c, f=0.35):
    return tuple(round(v + (255 - v) * f) for v in c[:3])


def level_badge(n, signs, rim=WHITE, colour=None, hint=None):
    """Story level n's badge; a second-series badge has a gold rim (the game writes its number).
    A later lesson gives its own colour and sign."""
    c = colour or LEVEL_COLOURS[n - 1]
    p = Pic(256, 128)
    p.rect(4, 10, 252, 124, (0, 0, 0, 70), radius=30)   # shadow
    p.rect(4, 4, 252, 118, rim, radius=30)
    p.rect(10, 10, 246, 112, darker(c), radius=25)
    p.rect(10, 10, 246, 106, c, radius=25)
    p.rect(22, 14, 234, 46, lighter(c, 0.25) + (120,), radius=16)  # gloss
    hint = hint or LEVEL_HINTS[n - 1]
    hint = signs[hint] if hint in signs else sign_parking()
    p.circle(66, 59, 44, (255, 255, 255, 235))
    p.paste(hint.resize((72, 72), Image.LANCZOS), 30, 23)
    # The plate the words go on: the game writes "LEVEL N" over it from the catalogue of the
    # player's language (the HUD's badge in scenegen/screens.py), so the picture carries no words.
    p.rect(118, 18, 238, 102, darker(c, 0.62), radius=12)
    return p.done()


SECOND_SERIES_RIM = (255, 199, 31)
# ---------------------------------------------------------------- driving on the left

def left_hand_pictures(signs):
    """The pictures a mirrored, left-hand level needs that the right-hand ones are not: the signs
    drawn for keeping right (the roundabout's arrows, the arrow in the right lane) mirrored, and
    the badges of the lessons whose sign changes. The game swaps the turn signs by name; no sign
    with writing on it is ever mirrored."""
    left = dict(signs,
                sign_roundabout=ImageOps.mirror(signs["sign_roundabout"]),
                sign_double_lane=ImageOps.mirror(signs["sign_double_lane"]),
                sign_bend_left=signs["sign_bend_right"], sign_bend_right=signs["sign_bend_left"],
                sign_no_left=signs["sign_no_right"], sign_no_right=signs["sign_no_left"])
    out = {"sign_roundabout_left": left["sign_roundabout"], "sign_double_lane_left": left["sign_double_lane"]}
    for n in range(1, 11):
        hint = LEVEL_HINTS[n - 1]
        if hint in signs and left[hint] is not signs[hint]:
            out[f"level_{n}_left"] = level_badge(n, left)
    return out


def local_pictures(signs):
    """Each language's own copies, under its code: its country's stop sign and the badges that
    show it (levels 2 and 12; on the left these carry the same sign)."""
    out = {}
    for language, draw in LOCAL_STOP_SIGNS.items():
        local = dict(signs, sign_stop=draw())
        out[f"{language}/sign_stop"] = local["sign_stop"]
        for n in range(1, 11):
            if LEVEL_HINTS[n - 1] == "sign_stop":
                out[f"{language}/level_{n}"] = level_badge(n, local)
                out[f"{language}/level_{n + 10}"] = level_badge(n, local, rim=SECOND_SERIES_RIM)
    return out


# ---------------------------------------------------------------- UI

def star():
    p = Pic(256, 256)
    pts = star_pts(128, 136, 116, 0.45)
    p.poly(pts, (196, 120, 0))
    p.line(pts + [pts[0]], 14, (196, 120, 0), caps=False)
    p.poly(star_pts(128, 136, 100, 0.45), (255, 200, 20))
    p.poly(star_pts(122, 124, 56, 0.45), (255, 232, 120))
    return p.done()


def lock():
    p = Pic(256, 256)
    p.arc(128, 104, 62, 180, 360, 24, (120, 126, 136))
    p.line([(72, 104), (72, 130)], 24, (120, 126, 136), caps=False)
    p.line([(184, 104), (184, 130)], 24, (120, 126, 136), caps=False)
    p.rect(40, 116, 216, 240, (170, 110, 10), radius=24)
    p.rect(46, 120, 210, 228, (245, 180, 30), radius=20)
    p.rect(56, 126, 200, 150, (255, 214, 110), radius=12)
    p.circle(128, 170, 18, (80, 50, 10))
    p.poly([(118, 176), (138, 176), (144, 214), (112, 214)], (80, 50, 10))
    return p.done()


def tick():
    p = Pic(256, 256)
    pts = [(40, 134), (100, 194), (218, 62)]
    p.line(pts, 54, (20, 110, 40))
    p.line(pts, 34, (60, 200, 80))
    return p.done()


def icon(base, glyph):
    """A round button: coloured disc with a white glyph and a soft highlight."""
    p = Pic(256, 256)
    p.circle(128, 136, 120, (0, 0, 0, 60))
    p.circle(128, 128, 120, darker(base, 0.65))
    p.circle(128, 124, 116, base)
    glyph(p, base)
    p.ellipse(50, 14, 206, 96, (255, 255, 255, 50))
    return p.done()


def g_pause(p, c):
    p.rect(84, 70, 116, 178, WHITE, radius=8)
    p.rect(140, 70, 172, 178, WHITE, radius=8)


def g_play(p, c):
    layered_regular(p, 3, 136, 124, 58, math.pi / 2, [(10, WHITE)])


def g_next(p, c):
    layered_regular(p, 3, 116, 124, 50, math.pi / 2, [(8, WHITE)])
    p.rect(158, 72, 182, 176, WHITE, radius=8)


def g_back(p, c):
    p.arrow([(186, 124), (118, 124)], 30, 88, 52, WHITE)


def g_home(p, c):
    p.line([(64, 124), (128, 66), (192, 124)], 22, WHITE)
    p.poly([(84, 118), (128, 80), (172, 118), (172, 186), (84, 186)], WHITE)
    p.rect(114, 140, 142, 186, c, radius=4)


def g_restart(p, c):
    p.arc(128, 124, 62, 330, 240, 24, WHITE)
    a = math.radians(240)
    x, y = 128 + 50 * math.cos(a), 124 + 50 * math.sin(a)
    dx, dy = math.cos(a + math.pi / 2), math.sin(a + math.pi / 2)  # clockwise tangent
    p.poly([(x + dx * 40, y + dy * 40), (x - dy * 32, y + dx * 32), (x + dy * 32, y - dx * 32)], WHITE)


def g_settings(p, c):
    pts = []
    teeth = 8
    for k in range(teeth * 4):
        a = 2 * math.pi * (k + 0.5) / (teeth * 4)
        r = 74 if (k // 2) % 2 == 0 else 56
        pts.append((128 + r * math.sin(a), 124 - r * math.cos(a)))
    p.poly(pts, WHITE)
    p.circle(128, 124, 26, c)


def g_profile(p, c):
    p.circle(128, 96, 36, WHITE)
    p.chord(60, 142, 196, 250, 180, 360, WHITE)


def g_about(p, c):
    p.circle(128, 70, 16, WHITE)
    p.rect(112, 100, 144, 188, WHITE, radius=8)
    p.rect(100, 100, 144, 114, WHITE, radius=5)
    p.rect(100, 176, 156, 190, WHITE, radius=5)


def g_exit(p, c):
    p.line([(150, 84), (150, 66), (74, 66), (74, 182), (150, 182), (150, 164)], 16, WHITE)
    p.arrow([(108, 124), (160, 124)], 22, 60, 34, WHITE)


ICONS = {
    "icon_pause": ((243, 156, 18), g_pause),
    "icon_home": ((52, 152, 219), g_home),
    "icon_restart": ((230, 126, 34), g_restart),
    "icon_next": ((39, 174, 96), g_next),
    "icon_play": ((46, 190, 100), g_play),
    "icon_settings": ((100, 116, 139), g_settings),
    "icon_back": ((52, 120, 210), g_back),
    "icon_profile": ((155, 89, 182), g_profile),
    "icon_about": ((26, 170, 170), g_about),
    "icon_exit": ((220, 60, 60), g_exit),
}


def pedal(gas):
    p = Pic(256, 256)
    accent = (40, 190, 80) if gas else (220, 50, 50)
    x0, y0, x1, y1 = (78, 12, 178, 244) if gas else (30, 56, 226, 206)
    p.rect(x0, y0 + 8, x1, y1 + 8, (0, 0, 0, 80), radius=26)
    p.rect(x0, y0, x1, y1, accent, radius=26)
    p.rect(x0 + 7, y0 + 7, x1 - 7, y1 - 7, (58, 60, 66), radius=20)
    step = 22
    y = y0 + 24
    while y < y1 - 20:
        p.rect(x0 + 18, y, x1 - 18, y + 8, (96, 100, 108), radius=4)
        y += step
    return p.done()


def arrow_button(right):
    p = Pic(256, 256)
    s = 1 if right else -1
    shape = [(128 - s * 96, 96), (128 + s * 4, 96), (128 + s * 4, 40), (128 + s * 108, 128),
             (128 + s * 4, 216), (128 + s * 4, 160), (128 - s * 96, 160)]
    shadow = [(x, y + 8) for x, y in shape]
    p.poly(shadow, (0, 0, 0, 70))
    p.line(shape + [shape[0]], 16, (40, 44, 52), caps=False)
    for x, y in shape:
        p.circle(x, y, 8, (40, 44, 52))
    p.poly(shape, (245, 245, 245))
    return p.done()


def steering_wheel():
    p = Pic(256, 256)
    dark, mid = (40, 42, 48), (80, 84, 92)
    p.ring(128, 128, 122, 30, dark)
    p.ring(128, 128, 114, 8, mid)
    for end in [(14, 128), (242, 128), (128, 242)]:
        p.line([(128, 128), end], 34, dark, caps=False)
    p.circle(128, 128, 46, dark)
    p.circle(128, 128, 34, mid)
    p.circle(128, 128, 14, (220, 60, 60))
    return p.done()


def panel():
    """9-slice friendly: corners fit within 48 px, edges are uniform along their length."""
    p = Pic(256, 256)
    p.rect(8, 14, 248, 252, (0, 0, 0, 60), radius=40)
    p.rect(8, 8, 248, 246, (40, 90, 160), radius=40)
    p.rect(16, 16, 240, 238, (252, 249, 242), radius=32)
    return p.done()


def button():
    p = Pic(256, 128)
    p.rect(6, 14, 250, 124, (0, 0, 0, 60), radius=40)
    p.rect(6, 6, 250, 118, (190, 80, 10), radius=40)
    p.rect(6, 6, 250, 108, (250, 140, 30), radius=40)
    p.rect(22, 14, 234, 52, (255, 210, 130, 150), radius=20)
    return p.done()


def logo():
    p = Pic(512, 256)
    p.rect(8, 18, 504, 246, (0, 0, 0, 60), radius=48)
    p.rect(8, 8, 504, 236, WHITE, radius=48)
    p.rect(16, 16, 496, 228, (60, 150, 230), radius=42)
    p.rect(36, 24, 476, 80, (255, 255, 255, 50), radius=28)
    # road along the bottom with a little car
    p.rect(16, 170, 496, 200, (64, 66, 72))
    p.rect(16, 186, 496, 228, (64, 66, 72), radius=42)
    for x in range(40, 480, 60):
        p.rect(x, 197, x + 32, 203, WHITE, radius=3)
    p.rect(24, 170, 488, 174, (240, 240, 240))
    p.rect(386, 132, 474, 176, (220, 40, 40), radius=14)
    p.poly([(400, 134), (414, 108), (450, 108), (466, 134)], (220, 40, 40))
    p.poly([(412, 132), (420, 116), (434, 116), (434, 132)], (180, 220, 255))
    p.poly([(440, 132), (440, 116), (448, 116), (456, 132)], (180, 220, 255))
    for x in (408, 454):
        p.circle(x, 178, 14, (30, 30, 30))
        p.circle(x, 178, 6, (190, 190, 190))
    # The words ("Kovel", "Driving School") are written over it by the game in the player's
    # language (logo() in scenegen/menus.py): the picture leaves them room left of the car.
    return p.done()


# ---------------------------------------------------------------- flags (192x128)

def flag(draw):
    p = Pic(192, 128)
    draw(p)
    mask = Pic(192, 128)
    mask.rect(0, 0, 191.75, 127.75, WHITE, radius=8)
    p.clip(mask)
    with p.layer(70):
        p.d.rounded_rectangle([0, 0, 192 * SS - 1, 128 * SS - 1], 8 * SS, outline=BLACK, width=SS)
    return p.done()


def stripes_h(p, colours):
    h = 128 / len(colours)
    for i, c in enumerate(colours):
        p.rect(0, i * h, 192, (i + 1) * h, c)


def f_brazil(p):
    p.rect(0, 0, 192, 128, (0, 151, 57))
    p.poly([(16, 64), (96, 14), (176, 64), (96, 114)], (254, 221, 0))
    p.circle(96, 64, 30, (1, 33, 105))
    band = Pic(192, 128)
    band.arc(82, 128, 78, 0, 360, 6, WHITE)
    disc = Pic(192, 128)
    disc.circle(96, 64, 30, WHITE)
    band.clip(disc)
    p.im.alpha_composite(band.im)
    rnd = random.Random(7)
    for _ in range(14):
        a, r = rnd.uniform(0.1, math.pi - 0.1), rnd.uniform(10, 26)
        p.circle(96 + r * math.cos(a), 64 + r * math.sin(a) * 0.9 + 2, rnd.choice([1.2, 1.6, 2.0]), WHITE)


def f_india(p):
    stripes_h(p, [(255, 153, 51), WHITE, (19, 136, 8)])
    navy = (0, 0, 128)
    p.ring(96, 64, 18, 2.4, navy)
    for k in range(24):
        a = 2 * math.pi * k / 24
        p.line([(96, 64), (96 + 16 * math.cos(a), 64 + 16 * math.sin(a))], 1.0, navy, caps=False)
    p.circle(96, 64, 3.5, navy)


def f_indonesia(p):
    stripes_h(p, [(206, 17, 38), WHITE])


def f_japan(p):
    p.rect(0, 0, 192, 128, WHITE)
    p.circle(96, 64, 38, (188, 0, 45))


def f_morocco(p):
    p.rect(0, 0, 192, 128, (193, 39, 45))
    v = regular(5, 96, 66, 34)
    order = [v[0], v[2], v[4], v[1], v[3], v[0]]
    p.line(order, 5, (0, 98, 51), caps=False)


def f_pakistan(p):
    green = (1, 65, 28)
    p.rect(0, 0, 192, 128, green)
    p.rect(0, 0, 48, 128, WHITE)
    p.circle(118, 66, 36, WHITE)
    p.circle(128, 57, 31, green)
    p.poly(star_pts(142, 48, 14, 0.4, math.radians(50)), WHITE)


def f_russia(p):
    stripes_h(p, [WHITE, (0, 57, 166), (213, 43, 30)])


def f_south_africa(p):
    stripes_h(p, [(224, 60, 49), (0, 35, 149)])
    j = 74                      # where the arms of the Y meet the horizontal band
    path = [(-20, -20 * 64 / j), (j, 64), (-20, 128 + 20 * 64 / j)]
    g, w, y = 128 / 5, 128 / 15, 128 / 15   # green band, white and yellow borders
    p.line(path, g + 2 * w, WHITE, caps=False)
    p.line([(j, 64), (200, 64)], g + 2 * w, WHITE, caps=False)
    p.line(path, g, (0, 122, 77), caps=False)
    p.line([(j, 64), (200, 64)], g, (0, 122, 77), caps=False)
    phi = math.atan2(64, j)
    for d, c in ((g / 2, (255, 182, 18)), (g / 2 + y, BLACK)):
        k = d / math.cos(phi)
        p.poly([(0, k), ((64 - k) / math.tan(phi), 64), (0, 128 - k)], c)


def f_turkey(p):
    p.rect(0, 0, 192, 128, (227, 10, 23))
    p.circle(64, 64, 32, WHITE)
    p.circle(72, 64, 25.6, (227, 10, 23))
    p.poly(star_pts(106, 64, 16, 0.4, -math.pi / 2), WHITE)


def f_usa(p):
    h = 128 / 13
    for i in range(13):
        p.rect(0, i * h, 192, (i + 1) * h, (178, 34, 52) if i % 2 == 0 else WHITE)
    cw, ch = 192 * 0.4, 7 * h
    p.rect(0, 0, cw, ch, (60, 59, 110))
    for row in range(9):
        cols = 6 if row % 2 == 0 else 5
        for col in range(cols):
            x = cw / 12 * (2 * col + 1 + (row % 2))
            y = ch / 10 * (row + 1)
            p.poly(star_pts(x, y, 2.9, 0.4), WHITE)


FLAGS = {"brazil": f_brazil, "india": f_india, "indonesia": f_indonesia, "japan": f_japan,
         "morocco": f_morocco, "pakistan": f_pakistan, "russia": f_russia,
         "south_africa": f_south_africa, "turkey": f_turkey, "usa": f_usa}

# ---------------------------------------------------------------- avatars (256x256)

AVATARS = [
    # background, skin, hair colour, hair style, shirt, extra
    ((110, 190, 240), (255, 214, 170), (70, 45, 30), "short", (230, 80, 60), None),
    ((250, 190, 90), (240, 190, 150), (30, 30, 35), "long", (60, 130, 210), None),
    ((150, 220, 140), (200, 140, 95), (20, 20, 20), "curly", (250, 200, 40), None),
    ((240, 150, 180), (255, 225, 195), (240, 170, 40), "bun", (120, 80, 200), "glasses"),
    ((180, 160, 240), (150, 100, 70), (30, 20, 15), "short", (40, 170, 120), "cap"),
    ((255, 170, 120), (250, 205, 165), (150, 60, 30), "long", (40, 60, 90), "glasses"),
]


def avatar(bg, skin, hair, style, shirt, extra):
    p = Pic(256, 256)
    p.circle(128, 128, 124, darker(bg, 0.8))
    p.circle(128, 128, 118, bg)
    cx, cy, r = 128, 116, 64
    if style == "long":
        p.rect(cx - r - 8, cy - 30, cx + r + 8, cy + 80, hair, radius=40)
    p.ellipse(50, 196, 206, 320, shirt)                     # shoulders
    p.rect(cx - 18, cy + 50, cx + 18, cy + 86, darker(skin, 0.9), radius=8)  # neck
    p.circle(cx - r + 2, cy + 6, 14, skin)                  # ears
    p.circle(cx + r - 2, cy + 6, 14, skin)
    p.circle(cx, cy, r, skin)
    if style == "short":
        p.chord(cx - r, cy - r - 4, cx + r, cy + r - 20, 180, 360, hair)
        p.ellipse(cx - r, cy - 44, cx + 10, cy - 8, hair)
    elif style == "long":
        p.chord(cx - r - 4, cy - r - 6, cx + r + 4, cy + r - 10, 180, 360, hair)
        p.ellipse(cx - 10, cy - 50, cx + r + 4, cy - 12, hair)
    elif style == "curly":
        for k in range(9):
            a = math.pi * (1 + k / 8)
            p.circle(cx + (r - 4) * math.cos(a), cy - 8 + (r - 4) * math.sin(a), 20, hair)
        p.ellipse(cx - 48, cy - 66, cx + 48, cy - 30, hair)
    elif style == "bun":
        p.circle(cx, cy - r - 6, 26, hair)
        p.chord(cx - r, cy - r - 4, cx + r, cy + r - 24, 180, 360, hair)
    if extra == "cap":
        p.chord(cx - r - 2, cy - r - 8, cx + r + 2, cy + r - 30, 180, 360, (220, 50, 50))
        p.ellipse(cx - 20, cy - 32, cx + r + 36, cy - 14, (190, 30, 30))
    # face
    for sx in (-1, 1):
        p.ellipse(cx + sx * 24 - 9, cy - 2, cx + sx * 24 + 9, cy + 20, (40, 30, 30))
        p.circle(cx + sx * 24 + 3, cy + 4, 3.5, WHITE)
        p.circle(cx + sx * 40, cy + 30, 11, (255, 120, 120, 90))
    if extra == "glasses":
        for sx in (-1, 1):
            p.ring(cx + sx * 24, cy + 9, 20, 5, (40, 40, 50))
        p.line([(cx - 5, cy + 8), (cx + 5, cy + 8)], 5, (40, 40, 50), caps=False)
    p.arc(cx, cy + 22, 22, 20, 160, 6, (150, 50, 50))
    ring = Pic(256, 256)
    ring.circle(128, 128, 124, WHITE)
    p.clip(ring)
    return p.done()


# ---------------------------------------------------------------- textures (256x256, tileable, opaque)

def noise(seed, blur, size=256):
    """Tileable grey noise: random pixels blurred with wrap-around, stretched to full range."""
    rnd = random.Random(seed)
    im = Image.frombytes("L", (size, size), bytes(rnd.randrange(256) for _ in range(size * size)))
    if blur:
        big = Image.new("L", (size * 3, size * 3))
        for i in range(3):
            for j in range(3):
                big.paste(im, (i * size, j * size))
        im = big.filter(ImageFilter.GaussianBlur(blur)).crop((size, size, 2 * size, 2 * size))
    return ImageOps.autocontrast(im, cutoff=1)


def grain(seed, fine, coarse, mix=0.5):
    return Image.blend(noise(seed, fine), noise(seed + 1, coarse), mix)


def asphalt_base(seed=11):
    g = grain(seed, 0.6, 6, 0.35)
    return ImageOps.colorize(g, (48, 49, 52), (104, 104, 108)).convert("RGBA")


def wrap_draw(size, fn):
    """Calls fn(dx, dy) at the nine wrapped offsets, so shapes crossing an edge tile."""
    for dx in (-size, 0, size):
        for dy in (-size, 0, size):
            fn(dx, dy)


def t_asphalt():
    return asphalt_base()


def t_road():
    base = asphalt_base(21)
    lines = Pic(256, 256)
    paint = (236, 236, 228, 235)
    lines.rect(10, 0, 18, 256, paint)
    lines.rect(238, 0, 246, 256, paint)
    for y in (0, 128):          # two dashes per tile along V
        lines.rect(124, y + 32, 132, y + 96, paint)
    out = Image.alpha_composite(base, lines.done())
    wear = ImageOps.colorize(noise(22, 0.8), (205, 205, 205), (255, 255, 255)).convert("RGBA")
    return ImageChops.multiply(out, wear)


def t_grass():
    g = grain(31, 0.8, 10, 0.45)
    im = ImageOps.colorize(g, (52, 110, 34), (112, 170, 60)).convert("RGBA")
    blades = Pic(256, 256)
    rnd = random.Random(32)
    for _ in range(700):
        x, y = rnd.uniform(0, 256), rnd.uniform(0, 256)
        dx, dy = rnd.uniform(-3, 3), -rnd.uniform(5, 11)
        c = rnd.choice([(40, 95, 28, 150), (130, 190, 70, 140), (80, 140, 45, 150)])
        wrap_draw(256, lambda ox, oy: blades.line([(x + ox, y + oy), (x + dx + ox, y + dy + oy)], 1.3, c,
                                                  caps=False))
    return Image.alpha_composite(im, blades.done())


def t_pavement():
    g = grain(41, 0.7, 4, 0.3)
    base = ImageOps.colorize(g, (150, 148, 142), (200, 198, 192)).convert("RGBA")
    slabs = Pic(256, 256)
    rnd = random.Random(42)
    cell = 64
    for i in range(4):
        for j in range(4):
            x, y = i * cell, j * cell
            shade = rnd.randint(-14, 14)
            slabs.rect(x, y, x + cell, y + cell, (128 + shade, 128 + shade, 128 + shade, 60))
            slabs.rect(x + 1, y + 1, x + cell - 3, y + 3, (255, 255, 255, 50))
            slabs.rect(x + 1, y + 1, x + 3, y + cell - 3, (255, 255, 255, 50))
            slabs.rect(x + cell - 4, y + 2, x + cell - 2, y + cell - 2, (0, 0, 0, 50))
            slabs.rect(x + 2, y + cell - 4, x + cell - 2, y + cell - 2, (0, 0, 0, 50))
            slabs.rect(x + cell - 2, y, x + cell, y + cell, (90, 88, 84, 255))
            slabs.rect(x, y + cell - 2, x + cell, y + cell, (90, 88, 84, 255))
    return Image.alpha_composite(base, slabs.done())


def t_brick():
    g = grain(51, 0.7, 3, 0.3)
    base = ImageOps.colorize(g, (170, 165, 155), (215, 210, 200)).convert("RGBA")  # mortar
    bricks = Pic(256, 256)
    rnd = random.Random(52)
    bw, bh, m = 64, 32, 4
    for row in range(8):
        off = 0 if row % 2 == 0 else bw // 2
        for col in range(5):
            x, y = col * bw - off, row * bh
            c = (rnd.randint(150, 185), rnd.randint(62, 82), rnd.randint(45, 60), 225)
            for ox in (0, 256):
                bricks.rect(x + ox + m / 2, y + m / 2, x + ox + bw - m / 2, y + bh - m / 2, c, radius=2)
    out = Image.alpha_composite(base, bricks.done())
    tex = ImageOps.colorize(noise(53, 0.9), (200, 200, 200), (255, 255, 255)).convert("RGBA")
    return ImageChops.multiply(out, tex)


def t_checker():
    im = Image.new("RGBA", (256, 256), (245, 245, 245, 255))
    d = ImageDraw.Draw(im)
    for i in range(8):
        for j in range(8):
            if (i + j) % 2:
                d.rectangle([i * 32, j * 32, i * 32 + 31, j * 32 + 31], fill=(22, 22, 24))
    return im


TEXTURES = {"road": t_road, "asphalt": t_asphalt, "grass": t_grass, "pavement": t_pavement,
            "brick": t_brick, "checker": t_checker}

# ---------------------------------------------------------------- output


def build():
    out = {}
    signs = {name: fn() for name, fn in SIGNS.items()}
    out.update(signs)
    for n in range(1, 11):
        out[f"level_{n}"] = level_badge(n, signs)
        # The second series drives the same roads: the same sign, a gold rim.
        out[f"level_{n + 10}"] = level_badge(n, signs, rim=SECOND_SERIES_RIM)
    import crossing_pictures  # the lessons after the second series draw theirs in modules of their own
    out.update(crossing_pictures.pictures(sys.modules[__name__], signs))
    import emergency_pictures, passing_pictures
    out.update(passing_pictures.pictures(sys.modules[__name__], signs))
    out.update(emergency_pictures.pictures(sys.modules[__name__], signs))
    import signal_pictures
    out.update(signal_pictures.pictures(sys.modules[__name__], signs))
    import limit_pictures
    out.update(limit_pictures.pictures(sys.modules[__name__], signs))
    import parking_pictures
    out.update(parking_pictures.pictures(sys.modules[__name__], signs))
    out.update(left_hand_pictures(signs))
    out.update(local_pictures(signs))
    out.update(star=star(), lock=lock(), logo=logo(), tick=tick())
    for name, (colour, glyph) in ICONS.items():
        out[name] = icon(colour, glyph)
    out.update(pedal_gas=pedal(True), pedal_brake=pedal(False),
               arrow_left=arrow_button(False), arrow_right=arrow_button(True),
               steering_wheel=steering_wheel(), panel=panel(), button=button())
    for name, fn in FLAGS.items():
        out[f"flag_{name}"] = flag(fn)
    for i, a in enumerate(AVATARS, 1):
        out[f"avatar_{i}"] = avatar(*a)
    for name, fn in TEXTURES.items():
        out[name] = fn().convert("RGB").convert("RGBA")
    return out


def contact_sheet(images, path):
    cell, cols = 200, 8
    rows = (len(images) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell, rows * cell), (255, 255, 255, 255))
    d = ImageDraw.Draw(sheet)
    for y in range(0, rows * cell, 10):   # light checks show transparency
        for x in range(0, cols * cell, 10):
            if (x // 10 + y // 10) % 2:
                d.rectangle([x, y, x + 9, y + 9], fill=(225, 225, 225))
    small = ImageFont.truetype(FONT, 11)
    for k, (name, im) in enumerate(images.items()):
        x, y = (k % cols) * cell, (k // cols) * cell
        th = im.copy()
        th.thumbnail((cell - 12, cell - 28), Image.LANCZOS)
        sheet.alpha_composite(th, (x + (cell - th.width) // 2, y + 6 + (cell - 28 - th.height) // 2))
        d.text((x + cell // 2, y + cell - 10), name, font=small, fill=(0, 0, 0), anchor="mm")
    sheet.convert("RGB").save(path)


def main():
    images = build()
    os.makedirs(OUT, exist_ok=True)
    for name, im in images.items():
        os.makedirs(os.path.dirname(os.path.join(OUT, name)), exist_ok=True)
        im.save(os.path.join(OUT, name + ".png"), optimize=True)
    print(f"wrote {len(images)} pictures to {os.path.normpath(OUT)}")
    if "--sheet" in sys.argv:
        path = sys.argv[sys.argv.index("--sheet") + 1]
        contact_sheet(images, path)
        print("contact sheet:", path)


if __name__ == "__main__":
    main()
