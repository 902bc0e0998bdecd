// Any bytes as a COLLADA document: the reader must build what it can and never fault, and every
// channel it read must build keys and evaluate within its arrays.

#include "collada/animation.h"
#include "collada/animation_elements.h"
#include "collada/colladaparser.h"
#include "collada/transform_elements.h"

#include <shlwapi.h>

#include <cstdint>

namespace {

using namespace nsDedoZudazu::nsColladaParser;
using nsDedoZudazu::nsColladaLoader::AnimationTarget;
using nsDedoZudazu::nsColladaLoader::CLAnimation;

// For each channel, keys are built, the target string is split and its member part bound before
// evaluation. A local matrix element serves as the bound target, whatever the channel names.
void evaluateChannels(const CPAnimation& animation) {
    for (const CPChannel* channel : animation.channels) {
        CLAnimation evaluated(nullptr, channel->target);
        evaluated.buildKeys(animation, *channel);
        AnimationTarget target;
        nsDedoZudazu::nsColladaLoader::splitAnimationTarget(channel->target, target);
        CPMatrixElement element;
        evaluated.bind(&element, target.member);
        // A time before zero, zero itself, two ordinary times and one far out, aimed at both ends
        // of the keys.
        for (float time : {-1.0f, 0.0f, 0.5f, 1.0f, 1e9f})
            evaluated.evaluate(time);
    }
    for (const CPAnimation* nested : animation.animations)
        evaluateChannels(*nested);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    ColladaParser parser;
    parser.parse(stream);
    // root may be null after a parse, and then there is nothing to walk.
    if (parser.root != nullptr)
        for (const CPLibraryElement* library : parser.root->libraries)
            for (const ICPColladaXMLNode* item : library->items)
                if (const auto* animation = dynamic_cast<const CPAnimation*>(item))
                    evaluateChannels(*animation);
    // The animations are reached through parser.root, so the parser is released only once the walk
    // is over.
    parser.release();
    stream->Release();
    return 0;
}
