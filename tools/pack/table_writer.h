#pragma once
// Writes a RAR 2.0 table set: the two header bits, the audio channel count, the code-length code and
// the code lengths themselves, as deltas against the table in force or afresh, whichever is shorter.

#include "bit_writer.h"
#include "rar20_encoder.h"

#include <cstdint>
#include <vector>

// Writes `lengths` (374 for LZ, 257 per channel in audio mode) and makes them the table in force.
void writeTables(BitWriter& out, Rar20EncoderState& state, bool audio, int channels,
                 const std::vector<std::uint8_t>& lengths);

// Writes the "new tables" code of the table in force (before a block that is not a member's first).
void writeEscape(BitWriter& out, const Rar20EncoderState& state);
