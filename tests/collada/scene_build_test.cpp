// Documents through parse, build and link without a device: what the scene holds, its lookups,
// transform composition and cameras.

#include "scene_document.h"

#include "../address_space_limit.h"

#include "collada/material_elements.h"
#include "collada/scene.h"
#include "collada/transform_elements.h"

#include <d3dx9math.h>

using namespace nsDedoZudazu::nsColladaLoader;
using namespace nsDedoZudazu::nsColladaParser;
using colladatest::colladaDocument;
using colladatest::meshGeometry;
using colladatest::ParsedDocument;

namespace {

// Parses the body, builds the scene from it and links it, all in the constructor. The scene is
// declared after the document, so it is destroyed, and releases what it built, while the document
// still exists.
struct BuiltScene {
    explicit BuiltScene(const std::string& body) : document(colladaDocument(body)) {
        scene.build(document.parser);
        scene.link();
    }
    ParsedDocument document;
    colladatest::ReleasedScene scene;
};

// The id goes into the markup as it is, so it must hold no quotes or other characters that XML
// would need escaped.
std::string node(const std::string& id, const std::string& content = "") {
    return "<node id=\"" + id + "\">" + content + "</node>";
}

std::string visualScene(const std::string& nodes) {
    return "<library_visual_scenes><visual_scene id=\"vs\">" + nodes +
           "</visual_scene></library_visual_scenes>";
}

// The '#' of both references is added here, so callers pass bare ids. An empty material leaves the
// bind_material element out altogether.
std::string geometryInstance(const std::string& url, const std::string& material = "") {
    std::string bind;
    if (!material.empty())
        bind = "<bind_material><technique_common><instance_material symbol=\"m\" target=\"#" + material +
               "\"/></technique_common></bind_material>";
    return "<instance_geometry url=\"#" + url + "\">" + bind + "</instance_geometry>";
}

// Shiny has one setparam for each case the tests tell apart: a float, a float4, one with two
// values, and two surfaces that differ in the case of their type. Plain has no effect instance and
// so starts without parameters.
const std::string materials =
    "<library_materials><material id=\"Shiny\"><instance_effect url=\"#fx\">"
    "<setparam ref=\"gloss\"><float>0.5</float></setparam>"
    "<setparam ref=\"tint\"><float4>1 2 3 4</float4></setparam>"
    "<setparam ref=\"twice\"><float>1</float><float>2</float></setparam>"
    "<setparam ref=\"Tex\"><surface type=\"2d\"><init_from>a.png</init_from></surface></setparam>"
    "<setparam ref=\"Tex2\"><surface type=\"2D\"><init_from>missing.png</init_from></surface></setparam>"
    "</instance_effect></material><material id=\"Plain\"/></library_materials>";

// Walks the children in the outer loop, so the names come in child order and not in the order of
// the entries. A child that no entry targets adds no name.
std::vector<std::wstring> childNames(const CLScene& scene, const CLNode& parent) {
    std::vector<std::wstring> names;
    for (const CLNode* child : parent.children)
        for (const CLReferenceObject* entry : scene.entries)
            if (entry->target == child)
                names.push_back(entry->name);
    return names;
}

} // namespace

