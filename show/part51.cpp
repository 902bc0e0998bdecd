/*
 * Runs a timed section from a single scene. init parses, builds and links it, creates two particle
 * systems and the occlusion effect, then takes the shadow and cube targets from Util and binds
 * their textures into the scene's materials. bindMaterials also caches the handles that
 * writeParameters later drives. Each update poses the scene at the local time plus a
 * beat-dependent offset, binds three render targets and writes the values for the current beat. A
 * handle or node that is looked up and not found is null, and writes to it are skipped.
 */
#include "part51.h"

#include "part51_script.h"

#include "assets/resource_manager.h"
#include "collada/material_elements.h"
#include "effects/after_effect.h"
#include "effects/new2_particle_system.h"
#include "particle_settings.h"
#include "platform/util.h"

#include <port_com.h>

namespace VAREVOZAZ::EFFECT {

using nsDedoZudazu::nsColladaLoader::CLMaterial;
using nsDedoZudazu::nsColladaLoader::CLParamBinding;
using nsDedoZudazu::nsColladaLoader::findTextureBinding;
using nsDedoZudazu::nsColladaParser::CPModifiableElement;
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

// Null covers both a missing parameter and one that is not a modifiable element; write skips
// either.
CPModifiableElement* floatHandle(const nsDedoZudazu::nsColladaLoader::CLScene& scene, const wchar_t* material,
                                 const wchar_t* name) {
    return dynamic_cast<CPModifiableElement*>(scene.findMaterialParam(material, name));
}

void write(CPModifiableElement* handle, float value) {
    if (handle != nullptr)
        handle->set(&value, 0, 1);
}

// The kind check keeps the cast valid: an id naming a node yields null here, as an id naming a
// material does in nodeOf.
CLMaterial* materialOf(const nsDedoZudazu::nsColladaLoader::CLScene& scene, const wchar_t* id) {
    const nsDedoZudazu::nsColladaLoader::CLReferenceObject* entry = scene.findEntry(id);
    if (entry == nullptr || entry->kind != nsDedoZudazu::nsColladaLoader::CLReferenceObject::material)
        return nullptr;
    return static_cast<CLMaterial*>(entry->target);
}

nsDedoZudazu::nsColladaLoader::CLNode* nodeOf(const nsDedoZudazu::nsColladaLoader::CLScene& scene,
                                              const wchar_t* id) {
    const nsDedoZudazu::nsColladaLoader::CLReferenceObject* entry = scene.findEntry(id);
    if (entry == nullptr || entry->kind != nsDedoZudazu::nsColladaLoader::CLReferenceObject::visualSceneNode)
        return nullptr;
    return static_cast<nsDedoZudazu::nsColladaLoader::CLNode*>(entry->target);
}

} // namespace

Part51::~Part51() {
    // These surfaces are references the part took itself; the textures and depth surfaces obtained
    // from Util are not released here.
    for (IDirect3DSurface9*& face : cubeFaces)
        portRelease(face);
    portRelease(shadowSurface);
    delete occlusion;
    delete haze;
    delete sparks;
    // The scene was built from the parser and was given the added parameters, so it is released
    // first and they are deleted last.
    scene.release();
    parser.release();
    delete cubePos; // the parameters the part added to the scene's materials are its own
    delete objectId;
    delete lightMatrix;
    delete lightPosition;
}

int Part51::init(int widthPixels, int heightPixels, float displayAspect, IDirect3DDevice9* renderDevice,
                 float beatsPerMinute) {
    Effect::init(widthPixels, heightPixels, displayAspect, renderDevice, beatsPerMinute);
    // Order matters: build reads what parse produced, and link works on the built scene.
    parser.parse(std::wstring(sceneFile));
    scene.build(parser);
    scene.link();
    createParticles();
    occlusion = new AfterEffect;
    occlusion->init(device);

    Util* util = Util::instance();
    shadowTexture = util->shadowTarget1024();
    // On failure init stops before the materials and nodes are looked up; on success shadowSurface
    // holds a reference for the destructor.
    if (shadowTexture == nullptr || FAILED(shadowTexture->GetSurfaceLevel(0, &shadowSurface)))
        return E_FAIL;
    shadowDepth = util->depthSurface1024();
    cubeTexture = util->cubeColourTarget();
    cubeDepth = util->depthSurface512();
    takeCubeFaces();
    // Copies cubeTexture and shadowTexture into material bindings, so both must have been fetched
    // before this.
    bindMaterials();
    ribbon = nodeOf(scene, L"tetGenMesh04_cube_nauha1-node");
    shardCube = nodeOf(scene, L"tetGenMesh04_cube_1000-node");
    for (int i = 0; i < 6; ++i)
        shadowCasters[i] = nodeOf(scene, shadowCasterIds[i]);
    return 0;
}

