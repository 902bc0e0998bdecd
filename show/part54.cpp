/*
 * Runs the corner hall: init loads two scenes and keeps pointers to the nodes and material
 * parameters that the script moves, update writes this beat's values into them, and render draws
 * the result. Within a frame, the rotor is first captured into the cube faces, then the hall, the
 * six paint copies and the particles are drawn, and the occlusion pass comes last. The cube has to
 * be filled before the paint copies, because their material samples it. Names that are not found
 * leave null pointers, and the steps that depend on them are skipped.
 */
#include "part54.h"

#include "cube_faces.h"
#include "float_param.h"
#include "part54_script.h"
#include "part_scene.h"
#include "particle_settings.h"

#include "assets/resource_manager.h"

#include "collada/material_elements.h"
#include "platform/util.h"

namespace VAREVOZAZ::EFFECT {

using nsDedoZudazu::nsColladaLoader::CLMaterial;
using nsDedoZudazu::nsColladaLoader::CLNode;
using nsDedoZudazu::nsColladaLoader::CLReferenceObject;
using nsDedoZudazu::nsColladaLoader::detachNode;
using nsDedoZudazu::nsColladaLoader::findTextureBinding;
using nsDedoZudazu::nsColladaParser::CPParameterFloat;
using nsDedoZudazu::nsColladaParser::CPParameterFloat4;

namespace {

// A quarter turn in radians: with a square aspect, six such views cover every direction around the
// centre without gaps.
constexpr float cubeFieldOfView = 1.5707964f;
constexpr std::uint32_t particleCount = 4096;

// Where the rotor stands; its turn is applied before the offset.
const D3DXVECTOR3 rotorOffset(0.139133f, 3.66031f, 11.733f);

// A missing parameter is skipped.
void writeFloat(CPParameterFloat* parameter, float value) {
    if (parameter != nullptr)
        parameter->setValue(value);
}

// The target is cast without a further type check, so the kind must be tested first; an entry for
// a material, for example, gives null.
CLNode* nodeOf(CLReferenceObject* entry) {
    return entry != nullptr && entry->kind == CLReferenceObject::visualSceneNode
               ? static_cast<CLNode*>(entry->target)
               : nullptr;
}

D3DXMATRIX identityMatrix() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

} // namespace

Part54::~Part54() {
    // GetCubeMapSurface added a reference to each face, which is given back here. The cube texture
    // and the depth surface belong to Util and are left alone.
    for (IDirect3DSurface9*& face : cubeFaceSurfaces)
        if (face != nullptr)
            face->Release();
    sceneA.release();
    parserA.release();
    sceneB.release();
    parserB.release();
    // The paint material of scene B was handed these two pointers, so they are deleted only once
    // that scene has been released.
    delete glowHolder;
    delete sizeHolder;
}

int Part54::init(int widthPixels, int heightPixels, float displayAspect, IDirect3DDevice9* renderDevice,
                 float beatsPerMinute) {
    // Comes first because the steps below use the device member, not the parameter.
    Effect::init(widthPixels, heightPixels, displayAspect, renderDevice, beatsPerMinute);
    loadPartScene(parserA, sceneA, L"kulmat17.DAE.2.dae.2.dae");
    loadPartScene(parserB, sceneB, L"kulmat2_pinta.DAE");
    createParticles();

    Util* util = Util::instance();
    cubeTexture = util->cubeColourTarget();
    cubeDepth = util->depthSurface512();
    if (cubeTexture != nullptr)
        for (std::size_t i = 0; i < cubeFaceSurfaces.size(); ++i)
            cubeTexture->GetCubeMapSurface(cubeFaces[i].face, 0, &cubeFaceSurfaces[i]);
    // Without its effect the pass draws nothing but the cleared target; the part goes on.
    occlusion.init(device);

    // Needs cubeTexture to be set already, as the pointer is copied into the paint's texture
    // binding.
    bindPaintHolders();
    // Scene A has a node of this name too. It is taken out of the hall, and the paint drawn on the
    // boxes is scene B's node.
    detachNode(&sceneA, L"pinta-node");
    paintEntry = sceneB.findEntry(L"pinta-node");
    const wchar_t* boxNames[6] = {L"Box01-node", L"Box02-node", L"Box03-node",
                                  L"Box04-node", L"Box05-node", L"Box06-node"};
    for (std::size_t i = 0; i < boxEntries.size(); ++i)
        boxEntries[i] = sceneA.findEntry(boxNames[i]);
    lookUpHandles();
    rotor = nodeOf(sceneA.findEntry(L"Dummy01-node"));
    return 0;
}

// A system that fails its init draws nothing; the part goes on without it.
void Part54::createParticles() {
    dust.init(device, particleCount, 1);
    applyStandardParticleSettings(dust);
    flakes.init(device, particleCount, 0);
    applyStandardParticleSettings(flakes);
    IDirect3DBaseTexture9* flakeTexture = nullptr;
    if (ResourceManager::instance()->loadTexture(L"transparency.png", &flakeTexture))
        flakes.setTexture(flakeTexture);
}

// Works all or nothing: without the material or its "CubeTexture" binding both holders stay null,
// and the code that writes them each frame checks for that. The holders remain owned by this class
// after addParam.
void Part54::bindPaintHolders() {
    CLReferenceObject* entry = sceneB.findEntry(L"pintamat");
    if (entry == nullptr || entry->kind != CLReferenceObject::material || entry->target == nullptr)
        return;
    auto* paint = static_cast<CLMaterial*>(entry->target);
    nsDedoZudazu::nsColladaLoader::CLParamBinding* cube = findTextureBinding(paint, L"CubeTexture");
    if (cube == nullptr)
        return;
    cube->texture = cubeTexture;
    glowHolder = new CPParameterFloat4;
    paint->addParam(L"glowPos", glowHolder);
    sizeHolder = new CPParameterFloat;
    paint->addParam(L"koko", sizeHolder);
}

// The pointers lead into scene A and are usable only while it is loaded. Slot i of the rhythm
// handles receives value i of rhythmAt, so the order of names here and of delays there must be
// changed together.
void Part54::lookUpHandles() {
    handles.tintCc1 = findFloatParam(sceneA, L"_0_-_Default", L"cc1");
    handles.defaultCc7 = findFloatParam(sceneA, L"_1_-_Default1", L"cc7");
    handles.insideCc7 = findFloatParam(sceneA, L"otusmatinside", L"cc7");
    handles.defaultCc8 = findFloatParam(sceneA, L"_1_-_Default1", L"cc8");
    handles.growCc1 = findFloatParam(sceneA, L"_5_-_Default", L"cc1");
    handles.growMax = findFloatParam(sceneA, L"_5_-_Default", L"growmax");
    handles.defaultHi1 = findFloatParam(sceneA, L"_1_-_Default1", L"hi1");
    handles.defaultHi2 = findFloatParam(sceneA, L"_1_-_Default1", L"hi2");
    const wchar_t* rhythmNames[6] = {L"juustomusta1", L"juustomusta2", L"juustomusta3",
                                     L"juustomusta4", L"juustomusta5", L"juustomusta6"};
    for (std::size_t i = 0; i < handles.rhythm.size(); ++i)
        handles.rhythm[i] = findFloatParam(sceneA, rhythmNames[i], L"negvalue");
}

void Part54::update(FrameContext& context) {
    const float e = localBeat(context);
    const float t = localSeconds(context);
    sceneA.animate(t, context.deltaSeconds);
    sceneA.updateTransforms();
    sceneB.animate(t, context.deltaSeconds);
    sceneB.updateTransforms();
    // Frame target 0 is left out here, as the occlusion pass writes it at the end of render.
    device->SetRenderTarget(0, context.targets[1]);
    device->SetRenderTarget(1, context.targets[2]);
    device->SetRenderTarget(2, context.targets[3]);
    writeMaterialValues(context, e);
    if (rotor != nullptr) {
        D3DXMATRIX turn, offset, m;
        D3DXMatrixRotationY(&turn, part54::rotorAngle(e));
        D3DXMatrixTranslation(&offset, rotorOffset.x, rotorOffset.y, rotorOffset.z);
        // Turn first, then offset, so the rotor spins in place. The reverse order would swing it
        // around the world's y axis at a radius of about 11.7.
        D3DXMatrixMultiply(&m, &turn, &offset);
        rotor->setMatrix(m);
    }
}

void Part54::writeMaterialValues(const FrameContext& context, float e) {
    const part54::MaterialValues values = part54::materialValues(e);
    writeFloat(handles.defaultCc7, values.defaultCc7);
    writeFloat(handles.insideCc7, values.insideCc7);
    writeFloat(handles.defaultCc8, values.defaultCc8);
    const part54::Rhythm rhythm = part54::rhythmAt(e);
    // Up to beat 14 the six rhythm parameters are left untouched rather than set to 0. The paint
    // size is written on every frame, with 0.75 until then.
    if (rhythm.written)
        for (std::size_t i = 0; i < handles.rhythm.size(); ++i)
            writeFloat(handles.rhythm[i], rhythm.values[i]);
    if (sizeHolder != nullptr)
        sizeHolder->setValue(rhythm.paintSize);
    writeFloat(handles.tintCc1, context.tint.x);
    writeFloat(handles.growCc1, 0.68f);
    writeFloat(handles.growMax, 0.0f);
    writeFloat(handles.defaultHi1, 3.0f);
    writeFloat(handles.defaultHi2, context.tint.w);
}

void Part54::render(FrameContext& context) {
    const float e = localBeat(context);
    const float t = localSeconds(context);
    // These four fields start afresh on each frame, while view, projection and position carry over
    // from the last camera that was found.
    camera.fovDegrees = 0.0f;
    camera.zNear = 0.001f;
    camera.zFar = 1000.0f;
    camera.depthRange = 1.0f;
    const part54::CameraNames names = part54::cameraAt(e);
    updatePartCamera(&sceneA, names.node, names.camera, aspect, camera);
    const D3DXVECTOR4 eye(camera.position.x, camera.position.y, camera.position.z, 1.0f);

    // Looked up by the same name as rotor in init, which is why renderCubeFaces can use rotor
    // without a null test. Keep the two names equal. The capture centre is the translation row of
    // the node's world matrix.
    CLNode* dummy = nodeOf(sceneA.findEntry(L"Dummy01-node"));
    if (dummy != nullptr)
        renderCubeFaces(context, t, D3DXVECTOR3(dummy->world._41, dummy->world._42, dummy->world._43));

    sceneA.draw(t, 0.0f, camera.projection, camera.view, eye, &camera.depthRange, context.tint, 0);
    drawPaintCopies(context, t, eye);
    drawParticles(context, eye);
    // Closes the scene that holds the draws above; further geometry for this part belongs before
    // this call.
    device->EndScene();
    occlusion.render(&context, camera.view, camera.projection, camera.fovDegrees, aspect, camera.zNear,
                     camera.zFar);
}

// Draws only the rotor into the six faces, so the hall itself does not show up in the reflections.
// The centre also goes to the paint material as "glowPos", ready for drawPaintCopies later in the
// frame.
void Part54::renderCubeFaces(FrameContext& context, float t, const D3DXVECTOR3& centre) {
    if (glowHolder != nullptr) {
        const float glow[4] = {centre.x, centre.y, centre.z, 0.0f};
        glowHolder->set(glow, 0, 4);
    }
    D3DXMATRIX faceProjection;
    D3DXMatrixPerspectiveFovRH(&faceProjection, cubeFieldOfView, 1.0f, camera.zNear, camera.zFar);

    const D3DXVECTOR4 centrePosition(centre.x, centre.y, centre.z, 0.0f);
    const float noClipDistance = 0.0f;
    // The lambda borrows local variables by reference, so it must not be kept beyond this call. It
    // runs with the view of the face being filled.
    drawCubeFaces(
        device, cubeFaceSurfaces.data(), cubeDepth, centre, context.targets + 1, [&](const D3DXMATRIX& view) {
            rotor->draw(t, identityMatrix(), faceProjection, view, centrePosition, &noClipDistance, 1);
        });
}

void Part54::drawParticles(const FrameContext& context, const D3DXVECTOR4& eye) {
    // Identity, so both clouds are placed directly in world space and do not follow a node.
    const D3DXMATRIX world = identityMatrix();
    dust.setSystemSize(20.0f, 30.0f, 20.0f, 0.0f);
    dust.render(&context, &camera.projection, &camera.view, &world, &eye,
                D3DXVECTOR4(23.0f, 21.0f, 0.125f, 30.0f));
    flakes.render(&context, &camera.projection, &camera.view, &world, &eye,
                  D3DXVECTOR4(39.0f, 30.0f, 3.9f, 0.0f));
}

// Draws one node up to six times, each time with a box's world matrix as its parent, so the paint
// follows the boxes as scene A animates them. A missing box loses only its own copy.
void Part54::drawPaintCopies(const FrameContext& context, float t, const D3DXVECTOR4& eye) {
    CLNode* paint = nodeOf(paintEntry);
    if (paint == nullptr)
        return;
    for (CLReferenceObject* entry : boxEntries) {
        CLNode* box = nodeOf(entry);
        if (box == nullptr)
            continue;
        paint->drawTree(
            {t, box->world, camera.projection, camera.view, eye, &camera.depthRange, 0, context.tint});
    }
}

} // namespace VAREVOZAZ::EFFECT
