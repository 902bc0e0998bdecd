#pragma once
// The bloom of a frame: the bright parts of a colour surface, blurred at five decreasing sizes and
// summed back into one full-size texture that the composite reads.

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>

namespace VAREVOZAZ {

class BlurUtils {
public:
    static constexpr int levelCount = 5;
    static constexpr int tapCount = 9;

    BlurUtils() = default;
    virtual ~BlurUtils();
    BlurUtils(const BlurUtils&) = delete;
    BlurUtils& operator=(const BlurUtils&) = delete;

    // Creates the targets, computes offsets and weights and loads the effect; false on the first failure.
    bool init(IDirect3DDevice9* device, std::uint32_t width, std::uint32_t height);
    // Runs the whole chain over source with the given threshold; the first argument is not used.
    void render(int unused, IDirect3DSurface9* source, float bloomlimit);
    IDirect3DTexture9* bloomTexture() const { return resultTexture; }

    const D3DXVECTOR4& levelSize(int level) const { return levelSizes[level]; }
    const float* horizontalOffsetsOf(int level) const { return horizontalOffsets[level]; }
    const float* verticalOffsetsOf(int level) const { return verticalOffsets[level]; }
    const float* weights() const { return horizontalWeights; }

private:
    bool createTarget(UINT width, UINT height, IDirect3DTexture9*& texture, IDirect3DSurface9*& surface);
    bool createLevel(int level, std::uint32_t width, std::uint32_t height);
    void computeWeights();
    UINT beginPassInto(IDirect3DSurface9* target, const char* technique, ID3DXEffect*& fx);
    void endPassInto();
    void drawPasses(UINT passes);
    void blurPass(int level, bool horizontal, IDirect3DTexture9* source, IDirect3DSurface9* target);

    IDirect3DDevice9* device = nullptr; // not owned
    IDirect3DSurface9* aSurfaces[levelCount] = {};
    IDirect3DTexture9* aTextures[levelCount] = {};
    IDirect3DSurface9* bSurfaces[levelCount] = {};
    IDirect3DTexture9* bTextures[levelCount] = {};
    D3DXVECTOR4 levelSizes[levelCount] = {};
    D3DXVECTOR4 fullSize{0.0f, 0.0f, 0.0f, 0.0f};
    IDirect3DSurface9* resultSurface = nullptr;
    IDirect3DTexture9* resultTexture = nullptr;
    float horizontalOffsets[levelCount][tapCount] = {};
    float verticalOffsets[levelCount][tapCount] = {};
    D3DFORMAT format = D3DFMT_X8R8G8B8;
    float horizontalWeights[tapCount] = {};
    float verticalWeights[tapCount] = {};
    std::int32_t effect = -1;
};

} // namespace VAREVOZAZ
