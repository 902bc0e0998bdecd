// Any bytes as a COLLADA document through the reader, the scene's build and link, its animations and
// transforms: whatever the counts, offsets and indices say, nothing is read or written out of bounds.
// Without a device the geometry buffers are not made; the expansion of every triangle list still runs.

#include "collada/colladaparser.h"
#include "collada/scene.h"

#include <shlwapi.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    nsDedoZudazu::nsColladaParser::ColladaParser parser;
    parser.parse(stream);
    nsDedoZudazu::nsColladaLoader::CLScene scene;
    scene.build(parser);
    scene.link();
    for (float time : {-1.0f, 0.0f, 0.5f, 1.0f, 1e9f})
        scene.animate(time, 0.0f);
    scene.updateTransforms();
    scene.release();
    parser.release();
    stream->Release();
    return 0;
}
