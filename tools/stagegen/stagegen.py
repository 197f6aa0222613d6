#!/usr/bin/env python3
"""Turns the ASCII stage maps in tools/stagegen/stages/*.stage into stage scene files.

A stage file is a map plus settings. Each map character is one 1 m cell; the first map line is
the far end of the stage (largest z), columns run along +x and are centred on x = 0.

    title: The yard                 (free text, for people)
    map:
    ##....##
    #..p...#
    #.1....#
    #...P..#
    ########
    guard 1: patrol closed (1,2) (6,2) (6,3) (1,3) speed 2 cones 1
    route: (4,1) (4,6)

Map legend:
    #  wall                        .  floor (spaces are floor too)
    P  player start                p  locked-up prisoner
    K  key                         D  locked door (a run of D cells is one door)
    d  open door                   F  finish line row (a run of F cells)
    E  end point (where the winner runs to)
    =  cell bars: a run of = along a row or a column is one barred wall, which blocks movement
       like a wall while the guards' cones see through it
    B  camera limit behind         L  camera limit ahead
    1-9  a guard, described by its "guard N:" line
The first and last columns are the stage's side walls whatever they show, and an all-wall first or
last row closes that end; each outer wall is built as one solid box reaching beyond the map.

Settings:
    guard N: watch [facing DEG] [cones 1|2]
    guard N: patrol closed|open (c,r) (c,r)... [speed S] [pause S] [cones 1|2]
        speed: metres per second along the path (2 when not given);
        pause: seconds the guard stands at each point of its path (1.5 when not given);
        facing: degrees of turn from +z towards +x; when not given a watcher looks back down the
        stage (180) and a patrolling guard towards the second point of its path, where it heads first
    route: (c,r) (c,r) ...          the autoplay waypoints, in order; after a waypoint
        wait S                      the player stands there S seconds,
        until N (c,r)               or until guard N is within a metre of that cell
                                    (then a "wait S" after it adds S seconds)
Cell coordinates (c,r) count columns from the left and rows from the bottom, from 0; halves such
as (4.5,3) name the line between two cells (the middle of a two-cell door).

Usage: stagegen.py [--check]   writes assets/Scenes/Stages/<name>.scene.json for every stage;
--check only reports whether the committed files are up to date (exit 1 when not).
"""
import json
import math
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCES = pathlib.Path(__file__).resolve().parent / "stages"
OUTPUT = ROOT / "assets" / "Scenes" / "Stages"

PREFABS = {
    "P": "Prefabs/Characters/Player",
    "p": "Prefabs/Characters/Prisoner",
    "K": "Prefabs/Level/Key",
    "D": "Prefabs/Level/Door",
    "d": "Prefabs/Level/UnlockedDoor",
    "F": "Prefabs/Level/FinishLine",
    "E": "Prefabs/Level/EndPoint",
}
GUARD_PREFABS = {1: "Prefabs/Characters/Guard", 2: "Prefabs/Characters/GuardTwoCones"}
WALL_HEIGHT = 1.6
# A wall's dressing: a lighter trim along its top and a darker base along the floor, each a little
# proud of the wall.
TRIM_HEIGHT, TRIM_OVERHANG = 0.1, 0.06
BASE_HEIGHT, BASE_OVERHANG = 0.22, 0.03
# Layer 2: ignored by ray casts, so vision cones see through the bars while bodies still collide.
SEE_THROUGH_LAYER = 2
# The gate posts stand against the side walls, half in them, so that they narrow no way through.
EXIT_GATE_INSET = 0.0
# How far the outer walls reach beyond the map. Each outer wall is one solid box from the map's
# edge cells outwards: a crowd pressing a character into a one-cell wall could squeeze it through
# and out of the level, or wedge it in the seam between two boxes.
BOUNDARY_DEPTH = 3.0
# How deep the floor's solid box is below its top at y = 0. A crowd pressing a character down into a
# thin slab could push it through and under the level, where no trigger (the finish line) reaches it.
FLOOR_DEPTH = 2.0
CELL = re.compile(r"\((\d+(?:\.\d+)?)\s*,\s*(\d+(?:\.\d+)?)\)")
NUMBER = r"(\d+(?:\.\d+)?)"
ROUTE_STEP = re.compile(r"\s*(?:(?P<cell>\(\s*[\d.]+\s*,\s*[\d.]+\s*\))|wait\s+(?P<wait>[\d.]+)|"
                        r"until\s+(?P<guard>\d)\s+(?P<at>\(\s*[\d.]+\s*,\s*[\d.]+\s*\)))")


