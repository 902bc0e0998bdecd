// The draw flush: sets the GL state of every dirty group, then draws.

#include "buffers.h"
#include "device.h"
#include "diagnostics.h"
#include "textures.h"

#include <bit>

namespace d3d9port {

namespace {

// Turns a Direct3D draw call into a GL draw. The draw methods check their arguments, then flush
// pushes the dirty state groups through gl_, binds textures and vertex input, and says whether the
// draw can go ahead. The dirty bits are the only link between setters and this code: a setter that
// changes a value without marking its group leaves GL on the old one. A draw that flush refuses
// still returns D3D_OK to the program.
constexpr UINT frequencyCountMask = 0x3FFFFFFF;

struct Primitive {
    GLenum mode;
    UINT vertices;
};

// GL mode and vertex (or index) count of a Direct3D primitive run; mode 0 for an unknown type.
Primitive primitive(D3DPRIMITIVETYPE type, UINT count) {
    switch (type) {
    case D3DPT_POINTLIST:
        return {GL_POINTS, count};
    case D3DPT_LINELIST:
        return {GL_LINES, count * 2};
    case D3DPT_LINESTRIP:
        // A strip shares vertices between neighbours: 4 lines need 5 vertices, and 4 triangles
        // below need 6. A count of zero would still give a nonzero vertex count here, so the draw
        // methods reject it themselves.
        return {GL_LINE_STRIP, count + 1};
    case D3DPT_TRIANGLELIST:
        return {GL_TRIANGLES, count * 3};
    case D3DPT_TRIANGLESTRIP:
        return {GL_TRIANGLE_STRIP, count + 2};
    case D3DPT_TRIANGLEFAN:
        return {GL_TRIANGLE_FAN, count + 2};
    default:
        return {0, 0};
    }
}

// The BOTH* values choose both factors from the source state alone; this gives the source half and
// destFactor the other.
GLenum sourceFactor(DWORD d3dBlend) {
    if (d3dBlend == D3DBLEND_BOTHSRCALPHA)
        return GL_SRC_ALPHA;
    if (d3dBlend == D3DBLEND_BOTHINVSRCALPHA)
        return GL_ONE_MINUS_SRC_ALPHA;
    return blendFactor(d3dBlend);
}

// With a BOTH* source factor Direct3D overrides the destination factor.
GLenum destFactor(DWORD d3dSourceBlend, DWORD d3dDestBlend) {
    if (d3dSourceBlend == D3DBLEND_BOTHSRCALPHA)
        return GL_ONE_MINUS_SRC_ALPHA;
    if (d3dSourceBlend == D3DBLEND_BOTHINVSRCALPHA)
        return GL_SRC_ALPHA;
    return blendFactor(d3dDestBlend);
}

StencilFace stencilFace(DWORD func, DWORD fail, DWORD depthFail, DWORD pass) {
    return {compareFunction(func), stencilOperation(fail), stencilOperation(depthFail),
            stencilOperation(pass)};
}

} // namespace

void Device::flushViewportAndScissor() {
    if ((dirty_ & dirtyViewport) != 0)
        gl_.viewport(
            {GLint(viewport_.X), GLint(viewport_.Y), GLsizei(viewport_.Width), GLsizei(viewport_.Height)},
            viewport_.MinZ, viewport_.MaxZ);
    if ((dirty_ & dirtyScissor) != 0) {
        const RECT& r = scissorRect_;
        // RECT edges are exclusive on the right and bottom, so left 10 and right 50 give a width
        // of 40.
        gl_.scissor(renderStates_[D3DRS_SCISSORTESTENABLE] != FALSE,
                    {r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
}

void Device::flushDepthAndRaster() {
    const RenderStates& rs = renderStates_;
    if ((dirty_ & dirtyDepth) != 0) {
        const bool test = rs[D3DRS_ZENABLE] != D3DZB_FALSE;
        // GL writes no depth while the depth test is off, so the write flag is passed as true only
        // together with the test.
        gl_.depth(test, test && rs[D3DRS_ZWRITEENABLE] != FALSE, compareFunction(rs[D3DRS_ZFUNC]));
    }
    if ((dirty_ & dirtyRaster) != 0) {
        // GL's front faces are Direct3D's clockwise ones (see the winding set at creation).
        const DWORD cull = rs[D3DRS_CULLMODE];
        // D3DCULL_CW removes clockwise faces, which are GL's front ones, and D3DCULL_CCW removes
        // the back ones. With culling off the face passed is GL_BACK and has no effect.
        gl_.cull(cull == D3DCULL_CW || cull == D3DCULL_CCW, cull == D3DCULL_CW ? GL_FRONT : GL_BACK);
        gl_.polygonMode(fillMode(rs[D3DRS_FILLMODE]));
        constexpr float depthUnitsPerOne = 16777216.0f; // a 24-bit depth buffer's steps
        // Both biases are floats stored as DWORD bits. Direct3D's depth bias is an absolute depth
        // while GL counts depth steps, so 1/1048576 becomes 16 units. The slope factor needs no
        // scaling.
        gl_.polygonOffset(asFloat(rs[D3DRS_SLOPESCALEDEPTHBIAS]),
                          asFloat(rs[D3DRS_DEPTHBIAS]) * depthUnitsPerOne);
    }
    if ((dirty_ & dirtyColourMask) != 0) {
        // The four write-mask states are not consecutive in the enum, so the target index goes
        // through a table instead of being added to the first.
        constexpr D3DRENDERSTATETYPE masks[colourTargetCount] = {
            D3DRS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE1, D3DRS_COLORWRITEENABLE2,
            D3DRS_COLORWRITEENABLE3};
        for (unsigned i = 0; i < colourTargetCount; ++i)
            gl_.colourMask(i, rs[masks[i]] & 0xF);
    }
}

void Device::flushBlend() {
    const RenderStates& rs = renderStates_;
    BlendState blend;
    blend.enabled = rs[D3DRS_ALPHABLENDENABLE] != FALSE;
    blend.sourceColour = sourceFactor(rs[D3DRS_SRCBLEND]);
    // The source state is passed too, because a BOTH* value there decides this factor: with
    // D3DBLEND_BOTHINVSRCALPHA the result is GL_SRC_ALPHA whatever D3DRS_DESTBLEND holds.
    blend.destColour = destFactor(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND]);
    blend.opColour = blendOperation(rs[D3DRS_BLENDOP]);
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE] != FALSE) {
        blend.sourceAlpha = sourceFactor(rs[D3DRS_SRCBLENDALPHA]);
        blend.destAlpha = destFactor(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA]);
        blend.opAlpha = blendOperation(rs[D3DRS_BLENDOPALPHA]);
    } else {
        blend.sourceAlpha = blend.sourceColour;
        blend.destAlpha = blend.destColour;
        blend.opAlpha = blend.opColour;
    }
    gl_.blend(blend);
    gl_.blendColour(rs[D3DRS_BLENDFACTOR]);
}

