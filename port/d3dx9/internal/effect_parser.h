#pragma once
// Reads the effect structure out of preprocessed effect text.
//
// Accepted at the top level (anything else is left for the shader compiler as it stands):
//   [uniform|shared|extern] <type> name [ '[' N ']' ] [: SEMANTIC] [<annotations>] [= initialiser] ;
//       type: float, float2..4, float4x4 (any floatRxC), int, int2..4, bool, Texture2D (also
//       Texture2D<float4>), Texture3D, TextureCube; several declarators may share one type.
//       Semantics, annotations and initialisers are removed from the shader text; the initialiser's
//       numbers become the parameter's default value.
//   SamplerState name [= sampler_state] { State = value; ... } ;
//       Shaders sample with tex.Sample(name, uv), SampleLevel, SampleGrad, SampleBias; tex.Load needs
//       no sampler. The D3D9 forms (sampler2D … = sampler_state { Texture = <t>; }, tex2D) are refused
//       with UnsupportedSampler: glslang translates them to invalid SPIR-V.
//   technique|technique9|technique10|technique11 [Name] [<annotations>] {
//       pass [Name] [<annotations>] {
//           VertexShader = compile <profile> entry();   (or NULL)
//           PixelShader = compile <profile> entry();
//           State = value;   State[index] = value;
//       } ...
//   }
//   string name = "...";  (removed; not a parameter)
// `static` and `const` globals, functions, structs and cbuffers are shader code and stay untouched.

#include "effect_description.h"

#include <string>
#include <string_view>

namespace d3dx9port {

enum class ParseOutcome {
    Ok,
    UnterminatedComment, // /* without */
    UnterminatedString,  // " without its closing "
    BadCharacter,        // a byte that starts no token
    UnbalancedBrackets,  // ( [ { closed by the wrong bracket, or never
    UnclosedAnnotation,  // < without >
    ExpectedName,        // a declaration, technique or pass whose name is missing or not an identifier
    ExpectedBlock,       // technique or pass without its { }
    BadArraySize,        // [N] with N not a whole number from 1 to 65536
    BadAssignment,       // a state line that is not `Name [index] = value ;`
    BadShader,           // a shader value that is not `compile profile entry()` or NULL
    ShaderArguments,     // compile profile entry(arguments): uniform arguments are not supported
    UnsupportedSampler,  // sampler, sampler1D/2D/3D/CUBE declarations (the D3D9 sampler syntax)
};

struct ParseResult {
    ParseOutcome outcome = ParseOutcome::Ok;
    unsigned line = 0;        // where the fault is
    std::string message;      // "line N: what", empty when Ok
    EffectDescription effect; // complete only when Ok
};

ParseResult parseEffect(std::string_view preprocessedSource);

const char* parseOutcomeName(ParseOutcome outcome);

} // namespace d3dx9port
