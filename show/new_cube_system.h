#pragma once
// The instance grid of the closing part: 65 × 65 copies of a mesh in one draw, each copy reading its
// grid place from a 16-byte record of a second vertex stream.

#include <d3d9.h>

#include <cstdint>

namespace VAREVOZAZ::EFFECT {

// One instance record: the cell's centre in 1/512 steps, its index over the count, and 0.
struct CubeInstanceRecord {
    float u;
    float v;
    float index;
    float zero;
};

class NewCubeSystem {
public:
    NewCubeSystem() = default;
    NewCubeSystem(const NewCubeSystem&) = delete;
    NewCubeSystem& operator=(const NewCubeSystem&) = delete;
    ~NewCubeSystem();

    // Creates and fills the instance buffer and the declaration; false when any of the three fails,
    // with the message on standard output when the buffer cannot be made, and then holds neither.
    bool init(IDirect3DDevice9* device);
    // The record of grid row i, column j.
    CubeInstanceRecord record(int i, int j) const;
    // Stream 0 repeats the mesh once per copy, stream 1 steps through the records.
    void beginInstancing(IDirect3DDevice9* device) const;
    void endInstancing(IDirect3DDevice9* device) const;

    IDirect3DVertexDeclaration9* instanceDeclaration() const { return declaration; }
    IDirect3DVertexBuffer9* instanceBuffer() const { return instances; }
    std::int32_t instanceCount() const { return count; }

private:
    bool fillRecords();
    void release();

    std::int32_t gridWidth = 65;
    std::int32_t gridHeight = 65;
    std::int32_t count = 4225;
    IDirect3DVertexBuffer9* instances = nullptr;        // count records, stream 1
    IDirect3DVertexDeclaration9* declaration = nullptr; // the mesh's 60-byte vertex plus TEXCOORD1
};

} // namespace VAREVOZAZ::EFFECT
