/*
 * Parses small COLLADA documents held as text and checks the tree of objects that results: which
 * elements are kept or skipped, how references and number lists are stored, and in what order
 * children stand. Each test walks down from a library to an entry and its parts, casting where the
 * tree offers only a base class. References are stored without their leading # and are not
 * resolved here, so several documents name sources that do not exist. The last test needs no
 * document and writes into single elements directly.
 */
#include "parsed_document.h"

#include "collada/animation_elements.h"
#include "collada/camera_elements.h"
#include "collada/geometry_elements.h"
#include "collada/material_elements.h"
#include "collada/scene_elements.h"
#include "collada/technique_common.h"

using namespace nsDedoZudazu::nsColladaParser;
using colladatest::colladaDocument;
using colladatest::entryAt;
using colladatest::findLibrary;
using colladatest::ParsedDocument;

namespace {

// The numbers come in several notations, the index list is shorter than the count asks for, and
// the normal and texture inputs refer to sources that are not in the mesh. The parse still
// succeeds.
const std::string geometryDocument = colladaDocument(R"(
  <asset><unit meter="1"/></asset>
  <library_geometries>
    <geometry id="Box-mesh" name="Box">
      <mesh>
        <source id="Box-positions">
          <float_array id="Box-positions-array" count="6">0 1 2 3.5 -4e2 .25</float_array>
          <technique_common>
            <accessor source="#Box-positions-array" count="2" stride="3">
              <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
            </accessor>
          </technique_common>
        </source>
        <vertices id="Box-vertices"><input semantic="POSITION" source="#Box-positions"/></vertices>
        <triangles count="4" material="m">
          <input semantic="VERTEX" source="#Box-vertices" offset="0"/>
          <input semantic="NORMAL" source="#Box-normals" offset="1"/>
          <input semantic="TEXCOORD" source="#Box-uv" offset="2" set="1"/>
          <p>0 1 2 3</p>
        </triangles>
        <polylist count="1"><p>0 0 0</p></polylist>
      </mesh>
    </geometry>
    <geometry id="Path" name="Path"><spline><source id="Path-points">
      <float_array count="3">1 2 3</float_array></source><control_vertices/></spline></geometry>
  </library_geometries>)");

} // namespace