class StageError(Exception):
    pass


def parse(path):
    lines = path.read_text().splitlines()
    grid, settings, in_map = [], [], False
    for number, line in enumerate(lines, 1):
        if line.strip() == "map:":
            in_map = True
            continue
        if in_map and line and not re.match(r"^(guard \d+:|route:|title:)", line):
            grid.append((number, line.rstrip("\n")))
            continue
        in_map = False
        if line.strip() and not line.startswith("title:"):
            settings.append((number, line.strip()))
    if not grid:
        raise StageError(f"{path}: no map")
    width = max(len(row) for _, row in grid)
    rows = [row.ljust(width, ".") for _, row in grid]
    return rows, settings, width


def parse_route(text, path, number):
    """The waypoints and the holds at them: {"waypoint", "seconds", "guard" (a number or None), "at"}."""
    points, holds, rest = [], [], text
    while rest.strip():
        m = ROUTE_STEP.match(rest)
        if not m:
            raise StageError(f"{path}:{number}: cannot read the route at \"{rest.strip()}\"")
        rest = rest[m.end():]
        if m.group("cell"):
            points.extend(cells(m.group("cell"), path, number))
            continue
        if not points:
            raise StageError(f"{path}:{number}: a route's hold comes after a waypoint")
        if not holds or holds[-1]["waypoint"] != len(points) - 1:
            holds.append({"waypoint": len(points) - 1, "seconds": 0.0, "guard": None, "at": None})
        if m.group("wait"):
            holds[-1]["seconds"] = float(m.group("wait"))
        else:
            holds[-1]["guard"] = int(m.group("guard"))
            holds[-1]["at"] = cells(m.group("at"), path, number)[0]
    return points, holds


def cells(text, path, number):
    found = [(float(c), float(r)) for c, r in CELL.findall(text)]
    if not found:
        raise StageError(f"{path}:{number}: expected cell coordinates like (3,4)")
    return found


class Scene:
    def __init__(self):
        self.objects = []

    def add(self, name, parent=None, position=None, rotation=None, scale=None, components=None, **extra):
        entry = {"id": len(self.objects) + 1, "name": name}
        if parent is not None:
            entry["parent"] = parent
        if position is not None:
            entry["position"] = [round(v, 3) for v in position]
        if rotation is not None:
            entry["rotation"] = rotation
        if scale is not None:
            entry["scale"] = [round(v, 3) for v in scale]
        entry.update(extra)
        if components is not None:
            entry["components"] = components
        self.objects.append(entry)
        return entry["id"]


def runs(rows, wanted):
    """Horizontal runs of the wanted characters: (row index from the bottom, first column, length)."""
    out = []
    for top_index, row in enumerate(rows):
        r = len(rows) - 1 - top_index
        c = 0
        while c < len(row):
            if row[c] in wanted:
                start = c
                while c < len(row) and row[c] == row[start]:
                    c += 1
                out.append((r, start, c - start, row[start]))
            else:
                c += 1
    return out


