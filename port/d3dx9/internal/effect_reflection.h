#pragma once
// The SPIRV-Cross side of effect creation: one pass's two SPIR-V modules become GLSL 4.50 sources for
// one program, with every interface fixed so that the program meets the device the way Direct3D would:
//   - vertex inputs sit at the attribute location the device gives their (usage, usage index) semantic;
//   - vertex outputs and pixel inputs meet by semantic, whatever order either stage declares them in;
//   - pixel outputs SV_TargetN / COLORN write render target N;
//   - the global parameters live in one uniform block at binding globalBlockBinding;
//   - every (texture, sampler) pair the pass samples becomes one sampler stage, its GL texture unit.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace d3dx9port {

constexpr unsigned globalBlockBinding = 7; // uniform-buffer binding point of an effect's parameters

// One member of the global block, as laid out in GPU memory.
struct UniformMember {
    std::string name;
    unsigned offset = 0;       // bytes from the block start
    unsigned size = 0;         // bytes the member occupies, all elements included
    unsigned elements = 0;     // array length, 0 when not an array
    unsigned arrayStride = 0;  // bytes between elements
    unsigned columns = 1;      // SPIR-V columns: HLSL rows of a matrix (1 for vectors)
    unsigned vectorSize = 1;   // components per SPIR-V column
    unsigned matrixStride = 0; // bytes between SPIR-V columns (or rows, when rowMajor)
    bool rowMajor = false;     // SPIR-V RowMajor decoration
    bool isFloat = true;       // false for int, uint and bool members
};

struct UniformBlockLayout {
    std::vector<UniformMember> members;
    unsigned size = 0; // bytes; 0 when the pass reads no global parameter
};

// A texture unit of the pass; sampler is empty where the shader reads a texture without one (Load).
struct SamplerStage {
    std::string texture;
    std::string sampler;
};

struct PassProgram {
    std::string vertexGlsl;
    std::string pixelGlsl;
    UniformBlockLayout globals;
    std::vector<SamplerStage> stages; // index = stage = texture unit
    unsigned writtenTargets = 0;      // bit n set when the pixel shader writes SV_Target n
};

struct TranslateResult {
    bool ok = false;
    std::string errors;
    PassProgram program;
};

// Gives the attribute location for an HLSL input semantic (name in capitals without its digits, and
// the index), or -1 when the device has none for it.
using AttributeLocation = std::function<int(std::string_view usage, unsigned usageIndex)>;

TranslateResult translatePass(const std::vector<std::uint32_t>& vertexSpirv,
                              const std::vector<std::uint32_t>& pixelSpirv,
                              const AttributeLocation& location);

// Splits "TEXCOORD3" into ("TEXCOORD", 3) and "POSITION" into ("POSITION", 0), in capitals.
struct Semantic {
    std::string name;
    unsigned index = 0;
};
Semantic splitSemantic(std::string_view semantic);

} // namespace d3dx9port
