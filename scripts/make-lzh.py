#!/usr/bin/env python3
"""make-lzh.py FOLDER ARCHIVE: an LHA archive of every file below FOLDER,
named from FOLDER's parent, as Japanese Windows wrote them: stored (-lh0-),
level 0 headers, code page 932 names with "\\" between folders. No LHA
archiver ships with Debian; the tests make their archives with this."""
import os
import struct
import sys


def crc16(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


folder, archive = sys.argv[1], sys.argv[2]
base = os.path.dirname(os.path.abspath(folder))
out = bytearray()
for root, _, files in sorted(os.walk(folder)):
    for name in sorted(files):
        path = os.path.join(root, name)
        data = open(path, "rb").read()
        stored = os.path.relpath(path, base).replace("/", "\\").encode("cp932")
        header = b"-lh0-" + struct.pack("<III", len(data), len(data), 0x00210000) + b"\x20\x00"
        header += bytes([len(stored)]) + stored + struct.pack("<H", crc16(data))
        out += bytes([len(header), sum(header) & 0xFF]) + header + data
out += b"\x00"
open(archive, "wb").write(out)
