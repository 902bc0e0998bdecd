/*
 * Builds the graphics resources and starts the music in steps, each returning started or a code
 * that its caller hands straight up, so the first failure ends the sequence. The noise textures
 * are filled texel by texel on the CPU, then filtered. Render targets are pairs of a texture and
 * its surface, made by small shared helpers; four of the picture-sized ones are then published as
 * parallel tables through frameContext. Calls to loadingStep are interleaved with the work, so
 * moving a step also changes when the loading display advances.
 */
#include "demo_app.h"

#include "platform/music_player.h"
#include "platform/random.h"
#include "platform/result_check.h"

// Start-up steps after the device: the noise textures, the picture-sized and half-size targets, and
// the music. The order of the random draws makes the noise reproducible.

using VAREVOZAZ::failed;
using VAREVOZAZ::randomUInt;

namespace {

constexpr UINT noiseEdge = 1024;
constexpr UINT randomEdge = 128;
constexpr UINT volumeEdge = 128;

// The remainder gives 0 to 254: a draw of 254 stays 254, 255 becomes 0 and 256 becomes 1. Each
// call uses up one draw, so an extra call shifts all noise made after it.
std::uint32_t randomByte() {
    return randomUInt() % 255;
}

// One draw per texel. The multiplication copies the byte into all four channels: 0x7F becomes
// 0x7F7F7F7F.
void fillGreyNoise(const D3DLOCKED_RECT& locked, UINT edge) {
    for (UINT y = 0; y < edge; ++y) {
        // Pitch counts bytes and may exceed edge * 4, so the row address is worked out on a BYTE
        // pointer before the cast.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
        for (UINT x = 0; x < edge; ++x)
            row[x] = randomByte() * 0x01010101u;
    }
}

void fillColourNoise(const D3DLOCKED_RECT& locked, UINT edge) {
    for (UINT y = 0; y < edge; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
        for (UINT x = 0; x < edge; ++x) {
            // Four separate statements fix the draw order as red, green, blue, alpha. Inside one
            // expression the compiler could choose the order of the calls, and the same seed could
            // give other colours.
            const std::uint32_t r = randomByte();
            const std::uint32_t g = randomByte();
            const std::uint32_t b = randomByte();
            const std::uint32_t a = randomByte();
            // The bytes land in separate lanes, so the sums never carry: r=1, g=2, b=3, a=4 gives
            // 0x04010203.
            row[x] = (r << 16) + (g << 8) + b + (a << 24);
        }
    }
}

// Texels are single bytes here. Slices are SlicePitch bytes apart and the rows within a slice
// RowPitch bytes apart; either may include padding.
void fillLuminanceNoise(const D3DLOCKED_BOX& locked, UINT edge) {
    for (UINT z = 0; z < edge; ++z)
        for (UINT y = 0; y < edge; ++y) {
            BYTE* row = static_cast<BYTE*>(locked.pBits) + z * locked.SlicePitch + y * locked.RowPitch;
            for (UINT x = 0; x < edge; ++x)
                row[x] = static_cast<BYTE>(randomByte());
        }
}

} // namespace

// A noise texture that cannot be locked cannot be filled: that fails like its creation, before a
// write through the null pointer a failed lock leaves.
int DemoApp::createNoiseTextures() {
    D3DLOCKED_RECT locked{};
    if (failed(D3DXCreateTexture(device, noiseEdge, noiseEdge, 1, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_X8R8G8B8,
                                 D3DPOOL_DEFAULT, &noiseTexture)))
        return noiseTextureFailed();
    loadingStep();
    if (failed(noiseTexture->LockRect(0, &locked, nullptr, 0)))
        return noiseTextureFailed();
    fillGreyNoise(locked, noiseEdge);
    loadingStep();
    // The level has to be unlocked before D3DXFilterTexture can read it as the source (level 0)
    // for the smaller ones.
    noiseTexture->UnlockRect(0);
    D3DXFilterTexture(noiseTexture, nullptr, 0, D3DX_FILTER_LINEAR);
    device->ShowCursor(FALSE);
    loadingStep();

    if (failed(D3DXCreateTexture(device, randomEdge, randomEdge, 1, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_X8R8G8B8,
                                 D3DPOOL_DEFAULT, &randomTexture)))
        return noiseTextureFailed();
    loadingStep();
    if (failed(randomTexture->LockRect(0, &locked, nullptr, 0)))
        return noiseTextureFailed();
    // Starts after the 1024 * 1024 draws of the grey noise and takes 128 * 128 * 4 = 65536 itself,
    // so changing either edge also changes the volume noise below.
    fillColourNoise(locked, randomEdge);
    loadingStep();
    randomTexture->UnlockRect(0);
    D3DXFilterTexture(randomTexture, nullptr, 0, D3DX_FILTER_LINEAR);
    loadingStep();

    if (failed(D3DXCreateVolumeTexture(device, volumeEdge, volumeEdge, volumeEdge, 0, D3DUSAGE_AUTOGENMIPMAP,
                                       D3DFMT_L8, D3DPOOL_DEFAULT, &noiseVolume)))
        return noiseTextureFailed();
    loadingStep();
    D3DLOCKED_BOX box{};
    if (failed(noiseVolume->LockBox(0, &box, nullptr, 0)))
        return noiseTextureFailed();
    fillLuminanceNoise(box, volumeEdge);
    loadingStep();
    noiseVolume->UnlockBox(0);
    D3DXFilterTexture(noiseVolume, nullptr, 0, D3DX_FILTER_LINEAR);
    loadingStep();
    return started;
}

