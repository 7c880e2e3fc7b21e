"""Speed limits on a road graph: the limit of each road's lanes, and a limit sign at the start of
every lane whose limit differs from a road that leads into it. Lanes through a junction or round
a roundabout carry none: the limit of the road a car came by holds there (src/driving/SpeedLimit.h)."""

from .base import ROAD_W, heading_yaw, obj
from .roadkit import sign

SIGN_IN = 5.0  # m past a lane's start that its limit sign stands


def limit_sign(name, p, yaw, kmh, side=ROAD_W / 2 + 1.2):
    """A limit sign facing drivers going along yaw, on their verge at p: the km/h picture, which
    its script swaps for the mph one where the player's units are mph."""
    s = sign(name, "sign_limit_%d.png" % kmh, p, yaw, side)
    s["scripts"] = [{"type": "LimitSign", "fields": {"kmh": kmh}}]
    return s


def signs_for(lanes, limits):
    """(lane name, point, driving yaw, km/h) of each limit sign the lanes need. `lanes` are
    (name, points, next names, ...) rows; `limits` the km/h of the lanes that have one."""
    into = {}
    for name, _, nexts, *_ in lanes:
        for n in nexts:
            into.setdefault(n, []).append(name)

    def roads_before(name, seen):
        out = set()
        for y in into.get(name, []):
            if y in limits:
                out.add(limits[y])
            elif y not in seen:
                seen.add(y)
                out |= roads_before(y, seen)
        return out

    out = []
    for name, pts, *_ in lanes:
        if name not in limits:
            continue
        if roads_before(name, {name}) - {limits[name]}:
            a, b = pts[0], pts[-1]
            yaw = heading_yaw(a, b)
            length = ((b[0] - a[0]) ** 2 + (b[2] - a[2]) ** 2) ** 0.5
            t = min(SIGN_IN, length / 2) / length
            out.append((name, [a[0] + (b[0] - a[0]) * t, 0, a[2] + (b[2] - a[2]) * t], yaw, limits[name]))
    return out
