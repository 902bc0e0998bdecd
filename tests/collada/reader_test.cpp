/*
 * Parses small COLLADA texts through ParsedDocument and checks three things: the result code, the
 * tree the parser leaves behind, and the text it prints. The result is 0 in each test that looks
 * at it, even for refused or malformed input, so a failure shows only in the tree: no root at all,
 * or a tree that stops early. The tests reach the first geometry's mesh through the shared library
 * lookups and compare the ids of its sources to see which elements were accepted and which were
 * skipped.
 */
#include "parsed_document.h"

#include "collada/diagnostics.h"
#include "collada/geometry_elements.h"
#include "collada/scene_elements.h"

using namespace nsDedoZudazu::nsColladaParser;
using colladatest::colladaDocument;
using colladatest::entryAt;
using colladatest::findLibrary;
using colladatest::ParsedDocument;

namespace {

// Gives null both when there is no geometry at index 0 and when that geometry has no mesh, so
// callers assert the result before they dereference it.
CPMesh* firstMesh(const ParsedDocument& document) {
    auto* geometry = entryAt<CPGeometry>(findLibrary<CPLibraryGeometries>(document), 0);
    return geometry != nullptr ? geometry->mesh : nullptr;
}

// Keeps the order of the mesh's list, so comparing the whole vector checks order and also that no
// skipped source slipped in.
std::vector<std::wstring> sourceIds(const CPMesh& mesh) {
    std::vector<std::wstring> ids;
    for (const CPSource* source : mesh.sources)
        ids.push_back(source->id);
    return ids;
}

} // namespace

// The first text holds a complete COLLADA element one level down. It must not be picked up: only
// the outermost element decides whether a tree is begun.
TEST(ColladaReader, ADocumentElementOtherThanColladaYieldsNoTree) {
    const ParsedDocument document("<scene><COLLADA><library_geometries/></COLLADA></scene>");
    EXPECT_EQ(document.result, 0);
    EXPECT_EQ(document.root(), nullptr);
    const ParsedDocument empty("<other/>");
    EXPECT_EQ(empty.result, 0);
    EXPECT_EQ(empty.root(), nullptr);
}

TEST(ColladaReader, ANullStreamBuildsNoTree) {
    ColladaParser parser;
    EXPECT_EQ(parser.parse(nullptr), 0);
    EXPECT_EQ(parser.root, nullptr);
    // Release is called although no tree was built, so it has to cope with a null root.
    parser.release();
}

// A skipped element with its own end tag ends exactly there, whatever it contains. Known names
// inside it, such as source and mesh, must neither be accepted nor end the skip early.
TEST(ColladaReader, UnknownMarkupIsSkippedHoweverDeep) {
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "<wrap><source id=\"hidden\"/>";
    // Balances the 200 start tags, so the source "b" that follows stands directly in the mesh
    // again.
    for (int i = 0; i < 200; ++i)
        deep += "</wrap>";
    const ParsedDocument document(colladaDocument(
        "<library_geometries><geometry id=\"g\"><mesh>"
        "<source id=\"a\"/><unknown><source id=\"inside\"><float_array count=\"1\">1</float_array></source>"
        "<mesh><source id=\"nested\"/></mesh></unknown>" +
        deep + "<source id=\"b\"/></mesh></geometry></library_geometries>"));
    EXPECT_EQ(document.result, 0);
    CPMesh* mesh = firstMesh(document);
    ASSERT_NE(mesh, nullptr);
    // "inside", "nested" and "hidden" are missing because they lie within skipped elements; "b"
    // shows that reading resumed after both skips.
    EXPECT_EQ(sourceIds(*mesh), (std::vector<std::wstring>{L"a", L"b"}));
}

// The reader's nesting limit lies beyond anything an exporter writes; beyond it the document is
// malformed for the reader, and what was read before stays.
TEST(ColladaReader, NestingBeyondTheReadersLimitKeepsWhatCameBefore) {
    // These start tags get no end tags, so the geometry checked below has to be complete before
    // them.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<wrap>";
    const ParsedDocument document(
        colladaDocument("<library_geometries><geometry id=\"g\"/></library_geometries>"
                        "<library_cameras>" +
                        deep));
    EXPECT_EQ(document.result, 0);
    ASSERT_NE(document.root(), nullptr);
    EXPECT_NE(entryAt<CPGeometry>(findLibrary<CPLibraryGeometries>(document), 0), nullptr);
}

