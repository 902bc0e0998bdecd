/*
 * Builds the bloom as a chain down through five shrinking levels and back up. Each level has two
 * targets, a and b, because a texture cannot be sampled while it is being drawn into. On the way
 * down a receives the level's finished blur and b is scratch; on the way up b is reused for the
 * running sum, which ends in the full-size result. init must succeed before render does anything,
 * and render must be called outside a scene, since its passes begin and end their own.
 */
#include "blur_utils.h"

#include "assets/shader_manager.h"
#include "platform/demo_app_calls.h"
#include "platform/result_check.h"

#include <port_com.h>

#include <cmath>

namespace VAREVOZAZ {

BlurUtils::~BlurUtils() {
    for (int k = 0; k < levelCount; ++k) {
        // GetSurfaceLevel adds a reference of its own, so the surface and its texture are each
        // released. This also clears up after an init that stopped halfway.
        portRelease(aSurfaces[k]);
        portRelease(aTextures[k]);
        portRelease(bSurfaces[k]);
        portRelease(bTextures[k]);
    }
    portRelease(resultSurface);
    portRelease(resultTexture);
}

bool BlurUtils::createTarget(UINT width, UINT height, IDirect3DTexture9*& texture,
                             IDirect3DSurface9*& surface) {
    if (failed(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT,
                                     &texture, nullptr)))
        return false;
    return !failed(texture->GetSurfaceLevel(0, &surface));
}

bool BlurUtils::createLevel(int level, std::uint32_t width, std::uint32_t height) {
    // Levels divide the full size by 2 to 6, rounding down: 1280 x 720 gives 640 x 360, 426 x 240,
    // 320 x 180, 256 x 144 and 213 x 120.
    const std::uint32_t divisor = static_cast<std::uint32_t>(level) + 2;
    const UINT levelWidth = width / divisor;
    const UINT levelHeight = height / divisor;
    levelSizes[level] =
        D3DXVECTOR4(static_cast<float>(levelWidth), static_cast<float>(levelHeight), 0.0f, 0.0f);
    if (!createTarget(levelWidth, levelHeight, aTextures[level], aSurfaces[level]))
        return false;
    demoLoadingStep();
    if (!createTarget(levelWidth, levelHeight, bTextures[level], bSurfaces[level]))
        return false;
    for (int i = 0; i < tapCount; ++i) {
        // Taps run from -8 to 8 texels in steps of two; at 640 wide the outermost offsets are
        // -0.0125 and 0.0125.
        const float tap = static_cast<float>(2 * i - 8);
        horizontalOffsets[level][i] = tap / levelSizes[level].x;
        verticalOffsets[level][i] = tap / levelSizes[level].y;
    }
    demoLoadingStep();
    return true;
}

// A Gaussian of σ = 0.8 over taps 0.25 apart, normalised to sum 1.
void BlurUtils::computeWeights() {
    const float scale = 0.4f / std::sqrt(2.0f * 3.14159265f * 0.64f);
    float sum = 0.0f;
    for (int i = 0; i < tapCount; ++i) {
        const float x = static_cast<float>(i - 4) * 0.25f;
        horizontalWeights[i] = std::exp(-(x * x) / 1.28f) * scale;
        sum += horizontalWeights[i];
    }
    // Dividing by the sum keeps the blur from changing brightness, and cancels scale. The centre
    // weight comes out near 0.148 and the two end weights near 0.068.
    for (int i = 0; i < tapCount; ++i) {
        horizontalWeights[i] /= sum;
        verticalWeights[i] = horizontalWeights[i];
    }
}

bool BlurUtils::init(IDirect3DDevice9* targetDevice, std::uint32_t width, std::uint32_t height) {
    device = targetDevice;
    format = D3DFMT_X8R8G8B8;
    fullSize = D3DXVECTOR4(static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f);
    if (!createTarget(width, height, resultTexture, resultSurface))
        return false;
    demoLoadingStep();
    demoLoadingStep();
    for (int k = 0; k < levelCount; ++k)
        if (!createLevel(k, width, height))
            return false;
    computeWeights();
    // The effect is loaded last, so an id other than -1 means that the targets, offsets and
    // weights are ready too.
    effect = ShaderManager::instance()->load(L"BrightBlur_new_fx");
    return effect != -1;
}

