// Documents written by real exporters: each is read without a fault, and what the reader keeps is what
// the document holds, checked against a plain reading of the file's text.

#include "parsed_document.h"

#include "collada/animation_elements.h"
#include "collada/camera_elements.h"
#include "collada/geometry_elements.h"
#include "collada/material_elements.h"
#include "collada/scene.h"
#include "collada/scene_elements.h"
#include "collada/technique_common.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace nsDedoZudazu::nsColladaParser;
using colladatest::findLibrary;
using colladatest::ParsedDocument;

namespace {

std::vector<std::filesystem::path> documentsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (extension == ".dae")
            paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every float_array of the text by id, its numbers read with a classic-locale stream.
std::map<std::wstring, std::vector<float>> floatArraysInText(const std::string& text) {
    std::map<std::wstring, std::vector<float>> arrays;
    for (std::size_t at = text.find("<float_array"); at != std::string::npos;
         at = text.find("<float_array", at + 1)) {
        const std::size_t tagEnd = text.find('>', at);
        const std::size_t idAt = text.find(" id=\"", at);
        const std::size_t close = text.find("</float_array>", tagEnd);
        if (tagEnd == std::string::npos || idAt > tagEnd || close == std::string::npos)
            continue;
        const std::size_t idEnd = text.find('"', idAt + 5);
        const std::string id = text.substr(idAt + 5, idEnd - idAt - 5);
        const std::string content = text.substr(tagEnd + 1, close - tagEnd - 1);
        if (content.find("<![CDATA[") != std::string::npos)
            continue; // Base64: the reader's own tests check it
        std::istringstream numbers(content);
        numbers.imbue(std::locale::classic());
        std::vector<float> values;
        for (float value = 0; numbers >> value;)
            values.push_back(value);
        arrays[std::wstring(id.begin(), id.end())] = values;
    }
    return arrays;
}

void collectFloatArrays(const ICPColladaXMLNode* node, std::vector<const CPFloatArray*>& out) {
    if (const auto* array = dynamic_cast<const CPFloatArray*>(node))
        out.push_back(array);
    for (const ICPColladaXMLNode* child : node->children)
        collectFloatArrays(child, out);
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Exporters end their number lists with whitespace, which the reader reports as a read past full
// storage ("N, N"); any other diagnostic would mean a count the text does not meet.
void expectOnlyFullStorageDiagnostics(const std::string& printed) {
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        const std::string marker = ": less received than expected: ";
        const std::size_t at = line.find(marker);
        ASSERT_NE(at, std::string::npos) << line;
        const std::string counts = line.substr(at + marker.size());
        const std::size_t comma = counts.find(", ");
        ASSERT_NE(comma, std::string::npos) << line;
        EXPECT_EQ(counts.substr(0, comma), counts.substr(comma + 2)) << line;
    }
}

template <class Library>
std::size_t entriesOf(const ParsedDocument& document) {
    std::size_t count = 0;
    for (std::size_t i = 0; findLibrary<Library>(document, i) != nullptr; ++i)
        count += findLibrary<Library>(document, i)->items.size();
    return count;
}

// Each document is read, and holds every geometry, camera and text float array of its text.
void expectReadAsWritten(const std::vector<std::filesystem::path>& paths) {
    for (const auto& path : paths) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = fileText(path);
        const ParsedDocument document(text);
        EXPECT_EQ(document.result, 0);
        if (document.root() == nullptr) {
            ADD_FAILURE() << "no tree";
            continue;
        }
        expectOnlyFullStorageDiagnostics(document.printed);
        EXPECT_EQ(entriesOf<CPLibraryGeometries>(document), occurrences(text, "<geometry "));
        EXPECT_EQ(entriesOf<CPLibraryCameras>(document), occurrences(text, "<camera "));

        std::vector<const CPFloatArray*> arrays;
        collectFloatArrays(document.root(), arrays);
        const auto written = floatArraysInText(text);
        for (const CPFloatArray* array : arrays) {
            SCOPED_TRACE(std::string(array->id.begin(), array->id.end()));
            const auto found = written.find(array->id);
            if (found != written.end())
                EXPECT_EQ(array->data, found->second);
            else if (text.find("<![CDATA[") == std::string::npos)
                ADD_FAILURE() << "float array not found in the text";
        }
        if (occurrences(text, "<geometry ") > 0) {
            EXPECT_FALSE(arrays.empty());
        }
    }
}

// What the loader should make of a parsed tree: one entry per node, perspective camera and material,
// one animation per channel.
struct ExpectedScene {
    std::size_t nodes = 0, cameras = 0, materials = 0, channels = 0;
};

void countNodes(const CPNode& node, std::size_t& count) {
    ++count;
    for (const CPNode* child : node.childNodes)
        countNodes(*child, count);
}

