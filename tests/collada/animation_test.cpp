/*
 * Writes small COLLADA animations as text, parses them and checks the keys that CLAnimation builds
 * and the numbers it puts into a bound element. BuiltChannel does the first half: it parses the
 * text and builds keys from the first channel of the first animation. A test then calls bind to
 * choose the element and component, and evaluate to write the value for a time. Bezier channels
 * hold their end values outside the keys, while linear ones write only from the first key up to,
 * but not at, the last.
 */
#include "parsed_document.h"

#include "collada/animation.h"
#include "collada/animation_elements.h"
#include "collada/material_elements.h"
#include "collada/transform_elements.h"

#include <d3dx9math.h>

#include <cmath>

using namespace nsDedoZudazu::nsColladaParser;
using colladatest::colladaDocument;
using colladatest::entryAt;
using colladatest::findLibrary;
using colladatest::ParsedDocument;
using nsDedoZudazu::nsColladaLoader::AnimationTarget;
using nsDedoZudazu::nsColladaLoader::CLAnimation;
using nsDedoZudazu::nsColladaLoader::CLAnimationSampler;
using nsDedoZudazu::nsColladaLoader::splitAnimationTarget;

namespace {

// The count is written as given and not compared with the values, so a test can announce 40
// numbers and supply none.
std::string floatSource(const std::string& id, int count, const std::string& values) {
    return "<source id=\"" + id + "\"><float_array id=\"" + id + "-array\" count=\"" + std::to_string(count) +
           "\">" + values + "</float_array></source>";
}

std::string nameSource(const std::string& id, int count, const std::string& names) {
    return "<source id=\"" + id + "\"><Name_array count=\"" + std::to_string(count) + "\">" + names +
           "</Name_array></source>";
}

// One animation element with one channel; tangents are left out when empty.
std::string animationDocument(const std::string& sources, bool tangents) {
    // The sampler refers to its sources by the fixed ids in, out, interp, it and ot, so the
    // sources passed in must use these. The interpolation input is written even when no such
    // source is supplied.
    return colladaDocument("<library_animations><animation id=\"a\">" + sources +
                           "<sampler id=\"s\"><input semantic=\"INPUT\" source=\"#in\"/>"
                           "<input semantic=\"OUTPUT\" source=\"#out\"/>"
                           "<input semantic=\"INTERPOLATION\" source=\"#interp\"/>" +
                           (tangents ? "<input semantic=\"IN_TANGENT\" source=\"#it\"/>"
                                       "<input semantic=\"OUT_TANGENT\" source=\"#ot\"/>"
                                     : "") +
                           "</sampler><channel source=\"#s\" target=\"Box-node/translate\"/>"
                           "</animation></library_animations>");
}

struct BuiltChannel {
    explicit BuiltChannel(const std::string& text) : document(text), animation(nullptr, L"") {
        const auto* element = entryAt<CPAnimation>(findLibrary<CPLibraryAnimations>(document), 0);
        // A fatal assertion cannot be used in a constructor, so the null case is reported here and
        // skipped below, which leaves the animation without keys.
        EXPECT_NE(element, nullptr);
        if (element != nullptr && !element->channels.empty())
            animation.buildKeys(*element, *element->channels[0]);
    }
    // Declared before the animation, so it is parsed first and destroyed last.
    ParsedDocument document;
    CLAnimation animation;
};

// Bezier keys 0 → 10 over times 0 … 1 whose tangent values sit on the keys: a smoothstep.
const std::string smoothstepDocument = animationDocument(
    floatSource("in", 2, "0 1") + floatSource("out", 2, "0 10") + nameSource("interp", 2, "BEZIER BEZIER") +
        floatSource("it", 4, "0 0 0.66 10") + floatSource("ot", 4, "0.33 0 1 10"),
    true);

} // namespace

