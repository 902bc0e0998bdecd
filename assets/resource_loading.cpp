/*
 * Turns archive members into Direct3D textures and effects and keeps each finished object under
 * its requested name. Both loaders take the same path: cache lookup, extractMember, creation from
 * memory, an appended cache record and one loading step. Cached pointers are handed out without
 * AddRef, so a caller that releases one gives up the cache's own reference. Failures are not
 * cached, and a later request tries again.
 */
#include "resource_manager.h"

#include "platform/result_check.h"

#include <algorithm>

namespace {

constexpr std::size_t suffixLength = 6;

// The one definition every effect is compiled with.
const D3DXMACRO effectDefines[] = {{"MINUS_HACK", "1"}, {nullptr, nullptr}};

// Names are compared exactly, so spellings that differ in case are separate entries. A miss leaves
// *index untouched.
IUnknown* cached(const std::vector<NameHandleRecord>& cache, const std::wstring& name, int* index = nullptr) {
    const auto found =
        std::find_if(cache.begin(), cache.end(), [&](const NameHandleRecord& r) { return r.name == name; });
    if (found == cache.end())
        return nullptr;
    if (index != nullptr)
        *index = static_cast<int>(found - cache.begin());
    return found->handle;
}

// The kind comes from the last six characters, case included: ".c.dds" cube, ".3.dds" volume.
HRESULT createTexture(IDirect3DDevice9* device, const std::wstring& name,
                      const std::vector<std::uint8_t>& bytes, IDirect3DBaseTexture9** texture) {
    // Short names get an empty suffix and fall through to 2D; without the length test the
    // subtraction would wrap and substr would throw.
    const std::wstring suffix = name.size() >= suffixLength ? name.substr(name.size() - suffixLength) : L"";
    const auto size = static_cast<UINT>(bytes.size());
    if (suffix == L".c.dds") {
        IDirect3DCubeTexture9* cube = nullptr;
        const HRESULT hr = D3DXCreateCubeTextureFromFileInMemory(device, bytes.data(), size, &cube);
        *texture = cube;
        return hr;
    }
    if (suffix == L".3.dds") {
        IDirect3DVolumeTexture9* volume = nullptr;
        const HRESULT hr = D3DXCreateVolumeTextureFromFileInMemory(device, bytes.data(), size, &volume);
        *texture = volume;
        return hr;
    }
    IDirect3DTexture9* flat = nullptr;
    const HRESULT hr = D3DXCreateTextureFromFileInMemory(device, bytes.data(), size, &flat);
    *texture = flat;
    return hr;
}

} // namespace

bool ResourceManager::loadTexture(std::wstring name, IDirect3DBaseTexture9** texture) {
    if (IUnknown* hit = cached(textureCache, name)) {
        *texture = static_cast<IDirect3DBaseTexture9*>(hit);
        return true;
    }
    std::vector<std::uint8_t> member;
    if (!extractMember(name, member))
        return false;
    if (VAREVOZAZ::failed(createTexture(device, name, member, texture))) {
        *texture = nullptr;
        return false;
    }
    textureCache.push_back({name, *texture});
    // Hits and failures return earlier, so the loading screen advances once per texture made.
    step();
    return true;
}

// *index is written on a cache hit; after effectCreated the new effect's position is effectsMade()
// - 1, as its record goes to the end.
int ResourceManager::loadEffect(std::wstring name, ID3DXEffect** effect, int* index) {
    if (IUnknown* hit = cached(effectCache, name, index)) {
        *effect = static_cast<ID3DXEffect*>(hit);
        return effectCached;
    }
    std::vector<std::uint8_t> member;
    if (!extractMember(name, member)) {
        *effect = nullptr;
        return effectUnavailable;
    }
    if (VAREVOZAZ::failed(D3DXCreateEffect(device, member.data(), static_cast<UINT>(member.size()),
                                           effectDefines, nullptr, 0, nullptr, effect, nullptr))) {
        *effect = nullptr;
        return effectUnavailable;
    }
    effectCache.push_back({name, *effect});
    step();
    return effectCreated;
}