UINT BlurUtils::beginPassInto(IDirect3DSurface9* target, const char* technique, ID3DXEffect*& fx) {
    device->SetRenderTarget(0, target);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    UINT passes = 0;
    return ShaderManager::instance()->beginTechnique(effect, technique, &passes, &fx);
}

void BlurUtils::endPassInto() {
    ShaderManager::instance()->end(effect);
    device->EndScene();
}

void BlurUtils::drawPasses(UINT passes) {
    ShaderManager* shaders = ShaderManager::instance();
    for (UINT pass = 0; pass < passes; ++pass) {
        shaders->beginPass(effect, pass);
        demoDrawScreenQuad();
        shaders->endPass(effect);
    }
}

void BlurUtils::blurPass(int level, bool horizontal, IDirect3DTexture9* source, IDirect3DSurface9* target) {
    ID3DXEffect* fx = nullptr;
    const UINT passes = beginPassInto(target, horizontal ? "BlurHor" : "BlurVer", fx);
    if (horizontal) {
        fx->SetFloatArray("HBloomWeights", horizontalWeights, tapCount);
        fx->SetFloatArray("HBloomOffsets", horizontalOffsets[level], tapCount);
    } else {
        fx->SetFloatArray("VBloomWeights", verticalWeights, tapCount);
        fx->SetFloatArray("VBloomOffsets", verticalOffsets[level], tapCount);
    }
    fx->SetTexture("texScene", source);
    fx->SetVector("renderSurfaceSize", &levelSizes[level]);
    drawPasses(passes);
    endPassInto();
}

void BlurUtils::render(int, IDirect3DSurface9* source, float bloomlimit) {
    if (effect == -1 || resultSurface == nullptr)
        return;
    // The shrunken picture goes into b so that the bright pass can read it while writing a.
    device->StretchRect(source, nullptr, bSurfaces[0], nullptr, D3DTEXF_LINEAR);
    // Only the first clear is checked: a device that cannot clear gets no bloom this frame.
    device->SetRenderTarget(0, aSurfaces[0]);
    if (failed(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0)))
        return;
    device->BeginScene();
    ID3DXEffect* fx = nullptr;
    UINT passes = 0;
    ShaderManager::instance()->beginTechnique(effect, "BrightPass", &passes, &fx);
    fx->SetTexture("texScene", bTextures[0]);
    fx->SetVector("renderSurfaceSize", &levelSizes[0]);
    fx->SetFloat("bloomlimit", bloomlimit);
    drawPasses(1);
    endPassInto();
    blurPass(0, true, aTextures[0], bSurfaces[0]);
    blurPass(0, false, bTextures[0], aSurfaces[0]);
    // Each level starts from the blurred level above it, so the softening accumulates as the sizes
    // shrink.
    for (int k = 1; k < levelCount; ++k) {
        device->StretchRect(aSurfaces[k - 1], nullptr, aSurfaces[k], nullptr, D3DTEXF_LINEAR);
        blurPass(k, true, aTextures[k], bSurfaces[k]);
        blurPass(k, false, bTextures[k], aSurfaces[k]);
    }
    // Sums upwards: b[3] takes a[4] and a[3], b[2] takes b[3] and a[2], and so on to b[0]. The
    // smallest level has no sum, hence the special case for the first source.
    for (int j = levelCount - 2; j >= 0; --j) {
        beginPassInto(bSurfaces[j], "BlurAdd", fx);
        fx->SetVector("renderSurfaceSize", &levelSizes[j]);
        fx->SetTexture("texScene", j == levelCount - 2 ? aTextures[levelCount - 1] : bTextures[j + 1]);
        drawPasses(1);
        // There is no clear between the two draws, so this one lands on top of the first.
        // drawPasses begins the pass anew and so picks up the changed texture.
        fx->SetTexture("texScene", aTextures[j]);
        drawPasses(1);
        endPassInto();
    }
    // Stretches the finished sum to full size; target 0 stays bound to resultSurface afterwards.
    beginPassInto(resultSurface, "BlurAdd", fx);
    fx->SetVector("renderSurfaceSize", &fullSize);
    fx->SetTexture("texScene", bTextures[0]);
    drawPasses(1);
    endPassInto();
}

} // namespace VAREVOZAZ