TEST(SceneBuild, HoldsTheEntriesGeometriesAndBindingsOfTheDocument) {
    BuiltScene built(
        "<library_geometries>" + meshGeometry("five", 2, false) + meshGeometry("eight", 1, true) +
        "</library_geometries><library_cameras><camera id=\"Cam-camera\"><optics><technique_common>"
        "<perspective><xfov sid=\"xfov\">60</xfov><znear>2</znear></perspective></technique_common>"
        "</optics></camera><camera id=\"Ortho\"><optics><technique_common><orthographic/>"
        "</technique_common></optics></camera></library_cameras>" +
        materials +
        visualScene(node("A-node", geometryInstance("five", "Shiny") + geometryInstance("nothing")) +
                    node("C-node", "<instance_camera url=\"#Cam-camera\"/>")));
    const CLScene& scene = built.scene;
    ASSERT_EQ(scene.geometries.size(), 2u);
    EXPECT_EQ(scene.geometries[0]->id, L"five");
    EXPECT_EQ(scene.geometries[0]->name, L"five-name");
    EXPECT_EQ(scene.geometries[0]->geometry()->triangleCount, 2u);
    // Five inputs of three floats each give 5 × 12 = 60 bytes, and eight give 96. Corners are not
    // shared, so two triangles make 6 vertices.
    EXPECT_EQ(scene.geometries[0]->geometry()->stride, 60u);
    EXPECT_EQ(scene.geometries[0]->geometry()->vertexCount, 6u);
    EXPECT_EQ(scene.geometries[1]->geometry()->stride, 96u);

    // Cameras, materials, then nodes: creation order; the orthographic camera is skipped.
    ASSERT_EQ(scene.entries.size(), 5u);
    const std::vector<std::wstring> names = {L"Cam-camera", L"Shiny", L"Plain", L"A-node", L"C-node"};
    // Kind 1 is a camera, 2 a material and 0 a node, in step with the names above.
    const std::vector<std::int32_t> kinds = {1, 2, 2, 0, 0};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(scene.entries[i]->name, names[i]);
        EXPECT_EQ(scene.entries[i]->kind, kinds[i]);
    }

    // findObject gives the object behind an entry, and the static cast checks nothing, so the name
    // must be that of a node.
    auto* a = static_cast<CLNode*>(scene.findObject(L"A-node"));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->instances.size(), 1u); // the unknown geometry adds no instance
    EXPECT_EQ(a->instances[0]->target, scene.geometries[0]->geometry());
    ASSERT_NE(a->materialEntry, nullptr);
    EXPECT_EQ(a->materialEntry->name, L"Shiny");
    // The url is kept without its '#'. It stays on the entry even when no effect is found for it.
    EXPECT_EQ(a->materialEntry->effectUrl, L"fx");
    EXPECT_EQ(a->materialEntry->effect, nullptr); // no effect library

    auto* c = static_cast<CLNode*>(scene.findObject(L"C-node"));
    ASSERT_EQ(c->instances.size(), 1u);
    EXPECT_EQ(c->instances[0]->kind, CLInstanceNode::camera);

    const CLMaterial* shiny = a->materialEntry->materialObject();
    // Of the five setparams only gloss and tint count here: "twice" is dropped, and the surfaces
    // go to the texture list or nowhere.
    ASSERT_EQ(shiny->params.size(), 2u); // two children: ignored
    EXPECT_EQ(shiny->params[0]->name, L"gloss");
    EXPECT_STREQ(shiny->params[0]->ansiName.data(), "gloss");
    EXPECT_EQ(shiny->params[1]->name, L"tint");
    ASSERT_EQ(shiny->textures.size(), 1u); // "2d" is not "2D"
    EXPECT_EQ(shiny->textures[0]->name, L"Tex2");
    // The binding is recorded even though its image gives no texture, so code that uses a binding
    // must expect null here.
    EXPECT_EQ(shiny->textures[0]->texture, nullptr);
    EXPECT_EQ(findTextureBinding(a->materialEntry->materialObject(), L"Tex2"), shiny->textures[0]);

    // The dynamic cast also proves that a single float value became a float parameter and not some
    // other type.
    auto* gloss = dynamic_cast<CPParameterFloat*>(built.scene.findMaterialParam(L"Shiny", L"gloss"));
    ASSERT_NE(gloss, nullptr);
    EXPECT_FLOAT_EQ(gloss->value, 0.5f);
    // The node draws with Shiny, yet its own name finds no parameter: this lookup takes the name
    // of a material, not that of a node using it.
    EXPECT_EQ(built.scene.findMaterialParam(L"A-node", L"gloss"), nullptr);
}

