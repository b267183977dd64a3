#!/usr/bin/env python3
"""Prints, for each SWF file given, the header's frame count, the number of
ShowFrame tags and the kinds of the top-level tags (End included), as read
by Debian's yaswfp parser: an independent walk to compare the player's with."""
import sys

from yaswfp import swfparser

codes = {name: code for code, name in swfparser.TAG_NAMES.items()}
for path in sys.argv[1:]:
    parsed = swfparser.parsefile(path)
    kinds = []
    for tag in parsed.tags:
        name = tag.name
        if name.startswith("UnspecifiedObject(tag="):
            kinds.append(int(name[len("UnspecifiedObject(tag="):-1]))
        else:
            kinds.append(codes.get(name, -1))
    kinds.append(0)
    frames = sum(1 for k in kinds if k == 1)
    print(parsed.header.FrameCount, frames, " ".join(str(k) for k in kinds))
