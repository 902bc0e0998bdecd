#!/usr/bin/env python3
"""Writes rar20_seeds/wrap, an input of rar20_decoder_fuzz that reaches the window's wrap: 2^20 + 10
bytes of literals and far matches, then a match at distance 2^20 - 2, length 7, whose source lies just
ahead of the write position in the ring. Random mutation from short streams does not get that far.
The input is the fuzz target's: three bytes of declared size, then the RAR 2.0 stream, whose tables
give every symbol a code of one fixed length (LD 9 bits, DD 6, RD 5) so that a code is its value."""

LENGTH_BITS = [0] * 8 + [(k - 4) // 4 for k in range(8, 28)]
DISTANCE_BITS = [0] * 4 + [(k - 2) // 2 if k < 36 else 16 for k in range(4, 48)]


def bases(bits):
    out = [0]
    for b in bits[:-1]:
        out.append(out[-1] + (1 << b))
    return out


LENGTH_BASE, DISTANCE_BASE = bases(LENGTH_BITS), bases(DISTANCE_BITS)


class Bits:
    def __init__(self):
        self.bits = []

    def put(self, value, count):
        self.bits += [(value >> i) & 1 for i in range(count - 1, -1, -1)]

    def bytes(self):
        padded = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, padded[i:i + 8])), 2) for i in range(0, len(padded), 8))


def tables(out):
    out.put(0, 2)  # LZ mode, fresh lengths
    for _ in range(19):
        out.put(5, 4)  # the code-length code: 5 bits for every symbol
    for count, length in ((298, 9), (48, 6), (28, 5)):
        for _ in range(count):
            out.put(length, 5)


def match(out, length, distance):
    bonus = (distance >= 0x2000) + (distance >= 0x40000)
    code = length - 3 - bonus
    slot = max(k for k in range(28) if LENGTH_BASE[k] <= code)
    dslot = max(k for k in range(48) if DISTANCE_BASE[k] <= distance - 1)
    out.put(270 + slot, 9)
    out.put(code - LENGTH_BASE[slot], LENGTH_BITS[slot])
    out.put(dslot, 6)
    out.put(distance - 1 - DISTANCE_BASE[dslot], DISTANCE_BITS[dslot])


out = Bits()
tables(out)
produced = 0
for i in range(300):
    out.put(i * 37 & 0xFF, 9)
    produced += 1
while produced < (1 << 20) + 10 - 258:
    match(out, 258, 299)
    produced += 258
while produced < (1 << 20) + 10:
    out.put(ord("A"), 9)
    produced += 1
match(out, 7, (1 << 20) - 2)
out.put(ord("B"), 9)
produced += 8
with open("rar20_seeds/wrap", "wb") as f:
    f.write((produced).to_bytes(3, "little") + out.bytes() + bytes(3))