def build(path):
    rows, settings, width = parse(path)
    depth = len(rows)

    def world(c, r, y=0.0):
        return (c - width / 2 + 0.5, y, r + 0.5)

    guards, route, holds = {}, [], []
    for number, line in settings:
        m = re.match(r"guard (\d+):\s*(watch|patrol)\s*(.*)", line)
        if m:
            entry = {"mode": m.group(2), "rest": m.group(3), "line": number}
            guards[int(m.group(1))] = entry
            continue
        if line.startswith("route:"):
            route, holds = parse_route(line[len("route:"):], path, number)
            continue
        raise StageError(f"{path}:{number}: cannot read \"{line}\"")

    scene = Scene()
    name = path.stem
    autoplay = {"type": "AutoplayRoute", "m_waypoints": [list(world(c, r)) for c, r in route]}
    root = scene.add(name, components=[
        {"type": "SceneRoot", "m_startPosition": [0, 0, 0], "m_endPosition": [0, 0, depth],
         "m_endPointForward": [0, 0, 1]}, autoplay])
    scene.add("Floor", root, position=(0, -FLOOR_DEPTH / 2, depth / 2), scale=(width, FLOOR_DEPTH, depth), components=[
        {"type": "MeshFilter", "m_Mesh": "Primitives/Cube"},
        {"type": "MeshRenderer", "m_Materials": ["Materials/Floor"]},
        {"type": "BoxCollider"}])
    closed = closed_rows(rows)
    for r, c, length, _ in runs(rows, "#"):
        # The outer columns and closed end rows belong to the boundary boxes.
        first, last = max(c, 1), min(c + length, width - 1)
        if r in closed or last <= first:
            continue
        centre = world(first + (last - first - 1) / 2, r, WALL_HEIGHT / 2)
        add_wall(scene, root, "Wall", centre, (last - first, 1))
    add_boundary(scene, root, closed, width, depth)
    for r, c, length, vertical in bar_runs(rows):
        add_bars(scene, root, r, c, length, vertical, world)
    for r, c, length, ch in runs(rows, "DdF"):
        scene.add({"D": "Door", "d": "OpenDoor", "F": "FinishLine"}[ch], root,
                  position=world(c + (length - 1) / 2, r), prefab=PREFABS[ch])
        if ch == "F":
            add_finish_dressing(scene, root, rows, r, c, length, world)
    guard_ids = {}
    for top_index, row in enumerate(rows):
        r = depth - 1 - top_index
        for c, ch in enumerate(row):
            if ch in "PpKE":
                scene.add({"P": "Player", "p": "Prisoner", "K": "Key", "E": "EndPoint"}[ch], root,
                          position=world(c, r), prefab=PREFABS[ch])
            elif ch in "BL":
                scene.add("CameraLimitBehind" if ch == "B" else "CameraLimitAhead", root, position=world(c, r),
                          components=[{"type": "RegisterCameraPoint",
                                       "m_cameraPoint": "Backward" if ch == "B" else "Forward"}])
            elif ch.isdigit():
                number = int(ch)
                if number not in guards:
                    raise StageError(f"{path}: guard {number} on the map has no \"guard {number}:\" line")
                guard_ids[number] = add_guard(scene, root, guards.pop(number), world(c, r), world, path)
            elif ch not in "#.DdF= ":
                raise StageError(f"{path}: unknown map character '{ch}'")
    if guards:
        raise StageError(f"{path}: guard lines without a guard on the map: {sorted(guards)}")
    if holds:
        autoplay["m_holds"] = [route_hold(hold, guard_ids, world, path) for hold in holds]
    return name, {"objects": scene.objects}


def route_hold(hold, guard_ids, world, path):
    entry = {"m_waypoint": hold["waypoint"], "m_seconds": hold["seconds"]}
    if hold["guard"] is not None:
        if hold["guard"] not in guard_ids:
            raise StageError(f"{path}: the route waits for guard {hold['guard']}, which is not on the map")
        entry["m_guard"] = {"object": guard_ids[hold["guard"]]}
        entry["m_guardAt"] = list(world(*hold["at"]))
    return entry


def closed_rows(rows):
    """Rows (counted from the bottom) that close the stage's near or far end: all wall."""
    ends = {0: rows[-1], len(rows) - 1: rows[0]}
    return {r for r, row in ends.items() if set(row) == {"#"}}


