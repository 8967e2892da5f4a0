#!/usr/bin/env python3
"""Writes the digest table of state snapshots made by the capture tool:
   make_show_digests.py SEED DT_LIST SNAPSHOT_DIR >> show_digests.txt
One line per snapshot file: seed, frame times, frame, 64-bit FNV-1a of the file's bytes."""
import os
import sys

def fnv1a64(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h

seed, dts, folder = sys.argv[1], sys.argv[2], sys.argv[3]
for name in sorted(os.listdir(folder)):
    if name.startswith("state-") and name.endswith(".bin"):
        frame = int(name[6:12])
        with open(os.path.join(folder, name), "rb") as f:
            print(f"{seed} {dts} {frame} {fnv1a64(f.read()):016x}")
