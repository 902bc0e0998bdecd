// The real start-up on the off-screen display: the packed archive linked in, a 1280 × 1024 window,
// music off, once for the whole program. Checks the loading ring it draws, its count of steps against
// the start-up's own work and the content it read, and the state it leaves.

#include "app/demo_app.h"
#include "app/setup_dialog.h"
#include "app/window_procedure.h"
#include "assets/resource_manager.h"

#include <d3d9_readback.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int modeWidth = 1280;
constexpr int modeHeight = 1024;
constexpr int ringCentreX = 640;
constexpr int ringCentreY = 512;          // the 720-row picture starts at row 152
constexpr float ringMiddleRadius = 68.8f; // between the inner (64) and outer (73.6) edges

// Loading-screen steps the start-up draws of its own, whatever the content: the three noise textures
// (three each), the picture- and half-sized targets (6), the depth-stencil surface (1), the radial
// targets (2), the bloom's targets (12) and the bloom (1), the music (1, also when off) and the post
// effects (2). Beside these, the resource manager steps once per effect and texture it makes, and the
// COLLADA reader once per geometry and animation of a document.
constexpr std::uint32_t startupOwnSteps = 9 + 6 + 1 + 2 + 12 + 1 + 1 + 2;
// Made while the device is set up, before the loading screen exists: the shared utilities' effect.
constexpr std::size_t effectsMadeBeforeTheRing = 1;
// The documents the six parts read, each once.
const wchar_t* const partDocuments[] = {L"viivat11.DAE.2.dae.2.dae",
                                        L"box2.DAE",
                                        L"tetcube_hand.DAE",
                                        L"avaaja29.DAE.2.dae.2.dae",
                                        L"corridor16.DAE.2.dae.2.dae",
                                        L"corridor9_p.DAE",
                                        L"otus18.DAE.2.dae.2.dae",
                                        L"otus17_pinta.DAE",
                                        L"kulmat17.DAE.2.dae.2.dae",
                                        L"kulmat2_pinta.DAE",
                                        L"intro9.dae"};

std::string memberText(const wchar_t* name) {
    IStream* stream = ResourceManager::instance()->openStream(name);
    std::string text;
    if (stream == nullptr)
        return text;
    char buffer[65536];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0)
        text.append(buffer, read);
    stream->Release();
    return text;
}

// The elements of a document that the reader steps for: "geometry" children of library_geometries
// and "animation" children of library_animations, found by a plain scan of the tags.
std::uint32_t steppedElements(const std::string& text) {
    std::vector<std::string> open;
    std::uint32_t count = 0;
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        if (text.compare(at, 4, "<!--") == 0) {
            at = text.find("-->", at);
            if (at == std::string::npos)
                break;
            continue;
        }
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        const std::size_t close = text.find('>', at);
        if (close == std::string::npos)
            break;
        if (next == '?' || next == '!')
            continue;
        if (next == '/') {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        const std::size_t nameEnd = text.find_first_of(" \t\r\n/>", at + 1);
        const std::string name = text.substr(at + 1, nameEnd - at - 1);
        const std::string parent = open.empty() ? "" : open.back();
        if ((name == "geometry" && parent == "library_geometries") ||
            (name == "animation" && parent == "library_animations"))
            ++count;
        if (text[close - 1] != '/')
            open.push_back(name);
    }
    return count;
}

// Brightness (red) of the back buffer at a clock angle and radius, 0 = 12 o'clock.
int ringAt(const std::vector<std::uint8_t>& pixels, float clockDegrees, float radius = ringMiddleRadius) {
    const float radians = clockDegrees * 3.14159265f / 180.0f;
    const int x = ringCentreX + static_cast<int>(std::lround(radius * std::sin(radians)));
    const int y = ringCentreY - static_cast<int>(std::lround(radius * std::cos(radians)));
    return pixels[(static_cast<std::size_t>(y) * modeWidth + static_cast<std::size_t>(x)) * 4];
}

