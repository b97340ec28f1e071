#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

"""Compares what two SVG plots by gnuplot draw: every line and curve with its coordinates, every text and
every marked point. Each gnuplot version writes the same drawing in its own order and with its own
attributes and version line, so the files are compared by these, not byte for byte.
Usage: check_plot.py PLOT.svg EXPECTED.svg"""

import collections
import re
import sys

DRAWN = re.compile(r"""\bd='([^']*)'|<tspan[^>]*>([^<]*)</tspan>|(<use\b[^>]*>)""", re.DOTALL)


def drawn(path: str) -> collections.Counter:
    text = open(path, encoding="utf-8").read()
    return collections.Counter(" ".join("".join(parts).split()) for parts in DRAWN.findall(text))


def main() -> int:
    plot, expected = drawn(sys.argv[1]), drawn(sys.argv[2])
    if not expected:
        print(f"{sys.argv[2]} draws nothing")
        return 1
    if plot == expected:
        return 0
    for item in list((plot - expected).elements())[:5]:
        print(f"only in {sys.argv[1]}: {item[:200]}")
    for item in list((expected - plot).elements())[:5]:
        print(f"only in {sys.argv[2]}: {item[:200]}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
