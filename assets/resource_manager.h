#pragma once
// The asset manager singleton: holds the program's packed archive, unscrambled, for the life of the
// process and hands out its members.

#include "archive_buffer.h"

#include <d3d9.h>
#include <objidl.h>
#include <windows.h>

#include <cstdint>
#include <string>

class DemoApp;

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

    const ArchiveBuffer& archiveBuffer() const { return archive; }

private:
    ResourceManager();

    DemoApp* app = nullptr;             // its loadingStep follows each unit of loading work
    IDirect3DDevice9* device = nullptr; // the application's device; not reference-counted here
    ArchiveBuffer archive;              // the unscrambled resource, owned for the life of the process
};
