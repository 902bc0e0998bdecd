// The frame director's passes as the effects see them: which texture each pass samples and which
// target it draws into, traced through the effects over one frame, and the flash vector the
// composite receives at beats of the flash table. The show's parts are replaced by two flat colours
// (the scene target red, the glow target blue), so what each chain carries can be told by its hue.
// Frames are rendered on the shared application with a virtual clock.

#include "tests/assets/started_app.h"

#include "assets/shader_manager.h"
#include "show/timeline.h"

#include <d3d9_readback.h>
#include <d3dx9_trace.h>
#include <win32_virtual_clock.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using d3dx9port::EffectEvent;

namespace {

constexpr std::int64_t clockOrigin = 1'000'000'000;
constexpr float firstFrameBeat = 4.0f;

// Stands in for the parts: flat colours in the scene target and the glow target.
class FlatTargets : public VAREVOZAZ::EFFECT::Effect {
public:
    void update(FrameContext&) override {}
    void render(FrameContext& context) override {
        device->SetRenderTarget(0, context.targets[1]);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0x10, 0x30, 0xE0), 1.0f, 0);
        device->SetRenderTarget(0, context.targets[0]);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0xD0, 0x40, 0x20), 1.0f, 0);
    }
};

// One pass as traced: its effect and technique, the textures its effect held, and its target.
struct TracedPass {
    ID3DXEffect* effect;
    std::string technique;
    std::map<std::string, IDirect3DBaseTexture9*> textures;
    std::map<std::string, std::vector<float>> values;
    IDirect3DSurface9* target;
};

std::vector<TracedPass> passesOf(const std::vector<EffectEvent>& events) {
    std::map<ID3DXEffect*, std::map<std::string, IDirect3DBaseTexture9*>> textures;
    std::map<ID3DXEffect*, std::map<std::string, std::vector<float>>> values;
    std::vector<TracedPass> passes;
    for (const EffectEvent& event : events) {
        if (event.kind == EffectEvent::textureSet)
            textures[event.effect][event.parameter] = event.texture;
        else if (event.kind == EffectEvent::valueSet)
            values[event.effect][event.parameter] = event.values;
        else if (event.kind == EffectEvent::passBegun)
            passes.push_back(
                {event.effect, event.technique, textures[event.effect], values[event.effect], event.target});
    }
    return passes;
}

// The level-0 surface of a texture, without a reference (the texture keeps it).
IDirect3DSurface9* surfaceOf(IDirect3DBaseTexture9* texture) {
    if (texture == nullptr || texture->GetType() != D3DRTYPE_TEXTURE)
        return nullptr;
    IDirect3DSurface9* surface = nullptr;
    static_cast<IDirect3DTexture9*>(texture)->GetSurfaceLevel(0, &surface);
    if (surface != nullptr)
        surface->Release();
    return surface;
}

struct Colour {
    double r = 0, g = 0, b = 0;
};

Colour meanColour(IDirect3DBaseTexture9* texture) {
    std::vector<std::uint8_t> rgba;
    Colour mean;
    IDirect3DSurface9* surface = surfaceOf(texture);
    if (surface == nullptr || FAILED(d3d9port::readSurfaceRgba8(surface, rgba)) || rgba.empty())
        return mean;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        mean.r += rgba[i];
        mean.g += rgba[i + 1];
        mean.b += rgba[i + 2];
    }
    const double count = static_cast<double>(rgba.size() / 4);
    return {mean.r / count, mean.g / count, mean.b / count};
}

class Director : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        win32port::useVirtualClock(clockOrigin);
        StartedApp& started = sharedApp();
        if (started.initCode != 0)
            return;
        VAREVOZAZ::EFFECT::Timeline* timeline = started.app->showTimeline();
        timeline->clear();
        bool added = false;
        timeline->add(new FlatTargets, added);
        timeline->addSpan(0, 0.0f, 1000.0f);
        started.app->renderFrame(); // the first frame starts the show clock at the origin
    }
    static void TearDownTestSuite() { win32port::useRealClock(); }
    void SetUp() override {
        ASSERT_EQ(sharedApp().initCode, 0);
        ASSERT_GE(sharedApp().app->framesRendered(), 1u);
    }

    // Renders the frame at that show beat and returns what the effects were given during it.
    static std::vector<EffectEvent> frameAt(float beat) {
        const double seconds = static_cast<double>(beat - firstFrameBeat) * 60.0 / 128.0;
        win32port::useVirtualClock(clockOrigin + static_cast<std::int64_t>(seconds * 1e9));
        d3dx9port::EffectTrace trace;
        EXPECT_EQ(sharedApp().app->renderFrame(), D3D_OK);
        EXPECT_NEAR(sharedApp().app->currentFrame().beats, beat, 1e-3f);
        return trace.events();
    }

    static ID3DXEffect* effect(const wchar_t* name) {
        VAREVOZAZ::ShaderManager* shaders = VAREVOZAZ::ShaderManager::instance();
        return shaders->getEffect(shaders->load(name));
    }

    // The passes of the effect, in the order they ran.
    static std::vector<TracedPass> only(const std::vector<TracedPass>& passes, ID3DXEffect* fx) {
        std::vector<TracedPass> kept;
        for (const TracedPass& pass : passes)
            if (pass.effect == fx)
                kept.push_back(pass);
        return kept;
    }
};

std::string techniques(const std::vector<TracedPass>& passes) {
    std::string names;
    for (const TracedPass& pass : passes)
        names += (names.empty() ? "" : " ") + pass.technique;
    return names;
}

} // namespace

