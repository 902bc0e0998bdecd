/*
 * Builds and draws the progress ring shown during start-up. createLoadingScreen fills static
 * buffers with the whole ring once, and each loadingStep draws a longer part of the same triangle
 * strip, presents it at once and advances the counter. The two free functions turn that counter
 * into brightness and triangle count, so progress depends on the number of calls and not on time.
 */
#include "demo_app.h"
#include "loading_effect_source.h"

#include "platform/result_check.h"

#include <cmath>
#include <cstring>

namespace {

constexpr std::uint32_t ringSegments = 273;

struct RingVertex {
    float position[4];
    float texcoord[4];
};

const D3DVERTEXELEMENT9 ringElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 16, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END(),
};

// The ring starts at the top and runs clockwise; the vertical radii are the horizontal ones × 16/9,
// so it is a circle in the 16:9 picture. Positions are clip space, used untransformed.
void fillRing(RingVertex* vertices, std::uint32_t segments) {
    // Dividing by segments − 1 puts the last vertex pair on top of the first: 273 pairs span 272
    // steps, a full turn, and the ring closes without a gap.
    const float step = 6.2831855f / static_cast<float>(segments - 1);
    for (std::uint32_t i = 0; i < segments; ++i) {
        const float angle = 1.5707964f - static_cast<float>(i) * step;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // Outer and inner vertices alternate, as the strip requires. The coordinates 0 and 2π make
        // the shader's glow zero at both edges and full halfway between them.
        vertices[2 * i] = {{0.115f * c, 0.20444445f * s, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 1.0f}};
        vertices[2 * i + 1] = {{0.1f * c, 0.17777778f * s, 0.0f, 1.0f}, {6.2831855f, 1.0f, 1.0f, 1.0f}};
    }
}

} // namespace

float loadingRingValue(std::uint32_t stepCount, std::uint32_t segments) {
    const float p = static_cast<float>(stepCount) / static_cast<float>(segments);
    const float q = 1.0f - p;
    // Full brightness lasts for the first three quarters of the steps, then falls linearly: at 239
    // of 273 the remainder is about 0.125, giving 0.5. Counts beyond the total clamp to 0.
    return VAREVOZAZ::clamp(4.0f * q, 0.0f, 1.0f);
}

std::uint32_t loadingRingPrimitives(std::uint32_t stepCount, std::uint32_t segments) {
    const std::uint32_t drawn = 2 * stepCount;
    // Each step adds two triangles. A strip of n triangles reads n + 2 indices, so 273 segments
    // with 546 indices allow 544; step 10 draws 20, and step 300 would ask for 600 and gets 544.
    const std::uint32_t whole = 2 * segments - 2;
    return drawn < whole ? drawn : whole;
}

int DemoApp::createLoadingScreen() {
    loadingSegments = ringSegments;
    device->CreateVertexDeclaration(ringElements, &loadingDeclaration);
    const UINT vertexBytes = 2 * loadingSegments * sizeof(RingVertex);
    if (VAREVOZAZ::failed(device->CreateVertexBuffer(vertexBytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT,
                                                     &loadingVertices, nullptr))) {
        lastError = L"Error creating vertex buffer";
        return resourceFailed;
    }
    const UINT indexBytes = 2 * loadingSegments * sizeof(WORD);
    if (VAREVOZAZ::failed(device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                                    D3DPOOL_DEFAULT, &loadingIndices, nullptr))) {
        lastError = L"Error creating index buffer";
        return resourceFailed;
    }
    D3DXCreateEffect(device, loadingEffectSource, static_cast<UINT>(std::strlen(loadingEffectSource)),
                     nullptr, nullptr, 0, nullptr, &loadingEffect, nullptr);
    void* vertices = nullptr;
    if (SUCCEEDED(loadingVertices->Lock(0, vertexBytes, &vertices, 0))) {
        fillRing(static_cast<RingVertex*>(vertices), loadingSegments);
        loadingVertices->Unlock();
    }
    void* indices = nullptr;
    if (SUCCEEDED(loadingIndices->Lock(0, indexBytes, &indices, 0))) {
        // Indices simply count up, since the vertices are already stored in strip order.
        for (WORD k = 0; k < 2 * loadingSegments; ++k)
            static_cast<WORD*>(indices)[k] = k;
        loadingIndices->Unlock();
    }
    return 0;
}

// Calls made before the loading effect exists draw nothing and are not counted.
void DemoApp::loadingStep() {
    if (loadingEffect == nullptr)
        return;
    // The whole back buffer is cleared first, borders included, before drawing is confined to the
    // picture rectangle.
    device->SetViewport(&fullViewport);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(255, 0, 0, 0), 1.0f, 0);
    device->SetViewport(&pictureViewport);
    device->BeginScene();
    UINT passes = 0;
    loadingEffect->SetTechnique(loadingEffect->GetTechniqueByName("LoadingBar"));
    loadingEffect->Begin(&passes, 0);
    device->SetVertexDeclaration(loadingDeclaration);
    device->SetIndices(loadingIndices);
    device->SetStreamSource(0, loadingVertices, 0, sizeof(RingVertex));
    const std::uint32_t primitives = loadingRingPrimitives(loadingStepCount, loadingSegments);
    loadingEffect->SetFloat("value", loadingRingValue(loadingStepCount, loadingSegments));
    loadingEffect->BeginPass(0);
    // The first call has a count of 0 and shows only the cleared screen, because Direct3D does not
    // accept a draw of zero primitives.
    if (primitives > 0)
        device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 2 * loadingSegments, 0, primitives);
    loadingEffect->EndPass();
    loadingEffect->End();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    ++loadingStepCount;
}
