/*
 * Looks up resources in the moduleResources table linked into the program. The handle from
 * FindResourceW is the address of a table entry, from which LoadResource and SizeofResource read
 * the data's start and length. Nothing is copied or allocated, so there is nothing to release and
 * the data stays valid as long as the table's.
 */
#include <windows.h>

#include <module_resources.h>

#include <cwchar>

namespace {

// The one module of the process; its handle only needs to be non-null and recognisable.
HINSTANCE__* const processModule = reinterpret_cast<HINSTANCE__*>(0x400000);

// A numeric type matches only entries without a type name, and a string type only entries with
// one; the string comparison is case-sensitive.
bool typeMatches(const ModuleResource& resource, LPCWSTR type) {
    if (IS_INTRESOURCE(type))
        return resource.typeName == nullptr && resource.typeId == reinterpret_cast<ULONG_PTR>(type);
    return resource.typeName != nullptr && std::wcscmp(resource.typeName, type) == 0;
}

const ModuleResource* fromHandle(HRSRC handle) {
    return reinterpret_cast<const ModuleResource*>(handle);
}

} // namespace

// Any name gives null, even the program's own; only null yields the module handle.
HMODULE GetModuleHandleA(LPCSTR moduleName) {
    return moduleName == nullptr ? processModule : nullptr;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    return moduleName == nullptr ? processModule : nullptr;
}

// Only integer names are supported: every resource of this program is numbered.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    if (module != processModule || !IS_INTRESOURCE(name) || type == nullptr)
        return nullptr;
    const auto id = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name));
    // The first match wins if an id and type occur twice.
    for (unsigned i = 0; i < moduleResourceCount; ++i) {
        const ModuleResource& resource = moduleResources[i];
        if (resource.id == id && typeMatches(resource, type))
            return reinterpret_cast<HRSRC>(const_cast<ModuleResource*>(&resource));
    }
    return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    if (module != processModule || resource == nullptr)
        return nullptr;
    return const_cast<unsigned char*>(fromHandle(resource)->begin);
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    if (module != processModule || resource == nullptr)
        return 0;
    const ModuleResource* entry = fromHandle(resource);
    return static_cast<DWORD>(entry->end - entry->begin);
}

// LoadResource already returned the data's address, so locking passes it on.
LPVOID LockResource(HGLOBAL data) {
    return data;
}
