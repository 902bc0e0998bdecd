// Any bytes as a COLLADA document: the reader must build what it can and never fault.

#include "collada/colladaparser.h"

#include <shlwapi.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    nsDedoZudazu::nsColladaParser::ColladaParser parser;
    parser.parse(stream);
    parser.release();
    stream->Release();
    return 0;
}