void Device::flushStencil() {
    const RenderStates& rs = renderStates_;
    StencilState stencil;
    stencil.enabled = rs[D3DRS_STENCILENABLE] != FALSE;
    stencil.front = stencilFace(rs[D3DRS_STENCILFUNC], rs[D3DRS_STENCILFAIL], rs[D3DRS_STENCILZFAIL],
                                rs[D3DRS_STENCILPASS]);
    // The main stencil states serve the clockwise faces, GL's front, and the CCW states the back.
    // Without two-sided mode both faces act alike. Reference and masks are shared by the two faces
    // in either mode.
    stencil.back = rs[D3DRS_TWOSIDEDSTENCILMODE] != FALSE
                       ? stencilFace(rs[D3DRS_CCW_STENCILFUNC], rs[D3DRS_CCW_STENCILFAIL],
                                     rs[D3DRS_CCW_STENCILZFAIL], rs[D3DRS_CCW_STENCILPASS])
                       : stencil.front;
    stencil.reference = GLint(rs[D3DRS_STENCILREF]);
    stencil.readMask = rs[D3DRS_STENCILMASK];
    stencil.writeMask = rs[D3DRS_STENCILWRITEMASK];
    gl_.stencil(stencil);
}

void Device::flushTextures() {
    // Visits the set bits from the lowest up: samplers &= samplers - 1 drops the bit just handled,
    // so 0b1010 gives stage 1, then 3. The mask is needed because dirtySamplers_ starts with all
    // 32 bits set.
    for (unsigned samplers = dirtySamplers_ & 0xFFFF; samplers != 0; samplers &= samplers - 1) {
        const unsigned stage = unsigned(std::countr_zero(samplers));
        applySamplerStates(samplers_[stage], samplerStates_[stage], limits_.maxAnisotropy);
    }
    dirtySamplers_ = 0;
    for (unsigned stage = 0; stage < textureUnitCount; ++stage) {
        TextureHolder* texture = textureHolders_[stage];
        // Runs for each bound texture on every flush, dirty or not, since a texture can be written
        // while it stays bound. Only the binding below depends on the dirty bit.
        if (texture != nullptr)
            texture->storage().prepareForSampling();
        if ((dirtyTextures_ & (1u << stage)) != 0)
            gl_.texture(stage, texture != nullptr ? texture->storage().name() : 0);
    }
    dirtyTextures_ = 0;
}

