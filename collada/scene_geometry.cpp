#include "collada/scene_geometry.h"

#include "collada/geometry_elements.h"
#include "platform/demo_app_calls.h"
#include "platform/result_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace nsDedoZudazu::nsColladaLoader {

using namespace nsColladaParser;
using VAREVOZAZ::failed;

namespace {

// The order is part of the match: the same five semantics in another sequence are refused, since
// the vertex is written in input order and the declaration has fixed offsets.
constexpr std::array<std::int32_t, 5> fiveInputSemantics = {
    CPInput::vertex, CPInput::normal, CPInput::texcoord, CPInput::textangent, CPInput::texbinormal};
constexpr std::array<std::int32_t, 8> eightInputSemantics = {
    CPInput::vertex,     CPInput::normal,      CPInput::texcoord,   CPInput::texcoord,
    CPInput::textangent, CPInput::texbinormal, CPInput::textangent, CPInput::texbinormal};

// Reads N inputs without checking the size, so the caller must first make sure there are exactly
// N.
template <std::size_t N>
bool semanticsAre(const std::vector<CPInput*>& inputs, const std::array<std::int32_t, N>& expected) {
    for (std::size_t i = 0; i < N; ++i)
        if (inputs[i]->semantic != expected[i])
            return false;
    return true;
}

// The kind test has to come before the cast, as a source may hold another kind of array.
const CPFloatArray* floatArrayOf(const CPSource* source) {
    if (source == nullptr || source->array == nullptr || source->array->kind != CPArrayElement::floatArray)
        return nullptr;
    return static_cast<const CPFloatArray*>(source->array);
}

// The float array each input reads, in input order; false when one is missing or of another kind.
bool inputArrays(const CPMesh& mesh, const std::vector<CPInput*>& inputs,
                 std::vector<const CPFloatArray*>& out) {
    for (const CPInput* input : inputs) {
        const CPSource* source = nullptr;
        // The vertex input is indirect: it names the mesh's vertices element, whose position input
        // names the real source. Other inputs name their source directly.
        if (input->semantic == CPInput::vertex) {
            const CPVertices* vertices = mesh.getVertices();
            if (vertices == nullptr || !vertices->hasId(input->getSource()))
                return false;
            const CPInput* position = vertices->findInput(CPInput::position);
            if (position == nullptr)
                return false;
            source = mesh.findSource(position->getSource());
        } else {
            source = mesh.findSource(input->getSource());
        }
        const CPFloatArray* array = floatArrayOf(source);
        if (array == nullptr)
            return false;
        // One array is added per input, so arrays[i] belongs to inputs[i]; copyCorners relies on
        // this.
        out.push_back(array);
    }
    return true;
}

// The expanded vertices of one triangle list at a time: tens of megabytes for a large mesh, so they
// have whole pages of their own (a heap would hand a block that size back to the system and fault it
// in again, page by page, for the next mesh) and the block is kept for the next list.
class ExpansionBuffer {
public:
    ExpansionBuffer() = default;
    // A copy would own the same block and free it a second time.
    ExpansionBuffer(const ExpansionBuffer&) = delete;
    ExpansionBuffer& operator=(const ExpansionBuffer&) = delete;
    ~ExpansionBuffer() { release(); }

