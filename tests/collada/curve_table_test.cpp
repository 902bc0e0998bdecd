// A table of curves through a whole scene: channels of three and more keys, linear and Bezier, with
// asymmetric tangents and segments of zero length, built, linked and animated into a node's
// transforms, a camera's field of view and a material's float and float4. The expected values come from plain
// reference formulas here: the Bernstein form of the cubic and a linear blend on the segment that holds
// the time.

#include "scene_document.h"

#include "collada/camera_elements.h"
#include "collada/material_elements.h"
#include "collada/scene.h"
#include "collada/transform_elements.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

using namespace nsDedoZudazu::nsColladaLoader;
using namespace nsDedoZudazu::nsColladaParser;
using colladatest::colladaDocument;
using colladatest::floatSourceText;
using colladatest::ParsedDocument;

namespace {

std::string numbers(const std::vector<float>& values) {
    std::string text;
    char number[32];
    for (float value : values) {
        std::snprintf(number, sizeof number, "%.9g ", static_cast<double>(value)); // exact round trip
        text += number;
    }
    return text;
}

// The segment (i, i + 1) that holds time, or none before the first key or at and after the last:
// the last key whose time is at or before time, so a segment of zero length is never the one.
std::optional<std::size_t> segmentAt(const std::vector<float>& times, float time) {
    if (time < times.front() || time >= times.back())
        return std::nullopt;
    std::size_t i = 0;
    while (times[i + 1] <= time)
        ++i;
    return i;
}

float segmentParameter(const std::vector<float>& times, std::size_t i, float time) {
    return (time - times[i]) / (times[i + 1] - times[i]);
}

// One value per key; the tangents' time halves are written into the document as decoys the
// evaluation must not read.
struct BezierCurve {
    std::vector<float> times, values, inValues, outValues;

    float at(float time) const {
        if (time < times.front())
            return values.front();
        const std::optional<std::size_t> segment = segmentAt(times, time);
        if (!segment)
            return values.back();
        const std::size_t i = *segment;
        const float u = segmentParameter(times, i, time), w = 1.0f - u;
        return w * w * w * values[i] + 3 * w * w * u * outValues[i] + 3 * w * u * u * inValues[i + 1] +
               u * u * u * values[i + 1];
    }
    std::string sources(const std::string& id) const {
        std::vector<float> in, out;
        for (std::size_t k = 0; k < times.size(); ++k) {
            in.insert(in.end(), {times[k] - 0.7f, inValues[k]});
            out.insert(out.end(), {times[k] + 0.9f, outValues[k]});
        }
        const int n = static_cast<int>(times.size());
        return floatSourceText(id + "-it", numbers(in), 2 * n) +
               floatSourceText(id + "-ot", numbers(out), 2 * n);
    }
};

// Three values per key, or sixteen for a matrix.
struct LinearCurve {
    std::vector<float> times;
    std::vector<std::vector<float>> values;

