#include "resource_manager.h"

#include "archive_reader.h"
#include "descramble.h"

#include "platform/demo_app_calls.h"
#include "platform/util.h"

#include <shlwapi.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The start-up benchmark finds the same resource with its own literal 105, so a new id has to be
// changed there too.
constexpr int packedArchiveId = 105;

} // namespace

// The device pointer is read once, here, so the device has to exist before the first call of
// instance().
ResourceManager::ResourceManager() : device(VAREVOZAZ::Util::instance()->device()) {
    loadPackedResource(&archive, packedArchiveId);
}

// The constructor reports loading steps while the static is still being initialised. Nothing
// reached from loadingStep may call instance() during that time, because re-entering the
// initialisation is undefined.
ResourceManager* ResourceManager::instance() {
    // Never destroyed: the archive and everything made from it live until the process ends.
    static ResourceManager* const manager = new ResourceManager();
    return manager;
}

int ResourceManager::loadPackedResource(ArchiveBuffer* buffer, int id) {
    HMODULE module = GetModuleHandleA(nullptr);
    *buffer = ArchiveBuffer{};
    const void* bytes = nullptr;
    DWORD count = 0;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)), L"G");
        found != nullptr) {
        if (HGLOBAL loaded = LoadResource(module, found); loaded != nullptr) {
            bytes = LockResource(loaded);
            count = bytes != nullptr ? SizeofResource(module, found) : 0;
        }
    }
    // A copy: the resource itself is never written. An empty or missing resource leaves the buffer
    // empty, and its three passes still draw their loading steps over nothing.
    if (count != 0) {
        auto* copy = new (std::nothrow) std::uint8_t[count];
        if (copy != nullptr) {
            std::memcpy(copy, bytes, count);
            buffer->data = copy;
            buffer->size = count;
        }
    }
    descramble(buffer->data, buffer->size);
    return 0;
}

int ResourceManager::descramble(std::uint8_t* data, std::uint32_t length) {
    for (int pass = 1; pass <= 3; ++pass) {
        descramblePass(data, length, pass);
        step();
    }
    return 0;
}

void ResourceManager::step() {
    // Asked each time rather than kept: the manager outlives any one application object.
    demoLoadingStep();
}

bool ResourceManager::extractMember(const std::wstring& name, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    // The length -1 makes the count include the terminator: "tree.png" needs 9 bytes and the
    // vector gets 10. If the conversion fails, length is 0 and the vector still holds one zero, a
    // valid empty string.
    const int length = WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> narrow(static_cast<std::size_t>(length) + 1, 0);
    WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, narrow.data(), length, nullptr, nullptr);

    std::uint8_t* member = nullptr;
    std::uint32_t size = 0;
    if (extractFile(&member, &size, narrow.data(), &archive, nullptr) == 0)
        return false;
    // Takes over the new[] array before the copy, so it is freed even if assign throws.
    const std::unique_ptr<std::uint8_t[]> owned(member);
    bytes.assign(member, member + size);
    return true;
}

IStream* ResourceManager::openStream(std::wstring name) {
    std::vector<std::uint8_t> member;
    if (!extractMember(name, member))
        return nullptr;
    // The stream copies the bytes, so the local vector may be destroyed on return.
    return SHCreateMemStream(member.data(), static_cast<UINT>(member.size()));
}
