#pragma once
// Code lengths for a set of symbol frequencies, limited to 15 bits, and the canonical codes that the
// RAR 2.0 decoder derives from lengths alone.

#include <cstdint>
#include <vector>

// Lengths (0 = unused) for `frequencies`. Every table gets at least two used symbols, so that each
// code is complete even where only one symbol (or none) occurs.
std::vector<std::uint8_t> buildCodeLengths(std::vector<std::uint32_t> frequencies, int maxLength);

// Canonical codes: shorter codes first, symbols of one length in value order.
std::vector<std::uint32_t> canonicalCodes(const std::vector<std::uint8_t>& lengths);
