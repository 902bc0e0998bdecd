// A material's bindings applied to a compiled effect and read back from it: the document's float and
// float4, and matrices a part added to the node's material.

#include "scene_document.h"
#include "scene_on_device.h"

#include "collada/material_elements.h"
#include "collada/scene.h"

#include <d3dx9effect.h>

#include <cstring>

using namespace nsDedoZudazu::nsColladaLoader;
using namespace nsDedoZudazu::nsColladaParser;
using colladatest::colladaDocument;
using colladatest::meshGeometry;
using colladatest::ParsedDocument;
using colladatest::SceneOnDevice;

namespace {

// Each of the four parameters feeds a shader: rotor the vertex shader, the other three the pixel
// shader.
const char effectSource[] = R"(
float gloss;
float4 tint;
float4x4 rotor;
float4x4 spare;
float4 vsMain(float3 position : POSITION0) : SV_Position { return mul(float4(position, 1.0), rotor); }
float4 psMain() : SV_Target0 { return tint * gloss + spare[1]; }
technique Main { pass P0 { VertexShader = compile vs_3_0 vsMain(); PixelShader = compile ps_3_0 psMain(); } }
)";

// Only gloss and tint have a setparam; the test adds rotor and spare through the node, which
// instance_material ties to Mat. The numbers are exact in binary, so they can be compared with
// EXPECT_EQ.
const std::string materialDocument = colladaDocument(
    "<library_geometries>" + meshGeometry("g", 1, false) +
    "</library_geometries><library_materials><material id=\"Mat\"><instance_effect url=\"#fx\">"
    "<setparam ref=\"gloss\"><float>0.375</float></setparam>"
    "<setparam ref=\"tint\"><float4>0.5 -2 3.25 8</float4></setparam></instance_effect></material>"
    "</library_materials><library_visual_scenes><visual_scene id=\"vs\"><node id=\"n-node\">"
    "<instance_geometry url=\"#g\"><bind_material><technique_common><instance_material symbol=\"m\" "
    "target=\"#Mat\"/></technique_common></bind_material></instance_geometry></node></visual_scene>"
    "</library_visual_scenes>");

std::vector<float> readBack(ID3DXEffect* effect, const char* name, UINT count) {
    // The -99 filling makes a value the effect did not write show up as a mismatch, since no
    // expected value equals it.
    std::vector<float> values(count, -99.0f);
    EXPECT_EQ(effect->GetFloatArray(name, values.data(), count), D3D_OK) << name;
    return values;
}

// Sixteen different numbers, so that a transposed or shifted matrix reads differently.
D3DXMATRIX numbered(float first) {
    D3DXMATRIX m;
    // Counts row by row: with first = 1, i = 6 puts 7 into m[1][2].
    for (int i = 0; i < 16; ++i)
        m.m[i / 4][i % 4] = first + static_cast<float>(i);
    return m;
}

std::vector<float> floatsOf(const D3DXMATRIX& m) {
    std::vector<float> values(16);
    // Copies the rows in memory order, the same order in which numbered() counts.
    std::memcpy(values.data(), m.m, sizeof m.m);
    return values;
}

} // namespace

TEST_F(SceneOnDevice, ApplySetsEveryBindingOfItsKindUnderItsName) {
    ParsedDocument document(materialDocument);
    colladatest::ReleasedScene scene;
    scene.build(document.parser);
    scene.link();
    // The two ranges, 1 to 16 and -40 to -25, do not overlap, so a mix-up of the matrices would be
    // noticed.
    CPParameterMatrix rotor, spare;
    rotor.setMatrix(numbered(1.0f));
    spare.setMatrix(numbered(-40.0f));
    // The scene is given the address of the local object; the later setMatrix on rotor is expected
    // to reach the effect without adding it again.
    ASSERT_EQ(scene.addNodeParam(L"n-node", L"rotor", &rotor), 1);
    ASSERT_EQ(scene.addNodeParam(L"n-node", L"spare", &spare), 1);

    ID3DXEffect* effect = nullptr;
    // The - 1 leaves the literal's closing null out of the source length.
    ASSERT_EQ(D3DXCreateEffect(demoDevice, effectSource, sizeof effectSource - 1, nullptr, nullptr, 0,
                               nullptr, &effect, nullptr),
              D3D_OK)
        << D3DXGetLastEffectErrors();
    // A failed lookup stays null through the cast, so the check below still catches it.
    const auto* material = static_cast<const CLMaterial*>(scene.findObject(L"Mat"));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->apply(effect), 1);
    EXPECT_EQ(readBack(effect, "gloss", 1), (std::vector<float>{0.375f}));
    EXPECT_EQ(readBack(effect, "tint", 4), (std::vector<float>{0.5f, -2, 3.25f, 8}));
    EXPECT_EQ(readBack(effect, "rotor", 16), floatsOf(numbered(1.0f)));
    EXPECT_EQ(readBack(effect, "spare", 16), floatsOf(numbered(-40.0f)));

    // A part writing the elements changes what the next apply sets.
    rotor.setMatrix(numbered(100.0f));
    // The static_cast relies on the document declaring gloss as a float; setparams of other types
    // need another class.
    static_cast<CPParameterFloat*>(scene.findMaterialParam(L"Mat", L"gloss"))->setValue(2.5f);
    // The effect keeps the earlier values until this second apply, so the reads below must follow
    // it.
    material->apply(effect);
    EXPECT_EQ(readBack(effect, "rotor", 16), floatsOf(numbered(100.0f)));
    EXPECT_EQ(readBack(effect, "gloss", 1), (std::vector<float>{2.5f}));
    effect->Release();
}
