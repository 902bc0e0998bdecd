#pragma once
// ID3DXEffect over the compiled effect: parameter values, techniques whose passes own GL programs,
// and the Begin/BeginPass/CommitChanges/EndPass/End cycle that applies them to the device.

#include "effect_creation.h"
#include "effect_parameters.h"
#include "effect_program.h"
#include "effect_state_block.h"

#include <d3dx9_trace.h>
#include <d3dx9effect.h>
#include <port_com.h>

#include <memory>

namespace d3dx9port {

class Effect final : public ComObject<ID3DXEffect> {
public:
    // Links every pass; null with the GL's messages in errors when one fails.
    static Effect* create(IDirect3DDevice9* device, CompiledEffect compiled, std::string& errors);

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DXHANDLE GetTechnique(UINT index) override;
    D3DXHANDLE GetTechniqueByName(LPCSTR name) override;
    HRESULT SetTechnique(D3DXHANDLE technique) override;
    D3DXHANDLE GetCurrentTechnique() override;
    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, LPCSTR name) override;
    HRESULT Begin(UINT* passes, DWORD flags) override;
    HRESULT BeginPass(UINT pass) override;
    HRESULT CommitChanges() override;
    HRESULT EndPass() override;
    HRESULT End() override;
    HRESULT SetFloat(D3DXHANDLE parameter, FLOAT value) override;
    HRESULT SetFloatArray(D3DXHANDLE parameter, const FLOAT* values, UINT count) override;
    HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) override;
    HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) override;
    HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) override;
    HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) override;
    HRESULT GetFloatArray(D3DXHANDLE parameter, FLOAT* values, UINT count) override;

private:
    struct Pass {
        CompiledPass compiled;
        PassProgramObjects objects;
        std::vector<int> stageTextures; // parameter index per sampler stage, -1 for none
        std::uint64_t uploaded = 0;     // parameter version last sent to the buffer
    };
    struct Technique {
        std::string name;
        std::vector<Pass> passes;
    };

    Effect(IDirect3DDevice9* device, std::vector<ParameterDecl> parameters);
    ~Effect() override;

    IDirect3DDevice9* device_; // one reference held
    ParameterStore parameters_;
    std::vector<Technique> techniques_;
    std::unique_ptr<char[]> techniqueHandles_; // one byte per technique: its address is the handle
    std::unique_ptr<char[]> parameterHandles_; // likewise per parameter
    int current_ = -1;                         // selected technique, -1 when the effect has none
    int begun_ = -1;                           // technique between Begin and End, else -1
    int activePass_ = -1;                      // pass between BeginPass and EndPass, else -1
    EffectStateBlock saved_;
    std::vector<std::uint8_t> staging_; // the packed global block

    int techniqueIndex(D3DXHANDLE handle) const;
    int parameterIndex(D3DXHANDLE handle) const;
    HRESULT setFloats(D3DXHANDLE parameter, const float* values, std::size_t count);
    void saveStates(const Technique& technique);
    void commit(Pass& pass);
    // Tells an installed EffectTrace (d3dx9_trace.h); parameter -1 for pass events.
    void trace(EffectEvent::Kind kind, int parameter, IDirect3DBaseTexture9* texture, UINT pass);
};

} // namespace d3dx9port