// If an accepted empty element stayed open, the second input would be offered to the first instead
// of to the vertices, and the source "after" would not reach the mesh.
TEST(ColladaReader, AnAcceptedEmptyElementClosesAtOnce) {
    const ParsedDocument document(colladaDocument(
        "<library_geometries><geometry id=\"g\"><mesh><vertices id=\"v\">"
        "<input semantic=\"POSITION\" source=\"#p\"/><input semantic=\"NORMAL\" source=\"#n\"/>"
        "</vertices><source id=\"after\"/></mesh></geometry></library_geometries>"));
    CPMesh* mesh = firstMesh(document);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->vertices, nullptr);
    ASSERT_EQ(mesh->vertices->inputs.size(), 2u);
    // The reference is written "#n" and kept without its leading "#".
    EXPECT_EQ(mesh->vertices->inputs[1]->source, L"n");
    EXPECT_EQ(sourceIds(*mesh), (std::vector<std::wstring>{L"after"}));
}

// An empty element no class accepts leaves the skip open to its parent's end: the rest of the parent
// is ignored, and the parent's following siblings are read normally.
TEST(ColladaReader, AnUnacceptedEmptyElementEndsItsParentsContent) {
    const ParsedDocument document(colladaDocument(
        "<library_geometries>"
        "<geometry id=\"g1\"><mesh><source id=\"a\"/><lines/><source id=\"b\"/></mesh><spline/></geometry>"
        "<geometry id=\"g2\"><mesh><source id=\"c\"/></mesh></geometry>"
        "</library_geometries>"
        "<library_visual_scenes><visual_scene id=\"s\"><node id=\"n\"><instance_light url=\"#l\"/>"
        "<instance_geometry url=\"#g1\"/></node><node id=\"m\"/></visual_scene></library_visual_scenes>"));
    auto* geometries = findLibrary<CPLibraryGeometries>(document);
    ASSERT_NE(geometries, nullptr);
    ASSERT_EQ(geometries->items.size(), 2u);
    auto* first = entryAt<CPGeometry>(geometries, 0);
    // The empty lines element starts the skip, so "b" is lost although a source is normally
    // accepted here.
    EXPECT_EQ(sourceIds(*first->mesh), (std::vector<std::wstring>{L"a"}));
    EXPECT_NE(first->spline, nullptr); // the mesh's end tag closed the skip; the geometry goes on
    EXPECT_EQ(sourceIds(*entryAt<CPGeometry>(geometries, 1)->mesh), (std::vector<std::wstring>{L"c"}));
    auto* scene = entryAt<CPVisualScene>(findLibrary<CPLibraryVisualScenes>(document), 0);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->nodes.size(), 2u);
    // The unaccepted instance_light swallows the instance_geometry after it; node "m" is a sibling
    // of the parent and is still read.
    EXPECT_TRUE(scene->nodes[0]->instances.empty());
}

// The same rule one level higher: the parent is now the document element itself. The root exists
// because it was created before the skip began.
TEST(ColladaReader, AnUnacceptedEmptyChildOfTheDocumentElementEndsTheDocument) {
    const ParsedDocument document(colladaDocument("<asset/><library_geometries><geometry id=\"g\"/>"
                                                  "</library_geometries>"));
    EXPECT_EQ(document.result, 0);
    ASSERT_NE(document.root(), nullptr);
    EXPECT_TRUE(document.root()->libraries.empty()); // the skip stays open to the document's end
}

TEST(ColladaReader, MalformedXmlKeepsTheTreeBuiltSoFar) {
    std::string geometries;
    for (int i = 0; i < 300; ++i)
        geometries += "<geometry id=\"g" + std::to_string(i) + "\"><mesh/></geometry>";
    // The end tag names mesh while geometry is open, which is the fault. The entry "bad" is still
    // in the library with its id, so an element is attached and its attributes are read before its
    // end tag is seen.
    const ParsedDocument document(colladaDocument("<library_geometries>" + geometries +
                                                  "<geometry id=\"bad\"></mesh></library_geometries>"));
    EXPECT_EQ(document.result, 0);
    auto* library = findLibrary<CPLibraryGeometries>(document);
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->items.size(), 301u); // every geometry up to the fault, the last one unfinished
    EXPECT_EQ(entryAt<CPGeometry>(library, 0)->id, L"g0");
    EXPECT_EQ(entryAt<CPGeometry>(library, 300)->id, L"bad");
}

