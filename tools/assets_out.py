"""Where a generator writes: the real assets folder, or another one given by --out (the data
test regenerates everything into a temporary folder and compares it with what is committed)."""
import argparse
import pathlib

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"


def parser(doc):
    """An argument parser for a generator, with --out DIR; outputs go to the same paths under
    DIR as under assets/."""
    p = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--out", type=pathlib.Path, default=ASSETS, metavar="DIR",
                   help="the assets folder to write into (default: %(default)s)")
    return p