// Each pass reads what the pass before it drew, never its own target, and the composite reads the
// end of every chain together with the frame's own targets and noise.
TEST_F(Director, EveryPassSamplesTheOutputOfTheOneBeforeAndTheCompositeTheEndOfEachChain) {
    const std::vector<TracedPass> passes = passesOf(frameAt(100.0f));
    const std::vector<TracedPass> blur = only(passes, effect(L"g_shader3_blur4.fx"));
    const std::vector<TracedPass> glow = only(passes, effect(L"g_shader_radblur_alphapass.fx"));
    const std::vector<TracedPass> bloom = only(passes, effect(L"BrightBlur_new_fx"));
    const std::vector<TracedPass> post = only(passes, effect(L"BrightPass_fx"));
    ASSERT_EQ(techniques(blur), "BlurHorizontal BlurVertical");
    ASSERT_EQ(techniques(glow), "AlphaPass BlurHorizontal BlurVertical BlurHorizontal BlurVertical RadBlur");
    ASSERT_FALSE(bloom.empty());
    ASSERT_EQ(techniques(post), "PostProcess1");
    const DemoApp& app = *sharedApp().app;

    // The scene blur: from the half-size copy of the scene and back into it.
    IDirect3DSurface9* sceneCopy = surfaceOf(blur[0].textures.at("texScene"));
    ASSERT_NE(sceneCopy, nullptr);
    EXPECT_NE(sceneCopy, app.sceneSurface());
    EXPECT_NE(blur[0].target, sceneCopy);
    EXPECT_EQ(surfaceOf(blur[1].textures.at("texScene")), blur[0].target);
    EXPECT_EQ(blur[1].target, sceneCopy);

    // The glow chain: every pass reads the one before; the streak reads the last blur.
    for (std::size_t i = 1; i + 1 < glow.size(); ++i) {
        EXPECT_EQ(surfaceOf(glow[i].textures.at("texScene")), glow[i - 1].target)
            << glow[i].technique << " " << i;
        EXPECT_NE(glow[i].target, glow[i - 1].target) << i;
    }
    EXPECT_NE(surfaceOf(glow[0].textures.at("texScene")), glow[0].target);
    EXPECT_EQ(surfaceOf(glow.back().textures.at("texBlur")), glow[glow.size() - 2].target);

    const TracedPass& composite = post[0];
    EXPECT_EQ(composite.target, app.backBufferSurface());
    EXPECT_EQ(composite.textures.at("texScene"), app.sceneTexture());
    EXPECT_EQ(surfaceOf(composite.textures.at("texBlurred")), blur[1].target);
    EXPECT_EQ(surfaceOf(composite.textures.at("texRadBlur")), glow.back().target);
    EXPECT_EQ(surfaceOf(composite.textures.at("texBloom")), bloom.back().target);
    EXPECT_EQ(composite.textures.at("texNormal"), app.currentFrame().targetTextures[2]);
    EXPECT_EQ(composite.textures.at("texDepth"), app.currentFrame().targetTextures[3]);
    EXPECT_EQ(composite.textures.at("texNoise"), app.greyNoiseTexture());
    EXPECT_EQ(composite.textures.at("texRandom"), app.randomNoiseTexture());

    // What the chains carry: the blurred scene is the scene's red, the glow the glow target's blue.
    const Colour blurred = meanColour(composite.textures.at("texBlurred"));
    EXPECT_GT(blurred.r, 150.0) << "the scene blur starts from the scene";
    EXPECT_LT(blurred.b, 60.0);
    const Colour streak = meanColour(composite.textures.at("texRadBlur"));
    EXPECT_GT(streak.b, 40.0) << "the glow chain starts from the glow target";
    EXPECT_GT(streak.b, 3.0 * streak.r);
}

// "distort" as the composite has it when its pass begins: (0, 10 − 17 f, z, w) inside a flash window,
// (0, 10, 3.2, 0.075) outside.
TEST_F(Director, TheCompositeReceivesTheFlashOfTheBeat) {
    struct Case {
        float beat;
        float y, z, w;
    };
    const Case cases[] = {
        {56.0625f, -2.75f, 5.3f, 0.075f}, {56.125f, 1.5f, 5.3f, 0.075f}, {56.3f, 10.0f, 3.2f, 0.075f},
        {84.25f, 1.5f, 2.3f, 0.075f},     {100.1f, -3.6f, 2.3f, 0.075f}, {150.0f, 10.0f, 3.2f, 0.075f},
        {248.25f, -15.5f, 2.7f, 0.075f},  {300.5f, 1.5f, 2.7f, 0.075f},  {325.25f, 1.5f, 6.7f, 0.075f},
        {327.5f, 1.5f, 2.7f, 0.075f},     {352.25f, 1.5f, 1.7f, 0.025f}, {360.3f, -0.2f, 6.7f, 0.01f},
    };
    ID3DXEffect* postEffect = effect(L"BrightPass_fx");
    for (const Case& c : cases) {
        const std::vector<TracedPass> post = only(passesOf(frameAt(c.beat)), postEffect);
        ASSERT_EQ(post.size(), 1u) << c.beat;
        ASSERT_EQ(post[0].values.count("distort"), 1u) << c.beat;
        const std::vector<float>& distort = post[0].values.at("distort");
        ASSERT_EQ(distort.size(), 4u);
        EXPECT_EQ(distort[0], 0.0f) << c.beat;
        EXPECT_NEAR(distort[1], c.y, 0.05f) << "y at beat " << c.beat;
        EXPECT_FLOAT_EQ(distort[2], c.z) << "z at beat " << c.beat;
        EXPECT_FLOAT_EQ(distort[3], c.w) << "w at beat " << c.beat;
    }
}
