/*
 * Supplies the starting render states, sorts each state into a dirty group and turns state values
 * into GL enums. Two constant tables drive the first two: groupRows is spread at compile time into
 * an array indexed by state, so finding a group is one lookup, and defaultRows is written over a
 * zeroed array. The mapping functions are separate switches that share nothing; a value they do
 * not know is reported and replaced by a fixed fallback, so the result is a usable GL enum in
 * every case.
 */
#include "render_states.h"

#include "diagnostics.h"

namespace d3d9port {

namespace {

// Pairs a render state with the DirtyGroup bit that a change to it should raise.
struct GroupRow {
    D3DRENDERSTATETYPE state;
    unsigned group;
};

// A state that is given an effect on GL needs a row here; without one its group is 0 and a change
// to it marks nothing for the draw flush.
constexpr GroupRow groupRows[] = {
    {D3DRS_ZENABLE, dirtyDepth},
    {D3DRS_ZWRITEENABLE, dirtyDepth},
    {D3DRS_ZFUNC, dirtyDepth},
    {D3DRS_FILLMODE, dirtyRaster},
    {D3DRS_CULLMODE, dirtyRaster},
    {D3DRS_DEPTHBIAS, dirtyRaster},
    {D3DRS_SLOPESCALEDEPTHBIAS, dirtyRaster},
    {D3DRS_ALPHABLENDENABLE, dirtyBlend},
    {D3DRS_SRCBLEND, dirtyBlend},
    {D3DRS_DESTBLEND, dirtyBlend},
    {D3DRS_BLENDOP, dirtyBlend},
    {D3DRS_SEPARATEALPHABLENDENABLE, dirtyBlend},
    {D3DRS_SRCBLENDALPHA, dirtyBlend},
    {D3DRS_DESTBLENDALPHA, dirtyBlend},
    {D3DRS_BLENDOPALPHA, dirtyBlend},
    {D3DRS_BLENDFACTOR, dirtyBlend},
    {D3DRS_COLORWRITEENABLE, dirtyColourMask},
    {D3DRS_COLORWRITEENABLE1, dirtyColourMask},
    {D3DRS_COLORWRITEENABLE2, dirtyColourMask},
    {D3DRS_COLORWRITEENABLE3, dirtyColourMask},
    {D3DRS_SCISSORTESTENABLE, dirtyScissor},
    {D3DRS_STENCILENABLE, dirtyStencil},
    {D3DRS_STENCILFAIL, dirtyStencil},
    {D3DRS_STENCILZFAIL, dirtyStencil},
    {D3DRS_STENCILPASS, dirtyStencil},
    {D3DRS_STENCILFUNC, dirtyStencil},
    {D3DRS_STENCILREF, dirtyStencil},
    {D3DRS_STENCILMASK, dirtyStencil},
    {D3DRS_STENCILWRITEMASK, dirtyStencil},
    {D3DRS_TWOSIDEDSTENCILMODE, dirtyStencil},
    {D3DRS_CCW_STENCILFAIL, dirtyStencil},
    {D3DRS_CCW_STENCILZFAIL, dirtyStencil},
    {D3DRS_CCW_STENCILPASS, dirtyStencil},
    {D3DRS_CCW_STENCILFUNC, dirtyStencil},
};

// Spreads the rows into an array indexed by state number, with 0 where no row exists. Since
// groupTable is constexpr, a row whose state lies beyond the array stops the build instead of
// writing past the end. If a state had two rows, the later one would win.
struct GroupTable {
    std::array<unsigned, D3DRS_COUNT_PORT> groups{};
    constexpr GroupTable() {
        for (const GroupRow& row : groupRows)
            groups[row.state] = row.group;
    }
};

constexpr GroupTable groupTable;

// The value is the raw DWORD kept in the state array, so float defaults pass through floatBits:
// 1.0f is held as 0x3F800000.
struct DefaultRow {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

constexpr DWORD allBits = 0xFFFFFFFF;
// The four flags make 0xF, the same as the starting colour masks in GlState.
constexpr DWORD colourAll = D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE |
                            D3DCOLORWRITEENABLE_ALPHA;

// The states whose initial value is not 0.
constexpr DefaultRow defaultRows[] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_LASTPIXEL, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_FOGEND, floatBits(1.0f)},
    {D3DRS_FOGDENSITY, floatBits(1.0f)},
    {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILMASK, allBits},
    {D3DRS_STENCILWRITEMASK, allBits},
    {D3DRS_TEXTUREFACTOR, allBits},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_LIGHTING, TRUE},
    {D3DRS_COLORVERTEX, TRUE},
    {D3DRS_LOCALVIEWER, TRUE},
    {D3DRS_POINTSIZE, floatBits(1.0f)},
    {D3DRS_POINTSIZE_MIN, floatBits(1.0f)},
    {D3DRS_POINTSIZE_MAX, floatBits(64.0f)},
    {D3DRS_MULTISAMPLEANTIALIAS, TRUE},
    {D3DRS_MULTISAMPLEMASK, allBits},
    {D3DRS_COLORWRITEENABLE, colourAll},
    {D3DRS_COLORWRITEENABLE1, colourAll},
    {D3DRS_COLORWRITEENABLE2, colourAll},
    {D3DRS_COLORWRITEENABLE3, colourAll},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_BLENDFACTOR, allBits},
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};

} // namespace

