#pragma once

#include <unknwn.h>

#include <string>

// One cache entry: a resource under the name it was requested by, exactly as written.
struct NameHandleRecord {
    std::wstring name;
    IUnknown* handle; // the texture, cube texture, volume texture or effect; the cache's reference
};
