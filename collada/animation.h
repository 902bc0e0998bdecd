#pragma once
// The animations of a scene: one per channel of the document, evaluated from its linear or Bezier keys
// at a time and written straight into the targeted element of the tree.

#include "collada/xml_node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nsDedoZudazu::nsColladaParser {
class CPAnimation;
class CPChannel;
} // namespace nsDedoZudazu::nsColladaParser

namespace nsDedoZudazu::nsColladaLoader {

class CLScene;
class CLReferenceObject;

class CLAnimationSampler {
public:
    enum Kind : std::int32_t { bezier = 0, linear = 1 };
    CLAnimationSampler(std::int32_t kind, std::int32_t valueCount) : kind(kind), valueCount(valueCount) {}
    virtual ~CLAnimationSampler() = default;

    std::int32_t kind;
    std::int32_t valueCount; // the channel's values per key
};

class CLLinearPoint : public CLAnimationSampler {
public:
    static constexpr std::int32_t maximumValues = 16;
    explicit CLLinearPoint(std::int32_t valueCount) : CLAnimationSampler(linear, valueCount) {}

    float time = 0.0f;
    float values[maximumValues] = {}; // the first valueCount are used
};

class CLBezierPoint : public CLAnimationSampler {
public:
    explicit CLBezierPoint(std::int32_t valueCount);

    std::vector<float> time;        // one float
    std::vector<float> values;      // valueCount floats
    std::vector<float> inTangents;  // (time, value) per value; only the value halves are used
    std::vector<float> outTangents; // (time, value) per value
};

class CLAnimation {
public:
    CLAnimation(CLScene* scene, std::wstring target) : scene(scene), target(std::move(target)) {}
    CLAnimation(const CLAnimation&) = delete;
    CLAnimation& operator=(const CLAnimation&) = delete;
    virtual ~CLAnimation();

    // Builds the keys of channel from the sampler and sources of animation. A channel whose sampler,
    // inputs, interpolation names or array lengths do not fit keeps no keys (and never writes).
    void buildKeys(const nsColladaParser::CPAnimation& animation, const nsColladaParser::CPChannel& channel);
    // The element the target resolved to, with the member the target names ("ANGLE", "X", "Y", "Z").
    void bind(nsColladaParser::CPModifiableElement* resolved, const std::wstring& member);
    // Computes the value at time into the value buffer and writes it into the element, if any.
    void evaluate(float time);

    CLScene* scene;                                          // the owning scene, for the lookups of link
    std::wstring target;                                     // the channel's target as written
    std::vector<CLAnimationSampler*> keys;                   // owned, in document order
    CLReferenceObject* entry = nullptr;                      // found by link, or null
    nsColladaParser::CPModifiableElement* element = nullptr; // written by evaluate, or null
    std::int32_t componentOffset = 0;                        // first component written
    std::int32_t componentCount = 0;                         // values written
    std::int32_t valuesPerKey = 0;
    std::vector<float> valueBuffer; // valuesPerKey floats, filled by each evaluation

private:
    void write();
    void evaluateBezier(float time);
    void evaluateLinear(float time);
};

// A channel target split into the entry id (before the first "/"), the sid (up to the first "." after
// it) and the member (after that "."; empty without one). False when the target has no "/".
struct AnimationTarget {
    std::wstring entryName;
    std::wstring sid;
    std::wstring member;
};
bool splitAnimationTarget(const std::wstring& target, AnimationTarget& out);

} // namespace nsDedoZudazu::nsColladaLoader
