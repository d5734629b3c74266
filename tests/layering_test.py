#!/usr/bin/env python3
"""The source tree's layering: includes point down only (game -> framework -> host), only host/
includes the third-party libraries, and no header includes itself through others."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LAYERS = ["host", "framework", "game"]  # lowest first
THIRD_PARTY = re.compile(r"#include [<\"](SDL2?/|SDL_|box2d/|sqlite3|curl/|pugixml|nlohmann/)")
INCLUDE = re.compile(r'^#include "((?:host|framework|game)/[^"]+)"', re.M)


def main():
    faults = []
    graph = {}
    for layer in LAYERS:
        for path in sorted((ROOT / layer).rglob("*.[ch]pp")):
            rel = path.relative_to(ROOT).as_posix()
            text = path.read_text()
            includes = INCLUDE.findall(text)
            if rel.endswith(".hpp"):
                graph[rel] = includes
            for inc in includes:
                target = inc.split("/", 1)[0]
                if LAYERS.index(target) > LAYERS.index(layer):
                    faults.append(f"{rel} includes {inc}: a lower layer may not include a higher one")
                if not (ROOT / inc).is_file():
                    faults.append(f"{rel} includes {inc}, which does not exist")
            if layer != "host" and THIRD_PARTY.search(text):
                faults.append(f"{rel} includes a third-party header; only host/ may")

    state = {}

    def visit(node, stack):
        state[node] = "open"
        stack.append(node)
        for nxt in graph.get(node, []):
            if state.get(nxt) == "open":
                faults.append("include cycle: " + " -> ".join(stack[stack.index(nxt):] + [nxt]))
            elif nxt not in state:
                visit(nxt, stack)
        stack.pop()
        state[node] = "done"

    for header in graph:
        if header not in state:
            visit(header, [])
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