UINT Device::instanceCount() const {
    // Stream 0 alone sets the instance count. D3DSTREAMSOURCE_INDEXEDDATA with a count of 100
    // draws 100 instances; a count of zero, or a setting without the flag, draws one.
    const UINT setting = streams_[0].frequency;
    return (setting & D3DSTREAMSOURCE_INDEXEDDATA) != 0 ? std::max(1u, setting & frequencyCountMask) : 1;
}

bool Device::flushVertexInput(bool instancing) {
    VertexDeclaration& declaration = *declaration_;
    // Only streams the declaration reads are checked and bound, so an unused stream may stay
    // empty.
    for (unsigned used = declaration.usedStreams(); used != 0; used &= used - 1) {
        const unsigned stream = unsigned(std::countr_zero(used));
        const StreamSource& source = streams_[stream];
        if (source.buffer == nullptr) {
            reportOnce("draw skipped: no vertex buffer on stream", stream);
            return false;
        }
        const bool perInstance = instancing && (source.frequency & D3DSTREAMSOURCE_INSTANCEDATA) != 0;
        // Divisor 0 advances the stream per vertex, and n advances it once every n instances.
        // Non-indexed draws pass instancing as false, so their streams always advance per vertex.
        const GLuint divisor = perInstance ? std::max(1u, source.frequency & frequencyCountMask) : 0;
        declaration.bindStream(stream, {source.buffer->storage().serial(), source.buffer->storage().name(),
                                        GLintptr(source.offset), GLsizei(source.stride), divisor});
    }
    if (indices_ != nullptr)
        declaration.bindIndices(indices_->storage().serial(), indices_->storage().name());
    return true;
}

// Returns true only when GL is ready for the draw. The checks at the top leave before any dirty
// bit is cleared, so the pending changes wait for a later draw.
bool Device::flush(bool instancing) {
    if (program_ == 0)
        return false;
    if (declaration_ == nullptr) {
        reportOnce("draw skipped: no vertex declaration (flexible vertex formats are not drawn), FVF", fvf_);
        return false;
    }
    if (renderStates_[D3DRS_ALPHATESTENABLE] != FALSE)
        reportOnce("alpha test is not applied by the device; D3DRS_ALPHAFUNC",
                   renderStates_[D3DRS_ALPHAFUNC]);
    if ((dirty_ & dirtyFramebuffer) != 0)
        framebuffer_ = currentFramebuffer();
    gl_.drawFramebuffer(framebuffer_);
    flushViewportAndScissor();
    flushDepthAndRaster();
    if ((dirty_ & dirtyBlend) != 0)
        flushBlend();
    if ((dirty_ & dirtyStencil) != 0)
        flushStencil();
    // Must be read before dirty_ is cleared. A switch between indexed and non-indexed draws counts
    // as a change too, because the stream divisors depend on it.
    const bool inputChanged = (dirty_ & dirtyVertexInput) != 0 || instancing != lastInstancing_;
    dirty_ = 0;
    flushTextures();
    gl_.vertexArray(declaration_->vertexArray());
    if (inputChanged && !flushVertexInput(instancing)) {
        // The bit was cleared with the others above; setting it again makes the next draw retry
        // the bindings once the missing buffer is there.
        dirty_ |= dirtyVertexInput;
        return false;
    }
    lastInstancing_ = instancing;
    gl_.program(program_);
    markTargetsWritten();
    profileTargets();
    if (profiler_.active())
        profiler_.countDraw();
    return true;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    const Primitive run = primitive(type, primitiveCount);
    // Argument errors are reported before the skip test, so a bad call fails the same way while
    // drawing is skipped.
    if (run.mode == 0 || primitiveCount == 0)
        return D3DERR_INVALIDCALL;
    if (drawingSkipped_)
        return D3D_OK;
    if (flush(false))
        glDrawArrays(run.mode, GLint(startVertex), GLsizei(run.vertices));
    return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT, UINT, UINT startIndex,
                                     UINT primitiveCount) {
    const Primitive run = primitive(type, primitiveCount);
    if (run.mode == 0 || primitiveCount == 0 || indices_ == nullptr)
        return D3DERR_INVALIDCALL;
    if (drawingSkipped_)
        return D3D_OK;
    if (flush(true)) {
        // GL takes the index position as a byte offset in a pointer: startIndex 6 with 2-byte
        // indices gives 12. Widening before the multiplication keeps a large offset from wrapping
        // at 32 bits on a 64-bit build.
        const auto offset = reinterpret_cast<const void*>(std::uintptr_t(startIndex) * indices_->indexSize());
        // One call serves plain and instanced draws, as instanceCount gives 1 without instancing.
        // GL adds baseVertexIndex to each index it fetches, so a negative base is allowed.
        glDrawElementsInstancedBaseVertex(run.mode, GLsizei(run.vertices), indices_->indexType(), offset,
                                          GLsizei(instanceCount()), baseVertexIndex);
    }
    return D3D_OK;
}

} // namespace d3d9port
