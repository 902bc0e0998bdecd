#include "dds_reader.h"
#include "dxt_decoder.h"

#include <cstddef>
#include <cstdint>

// Reads the file and, for DXT files, decodes every level, as texture creation does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const d3dx9port::DdsResult result = d3dx9port::readDds(data, size);
    if (result.outcome == d3dx9port::DdsOutcome::Ok && d3dx9port::isBlockCompressed(result.image.format))
        d3dx9port::decodeDxtImage(result.image);
    return 0;
}
