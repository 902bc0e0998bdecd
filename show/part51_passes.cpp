/*
 * Draws a frame in an order where each step feeds the next. The camera is settled first because
 * the cube, main, particle and occlusion steps all read it, and the cube and shadow passes come
 * before the main view, whose materials sample their results. One ribbon node serves for all the
 * copies: each draw gives it another time or matrix, and the shared objectId holder is set just
 * before the draws that depend on it.
 */
#include "part51.h"

#include "cube_faces.h"
#include "part51_script.h"
#include "saved_targets.h"

#include "collada/material_elements.h"
#include "platform/util.h"

#include <port_com.h>

// The passes of the shard-cube scene's frame: the environment cube around the ribbon, the shadow map
// from the light camera, and the main view into the frame's three targets.

namespace VAREVOZAZ::EFFECT {

using nsDedoZudazu::nsColladaLoader::CLDrawParams;

namespace {

// These are offsets for ribbon copies, not for faces: each call of the draw callback goes through
// all six.
const float cubeTimeOffsets[6] = {0.0f, 4.0f, 8.0f, 15.0f, 18.0f, 23.0f};
constexpr int shadowCopies = 5;
constexpr int mainCopies = 13;

D3DXVECTOR4 withW(const D3DXVECTOR3& v, float w) {
    return D3DXVECTOR4(v.x, v.y, v.z, w);
}

D3DXMATRIX identityMatrix() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// The staggered time of ribbon copy i.
float copyTime(float t, int i) {
    // Each copy runs 27.5 behind the one before, which is 6.875 seconds of t. At t = 10, copy 0
    // gets 45.4, copy 1 gets 17.9 and copy 2 gets -9.6.
    return 4.0f * t - 27.5f * static_cast<float>(i) + 5.4f;
}

} // namespace

void Part51::render(FrameContext& context) {
    ++frameCounter;
    const float e = localBeat(context);
    const float t = localSeconds(context);
    updateCamera(e);
    // The cube pass reads the ribbon's world matrix without a check of its own, so this test must
    // stay ahead of it.
    if (ribbon != nullptr && shardCube != nullptr)
        renderCube(context, t);
    renderShadow(context, t);
    renderMain(context, e, t);
    renderParticles(context);
    // Closes the scene that renderShadow opened in its last step.
    device->EndScene();
    occlusion.render(&context, camera.view, camera.projection, camera.fovDegrees, aspect, camera.zNear,
                     camera.zFar);
}

// The shake offsets the camera by random values of the shared table, a new triple every frame.
void Part51::updateCamera(float e) {
    const CameraIds choice = part51::cameraAt(e);
    // With no camera scripted, the view keeps the values of the last frame.
    if (choice.node == nullptr)
        return;
    D3DXVECTOR3 shake(0.0f, 0.0f, 0.0f);
    if (const float k = part51::shakeAmount(e); k != 0.0f) {
        int count = 0;
        const float* r = Util::instance()->randomTable(count);
        if (r != nullptr && count > 0) {
            // The 64-bit product cannot overflow from a 32-bit counter. Each index wraps on its
            // own: with a count of 1000 and frame 333, the triple uses entries 999, 0 and 1.
            const std::uint64_t n = 3ull * frameCounter;
            const auto at = [&](std::uint64_t i) { return r[i % static_cast<std::uint64_t>(count)]; };
            shake = D3DXVECTOR3(k * at(n), k * at(n + 1), k * at(n + 2));
        }
    }
    updatePartCamera(&scene.scene, choice.node, choice.camera, aspect, shake, camera);
}

void Part51::renderCube(const FrameContext& context, float t) {
    if (cubePos != nullptr) {
        const float values[4] = {camera.position.x, camera.position.y, camera.position.z, 0.0f};
        cubePos->set(values, 0, 4);
    }
    // The fourth row of the world matrix holds the translation, so the cube is captured from the
    // ribbon's origin.
    const D3DXVECTOR3 centre(ribbon->world._41, ribbon->world._42, ribbon->world._43);
    D3DXMATRIX faceProjection;
    // A 90 degree field of view with aspect 1 makes the six faces meet without gaps or overlap.
    D3DXMatrixPerspectiveFovRH(&faceProjection, 1.5707964f, 1.0f, camera.zNear, camera.zFar);
    const D3DXVECTOR4 eye = withW(camera.position, 0.0f);
    const float noClip = 0.0f;

    drawCubeFaces(device, cubeFaces, cubeDepth, centre, context.targets + 1, [&](const D3DXMATRIX& view) {
        for (float offset : cubeTimeOffsets)
            ribbon->draw(t + offset, identityMatrix(), faceProjection, view, eye, &noClip, 0);
    });
}

void Part51::renderShadow(const FrameContext& context, float t) {
    AsidePass shadow;
    shadow.begin(device, shadowSurface, shadowDepth);

    // Cleared every frame, so the draws below get either 0 or what the camera update sets now, not
    // an older range.
    light.depthRange = 0.0f;
    // The aspect is 1 whatever the shape of the display.
    updatePartCamera(&scene.scene, L"Camera02-node", L"Camera02-camera", 1.0f, light);
    if (lightPosition != nullptr) {
        const float values[4] = {light.position.x, light.position.y, light.position.z, 1.0f};
        lightPosition->set(values, 0, 4);
    }
    const D3DXVECTOR4 lightEye = withW(light.position, 1.0f);
    for (CLNode* node : shadowCasters)
        if (node != nullptr)
            node->draw(t, identityMatrix(), light.projection, light.view, lightEye, &light.depthRange, 1);
    if (ribbon != nullptr)
        for (int i = 0; i < shadowCopies; ++i) {
            if (objectId != nullptr)
                objectId->setValue(static_cast<float>(i + 1));
            D3DXMATRIX world;
            // Copies stand a quarter turn apart. Copy 4 completes the circle and has copy 0's
            // orientation again, 110 behind it in time.
            D3DXMatrixRotationZ(&world, static_cast<float>(i * 1.5707963705062866));
            ribbon->drawTree(CLDrawParams{copyTime(t, i), world, light.projection, light.view, lightEye,
                                          &light.depthRange, 1, context.tint});
        }
    shadow.end(device);
    // View times projection, in row-vector order, takes world positions to the light's clip space.
    // It is set before the main pass so that the floor uses this frame's light.
    if (lightMatrix != nullptr) {
        D3DXMATRIX viewProjection;
        D3DXMatrixMultiply(&viewProjection, &light.view, &light.projection);
        lightMatrix->setMatrix(viewProjection);
    }
    device->BeginScene();
}

void Part51::renderMain(const FrameContext& context, float e, float t) {
    const D3DXVECTOR4 eye = withW(camera.position, 1.0f);
    // The shadow loop leaves the id at 5. The scene's own draw uses 0, and the copies count from
    // 1.
    if (objectId != nullptr)
        objectId->setValue(0.0f);
    scene.scene.draw(t, 0.0f, camera.projection, camera.view, eye, &camera.depthRange, context.tint, 0);
    if (ribbon == nullptr)
        return;
    const float k = part51::ribbonScale(e);
    for (int i = 0; i < mainCopies; ++i) {
        if (objectId != nullptr)
            objectId->setValue(static_cast<float>(i + 1));
        D3DXMATRIX scaling, turn, world;
        D3DXMatrixScaling(&scaling, k, k, k);
        // The step is 36 degrees, so ten copies fill the circle and copies 10 to 12 repeat the
        // angles of 0 to 2, 275 later in time.
        D3DXMatrixRotationZ(&turn, static_cast<float>(i) * 0.6283185f);
        D3DXMatrixMultiply(&world, &scaling, &turn);
        ribbon->drawTree(CLDrawParams{copyTime(t, i), world, camera.projection, camera.view, eye,
                                      &camera.depthRange, 0, context.tint});
    }
}

// The haze below the scene and the sparks around it, after the opaque scene.
void Part51::renderParticles(const FrameContext& context) {
    const D3DXVECTOR4 eye = withW(camera.position, 1.0f);
    D3DXMATRIX below;
    D3DXMatrixTranslation(&below, 0.0f, 0.0f, -5.0f);
    haze.render(&context, &camera.projection, &camera.view, &below, &eye,
                D3DXVECTOR4(28.0f, 9.5f, 3.2f, 0.0f));
    sparks.setSystemSize(60.0f, 60.0f, 20.0f, 0.0f);
    const D3DXMATRIX identity = identityMatrix();
    sparks.render(&context, &camera.projection, &camera.view, &identity, &eye,
                  D3DXVECTOR4(28.0f, 2.0f, 0.25f, 0.0f));
}

} // namespace VAREVOZAZ::EFFECT