// One start-up for the whole program, since the resource and shader managers keep what the first one
// made: the steps and the back buffer it left are kept before any test draws more steps.
class StartedShow : public ::testing::Environment {
public:
    void SetUp() override {
        app = new DemoApp(0.0f);
        app->enumerateDisplayModes();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = showWindowProcedure;
        windowClass.lpszClassName = L"Demo";
        RegisterClassExW(&windowClass);
        SetupChoices choices{};
        choices.modeIndex = -1;
        for (std::size_t i = 0; i < app->displayModeCount(); ++i)
            if (app->displayMode(i).Width == modeWidth && app->displayMode(i).Height == modeHeight)
                choices.modeIndex = static_cast<std::int32_t>(i);
        ASSERT_GE(choices.modeIndex, 0) << "the off-screen display offers 1280x1024";
        choices.vsync = true;
        choices.showWindow =
            CreateWindowExW(0, L"Demo", L"Vostra by Ostrelin", WS_CAPTION | WS_SYSMENU, 0, 0, modeWidth + 8,
                            modeHeight + 28, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(choices.showWindow, nullptr);
        initCode = app->init(choices);
        stepsAfterInit = app->loadingStepsDrawn();
        d3d9port::readSurfaceRgba8(app->backBufferSurface(), pictureAfterInit);
    }
    void TearDown() override {
        delete app;
        app = nullptr;
    }

    static DemoApp* app;
    static int initCode;
    static std::uint32_t stepsAfterInit;
    static std::vector<std::uint8_t> pictureAfterInit; // the back buffer as the last loading step left it
};

DemoApp* StartedShow::app = nullptr;
int StartedShow::initCode = -1;
std::uint32_t StartedShow::stepsAfterInit = 0;
std::vector<std::uint8_t> StartedShow::pictureAfterInit;
const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new StartedShow);

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        app = StartedShow::app;
        ASSERT_NE(app, nullptr);
        ASSERT_EQ(StartedShow::initCode, 0)
            << "last error: " << std::string(app->lastErrorText().begin(), app->lastErrorText().end());
    }

    // The picture after at least count steps.
    std::vector<std::uint8_t> stepTo(std::uint32_t count) {
        while (app->loadingStepsDrawn() < count)
            app->loadingStep();
        std::vector<std::uint8_t> pixels;
        EXPECT_EQ(d3d9port::readSurfaceRgba8(app->backBufferSurface(), pixels), D3D_OK);
        return pixels;
    }

    DemoApp* app = nullptr;
};

// The clock angle the ring reaches once `steps` steps are drawn: the last of them drew steps − 1
// segments of the 272 that close it.
float reachedDegrees(std::uint32_t steps) {
    return static_cast<float>(steps - 1) * 360.0f / 272.0f;
}

// The brightness of the ring's centre line once `steps` steps are drawn: full until three quarters of
// the 273 segments, then falling to 0.
int centreLineBrightness(std::uint32_t steps) {
    const float value = std::clamp(4.0f * (1.0f - static_cast<float>(steps - 1) / 273.0f), 0.0f, 1.0f);
    return static_cast<int>(std::lround(255.0f * value));
}

// The ring in a picture drawn after `steps` steps: lit at the brightness of that step from the top
// clockwise to the angle it reached, dark beyond and anticlockwise of the top.
void expectRing(const std::vector<std::uint8_t>& pixels, std::uint32_t steps) {
    const float reached = reachedDegrees(steps);
    const int brightness = centreLineBrightness(steps);
    SCOPED_TRACE("after " + std::to_string(steps) + " steps, " + std::to_string(reached) + " degrees");
    for (float fraction : {0.1f, 0.5f, 0.9f}) {
        const float degrees = std::min(reached, 360.0f) * fraction;
        EXPECT_NEAR(ringAt(pixels, degrees), brightness, 14) << degrees << " degrees";
    }
    if (reached + 10.0f < 350.0f) {
        EXPECT_LT(ringAt(pixels, reached + 10.0f), 5) << "not reached yet";
        EXPECT_LT(ringAt(pixels, 355.0f), 5) << "anticlockwise of the top is still empty";
    }
}

} // namespace

TEST_F(Startup, InitSucceedsAndDrawsOneStepPerUnitOfWork) {
    EXPECT_TRUE(app->lastErrorText().empty());
    std::uint32_t documentSteps = 0;
    for (const wchar_t* name : partDocuments) {
        const std::string text = memberText(name);
        EXPECT_FALSE(text.empty()) << std::string(name, name + std::wcslen(name));
        documentSteps += steppedElements(text);
    }
    const ResourceManager* manager = ResourceManager::instance();
    const std::size_t made = manager->effectsMade() + manager->texturesMade() - effectsMadeBeforeTheRing;
    EXPECT_EQ(StartedShow::stepsAfterInit, startupOwnSteps + made + documentSteps)
        << made << " effects and textures, " << documentSteps << " geometries and animations";
}

