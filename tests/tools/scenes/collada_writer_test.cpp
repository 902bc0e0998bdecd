/*
 * Checks the COLLADA text that writeCollada produces by reading it back through a small model of
 * the loader that consumes it. Scenes are built in memory, written and parsed into an XmlTree,
 * then either expanded to raw corner floats for comparison with the source meshes or examined for
 * element order, number formatting and key handles. A second group spoils the shared two-mesh
 * scene in one way per table row and expects a refusal with a matching problem line. Each test
 * builds its own scene, so none depends on the order in which they run.
 */
#include "xml_tree.h"

#include "scenes/collada_writer.h"
#include "scenes/shapes.h"

#include "test_names.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

namespace {

using namespace scenes;
using namespace scenes_test;

// Base64 decoding as the show's reader does it: alphabet characters only, everything else
// (padding and whitespace included) skipped; the bytes read as little-endian 32-bit words.
std::vector<std::uint32_t> decodeWords(const std::string& text) {
    // Gives the six-bit value of a character: A to Z are 0 to 25, a to z are 26 to 51, digits are
    // 52 to 61. The -1 lets the loop below skip '=' and line breaks.
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    std::uint32_t group = 0;
    int have = 0;
    for (char c : text) {
        int v = value(c);
        if (v < 0) {
            continue;
        }
        // The first character of four ends in the highest bits: "AACA" is 0, 0, 2, 0, so group
        // becomes 128 and yields the bytes 00 00 80. With "Pw==" after it the fourth byte is 3F,
        // and the word is the float 1.0.
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (++have == 4) {
            bytes.insert(bytes.end(),
                         {static_cast<std::uint8_t>(group >> 16), static_cast<std::uint8_t>(group >> 8),
                          static_cast<std::uint8_t>(group)});
            group = 0, have = 0;
        }
    }
    // Three leftover characters hold 18 bits, of which the top 16 are two bytes; two hold 12 bits,
    // of which the top 8 are one byte. The shifts drop the filler bits, and a single leftover
    // character is too short for a byte.
    if (have == 3) {
        bytes.insert(bytes.end(),
                     {static_cast<std::uint8_t>(group >> 10), static_cast<std::uint8_t>(group >> 2)});
    } else if (have == 2) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    }
    // The division drops an incomplete last word: 10 bytes give 2 words. The copy keeps the host's
    // byte order, so the words come out as little-endian only on a little-endian host.
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

// A CDATA section marks the Base64 layout and plain content the decimal one. Both end as floats,
// so the tests can treat the two encodings alike.
std::vector<float> floatsOf(const xmlNode* array) {
    std::string text = content(array);
    std::vector<float> out;
    if (hasCData(array)) {
        for (std::uint32_t w : decodeWords(text)) {
            // The word already holds the bits of a float; converting its value would turn
            // 0x3F800000 into 1065353216 instead of 1.0.
            out.push_back(std::bit_cast<float>(w));
        }
        return out;
    }
    std::istringstream in(text);
    // Keeps '.' as the decimal separator whatever the global locale is.
    in.imbue(std::locale::classic());
    float f;
    // Reading stops at the first token that is not a number, so malformed text shows up as an
    // array that is too short for its count.
    while (in >> f) {
        out.push_back(f);
    }
    return out;
}

// Makes the same choice of layout as floatsOf, but the decoded words are used as indices without
// reinterpretation.
std::vector<std::uint32_t> integersOf(const xmlNode* p) {
    if (hasCData(p)) {
        return decodeWords(content(p));
    }
    std::istringstream in(content(p));
    std::vector<std::uint32_t> out;
    std::uint32_t v;
    while (in >> v) {
        out.push_back(v);
    }
    return out;
}

// The box is geometry 0 and the plane geometry 1; tests rely on these positions and on the ids
// given here. The references a and b are used after further additions, so the scene must not move
// what it has handed out.
Scene twoMeshScene() {
    Scene s;
    Effect& fx = s.effect("fx", "lit.fx");
    Material& m = s.material("mat", fx).set("cc7", 0.5f);
    Mesh twoSets = shapes::plane(2, 2, 3, 2);
    // The second uv set is projected from x and z, so the plane needs the longer of the two input
    // lists that expandAsTheLoaderDoes accepts.
    addSecondUvSet(twoSets, [](const Vertex& v) { return Vec3{v.position.x, v.position.z, 0}; });
    const Geometry& a = s.geometry("Box01", shapes::chamferedBox({1, 2, 3}, 0.2f, 2));
    const Geometry& b = s.geometry("Plane01", twoSets);
    s.node("Box01-node").draw(a, m);
    s.node("Plane01-node").translate({0, -1, 0}).draw(b, m);
    return s;
}

// The corner data the show's loader builds from a document's triangles: for every corner and
// input in input order, three floats of that input's source at p[corner * k + offset].
std::vector<float> expandAsTheLoaderDoes(const xmlNode* mesh, std::string& problem) {
    std::map<std::string, std::vector<float>> sources;
    for (xmlNode* s : childrenNamed(mesh, "source")) {
        sources[attribute(s, "id")] = floatsOf(child(s, "float_array"));
    }
    xmlNode* vertices = child(mesh, "vertices");
    // The VERTEX input names the vertices element rather than a source, so the positions are found
    // one step further on, through that element's own input. substr(1) drops the '#' of the
    // reference.
    std::string positions = attribute(child(vertices, "input"), "source").substr(1);
    xmlNode* triangles = child(mesh, "triangles");
    std::vector<xmlNode*> inputs = childrenNamed(triangles, "input");
    std::string semantics;
    for (xmlNode* i : inputs) {
        semantics += attribute(i, "semantic") + " ";
    }
    // Five inputs for one uv set, eight for two. The order is checked as well, because cornersOf
    // lays out the expected floats in exactly this order.
    if (semantics != "VERTEX NORMAL TEXCOORD TEXTANGENT TEXBINORMAL " &&
        semantics != "VERTEX NORMAL TEXCOORD TEXCOORD TEXTANGENT TEXBINORMAL TEXTANGENT TEXBINORMAL ") {
        problem = "inputs " + semantics;
        return {};
    }
    std::size_t k = inputs.size();
    std::size_t count = std::stoul(attribute(triangles, "count"));
    std::vector<std::uint32_t> p = integersOf(child(triangles, "p"));
    // Each corner takes k indices and each triangle three corners: 2 triangles with 5 inputs need
    // 30 entries. Checking this first keeps p[c * k + i] in range below.
    if (p.size() != k * 3 * count) {
        problem = "p holds " + std::to_string(p.size()) + " indices";
        return {};
    }
    std::vector<float> out;
    for (std::size_t c = 0; c < 3 * count; ++c) {
        for (std::size_t i = 0; i < k; ++i) {
            // The lookup below uses the input's position i as its offset, which is right only
            // while the two agree.
            if (std::stoul(attribute(inputs[i], "offset")) != i) {
                problem = "offsets are not 0 .. k-1";
                return {};
            }
            std::string source = attribute(inputs[i], "source").substr(1);
            const std::vector<float>& data = sources[i == 0 ? positions : source];
            std::uint32_t index = p[c * k + i];
            // Every source is read with a stride of three floats, uv included: index 4 copies
            // floats 12, 13 and 14.
            out.insert(out.end(), data.begin() + 3 * index, data.begin() + 3 * index + 3);
        }
    }
    return out;
}

// The corners of a mesh in the order of the loader's vertex inputs.
std::vector<float> cornersOf(const Mesh& mesh) {
    std::vector<float> out;
    auto put = [&](Vec3 v) { out.insert(out.end(), {v.x, v.y, v.z}); };
    // Going through the indices repeats a shared vertex once per corner that uses it, as the
    // expansion does, so the comparison does not depend on how the writer numbers or merges its
    // source entries.
    for (std::uint32_t i : mesh.indices) {
        const Vertex& v = mesh.vertices[i];
        put(v.position);
        put(v.normal);
        // All uv sets come first and the tangent and binormal pairs follow set by set, matching
        // TEXCOORD TEXCOORD TEXTANGENT TEXBINORMAL TEXTANGENT TEXBINORMAL.
        for (int s = 0; s < mesh.uvSets; ++s) {
            put(v.uv[s]);
        }
        for (int s = 0; s < mesh.uvSets; ++s) {
            put(v.tangent[s]);
            put(v.binormal[s]);
        }
    }
    return out;
}

class LoaderReadBack : public testing::TestWithParam<ArrayEncoding> {};

// Writes the scene in the encoding under test, expands each geometry from the document and
// compares it with the mesh still held by the scene. Geometry g of the document must therefore be
// geometry g of the scene.
TEST_P(LoaderReadBack, ExpandsToExactlyTheMeshCornersInEitherLayout) {
    Scene scene = twoMeshScene();
    WriteResult written = writeCollada(scene, {GetParam()});
    ASSERT_TRUE(written.ok());
    XmlTree tree(written.document);
    ASSERT_NE(tree.root(), nullptr);
    std::vector<xmlNode*> geometries = childrenNamed(child(tree.root(), "library_geometries"), "geometry");
    ASSERT_EQ(geometries.size(), 2u);
    for (std::size_t g = 0; g < geometries.size(); ++g) {
        std::string problem;
        std::vector<float> expanded = expandAsTheLoaderDoes(child(geometries[g], "mesh"), problem);
        ASSERT_EQ(problem, "");
        std::vector<float> expected = cornersOf(scene.geometries()[g].mesh);
        ASSERT_EQ(expanded.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Comparing bits instead of values demands that the text form carries enough digits to
            // restore each float exactly, and it tells -0.0 from 0.0.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(expanded[i]), std::bit_cast<std::uint32_t>(expected[i]))
                << "float " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, LoaderReadBack,
                         testing::Values(ArrayEncoding::Text, ArrayEncoding::Base64), [](const auto& info) {
                             return info.param == ArrayEncoding::Text ? "Text" : "Base64";
                         });

// The show's number reader counts whitespace after the last number as one more item and reports
// too many numbers; counts must also match what the arrays hold.
TEST(ColladaWriter, NumberListsEndAtTheirLastNumberAndMatchTheirCounts) {
    WriteResult written = writeCollada(twoMeshScene());
    XmlTree tree(written.document);
    // The lambda calls itself, so it needs a named type that it can capture by reference.
    std::function<void(xmlNode*)> visit = [&](xmlNode* n) {
        for (xmlNode* c : childrenNamed(n, "")) {
            std::string name = nameOf(c);
            if (name == "float_array" || name == "p" || name == "translate" || name == "float") {
                std::string text = content(c);
                // back() and front() need a non-empty string. In a lambda this assertion leaves
                // only the current call, so the walk goes on with the siblings of the parent.
                ASSERT_FALSE(text.empty());
                // std::isspace is undefined for negative values, which a plain char can have,
                // hence the cast.
                EXPECT_FALSE(std::isspace(static_cast<unsigned char>(text.back()))) << name;
                EXPECT_FALSE(std::isspace(static_cast<unsigned char>(text.front()))) << name;
            }
            if (name == "float_array") {
                EXPECT_EQ(floatsOf(c).size(), std::stoul(attribute(c, "count")));
            }
            visit(c);
        }
    };
    visit(tree.root());
}

TEST(ColladaWriter, ListsLibrariesInTheOrderTheLoaderNeeds) {
    Scene s = twoMeshScene();
    // The shared scene has neither cameras nor animations; these two additions give the camera and
    // animation libraries something to hold.
    s.camera("Camera01-camera");
    s.bezier("Plane01-node/translate").key(0, {0, 0, 0}).key(1, {0, 1, 0});
    XmlTree tree(writeCollada(s).document);
    std::string order;
    for (xmlNode* c : childrenNamed(tree.root(), "")) {
        order += nameOf(c) + " ";
    }
    EXPECT_EQ(order,
              "asset library_effects library_materials library_geometries library_cameras library_animations "
              "library_visual_scenes scene ");
}

TEST(ColladaWriter, SameSceneSameBytes) {
    // The scene is built twice, so output that depended on addresses or on leftover state could
    // differ here.
    EXPECT_EQ(writeCollada(twoMeshScene()).document, writeCollada(twoMeshScene()).document);
}

TEST(ColladaWriter, WritesNodeContentInSchemaOrderKeepingTransformOrder) {
    Scene s = twoMeshScene();
    const Camera& camera = s.camera("Camera01-camera");
    Node& n = s.node("Both-node");
    // Transforms, drawing and viewing are interleaved on purpose: rotate must stay ahead of
    // translate as called, while the camera, geometry and child node are sorted behind them.
    n.draw(s.geometries()[0], s.materials()[0])
        .rotate({0, 0, 1}, 90, "r1")
        .view(camera)
        .translate({1, 0, 0})
        .child("Child-node");
    XmlTree tree(writeCollada(s).document);
    // Both-node was added last at the top level, so it is the last node of the visual scene;
    // Child-node is nested inside it.
    xmlNode* node =
        childrenNamed(child(child(tree.root(), "library_visual_scenes"), "visual_scene"), "node").back();
    std::string order;
    for (xmlNode* c : childrenNamed(node, "")) {
        order += nameOf(c) + " ";
    }
    EXPECT_EQ(order, "rotate translate instance_camera instance_geometry node ");
    EXPECT_EQ(content(child(node, "rotate")), "0 0 1 90");
}

TEST(ColladaWriter, AutomaticBezierHandlesRestFlatAtTheEndsAndFollowTheSlopeBetween) {
    Scene s = twoMeshScene();
    // The gaps of 1 and 2 seconds differ, so a handle computed from the wrong neighbouring gap
    // gives a wrong number.
    s.bezier("mat/cc7").key(0, {0}).key(1, {1}).key(3, {5});
    XmlTree tree(writeCollada(s).document);
    xmlNode* animation = child(child(tree.root(), "library_animations"), "animation");
    std::map<std::string, std::vector<float>> arrays;
    for (xmlNode* source : childrenNamed(animation, "source")) {
        if (xmlNode* a = child(source, "float_array")) {
            arrays[attribute(source, "id")] = floatsOf(a);
        }
    }
    // (time, value) pairs; the middle key's slope is (5 - 0) / 3 per second.
    std::vector<float> in = arrays["mat_cc7-anim-intangent"], out = arrays["mat_cc7-anim-outtangent"];
    // Three keys give six floats, with the time of key k at 2k and its value at 2k + 1. For the
    // middle key the incoming value is about 0.444 and the outgoing one about 2.111.
    ASSERT_EQ(in.size(), 6u);
    EXPECT_FLOAT_EQ(out[1], 0);                    // first key: flat
    EXPECT_FLOAT_EQ(in[3], 1 - 5.0f / 3 * 1 / 3);  // a third of a second before, along the slope
    EXPECT_FLOAT_EQ(out[3], 1 + 5.0f / 3 * 2 / 3); // two thirds of a second after
    EXPECT_FLOAT_EQ(in[5], 5);                     // last key: flat
    EXPECT_FLOAT_EQ(out[2], 1 + 2.0f / 3);         // handle time a third of the way on
}

// One way to break a scene. spoil receives a fresh twoMeshScene, so it may use that scene's ids
// and its first effect and material.
struct BadScene {
    const char* name;
    std::function<void(Scene&)> spoil;
    const char* problem; // part of the expected problem line
};

const BadScene badScenes[] = {
    {"duplicate id", [](Scene& s) { s.node("Box01-node"); }, "\"Box01-node\" is used twice"},
    {"id with a space", [](Scene& s) { s.node("Box 02-node"); }, "is not an XML name"},
    {"id starting with a digit", [](Scene& s) { s.material("1mat", s.effects()[0]); }, "is not an XML name"},
    {"target names nothing",
     [](Scene& s) {
         // Both keys are complete and in order, which leaves the target as the thing to complain
         // about.
         s.bezier("Nothing-node/translate").key(0, {0, 0, 0}).key(1, {1, 1, 1});
     },
     "targets nothing"},
    {"unknown sid", [](Scene& s) { s.bezier("Box01-node/rotateZ.ANGLE").key(0, {0}).key(1, {1}); },
     "targets nothing"},
    {"unknown member", [](Scene& s) { s.bezier("Plane01-node/translate.ANGLE").key(0, {0}).key(1, {1}); },
     "targets nothing"},
    {"sid with a space",
     [](Scene& s) {
         // The node id is valid here; the space is in the sid of the rotation.
         s.node("Turn-node").rotate({0, 1, 0}, 0, "rotate Y");
     },
     "not an XML name"},
    {"percent in fx file", [](Scene& s) { s.effect("fx2", "C:%5Cfx.fx"); }, "without spaces or"},
    {"one key",
     [](Scene& s) {
         // The target exists and gets its three values, so only the number of keys is wrong.
         s.bezier("Plane01-node/translate").key(0, {0, 0, 0});
     },
     "needs two keys"},
    {"times going back", [](Scene& s) { s.bezier("mat/cc7").key(1, {0}).key(1, {1}); }, "do not increase"},
    {"wrong value count", [](Scene& s) { s.bezier("Plane01-node/translate").key(0, {0}).key(1, {1}); },
     "the target takes 3"},
    {"linear scalar", [](Scene& s) { s.linear("mat/cc7").key(0, {0}).key(1, {1}); },
     "only 3 or 16 are applied"},
    {"one handle only", [](Scene& s) { s.bezier("mat/cc7").key(0, {0}, {0}, {}).key(1, {1}); },
     "needs both handles"},
    {"spline drawn",
     [](Scene& s) {
         s.node("Path-node").draw(s.spline("Path01", {{0, 0, 0}, {1, 0, 0}}), s.materials()[0]);
     },
     "splines are point lists"},
    {"camera planes", [](Scene& s) { s.camera("Camera01-camera").znear(10).zfar(5); }, "0 < znear < zfar"},
    {"not finite",
     [](Scene& s) {
         // With IEEE floats this division gives infinity.
         s.node("Far-node").translate({0, 1.0f / 0.0f, 0});
     },
     "not finite"},
    {"empty mesh", [](Scene& s) { s.geometry("Empty01", Mesh{}); }, "has no triangles"},
    {"texture file as id", [](Scene& s) { s.material("texmat", s.effects()[0]).texture("T", "my tree.png"); },
     "is not an XML name"},
};

class BadSceneTest : public testing::TestWithParam<BadScene> {};

TEST_P(BadSceneTest, IsRefusedWithTheProblemNamed) {
    Scene s = twoMeshScene();
    GetParam().spoil(s);
    WriteResult written = writeCollada(s);
    ASSERT_FALSE(written.ok());
    // A refused scene must leave no partial document that a caller could store.
    EXPECT_TRUE(written.document.empty());
    bool named = false;
    // One defect may raise several problem lines, so a match in any of them is enough.
    for (const std::string& p : written.problems) {
        named = named || p.find(GetParam().problem) != std::string::npos;
    }
    EXPECT_TRUE(named) << written.problems.front();
}

// GoogleTest allows only letters, digits and underscores in these names, whereas the row names
// contain spaces. They must also stay distinct from row to row.
INSTANTIATE_TEST_SUITE_P(Problems, BadSceneTest, testing::ValuesIn(badScenes),
                         [](const auto& info) { return tools_test::testName(info.param.name); });

} // namespace
