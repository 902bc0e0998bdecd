// What the loader puts on the device, read back: the vertex buffer, index buffer and declaration of
// triangle lists in both layouts, compared element by element with the document they came from.

#include "scene_document.h"
#include "scene_on_device.h"

#include "collada/scene.h"

#include <cstring>
#include <vector>

using namespace nsDedoZudazu::nsColladaLoader;
using colladatest::colladaDocument;
using colladatest::floatSourceText;
using colladatest::meshGeometry;
using colladatest::ParsedDocument;
using colladatest::SceneOnDevice;

namespace {

// A triangle list whose inputs list their index offsets out of order, each reading a source of its
// own in which every element differs from every other element of every source, through a p list in
// which no two index positions hold the same index: a corner read at another position, from another
// source or at another offset of the vertex gives other numbers.
struct ShuffledMesh {
    std::vector<const char*> semantics; // in input order
    std::vector<int> offsets;           // each input's offset, in input order
    int triangles = 2;

    int inputCount() const { return static_cast<int>(semantics.size()); }
    int corners() const { return 3 * triangles; }
    int elements() const { return corners() * inputCount(); } // per source
    // 7 is prime to both element counts (30 and 48), so the indices are a permutation.
    int indexAt(int position) const { return (7 * position + 3) % elements(); }
    // Component x of element e of input i's source.
    static float value(int input, int element, int x) {
        return static_cast<float>(1000 * (input + 1) + 3 * element + x) + 0.5f;
    }
    // What corner c of input i should read: its source's element at the input's offset in the corner.
    void expected(int corner, int input, float out[3]) const {
        const int element = indexAt(corner * inputCount() + offsets[static_cast<std::size_t>(input)]);
        for (int x = 0; x < 3; ++x)
            out[x] = value(input, element, x);
    }

    std::string document() const {
        std::string sources, inputs, p;
        for (int i = 0; i < inputCount(); ++i) {
            std::string values;
            for (int e = 0; e < elements(); ++e)
                for (int x = 0; x < 3; ++x)
                    values += std::to_string(value(i, e, x)) + " ";
            const std::string id = "src" + std::to_string(i);
            sources += floatSourceText(id, values, 3 * elements());
            const std::string source = i == 0 ? "#vtx" : "#" + id;
            inputs += "<input semantic=\"" + std::string(semantics[static_cast<std::size_t>(i)]) +
                      "\" source=\"" + source + "\" offset=\"" +
                      std::to_string(offsets[static_cast<std::size_t>(i)]) + "\"/>";
        }
        for (int position = 0; position < elements(); ++position)
            p += std::to_string(indexAt(position)) + " ";
        return colladaDocument("<library_geometries><geometry id=\"g\" name=\"g\"><mesh>" + sources +
                               "<vertices id=\"vtx\"><input semantic=\"POSITION\" source=\"#src0\"/>"
                               "</vertices><triangles count=\"" +
                               std::to_string(triangles) + "\">" + inputs + "<p>" + p +
                               "</p></triangles></mesh></geometry></library_geometries>");
    }
};

// Which input of the document a declared (usage, usage index) receives.
struct DeclaredInput {
    BYTE usage;
    BYTE usageIndex;
    int input; // in input order
};

struct LayoutCase {
    const char* name;
    ShuffledMesh mesh;
    std::uint32_t stride;
    std::vector<DeclaredInput> declared;
};

const LayoutCase layouts[] = {
    {"five inputs",
     {{"VERTEX", "NORMAL", "TEXCOORD", "TEXTANGENT", "TEXBINORMAL"}, {3, 0, 4, 1, 2}},
     60,
     {{D3DDECLUSAGE_POSITION, 0, 0},
      {D3DDECLUSAGE_NORMAL, 0, 1},
      {D3DDECLUSAGE_TEXCOORD, 0, 2},
      {D3DDECLUSAGE_TANGENT, 0, 3},
      {D3DDECLUSAGE_BINORMAL, 0, 4}}},
    // The second layout declares its usages in another order than the inputs come: the first
    // TEXBINORMAL lands on TANGENT 1 and the second TEXTANGENT on BINORMAL 0.
    {"eight inputs",
     {{"VERTEX", "NORMAL", "TEXCOORD", "TEXCOORD", "TEXTANGENT", "TEXBINORMAL", "TEXTANGENT", "TEXBINORMAL"},
      {5, 2, 7, 0, 6, 1, 3, 4}},
     96,
     {{D3DDECLUSAGE_POSITION, 0, 0},
      {D3DDECLUSAGE_NORMAL, 0, 1},
      {D3DDECLUSAGE_TEXCOORD, 0, 2},
      {D3DDECLUSAGE_TEXCOORD, 1, 3},
      {D3DDECLUSAGE_TANGENT, 0, 4},
      {D3DDECLUSAGE_TANGENT, 1, 5},
      {D3DDECLUSAGE_BINORMAL, 0, 6},
      {D3DDECLUSAGE_BINORMAL, 1, 7}}},
};

std::vector<D3DVERTEXELEMENT9> declarationOf(IDirect3DVertexDeclaration9* declaration) {
    UINT count = 0;
    if (declaration == nullptr || FAILED(declaration->GetDeclaration(nullptr, &count)))
        return {};
    std::vector<D3DVERTEXELEMENT9> elements(count);
    if (FAILED(declaration->GetDeclaration(elements.data(), &count)))
        return {};
    return elements;
}

template <class Buffer>
std::vector<std::uint8_t> bytesOf(Buffer* buffer, UINT size) {
    void* data = nullptr;
    if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY)))
        return {};
    std::vector<std::uint8_t> bytes(size);
    std::memcpy(bytes.data(), data, size);
    buffer->Unlock();
    return bytes;
}