TEST(SceneBuild, ComposesTransformsLastFirstAndForcedMatricesReplaceThem) {
    BuiltScene built(
        visualScene(node("n", "<rotate sid=\"r\">0 0 1 90</rotate><translate sid=\"t\">1 0 0</translate>") +
                    node("m", "<matrix>1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1</matrix>")));
    auto* n = static_cast<CLNode*>(built.scene.findObject(L"n"));
    ASSERT_NE(n, nullptr);
    D3DXMATRIX local;
    // The translation, listed last, acts first: (1, 0, 0) moves to (2, 0, 0), and the turn of 90°
    // about z then takes it to (0, 2, 0). In the opposite order the point would end at (1, 1, 0).
    const D3DXVECTOR3 point(1, 0, 0);
    D3DXVECTOR3 moved;
    D3DXVec3TransformCoord(&moved, &point, n->localMatrix(&local));
    EXPECT_NEAR(moved.x, 0.0f, 1e-5f);
    EXPECT_NEAR(moved.y, 2.0f, 1e-5f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-5f);

    auto* m = static_cast<CLNode*>(built.scene.findObject(L"m"));
    m->localMatrix(&local);
    // The document writes the translation in the last column, while D3DX multiplies row vectors
    // and keeps it in the fourth row. The loader therefore transposes: 5 goes from the end of the
    // first row to _41, and _14 is left 0.
    EXPECT_FLOAT_EQ(local._41, 5.0f);
    EXPECT_FLOAT_EQ(local._43, 7.0f);
    EXPECT_FLOAT_EQ(local._14, 0.0f);

    D3DXMATRIX forced;
    D3DXMatrixScaling(&forced, 2, 3, 4);
    n->setMatrix(forced);
    D3DXMatrixScaling(&forced, 5, 6, 7);
    n->setMatrix(forced);
    // The rotation and translation stay in the list beside the forced matrix, which makes three,
    // but they no longer count in the local matrix.
    EXPECT_EQ(n->transforms.size(), 3u); // the second replaces the first
    n->localMatrix(&local);
    EXPECT_EQ(local, forced);

    // World matrices are brought up to date by this call. Nothing above the node moves it, so its
    // world matrix equals its local one.
    built.scene.updateTransforms();
    EXPECT_EQ(n->world, forced);
}

TEST(SceneBuild, MovesTaivvass2FirstAndKeepsTheOthersInOrder) {
    BuiltScene built(visualScene(node("a") + node("b") + node("taivvass2-node") + node("d")));
    // The visual scene is itself a node, the first child of the root, and the document's top nodes
    // hang below it.
    const CLNode* sceneNode = built.scene.root->children.at(0);
    EXPECT_EQ(childNames(built.scene, *sceneNode),
              (std::vector<std::wstring>{L"taivvass2-node", L"a", L"b", L"d"}));
}

TEST(SceneBuild, MaterialsListedAfterTheScenesBindToNoNode) {
    BuiltScene built("<library_geometries>" + meshGeometry("g", 1, false) + "</library_geometries>" +
                     visualScene(node("n", geometryInstance("g", "Shiny"))) + materials);
    // The material is looked up while the node is built, and at that point its library has not
    // been read. The geometry instance is still made, and linking afterwards does not fill in the
    // material.
    auto* n = static_cast<CLNode*>(built.scene.findObject(L"n"));
    EXPECT_EQ(n->instances.size(), 1u);
    EXPECT_EQ(n->materialEntry, nullptr);
    // Parameters added to a node go to its material. This node has none, so the call reports 0.
    EXPECT_EQ(built.scene.addNodeParam(L"n", L"objectid", nullptr), 0);
}

