/*
 * Draws the corner hall from one document and repeats a painted node from another at the place of
 * each box. The update step animates both scenes, binds the render targets, writes the rhythm into
 * the materials and poses the rotor. Rendering picks the camera for the beat, captures the cube
 * from the rotor's position, then draws the hall, the paint copies and the particles before the
 * occlusion pass. The cube texture links the stages: start-up binds it to the paint material, and
 * each capture has to finish before the paint is drawn.
 */
#include "part54.h"

#include "cube_faces.h"
#include "part54_script.h"
#include "particle_settings.h"

#include "collada/material_elements.h"
#include "platform/util.h"

#include <port_com.h>

namespace VAREVOZAZ::EFFECT {

using nsDedoZudazu::nsColladaLoader::CLMaterial;
using nsDedoZudazu::nsColladaLoader::CLNode;
using nsDedoZudazu::nsColladaLoader::detachNode;
using nsDedoZudazu::nsColladaLoader::findTextureBinding;
using nsDedoZudazu::nsColladaParser::CPParameterFloat;
using nsDedoZudazu::nsColladaParser::CPParameterFloat4;

namespace {

// A quarter turn in radians. Together with the aspect of 1 used for the face projection, it lets
// six faces cover the full surroundings exactly once.
constexpr float cubeFieldOfView = 1.5707964f;

// Where the rotor stands; its turn is applied before the offset.
const D3DXVECTOR3 rotorOffset(0.139133f, 3.66031f, 11.733f);

D3DXMATRIX identityMatrix() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

} // namespace

// Releases the one reference per face that init obtained. The cube texture and its depth surface
// stay with Util.
Part54::~Part54() {
    for (IDirect3DSurface9*& face : cubeFaceSurfaces)
        portRelease(face);
}

int Part54::init(int widthPixels, int heightPixels, float displayAspect, IDirect3DDevice9* renderDevice,
                 float beatsPerMinute) {
    Effect::init(widthPixels, heightPixels, displayAspect, renderDevice, beatsPerMinute);
    sceneA.load(L"kulmat17.DAE.2.dae.2.dae");
    sceneB.load(L"kulmat2_pinta.DAE");
    createPartParticles(dust, device, 1);
    createPartParticles(flakes, device, 0, L"transparency.png");

    Util* util = Util::instance();
    cubeTexture = util->cubeColourTarget();
    cubeDepth = util->depthSurface512();
    // GetCubeMapSurface adds a reference to each level-0 face. If there is no cube texture, the
    // array keeps its null entries.
    if (cubeTexture != nullptr)
        for (std::size_t i = 0; i < cubeFaceSurfaces.size(); ++i)
            cubeTexture->GetCubeMapSurface(cubeFaces[i].face, 0, &cubeFaceSurfaces[i]);
    // Without its effect the pass draws nothing but the cleared target; the part goes on.
    occlusion.init(device);

    // Needs cubeTexture to be set already, since the pointer is copied into the paint material's
    // binding here.
    bindPaintHolders();
    // Both documents are asked for a node of this name. Scene A's is detached, so the hall's own
    // draw leaves it out, and scene B's is drawn once per box instead.
    detachNode(&sceneA.scene, L"pinta-node");
    paint = sceneB.node(L"pinta-node");
    const wchar_t* boxNames[6] = {L"Box01-node", L"Box02-node", L"Box03-node",
                                  L"Box04-node", L"Box05-node", L"Box06-node"};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = sceneA.node(boxNames[i]);
    lookUpHandles();
    rotor = sceneA.node(L"Dummy01-node");
    return 0;
}

// Without the material or its cube binding, neither holder is created, and the code that writes
// them tests for null. Once added, the material refers to holders owned by this part, so they must
// not be replaced while scene B is in use.
void Part54::bindPaintHolders() {
    CLMaterial* paintMaterial = sceneB.material(L"pintamat");
    if (paintMaterial == nullptr)
        return;
    nsDedoZudazu::nsColladaLoader::CLParamBinding* cube = findTextureBinding(paintMaterial, L"CubeTexture");
    if (cube == nullptr)
        return;
    cube->texture = cubeTexture;
    glowHolder = std::make_unique<CPParameterFloat4>();
    paintMaterial->addParam(L"glowPos", glowHolder.get());
    sizeHolder = std::make_unique<CPParameterFloat>();
    paintMaterial->addParam(L"koko", sizeHolder.get());
}

void Part54::lookUpHandles() {
    using Id = ScalarId<Handles>;
    // The table stores pointers to members of Handles, not to a particular object, so a single
    // static copy can serve several instances; findScalars applies it to this part's handles.
    static const Id ids[] = {
        {&Handles::tintCc1, L"_0_-_Default", L"cc1"},     {&Handles::defaultCc7, L"_1_-_Default1", L"cc7"},
        {&Handles::insideCc7, L"otusmatinside", L"cc7"},  {&Handles::defaultCc8, L"_1_-_Default1", L"cc8"},
        {&Handles::growCc1, L"_5_-_Default", L"cc1"},     {&Handles::growMax, L"_5_-_Default", L"growmax"},
        {&Handles::defaultHi1, L"_1_-_Default1", L"hi1"}, {&Handles::defaultHi2, L"_1_-_Default1", L"hi2"},
    };
    findScalars(sceneA, ids, handles);
    const wchar_t* rhythmNames[6] = {L"juustomusta1", L"juustomusta2", L"juustomusta3",
                                     L"juustomusta4", L"juustomusta5", L"juustomusta6"};
    // Index i belongs to the material whose name ends in i + 1, and writeMaterialValues uses the
    // same index for the script's six values.
    for (std::size_t i = 0; i < handles.rhythm.size(); ++i)
        handles.rhythm[i] = sceneA.scalar(rhythmNames[i], L"negvalue");
}

void Part54::update(FrameContext& context) {
    const float e = localBeat(context);
    const float t = localSeconds(context);
    sceneA.scene.animate(t, context.deltaSeconds);
    // Transforms must be current before render, which uses the boxes' world matrices to place the
    // paint.
    sceneA.scene.updateTransforms();
    sceneB.scene.animate(t, context.deltaSeconds);
    sceneB.scene.updateTransforms();
    // Slot 0 of the frame's targets is skipped: the scene is drawn into targets 1 to 3, while the
    // occlusion pass writes the result into target 0.
    device->SetRenderTarget(0, context.targets[1]);
    device->SetRenderTarget(1, context.targets[2]);
    device->SetRenderTarget(2, context.targets[3]);
    writeMaterialValues(context, e);
    if (rotor != nullptr) {
        D3DXMATRIX turn, offset, m;
        D3DXMatrixRotationY(&turn, part54::rotorAngle(e));
        D3DXMatrixTranslation(&offset, rotorOffset.x, rotorOffset.y, rotorOffset.z);
        // Turn first, then offset, so the rotor spins on its own spot. The reverse order would
        // swing it round the y axis on a circle about 11.73 units in radius.
        D3DXMatrixMultiply(&m, &turn, &offset);
        // Set after the scene has been animated, so this frame's animation cannot overwrite the
        // scripted pose.
        rotor->setMatrix(m);
    }
}

void Part54::writeMaterialValues(const FrameContext& context, float e) {
    const part54::MaterialValues values = part54::materialValues(e);
    handles.defaultCc7.write(values.defaultCc7);
    handles.insideCc7.write(values.insideCc7);
    handles.defaultCc8.write(values.defaultCc8);
    const part54::Rhythm rhythm = part54::rhythmAt(e);
    // When the script marks the rhythm as not written, the six materials keep the values they had.
    // The paint size below is set in either case, provided its holder exists.
    if (rhythm.written)
        for (std::size_t i = 0; i < handles.rhythm.size(); ++i)
            handles.rhythm[i].write(rhythm.values[i]);
    if (sizeHolder != nullptr)
        sizeHolder->setValue(rhythm.paintSize);
    handles.tintCc1.write(context.tint.x);
    handles.growCc1.write(0.68f);
    handles.growMax.write(0.0f);
    handles.defaultHi1.write(3.0f);
    handles.defaultHi2.write(context.tint.w);
}

void Part54::render(FrameContext& context) {
    const float e = localBeat(context);
    const float t = localSeconds(context);
    // The reset comes before the camera is read, so that values supplied by the camera chosen for
    // this beat are the ones that remain.
    resetLens(camera);
    const CameraIds ids = part54::cameraAt(e);
    updatePartCamera(&sceneA.scene, ids.node, ids.camera, aspect, camera);
    const D3DXVECTOR4 eye(camera.position.x, camera.position.y, camera.position.z, 1.0f);

    // Without a rotor the capture is skipped and the cube keeps its earlier contents, while the
    // hall and the paint are still drawn.
    if (rotor != nullptr)
        renderCubeFaces(context, t, D3DXVECTOR3(rotor->world._41, rotor->world._42, rotor->world._43));

    sceneA.scene.draw(t, 0.0f, camera.projection, camera.view, eye, &camera.depthRange, context.tint, 0);
    drawPaintCopies(context, t, eye);
    drawParticles(context, eye);
    device->EndScene();
    occlusion.render(&context, camera.view, camera.projection, camera.fovDegrees, aspect, camera.zNear,
                     camera.zFar);
}

// The caller must have checked that rotor is not null, since the callback below dereferences it.
// The camera must also be up to date, as its near and far planes shape the face projection.
void Part54::renderCubeFaces(FrameContext& context, float t, const D3DXVECTOR3& centre) {
    if (glowHolder != nullptr) {
        const float glow[4] = {centre.x, centre.y, centre.z, 0.0f};
        // Tells the paint material where the cube was captured, and has to use the same centre as
        // the face views for the reflections to line up.
        glowHolder->set(glow, 0, 4);
    }
    D3DXMATRIX faceProjection;
    D3DXMatrixPerspectiveFovRH(&faceProjection, cubeFieldOfView, 1.0f, camera.zNear, camera.zFar);

    const D3DXVECTOR4 centrePosition(centre.x, centre.y, centre.z, 0.0f);
    const float noClipDistance = 0.0f;
    drawCubeFaces(
        device, cubeFaceSurfaces.data(), cubeDepth, centre, context.targets + 1, [&](const D3DXMATRIX& view) {
            rotor->draw(t, identityMatrix(), faceProjection, view, centrePosition, &noClipDistance, 1);
        });
}

void Part54::drawParticles(const FrameContext& context, const D3DXVECTOR4& eye) {
    const D3DXMATRIX world = identityMatrix();
    dust.setSystemSize(20.0f, 30.0f, 20.0f, 0.0f);
    dust.render(&context, &camera.projection, &camera.view, &world, &eye,
                D3DXVECTOR4(23.0f, 21.0f, 0.125f, 30.0f));
    flakes.render(&context, &camera.projection, &camera.view, &world, &eye,
                  D3DXVECTOR4(39.0f, 30.0f, 3.9f, 0.0f));
}

// One paint tree is drawn up to six times, each time with another box's world matrix, so the paint
// follows the boxes as they move. Missing boxes are skipped individually.
void Part54::drawPaintCopies(const FrameContext& context, float t, const D3DXVECTOR4& eye) {
    if (paint == nullptr)
        return;
    for (CLNode* box : boxes) {
        if (box == nullptr)
            continue;
        // The values are matched to the fields of the draw parameters by position. Projection and
        // view have the same type, so swapping them would compile and distort the picture.
        paint->drawTree(
            {t, box->world, camera.projection, camera.view, eye, &camera.depthRange, 0, context.tint});
    }
}

} // namespace VAREVOZAZ::EFFECT