TEST(Catalogue, GeometryKeepsSourcesVerticesAndTriangles) {
    const ParsedDocument document(geometryDocument);
    ASSERT_EQ(document.result, 0);
    // Skipped elements such as asset and polylist are passed over without a message.
    EXPECT_EQ(document.printed, "");
    auto* library = findLibrary<CPLibraryGeometries>(document);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(document.root()->libraries.size(), 1u); // asset is skipped
    ASSERT_EQ(library->items.size(), 2u);
    auto* geometry = entryAt<CPGeometry>(library, 0);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->id, L"Box-mesh");
    EXPECT_EQ(geometry->name, L"Box");
    ASSERT_NE(geometry->mesh, nullptr);
    const CPMesh& mesh = *geometry->mesh;
    ASSERT_EQ(mesh.sources.size(), 1u);
    CPSource* source = mesh.findSource(L"Box-positions");
    ASSERT_EQ(source, mesh.sources[0]);
    // The search compares plain ids, so a reference must lose its # before it is looked up.
    EXPECT_EQ(mesh.findSource(L"#Box-positions"), nullptr);
    auto* array = dynamic_cast<CPFloatArray*>(source->array);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->kind, CPArrayElement::floatArray);
    EXPECT_EQ(array->id, L"Box-positions-array");
    // The exponent form -4e2 is read as -400, and .25 needs no leading zero.
    EXPECT_EQ(array->data, (std::vector<float>{0, 1, 2, 3.5f, -400, 0.25f}));
    ASSERT_NE(source->techniqueCommon, nullptr);
    auto* accessor = dynamic_cast<CPAccessor*>(source->techniqueCommon->content);
    ASSERT_NE(accessor, nullptr);
    EXPECT_EQ(accessor->source, L"Box-positions-array");
    EXPECT_EQ(accessor->count, 2);
    // The accessor in the document has no offset, so this is the default.
    EXPECT_EQ(accessor->offset, 0);
    EXPECT_EQ(accessor->stride, 3);
    ASSERT_EQ(accessor->params.size(), 3u);
    EXPECT_EQ(accessor->params[1]->name, L"Y");
    EXPECT_EQ(accessor->params[1]->type, CPParam::floatType);

    ASSERT_NE(mesh.getVertices(), nullptr);
    CPInput* position = mesh.vertices->findInput(CPInput::position);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->getSource(), L"Box-positions");
    // An input that is absent gives null, so a caller has to test the result before using it.
    EXPECT_EQ(mesh.vertices->findInput(CPInput::normal), nullptr);

    ASSERT_EQ(mesh.triangles.size(), 1u); // polylist is skipped
    const CPTriangles& triangles = *mesh.triangles[0];
    EXPECT_EQ(triangles.kind, CPPrimitiveSet::triangles);
    EXPECT_EQ(triangles.count, 4);
    ASSERT_EQ(triangles.inputs.size(), 3u);
    EXPECT_EQ(triangles.inputs[0]->semantic, CPInput::vertex);
    EXPECT_EQ(triangles.inputs[2]->semantic, CPInput::texcoord);
    EXPECT_EQ(triangles.inputs[2]->offset, 2);
    EXPECT_EQ(triangles.inputs[2]->set, 1);
    ASSERT_NE(triangles.primitive, nullptr);
    // Each corner takes as many indices as the highest input offset plus one, here 3, and there
    // are 4 triangles of 3 corners.
    EXPECT_EQ(triangles.primitive->capacity, 36); // (2 + 1) × 4 × 3
    ASSERT_EQ(triangles.primitive->indices.size(), 36u);
    // The document lists only 0 1 2 3; the remaining 32 places are filled with zeros, so the list
    // has its full length even when the text is short.
    EXPECT_EQ(triangles.primitive->indices[3], 3);
    EXPECT_EQ(triangles.primitive->indices[4], 0);

    auto* path = entryAt<CPGeometry>(library, 1);
    ASSERT_NE(path, nullptr);
    // A geometry holds a mesh or a spline here, and the other pointer stays null, so code that
    // expects a mesh must check for it.
    EXPECT_EQ(path->mesh, nullptr);
    ASSERT_NE(path->spline, nullptr);
    ASSERT_EQ(path->spline->sources.size(), 1u);
    auto* points = dynamic_cast<CPFloatArray*>(path->spline->sources[0]->array);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->data, (std::vector<float>{1, 2, 3}));
    // Every accepted element is a child of its parent, in document order.
    EXPECT_EQ(geometry->children, (std::vector<ICPColladaXMLNode*>{geometry->mesh}));
    // The index list follows the inputs in the document, which makes it the last child.
    EXPECT_EQ(triangles.children.back(), triangles.primitive);
    EXPECT_EQ(triangles.primitive->parent, mesh.triangles[0]);
}

