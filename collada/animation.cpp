/*
 * Turns a channel of a parsed animation into keys and interpolates between them at a requested
 * time. buildKeys follows ids from the channel to its sampler and on to the sources, then copies
 * the numbers into keys the animation owns. bind records which element and components to write; it
 * must come after buildKeys, whose valuesPerKey it copies. evaluate then fills valueBuffer by the
 * Bezier or the linear path and passes it to the bound element. splitAnimationTarget cuts a target
 * string into its parts, the last being a member name of the kind bind takes.
 */
#include "collada/animation.h"

#include "collada/animation_elements.h"
#include "collada/bezier.h"
#include "collada/geometry_elements.h"

#include <d3dx9math.h>

#include <algorithm>

namespace nsDedoZudazu::nsColladaLoader {

using namespace nsColladaParser;

namespace {

// The arrays a sampler's inputs name, found among the animation's sources.
struct ChannelArrays {
    const CPFloatArray* input = nullptr;
    const CPFloatArray* output = nullptr;
    const CPNameArray* interpolation = nullptr;
    const CPFloatArray* inTangent = nullptr;
    const CPFloatArray* outTangent = nullptr;
};

// The result is null both when no source has the id and when the source's array is of another
// type, so callers need only one check.
template <class Array>
const Array* arrayOf(const CPAnimation& animation, const CPInput& input) {
    const CPSource* source = animation.findSource(input.source);
    return source != nullptr ? dynamic_cast<const Array*>(source->array) : nullptr;
}

// If two inputs share a semantic, the later one wins, even when its lookup gives null.
ChannelArrays collectArrays(const CPAnimation& animation, const CPSampler& sampler) {
    ChannelArrays arrays;
    for (const CPInput* input : sampler.inputs) {
        switch (input->semantic) {
        case CPInput::input:
            arrays.input = arrayOf<CPFloatArray>(animation, *input);
            break;
        case CPInput::output:
            arrays.output = arrayOf<CPFloatArray>(animation, *input);
            break;
        case CPInput::interpolation:
            arrays.interpolation = arrayOf<CPNameArray>(animation, *input);
            break;
        case CPInput::inTangent:
            arrays.inTangent = arrayOf<CPFloatArray>(animation, *input);
            break;
        case CPInput::outTangent:
            arrays.outTangent = arrayOf<CPFloatArray>(animation, *input);
            break;
        default:
            break;
        }
    }
    return arrays;
}

bool allNamed(const CPNameArray& names, const wchar_t* interpolation) {
    return std::all_of(names.names.begin(), names.names.end(),
                       [&](const std::wstring& name) { return name == interpolation; });
}

// The documents' arrays must hold every number the keys read; a channel whose arrays disagree is
// rejected rather than read past its arrays' ends.
bool arraysHoldKeys(const ChannelArrays& arrays, std::size_t keyCount, std::size_t valuesPerKey,
                    bool withTangents) {
    // Three keys of 16 values need at least 3 times and 48 output floats; a longer array is
    // accepted.
    if (valuesPerKey == 0 || keyCount > arrays.input->data.size() ||
        arrays.output->data.size() < keyCount * valuesPerKey)
        return false;
    if (!withTangents)
        return true;
    // Tangents hold a time and a value for each output value, so three keys of two values need 12
    // floats in each tangent array.
    const std::size_t tangentFloats = 2 * keyCount * valuesPerKey;
    return arrays.inTangent->data.size() >= tangentFloats && arrays.outTangent->data.size() >= tangentFloats;
}

// Keeps the upper-left 3x3 part and drops elements 3, 7 and 11, the translation, which
// evaluateLinear interpolates separately.
D3DXMATRIX rotationPart(const float* m) {
    return D3DXMATRIX(m[0], m[1], m[2], 0.0f, m[4], m[5], m[6], 0.0f, m[8], m[9], m[10], 0.0f, 0.0f, 0.0f,
                      0.0f, 1.0f);
}

float lerp(float a, float b, float u) {
    return a + u * (b - a);
}

} // namespace

CLBezierPoint::CLBezierPoint(std::int32_t valueCount)
    : CLAnimationSampler(bezier, valueCount), time(1), values(static_cast<std::size_t>(valueCount)),
      inTangents(2 * static_cast<std::size_t>(valueCount)),
      outTangents(2 * static_cast<std::size_t>(valueCount)) {}

// Keys are deleted through their base class, which relies on its virtual destructor. Copying is
// disabled in the class, so two animations cannot come to own the same keys through a copy.
CLAnimation::~CLAnimation() {
    for (CLAnimationSampler* key : keys)
        delete key;
}

void CLAnimation::buildKeys(const CPAnimation& animation, const CPChannel& channel) {
    const CPSampler* sampler = animation.findSampler(channel.source);
    if (sampler == nullptr)
        return;
    const ChannelArrays arrays = collectArrays(animation, *sampler);
    if (arrays.input == nullptr || arrays.output == nullptr || arrays.interpolation == nullptr)
        return;
    // The tangents decide the kind of key: both present means Bezier, neither means linear, and
    // just one rejects the channel.
    const bool bezierKeys = arrays.inTangent != nullptr && arrays.outTangent != nullptr;
    if (!bezierKeys && (arrays.inTangent != nullptr || arrays.outTangent != nullptr))
        return;
    if (arrays.input->count <= 0)
        return;
    // The check above keeps this from dividing by zero. An output count of 48 over 3 times gives
    // 16 values per key. valuesPerKey and the buffer stay set even if the channel is rejected
    // below; having no keys is what stops evaluate.
    valuesPerKey = arrays.output->count / arrays.input->count;
    valueBuffer.assign(static_cast<std::size_t>(std::max(valuesPerKey, 0)), 0.0f);
    const std::size_t keyCount = arrays.interpolation->names.size();
    const auto v = static_cast<std::size_t>(std::max(valuesPerKey, 0));
    // One differing interpolation name rejects the whole channel, so all keys are of one kind. The
    // last condition protects the fixed array of CLLinearPoint, which a larger key would overrun.
    if (!allNamed(*arrays.interpolation, bezierKeys ? L"BEZIER" : L"LINEAR") ||
        !arraysHoldKeys(arrays, keyCount, v, bezierKeys) ||
        (!bezierKeys && valuesPerKey > CLLinearPoint::maximumValues))
        return;
    for (std::size_t k = 0; k < keyCount; ++k) {
        if (bezierKeys) {
            auto* key = new CLBezierPoint(valuesPerKey);
            key->time[0] = arrays.input->data[k];
            // Key k starts at k * v in the output and at twice that in the tangents: with three
            // values per key, key 2 starts at 6 and at 12.
            std::copy_n(arrays.output->data.begin() + static_cast<std::ptrdiff_t>(k * v), v,
                        key->values.begin());
            std::copy_n(arrays.inTangent->data.begin() + static_cast<std::ptrdiff_t>(2 * k * v), 2 * v,
                        key->inTangents.begin());
            std::copy_n(arrays.outTangent->data.begin() + static_cast<std::ptrdiff_t>(2 * k * v), 2 * v,
                        key->outTangents.begin());
            keys.push_back(key);
        } else {
            auto* key = new CLLinearPoint(valuesPerKey);
            key->time = arrays.input->data[k];
            std::copy_n(arrays.output->data.begin() + static_cast<std::ptrdiff_t>(k * v), v, key->values);
            keys.push_back(key);
        }
    }
}

// An empty member, "X" or an unknown name leaves the offset at 0. "ANGLE" is the fourth component,
// after the three of the rotation axis.
void CLAnimation::bind(CPModifiableElement* resolved, const std::wstring& member) {
    element = resolved;
    componentCount = valuesPerKey;
    componentOffset = 0;
    if (member == L"ANGLE")
        componentOffset = 3;
    else if (member == L"Y")
        componentOffset = 1;
    else if (member == L"Z")
        componentOffset = 2;
}

void CLAnimation::evaluate(float time) {
    if (keys.size() < 2)
        return;
    // The first key speaks for all of them, since buildKeys never mixes kinds; the static casts in
    // both paths depend on that.
    if (keys[0]->kind == CLAnimationSampler::bezier)
        evaluateBezier(time);
    else
        evaluateLinear(time);
}

void CLAnimation::write() {
    if (element != nullptr)
        element->set(valueBuffer.data(), componentOffset, componentCount);
}

void CLAnimation::evaluateBezier(float time) {
    const std::size_t v = valueBuffer.size();
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const auto& a = static_cast<const CLBezierPoint&>(*keys[i]);
        const auto& b = static_cast<const CLBezierPoint&>(*keys[i + 1]);
        if (time < a.time[0]) {
            if (i != 0)
                continue;
            std::copy_n(a.values.begin(), v, valueBuffer.begin()); // before the first key, it holds
            write();
            return;
        }
        if (time < b.time[0]) {
            // Here a.time <= time < b.time, so the divisor is positive, and two keys at the same
            // time are passed over. With keys at 1 and 3, time 1.5 gives u = 0.25.
            const float u = (time - a.time[0]) / (b.time[0] - a.time[0]);
            for (std::size_t c = 0; c < v; ++c)
                valueBuffer[c] = bezierValue(a.values[c], a.outTangents[2 * c + 1], b.inTangents[2 * c + 1],
                                             b.values[c], u);
            write();
            return;
        }
        // This is the last pair and time has reached its second key, so the final value holds from
        // here on.
        if (i + 2 == keys.size()) {
            std::copy_n(b.values.begin(), v, valueBuffer.begin());
            write();
            return;
        }
    }
}

