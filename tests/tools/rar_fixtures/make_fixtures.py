#!/usr/bin/env python3
"""Writes the hand-made RAR 2.x archives of the packer's tests, byte by byte as other archivers lay
them out: the standard marker, an archive header, file headers with their CRCs, stored members, and
the end-of-archive block. Run it from this folder; lsar and unar read the results (the tests check).

folders.rar  folder entries (directory attribute and the directory dictionary bits) before and after
             the files, one of them with nothing in it
unicode.rar  names with the Unicode flag: the OEM name, a zero byte, then the encoded Unicode name
"""
import struct
import zlib

MARKER = b"Rar!\x1a\x07\x00"
FILE_BLOCK, END_BLOCK = 0x74, 0x7B
HAS_DATA, UNICODE_NAME, DIRECTORY = 0x8000, 0x0200, 0x00E0
WIN32 = 2
DOS_TIME = ((2026 - 1980) << 9 | 1 << 5 | 1) << 16  # 1 January 2026, midnight


def block(kind, flags, fields):
    body = struct.pack("<BHH", kind, flags, 7 + len(fields)) + fields
    return struct.pack("<H", zlib.crc32(body) & 0xFFFF) + body


def archive_header():
    return block(0x73, 0, struct.pack("<HI", 0, 0))


def member(name, data=b"", folder=False, unicode_name=None):
    flags = HAS_DATA | (DIRECTORY if folder else 0)
    if unicode_name is not None:
        flags |= UNICODE_NAME
        name = name + b"\0" + encode_unicode(unicode_name)
    attributes = 0x10 if folder else 0x20
    fields = struct.pack("<IIBIIBBHI", len(data), len(data), WIN32, zlib.crc32(data), DOS_TIME, 20, 0x30,
                         len(name), attributes) + name
    return block(FILE_BLOCK, flags, fields) + data


def encode_unicode(text):
    """The Unicode name in RAR's encoding: a high byte, then per four characters a byte of 2-bit
    operations (from the top) followed by their operands. Operation 0 is one byte with a zero high
    byte, 1 one byte with the stored high byte, 2 both bytes."""
    units = [ord(c) for c in text]
    high = next((u >> 8 for u in units if u > 0xFF), 0)
    out = bytearray([high])
    for start in range(0, len(units), 4):
        group = units[start:start + 4]
        ops, operands = 0, bytearray()
        for i, u in enumerate(group):
            if u <= 0xFF:
                op, operand = 0, [u]
            elif u >> 8 == high:
                op, operand = 1, [u & 0xFF]
            else:
                op, operand = 2, [u & 0xFF, u >> 8]
            ops |= op << (6 - 2 * i)
            operands += bytes(operand)
        out.append(ops)
        out += operands
    return bytes(out)


def end_block():
    return block(END_BLOCK, 0x4000, b"")


def write(path, members):
    with open(path, "wb") as f:
        f.write(MARKER + archive_header() + b"".join(members) + end_block())


write("folders.rar", [
    member(b"docs", folder=True),
    member(b"docs\\readme.txt", b"Read me first.\n"),
    member(b"top.txt", b"At the top.\n"),
    member(b"docs\\empty", folder=True),
])
write("unicode.rar", [
    member(b"readme.txt", b"Plain name, flagged.\n", unicode_name="readme.txt"),
    member(b"delta-?.txt", b"A name beyond the OEM code page.\n", unicode_name="delta-\u0394.txt"),
])
