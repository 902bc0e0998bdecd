// Peers as oracles for every generated scene document: the COLLADA 1.4.1 schema (xmllint) and
// assimp, which must find the meshes, cameras and node animations the document declares.

#include "run_command.h"
#include "xml_tree.h"

#include "test_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using namespace scenes_test;
using tools_test::runCommand;
using tools_test::shellQuoted;

// Cuts a build-time list at each '|': "a|b" gives a and b. An empty list gives no items, and a
// trailing bar adds none.
std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, '|')) {
        out.push_back(item);
    }
    return out;
}

// Binary mode keeps line endings as they are, which the byte comparison of documents needs. A file
// that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only builds the shell command; the caller runs it. The catalog lets xmllint resolve the schema's
// references from local files, since --nonet forbids fetching them.
std::string validate(const std::string& path) {
    std::string dir = VOSTRA_COLLADA_SCHEMA_DIR;
    return "XML_CATALOG_FILES=" + shellQuoted(dir + "/catalog.xml") + " xmllint --nonet --noout --schema " +
           shellQuoted(dir + "/collada_schema_1_4_1.xsd") + " " + shellQuoted(path);
}

// The number after "label:" in assimp's report, or -1.
long reported(const std::string& report, const std::string& label) {
    // The newline ties the label to the start of a line and the colon to its full length. Adding 2
    // steps over both: "Meshes" found at 10 puts the number at 18 or later, as std::stol skips
    // spaces.
    std::size_t at = report.find("\n" + label + ":");
    return at == std::string::npos ? -1 : std::stol(report.substr(at + label.size() + 2));
}

// What the import test expects assimp to report. These are sets, so a geometry drawn twice with
// the same material counts once, and with two materials twice.
struct Declared {
    std::set<std::string> meshes;   // geometry and material of each drawn instance
    std::set<std::string> cameras;  // cameras carried by nodes
    std::set<std::string> animated; // nodes that channels move
    std::set<std::string> nodes;
};

void collect(xmlNode* n, Declared& d) {
    for (xmlNode* c : childrenNamed(n, "")) {
        std::string name = nameOf(c);
        if (name == "node") {
            d.nodes.insert(attribute(c, "id"));
        } else if (name == "instance_geometry") {
            xmlNode* material =
                child(child(child(c, "bind_material"), "technique_common"), "instance_material");
            d.meshes.insert(attribute(c, "url") + " " + attribute(material, "target"));
        } else if (name == "instance_camera") {
            d.cameras.insert(attribute(c, "url"));
        }
        // Descends into every element, not just nodes, so nested nodes and the library wrappers
        // above them are all covered.
        collect(c, d);
    }
}

Declared declared(const std::string& document) {
    XmlTree tree(document);
    Declared d;
    // The node ids must be complete before the channels are looked at, since they decide which
    // targets count.
    collect(tree.root(), d);
    if (xmlNode* animations = child(tree.root(), "library_animations")) {
        for (xmlNode* a : childrenNamed(animations, "animation")) {
            std::string target = attribute(child(a, "channel"), "target");
            // "Plane01-node/translate" gives "Plane01-node". A material target such as "mat/cc7"
            // gives "mat", which is no node and so is left out of the channels expected from
            // assimp. Several animations of one node count once.
            std::string entry = target.substr(0, target.find('/'));
            if (d.nodes.count(entry) != 0) {
                d.animated.insert(entry);
            }
        }
    }
    return d;
}

// The elements the show's reader accepts inside each element it accepts. It skips any other
// child with its content; an EMPTY child it skips, though, leaves the skip open until the
// parent's end and hides the rest of the parent's content.
const std::map<std::string, std::set<std::string>> readerAccepts = {
    {"COLLADA",
     {"library_geometries", "library_visual_scenes", "library_animations", "library_cameras",
      "library_images", "library_materials", "library_effects"}},
    {"library_geometries", {"geometry"}},
    {"library_visual_scenes", {"visual_scene"}},
    {"library_animations", {"animation"}},
    {"library_cameras", {"camera"}},
    {"library_images", {"image"}},
    {"library_materials", {"material"}},
    {"library_effects", {"effect"}},
    {"image", {"init_from"}},
    {"material", {"instance_effect"}},
    {"instance_effect", {"setparam"}},
    {"setparam", {"float", "float4", "surface"}},
    {"surface", {"init_from"}},
    {"effect", {"extra"}},
    {"extra", {"technique"}},
    {"technique", {"import"}},
    {"camera", {"optics"}},
    {"optics", {"technique_common"}},
    {"technique_common", {"accessor", "perspective", "instance_material"}},
    {"perspective", {"xfov", "aspect_ratio", "znear", "zfar"}},
    {"geometry", {"mesh", "spline"}},
    {"mesh", {"source", "vertices", "triangles"}},
    {"spline", {"source"}},
    {"source", {"float_array", "Name_array", "technique_common"}},
    {"accessor", {"param"}},
    {"vertices", {"input"}},
    {"triangles", {"input", "p"}},
    {"visual_scene", {"node"}},
    {"node", {"node", "rotate", "translate", "scale", "matrix", "instance_geometry", "instance_camera"}},
    {"instance_geometry", {"bind_material"}},
    {"bind_material", {"technique_common"}},
    {"animation", {"animation", "source", "sampler", "channel"}},
    {"sampler", {"input"}},
};

