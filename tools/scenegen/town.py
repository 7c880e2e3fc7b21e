"""Free drive: a town of three by three blocks with a roundabout, its lights and signs, the road
graph its traffic drives and the traffic itself."""

import math

from .base import (CAR_COLOURS, CAR_REST_Y, CAR_Y, CONE_SIDE, LANE, ROAD_W, ROAD_Y, WHITE, along, heading,
                   heading_yaw, mat, obj, r3, right_of, turned)
from .limits import limit_sign, signs_for
from .roadkit import (RING_IN, RING_OUT, TURN_IN, bend, corner, junction, meet_bend, player_car, ring_point,
                      road, tree, turn_points)


def layout_free_drive(L):
    """Free drive: a town of three by three blocks, a roundabout where one T junction would be,
    and traffic. Every traffic car touched costs half of the free-drive health."""
    grid = [-66, 0, 66]
    pieces = []
    for gi, x in enumerate(grid):
        for gj, z in enumerate(grid):
            c = [x, 0, z]
            corner_tile = gi != 1 and gj != 1
            if (gi, gj) == TOWN_RING:
                pieces += town_roundabout(L, c, [y for y, (di, dj) in GRID_STEPS.items()
                                                 if 0 <= gi + di < len(grid) and 0 <= gj + dj < len(grid)])
            elif corner_tile:
                # The outer ring's corners: the two roads leave towards the middle of the town.
                out_x = 90 if gi == 0 else 270
                out_z = 0 if gj == 0 else 180
                edges = {out_x, out_z}
                yaw = next(y for y in (0, 90, 180, 270) if {(180 + y) % 360, (90 + y) % 360} == edges)
                pieces.append(corner("Tile%d%d" % (gi, gj), c, yaw))
            else:
                pieces.append(junction("Tile%d%d" % (gi, gj), c))
            L.segments.append((c, c))
    # A straight between two tiles; one that meets the roundabout stops short of it, under its edge.
    def straight(name, a, b, yaw, ends):
        a, b = along(a, yaw, ends[0]), along(b, yaw, -ends[1])
        length = math.hypot(b[0] - a[0], b[2] - a[2])
        pieces.append(road(name, [(a[0] + b[0]) / 2, 0, (a[2] + b[2]) / 2], yaw, length))
    reach = lambda gi, gj: RING_OUT - 0.6 if (gi, gj) == TOWN_RING else ROAD_W / 2
    for gi, x in enumerate(grid):
        for gj in range(2):
            a = [x, 0, grid[gj] + ROAD_W / 2]
            straight("NS%d%d" % (gi, gj), [x, 0, grid[gj]], [x, 0, grid[gj + 1]], 0,
                     (reach(gi, gj), reach(gi, gj + 1)))
            L.segments.append((a, [x, 0, grid[gj + 1] - ROAD_W / 2]))
    for gj, z in enumerate(grid):
        for gi in range(2):
            straight("EW%d%d" % (gj, gi), [grid[gi], 0, z], [grid[gi + 1], 0, z], 90,
                     (reach(gi, gj), reach(gi + 1, gj)))
            L.segments.append(([grid[gi] + ROAD_W / 2, 0, z], [grid[gi + 1] - ROAD_W / 2, 0, z]))
    L.add(obj("Roads", children=pieces))
    L.start = (along([-66, 0, -40], 0, 0, LANE, CAR_Y), 0)
    for i, (p, yaw) in enumerate((([0, 0, -4 - ROAD_W / 2], 0), ([4 + ROAD_W / 2, 0, 0], 270))):
        L.traffic_light("Light%d" % i, along(p, yaw, -1), yaw)
    L.zone("StopZone", "Stop", along([-66, 0, -4 - ROAD_W / 2], 0, -4), 0, depth=6, paint=[1, 1, 1, 0.18])
    L.sign("StopSign", "sign_stop.png", [-66, 0, -4 - ROAD_W / 2 - 1], 0)
    L.cone_row("Cones", [20, 0, 0], 90, side=-CONE_SIDE)
    # A loop of right turns round the south-west blocks, clear of the parked cars, past the stop
    # sign; it ends where it began.
    corners = [([-66, 0, 0], 0), ([0, 0, 0], 90), ([0, 0, -66], 180), ([-66, 0, -66], 270)]
    loop = [along([-66, 0, -40], 0, 0, LANE)]
    for c, yaw in corners:
        out = turned(yaw, "R")
        loop += turn_points(along(c, yaw, -ROAD_W / 2, LANE), yaw, along(c, out, ROAD_W / 2, LANE), out)
    L.route = loop + [loop[0]]
    town_traffic(L, grid)
    L.dress(201, spacing=12)