    std::optional<std::vector<float>> at(float time) const {
        const std::optional<std::size_t> segment = segmentAt(times, time);
        if (!segment)
            return std::nullopt; // nothing is written outside the keys
        const std::size_t i = *segment;
        const float u = segmentParameter(times, i, time);
        std::vector<float> out(values[i].size());
        for (std::size_t c = 0; c < out.size(); ++c)
            out[c] = values[i][c] + u * (values[i + 1][c] - values[i][c]);
        return out;
    }
};

std::string animation(const std::string& id, const std::string& target, const std::vector<float>& times,
                      const std::vector<float>& outputs, const std::string& interpolation,
                      const std::string& tangents) {
    const int n = static_cast<int>(times.size());
    std::string names;
    for (int k = 0; k < n; ++k)
        names += interpolation + " ";
    std::string sampler = "<sampler id=\"" + id + "-s\"><input semantic=\"INPUT\" source=\"#" + id +
                          "-in\"/><input semantic=\"OUTPUT\" source=\"#" + id +
                          "-out\"/><input semantic=\"INTERPOLATION\" source=\"#" + id + "-ip\"/>";
    if (!tangents.empty())
        sampler += "<input semantic=\"IN_TANGENT\" source=\"#" + id +
                   "-it\"/><input semantic=\"OUT_TANGENT\" "
                   "source=\"#" +
                   id + "-ot\"/>";
    return "<animation id=\"" + id + "\">" + floatSourceText(id + "-in", numbers(times), n) +
           floatSourceText(id + "-out", numbers(outputs), static_cast<int>(outputs.size())) +
           "<source id=\"" + id + "-ip\"><Name_array count=\"" + std::to_string(n) + "\">" + names +
           "</Name_array></source>" + tangents + sampler + "</sampler><channel source=\"#" + id +
           "-s\" target=\"" + target + "\"/></animation>";
}

std::string bezierAnimation(const std::string& id, const std::string& target, const BezierCurve& curve) {
    return animation(id, target, curve.times, curve.values, "BEZIER", curve.sources(id));
}

// Several values per key, one curve each over the same times, interleaved key by key as a document
// holds them.
std::string bezierAnimation(const std::string& id, const std::string& target,
                            const std::vector<BezierCurve>& curves) {
    std::vector<float> outputs, in, out;
    const std::vector<float>& times = curves.front().times;
    for (std::size_t k = 0; k < times.size(); ++k)
        for (const BezierCurve& curve : curves) {
            outputs.push_back(curve.values[k]);
            in.insert(in.end(), {times[k] - 0.7f, curve.inValues[k]});
            out.insert(out.end(), {times[k] + 0.9f, curve.outValues[k]});
        }
    const int n = static_cast<int>(in.size());
    return animation(id, target, times, outputs, "BEZIER",
                     floatSourceText(id + "-it", numbers(in), n) +
                         floatSourceText(id + "-ot", numbers(out), n));
}

std::string linearAnimation(const std::string& id, const std::string& target, const LinearCurve& curve) {
    std::vector<float> outputs;
    for (const std::vector<float>& key : curve.values)
        outputs.insert(outputs.end(), key.begin(), key.end());
    return animation(id, target, curve.times, outputs, "LINEAR", "");
}

// A rotation about z by degrees in the layout of a matrix element (translation in 3, 7, 11) whose
// rotation block is read as row vectors.
std::vector<float> turnedMatrix(float degrees, float x, float y, float z) {
    const float c = std::cos(degrees * degreesToRadians), s = std::sin(degrees * degreesToRadians);
    return {c, s, 0, x, -s, c, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
}

// A field of view over three keys, the second tangent pulled far to one side of its key.
const BezierCurve fieldOfView = {{0, 2, 5}, {30, 60, 40}, {20, 75, 35}, {50, 45, 50}};
// A rotation angle over four keys with a segment of zero length at 1, where the later key holds.
const BezierCurve angle = {{0, 1, 1, 3}, {0, 90, 180, 270}, {-10, 60, 200, 250}, {40, 120, 170, 300}};
// A material float whose last segment has zero length.
const BezierCurve gloss = {{0, 2, 2}, {0.1f, 0.9f, 0.3f}, {0, 0.2f, 0.8f}, {0.6f, 1.5f, 0}};
// A material's float4, one curve per component over four keys.
const std::vector<BezierCurve> tint = {
    {{0, 1, 2.5f, 4}, {1, 2, 3, 4}, {0, 5, -1, 3}, {2, 0, 6, 1}},
    {{0, 1, 2.5f, 4}, {-1, -2, 0, 8}, {-3, 1, 2, 9}, {4, -5, 1, 0}},
    {{0, 1, 2.5f, 4}, {10, 20, 15, 5}, {0, 30, 10, 0}, {12, 25, 40, 2}},
    {{0, 1, 2.5f, 4}, {0.5f, 0.25f, 0.75f, 1}, {0, 1, 0, 2}, {1, 0, 1, 1}}};
const LinearCurve translation = {{0, 1, 1, 3}, {{0, 0, 0}, {10, 20, 30}, {-10, -20, -30}, {50, 60, 70}}};
const LinearCurve turn = {
    {1, 2, 4}, {turnedMatrix(0, 0, 0, 0), turnedMatrix(60, 6, -3, 9), turnedMatrix(150, 12, 3, -9)}};

const std::string curvesDocument = colladaDocument(
    "<library_cameras><camera id=\"Cam-camera\"><optics><technique_common><perspective>"
    "<xfov sid=\"xfov\">45</xfov><znear sid=\"znear\">1</znear></perspective></technique_common></optics>"
    "</camera></library_cameras>"
    "<library_materials><material id=\"Mat\"><instance_effect url=\"#fx\">"
    "<setparam ref=\"gloss\"><float>0.5</float></setparam><setparam ref=\"tint\"><float4>9 9 9 9</float4>"
    "</setparam></instance_effect></material></library_materials>"
    "<library_visual_scenes><visual_scene id=\"vs\"><node id=\"Box-node\"><translate sid=\"translate\">"
    "7 7 7</translate><rotate sid=\"rotateZ\">0 0 1 5</rotate><matrix sid=\"matrix\">"
    "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix></node></visual_scene></library_visual_scenes>"
    "<library_animations>" +
    bezierAnimation("fov", "Cam-camera/xfov", fieldOfView) +
    bezierAnimation("ang", "Box-node/rotateZ.ANGLE", angle) + bezierAnimation("gl", "Mat/gloss", gloss) +
    bezierAnimation("ti", "Mat/tint", tint) + linearAnimation("tr", "Box-node/translate", translation) +
    linearAnimation("mx", "Box-node/matrix", turn) + "</library_animations>");

float cameraFieldOfView(const CLScene& scene) {
    auto* camera = static_cast<CLReferenceCameraObject*>(scene.findEntry(L"Cam-camera"));
    D3DXMATRIX projection;
    float xfov = 0, znear = 0, zfar = 0;
    camera->projection(&projection, &xfov, &znear, &zfar);
    return xfov;
}

} // namespace

TEST(CurveTable, ChannelsOfManyKeysWriteTheirSegmentsValueIntoEveryKindOfTarget) {
    ParsedDocument document(curvesDocument);
    colladatest::ReleasedScene scene;
    scene.build(document.parser);
    scene.link();
    ASSERT_EQ(scene.animations.size(), 6u);
    for (const CLAnimation* animation : scene.animations)
        ASSERT_NE(animation->element, nullptr)
            << "unresolved: " << std::string(animation->target.begin(), animation->target.end());
    auto* box = static_cast<CLNode*>(scene.findObject(L"Box-node"));
    const std::vector<float>& translate = box->findTransform(L"translate")->element->values;
    const std::vector<float>& rotate = box->findTransform(L"rotateZ")->element->values;
    const std::vector<float>& matrix = box->findTransform(L"matrix")->element->values;
    auto* glossParam = dynamic_cast<CPParameterFloat*>(scene.findMaterialParam(L"Mat", L"gloss"));
    ASSERT_NE(glossParam, nullptr);
    auto* tintParam = dynamic_cast<CPParameterFloat4*>(scene.findMaterialParam(L"Mat", L"tint"));
    ASSERT_NE(tintParam, nullptr);

    // Linear channels leave their element as it was outside their keys.
    std::vector<float> lastTranslate = translate, lastMatrix = matrix;
    const float times[] = {-2, 0, 0.3f, 0.999f, 1, 1.4f, 1.5f, 2, 2.6f, 2.999f, 3, 3.5f, 4, 4.5f, 5, 9};
    for (float time : times) {
        SCOPED_TRACE("time " + std::to_string(time));
        scene.animate(time, 0.0f);
        EXPECT_NEAR(cameraFieldOfView(scene), fieldOfView.at(time), 1e-3f);
        EXPECT_NEAR(rotate[3], angle.at(time), 1e-3f);
        EXPECT_EQ(rotate[2], 1.0f) << "a member channel writes its component only";
        EXPECT_NEAR(glossParam->value, gloss.at(time), 1e-5f);
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(tintParam->values[c], tint[c].at(time), 1e-4f) << "tint " << c;

        lastTranslate = translation.at(time).value_or(lastTranslate);
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(translate[c], lastTranslate[c], 1e-4f) << "translate " << c;

        // Rotations about one axis slerp as their angles blend.
        if (const std::optional<std::size_t> segment = segmentAt(turn.times, time)) {
            const float u = segmentParameter(turn.times, *segment, time);
            const float degrees[] = {0, 60, 150};
            const std::vector<float> blended = turn.at(time).value();
            lastMatrix = turnedMatrix(degrees[*segment] + u * (degrees[*segment + 1] - degrees[*segment]),
                                      blended[3], blended[7], blended[11]);
        }
        for (std::size_t c = 0; c < 16; ++c)
            EXPECT_NEAR(matrix[c], lastMatrix[c], 1e-5f) << "matrix " << c;
    }
}