def add_boundary(scene, root, closed, width, depth):
    """The outer walls: each side column along the whole stage, and each closed end row between them,
    as one box reaching BOUNDARY_DEPTH beyond the map."""
    half, b = width / 2, BOUNDARY_DEPTH
    side = b + 1
    boxes = [((-half + 1 - side / 2, depth / 2), (side, depth)), ((half - 1 + side / 2, depth / 2), (side, depth))]
    for r in sorted(closed):
        z = r + 1 - side / 2 if r == 0 else r + side / 2
        boxes.append(((0, z), (width - 2, side)))
    for (x, z), (sx, sz) in boxes:
        add_wall(scene, root, "Boundary", (x, WALL_HEIGHT / 2, z), (sx, sz))


def add_wall(scene, root, name, centre, footprint):
    """A solid wall box of the given footprint (x, z) with its trim on top and its base below."""
    x, _, z = centre
    sx, sz = footprint
    scene.add(name, root, position=centre, scale=(sx, WALL_HEIGHT, sz), components=[
        {"type": "MeshFilter", "m_Mesh": "Primitives/Cube"},
        {"type": "MeshRenderer", "m_Materials": ["Materials/Wall"]},
        {"type": "BoxCollider"}])
    for part, height, y, overhang, material in (
            ("Trim", TRIM_HEIGHT, WALL_HEIGHT + TRIM_HEIGHT / 2 - 0.02, TRIM_OVERHANG, "Materials/WallTrim"),
            ("Base", BASE_HEIGHT, BASE_HEIGHT / 2, BASE_OVERHANG, "Materials/WallBase")):
        scene.add(name + part, root, position=(x, y, z), scale=(sx + 2 * overhang, height, sz + 2 * overhang),
                  components=[{"type": "MeshFilter", "m_Mesh": "Primitives/Cube"},
                              {"type": "MeshRenderer", "m_Materials": [material]}])


def bar_runs(rows):
    """Runs of = cells: (row from the bottom, first column, length, vertical). A cell with a = beside
    it belongs to a run along its row; the others join runs along their column. A lone = faces
    across the way its wall neighbours run (along the row unless walls sit above and below it)."""
    depth = len(rows)

    def at(c, top_index):
        return rows[top_index][c] if 0 <= top_index < depth and 0 <= c < len(rows[top_index]) else "#"

    in_row = set()
    for r, c, length, _ in runs(rows, "="):
        if length > 1:
            in_row.update((r, c + i) for i in range(length))
    out = [(r, c, length, False) for r, c, length, _ in runs(rows, "=") if length > 1]
    for c in range(max(len(row) for row in rows)):
        top_index = 0
        while top_index < depth:
            r = depth - 1 - top_index
            if at(c, top_index) != "=" or (r, c) in in_row:
                top_index += 1
                continue
            start = top_index
            while top_index < depth and at(c, top_index) == "=" and (depth - 1 - top_index, c) not in in_row:
                top_index += 1
            length = top_index - start
            bottom = depth - 1 - (top_index - 1)
            if length == 1:
                vertical = at(c, start - 1) == "#" and at(c, start + 1) == "#" and not (
                    at(c - 1, start) == "#" and at(c + 1, start) == "#")
                out.append((bottom, c, 1, vertical))
            else:
                out.append((bottom, c, length, True))
    return sorted(out)


def add_bars(scene, root, r, c, length, vertical, world):
    """One barred wall: a collider as solid as a wall on the see-through layer, and a bars mesh per cell."""
    if vertical:
        centre = world(c, r + (length - 1) / 2)
        rotation = [0, 90, 0]
    else:
        centre = world(c + (length - 1) / 2, r)
        rotation = None
    bars = scene.add("CellBars", root, position=centre, rotation=rotation, layer=SEE_THROUGH_LAYER, components=[
        {"type": "BoxCollider", "m_center": [0, WALL_HEIGHT / 2, 0], "m_size": [length, WALL_HEIGHT, 1]}])
    for i in range(length):
        scene.add("Bars", bars, position=(i - (length - 1) / 2, 0, 0), layer=SEE_THROUGH_LAYER, components=[
            {"type": "MeshFilter", "m_Mesh": "Meshes/Prison/CellBars"},
            {"type": "MeshRenderer", "m_Materials": ["Materials/Painted"]}])


