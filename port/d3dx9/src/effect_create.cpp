// D3DXCreateEffect and the diagnostics of effect creation.

#include "d3dx_buffer.h"
#include "effect_object.h"

#include <d3d9_gl.h>
#include <d3dx9effect.h>

#include <cstdio>

namespace {

// The one process-wide record of effect creation: the messages of the last failure.
struct EffectDiagnostics {
    // Empty until a creation fails, and again after one succeeds.
    std::string lastErrors;
};

EffectDiagnostics& effectDiagnostics() {
    static EffectDiagnostics diagnostics;
    return diagnostics;
}

// The array ends at the first entry with a null Name, and a null array gives an empty list. A null
// Definition defines the macro as empty text.
d3dx9port::MacroList macroList(const D3DXMACRO* defines) {
    d3dx9port::MacroList macros;
    for (const D3DXMACRO* d = defines; d != nullptr && d->Name != nullptr; ++d)
        macros.emplace_back(d->Name, d->Definition != nullptr ? d->Definition : "");
    return macros;
}

// Passed to compileEffect to place vertex inputs. The usage must be in upper case and without its
// index, so TEXCOORD3 comes as "TEXCOORD" and 3; an unknown usage gives -1.
int attributeLocationOf(std::string_view usage, unsigned index) {
    struct Usage {
        const char* name;
        D3DDECLUSAGE usage;
    };
    constexpr Usage usages[] = {
        {"POSITION", D3DDECLUSAGE_POSITION},
        {"NORMAL", D3DDECLUSAGE_NORMAL},
        {"TEXCOORD", D3DDECLUSAGE_TEXCOORD},
        {"TANGENT", D3DDECLUSAGE_TANGENT},
        {"BINORMAL", D3DDECLUSAGE_BINORMAL},
        {"COLOR", D3DDECLUSAGE_COLOR},
        {"PSIZE", D3DDECLUSAGE_PSIZE},
        {"BLENDWEIGHT", D3DDECLUSAGE_BLENDWEIGHT},
        {"BLENDINDICES", D3DDECLUSAGE_BLENDINDICES},
    };
    // The index is narrowed to a BYTE, so without the bound 256 would turn into 0 and share the
    // location of another input.
    for (const Usage& u : usages)
        if (usage == u.name && index < 256)
            return d3d9port::attributeLocation(u.usage, static_cast<BYTE>(index));
    return -1;
}

// The common exit for failures: records the text for D3DXGetLastEffectErrors, prints it and, if
// asked, returns it in a new buffer that the caller must release. The result code passes through.
HRESULT fail(HRESULT result, const std::string& errors, ID3DXBuffer** errorBuffer) {
    effectDiagnostics().lastErrors = errors;
    // Compile messages may end in a newline already; one is added only where it is missing.
    std::fprintf(stderr, "D3DXCreateEffect: %s%s", errors.c_str(),
                 !errors.empty() && errors.back() == '\n' ? "" : "\n");
    if (errorBuffer != nullptr)
        *errorBuffer = new d3dx9port::Buffer(errors);
    return result;
}

} // namespace

HRESULT D3DXCreateEffect(IDirect3DDevice9* device, LPCVOID data, UINT size, const D3DXMACRO* defines,
                         ID3DXInclude* include, DWORD, ID3DXEffectPool* pool, ID3DXEffect** effect,
                         ID3DXBuffer** errors) {
    // Both outputs are cleared before any check, so a failed call leaves no stale pointer behind,
    // and fail can still fill the error buffer afterwards.
    if (effect != nullptr)
        *effect = nullptr;
    if (errors != nullptr)
        *errors = nullptr;
    if (device == nullptr || data == nullptr || effect == nullptr)
        return fail(D3DERR_INVALIDCALL, "a device, source and output pointer are required", errors);
    if (include != nullptr || pool != nullptr)
        return fail(D3DERR_INVALIDCALL, "include handlers and effect pools are not supported", errors);
    // The source is taken by length and needs no terminating zero.
    const std::string_view source(static_cast<const char*>(data), size);
    d3dx9port::CompileEffectResult compiled =
        d3dx9port::compileEffect(source, macroList(defines), attributeLocationOf);
    if (!compiled.ok)
        return fail(D3DXERR_INVALIDDATA, compiled.errors, errors);
    std::string linkErrors;
    // The compiled effect is moved into the new object and must not be used after this line.
    d3dx9port::Effect* created = d3dx9port::Effect::create(device, std::move(compiled.effect), linkErrors);
    if (created == nullptr)
        return fail(D3DXERR_INVALIDDATA, linkErrors, errors);
    effectDiagnostics().lastErrors.clear();
    *effect = created;
    return D3D_OK;
}

// The pointer leads into the stored string, so it holds only until the next D3DXCreateEffect call;
// copy the text to keep it. Without a failure it is an empty string, not null.
LPCSTR D3DXGetLastEffectErrors() {
    return effectDiagnostics().lastErrors.c_str();
}
