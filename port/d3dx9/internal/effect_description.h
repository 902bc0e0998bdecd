#pragma once
// The structure of an effect file as the parser reads it, before anything is compiled: its global
// parameters, stateful samplers, techniques and passes. Values of states are kept as written; the
// effect's state tables give them meaning when the effect is created.

#include <string>
#include <vector>

namespace d3dx9port {

enum class ParameterKind {
    Float,       // float, floatN, floatRxC and arrays of them
    Int,         // int, intN
    Bool,        // bool
    Texture2D,   // Texture2D
    Texture3D,   // Texture3D
    TextureCube, // TextureCube
};

struct ParameterDecl {
    std::string name;
    ParameterKind kind = ParameterKind::Float;
    unsigned rows = 1;           // 4 for float4x4, 1 for vectors and scalars
    unsigned columns = 1;        // components per row
    unsigned elements = 0;       // array length; 0 when not an array
    std::vector<float> defaults; // initial values as written, in declaration order; may be empty
};

// One `Name = value;` or `Name[index] = value;` line of a pass or sampler block.
struct StateAssignment {
    std::string name;   // as written, e.g. "AlphaBlendEnable"
    unsigned index = 0; // the bracketed index, e.g. ColorWriteEnable[1]
    std::string value;  // the value's tokens joined by single spaces, e.g. "RED | GREEN"
    unsigned line = 0;  // source line, for messages
};

// `SamplerState name { states };`; the texture it samples comes from the code (tex.Sample(name, …)).
struct SamplerDecl {
    std::string name;
    std::vector<StateAssignment> states;
};

// `compile vs_3_0 entry()`; an empty entry means no shader (`VertexShader = NULL;`).
struct ShaderBinding {
    std::string profile;
    std::string entry;
    unsigned line = 0;
};

struct PassDecl {
    std::string name;
    ShaderBinding vertexShader;
    ShaderBinding pixelShader;
    std::vector<StateAssignment> states; // render states, in the order written
};

struct TechniqueDecl {
    std::string name;
    std::vector<PassDecl> passes;
};

struct EffectDescription {
    std::vector<ParameterDecl> parameters;
    std::vector<SamplerDecl> samplers;
    std::vector<TechniqueDecl> techniques;
    std::string shaderSource; // the text with every effect-only construct blanked out, lines kept
};

} // namespace d3dx9port
