#include "started_app.h"
#include "tests/support/fresh_process.h"

#include "assets/resource_manager.h"
#include "assets/shader_manager.h"
#include "collada/colladaparser.h"

#include <d3dx9effect.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using VAREVOZAZ::ShaderManager;

namespace {

// The tests share one start-up; those that count what is made at a first load run in a fresh process,
// where nothing but the start-up has used the caches.
class ManagerCache : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(started.initCode, 0); }
    std::uint32_t steps() const { return started.app->loadingStepsDrawn(); }
    IDirect3DBaseTexture9* texture(const wchar_t* name, bool expected) {
        IDirect3DBaseTexture9* made = nullptr;
        EXPECT_EQ(ResourceManager::instance()->loadTexture(name, &made), expected)
            << std::wstring(name).size();
        return made;
    }
    StartedApp& started = sharedApp();
};

} // namespace

TEST_F(ManagerCache, ATextureIsMadeOnceAndStepsTheRingOnce) {
    inFreshProcess([&] {
        const std::uint32_t before = steps();
        IDirect3DBaseTexture9* first = texture(L"sprite.png", true);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(texture(L"sprite.png", true), first);
        EXPECT_EQ(steps(), before + 1) << "a cache hit draws no step";
        IDirect3DBaseTexture9* upper = texture(L"SPRITE.PNG", true);
        EXPECT_NE(upper, first)
            << "the archive finds the member whatever the case; the cache compares exactly";
        EXPECT_EQ(steps(), before + 2);
    });
}