// Only whole matrices and three-component values are interpolated, and only between two keys.
void CLAnimation::evaluateLinear(float time) {
    if (componentOffset != 0 || (componentCount != 16 && componentCount != 3))
        return;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const auto& a = static_cast<const CLLinearPoint&>(*keys[i]);
        const auto& b = static_cast<const CLLinearPoint&>(*keys[i + 1]);
        // The interval is half-open, so a time on a shared key belongs to the later pair, with u =
        // 0. With keys at 0, 1 and 2, time 2 matches no pair and the element keeps what it had.
        if (!(a.time <= time && time < b.time))
            continue;
        const float u = (time - a.time) / (b.time - a.time);
        if (componentCount == 3) {
            for (std::size_t c = 0; c < 3; ++c)
                valueBuffer[c] = lerp(a.values[c], b.values[c], u);
        } else {
            // Rotations go through quaternions because blending matrix elements directly would
            // distort the axes between keys.
            const D3DXMATRIX ra = rotationPart(a.values);
            const D3DXMATRIX rb = rotationPart(b.values);
            D3DXQUATERNION qa, qb, q;
            D3DXQuaternionRotationMatrix(&qa, &ra);
            D3DXQuaternionRotationMatrix(&qb, &rb);
            D3DXQuaternionSlerp(&q, &qa, &qb, u);
            D3DXMATRIX m;
            D3DXMatrixRotationQuaternion(&m, &q);
            // The matrix built from the quaternion has no translation, so the fourth column is
            // filled in here, in the layout the keys use.
            m.m[0][3] = lerp(a.values[3], b.values[3], u);
            m.m[1][3] = lerp(a.values[7], b.values[7], u);
            m.m[2][3] = lerp(a.values[11], b.values[11], u);
            std::copy_n(&m.m[0][0], 16, valueBuffer.begin());
        }
        write();
        return;
    }
}

// For example, "node/spin.ANGLE" gives "node", "spin" and "ANGLE". Only the first slash splits, so
// "a/b/c" gives the sid "b/c". Without a slash, out is left untouched.
bool splitAnimationTarget(const std::wstring& target, AnimationTarget& out) {
    const std::size_t slash = target.find(L'/');
    if (slash == std::wstring::npos)
        return false;
    out.entryName = target.substr(0, slash);
    const std::wstring rest = target.substr(slash + 1);
    const std::size_t dot = rest.find(L'.');
    out.sid = rest.substr(0, dot);
    out.member = dot == std::wstring::npos ? std::wstring() : rest.substr(dot + 1);
    return true;
}

} // namespace nsDedoZudazu::nsColladaLoader
