#pragma once
// Turns bytes into RAR 2.0 literal and match symbols: hash-chain matches with one step of lazy
// evaluation, weighed against the cheaper codes for the remembered distances, the last match and
// two-byte matches at short distances. Updates the distance history exactly as the decoder will.

#include "match_finder.h"
#include "rar20_encoder.h"

#include <cstdint>
#include <vector>

// One symbol of the literal/length alphabet with what follows it in the stream.
struct LzToken {
    std::uint16_t symbol = 0; // LD symbol
    std::uint8_t subKind = 0; // 0 none, 1 a distance symbol (DD), 2 a repeat-length symbol (RD)
    std::uint8_t sub = 0;     // that symbol
    std::uint8_t bits1 = 0;   // extra bits after LD (new match: length; short match: distance) or
    std::uint32_t extra1 = 0; //   after RD (repeat length)
    std::uint8_t bits2 = 0;   // new match only: extra distance bits after DD
    std::uint32_t extra2 = 0;
};

// Bits per symbol, for weighing one way of coding bytes against another.
struct LzPrices {
    int ld[Rar20::literalCodes];
    int dd[Rar20::distanceCodes];
    int rd[Rar20::repeatLengthCodes];

    static LzPrices typical();                                      // before anything is known
    static LzPrices fromTokens(const std::vector<LzToken>& tokens); // the code lengths a parse would get
};

// Parses data[start, end) (data holds everything before it that the window has seen since firstPos).
std::vector<LzToken> parseLz(const std::uint8_t* data, std::int64_t start, std::int64_t end,
                             std::int64_t firstPos, MatchFinder& finder, Rar20EncoderState& state,
                             const LzPrices& prices);
