/*
 * Compiles an effect read from the fixture folder and runs its first pass over one full-screen
 * quad into three render targets at once. create must succeed before draw, and the application
 * must be running, since it supplies the quad. The three targets stay bound after draw.
 */
#include "traced_scene.h"

#include "app/demo_app.h"

#include <port_com.h>

#include <fstream>
#include <iterator>
#include <string>

TracedScene::~TracedScene() {
    portRelease(effect);
}

bool TracedScene::create(IDirect3DDevice9* targetDevice) {
    device = targetDevice;
    std::ifstream file(OCCLUSION_FIXTURE_DIR "/occlusion_scene.fx", std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(file), {}};
    // An unreadable file gives an empty string, and the check then skips the compile.
    return !source.empty() && D3DXCreateEffect(device, source.data(), static_cast<UINT>(source.size()),
                                               nullptr, nullptr, 0, nullptr, &effect, nullptr) == D3D_OK;
}

void TracedScene::draw(IDirect3DSurface9* const* targets, const D3DXMATRIX& projection, float depthScale) {
    for (DWORD i = 0; i < 3; ++i)
        device->SetRenderTarget(i, targets[i]);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    const float scale[2] = {projection._11, projection._22};
    effect->SetFloatArray("projectionScale", scale, 2);
    effect->SetFloat("depthScale", depthScale);
    UINT passes = 0;
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    DemoApp::instance()->drawScreenQuad();
    effect->EndPass();
    effect->End();
    device->EndScene();
}
