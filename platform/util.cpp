/*
 * Builds the Direct3D objects that the show's parts share and hands them out through one instance.
 * init stores the device first, because everything after it is created through that pointer, then
 * makes the quad, points at the random table, loads the clear effect and creates the targets.
 * Creation results pass through failed, so when one of those calls makes init return E_FAIL,
 * lastResult holds its code.
 */
#include "util.h"

#include "random_table.h"
#include "result_check.h"

#include "assets/shader_manager.h"

#include <d3dx9.h>

#include <cstring>

namespace VAREVOZAZ {

namespace {

struct QuadVertex {
    float position[4];
    float texcoord[4];
};

// Drawn as a fan (0, 1, 2), (0, 2, 3): the whole viewport, texture coordinates left to right and top
// to bottom, with no half-pixel offset.
constexpr QuadVertex quadCorners[4] = {
    {{-1.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}},
    {{1.0f, -1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 0.0f}},
    {{-1.0f, -1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}},
};
constexpr WORD quadIndexValues[4] = {0, 1, 2, 3};

// The offsets must match QuadVertex: the position's four floats take bytes 0 to 15, so the texture
// coordinate starts at 16 and a vertex is 32 bytes.
const D3DVERTEXELEMENT9 quadElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 16, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END(),
};

// These edges size the colour targets and their depth surfaces alike, since Direct3D 9 needs a
// depth surface at least as large as the render target used with it.
constexpr UINT cubeEdge = 512;
constexpr UINT bigTargetEdge = 1024;

// Vertex and index buffers alike; a failed lock leaves the buffer as it was.
template <class Buffer>
void fill(Buffer* buffer, const void* data, UINT size) {
    void* locked = nullptr;
    if (SUCCEEDED(buffer->Lock(0, size, &locked, 0))) {
        std::memcpy(locked, data, size);
        buffer->Unlock();
    }
}

} // namespace

Util* Util::instance() {
    static Util* const shared = new Util(); // lives until the process ends
    return shared;
}

// Before init the count is 0 and the pointer null.
const float* Util::randomTable(int& count) const {
    count = randomTableCount;
    return randomValues;
}

bool Util::createQuad() {
    if (failed(device_->CreateVertexBuffer(sizeof quadCorners, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &quadVertices,
                                           nullptr)))
        return false;
    fill(quadVertices, quadCorners, sizeof quadCorners);
    if (failed(device_->CreateIndexBuffer(sizeof quadIndexValues, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                          D3DPOOL_DEFAULT, &quadIndices, nullptr)))
        return false;
    fill(quadIndices, quadIndexValues, sizeof quadIndexValues);
    failed(device_->CreateVertexDeclaration(quadElements, &quadVertexDeclaration));
    return true;
}

HRESULT Util::init(IDirect3DDevice9* device) {
    device_ = device;
    if (!createQuad())
        return E_FAIL;
    randomTableCount = randomTableSize;
    randomValues = randomTableValues;
    // The load reports failure as -1 instead of an HRESULT, so it is compared directly and does
    // not go through failed.
    clearEffect = ShaderManager::instance()->load(L"clear_fx");
    if (clearEffect == -1)
        return E_FAIL;
    // The chain stops at the first failure, so on a first init the members after it stay null.
    // Render targets have to live in D3DPOOL_DEFAULT.
    if (failed(device_->CreateCubeTexture(cubeEdge, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R32F, D3DPOOL_DEFAULT,
                                          &cubeDepth, nullptr)) ||
        failed(device_->CreateCubeTexture(cubeEdge, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                          &cubeColour, nullptr)) ||
        failed(device_->CreateDepthStencilSurface(cubeEdge, cubeEdge, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                                  &depth512, nullptr)) ||
        failed(device_->CreateDepthStencilSurface(bigTargetEdge, bigTargetEdge, D3DFMT_D24S8, D3DMULTISAMPLE_NONE,
                                                  0, TRUE, &depth1024, nullptr)) ||
        failed(D3DXCreateTexture(device_, bigTargetEdge, bigTargetEdge, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8B8G8R8,
                                 D3DPOOL_DEFAULT, &colour1024)) ||
        failed(D3DXCreateTexture(device_, bigTargetEdge, bigTargetEdge, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R32F,
                                 D3DPOOL_DEFAULT, &shadow1024)))
        return E_FAIL;
    return S_OK;
}

} // namespace VAREVOZAZ
