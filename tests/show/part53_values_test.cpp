// What the bird scene writes into its documents and gives its effects at chosen beats, on the shared
// application's device over the program's archive: the bird materials' values and the light colour
// read back from the documents after a frame, "beatvalue" as each of the thirteen light groups is
// drawn, and the overlay's colour per column. Expected values are worked out from the script's
// formulas by hand.

#include "traced_part_frame.h"

#include "collada/material_elements.h"
#include "collada/scene.h"
#include "show/part53.h"

#include <gtest/gtest.h>

#include <memory>

using nsDedoZudazu::nsColladaLoader::CLNode;
using nsDedoZudazu::nsColladaLoader::CLReferenceObject;
using nsDedoZudazu::nsColladaLoader::CLScene;
using nsDedoZudazu::nsColladaParser::CPParameterFloat;
using nsDedoZudazu::nsColladaParser::CPParameterFloat4;
using nsDedoZudazu::nsColladaParser::CPParameterNode;
using VAREVOZAZ::EFFECT::Part53;

namespace {

constexpr float firstBeat = 264.0f;
constexpr int groupCount = 13;

// A material parameter of a document as floats: one for a float, four for a float4, none when absent.
std::vector<float> documentValue(const CLScene& scene, const wchar_t* material, const wchar_t* name) {
    const CPParameterNode* parameter = scene.findMaterialParam(material, name);
    if (parameter == nullptr)
        return {};
    if (parameter->kind == CPParameterNode::floatValue)
        return {static_cast<const CPParameterFloat*>(parameter)->value};
    if (parameter->kind == CPParameterNode::float4Value) {
        const float* v = static_cast<const CPParameterFloat4*>(parameter)->values;
        return {v[0], v[1], v[2], v[3]};
    }
    return {};
}

void expectNear(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance,
                const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " [" << i << "]";
}

class Part53Values : public PartOnSharedApp<Part53> {
protected:
    static void SetUpTestSuite() { startPart({{firstBeat, 328.0f}}); }
    static std::vector<d3dx9port::EffectEvent> drawAt(float e) {
        return frame->drawAt(*part, firstBeat + e, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f));
    }
};

} // namespace

// The bird's materials follow the local beat; the light colour is written every frame.
TEST_F(Part53Values, TheBirdMaterialsAndTheLightColourInTheDocuments) {
    struct Case {
        float e;
        float katkoCd7, katkoCd11, otusCd7;
    };
    // cd7 = e / 8; cd11 = 0.35 (x + 0.35 sin(x π/2)) with x = e + 40; otusmat cd7 = 0.75 fmod((e + 7) / 8,
    // 4) + 1.
    for (const Case& c : {Case{8.0f, 1.0f, 16.8f, 2.40625f}, Case{19.2f, 2.4f, 20.603496f, 3.45625f},
                          Case{62.0f, 7.75f, 35.7f, 1.46875f}}) {
        drawAt(c.e);
        const CLScene& bird = part->mainScene();
        const std::string at = "at local beat " + std::to_string(c.e) + ": ";
        expectNear(documentValue(bird, L"otusmatkatko", L"cd7"), {c.katkoCd7}, 1e-4f,
                   at + "otusmatkatko/cd7");
        expectNear(documentValue(bird, L"otusmatkatko", L"cd9"), {2.0f}, 0.0f, at + "otusmatkatko/cd9");
        expectNear(documentValue(bird, L"otusmatkatko", L"cd11"), {c.katkoCd11}, 1e-3f,
                   at + "otusmatkatko/cd11");
        expectNear(documentValue(bird, L"otusmatkatko", L"cd10"), {-20.0f}, 0.0f, at + "otusmatkatko/cd10");
        expectNear(documentValue(bird, L"otusmat", L"cd7"), {c.otusCd7}, 1e-4f, at + "otusmat/cd7");
        expectNear(documentValue(bird, L"otusmat", L"cd9"), {4.0f}, 0.0f, at + "otusmat/cd9");
        expectNear(documentValue(part->lightScene(), L"_0_-_Default", L"explcolor"),
                   {0.439f, 0.529f, 0.804f, 0.0f}, 0.0f, at + "explcolor");
    }
}

// The glow and the cube's projection centre are the ball's position.
TEST_F(Part53Values, TheGlowAndTheCubeCentreAreTheBall) {
    drawAt(20.0f);
    CLReferenceObject* entry = part->mainScene().findEntry(L"tennis-node");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->kind, CLReferenceObject::visualSceneNode);
    const D3DXMATRIX& world = static_cast<CLNode*>(entry->target)->world;
    const std::vector<float> ball = {world._41, world._42, world._43, 0.0f};
    EXPECT_GT(std::abs(world._41) + std::abs(world._42) + std::abs(world._43), 0.1f)
        << "away from the origin";
    expectNear(documentValue(part->lightScene(), L"_0_-_Default", L"glowPos"), ball, 1e-5f, "glowPos");
    expectNear(documentValue(part->mainScene(), L"_8_-_Default", L"cubeProjPos"), ball, 1e-5f, "cubeProjPos");
}

// "beatvalue" = 0.03 v² with v = min(u + 1 − c, 1), c = 0.75 min(e / 16, 1), as each group is drawn.
TEST_F(Part53Values, EachLightGroupIsDrawnWithItsOwnBeatValue) {
    struct Case {
        float e;
        float even, odd; // groups 0, 2, … and 1, 3, …
        const char* rule;
    };
    for (const Case& c :
         {Case{8.0f, 0.01171875f, 0.03f, "e < 32, m = 0: even groups at their stroke, odd at rest"},
          Case{19.2f, 0.006075f, 0.03f, "e < 32, m = 3.2: even groups 0.2 after the stroke at 3"},
          Case{41.125f, 0.0168525f, 0.0168525f, "32 <= e < 60: w = 4.5, every group alike"},
          Case{62.0f, 0.006348f, 0.006348f, "e >= 60: u = 0.789 - 0.579"}}) {
        const std::vector<std::vector<float>> values = valuesSet(drawAt(c.e), "beatvalue");
        ASSERT_EQ(values.size(), std::size_t(groupCount)) << c.rule;
        for (int i = 0; i < groupCount; ++i)
            expectNear(values[static_cast<std::size_t>(i)], {i % 2 == 0 ? c.even : c.odd}, 2e-6f,
                       std::string(c.rule) + ", group " + std::to_string(i));
    }
}

// At e = 41.125 (e' = 9.125, m = 1.125, s = 0.5703125) only columns 0 (v = 0.125, the window from 1
// overriding the one from 0) and 1 (v = 0.625) are lit.
TEST_F(Part53Values, TheOverlayColumnsTakeTheirOwnTriggers) {
    const std::vector<std::vector<float>> colours = valuesSet(drawAt(41.125f), "briCol");
    ASSERT_EQ(colours.size(), 7u) << "one colour per column, -3 to 3";
    const std::vector<float> dark = {0.0f, 0.0f, 0.0f, 0.0f};
    const std::vector<std::vector<float>> expected = {dark,
                                                      dark,
                                                      dark,
                                                      {0.271861f, 0.114182f, 0.062256f, 0.271861f},
                                                      {0.384024f, 0.16129f, 0.087942f, 0.384024f},
                                                      dark,
                                                      dark};
    for (std::size_t k = 0; k < expected.size(); ++k)
        expectNear(colours[k], expected[k], 2e-5f, "column " + std::to_string(static_cast<int>(k) - 3));
    EXPECT_TRUE(valuesSet(drawAt(32.0f), "briCol").empty()) << "no overlay at e = 32";
}
