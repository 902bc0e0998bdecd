#pragma once
// D3DX effects: HLSL effect files compiled when they are created.
//
// What an effect file may hold is listed in port/d3dx9/internal/effect_parser.h; the shader code
// itself is HLSL (shader model 3 to 5 syntax) compiled by glslang to SPIR-V and translated to GLSL.
//
// Textures and sampler stages: every distinct (texture, sampler) pair a pass's shaders sample becomes
// one sampler stage of that pass, numbered 0, 1, … in the order the vertex shader and then the pixel
// shader first use them. BeginPass binds each stage's texture with SetTexture(stage) and applies the
// states of its SamplerState block with SetSamplerState(stage); states a block does not name keep
// the device's values. A texture read without a sampler (Load) takes a stage whose states are left
// alone.
//
// Parameters: values live in the effect; BeginPass and CommitChanges send the changed ones to the
// GPU. Matrices set with SetMatrix are row-vector matrices stored row by row, and HLSL sees element
// (r, c) of the parameter as m[r][c], so mul(v, M) is the row-vector product v M for either packing
// (row_major or column_major) the file declares. A setter given a name the effect does not declare
// does nothing and returns D3DERR_INVALIDCALL, as does one given a parameter of another type (a
// texture for SetFloat, …); setters given more values than a parameter holds store what fits.
//
// Handles: a D3DXHANDLE is either a handle this effect returned (GetTechnique, GetTechniqueByName,
// GetParameterByName) or the ANSI name itself.
//
// Begin with flags 0 saves the render states any pass of the technique sets and the textures and
// sampler states of the stages its passes use; End restores them and leaves no program selected.
// D3DXFX_DONOTSAVESTATE skips the save and restore. A pass whose pixel shader does not write
// SV_Target n also sets ColorWriteEnable n to 0 while it runs (a state of the technique, so saved and
// restored like the others): Direct3D leaves such a target's contents alone, GL would not.

#include <d3d9.h>

#include "d3dx9core.h"
#include "d3dx9math.h"

using D3DXHANDLE = LPCSTR;

struct D3DXMACRO {
    LPCSTR Name; // null ends the list
    LPCSTR Definition;
};

struct ID3DXInclude;    // must be null: effects are single files
struct ID3DXEffectPool; // must be null

constexpr DWORD D3DXFX_DONOTSAVESTATE = 1u << 0;
constexpr DWORD D3DXFX_DONOTSAVESHADERSTATE = 1u << 1;
constexpr DWORD D3DXFX_DONOTSAVESAMPLERSTATE = 1u << 2;

struct ID3DXEffect : IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;

    // Null for an index past the last technique or a name the effect lacks.
    virtual D3DXHANDLE GetTechnique(UINT index) = 0;
    virtual D3DXHANDLE GetTechniqueByName(LPCSTR name) = 0;
    // Fails (and keeps the current technique) for a null or unknown handle.
    virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;
    virtual D3DXHANDLE GetCurrentTechnique() = 0;
    // parent must be null: parameters are global.
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, LPCSTR name) = 0;

    virtual HRESULT Begin(UINT* passes, DWORD flags) = 0;
    virtual HRESULT BeginPass(UINT pass) = 0;
    virtual HRESULT CommitChanges() = 0;
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;

    virtual HRESULT SetFloat(D3DXHANDLE parameter, FLOAT value) = 0;
    virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const FLOAT* values, UINT count) = 0;
    virtual HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) = 0;
    virtual HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) = 0;
    virtual HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) = 0;
    virtual HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) = 0;
    // Reads back up to count floats of a numeric parameter, in HLSL element order.
    virtual HRESULT GetFloatArray(D3DXHANDLE parameter, FLOAT* values, UINT count) = 0;

protected:
    ~ID3DXEffect() = default;
};
using LPD3DXEFFECT = ID3DXEffect*;

// Compiles the effect in data (size bytes, not necessarily zero-terminated) with the macro list
// (ended by a null name; may be null). On failure *effect is null, the compiler's messages are in
// *errors (when errors is not null) and in D3DXGetLastEffectErrors, and the result is
// D3DXERR_INVALIDDATA for a file that does not compile, D3DERR_INVALIDCALL for bad arguments.
HRESULT D3DXCreateEffect(IDirect3DDevice9* device, LPCVOID data, UINT size, const D3DXMACRO* defines,
                         ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                         ID3DXBuffer** errors);

// Port extension: the messages of the last D3DXCreateEffect that failed on this thread, empty after
// one that succeeded. Every failure is also written to standard error as one line per message.
LPCSTR D3DXGetLastEffectErrors();