# The free-drive town's roundabout takes the place of the T junction east of the middle, away
# from the loop the player's route drives.
TOWN_RING = (2, 1)


def town_roundabout(L, c, arms):
    """The roundabout's drawn ring and island at c, as story level 8 draws them, with a
    roundabout sign before the way in of each arm (`arms`: the yaws out along them)."""
    L.keepout.append((c[0], c[2], RING_OUT + 2))
    L.add(tree("RingTree", c[0], c[2], 7))
    for y in arms:  # y: the way out along the arm; its drivers come in along y + 180
        L.line("GiveWayLine%d" % y, along(c, y, RING_OUT + 0.4, -LANE), (y + 180) % 360, width=ROAD_W / 2 - 0.4,
               depth=0.3)
        L.sign("RingSign%d" % y, "sign_roundabout.png", along(c, y, RING_OUT + 18, -LANE), (y + 180) % 360,
               side=ROAD_W / 2 + 1.2 - LANE)
    return [obj("Ring", position=[c[0], ROAD_Y + 0.004, c[2]], shape="cylinder",
                size=[2 * RING_OUT, 0.05, 2 * RING_OUT], material=mat(WHITE, "asphalt.png", [8, 8])),
            obj("Island", tag="healthdown", position=[c[0], 0.2, c[2]], shape="cylinder",
                size=[2 * RING_IN, 0.4, 2 * RING_IN], material=mat(WHITE, "grass.png", [3, 3]),
                collider={"size": [RING_IN * 1.4, 1.0, RING_IN * 1.4]})]


RING_MOUTH = 30  # degrees round the ring from an arm's middle to where its way in joins the ring