void Part51::createParticles() {
    constexpr std::uint32_t particleCount = 4096;
    sparks = new New2ParticleSystem;
    sparksReady = sparks->init(device, particleCount, 1) == 1;
    applyStandardParticleSettings(*sparks);
    haze = new New2ParticleSystem;
    hazeReady = haze->init(device, particleCount, 0) == 1;
    applyStandardParticleSettings(*haze);
    IDirect3DBaseTexture9* texture = nullptr;
    ResourceManager::instance()->loadTexture(L"transparency.png", &texture);
    haze->setTexture(texture);
}

void Part51::takeCubeFaces() {
    if (cubeTexture == nullptr)
        return;
    // Face indices 0 to 5 follow D3DCUBEMAP_FACES, positive X to negative Z. Each call that
    // succeeds adds a reference that the destructor releases.
    for (int face = 0; face < 6; ++face)
        cubeTexture->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), 0, &cubeFaces[face]);
}

// The environment cube replaces the reflective material's cube, the shadow map the floor's texture.
void Part51::bindMaterials() {
    if (CLMaterial* reflective = materialOf(scene, L"_7_-_Default")) {
        // cubePos is created only when the material has a cube slot; the two handles below do not
        // depend on it.
        if (CLParamBinding* binding = findTextureBinding(reflective, L"CubeTexture")) {
            binding->texture = cubeTexture;
            cubePos = new CPParameterFloat4;
            reflective->addParam(L"cubePos", cubePos);
        }
        pulseHandle = floatHandle(scene, L"_7_-_Default", L"cc4");
        rampHandle = floatHandle(scene, L"_7_-_Default", L"cc10");
    }
    discHandle = floatHandle(scene, L"kiekko", L"cc1");
    if (CLMaterial* ribbonMaterial = materialOf(scene, L"virta1")) {
        objectId = new CPParameterFloat;
        ribbonMaterial->addParam(L"objectid", objectId);
    }
    if (CLMaterial* floor = materialOf(scene, L"tasomatshadow")) {
        // Texture, matrix and position go in together: a floor without a shadow slot gets none of
        // the three.
        if (CLParamBinding* binding = findTextureBinding(floor, L"ShadowTexture")) {
            binding->texture = shadowTexture;
            lightMatrix = new CPParameterMatrix;
            floor->addParam(L"lightMatrix", lightMatrix);
            lightPosition = new CPParameterFloat4;
            floor->addParam(L"lightPosition", lightPosition);
        }
    }
    h7 = floatHandle(scene, L"mathaara", L"cc7");
    h11 = floatHandle(scene, L"mathaara", L"cd11");
}

void Part51::update(FrameContext& context) {
    const float e = localBeat(context);
    const float t = localSeconds(context);
    scene.animate(t + part51::animationOffsetSeconds(e), context.deltaSeconds);
    scene.updateTransforms();
    for (DWORD i = 0; i < 3; ++i)
        device->SetRenderTarget(i, context.targets[i + 1]);
    writeParameters(e);
}

void Part51::writeParameters(float e) {
    write(pulseHandle, part51::pulse(e));
    write(rampHandle, part51::ramp(e));
    write(discHandle, part51::disc(e));
    if (shardCube != nullptr) {
        const part51::Turn turn = part51::meshTurn(e);
        D3DXMATRIX x, y, turned;
        D3DXMatrixRotationX(&x, turn.x);
        D3DXMatrixRotationY(&y, turn.y);
        // With D3DX row vectors this turns about X first, then Y. The matrix is rebuilt from the
        // beat each time, so nothing accumulates between frames.
        D3DXMatrixMultiply(&turned, &x, &y);
        shardCube->setMatrix(turned);
    }
    // Both handles must exist or neither is written. h11 grows linearly without a limit: beat 16
    // gives 7.5 and beat 32 gives 15.
    if (h7 != nullptr && h11 != nullptr) {
        write(h11, e * 0.03125f * 15.0f);
        write(h7, 0.0f);
    }
}

} // namespace VAREVOZAZ::EFFECT