// Returns the code as well as setting the text, so that each failing call above can leave in one
// statement.
int DemoApp::noiseTextureFailed() {
    lastError = L"Failed to create texture";
    return resourceFailed;
}

// Makes a single level, so level 0, which takeTargetSurface fetches, is the whole target. Render
// targets must live in the default pool.
int DemoApp::createTargetTexture(UINT width, UINT height, D3DFORMAT format, RenderTarget& target) {
    if (failed(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT,
                                     &target.texture, nullptr))) {
        lastError = L"Failed to create render target texture.";
        return targetFailed;
    }
    return started;
}

// Needs target.texture to have been created already, since it is dereferenced unchecked.
int DemoApp::takeTargetSurface(RenderTarget& target) {
    if (failed(target.texture->GetSurfaceLevel(0, &target.surface))) {
        lastError = L"GetSurfaceLevel.";
        return targetFailed;
    }
    return started;
}

int DemoApp::createRenderTarget(UINT width, UINT height, D3DFORMAT format, RenderTarget& target) {
    if (const int code = createTargetTexture(width, height, format, target); code != started)
        return code;
    return takeTargetSurface(target);
}

// The scene target alone draws a ring step between its texture and its surface.
int DemoApp::createSceneTarget() {
    if (const int code = createTargetTexture(pictureWidth, pictureHeight, targetFormat, sceneTarget);
        code != started)
        return code;
    loadingStep();
    if (const int code = takeTargetSurface(sceneTarget); code != started)
        return code;
    loadingStep();
    return started;
}

int DemoApp::createPictureTargets() {
    // Integer division rounds down: a picture width of 1025 gives a half width of 512.
    const UINT halfWidth = pictureWidth / 2;
    const UINT halfHeight = pictureHeight / 2;
    // Must be set before createSceneTarget, which reads it.
    targetFormat = D3DFMT_A8R8G8B8;
    if (const int code = createSceneTarget(); code != started)
        return code;
    // Rows are created from top to bottom. Each holds a reference to the member it fills, so the
    // loop writes straight into the object.
    const struct {
        UINT width, height;
        D3DFORMAT format;
        RenderTarget& target;
        bool stepAfter; // the glow target's step comes after the normal target's
    } targets[] = {
        {halfWidth, halfHeight, targetFormat, halfTargets[0], true},
        {halfWidth, halfHeight, targetFormat, halfTargets[1], true},
        {pictureWidth, pictureHeight, targetFormat, glowTarget, false},
        {pictureWidth, pictureHeight, D3DFMT_A8R8G8B8, normalTarget, true},
        {pictureWidth, pictureHeight, D3DFMT_R32F, depthTarget, true},
    };
    for (const auto& t : targets) {
        if (const int code = createRenderTarget(t.width, t.height, t.format, t.target); code != started)
            return code;
        if (t.stepAfter)
            loadingStep();
    }
    // Same size and no multisampling, to match the picture-sized colour targets it is used with.
    // TRUE lets the driver discard the depth contents once another depth surface is set.
    if (failed(device->CreateDepthStencilSurface(pictureWidth, pictureHeight, D3DFMT_D24S8,
                                                 D3DMULTISAMPLE_NONE, 0, TRUE, &pictureDepthStencil,
                                                 nullptr))) {
        lastError = L"error creating depth stencil surface";
        return deviceFailed;
    }
    loadingStep();
    // Runs only after all four targets exist, because it copies their pointers. The order fixes
    // the indices in both tables: 0 scene, 1 glow, 2 normal, 3 depth.
    RenderTarget* frameTargets[4] = {&sceneTarget, &glowTarget, &normalTarget, &depthTarget};
    for (int i = 0; i < 4; ++i) {
        targetSurfaces[i] = frameTargets[i]->surface;
        targetTextures[i] = frameTargets[i]->texture;
    }
    frameContext.targets = targetSurfaces;
    frameContext.targetTextures = targetTextures;
    tint = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    return createRadialTargets();
}

// Made through D3DX; a failure has no text.
int DemoApp::createRadialTargets() {
    // The surface is requested only if the texture was made, as || stops at the first failure.
    for (RenderTarget& radial : radialTargets) {
        if (failed(D3DXCreateTexture(device, pictureWidth / 2, pictureHeight / 2, 1, D3DUSAGE_RENDERTARGET,
                                     D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &radial.texture)) ||
            failed(radial.texture->GetSurfaceLevel(0, &radial.surface)))
            return deviceFailed;
        loadingStep();
    }
    return started;
}

// With music off no player is created and the step still succeeds. A nonzero result from init
// means failure; it is reported in the message box here, so lastError is left as it was.
int DemoApp::startMusic() {
    if (music) {
        musicPlayer = new MusicPlayer();
        if (musicPlayer->init(presentParameters.hDeviceWindow) != 0) {
            MessageBoxW(nullptr, L"vostra.mp3 not found", L"Failed", MB_OK);
            return musicFailed;
        }
    }
    loadingStep();
    return started;
}
