// Where the start-up's time goes: unscrambling the packed resource, looking members up in the
// archive, compiling effects and creating textures, on the off-screen device, with the program's
// own resource linked in. A breakdown rather than a comparison: there is no peer doing the same work.

#include "assets/archive_reader.h"
#include "assets/descramble.h"

#include <d3d9.h>
#include <d3dx9.h>
#include <port_com.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The benchmarks below use their range argument as an index into these arrays, and the
// registrations take their upper bound from the array size. Adding a name is therefore enough to
// add a run.
const char* const effectMembers[] = {"clear_fx"};
const char* const textureMembers[] = {"tree.png", "gradient-palo.png", "transparency.png",
                                      "random3dtexture.3.dds"};

// Returns a writable copy, still scrambled, since unscrambling works in place and the resource
// itself must stay as it is.
std::vector<std::uint8_t> scrambledResource() {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(105), L"G");
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
    return {bytes, bytes + SizeofResource(module, found)};
}

// An unscrambled archive for the benchmarks that need members. The initialiser of bytes runs
// before the constructor body, so the data is there when it is unscrambled.
struct Archive {
    std::vector<std::uint8_t> bytes = scrambledResource();
    Archive() { descrambleAll(bytes.data(), static_cast<std::uint32_t>(bytes.size())); }
    std::vector<std::uint8_t> member(const char* name) {
        // A view of bytes that owns nothing. It is built anew for each call, so every lookup
        // starts at position 0 whatever the last one did.
        ArchiveBuffer buffer{bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0};
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        extractFile(&data, &size, name, &buffer, nullptr);
        std::vector<std::uint8_t> out(data, data + size);
        // extractFile hands over a new[] array; its contents are in the vector by now.
        delete[] data;
        return out;
    }
};

LRESULT plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// One off-screen device for the whole run.
IDirect3DDevice9* benchDevice() {
    static IDirect3DDevice9* device = [] {
        // Has to come before the window is created, because SDL reads the variable when its video
        // part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = plainProcedure;
        windowClass.lpszClassName = L"StartupBench";
        RegisterClassExW(&windowClass);
        HWND window = CreateWindowExW(0, L"StartupBench", L"bench", 0, 0, 0, 1280, 720, nullptr, nullptr,
                                      nullptr, nullptr);
        IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = 1280;
        parameters.BackBufferHeight = 720;
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        IDirect3DDevice9* made = nullptr;
        // Without a device no effect or texture can be made, so the run ends here instead of
        // reporting meaningless times.
        if (direct3d == nullptr ||
            FAILED(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                          &parameters, &made)))
            std::abort();
        return made;
    }();
    return device;
}

void BM_Unscramble(benchmark::State& state) {
    const std::vector<std::uint8_t> resource = scrambledResource();
    std::vector<std::uint8_t> copy;
    for (auto _ : state) {
        // The scrambling is its own inverse and works in place. Without this fresh copy, every
        // second iteration would scramble plain data again. The copying is part of the measured
        // time.
        copy = resource;
        descrambleAll(copy.data(), static_cast<std::uint32_t>(copy.size()));
        benchmark::DoNotOptimize(copy.data());
    }
    // Counts the whole resource once per iteration, which gives the throughput in resource bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * resource.size()));
}
BENCHMARK(BM_Unscramble)->Unit(benchmark::kMillisecond);

// One iteration extracts every listed member, one effect and four textures. The archive is
// unscrambled before the loop, so that cost stays out of the result.
void BM_ArchiveLookups(benchmark::State& state) {
    Archive archive;
    for (auto _ : state) {
        for (const char* name : effectMembers)
            benchmark::DoNotOptimize(archive.member(name).size());
        for (const char* name : textureMembers)
            benchmark::DoNotOptimize(archive.member(name).size());
    }
}
BENCHMARK(BM_ArchiveLookups)->Unit(benchmark::kMillisecond);

void BM_EffectCompilation(benchmark::State& state) {
    Archive archive;
    // Extracted before the loop, so the iterations do not include the archive lookup.
    const std::vector<std::uint8_t> source = archive.member(effectMembers[state.range(0)]);
    // The same definition as in the program's own effect loader; keep the two equal, or the
    // benchmark compiles a different variant from the one the program uses.
    const D3DXMACRO defines[] = {{"MINUS_HACK", "1"}, {nullptr, nullptr}};
    for (auto _ : state) {
        ID3DXEffect* effect = nullptr;
        if (FAILED(D3DXCreateEffect(benchDevice(), source.data(), static_cast<UINT>(source.size()), defines,
                                    nullptr, 0, nullptr, &effect, nullptr)))
            state.SkipWithError("the effect does not compile");
        // Released in each iteration, so effects do not pile up; the release is timed along with
        // the compilation.
        portRelease(effect);
    }
    state.SetLabel(effectMembers[state.range(0)]);
}
// DenseRange includes its upper bound, hence the - 1: one effect gives the single argument 0.
BENCHMARK(BM_EffectCompilation)->DenseRange(0, std::size(effectMembers) - 1)->Unit(benchmark::kMillisecond);

void BM_TextureCreation(benchmark::State& state) {
    Archive archive;
    const char* name = textureMembers[state.range(0)];
    const std::vector<std::uint8_t> file = archive.member(name);
    // Selects the D3DX call as the program does for these names: "random3dtexture.3.dds" becomes a
    // volume, the three .png files become 2D textures. There is no cube branch because no listed
    // name ends in ".c.dds".
    const bool volume = std::strstr(name, ".3.dds") != nullptr;
    for (auto _ : state) {
        IDirect3DBaseTexture9* texture = nullptr;
        HRESULT hr = E_FAIL;
        if (volume) {
            IDirect3DVolumeTexture9* made = nullptr;
            hr = D3DXCreateVolumeTextureFromFileInMemory(benchDevice(), file.data(),
                                                         static_cast<UINT>(file.size()), &made);
            texture = made;
        } else {
            IDirect3DTexture9* made = nullptr;
            hr = D3DXCreateTextureFromFileInMemory(benchDevice(), file.data(), static_cast<UINT>(file.size()),
                                                   &made);
            texture = made;
        }
        if (FAILED(hr))
            state.SkipWithError("the texture cannot be made");
        portRelease(texture);
    }
    // Shows the member's name beside the result, which otherwise carries only the index.
    state.SetLabel(name);
}
// Four names give the arguments 0 to 3.
BENCHMARK(BM_TextureCreation)->DenseRange(0, std::size(textureMembers) - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