TEST(Animation, BezierKeysHoldBeforeAndAfterAndEaseBetween) {
    BuiltChannel channel(smoothstepDocument);
    CLAnimation& animation = channel.animation;
    ASSERT_EQ(animation.keys.size(), 2u);
    EXPECT_EQ(animation.keys[0]->kind, CLAnimationSampler::bezier);
    EXPECT_EQ(animation.valuesPerKey, 1);
    CPTranslateElement translate;
    translate.values = {1, 2, 3};
    animation.bind(&translate, L"Y");
    // With control values 0, 0, 10, 10 the curve is 10 · (3t² − 2t³), where t is the plain share
    // of time between the keys: at 0.25 that is 10 · (0.1875 − 0.03125) = 1.5625. Times before 0
    // and after 1 give the values of the first and last key.
    const struct {
        float time;
        float value;
    } cases[] = {{-1.0f, 0.0f},
                 {0.0f, 0.0f},
                 {0.25f, 10.0f * (3 * 0.0625f - 2 * 0.015625f)},
                 {0.5f, 5.0f},
                 {0.99f, 10.0f * (3 * 0.9801f - 2 * 0.970299f)},
                 {1.0f, 10.0f},
                 {3.0f, 10.0f}};
    for (const auto& c : cases) {
        animation.evaluate(c.time);
        EXPECT_NEAR(translate.values[1], c.value, 1e-4f) << c.time;
    }
    EXPECT_EQ(translate.values[0], 1.0f); // a member channel writes one component
    EXPECT_EQ(translate.values[2], 3.0f);
}

TEST(Animation, LinearTranslateWritesOnlyBetweenItsKeys) {
    BuiltChannel channel(animationDocument(floatSource("in", 2, "1 3") +
                                               floatSource("out", 6, "0 0 0 10 20 30") +
                                               nameSource("interp", 2, "LINEAR LINEAR"),
                                           false));
    CLAnimation& animation = channel.animation;
    // Six output numbers for two input times make three values per key, one for each component of
    // the translation.
    ASSERT_EQ(animation.keys.size(), 2u);
    CPTranslateElement translate;
    translate.values = {7, 7, 7};
    animation.bind(&translate, L"");
    animation.evaluate(0.5f); // before the first key: nothing written
    EXPECT_EQ(translate.values, (std::vector<float>{7, 7, 7}));
    animation.evaluate(1.0f);
    EXPECT_EQ(translate.values, (std::vector<float>{0, 0, 0}));
    // The share of the way is (2.5 − 1) / (3 − 1) = 0.75, so the second key's 10, 20, 30 become
    // 7.5, 15, 22.5.
    animation.evaluate(2.5f);
    EXPECT_EQ(translate.values, (std::vector<float>{7.5f, 15, 22.5f}));
    animation.evaluate(3.0f); // at the last key: the previous value stays
    EXPECT_EQ(translate.values, (std::vector<float>{7.5f, 15, 22.5f}));
    CPRotateElement rotate;
    animation.bind(&rotate, L"ANGLE"); // a linear member channel never writes
    animation.evaluate(2.0f);
    EXPECT_EQ(rotate.values, (std::vector<float>{0, 0, 0, 0}));
}

// A whole matrix: the rotation is interpolated as quaternions, the translation (values 3, 7, 11)
// linearly, and the result keeps the document's layout.
TEST(Animation, LinearMatricesSlerpTheirRotation) {
    BuiltChannel channel(animationDocument(
        floatSource("in", 2, "0 2") +
            floatSource("out", 32, "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1  0 1 0 10 -1 0 0 20 0 0 1 30 0 0 0 1") +
            nameSource("interp", 2, "LINEAR LINEAR"),
        false));
    CLAnimation& animation = channel.animation;
    ASSERT_EQ(animation.keys.size(), 2u);
    EXPECT_EQ(animation.valuesPerKey, 16);
    CPMatrixElement matrix;
    animation.bind(&matrix, L"");
    animation.evaluate(1.0f);
    // Half of a quarter turn is 45 degrees, whose sine and cosine are both √0.5, about 0.707.
    // Averaging the matrices number by number would give 0.5 instead, so this tells the two ways
    // apart. The translation is simply halved to 5, 10, 15.
    const float half = std::sqrt(0.5f);
    const std::vector<float> expected = {half, half, 0, 5, -half, half, 0, 10, 0, 0, 1, 15, 0, 0, 0, 1};
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(matrix.values[i], expected[i], 1e-5f) << i;
}