std::vector<std::uint8_t> vertexBytes(const CLGeometry& geometry) {
    D3DVERTEXBUFFER_DESC description{};
    if (geometry.vertexBuffer == nullptr || FAILED(geometry.vertexBuffer->GetDesc(&description)))
        return {};
    return bytesOf(geometry.vertexBuffer, description.Size);
}

// The indices as numbers, with the buffer's format, or empty.
std::vector<std::uint32_t> indicesOf(const CLGeometry& geometry, D3DFORMAT& format) {
    D3DINDEXBUFFER_DESC description{};
    if (geometry.indexBuffer == nullptr || FAILED(geometry.indexBuffer->GetDesc(&description)))
        return {};
    format = description.Format;
    const std::vector<std::uint8_t> bytes = bytesOf(geometry.indexBuffer, description.Size);
    const std::size_t size = format == D3DFMT_INDEX16 ? 2 : 4;
    std::vector<std::uint32_t> indices(bytes.size() / size);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        std::uint16_t shortIndex = 0;
        if (size == 2)
            std::memcpy(&shortIndex, bytes.data() + 2 * i, 2);
        indices[i] = shortIndex;
        if (size == 4)
            std::memcpy(&indices[i], bytes.data() + 4 * i, 4);
    }
    return indices;
}

// The first index i with indices[i] != i, or the count when they run 0, 1, 2, … in order.
std::size_t firstOutOfOrder(const std::vector<std::uint32_t>& indices) {
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] != i)
            return i;
    return indices.size();
}

const DeclaredInput* findDeclared(const LayoutCase& layout, const D3DVERTEXELEMENT9& element) {
    for (const DeclaredInput& declared : layout.declared)
        if (declared.usage == element.Usage && declared.usageIndex == element.UsageIndex)
            return &declared;
    return nullptr;
}

} // namespace

