#!/usr/bin/env python3
"""Checks of the stage generator's barred walls and dressing, on small maps written here."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import stagegen  # noqa: E402


def build(map_text, settings=""):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "Test.stage"
        path.write_text("title: test\nmap:\n" + map_text.strip("\n") + "\n" + settings)
        return stagegen.build(path)[1]["objects"]


def named(objects, name):
    return [o for o in objects if o["name"] == name]


class Floor(unittest.TestCase):
    def test_one_deep_solid_box_with_its_top_at_floor_level(self):
        [floor] = named(build("#...#\n#.P.#\n", "route: (2,0) (2,1)\n"), "Floor")
        self.assertEqual([c["type"] for c in floor["components"] if "Collider" in c["type"]], ["BoxCollider"])
        self.assertEqual(floor["scale"][1], stagegen.FLOOR_DEPTH)
        self.assertGreaterEqual(stagegen.FLOOR_DEPTH, 1.0, "deeper than a character can be pressed in")
        self.assertAlmostEqual(floor["position"][1] + floor["scale"][1] / 2, 0.0)


class BarRuns(unittest.TestCase):
    def test_runs_along_rows_and_columns_and_lone_cells_follow_their_walls(self):
        rows = ["#.....#",
                "#===..#",
                "#....=#",
                "#....=#",
                "#.#...#",
                "#.=...#",
                "#.#...#"]
        self.assertEqual(stagegen.bar_runs(rows), [
            (1, 2, 1, True),    # a lone = with walls above and below
            (3, 5, 2, True),    # two = down a column
            (5, 1, 3, False),   # three = along a row
        ])


class BarredWalls(unittest.TestCase):
    def setUp(self):
        self.objects = build("""
#.........#
#===#DD#==#
#.........#
#...=.....#
#...=.....#
""", "route: (1,0) (1,4)\n")

    def test_each_run_is_one_solid_collider_on_the_see_through_layer(self):
        bars = named(self.objects, "CellBars")
        self.assertEqual(len(bars), 3)
        for run in bars:
            self.assertEqual(run["layer"], stagegen.SEE_THROUGH_LAYER)
            [collider] = [c for c in run["components"] if c["type"] == "BoxCollider"]
            self.assertNotIn("m_isTrigger", collider, "bars block movement")
            self.assertEqual(collider["m_size"][1:], [stagegen.WALL_HEIGHT, 1])
        lengths = sorted((run.get("rotation"), run["components"][0]["m_size"][0]) for run in bars
                         if run.get("rotation") is None)
        self.assertEqual(lengths, [(None, 2), (None, 3)])
        [column] = [run for run in bars if run.get("rotation")]
        self.assertEqual(column["rotation"], [0, 90, 0])
        self.assertEqual(column["position"], [-1.0, 0.0, 1.0], "centred between its two cells")

    def test_every_cell_of_a_run_shows_bars_and_no_wall_is_built_there(self):
        bars = named(self.objects, "CellBars")
        for run in bars:
            cells = [o for o in self.objects if o.get("parent") == run["id"]]
            self.assertEqual(len(cells), run["components"][0]["m_size"][0])
            self.assertTrue(all(o["components"][0]["m_Mesh"] == "Meshes/Prison/CellBars" for o in cells))
        walls = named(self.objects, "Wall")
        self.assertEqual(sorted(w["scale"][0] for w in walls), [1, 1], "only the cells either side of the door")

    def test_walls_get_a_trim_and_a_base_that_match_them(self):
        for wall in named(self.objects, "Wall") + named(self.objects, "Boundary"):
            index = self.objects.index(wall)
            trim, base = self.objects[index + 1], self.objects[index + 2]
            self.assertEqual((trim["name"], base["name"]), (wall["name"] + "Trim", wall["name"] + "Base"))
            self.assertAlmostEqual(trim["scale"][0], wall["scale"][0] + 2 * stagegen.TRIM_OVERHANG, places=3)
            self.assertNotIn("BoxCollider", [c["type"] for c in trim["components"] + base["components"]])


class FinishDressing(unittest.TestCase):
    def test_chevrons_on_the_open_floor_before_the_line_and_a_gate_over_it(self):
        objects = build("""
#....#
FFFFFF
#.#..#
""", "route: (1,0) (1,2)\n")
        chevrons = named(objects, "Chevron")
        self.assertEqual([c["position"][0] for c in chevrons], [-1.5, 0.5, 1.5], "none on the wall cell")
        posts = named(objects, "GatePost")
        self.assertEqual([p["position"][0] for p in posts], [-2.0, 2.0], "against the side walls")
        self.assertEqual(len(named(objects, "GateBeam")), 4)


if __name__ == "__main__":
    unittest.main()
