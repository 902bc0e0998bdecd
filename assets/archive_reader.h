#pragma once
// The RAR 2.x archive reader: checks the program's own marker, reads the archive header and walks the
// blocks from the first byte until the file block whose name matches, then copies (stored) or decodes
// (RAR 2.0) that member into a fresh buffer. In a solid archive every earlier member is decoded too, so
// that the decoder holds the state the requested one continues from.

#include "archive_buffer.h"
#include "rar20_decoder.h"

#include <cstdint>

// The program's marker block, in place of the usual RAR marker.
inline constexpr char archiveMarker[8] = "zOr-ZiP";

// How the last lookup ended. Only `found` delivers a member.
enum class LookupOutcome {
    found,
    noMarker,         // the first seven bytes are missing or not the marker
    badArchiveHeader, // the archive header is cut short or shorter than 13 bytes
    noMemory,         // the window or the member's buffer could not be allocated
    badBlockHeader,   // header size below 7, a next block that does not advance, or a file header
                      // shorter than its own name
    subBlock,         // a sub-block ends the walk
    badUnpackVersion, // a member to decode needs a version outside 13 … 20
    endOfArchive,     // fewer than 32 bytes left at a block start, no match
};

const char* lookupOutcomeName(LookupOutcome outcome);

// Looks `name` up in `archive`. On success (1) *output is a buffer from new[] that the caller owns and
// releases with delete[], and *size its byte count; on failure (0) they are null and 0. `password` is
// accepted for the interface and must be null: encrypted members are not decrypted.
int extractFile(std::uint8_t** output, std::uint32_t* size, const char* name, ArchiveBuffer* archive,
                const char* password);

// Details of the last lookup, for tools and tests.
LookupOutcome lastLookupOutcome();
Rar20Outcome lastDecodeOutcome();