TEST(Catalogue, VisualSceneNodesKeepTransformsAndInstancesInOrder) {
    const ParsedDocument document(colladaDocument(R"(
  <library_visual_scenes>
    <visual_scene id="Scene" name="Scene">
      <node id="Box01-node" name="Box01" type="NODE">
        <translate sid="translate">1 2 3</translate>
        <rotate sid="rotateZ">0 0 1 90</rotate>
        <rotate sid="rotateX">1 0 0 -45</rotate>
        <scale sid="scale">2 2 2</scale>
        <instance_light url="#light"></instance_light>
        <instance_geometry url="#Box-mesh">
          <bind_material><technique_common>
            <instance_material symbol="m1" target="#First"><bind_vertex_input semantic="UV"/></instance_material>
            <instance_material symbol="m2" target="#Second"/>
          </technique_common></bind_material>
        </instance_geometry>
        <instance_camera url="#Camera01-camera"/>
        <node id="Child-node"><matrix>1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1</matrix></node>
      </node>
    </visual_scene>
  </library_visual_scenes>)"));
    auto* scene = entryAt<CPVisualScene>(findLibrary<CPLibraryVisualScenes>(document), 0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->id, L"Scene");
    ASSERT_EQ(scene->nodes.size(), 1u);
    const CPNode& node = *scene->nodes[0];
    EXPECT_EQ(node.id, L"Box01-node");
    EXPECT_EQ(node.name, L"Box01");
    // Transforms of all kinds share one list in document order, because the order in which they
    // are combined decides the final placement. The two rotations can be told apart only by their
    // sid.
    ASSERT_EQ(node.transforms.size(), 4u);
    EXPECT_EQ(node.transforms[0]->kind, CPTransformationElement::translate);
    EXPECT_EQ(node.transforms[1]->kind, CPTransformationElement::rotate);
    EXPECT_EQ(node.transforms[1]->sid, L"rotateZ");
    EXPECT_EQ(node.transforms[2]->sid, L"rotateX");
    EXPECT_EQ(node.transforms[3]->kind, CPTransformationElement::scale);
    EXPECT_EQ(node.transforms[1]->values, (std::vector<float>{0, 0, 1, 90}));
    // A rotation has four numbers: three for the axis and one for the angle in degrees.
    EXPECT_EQ(node.transforms[2]->getCount(), 4);
    // The node names three instances, but the light is not kept, so the camera moves up to index
    // 1.
    ASSERT_EQ(node.instances.size(), 2u);
    auto* geometry = dynamic_cast<CPInstanceGeometry*>(node.instances[0]);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->kind, CPInstanceNode::geometry);
    EXPECT_EQ(geometry->url, L"Box-mesh");
    ASSERT_NE(geometry->bindMaterial, nullptr);
    const CPTechniqueCommon* technique = geometry->bindMaterial->techniqueCommon;
    ASSERT_NE(technique, nullptr);
    ASSERT_EQ(technique->children.size(), 2u);
    auto* chosen = dynamic_cast<const CPInstanceMaterial*>(technique->content);
    ASSERT_NE(chosen, nullptr);
    // Both materials remain as children, but `content` holds just one element and each new one
    // replaces the one before. With two materials bound, the second is therefore the one a reader
    // of `content` gets.
    EXPECT_EQ(chosen, technique->children[1]);
    EXPECT_EQ(chosen->symbol, L"m2");
    EXPECT_EQ(chosen->target, L"Second");
    EXPECT_EQ(technique->content->kind, ICPTechniqueCommonNode::instanceMaterial);
    EXPECT_EQ(node.instances[1]->kind, CPInstanceNode::camera);
    EXPECT_EQ(node.instances[1]->url, L"Camera01-camera");
    // The inner node is held by its parent and does not appear in the scene's own list, which has
    // one entry.
    ASSERT_EQ(node.childNodes.size(), 1u);
    ASSERT_EQ(node.childNodes[0]->transforms.size(), 1u);
    const CPTransformationElement& matrix = *node.childNodes[0]->transforms[0];
    EXPECT_EQ(matrix.kind, CPTransformationElement::matrix);
    // The numbers stay as the document writes them, row by row, so the translation 5, 6, 7 stands
    // at indices 3, 7 and 11.
    EXPECT_EQ(matrix.values[3], 5.0f);
    EXPECT_EQ(matrix.values[11], 7.0f);
    EXPECT_EQ(matrix.values[15], 1.0f);
}

