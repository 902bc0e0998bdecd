// The one rule for writing a script's value into a material parameter, and the closing part's
// groups of writes that hang on two handles each.

#include "show/part50_handles.h"
#include "show/part_scene.h"
#include "show/scripted_value.h"

#include "collada/material_elements.h"
#include "tests/collada/parsed_document.h"

#include <gtest/gtest.h>

using namespace VAREVOZAZ::EFFECT;
using nsDedoZudazu::nsColladaParser::CPParameterFloat;
using nsDedoZudazu::nsColladaParser::CPParameterFloat4;
using nsDedoZudazu::nsColladaParser::CPParameterMatrix;
using nsDedoZudazu::nsColladaParser::CPParameterNode;

namespace {

ScriptedValue scalarOf(CPParameterNode& parameter) {
    return {&parameter, CPParameterNode::floatValue};
}

} // namespace

TEST(ScriptedValue, WritesOnlyAParameterOfTheKindItWasFoundAs) {
    CPParameterFloat scalar;
    CPParameterFloat4 vector;
    CPParameterMatrix matrix;
    scalarOf(scalar).write(2.5f);
    EXPECT_FLOAT_EQ(scalar.value, 2.5f);

    // A four-float or matrix parameter under a scalar's name is absent: nothing lands in its first slot.
    const ScriptedValue wrongVector = scalarOf(vector);
    const ScriptedValue wrongMatrix = scalarOf(matrix);
    EXPECT_FALSE(wrongVector.found());
    EXPECT_FALSE(wrongMatrix.found());
    wrongVector.write(2.5f);
    wrongMatrix.write(2.5f);
    EXPECT_FLOAT_EQ(vector.values[0], 0.0f);
    EXPECT_FLOAT_EQ(matrix.values[0], 0.0f);

    const ScriptedValue colour(&vector, CPParameterNode::float4Value);
    colour.write(D3DXVECTOR4(0.439f, 0.529f, 0.804f, 0.0f));
    colour.write(9.0f); // a scalar write does not reach a four-float value
    EXPECT_FLOAT_EQ(vector.values[0], 0.439f);
    EXPECT_FLOAT_EQ(vector.values[2], 0.804f);

    const ScriptedValue absent;
    EXPECT_FALSE(absent.found());
    absent.write(1.0f); // nothing to write into, and no crash
}

// The lookups by kind: an id names a node or a material, a parameter holds one float or four, and a
// lookup of the other kind finds nothing rather than a pointer of the wrong type.
TEST(PartScene, FindsEachIdOnlyAsItsKind) {
    const colladatest::ParsedDocument document(colladatest::colladaDocument(
        "<library_materials><material id=\"Shiny\"><instance_effect url=\"#fx\">"
        "<setparam ref=\"gloss\"><float>0.5</float></setparam>"
        "<setparam ref=\"tint\"><float4>1 2 3 4</float4></setparam>"
        "</instance_effect></material></library_materials>"
        "<library_visual_scenes><visual_scene id=\"vs\"><node id=\"lamp\"/></visual_scene>"
        "</library_visual_scenes>"));
    PartScene part;
    part.scene.build(document.parser);
    part.scene.link();

    EXPECT_NE(part.node(L"lamp"), nullptr);
    EXPECT_EQ(part.node(L"Shiny"), nullptr) << "a material is no node";
    EXPECT_NE(part.material(L"Shiny"), nullptr);
    EXPECT_EQ(part.material(L"lamp"), nullptr) << "a node is no material";
    EXPECT_EQ(part.node(L"absent"), nullptr);

    EXPECT_TRUE(part.scalar(L"Shiny", L"gloss").found());
    EXPECT_FALSE(part.scalar(L"Shiny", L"tint").found());
    EXPECT_TRUE(part.vector(L"Shiny", L"tint").found());
    EXPECT_FALSE(part.vector(L"Shiny", L"gloss").found());
    EXPECT_FALSE(part.scalar(L"lamp", L"gloss").found()) << "a node id names no material";
    part.scalar(L"Shiny", L"gloss").write(0.75f);
    const auto* gloss =
        static_cast<const CPParameterFloat*>(part.scene.findMaterialParam(L"Shiny", L"gloss"));
    EXPECT_FLOAT_EQ(gloss->value, 0.75f);
}

// Open question of the closing part, "liru10": the slide's "cd10" is written inside the condition on
// "cd11" and "cc8", as the step's text places it, not whenever it exists on its own.
TEST(ScriptedValue, Part50WritesLiru10OnlyWithLiru11AndLiru8) {
    CPParameterFloat cd11, cd10, cc8;
    const Part50Values values = part50Values(4.0f);
    ASSERT_NE(values.liru10, 0.0f);

    Part50Handles withoutCd11;
    withoutCd11.liru10 = scalarOf(cd10);
    withoutCd11.liru8 = scalarOf(cc8);
    writePart50Values(withoutCd11, values);
    EXPECT_FLOAT_EQ(cd10.value, 0.0f) << "cd10 is not written without cd11";
    EXPECT_FLOAT_EQ(cc8.value, 0.0f);

    Part50Handles all = withoutCd11;
    all.liru11 = scalarOf(cd11);
    writePart50Values(all, values);
    EXPECT_FLOAT_EQ(cd10.value, values.liru10);
    EXPECT_FLOAT_EQ(cd11.value, values.liru11);
    EXPECT_FLOAT_EQ(cc8.value, values.liru8);
}

// The second firing line carries both lines' "cc4" and its own "cd10": all wait for its "cd11" and "cc8".
TEST(ScriptedValue, Part50WritesTheSecondFiringLineAsOneGroup) {
    CPParameterFloat tul4, tulb4, tulb10, tulb11;
    Part50Handles handles;
    handles.tul4 = scalarOf(tul4);
    handles.tulb4 = scalarOf(tulb4);
    handles.tulb10 = scalarOf(tulb10);
    handles.tulb11 = scalarOf(tulb11);
    const Part50Values values = part50Values(20.0f);
    writePart50Values(handles, values);
    for (const CPParameterFloat* p : {&tul4, &tulb4, &tulb10, &tulb11})
        EXPECT_FLOAT_EQ(p->value, 0.0f) << "nothing of the group without \"tulitusmat2\"/\"cc8\"";
}