ExpectedScene expectedScene(const ParsedDocument& document) {
    ExpectedScene expected;
    for (const CPLibraryElement* library : document.root()->libraries)
        for (const ICPColladaXMLNode* item : library->items) {
            if (const auto* scene = dynamic_cast<const CPVisualScene*>(item))
                for (const CPNode* node : scene->nodes)
                    countNodes(*node, expected.nodes);
            if (const auto* camera = dynamic_cast<const CPCamera*>(item))
                expected.cameras +=
                    camera->optics != nullptr && camera->optics->techniqueCommon != nullptr &&
                    camera->optics->techniqueCommon->content != nullptr &&
                    camera->optics->techniqueCommon->content->kind == ICPTechniqueCommonNode::perspective;
            if (dynamic_cast<const CPMaterial*>(item) != nullptr)
                ++expected.materials;
            if (const auto* animation = dynamic_cast<const CPAnimation*>(item))
                expected.channels += animation->channels.size();
        }
    return expected;
}

std::size_t entriesOfKind(const nsDedoZudazu::nsColladaLoader::CLScene& scene, std::int32_t kind) {
    return static_cast<std::size_t>(std::count_if(scene.entries.begin(), scene.entries.end(),
                                                  [kind](const auto* entry) { return entry->kind == kind; }));
}

// Each document is built, linked, animated and drawn-through-transforms without a fault (the sanitizer
// build checks every read), and its scene holds what its tree holds.
void expectBuiltAsHeld(const std::vector<std::filesystem::path>& paths) {
    for (const auto& path : paths) {
        SCOPED_TRACE(path.string());
        const ParsedDocument document(fileText(path));
        ASSERT_NE(document.root(), nullptr);
        nsDedoZudazu::nsColladaLoader::CLScene scene;
        scene.build(document.parser);
        scene.link();
        for (float time : {-1.0f, 0.0f, 0.5f, 3.0f, 1000.0f})
            scene.animate(time, 0.0f);
        scene.updateTransforms();
        const ExpectedScene expected = expectedScene(document);
        EXPECT_EQ(entriesOfKind(scene, 0), expected.nodes);
        EXPECT_EQ(entriesOfKind(scene, 1), expected.cameras);
        EXPECT_EQ(entriesOfKind(scene, 2), expected.materials);
        EXPECT_EQ(scene.animations.size(), expected.channels);
        scene.release();
    }
}

} // namespace

TEST(ColladaSamples, EveryExportersDocumentIsBuiltAndLinked) {
    const auto paths = documentsIn(VOSTRA_COLLADA_SAMPLES);
    if (paths.empty())
        GTEST_SKIP() << "no sample documents in " << VOSTRA_COLLADA_SAMPLES;
    expectBuiltAsHeld(paths);
}

TEST(ColladaSamples, EveryDocumentOfTheShowIsBuiltAndLinked) {
    const auto paths = documentsIn(VOSTRA_ASSET_STAGING_DIR);
    if (paths.empty())
        GTEST_SKIP() << "no generated documents in " << VOSTRA_ASSET_STAGING_DIR;
    expectBuiltAsHeld(paths);
}

TEST(ColladaSamples, EveryExportersDocumentIsReadAsItHoldsIt) {
    const auto paths = documentsIn(VOSTRA_COLLADA_SAMPLES);
    if (paths.empty())
        GTEST_SKIP() << "no sample documents in " << VOSTRA_COLLADA_SAMPLES;
    expectReadAsWritten(paths);
}

// The show's own documents, as the scene tool writes them at build time.
TEST(ColladaSamples, EveryDocumentOfTheShowIsReadAsItHoldsIt) {
    const auto paths = documentsIn(VOSTRA_ASSET_STAGING_DIR);
    if (paths.empty())
        GTEST_SKIP() << "no generated documents in " << VOSTRA_ASSET_STAGING_DIR;
    expectReadAsWritten(paths);
}

// Blender writes an empty library_controllers before its visual scenes: as an empty element no class
// accepts, it ends the reading of the document element's remaining content.
TEST(ColladaSamples, AnEmptyUnknownLibraryEndsTheDocumentsContent) {
    const std::filesystem::path path =
        std::filesystem::path(VOSTRA_COLLADA_SAMPLES) / "blender274_cameras.dae";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "sample missing: " << path;
    const ParsedDocument document(fileText(path));
    EXPECT_EQ(entriesOf<CPLibraryCameras>(document), 3u);
    EXPECT_NE(findLibrary<CPLibraryImages>(document), nullptr);
    EXPECT_EQ(findLibrary<CPLibraryVisualScenes>(document), nullptr);
}
