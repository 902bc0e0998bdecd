// The closing part on the application's device over an archive of its own documents: the script
// reaching the documents' handles and nodes, the cameras it switches to, and frames of the real part
// whose colour target shows the right things in large areas. With VOSTRA_FRAME_DIR set, the colour
// target of every rendered beat is also written there as a PNG to look at.

#include "../assets/started_app.h"
#include "collada/material_elements.h"
#include "collada/scene.h"
#include "platform/util.h"
#include "show/part50.h"
#include "textures/png_writer.h"

#include <d3d9_readback.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace VAREVOZAZ::EFFECT;
using namespace nsDedoZudazu::nsColladaLoader;
using nsDedoZudazu::nsColladaParser::CPParameterFloat;

namespace {

constexpr float firstBeat = 328.0f;

// One application and one part for the suite: the managers keep the device of the first start.
class Part50OnDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        started = new StartedApp;
        if (started->initCode != 0)
            return;
        IDirect3DDevice9* device = started->app->direct3dDevice();
        part = new Part50;
        initCode = part->init(1280, 1024, 16.0f / 9.0f, device, 128.0f);
        part->addSpan(firstBeat, 520.0f);
        D3DSURFACE_DESC description{};
        started->app->currentFrame().targets[1]->GetDesc(&description);
        width = description.Width;
        height = description.Height;
        device->CreateDepthStencilSurface(width, height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, &depth,
                                          nullptr);
    }
    static void TearDownTestSuite() {
        delete part;
        if (depth != nullptr)
            depth->Release();
        delete started;
    }
    void SetUp() override {
        ASSERT_EQ(started->initCode, 0);
        ASSERT_EQ(initCode, 0);
    }

    static FrameContext frameAt(float e) {
        FrameContext context = started->app->currentFrame();
        context.beats = firstBeat + e;
        context.seconds = context.beats * 60.0f / 128.0f;
        context.deltaSeconds = 1.0f / 60.0f;
        return context;
    }

    // One frame as the frame director runs it, up to the end of the part's scene; one of the targets:
    // 1 the part's colour, 0 the occlusion-shaded picture.
    static std::vector<std::uint8_t> renderAt(float e, int target = 1) {
        IDirect3DDevice9* device = started->app->direct3dDevice();
        FrameContext context = frameAt(e);
        device->SetRenderTarget(0, context.targets[0]);
        part->update(context);
        device->SetDepthStencilSurface(depth);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        part->render(context);
        device->EndScene();
        std::vector<std::uint8_t> rgba;
        d3d9port::readSurfaceRgba8(context.targets[target], rgba);
        writeFrame(e, target, rgba);
        return rgba;
    }

    static void writeFrame(float e, int target, const std::vector<std::uint8_t>& rgba) {
        const char* folder = std::getenv("VOSTRA_FRAME_DIR");
        if (folder == nullptr || rgba.empty())
            return;
        textures::Image image(static_cast<int>(width), static_cast<int>(height));
        for (std::size_t k = 0; k < image.pixels.size(); ++k)
            image.pixels[k] = {rgba[4 * k] / 255.0f, rgba[4 * k + 1] / 255.0f, rgba[4 * k + 2] / 255.0f,
                               1.0f};
        textures::writePng(std::string(folder) + "/part50_t" + std::to_string(target) + "_e" +
                               std::to_string(static_cast<int>(e * 10)) + ".png",
                           image);
    }

    // Mean of one channel (0 red, 1 green, 2 blue; 0 … 255) over the rectangle given in fractions of
    // the picture.
    static float meanChannel(const std::vector<std::uint8_t>& rgba, int channel, float x0, float y0, float x1,
                             float y1) {
        double sum = 0.0;
        std::size_t count = 0;
        for (UINT y = static_cast<UINT>(y0 * height); y < static_cast<UINT>(y1 * height); ++y)
            for (UINT x = static_cast<UINT>(x0 * width); x < static_cast<UINT>(x1 * width); ++x) {
                sum +=
                    rgba[(static_cast<std::size_t>(y) * width + x) * 4 + static_cast<std::size_t>(channel)];
                ++count;
            }
        return count == 0 ? 0.0f : static_cast<float>(sum / static_cast<double>(count));
    }

    static float meanLevel(const std::vector<std::uint8_t>& rgba, float x0, float y0, float x1, float y1) {
        float sum = 0.0f;
        for (int channel = 0; channel < 3; ++channel)
            sum += meanChannel(rgba, channel, x0, y0, x1, y1);
        return sum / 3.0f;
    }

    // Mean brightness of a rectangle of the given half extents (fractions of the picture) around the
    // point where the main camera sees the node's origin.
    static float levelAround(const std::vector<std::uint8_t>& rgba, const wchar_t* nodeId, float halfWidth,
                             float halfHeight) {
        auto* node = static_cast<CLNode*>(part->mainScene()->findObject(nodeId));
        if (node == nullptr)
            return -1.0f;
        D3DXMATRIX viewProjection;
        D3DXMatrixMultiply(&viewProjection, &part->mainCamera().view, &part->mainCamera().projection);
        D3DXVECTOR4 clip;
        const D3DXVECTOR4 origin(node->world._41, node->world._42, node->world._43, 1.0f);
        D3DXVec4Transform(&clip, &origin, &viewProjection);
        const float x = 0.5f + 0.5f * clip.x / clip.w;
        const float y = 0.5f - 0.5f * clip.y / clip.w;
        return meanLevel(rgba, x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight);
    }

    static float param(const wchar_t* material, const wchar_t* name) {
        auto* p = dynamic_cast<CPParameterFloat*>(part->mainScene()->findMaterialParam(material, name));
        return p == nullptr ? -1000.0f : p->value;
    }

    static StartedApp* started;
    static Part50* part;
    static int initCode;
    static IDirect3DSurface9* depth;
    static UINT width;
    static UINT height;
};