def add_finish_dressing(scene, root, rows, r, c, length, world):
    """Chevrons pointing at the finish line on the floor cells just before it, and the exit gate over
    it: a post at each end of its open part and a striped beam between."""
    depth = len(rows)
    width = len(rows[0])
    first, last = max(c, 1), min(c + length, width - 1) - 1
    before = depth - 1 - (r - 1)
    if 0 <= before < depth:
        for column in range(first, last + 1):
            if rows[before][column] in ". ":
                scene.add("Chevron", root, position=world(column, r - 1, 0.012), components=[
                    {"type": "MeshFilter", "m_Mesh": "Meshes/Prison/Chevron"},
                    {"type": "MeshRenderer", "m_Materials": ["Materials/Painted"]}])
    left, right = world(first, r)[0] - 0.5 + EXIT_GATE_INSET, world(last, r)[0] + 0.5 - EXIT_GATE_INSET
    z = world(first, r)[2]
    for x in (left, right):
        scene.add("GatePost", root, position=(x, 0, z), components=[
            {"type": "MeshFilter", "m_Mesh": "Meshes/Prison/GatePost"},
            {"type": "MeshRenderer", "m_Materials": ["Materials/Painted"]}])
    for column in range(first, last + 1):
        scene.add("GateBeam", root, position=(world(column, r)[0], 2.75, z), components=[
            {"type": "MeshFilter", "m_Mesh": "Meshes/Prison/GateBeam"},
            {"type": "MeshRenderer", "m_Materials": ["Materials/Painted"]}])


def add_guard(scene, root, entry, position, world, path):
    rest = entry["rest"]
    cones = int(re.search(r"cones (\d)", rest).group(1)) if "cones" in rest else 1
    if cones not in GUARD_PREFABS:
        raise StageError(f"{path}:{entry['line']}: a guard has 1 or 2 cones")
    facing = float(re.search(r"facing (-?[\d.]+)", rest).group(1)) if "facing" in rest else 180.0
    points = cells(rest, path, entry["line"]) if entry["mode"] == "patrol" else []
    if entry["mode"] == "patrol" and "facing" not in rest:
        if len(points) < 2:
            raise StageError(f"{path}:{entry['line']}: a patrol path has at least two points")
        ahead = world(*points[1])
        facing = round(math.degrees(math.atan2(ahead[0] - position[0], ahead[2] - position[2])), 1)
    guard = {"prefab": GUARD_PREFABS[cones], "rotation": [0, facing, 0]}
    if entry["mode"] == "patrol":
        closed = rest.split()[0] == "closed"
        speed = float(re.search(r"speed ([\d.]+)", rest).group(1)) if "speed" in rest else 2.0
        spline = scene.add("PatrolPath", root, components=[{"type": "SplinePath", "m_closed": closed}])
        for c, r in points:
            scene.add("Point", spline, position=world(c, r), components=[{"type": "SplineControlPoint"}])
        settings = {"type": "Guard", "m_spline": {"object": spline}, "m_maxPatrolMovementSpeed": speed}
        if "pause" in rest:
            settings["m_idleTime"] = float(re.search(r"pause ([\d.]+)", rest).group(1))
        guard["components"] = [settings]
    return scene.add("Guard", root, position=position, **guard)


def main():
    check = "--check" in sys.argv[1:]
    OUTPUT.mkdir(parents=True, exist_ok=True)
    stale = []
    try:
        for source in sorted(SOURCES.glob("*.stage")):
            name, document = build(source)
            text = json.dumps(document, indent=1) + "\n"
            target = OUTPUT / f"{name}.scene.json"
            if check:
                if not target.exists() or target.read_text() != text:
                    stale.append(target.name)
            else:
                target.write_text(text)
    except StageError as error:
        print(f"stagegen: {error}", file=sys.stderr)
        return 2
    if stale:
        print("stagegen: out of date (run tools/stagegen/stagegen.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
