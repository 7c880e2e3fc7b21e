"""One level of the driving scene as it is built: its objects, the roads it keeps scenery off,
and what the level controller and the way-finding read of it (start, finish, checkpoints, lights,
bays, the route)."""

import math

from .base import (CAR_REST_Y, CAR_Y, CONE_SIDE, CP_RING, GREY, LANE, ROAD_W, ROAD_Y, WHITE, Rng, along,
                   look_rotation, mat, obj, turned)
from .roadkit import Route, building, cone, confetti, person, road, seg_dist, sign, traffic_light_obj, tree


ARROW_AHEAD = 3.5  # metres from a checkpoint to the arrow beside it, along the way


class Level:
    """Collects one level's objects and the per-level references the controller needs."""

    def __init__(self, n, lesson=None):
        self.n = n
        self.lesson = lesson  # its row of the lesson table; None for free drive
        self.k = n % 10 if n < 20 else None
        self.story = n < 10
        self.root = "Levels/Level%d" % n
        self.objects = []
        self.segments = []  # (a, b) road centre segments, for keeping scenery off the roads
        self.keepout = []  # (x, z, radius) circles no scenery stands in
        self.start = None
        self.get = None
        self.end_idle = self.end_anim = self.particles = self.arrow = None
        self.anim_car = None
        self.checkpoints = {}
        self.lights = {}
        self.traffic = None
        self.redlit = None
        self.bays = []
        self.markers = []  # paths of this level's own checkpoint markers
        self.targets = []  # (where the car is put back, yaw): the checkpoints in driving order
        self.end_target = None  # the finish or the bay, after them
        self.route = []  # the way the level is driven (see route_path); a loop ends where it began
        self.give_ways = []  # points of the route where it gives way to traffic
        self.routes = {}  # the routes built, by name (their prefix)

    def target(self, p, yaw, side=LANE, end=False):
        """A place guidance points to, `side` metres right of the road point p: where the way back
        puts the car, facing along the road."""
        t = (along(p, yaw, 0, side, CAR_REST_Y), yaw)
        if end:
            self.end_target = t
        else:
            self.targets.append(t)

    def path(self, name):
        return self.root + "/" + name

    def add(self, o):
        assert all(x["name"] != o["name"] for x in self.objects), o["name"]
        self.objects.append(o)
        return self.path(o["name"])

    def build(self, r):
        """Adds a route's road pieces as one group and remembers where the road runs."""
        for (p, yaw, length) in r.legs:
            self.segments.append((p, along(p, yaw, length)))
        for c in r.corners:
            self.segments.append((c, c))
        self.add(obj(r.prefix, children=r.objects))
        self.routes[r.prefix] = r

    def stub(self, name, centre, yaw, length):
        """A side road leaving the junction tile at `centre` towards `yaw`."""
        r = Route(name, along(centre, yaw, ROAD_W / 2), yaw)
        r.straight(length)
        self.build(r)
        return r

    # -- what a level is made of --
    def sign(self, name, picture, p, yaw, side=ROAD_W / 2 + 1.2):
        return self.add(sign(name, picture, p, yaw, side))

    def zone(self, name, tag, p, yaw, width=ROAD_W, depth=4.0, paint=None, side=0.0):
        """A trigger volume on the road, optionally painted on the surface."""
        c = along(p, yaw, 0, side, 1.5)
        kids = None
        if paint is not None:
            kids = [obj("Paint", position=[0, -1.47, 0], shape="marker", size=[width, 0.02, depth],
                        material=mat(paint, unlit=True, shadow=False))]
        o = obj(name, tag=tag, position=c, rotation=[0, yaw, 0] if yaw else None,
                collider={"size": [width, 3.0, depth], "trigger": True}, children=kids)
        return self.add(o)

    def line(self, name, p, yaw, width=ROAD_W, depth=0.5, side=0.0, colour=WHITE):
        c = along(p, yaw, 0, side, ROAD_Y + 0.03)
        return self.add(obj(name, position=c, rotation=[0, yaw, 0] if yaw else None, shape="box",
                            size=[width, 0.02, depth], material=mat(colour, unlit=True, shadow=False)))

    def cone_row(self, name, p, yaw, count=3, side=None, spacing=2.5, solid=False):
        side = CONE_SIDE if side is None else side
        kids = [cone("Cone%d" % i, along(p, yaw, i * spacing, side), solid) for i in range(count)]
        return self.add(obj(name, children=kids))

    def place_checkpoints(self, place=None, width=ROAD_W):
        """The lesson's checkpoints, where its row of the lesson table puts them, in driving order:
        in a story level the entries of its chain (none where the row has no chain), in the second
        series markers with a script of their own that ticks when the car passes. `place` turns a
        row's place into (road point, driving yaw, metres right of it the way back puts the car);
        by default a place is (route, leg, metres into the leg). `width` is a chain entry's."""
        chain = self.lesson.chain if self.story else None
        if self.story and chain is None:
            return
        for step, where in enumerate(self.lesson.checkpoints):
            p, yaw, side = (place or self.on_route)(where)
            self.target(p, yaw, side)
            if chain:
                self.chain_entry(chain, step, p, yaw, width)
            else:
                self.marker(p, yaw)

    def on_route(self, where):
        route, leg, fwd = where
        r = self.routes[route]
        return r.at(leg, fwd), r.leg_yaw(leg), LANE

    def chain_entry(self, chain, step, p, yaw, width):
        """Checkpoint `step` of a story level's chain: the controller's entry, with its arrow."""
        index = chain.first + step
        o = obj("CP%d" % index, tag=chain.tags[step] if chain.tags else None, shown=chain.shown(step),
                position=[p[0], 1.5, p[2]], rotation=[0, yaw, 0], shape="marker", size=[width, 3.0, 1.0],
                material=mat(CP_RING, unlit=True, shadow=False),
                collider={"size": [width, 3.0, 1.0], "trigger": True})
        if chain.tags is None:
            # No tag starts the steps of this chain; its entries look after themselves.
            o["scripts"] = [{"type": "Checkpoint", "fields": {"checkpoints": [],
                                                              "CheckPointsnd": "Sounds/CheckpSound"}}]
            self.markers.append(self.path(o["name"]))
        self.checkpoints[index] = self.add(o)
        if step < len(chain.arrows):
            self.arrow_entry(chain.first + len(chain.steps) + step, along(p, yaw, ARROW_AHEAD), yaw)

    def marker(self, p, yaw):
        """A second-series checkpoint: a ring that ticks itself off as the car passes."""
        name = "Mark%d" % len(self.markers)
        o = obj(name, position=[p[0], 1.5, p[2]], rotation=[0, yaw, 0],
                collider={"size": [ROAD_W, 3.0, 1.0], "trigger": True},
                scripts=[{"type": "Checkpoint1", "fields": {"checkpoints": [], "CheckPointsnd": "Sounds/CheckpSound"}}],
                children=[obj("Ring", shape="marker", size=[ROAD_W, 3.0, 1.0],
                              material=mat([0.2, 0.8, 1.0, 0.45], unlit=True, shadow=False)),
                          obj("Done", shown=False, position=[ROAD_W / 2 + 0.6, 0.5, 0], shape="marker",
                              size=[0.6, 4.0, 0.6], material=mat([0.2, 0.9, 0.3, 0.8], unlit=True, shadow=False))])
        self.markers.append(self.add(o))

    def arrow_entry(self, index, p, yaw):
        """A chain's arrow on the road ahead of its checkpoint: an entry with no trigger of its own."""
        o = obj("CP%d" % index, position=[p[0], ROAD_Y + 0.05, p[2]], rotation=[0, yaw, 0], shape="marker",
                size=[1.2, 0.04, 3.0], material=mat([1, 1, 1, 0.85], unlit=True, shadow=False))
        self.checkpoints[index] = self.add(o)

    def traffic_light(self, name, p, yaw, entry=None):
        """A light on the right-hand verge at p, facing the driver coming along yaw. As a controller
        entry it starts hidden and comes on when the car reaches its trigger."""
        pos = along(p, yaw, 0, ROAD_W / 2 + 1.0, 0)
        o = traffic_light_obj(name, pos, yaw + 180, self.path(name), shown=False if entry is not None else None)
        path = self.add(o)
        if entry is not None:
            self.lights[entry] = path
        return path

    def finish(self, r, leg, fwd, tag="CompleteL1"):
        """The end of a level, `fwd` metres into the last leg of route r: the finish trigger across
        the road, the instructor, confetti, the arrow. The road runs on far enough past it for the
        car's end position."""
        p, yaw = r.at(leg, fwd), r.leg_yaw(leg)
        assert leg == len(r.legs) - 1
        short = 28 - (r.legs[leg][2] - fwd)
        if short > 0:
            self.add(road("RunOut", along(r.pos, yaw, short / 2), yaw, short))
            self.segments.append((r.pos, along(r.pos, yaw, short)))
        self.target(p, yaw, end=True)
        self.add(obj("Finish", tag=tag, position=[p[0], 1.5, p[2]], rotation=[0, yaw, 0], shape="marker",
                     size=[ROAD_W, 3.0, 2.0], material=mat([0.2, 0.95, 0.3, 0.35], unlit=True, shadow=False),
                     collider={"size": [ROAD_W, 3.0, 2.0], "trigger": True}))
        self.add(obj("Banner", position=along(p, yaw, 0, 0, 5.2), rotation=[0, yaw, 0], shape="box",
                     size=[ROAD_W + 1, 0.8, 0.1], material=mat(WHITE, "checker.png", [8, 1])))
        for i, s in enumerate((-1, 1)):
            self.add(obj("BannerPost%d" % i, position=along(p, yaw, 0, s * (ROAD_W / 2 + 0.5), 2.8), shape="cylinder",
                         size=[0.2, 5.6, 0.2], material=mat(GREY), collider={"size": [0.2, 5.6, 0.2]}))
        self._ending(along(p, yaw, 14, LANE), yaw, along(p, yaw, 8, ROAD_W / 2 + 2.5, 0))

    def parking_bay(self, p, yaw, detector=False):
        """A marked bay beside the road at p (its centre), entered along yaw. Finished either by the
        "ParkingCompleteL" trigger or by the wheel-counting detector."""
        for i, s in enumerate((-1.5, 1.5)):
            self.add(obj("BayLine%d" % i, position=along(p, yaw, 0, s, ROAD_Y + 0.03), rotation=[0, yaw, 0],
                         shape="box", size=[0.15, 0.02, 5.6], material=mat(WHITE, unlit=True, shadow=False)))
        self.add(obj("BayEnd", position=along(p, yaw, 2.8, 0, ROAD_Y + 0.03), rotation=[0, yaw, 0], shape="box",
                     size=[3.15, 0.02, 0.15], material=mat(WHITE, unlit=True, shadow=False)))
        self.add(obj("BayFloor", position=along(p, yaw, 0, 0, ROAD_Y + 0.01), rotation=[0, yaw, 0], shape="plane",
                     size=[3.0, 0.02, 5.6], material=mat(WHITE, "asphalt.png", [1, 2])))
        if detector:
            bay = obj("Bay", position=along(p, yaw, 0, 0, 0.6), rotation=[0, yaw, 0],
                      collider={"size": [2.9, 1.2, 5.4], "trigger": True},
                      scripts=[{"type": "detectvehicle", "fields": {"panel": "Panels/ParkingPanel"}}])
        else:
            bay = obj("Bay", tag="ParkingCompleteL", position=along(p, yaw, 0, 0, 1.0), rotation=[0, yaw, 0],
                      collider={"size": [2.6, 2.0, 3.5], "trigger": True})
        self.target(p, yaw, 0, end=True)
        self.bays.append(self.add(bay))
        self.segments.append((along(p, yaw, -3), along(p, yaw, 3)))
        self._ending(along(p, yaw, 0, 0, CAR_Y), yaw, along(p, yaw, 2, 3.0, 0), arrow_at=along(p, yaw, 0, 0, 4.5))

    def _ending(self, get_pos, yaw, chr_pos, arrow_at=None):
        self.get = (get_pos, yaw)
        face = turned(yaw, "L")  # towards the road from the right-hand verge
        self.end_idle = self.add(person("Instructor", chr_pos, face))
        self.end_anim = self.add(person("InstructorCheer", chr_pos, face, cheer=True, shown=False))
        self.particles = self.add(confetti("Confetti", [chr_pos[0], 0, chr_pos[2]]))
        a = arrow_at or [get_pos[0], 4.5, get_pos[2]]
        self.arrow = self.add(obj("Arrow", position=a, rotation=[0, yaw, 0], children=[
            obj("Shaft", position=[0, 0.9, 0], shape="marker", size=[0.5, 1.6, 0.5],
                material=mat([1, 0.85, 0.1, 0.9], unlit=True, shadow=False)),
            obj("Head", position=[0, 0, 0], rotation=[0, 0, 45], shape="marker", size=[1.0, 1.0, 0.5],
                material=mat([1, 0.85, 0.1, 0.9], unlit=True, shadow=False))]))

    def intro_car(self, points, speed, look_ahead=18.0, cam_back=9.0, cam_up=3.5, cam_side=1.5,
                  colour=(0.95, 0.95, 0.95)):
        """The car that acts out the lesson while the player's car waits, with the view of it. It
        starts at the first of `points` and drives through the rest at `speed` m/s while shown."""
        cam = [cam_side, cam_up, -cam_back]
        rot = look_rotation(cam, [0, 1.0, look_ahead * 0.3])
        p, q = points[0], points[1]
        yaw = math.degrees(math.atan2(q[0] - p[0], q[2] - p[2]))
        marks = [obj("P%d" % i, position=[x[0], CAR_Y, x[2]]) for i, x in enumerate(points[1:])]
        self.add(obj("IntroPath", children=marks))
        follow = {"type": "PathFollower", "fields": {
            "speed": speed, "points": [self.path("IntroPath/P%d" % i) for i in range(len(marks))]}}
        self.anim_car = self.add(obj("IntroCar", shown=False, position=[p[0], CAR_Y, p[2]], rotation=[0, yaw, 0],
                                     shape="car", size=[1.8, 1.2, 4.2], material=mat(list(colour)),
                                     scripts=[follow], children=[
                                         obj("IntroCam", position=cam, rotation=rot,
                                             camera={"fov": 55, "near": 0.1, "far": 600, "priority": 10})]))

    def dress(self, seed, extent=None, spacing=14.0):
        """Trees and houses along the roads, kept clear of every road of the level."""
        rng = Rng(seed)
        kids = []
        houses = []

        def clear(x, z, margin):
            for a, b in self.segments:
                if seg_dist(x, z, a, b) < margin:
                    return False
            return all(math.hypot(x - cx, z - cz) > r + margin - ROAD_W / 2 for cx, cz, r in self.keepout)

        for a, b in list(self.segments):
            if a == b:
                continue
            length = math.hypot(b[0] - a[0], b[2] - a[2])
            yaw = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
            n = int(length // spacing)
            for i in range(n):
                for s in (-1, 1):
                    d = (i + 0.5) * spacing + rng.uniform(-3, 3)
                    off = s * rng.uniform(9.5, 13)
                    x, _, z = along(a, yaw, d, off)
                    if rng.next() < 0.25:
                        far = along(a, yaw, d, s * 20)
                        if clear(far[0], far[2], 14) and all(math.hypot(far[0] - hx, far[2] - hz) > 16
                                                              for hx, hz in houses):
                            houses.append((far[0], far[2]))
                            h = rng.uniform(6, 14)
                            kids.append(building("House%d" % len(kids), far[0], far[2], rng.uniform(8, 12),
                                                 rng.uniform(8, 11), h, yaw,
                                                 colour=[rng.uniform(0.7, 0.95), rng.uniform(0.65, 0.85),
                                                         rng.uniform(0.6, 0.8)]))
                            continue
                    if clear(x, z, 7.5) and all(math.hypot(x - hx, z - hz) > 9 for hx, hz in houses):
                        kids.append(tree("Tree%d" % len(kids), x, z, rng.uniform(5, 8)))
        self.add(obj("Scenery", children=kids))
