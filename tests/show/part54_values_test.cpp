// What the corner hall writes into its documents at chosen beats, on the shared application's device
// over the program's archive, read back after a frame: the three beat curves, the six rhythm handles
// with their delays, "koko", the tint's components, the constants, the rotor's matrix and the glow
// centre. Expected values are worked out from the script's formulas by hand.

#include "traced_part_frame.h"

#include "collada/material_elements.h"
#include "collada/scene.h"
#include "show/part54.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using nsDedoZudazu::nsColladaLoader::CLNode;
using nsDedoZudazu::nsColladaLoader::CLReferenceObject;
using nsDedoZudazu::nsColladaLoader::CLScene;
using nsDedoZudazu::nsColladaParser::CPParameterFloat;
using nsDedoZudazu::nsColladaParser::CPParameterFloat4;
using nsDedoZudazu::nsColladaParser::CPParameterNode;
using VAREVOZAZ::EFFECT::Part54;

namespace {

constexpr float firstBeat = 218.0f;
const D3DXVECTOR4 frameTint(0.1f, 0.2f, 0.3f, 0.4f); // distinct components, to tell which one is written

float documentFloat(const CLScene& scene, const wchar_t* material, const wchar_t* name) {
    const CPParameterNode* parameter = scene.findMaterialParam(material, name);
    if (parameter == nullptr || parameter->kind != CPParameterNode::floatValue)
        return -12345.0f;
    return static_cast<const CPParameterFloat*>(parameter)->value;
}

CLNode* nodeOf(const CLScene& scene, const wchar_t* id) {
    CLReferenceObject* entry = scene.findEntry(id);
    if (entry == nullptr || entry->kind != CLReferenceObject::visualSceneNode)
        return nullptr;
    return static_cast<CLNode*>(entry->target);
}

class Part54Values : public PartOnSharedApp<Part54> {
protected:
    // The alternation's three spans of two beats, then the part to its end.
    static void SetUpTestSuite() {
        startPart({{firstBeat, firstBeat + 2.0f},
                   {firstBeat + 4.0f, firstBeat + 6.0f},
                   {firstBeat + 8.0f, firstBeat + 10.0f},
                   {232.0f, 264.0f}});
    }
    static void drawAt(float e) { frame->drawAt(*part, firstBeat + e, frameTint); }
    static float hall(const wchar_t* material, const wchar_t* name) {
        return documentFloat(part->hallScene(), material, name);
    }
};

} // namespace

// "_1_-_Default1"/"cc7", "otusmatinside"/"cc7" and "_1_-_Default1"/"cc8" by the local beat's table, with
// r(e) and s(v) (v = e - 16 from 30 on) from 12 on.
TEST_F(Part54Values, TheThreeBeatCurves) {
    struct Case {
        float e;
        float defaultCc7, insideCc7, defaultCc8;
        const char* row;
    };
    for (const Case& c :
         {Case{1.0f, 0.25f, 0.0f, 5.0f, "e < 4"}, Case{5.0f, 0.25f, 1.1f, 2.2f, "4 <= e < 8"},
          Case{9.0f, 1.0f, 7.0f, 4.25f, "8 <= e < 12"},
          Case{17.0f, 0.038060f, 0.038060f, 0.853553f, "r rising, s in its first ramp"},
          Case{24.5f, 0.0f, 0.0f, 5.402241f, "r = 0, s = 5.25 + ..."},
          Case{30.5f, 0.766016f, 0.766016f, 0.038060f, "r falling, s replayed from 14.5"},
          Case{44.0f, 0.0f, 0.0f, 9.25f, "v = 28"}, Case{45.5f, 0.0f, 0.0f, 2.3125f, "v = 29.5"}}) {
        drawAt(c.e);
        EXPECT_NEAR(hall(L"_1_-_Default1", L"cc7"), c.defaultCc7, 1e-4f) << c.row;
        EXPECT_NEAR(hall(L"otusmatinside", L"cc7"), c.insideCc7, 1e-4f) << c.row;
        EXPECT_NEAR(hall(L"_1_-_Default1", L"cc8"), c.defaultCc8, 1e-4f) << c.row;
    }
}

