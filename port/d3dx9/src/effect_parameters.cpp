/*
 * Holds the current values of an effect's parameters and lays them out as bytes for a uniform
 * block. Numbers are kept as floats whatever their declared kind, textures as counted references,
 * and both are reached by the index that find returns; the other methods do not check it, so -1
 * must be filtered out first. A change of numbers raises the version, which tells callers to pack
 * again; a texture change does not.
 */
#include "effect_parameters.h"

#include <algorithm>
#include <cstring>

namespace d3dx9port {

namespace {

bool isTexture(const ParameterDecl& decl) {
    return decl.kind == ParameterKind::Texture2D || decl.kind == ParameterKind::Texture3D ||
           decl.kind == ParameterKind::TextureCube;
}

void writeScalar(std::vector<std::uint8_t>& block, std::size_t offset, float value, bool isFloat) {
    // A scalar that would cross the end of the block is dropped.
    if (offset + 4 > block.size())
        return;
    if (isFloat) {
        std::memcpy(block.data() + offset, &value, 4);
    } else {
        // The cast cuts off the fraction, so 2.7 is stored as 2 and -2.7 as -2.
        const std::int32_t whole = static_cast<std::int32_t>(value);
        std::memcpy(block.data() + offset, &whole, 4);
    }
}

// A member's HLSL shape from its SPIR-V shape: glslang makes HLSL rows SPIR-V columns.
void packMember(const UniformMember& member, const std::vector<float>& values,
                std::vector<std::uint8_t>& block) {
    const unsigned rows = member.columns;
    const unsigned columns = member.vectorSize;
    const unsigned elements = std::max(member.elements, 1u);
    for (unsigned e = 0; e < elements; ++e)
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned c = 0; c < columns; ++c) {
                const std::size_t source = (std::size_t{e} * rows + r) * columns + c;
                // Values run out in order, so nothing later can be filled either; the rest stays
                // at the zeros pack wrote.
                if (source >= values.size())
                    return;
                // For a float2x3 with stride 16, row 1 column 2 is value 5 and lands at 1 * 16 + 8
                // = 24, or at 2 * 16 + 4 = 36 when rowMajor is set.
                const std::size_t within = member.rowMajor ? std::size_t{c} * member.matrixStride + r * 4u
                                                           : std::size_t{r} * member.matrixStride + c * 4u;
                writeScalar(block, member.offset + std::size_t{e} * member.arrayStride + within,
                            values[source], member.isFloat);
            }
}

} // namespace

ParameterStore::ParameterStore(std::vector<ParameterDecl> declarations) {
    for (ParameterDecl& decl : declarations) {
        Parameter parameter;
        if (!isTexture(decl)) {
            // A float4x4 array of two gets 32 zeros; missing defaults stay zero and surplus ones
            // are ignored.
            parameter.values.assign(std::size_t{std::max(decl.elements, 1u)} * decl.rows * decl.columns,
                                    0.0f);
            std::copy_n(decl.defaults.begin(), std::min(decl.defaults.size(), parameter.values.size()),
                        parameter.values.begin());
        }
        parameter.decl = std::move(decl);
        parameters_.push_back(std::move(parameter));
    }
}

ParameterStore::~ParameterStore() {
    for (Parameter& parameter : parameters_)
        if (parameter.texture != nullptr)
            parameter.texture->Release();
}

int ParameterStore::find(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].decl.name == name)
            return static_cast<int>(i);
    return -1;
}

bool ParameterStore::setFloats(int index, const float* values, std::size_t count) {
    Parameter& parameter = parameters_[index];
    if (isTexture(parameter.decl) || values == nullptr)
        return false;
    // Surplus input is ignored, and a short count leaves the remaining values as they were.
    const std::size_t stored = std::min(count, parameter.values.size());
    // Setting equal values keeps the version, which saves an upload.
    if (!std::equal(values, values + stored, parameter.values.begin())) {
        std::copy_n(values, stored, parameter.values.begin());
        ++version_;
    }
    return true;
}

bool ParameterStore::getFloats(int index, float* values, std::size_t count) const {
    const Parameter& parameter = parameters_[index];
    if (isTexture(parameter.decl) || values == nullptr)
        return false;
    std::copy_n(parameter.values.begin(), std::min(count, parameter.values.size()), values);
    return true;
}

bool ParameterStore::setTexture(int index, IDirect3DBaseTexture9* texture) {
    Parameter& parameter = parameters_[index];
    if (!isTexture(parameter.decl))
        return false;
    // Taking the new reference first keeps the texture alive when the same one is set again.
    if (texture != nullptr)
        texture->AddRef();
    if (parameter.texture != nullptr)
        parameter.texture->Release();
    parameter.texture = texture;
    return true;
}

void ParameterStore::pack(const UniformBlockLayout& layout, std::vector<std::uint8_t>& block) const {
    // Members without a matching numeric parameter stay zero.
    block.assign(layout.size, 0);
    for (const UniformMember& member : layout.members) {
        const int index = find(member.name);
        if (index >= 0 && !isTexture(parameters_[index].decl))
            packMember(member, parameters_[index].values, block);
    }
}

} // namespace d3dx9port