StartedApp* Part50OnDevice::started = nullptr;
Part50* Part50OnDevice::part = nullptr;
int Part50OnDevice::initCode = -1;
IDirect3DSurface9* Part50OnDevice::depth = nullptr;
UINT Part50OnDevice::width = 0;
UINT Part50OnDevice::height = 0;

} // namespace

TEST_F(Part50OnDevice, TheScriptReachesEveryHandleOfTheMainScene) {
    FrameContext context = frameAt(0.0f);
    part->update(context);
    struct Case {
        const wchar_t* material;
        const wchar_t* name;
        float expected;
    };
    for (const Case& c : {Case{L"tulitusmat", L"cd11", -1.4375f}, Case{L"tulitusmat", L"cc8", -0.46875f},
                          Case{L"tulitusmat", L"cc4", 7.0f}, Case{L"tulitusmat2", L"cd10", -0.92f},
                          Case{L"mattekstiposs_zor", L"cc7", 1.0f}, Case{L"matluiskatsisus2", L"cd11", -8.0f},
                          Case{L"matliru1", L"cd10", -10.04f}})
        EXPECT_FLOAT_EQ(param(c.material, c.name), c.expected) << c.material << L" " << c.name;
    context = frameAt(40.0f);
    part->update(context);
    for (const Case& c : {Case{L"mattekstiposs_qesk", L"cc7", 0.0f},
                          Case{L"mattekstiposs_dorn", L"cc7", 1.0f}, Case{L"mattekstiposs_zor", L"cc7", 0.0f},
                          Case{L"tulitusmat2", L"cd11", 2.0f}, Case{L"matluiskat3", L"cd11", 1.0f},
                          Case{L"matliru1", L"cd10", 10.04f}, Case{L"matliru1", L"cc8", 0.0f}})
        EXPECT_FLOAT_EQ(param(c.material, c.name), c.expected) << c.material << L" " << c.name;
}

TEST_F(Part50OnDevice, DetachedNodesShowOnlyWhileTheScriptAllows) {
    CLScene* scene = part->mainScene();
    auto drawMode = [scene](const wchar_t* id) {
        auto* node = static_cast<CLNode*>(scene->findObject(id));
        return node == nullptr ? -1 : node->drawMode;
    };
    EXPECT_EQ(drawMode(L"ChamferBox127-node"), 0);
    EXPECT_EQ(drawMode(L"Palkki01-node"), 0);
    struct Case {
        float e;
        int textBar;
        int slides;
    };
    for (const Case& c : {Case{15.99f, 1, 1}, Case{16.0f, 1, 0}, Case{31.99f, 1, 0}, Case{32.0f, 0, 0}}) {
        FrameContext context = frameAt(c.e);
        part->update(context);
        EXPECT_EQ(drawMode(L"tekstipalkki-node"), c.textBar) << c.e;
        EXPECT_EQ(drawMode(L"liru1-node"), c.slides) << c.e;
        EXPECT_EQ(drawMode(L"lirur2-node"), c.slides) << c.e;
    }
}

TEST_F(Part50OnDevice, ObjectIdsReachTheLinesMaterialsAndTheGridAndCloudAreMade) {
    FrameContext context = frameAt(0.0f);
    part->update(context);
    CLScene* scene = part->mainScene();
    for (int k = 0; k < Part50::lineCount; ++k) {
        const std::wstring node = L"Line0" + std::to_wstring(5 + k) + L"-node";
        auto* line = static_cast<CLNode*>(scene->findObject(node.c_str()));
        ASSERT_NE(line, nullptr) << node;
        ASSERT_NE(line->materialEntry, nullptr) << node;
        CLParamBinding* id = line->materialEntry->materialObject()->findParam(L"objectid");
        ASSERT_NE(id, nullptr) << node;
        EXPECT_FLOAT_EQ(static_cast<CPParameterFloat*>(id->parameter)->value, static_cast<float>(k)) << node;
    }
    IDirect3DVertexBuffer9* instances = part->cubeSystem().instanceBuffer();
    ASSERT_NE(instances, nullptr);
    D3DVERTEXBUFFER_DESC description{};
    instances->GetDesc(&description);
    EXPECT_EQ(description.Size, 67600u);
    EXPECT_EQ(part->particleSystem().particleCount(), 4096u);
    EXPECT_EQ(part->particleSystem().particleType(), 1);
    EXPECT_NE(part->particleSystem().effectId(), -1) << "h_particles2.fx should load";
}

