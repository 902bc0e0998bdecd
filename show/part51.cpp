/*
 * Sets the scene up and advances its state each frame, leaving the drawing to the render passes.
 * Setup loads the scene, fetches the shared shadow and cube targets, and then ties them to the
 * materials that sample them. Parameter holders are owned here but registered with the materials
 * by pointer, so a pass changes what a material receives by setting the holder. Each update
 * animates first, then selects the render targets and writes the beat-driven values.
 */
#include "part51.h"

#include "part51_script.h"

#include "particle_settings.h"
#include "shadow_surface.h"

#include "collada/material_elements.h"
#include "platform/util.h"

#include <port_com.h>

namespace VAREVOZAZ::EFFECT {

using nsDedoZudazu::nsColladaLoader::CLMaterial;
using nsDedoZudazu::nsColladaLoader::CLParamBinding;
using nsDedoZudazu::nsColladaLoader::findTextureBinding;
using nsDedoZudazu::nsColladaParser::CPParameterFloat;
using nsDedoZudazu::nsColladaParser::CPParameterFloat4;
using nsDedoZudazu::nsColladaParser::CPParameterMatrix;

namespace {

const wchar_t* const sceneFile = L"avaaja29.DAE.2.dae.2.dae";
const wchar_t* const shadowCasterIds[6] = {L"tetGenMesh04_cube_1000-node",
                                           L"sphere1-node",
                                           L"sphere02-node",
                                           L"sphere03-node",
                                           L"Plane09-node",
                                           L"haaratursa-node"};

} // namespace

// GetCubeMapSurface adds a reference to each face it returns, so every face has to be given back
// here.
Part51::~Part51() {
    for (IDirect3DSurface9*& face : cubeFaces)
        portRelease(face);
    portRelease(shadowSurface);
}

int Part51::init(int widthPixels, int heightPixels, float displayAspect, IDirect3DDevice9* renderDevice,
                 float beatsPerMinute) {
    Effect::init(widthPixels, heightPixels, displayAspect, renderDevice, beatsPerMinute);
    scene.load(sceneFile);
    createPartParticles(sparks, device, 1);
    createPartParticles(haze, device, 0, L"transparency.png");
    occlusion.init(device);

    Util* util = Util::instance();
    shadowTexture = util->shadowTarget1024();
    // This is the only failure that init reports. It returns before the cube targets, materials
    // and nodes are fetched, so those members stay empty.
    if (!takeShadowSurface(shadowSurface))
        return E_FAIL;
    shadowDepth = util->depthSurface1024();
    cubeTexture = util->cubeColourTarget();
    cubeDepth = util->depthSurface512();
    takeCubeFaces();
    // Must follow the fetching of both textures, because it copies their pointers into the
    // material bindings.
    bindMaterials();
    ribbon = scene.node(L"tetGenMesh04_cube_nauha1-node");
    shardCube = scene.node(L"tetGenMesh04_cube_1000-node");
    for (int i = 0; i < 6; ++i)
        shadowCasters[i] = scene.node(shadowCasterIds[i]);
    return 0;
}

void Part51::takeCubeFaces() {
    if (cubeTexture == nullptr)
        return;
    // Direct3D numbers the faces 0 to 5 as +X, -X, +Y, -Y, +Z, -Z, so the loop index is the face.
    for (int face = 0; face < 6; ++face)
        cubeTexture->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), 0, &cubeFaces[face]);
}

// The environment cube replaces the reflective material's cube, the shadow map the floor's texture.
void Part51::bindMaterials() {
    // cubePos is created only when the material has the texture binding; a null holder later tells
    // the cube pass to skip it.
    if (CLMaterial* reflective = scene.material(L"_7_-_Default")) {
        if (CLParamBinding* binding = findTextureBinding(reflective, L"CubeTexture")) {
            binding->texture = cubeTexture;
            cubePos = std::make_unique<CPParameterFloat4>();
            reflective->addParam(L"cubePos", cubePos.get());
        }
        pulseHandle = scene.scalar(L"_7_-_Default", L"cc4");
        rampHandle = scene.scalar(L"_7_-_Default", L"cc10");
    }
    discHandle = scene.scalar(L"kiekko", L"cc1");
    if (CLMaterial* ribbonMaterial = scene.material(L"virta1")) {
        objectId = std::make_unique<CPParameterFloat>();
        ribbonMaterial->addParam(L"objectid", objectId.get());
    }
    if (CLMaterial* floor = scene.material(L"tasomatshadow")) {
        if (CLParamBinding* binding = findTextureBinding(floor, L"ShadowTexture")) {
            binding->texture = shadowTexture;
            lightMatrix = std::make_unique<CPParameterMatrix>();
            floor->addParam(L"lightMatrix", lightMatrix.get());
            lightPosition = std::make_unique<CPParameterFloat4>();
            floor->addParam(L"lightPosition", lightPosition.get());
        }
    }
    h7 = scene.scalar(L"mathaara", L"cc7");
    h11 = scene.scalar(L"mathaara", L"cd11");
}

void Part51::update(FrameContext& context) {
    const float e = localBeat(context);
    const float t = localSeconds(context);
    // Only the animation gets the scripted offset; the passes draw with the plain local time.
    scene.scene.animate(t + part51::animationOffsetSeconds(e), context.deltaSeconds);
    scene.scene.updateTransforms();
    // Entries 1 to 3 of the frame's targets go to device slots 0 to 2.
    for (DWORD i = 0; i < 3; ++i)
        device->SetRenderTarget(i, context.targets[i + 1]);
    writeParameters(e);
}

void Part51::writeParameters(float e) {
    pulseHandle.write(part51::pulse(e));
    rampHandle.write(part51::ramp(e));
    discHandle.write(part51::disc(e));
    if (shardCube != nullptr) {
        const part51::Turn turn = part51::meshTurn(e);
        D3DXMATRIX x, y, turned;
        D3DXMatrixRotationX(&x, turn.x);
        D3DXMatrixRotationY(&y, turn.y);
        // With D3DX's row vectors the left factor acts first, so the mesh turns about x and then
        // about y.
        D3DXMatrixMultiply(&turned, &x, &y);
        shardCube->setMatrix(turned);
    }
    if (h7.found() && h11.found()) {
        // The value grows by 0.46875 a beat: 15 at beat 32, 30 at beat 64.
        h11.write(e * 0.03125f * 15.0f);
        h7.write(0.0f);
    }
}

} // namespace VAREVOZAZ::EFFECT