RenderStates defaultRenderStates(bool autoDepthStencil) {
    // The braces zero the array, which gives the states without a row their initial 0.
    RenderStates states{};
    for (const DefaultRow& row : defaultRows)
        states[row.state] = row.value;
    // The one default that depends on the device, so it is set here and has no row in the table.
    states[D3DRS_ZENABLE] = autoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    return states;
}

unsigned renderStateGroup(DWORD state) {
    // The state number may be any DWORD; one past the end of the table gives 0 instead of a read
    // outside the array.
    return state < D3DRS_COUNT_PORT ? groupTable.groups[state] : 0;
}

// D3DCMPFUNC values start at 1, so a compare state left at 0 would end in the default branch; the
// compare states therefore have rows in defaultRows.
GLenum compareFunction(DWORD d3dCompare) {
    switch (d3dCompare) {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    case D3DCMP_ALWAYS:
        return GL_ALWAYS;
    default:
        reportOnce("unknown D3DCMPFUNC, using ALWAYS", d3dCompare);
        return GL_ALWAYS;
    }
}

// One mapping serves both colour and alpha factors: in the alpha equation GL uses the alpha
// component of a colour factor, so GL_SRC_COLOR acts there as source alpha.
GLenum blendFactor(DWORD d3dBlend) {
    switch (d3dBlend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    // In both APIs this is min(source alpha, 1 - destination alpha) for colour and 1 for alpha:
    // alphas of 0.75 and 0.5 give 0.5.
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    // The constant is the colour that GlState::blendColour sets.
    case D3DBLEND_BLENDFACTOR:
        return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        reportOnce("unknown D3DBLEND, using ONE", d3dBlend);
        return GL_ONE;
    }
}

GLenum blendOperation(DWORD d3dBlendOp) {
    switch (d3dBlendOp) {
    case D3DBLENDOP_ADD:
        return GL_FUNC_ADD;
    // Both APIs take source minus destination here and destination minus source for REVSUBTRACT:
    // with weighted inputs 0.75 and 0.25 this gives 0.5, the other -0.5, which a normalised target
    // clamps to 0.
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    // GL ignores the blend factors for MIN and MAX and compares the plain source and destination
    // values.
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        reportOnce("unknown D3DBLENDOP, using ADD", d3dBlendOp);
        return GL_FUNC_ADD;
    }
}

GLenum stencilOperation(DWORD d3dStencilOp) {
    switch (d3dStencilOp) {
    case D3DSTENCILOP_KEEP:
        return GL_KEEP;
    case D3DSTENCILOP_ZERO:
        return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
        return GL_REPLACE;
    // The names cross over. Direct3D's INCRSAT stops at the maximum, which GL calls plain INCR,
    // while Direct3D's INCR wraps, which GL calls INCR_WRAP. With 8 stencil bits, 255 stays 255
    // here and becomes 0 under D3DSTENCILOP_INCR; the two decrements differ in the same way at 0.
    case D3DSTENCILOP_INCRSAT:
        return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
        return GL_DECR;
    case D3DSTENCILOP_INVERT:
        return GL_INVERT;
    case D3DSTENCILOP_INCR:
        return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        reportOnce("unknown D3DSTENCILOP, using KEEP", d3dStencilOp);
        return GL_KEEP;
    }
}

// The result suits GlState::polygonMode. GL applies that mode to polygons only, so point and line
// primitives look the same in each mode.
GLenum fillMode(DWORD d3dFill) {
    switch (d3dFill) {
    case D3DFILL_POINT:
        return GL_POINT;
    case D3DFILL_WIREFRAME:
        return GL_LINE;
    case D3DFILL_SOLID:
        return GL_FILL;
    default:
        reportOnce("unknown D3DFILLMODE, using SOLID", d3dFill);
        return GL_FILL;
    }
}

} // namespace d3d9port
