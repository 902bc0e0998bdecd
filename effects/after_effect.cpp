/*
 * Draws the full-screen shading pass into frame target 0 from three of the frame's target
 * textures, two noise textures and a table of random vectors. init fills the table, keeps the
 * device and fetches the resources, and must run before render. render clears the target, begins a
 * scene, hands the frame's values to the effect through setParameters and draws one quad per pass.
 * The scene is begun even when the effect did not load, so the frame director has one to end
 * either way.
 */
#include "after_effect.h"

#include "assets/resource_manager.h"
#include "assets/shader_manager.h"
#include "platform/demo_app_calls.h"
#include "platform/random.h"
#include "platform/result_check.h"
#include "platform/util.h"

namespace VAREVOZAZ {

namespace {

const D3DXVECTOR4 randomScale(8.0f, 4.5f, 0.0f, 0.0f); // the noise tiles across a 16:9 picture

// A unit vector in the z >= 0 hemisphere; the order of the three draws fixes the table.
D3DXVECTOR4 hemisphereVector() {
    D3DXVECTOR3 v;
    v.x = randomSigned();
    v.y = randomSigned();
    // Halving and shifting takes a draw from -1 … 1 to 0 … 1: -0.5 becomes 0.25, so z never turns
    // negative.
    v.z = randomSigned() * 0.5f + 0.5f;
    D3DXVec3Normalize(&v, &v);
    return D3DXVECTOR4(v.x, v.y, v.z, 0.0f);
}

// A singular matrix has no inverse and D3DXMatrixInverse writes nothing then: the effect gets the
// identity rather than whatever the stack held.
D3DXMATRIX inverseOrIdentity(const D3DXMATRIX& m) {
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &m) == nullptr)
        D3DXMatrixIdentity(&inverse);
    return inverse;
}

} // namespace

bool AfterEffect::init(IDirect3DDevice9* targetDevice) {
    // The vectors come before the effect load, so init takes 48 random numbers from the sequence
    // whether or not that load succeeds.
    for (D3DXVECTOR4& v : vectors)
        v = hemisphereVector();
    device = targetDevice;
    effect = ShaderManager::instance()->load(L"ao_fx");
    if (effect == -1)
        return false;
    ResourceManager::instance()->loadTexture(L"random3dtexture.3.dds", &randomVolume);
    randomColour = demoRandomTexture();
    return true;
}

void AfterEffect::setParameters(ID3DXEffect* fx, const FrameContext& ctx, const D3DXMATRIX& view,
                                const D3DXMATRIX& projection, float znear, float zfar) {
    const D3DXMATRIX viewInverse = inverseOrIdentity(view);
    const D3DXMATRIX projectionInverse = inverseOrIdentity(projection);
    // Holds the reciprocals of the clip distances, not a field of view: znear 0.5 and zfar 100
    // give 2 and 0.01.
    const D3DXVECTOR4 invFov(1.0f / znear, 1.0f / zfar, 0.0f, 0.0f);
    const D3DXVECTOR4 projScale(znear, zfar, 0.0f, 0.0f);
    fx->SetTexture("texScene", ctx.targetTextures[1]);
    fx->SetTexture("texNormal", ctx.targetTextures[2]);
    fx->SetTexture("texDepth", ctx.targetTextures[3]);
    fx->SetTexture("texRandom3d", randomVolume);
    fx->SetTexture("texRandom", randomColour);
    fx->SetVector("controlVector", &ctx.tint);
    fx->SetMatrix("matViewInv", &viewInverse);
    fx->SetVector("invFov", &invFov);
    fx->SetVector("InvProjScale", &projScale);
    fx->SetMatrix("InvProj", &projectionInverse);
    fx->SetMatrix("InvView", &viewInverse);
    fx->SetMatrix("matProj", &projection);
    fx->SetMatrix("matView", &view);
    fx->SetVectorArray("randVectors", vectors.data(), vectorCount);
    fx->SetVector("randomscale", &randomScale);
    fx->SetFloat("time", ctx.beats);
}

void AfterEffect::render(const FrameContext* ctx, D3DXMATRIX view, D3DXMATRIX projection, float, float,
                         float znear, float zfar) {
    device->SetRenderTarget(0, ctx->targets[0]);
    device->SetRenderTarget(1, nullptr);
    device->SetRenderTarget(2, nullptr);
    failed(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0));
    // The caller has ended its own scene; the frame director ends this one.
    device->BeginScene();
    if (effect == -1)
        return;
    ShaderManager* shaders = ShaderManager::instance();
    ID3DXEffect* fx = nullptr;
    UINT passes = 0;
    shaders->beginTechnique(effect, "PostProcess1", &passes, &fx);
    Util* util = Util::instance();
    device->SetVertexDeclaration(util->quadDeclaration());
    // The values are set before the first beginPass, so that call applies them; changed inside a
    // pass, they would need CommitChanges.
    setParameters(fx, *ctx, view, projection, znear, zfar);
    for (UINT pass = 0; pass < passes; ++pass) {
        shaders->beginPass(effect, pass);
        device->SetIndices(util->quadIndexBuffer());
        device->SetStreamSource(0, util->quadVertexBuffer(), 0, 32);
        // A fan over four vertices makes two triangles.
        device->DrawIndexedPrimitive(D3DPT_TRIANGLEFAN, 0, 0, 4, 0, 2);
        shaders->endPass(effect);
    }
    shaders->end(effect);
}

} // namespace VAREVOZAZ