TEST(Catalogue, CamerasKeepTheirPerspectiveOptics) {
    const ParsedDocument document(colladaDocument(R"(
  <library_cameras>
    <camera id="Camera01-camera" name="Camera01"><optics><technique_common><perspective>
      <xfov sid="xfov">60</xfov><yfov>40</yfov><aspect_ratio>1.5</aspect_ratio>
      <znear sid="znear">0.5</znear><zfar>2000</zfar>
    </perspective></technique_common></optics></camera>
    <camera id="Ortho"><optics><technique_common><orthographic><xmag>1</xmag></orthographic>
    </technique_common></optics></camera>
  </library_cameras>)"));
    auto* cameras = findLibrary<CPLibraryCameras>(document);
    auto* camera = entryAt<CPCamera>(cameras, 0);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->optics, nullptr);
    ASSERT_NE(camera->optics->techniqueCommon, nullptr);
    auto* perspective = dynamic_cast<CPPerspective*>(camera->optics->techniqueCommon->content);
    ASSERT_NE(perspective, nullptr);
    // Because of this gap the positions do not match those in the document: the aspect ratio is
    // third there but has index 1 here. Code should go by `kind` and not by position.
    ASSERT_EQ(perspective->optics.size(), 4u); // yfov is skipped
    EXPECT_EQ(perspective->optics[0]->kind, CPOpticNode::xfov);
    EXPECT_EQ(perspective->optics[0]->sid, L"xfov");
    EXPECT_EQ(perspective->optics[0]->value, 60.0f);
    EXPECT_EQ(perspective->optics[1]->kind, CPOpticNode::aspectRatio);
    EXPECT_EQ(perspective->optics[1]->value, 1.5f);
    EXPECT_EQ(perspective->optics[2]->value, 0.5f);
    EXPECT_EQ(perspective->optics[3]->kind, CPOpticNode::zfar);
    EXPECT_EQ(perspective->optics[3]->value, 2000.0f);
    auto* ortho = entryAt<CPCamera>(cameras, 1);
    ASSERT_NE(ortho, nullptr);
    ASSERT_NE(ortho->optics->techniqueCommon, nullptr);
    // An orthographic camera keeps its optics and technique but has no content, so the null test
    // belongs on `content`, not on the objects above it.
    EXPECT_EQ(ortho->optics->techniqueCommon->content, nullptr);
}

