#pragma once
// The values of an effect's parameters, kept on the CPU and packed into a pass's uniform block when
// the pass is committed. Numeric values are floats in HLSL element order (element, row, column);
// matrices arrive row by row, so HLSL element (r, c) is D3DX's m[r][c].

#include "effect_description.h"
#include "effect_reflection.h"

#include <cstdint>
#include <d3d9.h>
#include <string_view>
#include <vector>

namespace d3dx9port {

class ParameterStore {
public:
    explicit ParameterStore(std::vector<ParameterDecl> declarations);
    ~ParameterStore();
    ParameterStore(const ParameterStore&) = delete;
    ParameterStore& operator=(const ParameterStore&) = delete;

    // Index of the parameter, or -1.
    int find(std::string_view name) const;
    const ParameterDecl& declaration(int index) const { return parameters_[index].decl; }
    std::size_t count() const { return parameters_.size(); }

    // Stores up to count floats from the start of a numeric parameter; false for a texture.
    bool setFloats(int index, const float* values, std::size_t count);
    bool getFloats(int index, float* values, std::size_t count) const;
    // Holds a reference to the texture; false for a numeric parameter.
    bool setTexture(int index, IDirect3DBaseTexture9* texture);
    IDirect3DBaseTexture9* texture(int index) const { return parameters_[index].texture; }

    // Increases with every change, so a pass can tell whether its block is stale.
    std::uint64_t version() const { return version_; }

    // Writes every member of the layout that names a numeric parameter into block (layout.size bytes).
    void pack(const UniformBlockLayout& layout, std::vector<std::uint8_t>& block) const;

private:
    struct Parameter {
        ParameterDecl decl;
        std::vector<float> values;                // elements × rows × columns, numeric parameters only
        IDirect3DBaseTexture9* texture = nullptr; // one reference held, texture parameters only
    };
    std::vector<Parameter> parameters_;
    std::uint64_t version_ = 1;
};

} // namespace d3dx9port
