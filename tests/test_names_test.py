#!/usr/bin/env python3
"""Every test program's test list names each parameterised case by what it is: no value that
Google Test could only print as raw bytes or an address. CTest takes its test names from this
list, so such a value would make names that change from build to build. A case struct gets a
PrintTo beside it (and a name generator on its INSTANTIATE_TEST_SUITE_P)."""
import re
import subprocess
import sys

RAW = re.compile(r"\d+-byte object <|\b0x[0-9a-fA-F]{6,}\b")


def main(programs):
    faults = []
    for program in programs:
        listing = subprocess.run([program, "--gtest_list_tests"], capture_output=True, text=True, timeout=60)
        if listing.returncode != 0:
            faults.append(f"{program} --gtest_list_tests failed ({listing.returncode}):\n{listing.stderr}")
            continue
        suite = ""
        for line in listing.stdout.splitlines():
            if not line.startswith(" "):
                suite = line.split("#", 1)[0].strip()
            if RAW.search(line):
                faults.append(f"{program}: {suite}{line.strip()}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} test names carry raw bytes or addresses; give the case type a PrintTo")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