TEST_F(SceneOnDevice, EveryDeclaredElementReadsItsInputAtItsOffsetForEveryCorner) {
    for (const LayoutCase& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const ShuffledMesh& mesh = layout.mesh;
        ParsedDocument document(mesh.document());
        colladatest::ReleasedScene scene;
        scene.build(document.parser);
        ASSERT_EQ(scene.geometries.size(), 1u);
        const CLGeometry& geometry = *scene.geometries[0]->geometry();
        EXPECT_EQ(geometry.stride, layout.stride);

        const std::vector<D3DVERTEXELEMENT9> elements = declarationOf(geometry.declaration);
        ASSERT_EQ(elements.size(), layout.declared.size() + 1);
        EXPECT_EQ(elements.back().Stream, 0xFF) << "the list ends with D3DDECL_END";
        EXPECT_EQ(elements.back().Type, D3DDECLTYPE_UNUSED);

        const std::vector<std::uint8_t> bytes = vertexBytes(geometry);
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(mesh.corners()) * layout.stride);
        std::vector<bool> seen(layout.declared.size(), false);
        for (std::size_t e = 0; e + 1 < elements.size(); ++e) {
            const D3DVERTEXELEMENT9& element = elements[e];
            SCOPED_TRACE("element " + std::to_string(e));
            EXPECT_EQ(element.Stream, 0);
            EXPECT_EQ(element.Type, D3DDECLTYPE_FLOAT3);
            EXPECT_EQ(element.Method, D3DDECLMETHOD_DEFAULT);
            const DeclaredInput* declared = findDeclared(layout, element);
            ASSERT_NE(declared, nullptr)
                << "usage " << int(element.Usage) << " index " << int(element.UsageIndex);
            EXPECT_FALSE(seen[static_cast<std::size_t>(declared - layout.declared.data())])
                << "declared twice";
            seen[static_cast<std::size_t>(declared - layout.declared.data())] = true;
            ASSERT_LE(element.Offset + 12u, layout.stride);
            for (int corner = 0; corner < mesh.corners(); ++corner) {
                float want[3], got[3];
                mesh.expected(corner, declared->input, want);
                std::memcpy(got,
                            bytes.data() + static_cast<std::size_t>(corner) * layout.stride + element.Offset,
                            sizeof got);
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(got[x], want[x]) << "corner " << corner << " component " << x;
            }
        }

        D3DFORMAT format = D3DFMT_UNKNOWN;
        const std::vector<std::uint32_t> indices = indicesOf(geometry, format);
        EXPECT_EQ(format, D3DFMT_INDEX16);
        ASSERT_EQ(indices.size(), static_cast<std::size_t>(mesh.corners()));
        EXPECT_EQ(firstOutOfOrder(indices), indices.size());
    }
}

TEST_F(SceneOnDevice, IndicesAre16BitBelow65536CornersAndRunInVertexOrder) {
    struct Case {
        int triangles;
        bool eightInputs;
        D3DFORMAT expected;
    };
    for (const Case& c : {Case{21845, false, D3DFMT_INDEX16}, Case{21846, false, D3DFMT_INDEX32},
                          Case{21845, true, D3DFMT_INDEX16}, Case{21846, true, D3DFMT_INDEX32}}) {
        SCOPED_TRACE(std::to_string(c.triangles) + (c.eightInputs ? " eight inputs" : " five inputs"));
        ParsedDocument document(colladaDocument("<library_geometries>" +
                                                meshGeometry("g", c.triangles, c.eightInputs) +
                                                "</library_geometries>"));
        colladatest::ReleasedScene scene;
        scene.build(document.parser);
        ASSERT_EQ(scene.geometries.size(), 1u);
        const CLGeometry& geometry = *scene.geometries[0]->geometry();
        D3DFORMAT format = D3DFMT_UNKNOWN;
        const std::vector<std::uint32_t> indices = indicesOf(geometry, format);
        EXPECT_EQ(format, c.expected);
        ASSERT_EQ(indices.size(), 3u * static_cast<std::size_t>(c.triangles));
        EXPECT_EQ(firstOutOfOrder(indices), indices.size());
        EXPECT_NE(geometry.vertexBuffer, nullptr);
        EXPECT_NE(geometry.declaration, nullptr);
    }
}