// Walks only the elements the reader would enter and records each empty child it would skip. An
// empty extra inside a node is recorded, for example, because the node's entry does not list
// extra.
void findHidingElements(const xmlNode* n, std::vector<std::string>& found) {
    auto accepted = readerAccepts.find(nameOf(n));
    // Elements without an entry have no accepted children to descend into, such as float_array.
    if (accepted == readerAccepts.end()) {
        return;
    }
    for (xmlNode* c : childrenNamed(n, "")) {
        if (accepted->second.count(nameOf(c)) != 0) {
            // Only accepted children are followed: whatever lies inside a skipped element is never
            // interpreted by the reader.
            findHidingElements(c, found);
        } else if (c->children == nullptr) {
            found.push_back("<" + nameOf(c) + "/> in <" + nameOf(n) + ">");
        }
    }
}

// The parameter is the path of one staged document.
class GeneratedDocument : public testing::TestWithParam<std::string> {};

TEST_P(GeneratedDocument, HasNoEmptyElementThatHidesContentFromTheShowsReader) {
    XmlTree tree(readFile(GetParam()));
    ASSERT_NE(tree.root(), nullptr);
    std::vector<std::string> found;
    findHidingElements(tree.root(), found);
    // The message is evaluated only when the expectation fails, and then found has a first item.
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST_P(GeneratedDocument, ValidatesAgainstTheColladaSchema) {
    std::string schema = std::string(VOSTRA_COLLADA_SCHEMA_DIR) + "/collada_schema_1_4_1.xsd";
    // Checked first so that a wrong directory is reported as such and not as an invalid document.
    ASSERT_TRUE(std::filesystem::exists(schema)) << schema << " is missing: set VOSTRA_COLLADA_SCHEMA_DIR";
    auto result = runCommand(validate(GetParam()));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Asks for xmllint's own confirmation besides the exit code, so a run that validated nothing
    // does not pass.
    EXPECT_NE(result.output.find("validates"), std::string::npos) << result.output;
}

TEST_P(GeneratedDocument, ImportsInAssimpWithWhatItDeclares) {
    Declared d = declared(readFile(GetParam()));
    // Without any drawn mesh the comparisons below would say little about the import.
    ASSERT_FALSE(d.meshes.empty());
    auto result = runCommand("assimp info " + shellQuoted(GetParam()));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(reported(result.output, "Meshes"), static_cast<long>(d.meshes.size())) << result.output;
    EXPECT_EQ(reported(result.output, "Cameras"), static_cast<long>(d.cameras.size())) << result.output;
    // However many nodes move, one animation is expected, with one channel per moving node. A
    // label missing from the report reads as -1, which matches no count.
    EXPECT_EQ(reported(result.output, "Animations"), d.animated.empty() ? 0 : 1) << result.output;
    EXPECT_EQ(reported(result.output, "Animation Channels"), static_cast<long>(d.animated.size()))
        << result.output;
}

INSTANTIATE_TEST_SUITE_P(Staged, GeneratedDocument, testing::ValuesIn(split(VOSTRA_SCENE_FILES)),
                         [](const auto& info) {
                             // Uses the file name without its directories. With no slash, npos + 1
                             // wraps to 0 and the whole path is taken.
                             return tools_test::testName(info.param.substr(info.param.find_last_of('/') + 1));
                         });

// Why the staged documents carry their arrays as text: the schema types float_array and p as
// lists of numbers, so the Base64 form the show could also read is neither a valid document nor
// one that other COLLADA readers load.
TEST(Base64Documents, AreNotSchemaValidAndAssimpRefusesThem) {
    tools_test::ScratchFile file("sample_base64.dae");
    const std::string& path = file.path();
    auto written =
        runCommand(shellQuoted(VOSTRA_SAMPLE_SCENE_PROGRAM) + " " + shellQuoted(path) + " --base64");
    // The program must succeed first; otherwise the refusals below could come from a missing file
    // instead of the Base64 arrays.
    ASSERT_EQ(written.exitCode, 0) << written.output;
    auto result = runCommand(validate(path));
    EXPECT_NE(result.exitCode, 0);
    // The complaint has to concern the arrays, so a document that is invalid for some other reason
    // does not satisfy the test.
    EXPECT_NE(result.output.find("float_array"), std::string::npos) << result.output;
    EXPECT_NE(runCommand("assimp info " + shellQuoted(path)).exitCode, 0);
}

TEST(SceneProgram, WritesTheSameBytesAsTheStagedDocument) {
    tools_test::ScratchFile file("sample_again.dae");
    const std::string& path = file.path();
    ASSERT_EQ(runCommand(shellQuoted(VOSTRA_SAMPLE_SCENE_PROGRAM) + " " + shellQuoted(path)).exitCode, 0);
    // Relies on the sample program's document being first in the list of staged files.
    std::string staged = split(VOSTRA_SCENE_FILES).front();
    EXPECT_EQ(readFile(path), readFile(staged));
}

} // namespace