TEST(Catalogue, MaterialsEffectsAndImages) {
    const ParsedDocument document(colladaDocument(R"(
  <library_images><image id="tex" name="tex"><init_from>stone.dds extra words</init_from></image></library_images>
  <library_materials>
    <material id="Stone" name="Stone"><instance_effect url="#StoneFx">
      <setparam ref="shininess"><float>0.75</float></setparam>
      <setparam ref="tint" sid="t"><float4>1 0.5 0.25 1</float4></setparam>
      <setparam ref="diffuseTexture"><surface type="2D"><init_from>stone.dds</init_from></surface></setparam>
      <setparam ref="two"><float>1</float><float>2</float></setparam>
    </instance_effect></material>
  </library_materials>
  <library_effects>
    <effect id="StoneFx" name="StoneFx">
      <profile_COMMON><technique sid="common"><phong/></technique></profile_COMMON>
      <extra><technique profile="NV_import"><import url="./%20stone.fx" profile="fx"/></technique></extra>
    </effect>
  </library_effects>)"));
    auto* image = entryAt<CPImage>(findLibrary<CPLibraryImages>(document), 0);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->initFrom, nullptr);
    // The file name ends at the first white space, so the two extra words are dropped.
    EXPECT_EQ(image->initFrom->file, L"stone.dds");

    auto* material = entryAt<CPMaterial>(findLibrary<CPLibraryMaterials>(document), 0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->id, L"Stone");
    ASSERT_NE(material->instanceEffect, nullptr);
    // The reference #StoneFx is stored as the bare id, ready to compare with the id of the effect
    // below.
    EXPECT_EQ(material->instanceEffect->url, L"StoneFx");
    EXPECT_EQ(material->instanceEffect->kind, CPInstanceNode::effect);
    const auto& setParams = material->instanceEffect->setParams;
    ASSERT_EQ(setParams.size(), 4u);
    EXPECT_EQ(setParams[0]->ref, L"shininess");
    // The class of the value follows from the child element: float, float4 and surface each give
    // their own type, so a reader must cast before using it.
    auto* shininess = dynamic_cast<CPParameterFloat*>(setParams[0]->value);
    ASSERT_NE(shininess, nullptr);
    EXPECT_EQ(shininess->value, 0.75f);
    EXPECT_EQ(setParams[1]->sid, L"t");
    auto* tint = dynamic_cast<CPParameterFloat4*>(setParams[1]->value);
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->values[2], 0.25f);
    auto* surface = dynamic_cast<CPParameterSurface*>(setParams[2]->value);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->kind, CPParameterNode::surfaceValue);
    EXPECT_EQ(surface->type, L"2D");
    // The surface has its own init_from with a file name; it is not a reference to the image
    // library.
    ASSERT_NE(surface->initFrom, nullptr);
    EXPECT_EQ(surface->initFrom->file, L"stone.dds");
    EXPECT_EQ(setParams[3]->children.size(), 2u); // the loader ignores a setparam with two children

    auto* effect = entryAt<CPEffect>(findLibrary<CPLibraryEffects>(document), 0);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->extra, nullptr);
    // Only the technique under extra is in this list; the one in profile_COMMON does not show up
    // here.
    ASSERT_EQ(effect->extra->techniques.size(), 1u);
    const CPTechnique& technique = *effect->extra->techniques[0];
    EXPECT_EQ(technique.profile, L"NV_import");
    // The technique has a profile but no id, and a missing attribute gives an empty string.
    EXPECT_TRUE(technique.id.empty());
    ASSERT_NE(technique.import, nullptr);
    // The address is kept exactly as written: the leading ./ stays and %20 is not turned into a
    // space, so whoever opens the file has to deal with both.
    EXPECT_EQ(technique.import->url, L"./%20stone.fx");
    EXPECT_EQ(technique.import->profile, L"fx");
}

TEST(Catalogue, AnimationsKeepSourcesSamplersAndChannels) {
    const ParsedDocument document(colladaDocument(R"(
  <library_animations>
    <animation id="Box-anim" name="Box">
      <animation id="Box-rotate">
        <source id="in"><float_array id="in-array" count="2">0 1</float_array></source>
        <source id="out"><float_array id="out-array" count="2">0 90</float_array></source>
        <source id="interp"><Name_array id="interp-array" count="2">BEZIER
          LINEAR</Name_array>
          <technique_common><accessor source="#interp-array" count="2"><param name="INTERPOLATION" type="Name"/>
          </accessor></technique_common></source>
        <sampler id="sampler">
          <input semantic="INPUT" source="#in"/><input semantic="OUTPUT" source="#out"/>
          <input semantic="INTERPOLATION" source="#interp"/><input semantic="IN_TANGENT" source="#it"/>
          <input semantic="OUT_TANGENT" source="#ot"/><input semantic="COLOR" source="#c"/>
        </sampler>
        <channel source="#sampler" target="Box-node/rotateX.ANGLE"/>
      </animation>
    </animation>
  </library_animations>)"));
    auto* outer = entryAt<CPAnimation>(findLibrary<CPLibraryAnimations>(document), 0);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->name, L"Box");
    // The outer animation has no sources or channels of its own in this document; they sit in the
    // nested one, so a search for channels has to go down the tree.
    ASSERT_EQ(outer->animations.size(), 1u);
    const CPAnimation& animation = *outer->animations[0];
    ASSERT_EQ(animation.sources.size(), 3u);
    auto* names = dynamic_cast<CPNameArray*>(animation.findSource(L"interp")->array);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->kind, CPArrayElement::nameArray);
    // Names are separated by any white space, so the line break and indent between the two words
    // leave no trace.
    EXPECT_EQ(names->names, (std::vector<std::wstring>{L"BEZIER", L"LINEAR"}));
    auto* accessor = dynamic_cast<CPAccessor*>(animation.findSource(L"interp")->techniqueCommon->content);
    ASSERT_NE(accessor, nullptr);
    EXPECT_EQ(accessor->params[0]->type, CPParam::nameType);
    CPSampler* sampler = animation.findSampler(L"sampler");
    ASSERT_NE(sampler, nullptr);
    // The input with semantic COLOR is kept too, marked as unknown, so the count matches the
    // document. The sources #it, #ot and #c do not exist, which does not matter at this stage.
    ASSERT_EQ(sampler->inputs.size(), 6u);
    const std::int32_t semantics[] = {CPInput::input,     CPInput::output,     CPInput::interpolation,
                                      CPInput::inTangent, CPInput::outTangent, CPInput::unknownSemantic};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(sampler->inputs[i]->semantic, semantics[i]) << i;
    ASSERT_EQ(animation.channels.size(), 1u);
    EXPECT_EQ(animation.channels[0]->source, L"sampler");
    // The target stays in one piece here; splitting it into entry, sid and member is a later step.
    EXPECT_EQ(animation.channels[0]->target, L"Box-node/rotateX.ANGLE");
    EXPECT_EQ(animation.findSampler(L"none"), nullptr);
}