    // Room for `floats`, or null when the system has no memory for them.
    float* reserve(std::size_t floats) {
        if (floats <= capacity_)
            return block_;
        release();
        block_ = static_cast<float*>(
            VirtualAlloc(nullptr, floats * sizeof(float), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (block_ != nullptr)
            capacity_ = floats;
        return block_;
    }

private:
    void release() {
        // MEM_RELEASE requires a size of 0 and frees the whole reservation.
        if (block_ != nullptr)
            VirtualFree(block_, 0, MEM_RELEASE);
        block_ = nullptr;
        capacity_ = 0;
    }

    float* block_ = nullptr;
    std::size_t capacity_ = 0;
};

ExpansionBuffer& expansionBuffer() {
    // One buffer per thread, so threads expanding at the same time do not overwrite each other; it
    // is freed when its thread ends.
    thread_local ExpansionBuffer buffer;
    return buffer;
}

struct InputView {
    std::int32_t offset; // of the input's index in each corner
    const float* data;   // its source's elements, three floats each
    std::size_t elements;
};

// Reads every corner's indices; an index position beyond the p list or an element beyond its source
// makes the list unusable rather than reading past either.
Expansion copyCorners(const CPTriangles& triangles, const std::vector<const CPFloatArray*>& arrays,
                      const float*& vertices) {
    const std::vector<std::int32_t>& p = triangles.primitive->indices;
    const std::size_t k = arrays.size();
    const std::size_t corners = 3 * static_cast<std::size_t>(triangles.count);
    if ((corners - 1) * k >= p.size()) // a count the list cannot meet, refused before allocating for it
        return Expansion::badIndices;
    // Every input's offset is tested once: with the last corner's index positions inside the list,
    // every earlier corner's are too.
    const std::int64_t lastCorner = static_cast<std::int64_t>((corners - 1) * k);
    for (std::size_t i = 0; i < k; ++i) {
        const std::int64_t offset = triangles.inputs[i]->offset;
        if (offset < 0 || lastCorner + offset >= static_cast<std::int64_t>(p.size()))
            return Expansion::badIndices;
    }
    // Each input's offset, source and element count, looked up once rather than per corner.
    std::vector<InputView> views;
    for (std::size_t i = 0; i < k; ++i)
        views.push_back({triangles.inputs[i]->offset, arrays[i]->data.data(), arrays[i]->data.size() / 3});
    float* out = expansionBuffer().reserve(corners * k * 3); // all written below, or all unused
    if (out == nullptr)
        return Expansion::noMemory;
    vertices = out;
    for (std::size_t c = 0; c < corners; ++c) {
        const std::int32_t* corner = p.data() + c * k;
        for (const InputView& view : views) {
            const auto index = static_cast<std::uint32_t>(corner[view.offset]); // negative: far beyond
            if (index >= view.elements)
                return Expansion::badIndices;
            std::memcpy(out, view.data + 3 * static_cast<std::size_t>(index), 3 * sizeof(float));
            out += 3;
        }
    }
    return Expansion::expanded;
}

template <class Buffer>
bool fill(Buffer* buffer, const void* data, std::size_t bytes) {
    void* target = nullptr;
    // Offset and size 0 lock the entire buffer.
    if (failed(buffer->Lock(0, 0, &target, 0)))
        return false;
    std::memcpy(target, data, bytes);
    return !failed(buffer->Unlock());
}

// Indices 0, 1, 2, … written straight into the locked buffer.
template <class Index>
bool fillInOrder(IDirect3DIndexBuffer9* buffer, std::uint32_t count) {
    void* target = nullptr;
    if (failed(buffer->Lock(0, 0, &target, 0)))
        return false;
    auto* indices = static_cast<Index*>(target);
    for (std::uint32_t i = 0; i < count; ++i)
        indices[i] = static_cast<Index>(i);
    return !failed(buffer->Unlock());
}

D3DVERTEXELEMENT9 float3Element(WORD offset, BYTE usage, BYTE usageIndex) {
    return {0, offset, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, usage, usageIndex};
}

} // namespace

Expansion expandTriangles(const CPMesh& mesh, const CPTriangles& triangles, int& layout,
                          const float*& vertices) {
    const std::vector<CPInput*>& inputs = triangles.inputs;
    if (triangles.kind != CPPrimitiveSet::triangles)
        return Expansion::outsideSubset;
    if (inputs.size() == fiveInputSemantics.size() && semanticsAre(inputs, fiveInputSemantics))
        layout = CLGeometry::fiveInputs;
    else if (inputs.size() == eightInputSemantics.size() && semanticsAre(inputs, eightInputSemantics))
        layout = CLGeometry::eightInputs;
    else
        return Expansion::outsideSubset;
    std::vector<const CPFloatArray*> arrays;
    if (!inputArrays(mesh, inputs, arrays))
        return Expansion::outsideSubset;
    if (triangles.count == 0)
        return Expansion::expanded; // an empty list keeps its entry; its buffers cannot be made, it never
                                    // draws
    if (triangles.count < 0 || triangles.primitive == nullptr)
        return Expansion::badIndices;
    return copyCorners(triangles, arrays, vertices);
}

// vertices must hold 3 * triangles vertices of the layout's stride. On failure, whatever was
// created before stays in its member, and draw refuses to run until all three objects exist.
HRESULT CLGeometry::create(int layout, const float* vertices, std::uint32_t triangles, int reserved) {
    if (reserved != 0 || (layout != fiveInputs && layout != eightInputs))
        return E_FAIL;
    triangleCount = triangles;
    // Three 4-byte floats per input: 5 * 12 = 60 bytes, 8 * 12 = 96.
    stride = layout == fiveInputs ? 60 : 96;
    // Set before the helpers run, because they size their buffers from it. Two triangles in the
    // five-input layout make 6 vertices and 360 bytes.
    vertexCount = 3 * triangles;
    IDirect3DDevice9* device = demoDevice;
    if (device == nullptr || !createVertexBuffer(device, vertices) || !createIndexBuffer(device) ||
        !createDeclaration(device, layout))
        return E_FAIL;
    return 0;
}

bool CLGeometry::createVertexBuffer(IDirect3DDevice9* device, const float* vertices) {
    const UINT bytes = vertexCount * stride;
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (failed(device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &buffer, nullptr)))
        return false;
    if (!fill(buffer, vertices, bytes)) {
        // The member is assigned only after a successful fill, so a half-made buffer has to be
        // released here or it would leak.
        buffer->Release();
        return false;
    }
    vertexBuffer = buffer;
    return true;
}

bool CLGeometry::createIndexBuffer(IDirect3DDevice9* device) {
    // Vertices are not shared between corners, so there are as many indices as vertices and the
    // largest index is vertexCount - 1. Smaller meshes get by with half the index memory.
    const bool shortIndices = vertexCount < shortIndexLimit;
    const UINT indexSize = shortIndices ? 2 : 4;
    IDirect3DIndexBuffer9* buffer = nullptr;
    if (failed(device->CreateIndexBuffer(vertexCount * indexSize, D3DUSAGE_WRITEONLY,
                                         shortIndices ? D3DFMT_INDEX16 : D3DFMT_INDEX32, D3DPOOL_DEFAULT,
                                         &buffer, nullptr)))
        return false;
    // The index type must agree with the format chosen above, or the device would misread the
    // buffer.
    const bool filled = shortIndices ? fillInOrder<std::uint16_t>(buffer, vertexCount)
                                     : fillInOrder<std::uint32_t>(buffer, vertexCount);
    if (!filled) {
        buffer->Release();
        return false;
    }
    indexBuffer = buffer;
    return true;
}

bool CLGeometry::createDeclaration(IDirect3DDevice9* device, int layout) {
    std::vector<D3DVERTEXELEMENT9> elements;
    // Offsets advance by 12 bytes, one float3; the last element ends at 60 or 96, which is the
    // stride.
    if (layout == fiveInputs) {
        elements = {float3Element(0, D3DDECLUSAGE_POSITION, 0), float3Element(12, D3DDECLUSAGE_NORMAL, 0),
                    float3Element(24, D3DDECLUSAGE_TEXCOORD, 0), float3Element(36, D3DDECLUSAGE_TANGENT, 0),
                    float3Element(48, D3DDECLUSAGE_BINORMAL, 0)};
    } else {
        elements = {float3Element(0, D3DDECLUSAGE_POSITION, 0),  float3Element(12, D3DDECLUSAGE_NORMAL, 0),
                    float3Element(24, D3DDECLUSAGE_TEXCOORD, 0), float3Element(36, D3DDECLUSAGE_TEXCOORD, 1),
                    float3Element(48, D3DDECLUSAGE_TANGENT, 0),  float3Element(60, D3DDECLUSAGE_TANGENT, 1),
                    float3Element(72, D3DDECLUSAGE_BINORMAL, 0), float3Element(84, D3DDECLUSAGE_BINORMAL, 1)};
    }
    // CreateVertexDeclaration takes no count and reads up to this end marker.
    elements.push_back(D3DDECL_END());
    IDirect3DVertexDeclaration9* created = nullptr;
    if (failed(device->CreateVertexDeclaration(elements.data(), &created)))
        return false;
    declaration = created;
    return true;
}

int CLGeometry::draw() {
    IDirect3DDevice9* device = demoDevice;
    // Covers geometry whose creation failed, including empty lists; the result is 1 whether or not
    // anything was drawn.
    if (device == nullptr || vertexBuffer == nullptr || indexBuffer == nullptr || declaration == nullptr)
        return 1;
    device->SetVertexDeclaration(declaration);
    device->SetIndices(indexBuffer);
    device->SetStreamSource(0, vertexBuffer, 0, stride);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertexCount, 0, triangleCount);
    return 1;
}

// Replaces the earlier points. Floats beyond the last full triple are dropped, so 7 floats give 2
// points; w is 1, so that matrix translations apply to them.
int CLRawData::set(const float* data, std::uint32_t floatCount) {
    pointCount = static_cast<std::int32_t>(floatCount / 3);
    points.resize(static_cast<std::size_t>(pointCount));
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = D3DXVECTOR4(data[3 * i], data[3 * i + 1], data[3 * i + 2], 1.0f);
    return 1;
}

} // namespace nsDedoZudazu::nsColladaLoader
