/*
 * Draws two loaded scenes through one camera and ties them together by the position of a ball in
 * the first. Updating animates only the first scene and selects the render targets. Rendering then
 * reads the resulting world matrices, passes them to the materials through parameter holders owned
 * here, and draws both scenes, the particles and the occlusion pass. The holders have to be set
 * before the draws that use them.
 */
#include "part52.h"

#include "part52_script.h"
#include "particle_settings.h"
#include "shadow_surface.h"

#include "platform/util.h"

#include <winerror.h>

#include <port_com.h>

namespace VAREVOZAZ::EFFECT {

using nsDedoZudazu::nsColladaLoader::CLMaterial;
using nsDedoZudazu::nsColladaLoader::CLNode;
using nsDedoZudazu::nsColladaLoader::CLParamBinding;

namespace {

// A null holder means that its material or texture binding was not found at setup, so there is
// nothing to set.
void setFloat4(nsDedoZudazu::nsColladaParser::CPParameterFloat4* holder, const D3DXVECTOR4& value) {
    if (holder == nullptr)
        return;
    const float values[4] = {value.x, value.y, value.z, value.w};
    holder->set(values, 0, 4);
}

// The camera position as the four components the shaders receive; w is 1.
D3DXVECTOR4 eyeOf(const PartCamera& camera) {
    return {camera.position.x, camera.position.y, camera.position.z, 1.0f};
}

// Reads the translation row of the world matrix, which is current only once updateTransforms has
// run for the frame.
D3DXVECTOR3 nodePosition(const CLNode& node) {
    return {node.world._41, node.world._42, node.world._43};
}

} // namespace

Part52::~Part52() {
    portRelease(shadowSurface);
}

int Part52::init(int widthPixels, int heightPixels, float displayAspect, IDirect3DDevice9* renderDevice,
                 float beatsPerMinute) {
    Effect::init(widthPixels, heightPixels, displayAspect, renderDevice, beatsPerMinute);
    sceneA.load(L"corridor16.DAE.2.dae.2.dae");
    sceneB.load(L"corridor9_p.DAE");
    ball = sceneA.node(L"tennis-node");
    lift = sceneA.node(L"nostotuubit-node");
    createPartParticles(dust, device, 1);
    createPartParticles(haze, device, 0, L"transparency.png");
    occlusion.init(device);
    if (!takeShadowSurface(shadowSurface))
        return E_FAIL;
    // Fetched before bindHolders, which copies this pointer into the reflective material's
    // binding.
    environment = Util::instance()->cubeColourTarget();
    bindHolders();
    return 0;
}

void Part52::bindHolders() {
    CLMaterial* reflective = sceneA.material(L"_8_-_Default");
    if (reflective != nullptr) {
        if (CLParamBinding* cube = findTextureBinding(reflective, L"CubeTexture")) {
            cube->texture = environment;
            cubeProjection = std::make_unique<Float4Holder>();
            reflective->addParam(L"cubeProjPos", cubeProjection.get());
        }
    }
    CLMaterial* panelMaterial = sceneB.material(L"_1_-_Default");
    if (panelMaterial != nullptr) {
        glow = std::make_unique<Float4Holder>();
        panelMaterial->addParam(L"glowPos", glow.get());
    }
    detachNode(&sceneA.scene, L"pinatoja-node");
    spin = sceneA.scalar(L"tennismat", L"cc7");
    tubeFill = sceneA.scalar(L"tennismat", L"cd7");
    if (CLMaterial* tubes = sceneA.material(L"tennismat")) {
        cut = std::make_unique<Float4Holder>();
        tubes->addParam(L"cutplane", cut.get());
    }
    // Created even when the panel material is missing, because render sets it without a null
    // check. Render therefore needs an init that got this far.
    beat = std::make_unique<FloatHolder>();
    if (CLMaterial* panels = sceneB.material(L"_1_-_Default"))
        panels->addParam(L"beat", beat.get());
}

void Part52::update(FrameContext& context) {
    // The scripted time drives the animation alone; render passes the local seconds to the draws.
    animationTime = part52::animationTime(localBeat(context), localSeconds(context), bpm);
    sceneA.scene.animate(animationTime, context.deltaSeconds);
    // Has to follow animate, since render takes the ball and lift positions from the world
    // matrices.
    sceneA.scene.updateTransforms();
    for (DWORD i = 0; i < 3; ++i)
        device->SetRenderTarget(i, context.targets[i + 1]);
}

// The lifting node cuts the tubes, turns their stripes and fills them; the dust rises from beside it.
void Part52::writeLiftScript(float e, float t, D3DXMATRIX& dustBase) {
    // Without the lifting node, the caller's identity matrix stays in dustBase and the tube values
    // are not written.
    if (lift == nullptr)
        return;
    setFloat4(cut.get(), part52::cutPlane(lift->world, e));
    // Advances by one every four seconds: t = 10 gives 2.5.
    spin.write(t * 0.25f);
    tubeFill.write(part52::fill(e));
    D3DXMatrixTranslation(&dustBase, -101.0f, 284.0f, 0.0f);
}

// A haze round the ball, then dust beside the tubes that moves further down the hall at beat 50.
void Part52::drawParticles(const FrameContext& context, float e, const D3DXVECTOR3& ballAt,
                           D3DXMATRIX dustBase) {
    const D3DXVECTOR4 eye = eyeOf(view);
    haze.setSystemSize(130.0f, 500.0f, 30.0f, 0.0f);
    D3DXMATRIX aroundBall;
    // The cloud is centred 5 units above the ball along z, or at (0, 0, 5) when there is no ball.
    D3DXMatrixTranslation(&aroundBall, ballAt.x, ballAt.y, ballAt.z + 5.0f);
    haze.render(&context, &view.projection, &view.view, &aroundBall, &eye,
                D3DXVECTOR4(35.0f, 9.0f, 5.0f, 56.0f));
    const part52::DustCloud cloud = part52::dustCloudAt(e);
    // dustBase is a copy, so the offset does not build up from frame to frame. Only x and z move;
    // y stays at the base's value.
    dustBase._41 += cloud.offset.x;
    dustBase._43 += cloud.offset.z;
    dust.setSystemSize(cloud.systemSize.x, cloud.systemSize.y, cloud.systemSize.z, cloud.systemSize.w);
    dust.render(&context, &view.projection, &view.view, &dustBase, &eye,
                D3DXVECTOR4(21.0f, 0.68f, 0.15f, 4.0f));
}

void Part52::render(FrameContext& context) {
    const float e = localBeat(context);
    const float t = localSeconds(context);
    const CameraIds ids = part52::cameraAt(e);
    // The camera comes from the first scene but serves both, and it must be updated before the eye
    // position is taken from it.
    updatePartCamera(&sceneA.scene, ids.node, ids.camera, aspect, view);

    D3DXVECTOR3 ballAt(0.0f, 0.0f, 0.0f);
    if (ball != nullptr) {
        ballAt = nodePosition(*ball);
        // The glow belongs to a material of the second scene, so the first scene's ball position
        // reaches the other scene here.
        setFloat4(glow.get(), D3DXVECTOR4(ballAt.x, ballAt.y, ballAt.z, 0.0f));
        setFloat4(cubeProjection.get(), D3DXVECTOR4(ballAt.x, ballAt.y, ballAt.z, 0.0f));
    }
    D3DXMATRIX dustBase;
    D3DXMatrixIdentity(&dustBase);
    writeLiftScript(e, t, dustBase);
    beat->setValue(part52::beatPulse(e));

    const D3DXVECTOR4 eye = eyeOf(view);
    sceneA.scene.draw(t, 0.0f, view.projection, view.view, eye, &view.depthRange, context.tint, 0);
    sceneB.scene.draw(t, 0.0f, view.projection, view.view, eye, &view.depthRange, context.tint, 0);
    drawParticles(context, e, ballAt, dustBase);
    // No scene is begun in this function, so one must already be open when it is called; it is
    // closed before the occlusion pass.
    device->EndScene();
    occlusion.render(&context, view.view, view.projection, view.fovDegrees, aspect, view.zNear, view.zFar);
}

} // namespace VAREVOZAZ::EFFECT
