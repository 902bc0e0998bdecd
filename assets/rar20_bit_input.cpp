#include "rar20_bit_input.h"

#include <cstring>

void Rar20BitInput::firstFill(PackedSource& source) {
    readTop = static_cast<std::int32_t>(source.readPacked(input, bufferSize));
    std::memset(input + readTop, 0, sizeof input - readTop);
    inAddr = 0;
    inBit = 0;
}

// Called only once inAddr has passed 8160, so the carried 32 bytes hold every byte not yet consumed.
void Rar20BitInput::fillInput(PackedSource& source) {
    constexpr std::int32_t carryStart = bufferSize - carrySize;
    // The carried bytes that are real data: all 32 when the buffer was full, fewer at the end.
    const std::int32_t carriedValid = readTop > carryStart ? readTop - carryStart : 0;
    std::memmove(input, input + carryStart, carrySize);
    inAddr -= carryStart;
    const auto n = static_cast<std::int32_t>(source.readPacked(input + carrySize, bufferSize - carrySize));
    readTop = n > 0 ? carrySize + n : carriedValid;
    std::memset(input + readTop, 0, sizeof input - readTop);
}
