/*
 * Turns the state assignments of an effect, which are a name and a value as text, into Direct3D 9
 * state numbers and DWORD values. resolveRenderState and resolveSamplerState look the name up in a
 * table without regard to case; the row gives the state and a ValueKind, and parseValue uses that
 * kind to choose how the text is read. Resolved values are appended to the caller's list, while a
 * name or value that does not fit gives false and a message with the line number. The tables are
 * constant and no call keeps state, so calls may come in any order.
 */
#include "effect_states.h"

#include <bit>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <strings.h>

namespace d3dx9port {

namespace {

bool same(std::string_view a, std::string_view b) {
    // The sizes are compared first because a view need not end in a null: strncasecmp is then
    // bounded by a length both have, and "Less" cannot match the start of "LessEqual".
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

struct NamedValue {
    const char* name; // the effect name; the D3D name is the prefix plus the same words
    DWORD value;
};

// How a state's value is written.
enum class ValueKind {
    Bool,
    ZBuffer,
    Blend,
    BlendOp,
    Cull,
    Fill,
    Shade,
    Compare,
    StencilOp,
    Address,
    Filter,
    ColourMask,
    Whole,
    Float
};

constexpr NamedValue blendNames[] = {
    {"Zero", D3DBLEND_ZERO},
    {"One", D3DBLEND_ONE},
    {"SrcColor", D3DBLEND_SRCCOLOR},
    {"InvSrcColor", D3DBLEND_INVSRCCOLOR},
    {"SrcAlpha", D3DBLEND_SRCALPHA},
    {"InvSrcAlpha", D3DBLEND_INVSRCALPHA},
    {"DestAlpha", D3DBLEND_DESTALPHA},
    {"InvDestAlpha", D3DBLEND_INVDESTALPHA},
    {"DestColor", D3DBLEND_DESTCOLOR},
    {"InvDestColor", D3DBLEND_INVDESTCOLOR},
    {"SrcAlphaSat", D3DBLEND_SRCALPHASAT},
    {"BothSrcAlpha", D3DBLEND_BOTHSRCALPHA},
    {"BothInvSrcAlpha", D3DBLEND_BOTHINVSRCALPHA},
    {"BlendFactor", D3DBLEND_BLENDFACTOR},
    {"InvBlendFactor", D3DBLEND_INVBLENDFACTOR},
};
constexpr NamedValue blendOpNames[] = {
    {"Add", D3DBLENDOP_ADD}, {"Subtract", D3DBLENDOP_SUBTRACT}, {"RevSubtract", D3DBLENDOP_REVSUBTRACT},
    {"Min", D3DBLENDOP_MIN}, {"Max", D3DBLENDOP_MAX},
};
constexpr NamedValue cullNames[] = {{"None", D3DCULL_NONE}, {"CW", D3DCULL_CW}, {"CCW", D3DCULL_CCW}};
constexpr NamedValue fillNames[] = {
    {"Point", D3DFILL_POINT}, {"Wireframe", D3DFILL_WIREFRAME}, {"Solid", D3DFILL_SOLID}};
constexpr NamedValue shadeNames[] = {
    {"Flat", D3DSHADE_FLAT}, {"Gouraud", D3DSHADE_GOURAUD}, {"Phong", D3DSHADE_PHONG}};
constexpr NamedValue compareNames[] = {
    {"Never", D3DCMP_NEVER},
    {"Less", D3DCMP_LESS},
    {"Equal", D3DCMP_EQUAL},
    {"LessEqual", D3DCMP_LESSEQUAL},
    {"Greater", D3DCMP_GREATER},
    {"NotEqual", D3DCMP_NOTEQUAL},
    {"GreaterEqual", D3DCMP_GREATEREQUAL},
    {"Always", D3DCMP_ALWAYS},
};
constexpr NamedValue stencilOpNames[] = {
    {"Keep", D3DSTENCILOP_KEEP},       {"Zero", D3DSTENCILOP_ZERO},       {"Replace", D3DSTENCILOP_REPLACE},
    {"IncrSat", D3DSTENCILOP_INCRSAT}, {"DecrSat", D3DSTENCILOP_DECRSAT}, {"Invert", D3DSTENCILOP_INVERT},
    {"Incr", D3DSTENCILOP_INCR},       {"Decr", D3DSTENCILOP_DECR},
};
constexpr NamedValue addressNames[] = {
    {"Wrap", D3DTADDRESS_WRAP},     {"Mirror", D3DTADDRESS_MIRROR},         {"Clamp", D3DTADDRESS_CLAMP},
    {"Border", D3DTADDRESS_BORDER}, {"MirrorOnce", D3DTADDRESS_MIRRORONCE},
};
constexpr NamedValue filterNames[] = {
    {"None", D3DTEXF_NONE},
    {"Point", D3DTEXF_POINT},
    {"Linear", D3DTEXF_LINEAR},
    {"Anisotropic", D3DTEXF_ANISOTROPIC},
};
constexpr NamedValue zbufferNames[] = {{"UseW", D3DZB_USEW}};
constexpr NamedValue colourNames[] = {
    {"Red", D3DCOLORWRITEENABLE_RED},
    {"Green", D3DCOLORWRITEENABLE_GREEN},
    {"Blue", D3DCOLORWRITEENABLE_BLUE},
    {"Alpha", D3DCOLORWRITEENABLE_ALPHA},
};

// Returns the table for a kind and sets prefix to the Direct3D prefix of its names. A new kind
// with names needs a case here, or its values would be accepted only as numbers.
std::span<const NamedValue> namesOf(ValueKind kind, const char*& prefix) {
    switch (kind) {
    case ValueKind::Blend:
        prefix = "D3DBLEND_";
        return blendNames;
    case ValueKind::BlendOp:
        prefix = "D3DBLENDOP_";
        return blendOpNames;
    case ValueKind::Cull:
        prefix = "D3DCULL_";
        return cullNames;
    case ValueKind::Fill:
        prefix = "D3DFILL_";
        return fillNames;
    case ValueKind::Shade:
        prefix = "D3DSHADE_";
        return shadeNames;
    case ValueKind::Compare:
        prefix = "D3DCMP_";
        return compareNames;
    case ValueKind::StencilOp:
        prefix = "D3DSTENCILOP_";
        return stencilOpNames;
    case ValueKind::Address:
        prefix = "D3DTADDRESS_";
        return addressNames;
    case ValueKind::Filter:
        prefix = "D3DTEXF_";
        return filterNames;
    case ValueKind::ZBuffer:
        prefix = "D3DZB_";
        return zbufferNames;
    case ValueKind::ColourMask:
        prefix = "D3DCOLORWRITEENABLE_";
        return colourNames;
    case ValueKind::Bool:
    case ValueKind::Whole:
    case ValueKind::Float:
        break;
    }
    // The kinds without names get an empty table, so a lookup in them goes straight on to the
    // numeric reading.
    prefix = "";
    return {};
}

std::optional<DWORD> wholeValue(std::string_view text) {
    DWORD value = 0;
    // from_chars does not accept the 0x itself, so it is skipped: "0x0F" is read as "0F" in base
    // 16 and gives 15. A bare "0x" is too short to count as hexadecimal, is read as decimal and
    // fails at the x.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, hex ? 16 : 10);
    // The whole text must be consumed, so "12abc" is refused although 12 was read. A number too
    // large for a DWORD sets ec and is refused too.
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    return value;
}

std::optional<DWORD> namedValue(ValueKind kind, std::string_view word) {
    const char* prefix = "";
    for (const NamedValue& named : namesOf(kind, prefix)) {
        const std::string_view p(prefix);
        // Both spellings are accepted in any case. "SrcAlpha" matches directly;
        // "D3DBLEND_SRCALPHA" has its nine prefix characters compared and cut off, and the
        // remaining "SRCALPHA" is matched. The size test comes first so that a word no longer than
        // the prefix is not cut.
        if (same(word, named.name) || (word.size() > p.size() && same(word.substr(0, p.size()), p) &&
                                       same(word.substr(p.size()), named.name)))
            return named.value;
    }
    // A word that is no name may still be the number itself. It is not checked against the table's
    // values.
    return wholeValue(word);
}

std::optional<DWORD> boolValue(std::string_view word) {
    if (same(word, "true"))
        return 1u;
    if (same(word, "false"))
        return 0u;
    // Numbers pass through as they are, so "1" gives the same value as "true".
    return wholeValue(word);
}

std::optional<DWORD> floatValue(std::string_view text) {
    // strtof needs a null at the end, which a view does not promise. The copy also lets the suffix
    // be dropped.
    std::string copy(text);
    if (!copy.empty() && (copy.back() == 'f' || copy.back() == 'F'))
        copy.pop_back();
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    // The test for empty text is needed because strtof then stops where it began, which is also
    // the end, and the second test alone would accept it. Text left over after the number is
    // refused.
    if (copy.empty() || end != copy.c_str() + copy.size())
        return std::nullopt;
    // Direct3D 9 takes float states as the bits of the float in a DWORD, not as a converted
    // number: "1.0f" becomes 0x3F800000, not 1.
    return std::bit_cast<DWORD>(value);
}

// "RED | GREEN", "0", "0x0F": the words ORed together.
std::optional<DWORD> maskValue(std::string_view text) {
    DWORD mask = 0;
    while (!text.empty()) {
        // Each round takes the text up to the next bar. "RED | GREEN" yields "RED" with bit 1,
        // then "GREEN" with bit 2, and the mask is 3. Without a bar, find gives npos, substr takes
        // all that is left and the loop ends after this word.
        const std::size_t bar = text.find('|');
        std::string_view word = text.substr(0, bar);
        while (!word.empty() && word.front() == ' ')
            word.remove_prefix(1);
        while (!word.empty() && word.back() == ' ')
            word.remove_suffix(1);
        // One unknown word fails the whole mask, so no partly read mask is returned. A number is
        // accepted as a word as well.
        const std::optional<DWORD> bits = namedValue(ValueKind::ColourMask, word);
        if (!bits)
            return std::nullopt;
        mask |= *bits;
        text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
    }
    return mask;
}

std::optional<DWORD> parseValue(ValueKind kind, std::string_view text) {
    switch (kind) {
    case ValueKind::Bool:
        return boolValue(text);
    case ValueKind::ZBuffer: {
        const std::optional<DWORD> flag = boolValue(text);
        // This tests whether a value was read, not whether it is nonzero, so "false" returns 0
        // here. Only text that is neither a boolean nor a number goes on to the name table, where
        // UseW is found.
        return flag ? flag : namedValue(kind, text);
    }
    case ValueKind::ColourMask:
        return maskValue(text);
    case ValueKind::Whole:
        return wholeValue(text);
    case ValueKind::Float:
        return floatValue(text);
    default:
        // The remaining kinds are plain enumerations, each with its own name table.
        return namedValue(kind, text);
    }
}

struct RenderStateName {
    const char* name;
    D3DRENDERSTATETYPE state;
    ValueKind kind;
};

// Each row ties an effect name to its state and to the way its value is written. The kind must
// suit the state: DepthBias is a Float because the device expects float bits, while BlendFactor is
// a packed colour read as a whole number. A name without a row is reported as unknown.
constexpr RenderStateName renderStates[] = {
    {"ZEnable", D3DRS_ZENABLE, ValueKind::ZBuffer},
    {"ZWriteEnable", D3DRS_ZWRITEENABLE, ValueKind::Bool},
    {"ZFunc", D3DRS_ZFUNC, ValueKind::Compare},
    {"CullMode", D3DRS_CULLMODE, ValueKind::Cull},
    {"FillMode", D3DRS_FILLMODE, ValueKind::Fill},
    {"ShadeMode", D3DRS_SHADEMODE, ValueKind::Shade},
    {"AlphaBlendEnable", D3DRS_ALPHABLENDENABLE, ValueKind::Bool},
    {"SrcBlend", D3DRS_SRCBLEND, ValueKind::Blend},
    {"DestBlend", D3DRS_DESTBLEND, ValueKind::Blend},
    {"BlendOp", D3DRS_BLENDOP, ValueKind::BlendOp},
    {"SeparateAlphaBlendEnable", D3DRS_SEPARATEALPHABLENDENABLE, ValueKind::Bool},
    {"SrcBlendAlpha", D3DRS_SRCBLENDALPHA, ValueKind::Blend},
    {"DestBlendAlpha", D3DRS_DESTBLENDALPHA, ValueKind::Blend},
    {"BlendOpAlpha", D3DRS_BLENDOPALPHA, ValueKind::BlendOp},
    {"BlendFactor", D3DRS_BLENDFACTOR, ValueKind::Whole},
    {"AlphaTestEnable", D3DRS_ALPHATESTENABLE, ValueKind::Bool},
    {"AlphaRef", D3DRS_ALPHAREF, ValueKind::Whole},
    {"AlphaFunc", D3DRS_ALPHAFUNC, ValueKind::Compare},
    {"ColorWriteEnable", D3DRS_COLORWRITEENABLE, ValueKind::ColourMask},
    {"ColorWriteEnable1", D3DRS_COLORWRITEENABLE1, ValueKind::ColourMask},
    {"ColorWriteEnable2", D3DRS_COLORWRITEENABLE2, ValueKind::ColourMask},
    {"ColorWriteEnable3", D3DRS_COLORWRITEENABLE3, ValueKind::ColourMask},
    {"StencilEnable", D3DRS_STENCILENABLE, ValueKind::Bool},
    {"StencilFail", D3DRS_STENCILFAIL, ValueKind::StencilOp},
    {"StencilZFail", D3DRS_STENCILZFAIL, ValueKind::StencilOp},
    {"StencilPass", D3DRS_STENCILPASS, ValueKind::StencilOp},
    {"StencilFunc", D3DRS_STENCILFUNC, ValueKind::Compare},
    {"StencilRef", D3DRS_STENCILREF, ValueKind::Whole},
    {"StencilMask", D3DRS_STENCILMASK, ValueKind::Whole},
    {"StencilWriteMask", D3DRS_STENCILWRITEMASK, ValueKind::Whole},
    {"TwoSidedStencilMode", D3DRS_TWOSIDEDSTENCILMODE, ValueKind::Bool},
    {"CCW_StencilFail", D3DRS_CCW_STENCILFAIL, ValueKind::StencilOp},
    {"CCW_StencilZFail", D3DRS_CCW_STENCILZFAIL, ValueKind::StencilOp},
    {"CCW_StencilPass", D3DRS_CCW_STENCILPASS, ValueKind::StencilOp},
    {"CCW_StencilFunc", D3DRS_CCW_STENCILFUNC, ValueKind::Compare},
    {"ScissorTestEnable", D3DRS_SCISSORTESTENABLE, ValueKind::Bool},
    {"DepthBias", D3DRS_DEPTHBIAS, ValueKind::Float},
    {"SlopeScaleDepthBias", D3DRS_SLOPESCALEDEPTHBIAS, ValueKind::Float},
    {"MultiSampleAntialias", D3DRS_MULTISAMPLEANTIALIAS, ValueKind::Bool},
    {"SRGBWriteEnable", D3DRS_SRGBWRITEENABLE, ValueKind::Bool},
    {"DitherEnable", D3DRS_DITHERENABLE, ValueKind::Bool},
    {"Lighting", D3DRS_LIGHTING, ValueKind::Bool},
    {"FogEnable", D3DRS_FOGENABLE, ValueKind::Bool},
};

// Maps the index in ColorWriteEnable[n] to its state. A table is needed because the number of the
// first state does not run on into the other three.
constexpr D3DRENDERSTATETYPE colourWriteStates[] = {D3DRS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE1,
                                                    D3DRS_COLORWRITEENABLE2, D3DRS_COLORWRITEENABLE3};

struct SamplerStateName {
    const char* name;
    D3DSAMPLERSTATETYPE state;
    ValueKind kind;
};

// The same layout as the render state table. The combined name "Filter" has no row, since it sets
// three states and is handled before this table is searched.
constexpr SamplerStateName samplerStates[] = {
    {"MinFilter", D3DSAMP_MINFILTER, ValueKind::Filter},
    {"MagFilter", D3DSAMP_MAGFILTER, ValueKind::Filter},
    {"MipFilter", D3DSAMP_MIPFILTER, ValueKind::Filter},
    {"AddressU", D3DSAMP_ADDRESSU, ValueKind::Address},
    {"AddressV", D3DSAMP_ADDRESSV, ValueKind::Address},
    {"AddressW", D3DSAMP_ADDRESSW, ValueKind::Address},
    {"MaxAnisotropy", D3DSAMP_MAXANISOTROPY, ValueKind::Whole},
    {"MipLODBias", D3DSAMP_MIPMAPLODBIAS, ValueKind::Float},
    {"MaxMipLevel", D3DSAMP_MAXMIPLEVEL, ValueKind::Whole},
    {"BorderColor", D3DSAMP_BORDERCOLOR, ValueKind::Whole},
    {"SRGBTexture", D3DSAMP_SRGBTEXTURE, ValueKind::Bool},
};

// The combined filter names: minification, magnification and mip filters in one word.
struct CombinedFilter {
    const char* name;
    D3DTEXTUREFILTERTYPE min, mag, mip;
};

// Names are compared whole, so the order of the rows does not matter. ANISOTROPIC uses a linear
// mip filter because Direct3D 9 has no anisotropic filtering between mip levels.
constexpr CombinedFilter combinedFilters[] = {
    {"MIN_MAG_MIP_POINT", D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT},
    {"MIN_MAG_POINT_MIP_LINEAR", D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_LINEAR},
    {"MIN_POINT_MAG_LINEAR_MIP_POINT", D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_POINT},
    {"MIN_POINT_MAG_MIP_LINEAR", D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_LINEAR},
    {"MIN_LINEAR_MAG_MIP_POINT", D3DTEXF_LINEAR, D3DTEXF_POINT, D3DTEXF_POINT},
    {"MIN_LINEAR_MAG_POINT_MIP_LINEAR", D3DTEXF_LINEAR, D3DTEXF_POINT, D3DTEXF_LINEAR},
    {"MIN_MAG_LINEAR_MIP_POINT", D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT},
    {"MIN_MAG_MIP_LINEAR", D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR},
    {"ANISOTROPIC", D3DTEXF_ANISOTROPIC, D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR},
};

std::string badValue(const StateAssignment& a) {
    return "line " + std::to_string(a.line) + ": '" + a.value + "' is not a value of state '" + a.name + "'";
}

std::string unknownState(const StateAssignment& a) {
    return "line " + std::to_string(a.line) + ": unknown state '" + a.name + "'";
}

} // namespace

bool resolveRenderState(const StateAssignment& assignment, std::vector<RenderStateValue>& out,
                        std::string& error) {
    for (const RenderStateName& entry : renderStates) {
        if (!same(assignment.name, entry.name))
            continue;
        D3DRENDERSTATETYPE state = entry.state;
        // Index 0 means the same as no index. ColorWriteEnable[2] becomes D3DRS_COLORWRITEENABLE2;
        // an index on another state, or one above 3, is an error, which also keeps the array
        // access below in range.
        if (assignment.index > 0) {
            if (entry.state != D3DRS_COLORWRITEENABLE || assignment.index > 3) {
                error = unknownState(assignment) + "[" + std::to_string(assignment.index) + "]";
                return false;
            }
            state = colourWriteStates[assignment.index];
        }
        const std::optional<DWORD> value = parseValue(entry.kind, assignment.value);
        if (!value) {
            error = badValue(assignment);
            return false;
        }
        // Reached only with a parsed value, so a failed assignment leaves out unchanged.
        out.push_back({state, *value});
        return true;
    }
    error = unknownState(assignment);
    return false;
}

bool resolveSamplerState(const StateAssignment& assignment, std::vector<SamplerStateValue>& out,
                         std::string& error) {
    // One assignment sets three states here: MIN_MAG_LINEAR_MIP_POINT appends linear, linear and
    // point. Only the combined names are accepted, so a single word such as "Linear" is a bad
    // value for Filter, though it is valid for MinFilter.
    if (same(assignment.name, "Filter")) {
        for (const CombinedFilter& filter : combinedFilters)
            if (same(assignment.value, filter.name)) {
                out.push_back({D3DSAMP_MINFILTER, filter.min});
                out.push_back({D3DSAMP_MAGFILTER, filter.mag});
                out.push_back({D3DSAMP_MIPFILTER, filter.mip});
                return true;
            }
        error = badValue(assignment);
        return false;
    }
    // Direct3D 9 has no sampler states for these names, so they are accepted and nothing is
    // appended. Their values are not checked, and the caller cannot tell from the result that they
    // were skipped.
    if (same(assignment.name, "MinLOD") || same(assignment.name, "MaxLOD") ||
        same(assignment.name, "ComparisonFunc"))
        return true;
    for (const SamplerStateName& entry : samplerStates) {
        if (!same(assignment.name, entry.name))
            continue;
        const std::optional<DWORD> value = parseValue(entry.kind, assignment.value);
        if (!value) {
            error = badValue(assignment);
            return false;
        }
        // Values are appended without a search for duplicates, so a state assigned twice appears
        // twice, in the order of the calls.
        out.push_back({entry.state, *value});
        return true;
    }
    error = unknownState(assignment);
    return false;
}

} // namespace d3dx9port