// Strokes at 0, 1.5, 3, 4.5, 6, 7 of each eight-beat bar, each handle delayed by 0.05 w beats
// (w = 4, 2, 0, 1, 3, 5); "koko" = 0.75 + the last handle's time since its stroke.
TEST_F(Part54Values, TheRhythmHandlesKeepTheirOwnDelaysAndKokoFollowsTheLast) {
    struct Case {
        float e;
        float handles[6];
        float koko;
    };
    for (const Case& c :
         {Case{17.0f, {0, 0, 5, 0, 0, 0}, 2.0f}, Case{21.22f, {4.8f, 3.8f, 2.8f, 3.3f, 4.3f, 0}, 1.72f},
          Case{45.5f, {2.0f, 1.0f, 0.0f, 0.5f, 1.5f, 2.5f}, 1.0f}}) {
        drawAt(c.e);
        for (int i = 0; i < 6; ++i) {
            const std::wstring material = L"juustomusta" + std::to_wstring(i + 1);
            EXPECT_NEAR(hall(material.c_str(), L"negvalue"), c.handles[i], 2e-3f)
                << "juustomusta" << i + 1 << " at local beat " << c.e;
        }
        EXPECT_NEAR(documentFloat(part->paintScene(), L"pintamat", L"koko"), c.koko, 1e-3f) << c.e;
    }
    drawAt(9.0f);
    EXPECT_FLOAT_EQ(documentFloat(part->paintScene(), L"pintamat", L"koko"), 0.75f) << "before local beat 14";
}

// "_0_-_Default"/"cc1" is the tint's x and "hi2" its w; the others are fixed.
TEST_F(Part54Values, TheTintAndTheConstantsGoToTheirOwnParameters) {
    drawAt(20.0f);
    EXPECT_FLOAT_EQ(hall(L"_0_-_Default", L"cc1"), frameTint.x);
    EXPECT_FLOAT_EQ(hall(L"_1_-_Default1", L"hi2"), frameTint.w);
    EXPECT_FLOAT_EQ(hall(L"_1_-_Default1", L"hi1"), 3.0f);
    EXPECT_FLOAT_EQ(hall(L"_5_-_Default", L"cc1"), 0.68f);
    EXPECT_FLOAT_EQ(hall(L"_5_-_Default", L"growmax"), 0.0f);
}

// The rotor's local matrix is RotationY(θ) × the fixed offset, θ = 1.25 g (a + b); the glow centre is
// where the rotor stood when the frame was drawn.
TEST_F(Part54Values, TheRotorTurnsInEasedStepsAndTheGlowFollowsIt) {
    CLNode* rotor = nodeOf(part->hallScene(), L"Dummy01-node");
    ASSERT_NE(rotor, nullptr);
    struct Case {
        float e;
        float angle;
        const char* what;
    };
    for (const Case& c : {Case{9.0f, 0.0f, "before local beat 14"},
                          Case{17.0f, 0.306512f, "d = 3: one step, eased half way, step size 3/16"},
                          Case{44.0f, 23.4375f, "d = 30: fifteen steps, g = 1.25"},
                          Case{45.5f, 34.791636f, "d = 31.5: g = 1 + (3.5 / 4)^2"}}) {
        drawAt(c.e);
        D3DXMATRIX turn, offset, expected, local;
        D3DXMatrixRotationY(&turn, c.angle);
        D3DXMatrixTranslation(&offset, 0.139133f, 3.66031f, 11.733f);
        expected = turn * offset;
        rotor->localMatrix(&local);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(local.m[i / 4][i % 4], expected.m[i / 4][i % 4], 2e-4f)
                << c.what << ", element " << i;
        const CPParameterNode* glow = part->paintScene().findMaterialParam(L"pintamat", L"glowPos");
        ASSERT_NE(glow, nullptr);
        ASSERT_EQ(glow->kind, CPParameterNode::float4Value);
        const float* g = static_cast<const CPParameterFloat4*>(glow)->values;
        EXPECT_FLOAT_EQ(g[0], rotor->world._41) << c.what;
        EXPECT_FLOAT_EQ(g[1], rotor->world._42) << c.what;
        EXPECT_FLOAT_EQ(g[2], rotor->world._43) << c.what;
        EXPECT_EQ(g[3], 0.0f) << c.what;
    }
}