TEST_F(ManagerCache, TheKindComesFromTheCaseSensitiveSuffix) {
    // ".c.dds" makes a cube texture, ".3.dds" a volume texture, and other names a 2D one. "s.png"
    // has 5 characters against the suffix's 6, so the comparison must not reach before its start.
    EXPECT_EQ(texture(L"cube.c.dds", true)->GetType(), D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(texture(L"noise.3.dds", true)->GetType(), D3DRTYPE_VOLUMETEXTURE);
    EXPECT_EQ(texture(L"s.png", true)->GetType(), D3DRTYPE_TEXTURE) << "shorter than the suffix: 2D";
    // flat.c.dds holds a 2D image: as a cube it fails; with the suffix in capitals it is a 2D texture.
    const std::uint32_t before = steps();
    EXPECT_EQ(texture(L"flat.c.dds", false), nullptr);
    EXPECT_EQ(texture(L"flat.c.dds", false), nullptr) << "a failure is tried again, and cached never";
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(texture(L"flat.C.DDS", true)->GetType(), D3DRTYPE_TEXTURE);
    // A marker address that is compared but not dereferenced. The helper starts from null, so it
    // couldn't tell an untouched output from one set to null.
    IDirect3DBaseTexture9* untouched = reinterpret_cast<IDirect3DBaseTexture9*>(0x1);
    EXPECT_FALSE(ResourceManager::instance()->loadTexture(L"absent.png", &untouched));
    EXPECT_EQ(untouched, reinterpret_cast<IDirect3DBaseTexture9*>(0x1))
        << "a missing member leaves the output";
}

// The effects live as long as the process, so the ids this test takes follow those of the tests run
// before it in the same process; it loads names no other test loads.
TEST_F(ManagerCache, EffectIdsAreDenseInFirstLoadOrderAndFailuresTakeNone) {
    ShaderManager* shaders = ShaderManager::instance();
    const std::uint32_t before = steps();
    // The start-up took ids 0 to 4: "clear_fx", the bloom's effect and the three post effects.
    EXPECT_EQ(shaders->load(L"clear_fx"), 0);
    EXPECT_EQ(shaders->load(L"BrightPass_fx"), 2);
    const int second = shaders->load(L"second.fx");
    EXPECT_GE(second, 5);
    EXPECT_EQ(shaders->load(L"missing.fx"), -1);
    EXPECT_EQ(shaders->load(L"broken.fx"), -1);
    EXPECT_EQ(shaders->load(L"third.fx"), second + 1);
    EXPECT_EQ(shaders->load(L"second.fx"), second);
    EXPECT_EQ(steps(), before + 2) << "one step per effect compiled";
    ID3DXEffect* effect = nullptr;
    int index = -1;
    EXPECT_EQ(ResourceManager::instance()->loadEffect(L"second.fx", &effect, &index),
              ResourceManager::effectCached);
    EXPECT_EQ(index, second);
    EXPECT_EQ(effect, shaders->getEffect(second));
}

// The manager's effects compile with MINUS_HACK = 1: the fixture that uses it loads through the
// manager, and its bytes fail to compile without the definition.
TEST_F(ManagerCache, EffectsCompileWithTheMinusHackDefinition) {
    EXPECT_GE(ShaderManager::instance()->load(L"plain.fx"), 0);
    std::ifstream file(FIXTURE_DIR "/plain.fx", std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(source.empty());
    IDirect3DDevice9* device = started.app->direct3dDevice();
    ID3DXEffect* effect = nullptr;
    EXPECT_EQ(D3DXCreateEffect(device, source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, 0,
                               nullptr, &effect, nullptr),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(effect, nullptr);
    const D3DXMACRO defines[] = {{"MINUS_HACK", "1"}, {nullptr, nullptr}};
    ASSERT_EQ(D3DXCreateEffect(device, source.data(), static_cast<UINT>(source.size()), defines, nullptr, 0,
                               nullptr, &effect, nullptr),
              D3D_OK);
    effect->Release();
}

TEST_F(ManagerCache, BeginTechniqueReportsThePassCount) {
    ShaderManager* shaders = ShaderManager::instance();
    const int id = shaders->load(L"plain.fx");
    ASSERT_GE(id, 0);
    UINT passes = 0;
    ID3DXEffect* effect = nullptr;
    // The pass count comes back twice, as the return value and through the pointer.
    EXPECT_EQ(shaders->beginTechnique(id, "One", &passes, &effect), 1u);
    EXPECT_EQ(effect, shaders->getEffect(id));
    // A technique has to be ended before the next one begins on the same effect.
    EXPECT_EQ(shaders->end(id), D3D_OK);
    EXPECT_EQ(shaders->beginTechnique(id, "Two", &passes, &effect), 2u);
    // Uses the count stored by the second call, so both passes of "Two" are begun and ended.
    for (UINT pass = 0; pass < passes; ++pass) {
        EXPECT_EQ(shaders->beginPass(id, pass), D3D_OK);
        EXPECT_EQ(shaders->endPass(id), D3D_OK);
    }
    EXPECT_EQ(shaders->end(id), D3D_OK);
}

TEST_F(ManagerCache, ASceneIsReadFromTheArchiveMemberOfItsName) {
    nsDedoZudazu::nsColladaParser::ColladaParser scene;
    EXPECT_EQ(scene.parse(std::wstring(L"scene.dae")), 0);
    EXPECT_NE(scene.root, nullptr);
    nsDedoZudazu::nsColladaParser::ColladaParser absent;
    // The result code is not checked here; the null root is what shows the failure.
    absent.parse(std::wstring(L"absent.dae"));
    EXPECT_EQ(absent.root, nullptr) << "a missing member builds no tree";
    scene.release();
    // Releasing must also work on a parser that holds no tree.
    absent.release();
}

// Open question of the packed resource, an empty or missing resource: the buffer stays empty and the
// three unscrambling passes still run over it, each with its loading step, as the loading steps say.
TEST_F(ManagerCache, AMissingResourceStillDrawsItsThreeUnscramblingSteps) {
    const std::uint32_t before = steps();
    ArchiveBuffer buffer{};
    EXPECT_EQ(ResourceManager::instance()->loadPackedResource(&buffer, 106), 0);
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.size, 0u);
    EXPECT_EQ(steps(), before + 3);
}
