/*
 * Builds and binds the per-copy data that lets one indexed draw repeat a mesh 4225 times. init
 * fills a vertex buffer row by row, then creates a declaration joining the mesh's vertices in
 * stream 0 to one record per copy in stream 1. beginInstancing and endInstancing bracket the
 * caller's draws; they do not set the declaration, so the geometry drawn between them has to bring
 * it along.
 */
#include "new_cube_system.h"

#include "platform/result_check.h"

#include <cstdio>

namespace VAREVOZAZ::EFFECT {

namespace {

constexpr UINT recordBytes = sizeof(CubeInstanceRecord);
static_assert(recordBytes == 16);

// The five float3 fields fill bytes 0 to 59 of stream 0. The float4 of stream 1 covers a whole
// CubeInstanceRecord, so the struct's member order is the x, y, z, w order the shader reads.
const D3DVERTEXELEMENT9 instanceElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {0, 24, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {0, 36, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TANGENT, 0},
    {0, 48, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BINORMAL, 0},
    {1, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    D3DDECL_END()};

// (k + 0.5) / 512, as k steps of 1/512 rounded to float plus half a step.
float cellCentre(int k) {
    const float steps = static_cast<float>(k) * 0.001953125f;
    return steps + 0.0009765625f;
}

} // namespace

NewCubeSystem::~NewCubeSystem() {
    release();
}

bool NewCubeSystem::init(IDirect3DDevice9* device) {
    gridWidth = 65;
    gridHeight = 65;
    count = gridWidth * gridHeight;
    const UINT bytes = static_cast<UINT>(count) * recordBytes;
    if (VAREVOZAZ::failed(
            device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &instances, nullptr)) ||
        instances == nullptr) {
        instances = nullptr;
        std::printf("NewCubeSystem::init: Error creating vertexbuffer.\n");
        return false;
    }
    // A buffer left unfilled or without its declaration would draw the grid from garbage.
    if (!fillRecords() ||
        VAREVOZAZ::failed(device->CreateVertexDeclaration(instanceElements, &declaration))) {
        // This also nulls both pointers, so the destructor's second release does nothing.
        release();
        return false;
    }
    return true;
}

void NewCubeSystem::release() {
    if (declaration != nullptr)
        declaration->Release();
    if (instances != nullptr)
        instances->Release();
    declaration = nullptr;
    instances = nullptr;
}

// The column drives u and the row v: record(1, 2) has n = 67 and gives 2.5/512, 1.5/512 and
// 67/4225. The last index is 4224/4225, so it stays below 1.
CubeInstanceRecord NewCubeSystem::record(int i, int j) const {
    const int n = gridWidth * i + j;
    return {cellCentre(j), cellCentre(i), static_cast<float>(n) / static_cast<float>(count), 0.0f};
}

bool NewCubeSystem::fillRecords() {
    void* data = nullptr;
    if (VAREVOZAZ::failed(instances->Lock(0, 0, &data, 0)) || data == nullptr)
        return false;
    auto* out = static_cast<CubeInstanceRecord*>(data);
    for (int i = 0; i < gridHeight; ++i)
        for (int j = 0; j < gridWidth; ++j)
            *out++ = record(i, j);
    instances->Unlock();
    return true;
}

void NewCubeSystem::beginInstancing(IDirect3DDevice9* device) const {
    device->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | static_cast<UINT>(count));
    device->SetStreamSource(1, instances, 0, recordBytes);
    device->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1u);
}

void NewCubeSystem::endInstancing(IDirect3DDevice9* device) const {
    // Stream frequencies are device state that outlasts the draw; left set, they would still apply
    // to later ordinary draws.
    device->SetStreamSourceFreq(1, 1);
    device->SetStreamSourceFreq(0, 1);
}

} // namespace VAREVOZAZ::EFFECT
