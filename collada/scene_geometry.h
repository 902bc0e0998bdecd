#pragma once
// Runtime geometry: triangle lists expanded into vertex buffers, and spline point lists.

#include <d3d9.h>
#include <d3dx9math.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nsDedoZudazu::nsColladaParser {
class CPTriangles;
class CPMesh;
} // namespace nsDedoZudazu::nsColladaParser

namespace nsDedoZudazu::nsColladaLoader {

class CLGeometry {
public:
    enum Layout : int { fiveInputs = 0, eightInputs = 1 };
    // Vertex counts below this get 16-bit indices.
    static constexpr std::uint32_t shortIndexLimit = 65536;

    virtual ~CLGeometry() = default;

    // Buffers and declaration of triangleCount triangles of vertices in the layout on the application's
    // device. reserved must be 0. 0 on success, E_FAIL at the first failing device call.
    HRESULT create(int layout, const float* vertices, std::uint32_t triangleCount, int reserved);
    // Draws the triangles; a geometry whose creation failed draws nothing. Always 1.
    int draw();

    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    std::uint32_t triangleCount = 0;
    std::uint32_t stride = 0; // 60 or 96 bytes
    std::uint32_t vertexCount = 0;

private:
    bool createVertexBuffer(IDirect3DDevice9* device, const float* vertices);
    bool createIndexBuffer(IDirect3DDevice9* device);
    bool createDeclaration(IDirect3DDevice9* device, int layout);
};

class CLRawData {
public:
    virtual ~CLRawData() = default;
    // Point count = floatCount / 3; each (x, y, z) with w = 1. Always 1.
    int set(const float* data, std::uint32_t floatCount);

    std::vector<D3DXVECTOR4> points;
    std::int32_t pointCount = 0;
};

struct CLGeometryEntry {
    std::wstring id;
    std::wstring name;
    void* object = nullptr; // a CLGeometry (geometries list) or a CLRawData (raw data list)

    CLGeometry* geometry() const { return static_cast<CLGeometry*>(object); }
    CLRawData* rawData() const { return static_cast<CLRawData*>(object); }
};

// What expanding one triangle list came to.
enum class Expansion {
    expanded,      // vertices and layout are set (no vertices for an empty list)
    outsideSubset, // another kind, input count or order, sources missing or not float arrays
    badIndices,    // a negative count, no index list, or indices beyond the list or its sources
    noMemory,      // no memory for the expanded vertices
};

// The vertices of one triangle list (3 × count vertices of inputs × 3 floats) and its layout. The
// vertices stay valid until the next expansion on the same thread.
Expansion expandTriangles(const nsColladaParser::CPMesh& mesh, const nsColladaParser::CPTriangles& triangles,
                          int& layout, const float*& vertices);

} // namespace nsDedoZudazu::nsColladaLoader
