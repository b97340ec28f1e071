#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

"""Follows every relative link and picture in README.md and docs/*.md: the file must exist and, where the
link names a heading (#heading), the file must have that heading, with its anchor made as GitHub makes it.
Prints each broken link and exits with 1 if there is any.
Usage: check_links.py SOURCE_FOLDER"""

import pathlib
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
FENCE = re.compile(r"^```.*?^```", re.MULTILINE | re.DOTALL)


def anchors(document: pathlib.Path) -> set[str]:
    text = FENCE.sub("", document.read_text(encoding="utf-8"))
    headings = re.findall(r"^#{1,6} +(.+?) *$", text, re.MULTILINE)
    # Lower case, without punctuation other than hyphens, blanks as hyphens; the code marks go too.
    return {re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-") for heading in headings}


def broken_links(document: pathlib.Path) -> list[str]:
    broken = []
    text = FENCE.sub("", document.read_text(encoding="utf-8"))
    for target in LINK.findall(text):
        if re.match(r"[a-z]+:", target):
            continue
        path, _, heading = target.partition("#")
        linked = (document.parent / path).resolve() if path else document
        if not linked.exists():
            broken.append(f"{document}: {target}: no such file")
        elif heading and heading not in anchors(linked):
            broken.append(f"{document}: {target}: no such heading in {linked.name}")
    return broken


def main() -> int:
    source = pathlib.Path(sys.argv[1])
    documents = [source / "README.md", *sorted((source / "docs").glob("*.md"))]
    broken = [line for document in documents for line in broken_links(document)]
    for line in broken:
        print(line)
    print(f"{len(documents)} documents, {len(broken)} broken links")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
