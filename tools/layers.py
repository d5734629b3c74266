"""The layer table of assets/layers.json, which the engine loads too: generators take layer
numbers from it by name, so a layer moved there moves in every generated asset."""
import json
import pathlib

TABLE = pathlib.Path(__file__).resolve().parent.parent / "assets" / "layers.json"


def load(path=TABLE):
    """The table as {name: number}. A name given twice, or a number given two names, is an
    error: the engine would keep only one of them, and masks of the other would come out 0."""
    pairs = json.loads(pathlib.Path(path).read_text(), object_pairs_hook=list)
    table, names_of = {}, {}
    for name, number in pairs:
        if not isinstance(number, int) or isinstance(number, bool) or not 0 <= number < 32:
            raise ValueError(f"{path}: layer {name!r} is {number!r}, not a number in 0..31")
        if name in table:
            raise ValueError(f"{path}: layer {name!r} is named twice")
        if number in names_of:
            raise ValueError(f"{path}: layer {number} is both {names_of[number]!r} and {name!r}")
        table[name], names_of[number] = number, name
    return table


_table = None


def layer(name):
    """The number of the named layer; a name missing from the table is an error."""
    global _table
    if _table is None:
        _table = load()
    if name not in _table:
        raise KeyError(f"no layer {name!r} in {TABLE}")
    return _table[name]


def mask(*names):
    """The bit mask of the named layers."""
    m = 0
    for name in names:
        m |= 1 << layer(name)
    return m