TEST(SceneBuild, CameraDefaultsAndOpticsGiveTheProjection) {
    BuiltScene built(
        "<library_cameras><camera id=\"bare\"><optics><technique_common><perspective/>"
        "</technique_common></optics></camera><camera id=\"set\"><optics><technique_common><perspective>"
        "<xfov>30</xfov><znear>2</znear><zfar>50</zfar></perspective></technique_common></optics>"
        "</camera></library_cameras>" +
        visualScene(node("eye", "<translate>0 0 5</translate>")));
    // The camera's position and view come from the world matrix of the eye node, so the transforms
    // must be updated first.
    built.scene.updateTransforms();
    D3DXMATRIX view, projection, expected;
    D3DXVECTOR3 position;
    float depthRange = 0;
    sceneCameraMatrices(&built.scene, L"eye", L"bare", 2.0f, &view, &projection, &position, &depthRange);
    // A perspective element without children gets a field of 45°, a near plane at 1 and a far
    // plane at 1000, hence the depth range 1000 − 1 = 999.
    EXPECT_FLOAT_EQ(depthRange, 999.0f);
    D3DXMatrixPerspectiveFovRH(&expected, 45.0f * degreesToRadians, 2.0f, 1.0f, 1000.0f);
    EXPECT_EQ(projection, expected);
    EXPECT_FLOAT_EQ(position.z, 5.0f);
    // The view matrix is the inverse of the eye's placement: the eye at z = 5 shifts the world by
    // −5.
    EXPECT_FLOAT_EQ(view._43, -5.0f);

    float xfov = 0, znear = 0, zfar = 0;
    auto* camera = static_cast<CLReferenceCameraObject*>(built.scene.findEntry(L"set"));
    // This call takes no aspect ratio, and the result is that of 16:9. The angle comes back in
    // degrees, as the document gives it.
    camera->projection(&projection, &xfov, &znear, &zfar);
    EXPECT_EQ(xfov, 30.0f);
    EXPECT_EQ(znear, 2.0f);
    EXPECT_EQ(zfar, 50.0f);
    D3DXMatrixPerspectiveFovRH(&expected, 30.0f * degreesToRadians, 16.0f / 9.0f, 2.0f, 50.0f);
    EXPECT_EQ(projection, expected);

    // Unknown ids leave everything unchanged.
    depthRange = 7;
    sceneCameraMatrices(&built.scene, L"none", L"none", 1.0f, &view, &projection, &position, &depthRange);
    EXPECT_EQ(depthRange, 7.0f);
}

TEST(SceneBuild, LinksAnimationsToTheirMembers) {
    // All four channels share one sampler with the keys 0 → 10 and 1 → 20. Each tangent point
    // coincides with its key.
    const std::string keys =
        "<source id=\"in\"><float_array id=\"in-a\" count=\"2\">0 1</float_array></source>"
        "<source id=\"out\"><float_array id=\"out-a\" count=\"2\">10 20</float_array></source>"
        "<source id=\"ip\"><Name_array id=\"ip-a\" count=\"2\">BEZIER BEZIER</Name_array></source>"
        "<source id=\"it\"><float_array id=\"it-a\" count=\"4\">0 10 1 20</float_array></source>"
        "<source id=\"ot\"><float_array id=\"ot-a\" count=\"4\">0 10 1 20</float_array></source>"
        "<sampler id=\"s\"><input semantic=\"INPUT\" source=\"#in\"/>"
        "<input semantic=\"OUTPUT\" source=\"#out\"/><input semantic=\"INTERPOLATION\" "
        "source=\"#ip\"/><input semantic=\"IN_TANGENT\" source=\"#it\"/>"
        "<input semantic=\"OUT_TANGENT\" source=\"#ot\"/></sampler>";
    BuiltScene built(
        visualScene(node("n", "<rotate sid=\"r\">0 0 1 0</rotate><translate sid=\"t\">0 0 0</translate>")) +
        "<library_animations><animation>" + keys +
        "<channel source=\"#s\" target=\"n/r.ANGLE\"/><channel source=\"#s\" target=\"n/t.Y\"/>"
        "<channel source=\"#s\" target=\"nslash\"/><channel source=\"#s\" target=\"other/t\"/>"
        "</animation></library_animations>");
    const auto& animations = built.scene.animations;
    ASSERT_EQ(animations.size(), 4u);
    // The offset is the index of the member in the element's values: a rotation holds x, y, z,
    // angle, so ANGLE is 3, and Y of a translation is 1.
    EXPECT_EQ(animations[0]->componentOffset, 3);
    EXPECT_EQ(animations[1]->componentOffset, 1);
    EXPECT_EQ(animations[1]->componentCount, 1);
    // A target without a slash names no element, and one whose node is unknown finds no entry.
    // Both animations stay in the list, so code walking it must expect these nulls.
    EXPECT_EQ(animations[2]->element, nullptr);
    EXPECT_EQ(animations[3]->entry, nullptr);
    // Time 1 is the last key, so both linked channels take its value 20. Only the addressed
    // component changes: the translation becomes (0, 20, 0).
    built.scene.animate(1.0f, 0.0f);
    auto* n = static_cast<CLNode*>(built.scene.findObject(L"n"));
    EXPECT_EQ(n->findTransform(L"r")->element->values[3], 20.0f);
    EXPECT_EQ(n->findTransform(L"t")->element->values, (std::vector<float>{0, 20, 0}));
}