// The refusal comes at the document type, ahead of the COLLADA element, so there is no root at all
// rather than a tree with an empty image id.
TEST(ColladaReader, DocumentTypeDefinitionsAndEntitiesAreRefused) {
    const ParsedDocument document("<!DOCTYPE COLLADA [<!ENTITY e SYSTEM \"/etc/passwd\">]>"
                                  "<COLLADA><library_images><image id=\"&e;\"/></library_images></COLLADA>");
    EXPECT_EQ(document.result, 0);
    EXPECT_EQ(document.root(), nullptr);
}

TEST(ColladaReader, ResultCodesPrintAsEightHexDigits) {
    ::testing::internal::CaptureStdout();
    // The format has no line break, yet the captured text has one after each message: the print
    // functions add it. E_FAIL is negative as a signed value but prints as its plain 32-bit
    // pattern, and 0x2A is padded with zeros to eight digits.
    printResult(L"Error setting input for reader, error is %08.8lx", E_FAIL);
    printResult(L"code %08.8lx", 0x2A);
    printCounts(L"CPFloatArray::handleText: less received than expected: %d, %d", 3, 3);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Error setting input for reader, error is 80004005\ncode 0000002a\n"
              "CPFloatArray::handleText: less received than expected: 3, 3\n");
}

// Counts that promise more than the document can hold are cut to what it can; nothing is allocated for
// them beyond that and nothing is read or written outside what was allocated.
TEST(ColladaReader, LyingCountsStayWithinTheDocument) {
    const std::string text = colladaDocument(R"(<library_geometries><geometry><mesh>
      <source id="a"><float_array count="2000000000">1 2 3</float_array></source>
      <source id="n"><Name_array count="1000000000">x y</Name_array></source>
      <triangles count="2000000000"><input semantic="VERTEX" offset="2000000000"/><p>1 2 3</p></triangles>
      <triangles count="3"><input semantic="VERTEX" offset="-7"/><p>1 2</p></triangles>
      <triangles><input semantic="VERTEX" offset="0"/><p>1 2</p></triangles>
    </mesh></geometry></library_geometries>)");
    const ParsedDocument document(text);
    auto* mesh = entryAt<CPGeometry>(findLibrary<CPLibraryGeometries>(document), 0)->mesh;
    ASSERT_NE(mesh, nullptr);
    // Each value takes at least one character plus a separator from the next, so a text of n
    // characters holds at most n / 2 + 1 values; "1 2 3" has 5 characters and 5 / 2 + 1 = 3
    // values. The bound uses the length of the whole document, not of the single element.
    const auto limit = static_cast<std::int32_t>(text.size() / 2 + 1);
    auto* floats = dynamic_cast<CPFloatArray*>(mesh->sources[0]->array);
    EXPECT_EQ(floats->count, limit);
    EXPECT_EQ(floats->data.size(), static_cast<std::size_t>(limit));
    EXPECT_EQ(floats->data[2], 3.0f);
    auto* names = dynamic_cast<CPNameArray*>(mesh->sources[1]->array);
    EXPECT_EQ(names->count, limit);
    EXPECT_EQ(names->names.size(), static_cast<std::size_t>(limit));
    ASSERT_EQ(mesh->triangles.size(), 3u);
    // Three corners for each of 2000000000 triangles, with 2000000001 indices per corner, is a
    // product beyond even a signed 64-bit integer, yet the capacity has to come out as the limit.
    EXPECT_EQ(mesh->triangles[0]->primitive->capacity, limit);
    EXPECT_EQ(mesh->triangles[0]->primitive->indices.size(), static_cast<std::size_t>(limit));
    // Three triangles of three corners with one index each give 3 * 3 * 1 = 9. The capacity
    // follows the count, not the two numbers actually present in the text.
    EXPECT_EQ(mesh->triangles[1]->primitive->capacity, 9); // a negative offset counts as none
    EXPECT_EQ(mesh->triangles[2]->primitive->capacity, 0); // no count: no storage, text ignored
    EXPECT_TRUE(mesh->triangles[2]->primitive->indices.empty());
}