def ring_lanes(tile, c, ways_in, road_out):
    """The roundabout's lanes: a way in from each arm (a junction's lane, given way by its arm's
    road), the ring cut where the ways in join it and the ways out leave it (with the way, in no
    junction: a car on it never stops to go on), and a way out onto each arm.
    `ways_in` are the driving yaws of the arms' roads in; `road_out(yaw)` names the road out
    along yaw. Lanes as town_graph gives them."""
    mid = (RING_IN + RING_OUT) / 2
    letter = lambda y: "NESW"[y // 90]
    def travel(y, a):  # the driving yaw round the ring at ring_point(c, y, mid, a)
        fx, fz = heading(y)
        rx, rz = right_of(y)
        r = math.radians(a)
        return math.degrees(math.atan2(fx * math.sin(r) + rx * math.cos(r), fz * math.sin(r) + rz * math.cos(r))) % 360
    angle = lambda p: math.degrees(math.atan2(p[2] - c[2], p[0] - c[0]))
    # Which way round the traffic goes, as angles about c grow or shrink.
    sense = 1 if (angle(ring_point(c, 0, mid, 10)) - angle(ring_point(c, 0, mid, 0))) % 360 < 180 else -1
    cuts = []  # (angle, kind, yaw in)
    for y in ways_in:
        cuts += [(angle(ring_point(c, y, mid, -RING_MOUTH)), "Out", y), (angle(ring_point(c, y, mid, RING_MOUTH)), "In", y)]
    cuts.sort(key=lambda k: (sense * k[0]) % 360)
    # A piece of the ring is named by where it ends: the way in joining it there (by that way's
    # driving yaw) or the way out leaving it.
    arc_to = lambda kind, y: "Ring%sTo%s%s" % (tile, kind, letter(y if kind == "In" else (y + 180) % 360))
    out = []
    for i, (a0, kind0, y0) in enumerate(cuts):
        a1, kind1, y1 = cuts[(i + 1) % len(cuts)]
        sweep = (sense * (a1 - a0)) % 360
        n = max(2, int(math.ceil(sweep / 10)))
        pts = [[c[0] + mid * math.cos(math.radians(a0 + sense * sweep * k / n)), 0,
                c[2] + mid * math.sin(math.radians(a0 + sense * sweep * k / n))] for k in range(n + 1)]
        nexts = [arc_to(*cuts[(i + 2) % len(cuts)][1:])]
        if kind1 == "Out":
            nexts.append("Ring%sOut%s" % (tile, letter((y1 + 180) % 360)))
        out.append((arc_to(kind1, y1), pts, nexts, "priority", None, ""))  # the ring has the way
    for y in ways_in:
        p0 = along(c, y, -(RING_OUT + TURN_IN), LANE)
        join = ring_point(c, y, mid, RING_MOUTH)
        nxt = cuts[(cuts.index((angle(join), "In", y)) + 1) % len(cuts)]
        out.append(("Ring%sIn%s" % (tile, letter(y)), [p0] + meet_bend(p0, y, join, travel(y, RING_MOUTH)),
                    [arc_to(nxt[1], nxt[2])], "", None, "Tile" + tile))
        leave = ring_point(c, y, mid, -RING_MOUTH)
        back = (y + 180) % 360
        out.append(("Ring%sOut%s" % (tile, letter(back)),
                    [leave] + meet_bend(leave, travel(y, -RING_MOUTH), along(c, y, -(RING_OUT + TURN_IN), -LANE), back),
                    [road_out(back)], "", None, ""))
    return out


# ---- the town's road graph and its traffic ----
GRID_STEPS = {0: (0, 1), 180: (0, -1), 90: (1, 0), 270: (-1, 0)}  # driving yaw: tile step
TRAFFIC_CARS = 20  # the pool the traffic draws on; the setting says how many of them drive
TILE_HALF = ROAD_W / 2


def road_pieces(objects):
    """Every drawn road piece under `objects` (straights, corner tiles, junction squares): centre,
    yaw and half sizes across and along, on the ground plane; and, apart, the round ones (a
    roundabout's ring, and the islands that are not road): centre and radius."""
    out, rings, islands = [], [], []
    for o in objects:
        texture = o.get("material", {}).get("texture")
        if o.get("shape") in ("road", "road-corner") or (o.get("shape") == "plane" and texture == "asphalt.png"):
            yaw = (o.get("rotation") or [0, 0, 0])[1]
            out.append((o["position"], yaw, o["size"][0] / 2, o["size"][2] / 2))
        elif o.get("shape") == "cylinder" and texture in ("asphalt.png", "grass.png"):
            (rings if texture == "asphalt.png" else islands).append((o["position"], o["size"][0] / 2))
        more = road_pieces(o.get("children") or [])
        out += more[0]
        rings += more[1]
        islands += more[2]
    return out, rings, islands


def on_road(pieces, p, margin):
    """Whether the ground `margin` metres round p (the point and four about it) is all road."""
    boxes, rings, islands = pieces
    def on_a_piece(x, z):
        if any(math.hypot(x - c[0], z - c[2]) < r for c, r in islands):
            return False
        if any(math.hypot(x - c[0], z - c[2]) <= r + 0.01 for c, r in rings):
            return True
        for c, yaw, half_w, half_l in boxes:
            fx, fz = heading(yaw)
            rx, rz = right_of(yaw)
            dx, dz = x - c[0], z - c[2]
            if abs(dx * rx + dz * rz) <= half_w + 0.01 and abs(dx * fx + dz * fz) <= half_l + 0.01:
                return True
        return False
    return all(on_a_piece(p[0] + dx, p[2] + dz) for dx, dz in ((0, 0), (margin, 0), (-margin, 0), (0, margin),
                                                                (0, -margin)))


def lane_points_off_road(objects, lanes, step=0.5, margin=1.0):
    """The points of the lanes, sampled every `step` metres, that lie off every drawn road piece
    (a car in the lane's middle keeps `margin` metres of road to either side)."""
    pieces = road_pieces(objects)
    off = []
    for name, pts in lanes:
        for a, b in zip(pts, pts[1:]):
            n = max(1, int(math.hypot(b[0] - a[0], b[2] - a[2]) / step))
            for i in range(n + 1):
                q = [a[0] + (b[0] - a[0]) * i / n, 0, a[2] + (b[2] - a[2]) * i / n]
                if not on_road(pieces, q, margin):
                    off.append((name, r3(q)))
    return off


def town_graph(grid, lights, stops, ring=None):
    """The lanes of a grid of tiles joined by straights: each straight has a lane each way, each
    tile a lane for every way through it (no U-turns). A lane ends where the next begins, 3 m
    short of a tile (TURN_IN), so that turns are wide enough for the steering lock.

    Returns (name, points, next names, control, light, junction) per lane. The control is what a
    lane's end asks of a car entering the tile: "light" (the light facing it), "stop" (a stop
    sign), "giveway" (the stem of a T, or an unlit way into a lit junction, or the way onto
    the roundabout), "priority", or "" where the tile is a plain corner. `lights` and `stops` are
    (point, driving yaw) of each light and stop sign; `ring` is the (gi, gj) of the tile that is a
    roundabout (see ring_lanes)."""
    n = len(grid)
    centre = lambda gi, gj: [grid[gi], 0, grid[gj]]
    steps = GRID_STEPS
    exits = lambda gi, gj: [y for y, (di, dj) in steps.items() if 0 <= gi + di < n and 0 <= gj + dj < n]
    name_of = lambda gi, gj, yaw: "Road%d%d%s" % (gi, gj, "NESW"[yaw // 90])
    half = lambda gi, gj: RING_OUT if (gi, gj) == ring else TILE_HALF
    lanes = {}
    for gi in range(n):
        for gj in range(n):
            for yaw in exits(gi, gj):
                di, dj = steps[yaw]
                a = along(centre(gi, gj), yaw, half(gi, gj) + TURN_IN, LANE)
                b = along(centre(gi + di, gj + dj), yaw, -half(gi + di, gj + dj) - TURN_IN, LANE)
                lanes[name_of(gi, gj, yaw)] = {"points": [a, b], "to": (gi + di, gj + dj), "yaw": yaw}
    out = []
    if ring:
        ways_in = [(y + 180) % 360 for y in exits(*ring)]
        out += ring_lanes("%d%d" % ring, centre(*ring), ways_in, lambda yaw: name_of(ring[0], ring[1], yaw))
    for name, lane in sorted(lanes.items()):
        ti, tj = lane["to"]
        yaw_in = lane["yaw"]
        if (ti, tj) == ring:
            out.append((name, lane["points"], ["Ring%d%dIn%s" % (ti, tj, "NESW"[yaw_in // 90])], "giveway", None, ""))
            continue
        ways = [y for y in exits(ti, tj) if y != (yaw_in + 180) % 360]
        edge = along(centre(ti, tj), yaw_in, -TILE_HALF)
        near = lambda marks: any(y == yaw_in and math.hypot(p[0] - edge[0], p[2] - edge[2]) < 16 for p, y in marks)
        lit = [p for p, y in lights if y == yaw_in and math.hypot(p[0] - edge[0], p[2] - edge[2]) < 8]
        if len(ways) == 1:
            control = ""
        elif lit:
            control = "light"
        elif near(stops):
            control = "stop"
        elif len(ways) == 2 and (yaw_in not in ways):
            control = "giveway"  # the stem of a T meets the through road
        elif any(near([(q, y)]) for q, y in lights):
            control = "giveway"
        else:
            lit_here = any(math.hypot(q[0] - grid[ti], q[2] - grid[tj]) < 12 for q, _ in lights)
            control = "giveway" if lit_here else "priority"
        nexts = []
        for yaw_out in ways:
            to = name_of(ti, tj, yaw_out)
            p0 = along(edge, yaw_in, 0, LANE)
            p1 = along(centre(ti, tj), yaw_out, TILE_HALF, LANE)
            pts = [along(p0, yaw_in, -TURN_IN)] + ([along(p1, yaw_out, TURN_IN)] if yaw_out == yaw_in else
                                                     bend(along(p0, yaw_in, -TURN_IN), yaw_in,
                                                          along(p1, yaw_out, TURN_IN), yaw_out))
            via = "Tile%d%d%s%s" % (ti, tj, "NESW"[yaw_in // 90], "NESW"[yaw_out // 90])
            out.append((via, pts, [to], "", None, "Tile%d%d" % (ti, tj) if len(ways) > 1 else ""))
            nexts.append(via)
        out.append((name, lane["points"], nexts, control, lit[0] if lit else None, ""))
    return out


def traffic_pool(count):
    """Cars for the traffic to drive: the player's car's body, wheels and tuning in the traffic's
    colours, each with the trigger that costs the player health on contact. They start hidden; the
    traffic places and shows them."""
    cars = []
    for i in range(count):
        c = player_car("Car%d" % i, [0, CAR_REST_Y, 0], 0, tag="Car", scripts=[{"type": "TrafficCar", "fields": {}}],
                       extra_children=[obj("Touch", tag="Car", collider={"size": [2.4, 1.6, 4.8], "trigger": True})])
        c["shown"] = False
        c["material"] = mat(CAR_COLOURS[i % len(CAR_COLOURS)])
        cars.append(c)
    return obj("Traffic", children=cars)


# The town's speed limits, km/h: its outer roads 50, the four roads into its middle 40, and the
# road south of the middle, past the school, 30.
SCHOOL_ROAD = {(1, 0), (1, 1)}
OUTER_LIMIT, INNER_LIMIT, SCHOOL_LIMIT = 50, 40, 30


def town_limits(lanes):
    """The limit of each road's lane (named "RoadIJD", from tile (I, J) the way D), by the road's
    two tiles: the lanes through the junctions and the roundabout carry none."""
    steps = {"NESW"[y // 90]: d for y, d in GRID_STEPS.items()}
    out = {}
    for name, *_ in lanes:
        if not name.startswith("Road"):
            continue
        gi, gj, way = int(name[4]), int(name[5]), name[6]
        di, dj = steps[way]
        ends = {(gi, gj), (gi + di, gj + dj)}
        out[name] = SCHOOL_LIMIT if ends == SCHOOL_ROAD else INNER_LIMIT if (1, 1) in ends else OUTER_LIMIT
    return out


def town_traffic(L, grid):
    """Free drive's traffic: the road graph of its town, give-way signs where the graph gives way
    without a sign of its own, the cars and their driver."""
    def facing(o):  # the yaw a driver faces a light or sign along
        return (o["rotation"][1] + 180) % 360
    lights = [(o["position"], facing(o)) for o in L.objects if o.get("shape") == "traffic-light"]
    stops = [(o["position"], facing(o)) for o in L.objects if o.get("material", {}).get("texture") == "sign_stop.png"]
    lanes = town_graph(grid, lights, stops, TOWN_RING)
    for name, pts, _, control, _, _ in lanes:
        if control == "giveway":
            L.sign("GiveWay" + name, "sign_yield.png", pts[-1], heading_yaw(pts[0], pts[-1]))
    off = lane_points_off_road(L.objects, [(name, pts) for name, pts, *_ in lanes])
    assert not off, "lanes off the road: %s" % off[:5]
    limits = town_limits(lanes)
    for name, p, yaw, kmh in signs_for(lanes, limits):
        L.add(limit_sign("Limit" + name, p, yaw, kmh, side=ROAD_W / 2 + 1.2 - LANE))
    graph = L.path("RoadGraph")
    kids = []
    for name, pts, nexts, control, light, tile in lanes:
        fields = {"next": [graph + "/" + x for x in nexts], "control": control, "junction": tile}
        if name in limits:
            fields["limit"] = limits[name]
        if light:
            fields["light"] = next(L.path(o["name"]) for o in L.objects
                                   if o.get("shape") == "traffic-light" and o["position"] == light)
        kids.append(obj(name, scripts=[{"type": "RoadLane", "fields": fields}],
                        children=[obj("P%d" % i, position=[x, ROAD_Y, z]) for i, (x, _, z) in enumerate(pts)]))
    L.add(obj("RoadGraph", children=kids))
    traffic = L.add(traffic_pool(TRAFFIC_CARS))
    L.add(obj("TrafficDriver", scripts=[{"type": "Traffic", "fields": {
        "Graph": graph, "Cars": [traffic + "/Car%d" % i for i in range(TRAFFIC_CARS)], "Player": "PlayerCar"}}]))