// What set writes, by class; ranges beyond an element's values are cut off.
TEST(Catalogue, SetWritesTheElementsOwnNumbers) {
    const float given[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6};
    CPTranslateElement translate;
    translate.values = {1, 2, 3};
    // The arguments are the numbers, the first index to write and how many: given[0], which is 9,
    // goes to index 1.
    translate.set(given, 1, 1);
    EXPECT_EQ(translate.values, (std::vector<float>{1, 9, 3}));
    // Asks for 16 numbers from index 2 on, but the element ends there, so just the first is
    // written.
    translate.set(given, 2, 16);
    EXPECT_EQ(translate.values, (std::vector<float>{1, 9, 9}));
    // The number meant for index -1 is dropped and the next one, 8, still lands at index 0. The
    // cut therefore does not shift the rest.
    translate.set(given, -1, 2);
    EXPECT_EQ(translate.values, (std::vector<float>{8, 9, 9}));
    CPRotateElement rotate;
    // Index 3 is the angle, so the axis is left alone; given + 3 points at the 6.
    rotate.set(given + 3, 3, 1);
    EXPECT_EQ(rotate.values, (std::vector<float>{0, 0, 0, 6}));
    CPForceMatrixElement forced;
    EXPECT_EQ(forced.kind, CPTransformationElement::forcedMatrix);
    EXPECT_EQ(forced.values, (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    // The text is accepted with a return of 1, yet the matrix remains the identity it was created
    // with.
    EXPECT_EQ(forced.handleText(L"5 5 5"), 1);
    EXPECT_EQ(forced.values[1], 0.0f);

    CPZNear znear;
    // An element with a single number takes the first one given, here given[4] = 5, whatever index
    // and count are passed.
    znear.set(given + 4, 2, 3);
    EXPECT_EQ(znear.value, 5.0f);
    CPParameterFloat4 float4;
    // Unlike the transforms, this class ignores the index 3 and writes its two numbers from the
    // start, so the 9 and 8 land at 0 and 1.
    float4.set(given, 3, 2);
    EXPECT_EQ(float4.values[0], 9.0f);
    EXPECT_EQ(float4.values[1], 8.0f);
    EXPECT_EQ(float4.values[2], 0.0f);
    CPParameterMatrix matrix;
    D3DMATRIX m{};
    // Row 4, column 1 becomes index 3 · 4 + 0 = 12. A translation in this parameter thus sits at
    // 12 to 14, not at 3, 7 and 11 as in a matrix element read from a document.
    m._41 = 12.0f;
    matrix.setMatrix(m);
    EXPECT_EQ(matrix.values[12], 12.0f);
    CPParameterFloat single;
    single.setValue(3.0f);
    EXPECT_EQ(single.value, 3.0f);
}