// One channel per line whose sampler or arrays do not fit: it keeps no keys and never writes.
TEST(Animation, ChannelsThatDoNotFitKeepNoKeys) {
    const std::string in = floatSource("in", 2, "0 1");
    const std::string out = floatSource("out", 2, "0 1");
    const std::string tangents = floatSource("it", 4, "0 0 1 1") + floatSource("ot", 4, "0 0 1 1");
    // STEP is not accepted, Bezier keys need both tangent sources and linear keys must have none.
    // Tangent arrays need two numbers per key, so 2 are too few for two keys. In the last line the
    // sampler names an interpolation source that the document does not contain.
    const std::string cases[] = {
        animationDocument(in + out + nameSource("interp", 2, "LINEAR STEP"), false),
        animationDocument(in + out + nameSource("interp", 2, "BEZIER BEZIER"), false), // names ≠ kind
        animationDocument(in + out + nameSource("interp", 2, "LINEAR LINEAR") + tangents, true),
        animationDocument(in + out + nameSource("interp", 2, "BEZIER BEZIER") +
                              floatSource("it", 4, "0 0 1 1"),
                          true), // one tangent source missing
        animationDocument(in + out + nameSource("interp", 3, "LINEAR LINEAR LINEAR"), false), // more names
        animationDocument(floatSource("in", 0, "") + out + nameSource("interp", 2, "LINEAR LINEAR"), false),
        animationDocument(in + floatSource("out", 40, "") + nameSource("interp", 2, "LINEAR LINEAR"),
                          false), // 20 values per key
        animationDocument(in + out + nameSource("interp", 2, "BEZIER BEZIER") + floatSource("it", 2, "0 0") +
                              floatSource("ot", 4, "0 0 1 1"),
                          true), // short tangents
        animationDocument(in + out, false),
    };
    for (const std::string& text : cases) {
        // Adds the whole document to a failure message, as the cases have no names.
        SCOPED_TRACE(text);
        BuiltChannel channel(text);
        EXPECT_TRUE(channel.animation.keys.empty());
        CPTranslateElement translate;
        channel.animation.bind(&translate, L"");
        // The time lies between the two keys, where a linear pair from 0 to 1 would write 0.5 if
        // it had been kept.
        channel.animation.evaluate(0.5f);
        EXPECT_EQ(translate.values, (std::vector<float>{0, 0, 0}));
    }
}

TEST(Animation, TargetsSplitIntoEntrySidAndMember) {
    AnimationTarget target;
    ASSERT_TRUE(splitAnimationTarget(L"Box-node/rotateX.ANGLE", target));
    EXPECT_EQ(target.entryName, L"Box-node");
    EXPECT_EQ(target.sid, L"rotateX");
    EXPECT_EQ(target.member, L"ANGLE");
    ASSERT_TRUE(splitAnimationTarget(L"Camera01-camera/xfov", target));
    EXPECT_EQ(target.sid, L"xfov");
    // The target still held ANGLE from the first split, so this also shows that an old member is
    // cleared.
    EXPECT_EQ(target.member, L"");
    // The first slash ends the entry name and the first dot starts the member, so later slashes
    // stay in the sid and later dots in the member.
    ASSERT_TRUE(splitAnimationTarget(L"a/b/c.d.e", target));
    EXPECT_EQ(target.sid, L"b/c");
    EXPECT_EQ(target.member, L"d.e");
    // Without a slash there is no sid, and the split is refused.
    EXPECT_FALSE(splitAnimationTarget(L"Box-node", target));
}

TEST(Animation, MembersChooseTheFirstComponent) {
    BuiltChannel channel(smoothstepDocument);
    CPParameterFloat value;
    const struct {
        const wchar_t* member;
        // ANGLE is 3 because a rotation stores its axis in values 0 to 2 and the angle after them.
        // Names are case-sensitive, and one that is not known, such as W or angle, falls back to 0
        // without an error.
        std::int32_t offset;
    } cases[] = {{L"", 0}, {L"ANGLE", 3}, {L"X", 0}, {L"Y", 1}, {L"Z", 2}, {L"W", 0}, {L"angle", 0}};
    for (const auto& c : cases) {
        channel.animation.bind(&value, c.member);
        EXPECT_EQ(channel.animation.componentOffset, c.offset) << c.member;
        EXPECT_EQ(channel.animation.componentCount, 1);
    }
    // The last binding of the loop is still in force; the parameter has a single value, which gets
    // the middle of the 0 to 10 curve.
    channel.animation.evaluate(0.5f);
    EXPECT_FLOAT_EQ(value.value, 5.0f);
}
