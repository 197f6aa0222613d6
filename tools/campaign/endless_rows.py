#!/usr/bin/env python3
"""Writes assets/Stages/EndlessDifficulty.asset.json: for every level past the designed campaign,
the difficulty tiers (assets/Stages/Tiers.asset.json) its parts are drawn from.

The stage loader builds a level past its level list from the row of that level number (the last
row for every level beyond the table), drawing one part of each tier listed, seeded by the level
number: the same level for every player and every run. The rows climb in bands of BAND_LEVELS
levels, from where the campaign ends (guards, keys and a quiet part) to a part of the hardest
tier between two of the next, which then repeats for good; three parts at most, so that the
crowds of the big parts do not all meet in one level. Rows before the end of the campaign are
never read; they hold the first band.

Usage: endless_rows.py [--check]   --check only reports whether the committed file is up to date.
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVELS = ROOT / "assets" / "Stages" / "Levels.asset.json"
TIERS = ROOT / "assets" / "Stages" / "Tiers.asset.json"
OUTPUT = ROOT / "assets" / "Stages" / "EndlessDifficulty.asset.json"

TIER_NAMES = ["Easy", "Easy medium", "Medium", "Medium Hard", "Hard", "Between"]
# The loader's difficulty rule chains the parts it draws without the corridor it puts between the
# parts of a designed level; this tier holds only that corridor, and sits between any two parts so
# that one part's guards do not look into the next.
BETWEEN = 5
BAND_LEVELS = 15
# Tier 0: yards and corridors; 1: keys and doors; 2: one guard; 3: guards with keys, crates and
# pairs of pacers; 4: the big parts with several guards.
BANDS = [
    [2, 1, 2], [1, 3, 0], [2, 3, 1], [3, 2, 3], [2, 4, 1], [3, 4, 2], [2, 4, 3], [3, 4, 3],
]


def with_corridors(band):
    row = []
    for tier in band:
        row.extend([BETWEEN, tier] if row else [tier])
    return row


def rows(campaign_length):
    table = [with_corridors(BANDS[0])] * campaign_length
    for band in BANDS:
        table.extend([with_corridors(band)] * BAND_LEVELS)
    return table


def document():
    campaign_length = len(json.loads(LEVELS.read_text())["levels"])
    tier_count = len(json.loads(TIERS.read_text())["levels"])
    if any(tier >= tier_count for band in BANDS for tier in band + [BETWEEN]):
        raise SystemExit(f"endless_rows: a band names a tier that {TIERS.name} does not have ({tier_count} tiers)")
    return {"type": "StageDifficultyData", "difficultyList": TIER_NAMES,
            "levels": [{"difficulties": row} for row in rows(campaign_length)]}


def main():
    text = json.dumps(document(), indent=1) + "\n"
    if "--check" in sys.argv[1:]:
        if not OUTPUT.exists() or OUTPUT.read_text() != text:
            print(f"endless_rows: {OUTPUT.name} is out of date (run tools/campaign/endless_rows.py)", file=sys.stderr)
            return 1
        return 0
    OUTPUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