// Open question of the loader, a bad index list: a list outside the subset (kind, inputs, arrays) ends
// the geometry library, while a list whose indices are bad is the element concerned and is skipped
// alone, as the failure rule says; the geometries after it are still built.
TEST(SceneBuild, ListsOutsideTheSubsetEndTheLibraryBadIndexListsOnlyThemselves) {
    // With its second input renamed, the list matches neither of the two input layouts the loader
    // reads.
    const std::string wrongOrder = [] {
        std::string text = meshGeometry("bad", 1, false);
        text.replace(text.find("\"NORMAL\""), 8, "\"TEXCOORD\"");
        return text;
    }();
    {
        BuiltScene built("<library_geometries>" + meshGeometry("good", 1, false) + wrongOrder +
                         meshGeometry("after", 1, false) + "</library_geometries>");
        // The geometry after the wrong one is missing too, which shows that the whole library
        // ended there.
        ASSERT_EQ(built.scene.geometries.size(), 1u);
        EXPECT_EQ(built.scene.geometries[0]->id, L"good");
    }
    // The mesh has a single position, so 0 is the only valid index and 9 lies beyond the source.
    std::string beyondSource = meshGeometry("bad", 1, false, "0 0 0");
    beyondSource.replace(beyondSource.find("<p>0"), 4, "<p>9");
    std::string negativeOffset = meshGeometry("bad", 1, false);
    negativeOffset.replace(negativeOffset.find("offset=\"1\""), 10, "offset=\"-1\"");
    // The float arrays all have the count 3, so the first count of 1 is that of the triangles. The
    // list then claims a million triangles but holds the indices of one.
    std::string lyingCount = meshGeometry("bad", 1, false);
    lyingCount.replace(lyingCount.find("count=\"1\">"), 10, "count=\"1000000\">");
    for (const std::string& bad : {beyondSource, negativeOffset, lyingCount}) {
        BuiltScene built("<library_geometries>" + meshGeometry("good", 1, false) + bad +
                         meshGeometry("after", 1, false) + "</library_geometries>");
        ASSERT_EQ(built.scene.geometries.size(), 2u) << bad;
        EXPECT_EQ(built.scene.geometries[0]->id, L"good");
        EXPECT_EQ(built.scene.geometries[1]->id, L"after") << bad;
    }
}

namespace {

// Builds the geometries under a cap on the address space that the big list's expansion cannot fit
// under; exits 0 when the build ended the library there, as for content it cannot use.
[[noreturn]] void buildWithoutMemoryForTheBigList(const std::string& body) {
    // Parsing comes before the cap, so the memory for the text and its tree does not use up the 16
    // MiB of growth left for the build.
    ParsedDocument document(colladaDocument(body));
    if (!capAddressSpaceGrowth(16u << 20))
        std::_Exit(2);
    CLScene scene;
    scene.build(document.parser);
    // Exit code 1 means a wrong result and 2 that the cap could not be set, so a failure tells
    // which it was. _Exit runs no destructors, so nothing is released under the cap.
    std::_Exit(scene.geometries.size() == 1 && scene.geometries[0]->id == L"good" ? 0 : 1);
}

} // namespace

