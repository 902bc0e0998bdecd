#pragma once
// The asset manager singleton: holds the program's packed archive, unscrambled, for the life of the
// process and hands out its members.

#include "archive_buffer.h"
#include "name_handle_record.h"

#include <d3d9.h>
#include <d3dx9.h>
#include <objidl.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class ResourceManager {
public:
    // The singleton, created on first use: it copies and unscrambles resource "G" 105 then.
    static ResourceManager* instance();

    // Fills `buffer` from the resource of type "G" with `id` and unscrambles it; an archive that cannot
    // be found or loaded stays empty. Always 0.
    int loadPackedResource(ArchiveBuffer* buffer, int id);

    // The self-inverse scrambling, in place; a loading step after each of its three passes. Always 0.
    int descramble(std::uint8_t* data, std::uint32_t length);

    // The named member as a read-only stream of its own copy, owned by the caller; null when the archive
    // has no such member.
    IStream* openStream(std::wstring name);

    // The texture of that member, made once: a cube for names ending ".c.dds", a volume for ".3.dds"
    // (both case-sensitive), else 2D. False when the member is missing or not an image.
    bool loadTexture(std::wstring name, IDirect3DBaseTexture9** texture);

    // Results of loadEffect.
    enum EffectLoad { effectCreated = 0, effectCached = 1, effectUnavailable = 2 };
    // The compiled effect of that member; on a cache hit *index is its position in the cache.
    int loadEffect(std::wstring name, ID3DXEffect** effect, int* index);

    // The post-load hook at the end of the start-up; there is nothing left to do then.
    void postLoad() {}

    const ArchiveBuffer& archiveBuffer() const { return archive; }
    // How many effects and textures have been made so far, each once.
    std::size_t effectsMade() const { return effectCache.size(); }
    std::size_t texturesMade() const { return textureCache.size(); }

private:
    ResourceManager();

    // A member's bytes, or an empty buffer when the archive does not hold it.
    bool extractMember(const std::wstring& name, std::vector<std::uint8_t>& bytes);
    // One loading-screen step of the application object that exists now, if any.
    void step();

    std::vector<NameHandleRecord> effectCache;  // in creation order; the shader manager's ids
    std::vector<NameHandleRecord> textureCache; // in creation order
    IDirect3DDevice9* device = nullptr;         // the application's device; not reference-counted here
    ArchiveBuffer archive;                      // the unscrambled resource, owned for the life of the process
};
