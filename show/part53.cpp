/*
 * Builds the bird scene from two documents and draws it in passes whose order matters. At start-up
 * it fetches the shared targets, hands their textures to the materials, then looks up nodes and
 * parameters. Each frame, update samples the animation, binds three render targets and writes
 * material values; render then refreshes the camera, captures the cube around the ball and draws
 * the main scene, light groups and particles. The overlay and the occlusion pass follow once the
 * device scene is closed. Parameter holders owned by the part carry values that change between
 * draws into the materials.
 */
#include "part53.h"

#include "cube_faces.h"

#include "particle_settings.h"
#include "shadow_surface.h"

#include "assets/shader_manager.h"
#include "collada/material_elements.h"
#include "platform/util.h"

#include <cmath>

#include <port_com.h>

namespace VAREVOZAZ::EFFECT {

using namespace nsDedoZudazu::nsColladaLoader;
using nsDedoZudazu::nsColladaParser::CPParameterFloat;
using nsDedoZudazu::nsColladaParser::CPParameterFloat4;

namespace {

constexpr const wchar_t* pinnNodes[part53::lightGroupCount] = {
    L"pinn-node",   L"pinn01-node", L"pinn02-node", L"pinn03-node", L"pinn04-node",
    L"pinn05-node", L"pinn06-node", L"pinn07-node", L"pinn08-node", L"pinn09-node",
    L"pinn10-node", L"pinn11-node", L"pinn12-node"};

// The position in this list is the group number passed to lightGroupBeatValue, so reordering the
// names moves the drum patterns to other nodes. Index 2, for instance, is Group19-node.
constexpr const wchar_t* lightGroupNodes[part53::lightGroupCount] = {
    L"Group01-node", L"Group02-node", L"Group19-node", L"Group21-node", L"Group22-node",
    L"Group23-node", L"Group25-node", L"Group26-node", L"Group28-node", L"Group29-node",
    L"Group30-node", L"Group31-node", L"Group32-node"};

// The scene's light-group colour, written every frame.
const D3DXVECTOR4 explosionColour(0.439f, 0.529f, 0.804f, 0.0f);

// A null holder means bindMaterials did not find what it belongs to, and the write is skipped. The
// four components are read as consecutive floats starting at x.
void writeFloat4(CPParameterFloat4* holder, const D3DXVECTOR4& value) {
    if (holder != nullptr)
        holder->set(&value.x, 0, 4);
}

// Direct3D's row-vector matrices keep the translation in the fourth row, so this is the node's
// world position as of the last transform update.
D3DXVECTOR3 positionOf(const CLNode& node) {
    return {node.world._41, node.world._42, node.world._43};
}

D3DXMATRIX identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

} // namespace

// Gives back the references the part holds itself: the shadow surface and the cube faces. The
// reflection, cube and depth pointers belong to Util and are not released here.
Part53::~Part53() {
    portRelease(shadowSurface);
    for (IDirect3DSurface9*& face : cubeFaceSurfaces)
        portRelease(face);
}

int Part53::init(int widthPixels, int heightPixels, float displayAspect, IDirect3DDevice9* renderDevice,
                 float beatsPerMinute) {
    Effect::init(widthPixels, heightPixels, displayAspect, renderDevice, beatsPerMinute);
    sceneA.load(L"otus18.DAE.2.dae.2.dae");
    sceneB.load(L"otus17_pinta.DAE");
    createPartParticles(dust, device, 1);
    createPartParticles(motes, device, 0, L"transparency.png");
    occlusion.init(device);
    // Has to precede bindMaterials, which copies the cube and reflection pointers into texture
    // bindings. On failure init stops here, with holders, nodes and handles still unset.
    if (!takeUtilTargets())
        return E_FAIL;
    bindMaterials();
    findHandles();
    for (int i = 0; i < part53::lightGroupCount; ++i) {
        // Scene A gives up its pinn nodes; the groups from scene B are drawn separately in
        // drawLightGroups, because each needs its own beat value.
        detachNode(&sceneA.scene, pinnNodes[i]);
        lightGroups[i] = sceneB.node(lightGroupNodes[i]);
    }
    ball = sceneA.node(L"tennis-node");
    explColor = sceneB.vector(L"_0_-_Default", L"explcolor");
    overlayEffect = ShaderManager::instance()->load(L"eff_overlay.fx");
    return 0;
}

bool Part53::takeUtilTargets() {
    Util* util = Util::instance();
    if (!takeShadowSurface(shadowSurface))
        return false;
    reflection = util->colourTarget1024();
    cube = util->cubeColourTarget();
    // Each face is stored under its Direct3D face number, and GetCubeMapSurface adds a reference
    // that the destructor must release. With no cube the six pointers stay null.
    if (cube != nullptr)
        for (const CubeFace& face : cubeFaces)
            cube->GetCubeMapSurface(face.face, 0, &cubeFaceSurfaces[face.face]);
    cubeDepth = util->depthSurface512();
    return true;
}

void Part53::bindMaterials() {
    if (CLMaterial* mirror = sceneA.material(L"_8_-_Default")) {
        // The holder exists only if the material has this texture binding. addParam gets a bare
        // pointer, so the holder must stay alive for as long as scene A is drawn.
        if (CLParamBinding* binding = findTextureBinding(mirror, L"CubeTexture")) {
            binding->texture = cube;
            cubeProjection = std::make_unique<CPParameterFloat4>();
            mirror->addParam(L"cubeProjPos", cubeProjection.get());
        }
    }
    if (CLMaterial* floor = sceneA.material(L"_7_-_Default"))
        if (CLParamBinding* binding = findTextureBinding(floor, L"ReflTexture"))
            binding->texture = reflection;
    if (CLMaterial* lights = sceneB.material(L"_0_-_Default")) {
        glow = std::make_unique<CPParameterFloat4>();
        beatValue = std::make_unique<CPParameterFloat>();
        lights->addParam(L"glowPos", glow.get());
        lights->addParam(L"beatvalue", beatValue.get());
    }
}

void Part53::findHandles() {
    otusCd7 = sceneA.scalar(L"otusmat", L"cd7");
    otusCd9 = sceneA.scalar(L"otusmat", L"cd9");
    katkoCd7 = sceneA.scalar(L"otusmatkatko", L"cd7");
    katkoCd9 = sceneA.scalar(L"otusmatkatko", L"cd9");
    katkoCd11 = sceneA.scalar(L"otusmatkatko", L"cd11");
    katkoCd10 = sceneA.scalar(L"otusmatkatko", L"cd10");
}

void Part53::update(FrameContext& context) {
    const float e = localBeat(context);
    const float t = localSeconds(context);
    // The animation runs on the scripted time, while render passes the plain local seconds to the
    // draws. Transforms are updated straight afterwards because render reads the ball's world
    // matrix.
    sceneA.scene.animate(part53::animationSeconds(e, t), context.deltaSeconds);
    sceneA.scene.updateTransforms();
    bindFrameTargets(context);
    writeOtusValues(e);
}

// The part's colour, normal and depth targets as render targets 0, 1 and 2.
void Part53::bindFrameTargets(const FrameContext& context) {
    for (DWORD i = 0; i < 3; ++i)
        device->SetRenderTarget(i, context.targets[i + 1]);
}

void Part53::writeOtusValues(float e) {
    // These four handles gate all six writes: if one of them was not found, neither material
    // receives any value from the script.
    if (!katkoCd7.found() || !katkoCd11.found() || !katkoCd10.found() || !otusCd7.found())
        return;
    const part53::OtusValues values = part53::otusValues(e);
    katkoCd7.write(values.katkoCd7);
    katkoCd9.write(values.katkoCd9);
    katkoCd11.write(values.katkoCd11);
    katkoCd10.write(values.katkoCd10);
    otusCd7.write(values.otusCd7);
    otusCd9.write(values.otusCd9);
}

void Part53::render(FrameContext& context) {
    const float e = localBeat(context);
    const float t = localSeconds(context);
    // Comes first because the eye position, the near and far planes of the cube faces and every
    // later pass are taken from this camera.
    updatePartCamera(&sceneA.scene, L"Camera02-node", L"Camera02-camera", aspect, camera);
    const D3DXVECTOR4 eye(camera.position, 1.0f);
    writeFloat4(glow.get(), eye);
    if (ball != nullptr) {
        const D3DXVECTOR3 centre = positionOf(*ball);
        // Replaces the eye position written just above, so the eye remains in the holder only when
        // the scene has no ball. In that case the cube is not captured either.
        writeFloat4(glow.get(), D3DXVECTOR4(centre, 0.0f));
        writeFloat4(cubeProjection.get(), D3DXVECTOR4(centre, 0.0f));
        // The capture precedes the main scene's draw, so the material bound to the cube reflects
        // this frame's contents rather than the last frame's.
        renderEnvironmentCube(context, *ball, centre, t);
    }
    sceneA.scene.draw(t, 0.0f, camera.projection, camera.view, eye, &camera.depthRange, context.tint, 0);
    explColor.write(explosionColour);
    drawLightGroups(context, e, t);
    drawParticles(context);
    // Direct3D scenes cannot nest, and drawOverlay opens one of its own, so the current one is
    // closed first. At exactly beat 32 the overlay is still absent.
    device->EndScene();
    if (e > 32.0f)
        drawOverlay(context, e, t);
    occlusion.render(&context, camera.view, camera.projection, camera.fovDegrees, aspect, camera.zNear,
                     camera.zFar);
}

void Part53::drawParticles(FrameContext& context) {
    const D3DXMATRIX world = identity();
    const D3DXVECTOR4 eye(camera.position, 1.0f);
    dust.render(&context, &camera.projection, &camera.view, &world, &eye,
                D3DXVECTOR4(60.0f, 500.0f, 1.0f, 0.0f));
    motes.render(&context, &camera.projection, &camera.view, &world, &eye,
                 D3DXVECTOR4(60.0f, 500.0f, 10.0f, 0.0f));
}

void Part53::renderEnvironmentCube(FrameContext& context, CLNode& ball, const D3DXVECTOR3& centre, float t) {
    D3DXMATRIX faceProjection;
    // A quarter-turn field of view with a square aspect makes each face cover 90 degrees, so the
    // six views meet at their edges without gaps or overlap.
    D3DXMatrixPerspectiveFovRH(&faceProjection, 1.5707964f, 1.0f, camera.zNear, camera.zFar);
    const float noClipDistance = 0.0f;
    drawCubeFaces(
        device, cubeFaceSurfaces, cubeDepth, centre, context.targets + 1, [&](const D3DXMATRIX& faceView) {
            ball.draw(t, identity(), faceProjection, faceView, D3DXVECTOR4(centre, 0.0f), &noClipDistance, 0);
        });
}

void Part53::drawLightGroups(FrameContext& context, float e, float t) {
    CLDrawParams params;
    params.time = t;
    params.world = identity();
    params.projection = camera.projection;
    params.view = camera.view;
    params.cameraPosition = D3DXVECTOR4(camera.position, 1.0f);
    params.clipDistance = &camera.depthRange;
    params.techniqueIndex = 0;
    params.controlVector = context.tint;
    for (int i = 0; i < part53::lightGroupCount; ++i) {
        // One holder serves all thirteen groups, so the value has to be set immediately before
        // each group's draw. Setting the values in a separate loop would leave every group with
        // the last one.
        if (beatValue != nullptr)
            beatValue->setValue(part53::lightGroupBeatValue(e, i));
        if (lightGroups[i] != nullptr)
            lightGroups[i]->drawTree(params);
    }
}

void Part53::drawOverlay(FrameContext& context, float e, float t) {
    if (overlayEffect == -1)
        return;
    ShaderManager* shaders = ShaderManager::instance();
    Util* util = Util::instance();
    device->SetRenderTarget(0, context.targets[1]);
    // The bars are drawn with no depth buffer bound, so the depth of the scene does not hide them.
    device->SetDepthStencilSurface(nullptr);
    device->BeginScene();
    UINT passes = 0;
    ID3DXEffect* effect = nullptr;
    shaders->beginTechnique(overlayEffect, "Test1", &passes, &effect);
    device->SetVertexDeclaration(util->quadDeclaration());
    effect->SetFloat("time", t);
    effect->SetFloat("f", 0.035f);
    shaders->beginPass(overlayEffect, 0);
    device->SetIndices(util->quadIndexBuffer());
    device->SetStreamSource(0, util->quadVertexBuffer(), 0, 32);
    // The triggers repeat every eight beats counted from beat 32: beat 45 gives 13, and so m = 5.
    const float m = std::fmod(e - 32.0f, 8.0f);
    const float s = part53::overlayStrength(e);
    const float barWidth = part53::overlayBarWidth(e);
    const int bars = part53::overlayBarCount(e);
    D3DXMATRIX barScale, fan, outward, picture;
    D3DXMatrixScaling(&barScale, 0.01f * barWidth, 2.0f, 1.0f);
    D3DXMatrixRotationZ(&fan, part53::overlayAngle(e));
    D3DXMatrixTranslation(&outward, 0.7f, 0.0f, 0.0f);
    D3DXMatrixScaling(&picture, 1.0f, 16.0f / 9.0f, 1.0f);
    for (int k = part53::overlayFirstColumn; k <= part53::overlayLastColumn; ++k) {
        // With envelope and strength both 1 the colour is (0.7, 0.294, 0.1603, 0.7); a column
        // whose envelope is 0 is still drawn, in black with zero alpha.
        const float brightness = part53::overlayEnvelope(part53::overlayTrigger(k, m)) * 0.7f;
        const D3DXVECTOR4 colour(brightness * s, brightness * 0.42f * s, brightness * 0.229f * s,
                                 brightness * s);
        effect->SetVector("briCol", &colour);
        // Draws 2 * bars + 1 quads per column, 0.03 apart, with columns 0.2 apart. For k = -3 and
        // j = -2 the bar sits at -0.6 - 0.06 = -0.66 before the fan is turned.
        for (int j = -bars; j <= bars; ++j) {
            D3DXMATRIX place;
            D3DXMatrixTranslation(&place, 0.03f * static_cast<float>(j) + 0.2f * static_cast<float>(k), 0.0f,
                                  0.0f);
            // Row vectors apply the factors from left to right: the bar is scaled, placed in its
            // row, turned with the whole row about the origin, pushed right by 0.7 and finally
            // stretched vertically. Turning before placing would spin each bar about its own
            // centre instead.
            D3DXMATRIX world = barScale * place * fan * outward * picture;
            effect->SetMatrix("matWorld", &world);
            // Parameters changed between beginPass and endPass do not reach the device until they
            // are committed, so without this the bars would miss their new matrix and colour.
            effect->CommitChanges();
            device->DrawIndexedPrimitive(D3DPT_TRIANGLEFAN, 0, 0, 4, 0, 2);
        }
    }
    shaders->endPass(overlayEffect);
    shaders->end(overlayEffect);
    device->EndScene();
}

} // namespace VAREVOZAZ::EFFECT
