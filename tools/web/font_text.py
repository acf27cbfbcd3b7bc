#!/usr/bin/env python3
"""Prints every character the game can show: those of the content (resources/) and of the
code's own texts (apps/, game/, platform/), one line, for the font subset the page ships.
ASCII and kana are added by the subsetter's own ranges (tools/web.sh)."""
import pathlib
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
chars = set()
for folder, patterns in (("resources", ("*.csv", "*.json")), ("game", ("*.cpp", "*.h")),
                         ("apps", ("*.cpp", "*.h")), ("platform", ("*.cpp", "*.h", "*.html"))):
    for pattern in patterns:
        for path in (root / folder).rglob(pattern):
            chars.update(path.read_text(encoding="utf-8", errors="ignore"))
print("".join(sorted(c for c in chars if ord(c) > 0x7E)))
