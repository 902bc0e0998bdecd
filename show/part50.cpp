/*
 * Runs one part of the show from three loaded scenes: a main scene that is drawn whole, and two
 * that supply meshes for instanced grids. Each frame update comes first, posing the main scene,
 * binding the render targets and writing the scripted values. render then draws the grids and
 * casters from a light camera into the shadow surface, and afterwards the main scene, the grids
 * and the particles from the scripted camera, with the occlusion pass last. The shadow pass has to
 * precede the visible grids because their material uses its map, light matrix and light position.
 */
#include "part50.h"

#include "particle_settings.h"
#include "saved_targets.h"
#include "shadow_surface.h"

#include "collada/material_elements.h"
#include "platform/util.h"

#include <port_com.h>

namespace VAREVOZAZ::EFFECT {

using namespace nsDedoZudazu::nsColladaLoader;
using nsDedoZudazu::nsColladaParser::CPParameterFloat;
using nsDedoZudazu::nsColladaParser::CPParameterFloat4;
using nsDedoZudazu::nsColladaParser::CPParameterMatrix;

namespace {

const wchar_t* const lineNodes[Part50::lineCount] = {L"Line05-node", L"Line06-node", L"Line07-node",
                                                     L"Line08-node", L"Line09-node"};
const wchar_t* const tetNodeIds[Part50::tetPieceCount] = {L"tetGenMesh230-node", L"tetGenMesh231-node",
                                                          L"tetGenMesh232-node", L"tetGenMesh233-node",
                                                          L"tetGenMesh234-node", L"tetGenMesh235-node"};
const wchar_t* const casterIds[2] = {L"Group02-node", L"tuppo-node"};
const wchar_t* const shadowMaterial = L"_1_-_Default";

const D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
// The grid's shape: cell spacing, wave height, the frame's tint slot, wave length.
constexpr float gridSpacing = 6.5f;
constexpr float gridHeight = 10.2f;
constexpr float gridWave = 7.5f;
constexpr std::uint32_t particleCount = 4096;

// The camera's position for the effects; their fourth component is 1.
D3DXVECTOR4 positionOf(const PartCamera& camera) {
    return D3DXVECTOR4(camera.position.x, camera.position.y, camera.position.z, 1.0f);
}

void setDrawMode(CLNode* node, int mode) {
    if (node != nullptr)
        node->drawMode = mode;
}

} // namespace

Part50::~Part50() {
    // The surface is held by this part after takeShadowSurface; shadowMap and shadowDepth come
    // from Util and are not released here.
    portRelease(shadowSurface);
}

int Part50::init(int widthPixels, int heightPixels, float displayAspect, IDirect3DDevice9* renderDevice,
                 float beatsPerMinute) {
    Effect::init(widthPixels, heightPixels, displayAspect, renderDevice, beatsPerMinute);
    scenes[0].load(L"viivat11.DAE.2.dae.2.dae");
    scenes[1].load(L"box2.DAE");
    scenes[2].load(L"tetcube_hand.DAE");
    // Only a return of 1 counts as success; otherwise render leaves the particles out and the rest
    // of the part still draws.
    particlesReady = particles.init(device, particleCount, 1) == 1;
    applyStandardParticleSettings(particles);
    occlusion.init(device);
    CLScene* main = &scenes[0].scene;
    for (std::unique_ptr<Param>& holder : objectIds)
        holder = std::make_unique<CPParameterFloat>();
    main->setNodeDrawMode(L"ChamferBox127-node", 0);
    // The scene is handed plain pointers while objectIds keeps ownership, which lets update write
    // the values through the same objects every frame.
    for (int k = 0; k < lineCount; ++k)
        main->addNodeParam(lineNodes[k], L"objectid", objectIds[k].get());
    // Without the filled instance buffer the rest stays undone; update and render skip what is missing.
    if (!cubes.init(device))
        return 0;
    // This needs the declaration that cubes.init has just created, so it cannot move above that
    // call.
    installInstancing();
    main->setNodeDrawMode(L"Palkki01-node", 0);
    boxNode = scenes[1].node(L"Box01-node");
    for (int k = 0; k < tetPieceCount; ++k)
        tetNodes[k] = scenes[2].node(tetNodeIds[k]);
    for (int k = 0; k < 2; ++k)
        casters[k] = scenes[0].node(casterIds[k]);
    if (CLMaterial* material = scenes[2].material(shadowMaterial)) {
        material->addTextureFile(L"TestTexture", L"tree.png");
        material->addTextureFile(L"GradientTexture", L"gradient-palo.png");
    }
    handles = findPart50Handles(scenes[0]);
    shadowMap = Util::instance()->shadowTarget1024();
    // Failing here leaves the receiver unbound and the text bar and slides null, but the grids are
    // already installed. update and render still cope, since they test the pointers they use.
    if (!takeShadowSurface(shadowSurface))
        return E_FAIL;
    shadowDepth = Util::instance()->depthSurface1024();
    bindShadowReceiver();
    textBar = detachNode(main, L"tekstipalkki-node");
    slide1 = detachNode(main, L"liru1-node");
    slide2 = detachNode(main, L"lirur2-node");
    return 0;
}

// Every installed geometry holds its own reference to the declaration, released with its scene.
void Part50::installInstancing() {
    IDirect3DVertexDeclaration9* declaration = cubes.instanceDeclaration();
    if (declaration == nullptr)
        return;
    auto install = [declaration](CLScene* scene, const wchar_t* nodeId) {
        // The reference is added before the scene gets the pointer and taken back when it reports
        // 0 for the node, so the count matches the geometries that really hold the declaration.
        declaration->AddRef();
        if (scene->setNodeDeclaration(nodeId, declaration) == 0)
            declaration->Release();
    };
    install(&scenes[1].scene, L"Box01-node");
    for (const wchar_t* id : tetNodeIds)
        install(&scenes[2].scene, id);
}

void Part50::bindShadowReceiver() {
    CLMaterial* material = scenes[2].material(shadowMaterial);
    if (material == nullptr)
        return;
    // Only the tetrahedron scene's material receives the shadow. The two parameters start without
    // values here; renderShadowPass fills them each frame before the visible grids are drawn.
    material->addTexture(L"ShadowTexture", shadowMap);
    lightMatrix = std::make_unique<CPParameterMatrix>();
    material->addParam(L"lightMatrix", lightMatrix.get());
    lightPosition = std::make_unique<CPParameterFloat4>();
    material->addParam(L"lightPosition", lightPosition.get());
}

void Part50::update(FrameContext& context) {
    const float e = localBeat(context);
    const float t = localSeconds(context);
    CLScene* main = &scenes[0].scene;
    main->animate(t, context.deltaSeconds);
    // Transforms follow the animation step so that the cameras and casters render looks up are in
    // this frame's pose.
    main->updateTransforms();
    // The part draws into targets 1 to 3 of the frame, bound to device slots 0 to 2; render relies
    // on this binding for its visible pass.
    device->SetRenderTarget(0, context.targets[1]);
    device->SetRenderTarget(1, context.targets[2]);
    device->SetRenderTarget(2, context.targets[3]);
    const Part50Values values = part50Values(e);
    setDrawMode(textBar, values.textBarDrawMode);
    setDrawMode(slide1, values.slideDrawMode);
    setDrawMode(slide2, values.slideDrawMode);
    // Line05 gets 0 and Line09 gets 4, following the order of lineNodes.
    for (int k = 0; k < lineCount; ++k)
        if (objectIds[k] != nullptr)
            objectIds[k]->setValue(static_cast<float>(k));
    writePart50Values(handles, values);
}

// Draws each given node once per grid record. The nodes must carry the instancing declaration, and
// null entries are skipped. The shader gets its shape in controlVector, for example (6.5, 10.2, z,
// 7.5), where z is 0 in the shadow pass and the frame's tint.z in the visible one. clipDistance is
// a pointer to the camera's depthRange, so that camera has to be updated before the call.
void Part50::drawGrid(CLNode* const* nodes, int nodeCount, const D3DXMATRIX& projection,
                      const D3DXMATRIX& view, const D3DXVECTOR4& position, const float* clipDistance,
                      int technique, float z, float gridTime) {
    CLDrawParams params;
    params.time = gridTime;
    params.world = identity;
    params.projection = projection;
    params.view = view;
    params.cameraPosition = position;
    params.clipDistance = clipDistance;
    params.techniqueIndex = technique;
    params.controlVector = D3DXVECTOR4(gridSpacing, gridHeight, z, gridWave);
    cubes.beginInstancing(device);
    for (int k = 0; k < nodeCount; ++k)
        if (nodes[k] != nullptr)
            nodes[k]->drawTree(params);
    cubes.endInstancing(device);
}

void Part50::renderShadowPass(float e, float t, float gridTime) {
    AsidePass shadow;
    shadow.begin(device, shadowSurface, shadowDepth);
    lightCamera.depthRange = 0.0f;
    // The light is an ordinary camera node of the main scene, so the scene's animation can move
    // it. Its aspect is fixed at 1, independent of the display's.
    updatePartCamera(&scenes[0].scene, L"Camera02-node", L"Camera02-camera", 1.0f, lightCamera);
    const D3DXVECTOR4 lightAt = positionOf(lightCamera);
    if (lightPosition != nullptr)
        lightPosition->set(&lightAt.x, 0, 4);
    drawShadowCasters(e, t, gridTime);
    shadow.end(device);
    if (lightMatrix != nullptr) {
        D3DXMATRIX viewProjection;
        // With Direct3D's row vectors the view comes first in the product, so one multiplication
        // takes a world position to the light's clip space. The receiver can then find its place
        // in the map.
        D3DXMatrixMultiply(&viewProjection, &lightCamera.view, &lightCamera.projection);
        lightMatrix->setMatrix(viewProjection);
    }
    // A scene must be open again here, because render goes straight on to draw the visible
    // picture.
    device->BeginScene();
}

// The grid and the main scene's casters, seen from the light camera with the single-target technique.
void Part50::drawShadowCasters(float e, float t, float gridTime) {
    const float* range = &lightCamera.depthRange;
    const D3DXVECTOR4 lightAt = positionOf(lightCamera);
    if (boxNode != nullptr)
        drawGrid(&boxNode, 1, lightCamera.projection, lightCamera.view, lightAt, range, 1, 0.0f, gridTime);
    // The first piece stands for the whole set: if it was not found, no piece is drawn. Gaps
    // further along are skipped one at a time in drawGrid.
    if (tetNodes[0] != nullptr)
        drawGrid(tetNodes, tetPieceCount, lightCamera.projection, lightCamera.view, lightAt, range, 1, 0.0f,
                 gridTime);
    auto caster = [&](CLNode* node) {
        if (node != nullptr)
            node->draw(t, identity, lightCamera.projection, lightCamera.view, lightAt, range, 1);
    };
    for (CLNode* node : casters)
        caster(node);
    // The text bar casts a shadow only during the part's first 32 beats: at local beat 31.9 it is
    // drawn, at 32.0 it is not.
    if (e < 32.0f)
        caster(textBar);
}

// A small grey-blue cloud beside the spire, retuned every frame.
void Part50::renderParticles(FrameContext& context) {
    // These replace the standard settings applied in init. The eye and matrices come from the
    // camera member, so render must have updated it for this frame first.
    particles.setColour(0.6f, 0.64f, 0.6989f, 1.0f);
    particles.setSystemSize(30.0f, 30.0f, 10.0f, 0.0f);
    particles.setSpeed(0.003f, 0.02f, 0.003f, 0.0f);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 30.0f, 30.0f, 10.0f);
    const D3DXVECTOR4 eye = positionOf(camera);
    particles.render(&context, &camera.projection, &camera.view, &world, &eye,
                     D3DXVECTOR4(30.0f, 20.0f, 0.15f, 0.0f));
}