TEST(SceneBuildDeathTest, NoMemoryForAnExpansionEndsTheGeometryLibrary) {
    // 200 000 triangles of five inputs expand to 36 MB.
    const std::string body = "<library_geometries>" + meshGeometry("good", 1, false) +
                             meshGeometry("big", 200000, false) + meshGeometry("after", 1, false) +
                             "</library_geometries>";
    // The statement runs in a child process, so the cap on memory does not reach the other tests.
    EXPECT_EXIT(buildWithoutMemoryForTheBigList(body), testing::ExitedWithCode(0), "");
}

TEST(SceneBuild, FirstOfEqualIdsWinsEverywhere) {
    std::string twoLists = meshGeometry("g", 1, false);
    const std::size_t listStart = twoLists.find("<triangles");
    const std::size_t listEnd = twoLists.find("</triangles>") + 12;
    // Copies the mesh's only triangle list and makes it one of two triangles: the 15 added zeros
    // are three corners of five indices. Each list becomes a geometry of its own, so two of them
    // share the id g.
    std::string second = twoLists.substr(listStart, listEnd - listStart);
    second.replace(second.find("count=\"1\""), 9, "count=\"2\"");
    second.replace(second.find("<p>"), 3, "<p>0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");
    twoLists.insert(listEnd, second);
    BuiltScene built("<library_geometries>" + twoLists + "</library_geometries>" + materials +
                     visualScene(node("twin", geometryInstance("g", "Plain")) +
                                 node("twin", geometryInstance("g", "Shiny"))));
    const CLScene& scene = built.scene;
    ASSERT_EQ(scene.geometries.size(), 2u);
    EXPECT_EQ(scene.geometries[1]->id, L"g");
    EXPECT_EQ(scene.geometries[1]->geometry()->triangleCount, 2u);

    auto* first = static_cast<CLNode*>(scene.findObject(L"twin"));
    ASSERT_EQ(first->instances.size(), 1u);
    EXPECT_EQ(first->instances[0]->target, scene.geometries[0]->geometry());
    EXPECT_EQ(first->materialEntry->name, L"Plain");

    CPParameterFloat objectId;
    // The parameter lands in Plain, the material of the first twin. Plain had none before, so its
    // count becomes 1.
    EXPECT_EQ(built.scene.addNodeParam(L"twin", L"objectid", &objectId), 1);
    EXPECT_EQ(first->materialEntry->materialObject()->params.size(), 1u);
    EXPECT_EQ(built.scene.addNodeParam(L"Shiny", L"objectid", &objectId), 0) << "a material id names no node";
    // Detaching returns the node and sets its draw mode to 0. The node itself stays valid, as the
    // next line reads it.
    EXPECT_EQ(detachNode(&built.scene, L"twin"), first);
    EXPECT_EQ(first->drawMode, 0);
    EXPECT_EQ(detachNode(&built.scene, L"Shiny"), nullptr);
    EXPECT_EQ(built.scene.setNodeDrawMode(L"nobody", 0), 0);
}

TEST(SceneBuild, SplinesBecomeRawData) {
    BuiltScene built("<library_geometries><geometry id=\"path\"><spline><source id=\"pts\"><float_array "
                     "id=\"pts-a\" count=\"7\">1 2 3 4 5 6 7</float_array></source></spline></geometry>"
                     "</library_geometries>");
    ASSERT_EQ(built.scene.rawData.size(), 1u);
    const CLRawData* data = built.scene.rawData[0]->rawData();
    // Points are made of three floats with w set to 1. Seven floats give two points, and the
    // seventh is left over.
    ASSERT_EQ(data->pointCount, 2);
    EXPECT_EQ(data->points[1], D3DXVECTOR4(4, 5, 6, 1));
}

TEST(SceneBuild, ImportedFileNames) {
    // The name is what follows the escape, so the directories before %20 fall away. A name without
    // an escape comes back whole, and one that breaks off inside an escape comes back empty.
    EXPECT_EQ(importedFileName(L"file:///C:/fx/Program%20Files/shader.fx"), L"Files/shader.fx");
    EXPECT_EQ(importedFileName(L"plain.fx"), L"plain.fx");
    EXPECT_EQ(importedFileName(L"cut%2"), L"");
}
