#!/usr/bin/env python3
"""The source tree's rules: includes point down only (game -> framework -> host), only host/
includes the third-party libraries, no header includes itself through others, and every class a
layer registers (HOST_REGISTER, HOST_STRUCT) is on that layer's list in register_classes.cpp,
which is what runs the registrations."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LAYERS = ["host", "framework", "game"]  # lowest first
THIRD_PARTY = re.compile(r"#include [<\"](SDL2?/|SDL_|box2d/|sqlite3|curl/|pugixml|nlohmann/)")
INCLUDE = re.compile(r'^#include "((?:host|framework|game)/[^"]+)"', re.M)
REGISTRATION = re.compile(r"^\s*HOST_(?:REGISTER|STRUCT)\(\s*(?:[A-Za-z_0-9]+::)*([A-Za-z_0-9]+)\s*[,)]", re.M)
LISTED = re.compile(r"^\s*(?:/\*.*\*/\s*)?X\(([A-Za-z_0-9]+)\)", re.M)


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

    for layer in LAYERS:
        registered = {}
        for path in sorted((ROOT / layer).rglob("*.cpp")):
            for name in REGISTRATION.findall(path.read_text()):
                registered[name] = path.relative_to(ROOT).as_posix()
        listed = set(LISTED.findall((ROOT / layer / "register_classes.cpp").read_text()))
        for name, where in sorted(registered.items()):
            if name not in listed:
                faults.append(f"{where} registers {name}, which {layer}/register_classes.cpp does not list")
        for name in sorted(listed - registered.keys()):
            faults.append(f"{layer}/register_classes.cpp lists {name}, which no source of {layer}/ registers")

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