void Part50::render(FrameContext& context) {
    const float e = localBeat(context);
    const float t = localSeconds(context);
    const CameraIds ids = part50Camera(e);
    CLScene* main = &scenes[0].scene;
    updatePartCamera(main, ids.node, ids.camera, aspect, camera);
    // One grid time serves both passes, so the copies in the shadow map and those on screen are
    // drawn for the same moment.
    const float gridTime = part50GridTime(e);
    // Without the shadow map's surface (init stopped early) there is nowhere to draw the shadow pass.
    if (shadowSurface != nullptr)
        renderShadowPass(e, t, gridTime);
    const D3DXVECTOR4 eye = positionOf(camera);
    // Technique 0 is used for the visible pass, where the shadow pass uses 1; the grids below
    // follow the same choice.
    main->draw(t, 0.0f, camera.projection, camera.view, eye, &camera.depthRange, 0);
    const float z = context.tint.z;
    if (boxNode != nullptr)
        drawGrid(&boxNode, 1, camera.projection, camera.view, eye, &camera.depthRange, 0, z, gridTime);
    if (tetNodes[0] != nullptr)
        drawGrid(tetNodes, tetPieceCount, camera.projection, camera.view, eye, &camera.depthRange, 0, z,
                 gridTime);
    if (particlesReady)
        renderParticles(context);
    // The frame director ends the scene the occlusion pass leaves begun.
    device->EndScene();
    occlusion.render(&context, camera.view, camera.projection, camera.fovDegrees, aspect, camera.zNear,
                     camera.zFar);
}

} // namespace VAREVOZAZ::EFFECT