TEST_F(Part50OnDevice, TheViewFollowsTheCameraTableAtItsEdges) {
    struct Case {
        float e;
        const wchar_t* node;
    };
    for (const Case& c :
         {Case{7.99f, L"Camera11-node"}, Case{8.0f, L"Camera08-node"}, Case{31.99f, L"Camera10-node"},
          Case{32.0f, L"Camera07-node"}, Case{48.0f, L"Camera09-node"}, Case{56.0f, L"Camera07-node"}}) {
        renderAt(c.e);
        auto* node = static_cast<CLNode*>(part->mainScene()->findObject(c.node));
        ASSERT_NE(node, nullptr) << c.e;
        const D3DXVECTOR3& p = part->mainCamera().position;
        EXPECT_FLOAT_EQ(p.x, node->world._41) << c.e;
        EXPECT_FLOAT_EQ(p.y, node->world._42) << c.e;
        EXPECT_FLOAT_EQ(p.z, node->world._43) << c.e;
        EXPECT_FLOAT_EQ(part->mainCamera().depthRange, 699.0f) << c.e;
    }
}

// Before its grid beat the grid lies sunk in the dark; as the ring runs out from the centre, the
// pieces it passes burn in the fire colours of the gradient.
TEST_F(Part50OnDevice, TheGridRisesAndItsRingBurns) {
    const std::vector<std::uint8_t> sunk = renderAt(10.0f);
    EXPECT_LT(meanChannel(sunk, 0, 0.0f, 0.75f, 1.0f, 1.0f), 100.0f) << "the grid is still down";
    const std::vector<std::uint8_t> burning = renderAt(24.0f);
    const float red = meanChannel(burning, 0, 0.0f, 0.75f, 1.0f, 1.0f);
    const float blue = meanChannel(burning, 2, 0.0f, 0.75f, 1.0f, 1.0f);
    EXPECT_GT(red, 150.0f);
    EXPECT_GT(red - blue, 80.0f) << "the ring is orange";
    const std::vector<std::uint8_t> shaded = renderAt(24.0f, 0);
    EXPECT_GT(meanChannel(shaded, 0, 0.0f, 0.75f, 1.0f, 1.0f), 0.6f * red) << "the occlusion pass keeps it";
}

// The camera over the grid at local beat 28 sees the grid's picture to every corner.
TEST_F(Part50OnDevice, TheViewFromAboveIsFullOfGrid) {
    const std::vector<std::uint8_t> top = renderAt(28.0f);
    for (float x : {0.0f, 0.5f})
        for (float y : {0.0f, 0.5f})
            EXPECT_GT(meanLevel(top, x, y, x + 0.5f, y + 0.5f), 45.0f) << x << " " << y;
}

// The upper line of the signs dissolves over beats 32 to 38, while the lower one waits for beat 40.
// Each is looked for around where the part's camera puts its node.
TEST_F(Part50OnDevice, TheSignsDissolveOneAfterTheOther) {
    const std::vector<std::uint8_t> whole = renderAt(33.0f);
    EXPECT_GT(levelAround(whole, L"teksti_qesk-node", 0.2f, 0.04f), 25.0f);
    const std::vector<std::uint8_t> half = renderAt(39.0f);
    EXPECT_LT(levelAround(half, L"teksti_qesk-node", 0.2f, 0.04f), 3.0f);
    EXPECT_GT(levelAround(half, L"teksti_dorn-node", 0.08f, 0.025f), 25.0f);
}

// The light camera sees the grid from above: its pieces and columns cover most of the shadow map,
// and what they hold lies inside the light's depth range (1 − depth, 0 where nothing was drawn).
TEST_F(Part50OnDevice, TheShadowMapHoldsTheGridSeenFromTheLight) {
    renderAt(64.0f);
    IDirect3DSurface9* shadow = nullptr;
    ASSERT_EQ(VAREVOZAZ::Util::instance()->shadowTarget1024()->GetSurfaceLevel(0, &shadow), D3D_OK);
    std::vector<float> values;
    d3d9port::readSurfaceFloats(shadow, values);
    shadow->Release();
    ASSERT_EQ(values.size(), 1024u * 1024u);
    std::size_t covered = 0;
    for (float v : values)
        if (v > 0.0f && v < 1.0f)
            ++covered;
    EXPECT_GT(covered, values.size() / 2);
}
