/*
 * Plays one scene file: init loads it and collects handles to its material parameters, update
 * animates it, binds the render targets and writes the beat's values, and render draws it with
 * particles and an occlusion pass. update has to run before render in a frame, since render draws
 * into the targets and with the parameters that update set.
 */
#include "part55.h"

#include "part55_script.h"
#include "particle_settings.h"

#include <cstdio>

namespace VAREVOZAZ::EFFECT {

namespace {

constexpr int firstHiddenPlane = 7;
constexpr int lastHiddenPlane = 33;

} // namespace

int Part55::init(int widthPixels, int heightPixels, float displayAspect, IDirect3DDevice9* renderDevice,
                 float beatsPerMinute) {
    Effect::init(widthPixels, heightPixels, displayAspect, renderDevice, beatsPerMinute);
    sceneA.load(L"intro9.dae");
    createPartParticles(particles, device, 1);
    occlusion.init(device);
    for (int n = firstHiddenPlane; n <= lastHiddenPlane; ++n) {
        // The precision in %.2d pads to two digits, so 7 becomes Plane07-node.
        wchar_t name[32] = {};
        std::swprintf(name, 32, L"Plane%.2d-node", n);
        nsDedoZudazu::nsColladaLoader::detachNode(&sceneA.scene, name);
    }
    // The handles point into the loaded scene's elements, so they are looked up after load and
    // would need a new lookup after another one.
    lookUpHandles();
    return 0;
}

void Part55::lookUpHandles() {
    arcGlow = {sceneA.scalar(L"kaarimat2", L"cc10"), sceneA.scalar(L"kaarimat3", L"cc10"),
               sceneA.scalar(L"kaarimat3_sivu", L"cc10")};
    arcOffset = {sceneA.scalar(L"kaarimat2", L"cc2"), sceneA.scalar(L"kaarimat3", L"cc2")};
    text = {sceneA.scalar(L"mattekstiposs_dorn", L"cc7"), sceneA.scalar(L"mattekstiposs_dorn", L"cc5"),
            sceneA.scalar(L"mattekstiposs_dorn", L"cc4")};
}

void Part55::update(FrameContext& context) {
    const float e = localBeat(context);
    sceneA.scene.animate(part55AnimationSeconds(e, localSeconds(context), bpm), context.deltaSeconds);
    sceneA.scene.updateTransforms();
    device->SetRenderTarget(0, context.targets[1]);
    device->SetRenderTarget(1, context.targets[2]);
    device->SetRenderTarget(2, context.targets[3]);
    writeParams(e);
}

void Part55::writeParams(float e) {
    const Part55Params p = part55Params(e);
    // One missing arc leaves all three unwritten.
    if (allFound(arcGlow)) {
        arcGlow[0].write(p.outerArcGlow);
        arcGlow[1].write(p.innerArcGlow);
        arcGlow[2].write(p.sideArcGlow);
    }
    if (allFound(arcOffset)) {
        arcOffset[0].write(p.outerArcOffset);
        arcOffset[1].write(p.innerArcOffset);
    }
    if (text[0].found() && text[1].found()) {
        text[0].write(p.textLevel);
        text[1].write(p.textBands);
    }
    // Needs no test of its own, because write does nothing on an absent value.
    text[2].write(p.textDrift);
}

void Part55::render(FrameContext& context) {
    const float e = localBeat(context);
    // Clears last frame's lens first; when the script names no camera, these defaults stand while
    // view, projection and position carry on from earlier frames.
    resetLens(camera);
    const CameraIds ids = part55Camera(e);
    if (ids.node != nullptr)
        updatePartCamera(&sceneA.scene, ids.node, ids.camera, aspect, camera);
    const D3DXVECTOR4 eye(camera.position.x, camera.position.y, camera.position.z, 1.0f);
    sceneA.scene.draw(localSeconds(context), 0.0f, camera.projection, camera.view, eye, &camera.depthRange,
                      context.tint, 0);
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    // Replaces the system size, and the next call the speed, that createPartParticles set in init.
    particles.setSystemSize(200.0f, 120.0f, 35.0f, 0.0f);
    particles.setSpeed(0.005f, 0.005f, 0.005f, 0.0f);
    particles.render(&context, &camera.projection, &camera.view, &world, &eye,
                     D3DXVECTOR4(42.0f, 0.0f, 0.75f, 0.0f));
    // Ends the scene that was open on entry, so the occlusion pass is called after it is closed.
    device->EndScene();
    occlusion.render(&context, camera.view, camera.projection, camera.fovDegrees, aspect, camera.zNear,
                     camera.zFar);
}

} // namespace VAREVOZAZ::EFFECT