TEST_F(Startup, TheRingClosesClockwiseFromTheTopAndFadesInItsLastQuarter) {
    const std::uint32_t steps = StartedShow::stepsAfterInit;
    ASSERT_LT(steps, 240u) << "the start-up draws most of the ring before it fades";
    expectRing(StartedShow::pictureAfterInit, steps);
    const std::vector<std::uint8_t> fading = stepTo(240); // value 4 (1 − 239/273) ≈ 0.50
    expectRing(fading, app->loadingStepsDrawn());
    const std::vector<std::uint8_t> done = stepTo(280);
    for (float degrees : {10.0f, 90.0f, 200.0f, 350.0f})
        EXPECT_LT(ringAt(done, degrees), 3) << "complete and black from step 273 on, at " << degrees;
}

TEST_F(Startup, BarsOutsideThePictureStayBlackAndTheRingEdgesAreDark) {
    const std::vector<std::uint8_t>& pixels = StartedShow::pictureAfterInit;
    auto red = [&](int x, int y) { return pixels[(static_cast<std::size_t>(y) * modeWidth + x) * 4]; };
    for (int y : {0, 100, 151, 872, 1000})
        for (int x : {0, 640, 1279})
            EXPECT_EQ(red(x, y), 0) << x << "," << y;
    const float degrees = reachedDegrees(StartedShow::stepsAfterInit) / 2;
    EXPECT_GT(ringAt(pixels, degrees), 150) << "centre line";
    EXPECT_LT(ringAt(pixels, degrees, 64.0f), 40) << "inner edge";
    EXPECT_LT(ringAt(pixels, degrees, 73.0f), 60) << "outer edge";
}

TEST(LoadingRing, ValueAndTriangleCountPerStep) {
    EXPECT_FLOAT_EQ(loadingRingValue(0, 273), 1.0f);
    EXPECT_EQ(loadingRingPrimitives(0, 273), 0u);
    EXPECT_EQ(loadingRingPrimitives(1, 273), 2u);
    EXPECT_NEAR(loadingRingValue(210, 273), 0.923f, 0.001f);
    EXPECT_FLOAT_EQ(loadingRingValue(273, 273), 0.0f);
    EXPECT_EQ(loadingRingPrimitives(273, 273), 544u);
    EXPECT_FLOAT_EQ(loadingRingValue(400, 273), 0.0f);
    EXPECT_EQ(loadingRingPrimitives(400, 273), 544u);
}

namespace {

std::vector<std::uint8_t> levelZero(IDirect3DTexture9* texture) {
    IDirect3DSurface9* surface = nullptr;
    std::vector<std::uint8_t> pixels;
    if (SUCCEEDED(texture->GetSurfaceLevel(0, &surface))) {
        d3d9port::readSurfaceRgba8(surface, pixels);
        surface->Release();
    }
    return pixels;
}

} // namespace

// Nothing draws from the shared sequence before the noise: its texels are the generator's first
// outputs mod 255, one per grey texel in row order, then four per colour texel (red, green, blue, alpha).
TEST_F(Startup, NoiseTexturesHoldTheSequenceInTheirFillingOrder) {
    std::mt19937 reference;
    std::vector<std::uint32_t> draws(1024 * 1024 + 128 * 128 * 4);
    for (std::uint32_t& draw : draws)
        draw = static_cast<std::uint32_t>(reference()) % 255;
    const std::vector<std::uint8_t> grey = levelZero(app->greyNoiseTexture());
    ASSERT_EQ(grey.size(), 1024u * 1024u * 4u);
    for (const std::size_t texel : {std::size_t(0), std::size_t(1), std::size_t(1024), std::size_t(777777),
                                    std::size_t(1024 * 1024 - 1)}) {
        EXPECT_EQ(grey[texel * 4], draws[texel]) << texel;
        EXPECT_EQ(grey[texel * 4 + 2], draws[texel]) << texel;
    }
    const std::vector<std::uint8_t> colour = levelZero(app->randomNoiseTexture());
    ASSERT_EQ(colour.size(), 128u * 128u * 4u);
    for (const std::size_t texel : {std::size_t(0), std::size_t(129), std::size_t(128 * 128 - 1)}) {
        const std::size_t first = 1024 * 1024 + texel * 4;
        EXPECT_EQ(colour[texel * 4 + 0], draws[first + 0]) << "red of " << texel;
        EXPECT_EQ(colour[texel * 4 + 1], draws[first + 1]) << "green of " << texel;
        EXPECT_EQ(colour[texel * 4 + 2], draws[first + 2]) << "blue of " << texel;
    }
}
