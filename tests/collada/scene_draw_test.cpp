// A scene on the application's device: a node drawn by its material's effect where its transforms and
// the camera put it.

#include "scene_document.h"
#include "scene_on_device.h"

#include "collada/scene.h"

#include <d3d9_readback.h>

#include <cmath>

using namespace nsDedoZudazu::nsColladaLoader;
using colladatest::colladaDocument;
using colladatest::meshGeometry;
using colladatest::ParsedDocument;
using colladatest::SceneOnDevice;

namespace {

// Packs the four bytes with red highest and alpha lowest, so opaque orange reads 0xFF8000FF. Rows
// follow each other without padding: at width 640, pixel (2, 1) starts at byte (640 + 2) × 4 =
// 2568. The coordinates are not checked.
std::uint32_t pixelAt(const std::vector<std::uint8_t>& rgba, UINT width, UINT x, UINT y) {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return static_cast<std::uint32_t>(rgba[at]) << 24 | static_cast<std::uint32_t>(rgba[at + 1]) << 16 |
           static_cast<std::uint32_t>(rgba[at + 2]) << 8 | rgba[at + 3];
}

// A small triangle about the origin, translated to x = 1 and drawn with the test effect in orange; the
// eye sits at z = 5 looking down −z.
const std::string placedTriangle = colladaDocument(
    "<library_geometries>" + meshGeometry("tri", 1, false, "-0.2 -0.2 0 0.2 -0.2 0 0 0.2 0") +
    "</library_geometries><library_cameras><camera id=\"Cam-camera\"><optics><technique_common><perspective/>"
    "</technique_common></optics></camera></library_cameras>"
    "<library_materials><material id=\"Orange\"><instance_effect url=\"#fx\"><setparam ref=\"tint\">"
    "<float4>1 0.5 0 1</float4></setparam></instance_effect></material></library_materials>"
    "<library_effects><effect id=\"fx\"><extra><technique profile=\"NV_import\">"
    "<import url=\"C:/effects%5Cscene_test.fx\"/></technique></extra></effect></library_effects>"
    "<library_visual_scenes><visual_scene id=\"vs\"><node id=\"eye-node\"><translate>0 0 5</translate></node>"
    "<node id=\"tri-node\"><translate>1 0 0</translate><instance_geometry url=\"#tri\"><bind_material>"
    "<technique_common><instance_material symbol=\"m\" "
    "target=\"#Orange\"/></technique_common></bind_material>"
    "</instance_geometry></node></visual_scene></library_visual_scenes>");

// The back buffer after the scene's draw with the given technique.
std::vector<std::uint8_t> drawnPixels(CLScene& scene, int techniqueIndex, UINT& width) {
    IDirect3DDevice9* device = demoDevice;
    IDirect3DSurface9* backBuffer = nullptr;
    // GetBackBuffer adds a reference to the surface, which the Release after the readback gives up
    // again.
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    D3DSURFACE_DESC description{};
    backBuffer->GetDesc(&description);
    width = description.Width;
    device->SetRenderTarget(0, backBuffer);
    // Clears to zero, so a pixel that nothing was drawn on has no red, green or blue. The tests
    // rely on this to find empty places.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // Must come before the camera matrices, which read the eye node's world matrix.
    scene.updateTransforms();
    D3DXMATRIX view, projection;
    D3DXVECTOR3 position;
    float depthRange = 0.0f;
    sceneCameraMatrices(&scene, L"eye-node", L"Cam-camera",
                        static_cast<float>(description.Width) / static_cast<float>(description.Height), &view,
                        &projection, &position, &depthRange);
    device->BeginScene();
    scene.draw(0.0f, 0.0f, projection, view, D3DXVECTOR4(position.x, position.y, position.z, 1.0f),
               &depthRange, techniqueIndex);
    device->EndScene();
    std::vector<std::uint8_t> rgba;
    d3d9port::readSurfaceRgba8(backBuffer, rgba);
    backBuffer->Release();
    return rgba;
}

} // namespace

TEST_F(SceneOnDevice, ANodeDrawsWhereItsTransformAndTheCameraPutIt) {
    ParsedDocument document(placedTriangle);
    colladatest::ReleasedScene scene;
    scene.build(document.parser);
    scene.link();
    ASSERT_EQ(scene.effects.size(), 1u) << "scene_test.fx should load";
    UINT width = 0;
    const std::vector<std::uint8_t> rgba = drawnPixels(scene, 0, width);
    ASSERT_FALSE(rgba.empty());
    // Four bytes a pixel, so the height follows from the size of the readback.
    const UINT height = static_cast<UINT>(rgba.size() / 4 / width);
    // x = 1 at distance 5 under a 45° vertical field: 1 / (5 tan 22.5° × aspect) of the half width.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // At 4:3 this is 1 / (5 × 0.4142 × 1.3333) ≈ 0.362, so at a width of 640 the pixel column is
    // 0.681 × 640, cut to 435.
    const float ndc = 1.0f / (5.0f * std::tan(22.5f * degreesToRadians) * aspect);
    const UINT x = static_cast<UINT>((ndc + 1.0f) * 0.5f * static_cast<float>(width));
    const UINT y = height / 2;
    const std::uint32_t inside = pixelAt(rgba, width, x, y);
    // The tint 1, 0.5, 0 should come out as full red, about 0x80 green and no blue. The margins
    // allow for rounding.
    EXPECT_GE(inside >> 24, 0xF0u);
    EXPECT_NEAR(static_cast<int>((inside >> 16) & 0xFF), 0x80, 2);
    EXPECT_LE((inside >> 8) & 0xFF, 0x08u);
    // The mask drops alpha. A translation applied with the wrong sign would put the triangle here.
    EXPECT_EQ(pixelAt(rgba, width, width - x, y) & 0xFFFFFF00u, 0u) << "nothing at the mirrored place";
    // The triangle reaches 0.2 / 2.07 ≈ 0.1 of the half height above the middle, far below this
    // row at a sixth of the height.
    EXPECT_EQ(pixelAt(rgba, width, x, y / 3) & 0xFFFFFF00u, 0u) << "nothing above the triangle";

    // Technique 1 is past the effect's only one, and the node is then left undrawn.
    const std::vector<std::uint8_t> withoutTechnique = drawnPixels(scene, 1, width);
    EXPECT_EQ(pixelAt(withoutTechnique, width, x, y) & 0xFFFFFF00u, 0u) << "the effect has one technique";

    // Returns 1 because the node exists. Technique 0 is used again, so the draw mode alone hides
    // the triangle.
    EXPECT_EQ(scene.setNodeDrawMode(L"tri-node", 0), 1);
    const std::vector<std::uint8_t> hidden = drawnPixels(scene, 0, width);
    EXPECT_EQ(pixelAt(hidden, width, x, y) & 0xFFFFFF00u, 0u) << "a node with draw mode 0 is not drawn";
}
