#!/usr/bin/env python3
"""Checks the layer numbers used in the data and the code against the layer table,
assets/layers.json (read through tools/layers.py, as the generators read it):
- the table itself: numbers in 0..31, no name twice, no number named twice;
- every object's "layer" in assets/ (number or name) is a layer of the table, and every mask
  field's bits are layers of the table;
- a character's ray masks keep to the layers the framework's allocation-free rays probe
  (framework/core/basic_raycast.cpp), since a layer they do not probe is never hit;
- the game's C++ sets no layer by number and shifts no literal into a mask: it looks layers up
  by name. Standard library only."""
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import layers  # noqa: E402  (tools/ is not a package)

ASSETS = ROOT / "assets"
PROBES = ROOT / "framework" / "core" / "basic_raycast.cpp"
CHARACTER_MASKS = ("layerMask", "geometryLayerMask", "passthroughLayerMask")


def bits(mask):
    return [b for b in range(32) if mask >> b & 1]


def walk_objects(node, where):
    """Yields (where, object) for every scene object, template entry and child in a document."""
    if isinstance(node, dict):
        if "components" in node or "children" in node or "layer" in node:
            yield where + "/" + str(node.get("name", node.get("template", "?"))), node
        for key, value in node.items():
            if key != "fields":
                yield from walk_objects(value, where)
    elif isinstance(node, list):
        for value in node:
            yield from walk_objects(value, where)


def check_assets(table, probed):
    numbers = set(table.values())
    problems = []
    for path in sorted(ASSETS.rglob("*.json")):
        if path.name == "layers.json":
            continue
        rel = path.relative_to(ROOT).as_posix()
        for where, obj in walk_objects(json.loads(path.read_text()), rel):
            layer = obj.get("layer")
            if isinstance(layer, str) and layer not in table:
                problems.append(f"{where}: layer {layer!r} is not in the table")
            elif isinstance(layer, int) and layer not in numbers:
                problems.append(f"{where}: layer {layer} is not in the table")
            for comp in obj.get("components", []):
                for field, value in comp.get("fields", {}).items():
                    if not field.lower().endswith("mask") or not isinstance(value, int):
                        continue
                    unnamed = [b for b in bits(value) if b not in numbers]
                    if unnamed:
                        problems.append(f"{where}: {comp['type']}.{field} {value} has layers {unnamed}, not in the table")
                    if comp["type"] == "Kinetra::Character" and field in CHARACTER_MASKS:
                        unprobed = [b for b in bits(value) if b not in probed]
                        if unprobed:
                            problems.append(f"{where}: {comp['type']}.{field} {value} has layers {unprobed}, "
                                            f"which the character's rays never probe ({PROBES.name})")
    return problems


def probed_layers():
    found = re.search(r"kProbedLayers\[\]\s*=\s*\{([^}]*)\}", PROBES.read_text())
    if not found:
        sys.exit(f"{PROBES}: no kProbedLayers list to check the character's masks against")
    return {int(n) for n in found.group(1).split(",")}


# A layer set by number, or a literal shifted into a mask, in the game's own code.
LITERAL_LAYER = re.compile(r"\.Layer\(\s*\d+\s*\)|\b1u?\s*<<\s*\d+")


def check_game_code():
    problems = []
    for path in sorted((ROOT / "game").rglob("*.[ch]pp")):
        for n, line in enumerate(path.read_text().splitlines(), 1):
            code = line.split("//", 1)[0]
            if LITERAL_LAYER.search(code) and re.search(r"layer|mask", code, re.I):
                problems.append(f"{path.relative_to(ROOT)}:{n}: a layer by number; look it up by name "
                                f"(Host::Layers::NameToLayer / GetMask): {line.strip()}")
    return problems


def main():
    try:
        table = layers.load()
    except ValueError as e:
        print(e)
        return 1
    problems = check_assets(table, probed_layers()) + check_game_code()
    for p in problems:
        print(p)
    print(f"{len(table)} layers in {layers.TABLE.relative_to(ROOT)}; {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
