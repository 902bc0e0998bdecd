/*
 * Passes state on to GL only where it differs from the member that mirrors it. Apart from the
 * depth range and the polygon offset, the setters compare and store through update; blend and
 * stencil compare the whole struct first, then resend just the GL calls whose inputs changed. The
 * forget methods put a mirrored name back to 0 when its object goes away. This works only while
 * the members' starting values match the context and no other code changes the same state.
 */
#include "gl_state.h"

namespace d3d9port {

namespace {

// Stores the new value and reports whether it differs from the old one.
template <class T>
bool update(T& cached, const T& value) {
    if (cached == value)
        return false;
    cached = value;
    return true;
}

void setEnabled(GLenum capability, bool enabled) {
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

// Turns one byte of a 0xAARRGGBB colour into 0 to 1: for 0x80FF0000, shift 16 gives 0xFF and so
// 1.0, shift 24 gives 0x80 and so about 0.502.
float channel(GLuint argb, int shift) {
    return float((argb >> shift) & 0xFF) / 255.0f;
}

} // namespace

void GlState::drawFramebuffer(GLuint framebuffer) {
    if (update(drawFramebuffer_, framebuffer))
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
}

void GlState::program(GLuint program) {
    if (update(program_, program))
        glUseProgram(program);
}

void GlState::vertexArray(GLuint vertexArray) {
    if (update(vertexArray_, vertexArray))
        glBindVertexArray(vertexArray);
}

void GlState::texture(unsigned unit, GLuint texture) {
    if (update(textures_[unit], texture))
        glBindTextureUnit(unit, texture);
}

void GlState::sampler(unsigned unit, GLuint sampler) {
    if (update(samplers_[unit], sampler))
        glBindSampler(unit, sampler);
}

void GlState::viewport(const Rect& rect, float minZ, float maxZ) {
    if (update(viewport_, rect))
        glViewport(rect.x, rect.y, rect.width, rect.height);
    // The members start at GL's own range of 0 to 1, so a first call with those values sends
    // nothing, unlike the rectangle above.
    if (minZ_ != minZ || maxZ_ != maxZ) {
        minZ_ = minZ;
        maxZ_ = maxZ;
        glDepthRangef(minZ, maxZ);
    }
}

void GlState::scissor(bool enabled, const Rect& rect) {
    if (update(scissorEnabled_, enabled))
        setEnabled(GL_SCISSOR_TEST, enabled);
    // While the test is off the rectangle is neither sent nor stored, so the member stays equal to
    // what GL holds and a new rectangle goes out once the test is on.
    if (enabled && update(scissor_, rect))
        glScissor(rect.x, rect.y, rect.width, rect.height);
}

void GlState::depth(bool test, bool write, GLenum func) {
    if (update(depthTest_, test))
        setEnabled(GL_DEPTH_TEST, test);
    // In GL the depth mask also limits depth clears, and with the depth test off draws write no
    // depth whatever the mask says.
    if (update(depthWrite_, write))
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    if (update(depthFunc_, func))
        glDepthFunc(func);
}

void GlState::cull(bool enabled, GLenum face) {
    if (update(cullEnabled_, enabled))
        setEnabled(GL_CULL_FACE, enabled);
    // As with the scissor rectangle, the face is stored only when it is also sent.
    if (enabled && update(cullFace_, face))
        glCullFace(face);
}

void GlState::polygonMode(GLenum mode) {
    if (update(polygonMode_, mode))
        glPolygonMode(GL_FRONT_AND_BACK, mode);
}

void GlState::polygonOffset(float slope, float bias) {
    if (offsetSlope_ == slope && offsetBias_ == bias)
        return;
    // Offset counts as on when either value is nonzero. From (0, 0) to (1, 0) the three enables go
    // on and the values are sent; from (1, 0) to (2, 0) only the values are sent; back at (0, 0)
    // the enables go off and GL keeps its last values.
    const bool wasOn = offsetSlope_ != 0.0f || offsetBias_ != 0.0f;
    const bool on = slope != 0.0f || bias != 0.0f;
    offsetSlope_ = slope;
    offsetBias_ = bias;
    if (wasOn != on) {
        setEnabled(GL_POLYGON_OFFSET_FILL, on);
        setEnabled(GL_POLYGON_OFFSET_LINE, on);
        setEnabled(GL_POLYGON_OFFSET_POINT, on);
    }
    if (on)
        glPolygonOffset(slope, bias);
}

void GlState::blend(const BlendState& blend) {
    // Copied before update overwrites the member, because the tests below need the old values to
    // choose the GL calls.
    const BlendState old = blend_;
    if (!update(blend_, blend))
        return;
    if (old.enabled != blend.enabled)
        setEnabled(GL_BLEND, blend.enabled);
    // Factors and equations are sent even while blending is off, so GL already has them when it is
    // enabled later.
    if (old.sourceColour != blend.sourceColour || old.destColour != blend.destColour ||
        old.sourceAlpha != blend.sourceAlpha || old.destAlpha != blend.destAlpha)
        glBlendFuncSeparate(blend.sourceColour, blend.destColour, blend.sourceAlpha, blend.destAlpha);
    if (old.opColour != blend.opColour || old.opAlpha != blend.opAlpha)
        glBlendEquationSeparate(blend.opColour, blend.opAlpha);
}

void GlState::blendColour(GLuint argb) {
    if (update(blendColour_, argb))
        glBlendColor(channel(argb, 16), channel(argb, 8), channel(argb, 0), channel(argb, 24));
}

void GlState::colourMask(unsigned target, unsigned rgbaBits) {
    // Bits 0 to 3 are red, green, blue and alpha, the order of the D3DCOLORWRITEENABLE flags; 0x7
    // leaves alpha unwritten in this one target.
    if (update(colourMasks_[target], rgbaBits))
        glColorMaski(target, (rgbaBits & 1) != 0, (rgbaBits & 2) != 0, (rgbaBits & 4) != 0,
                     (rgbaBits & 8) != 0);
}

void GlState::stencil(const StencilState& stencil) {
    const StencilState old = stencil_;
    if (!update(stencil_, stencil))
        return;
    if (old.enabled != stencil.enabled)
        setEnabled(GL_STENCIL_TEST, stencil.enabled);
    // GL takes function, reference and read mask in one call per face, so a new reference resends
    // both faces even when their functions stay the same.
    if (old.front.func != stencil.front.func || old.reference != stencil.reference ||
        old.readMask != stencil.readMask)
        glStencilFuncSeparate(GL_FRONT, stencil.front.func, stencil.reference, stencil.readMask);
    if (old.back.func != stencil.back.func || old.reference != stencil.reference ||
        old.readMask != stencil.readMask)
        glStencilFuncSeparate(GL_BACK, stencil.back.func, stencil.reference, stencil.readMask);
    if (!(old.front == stencil.front))
        glStencilOpSeparate(GL_FRONT, stencil.front.fail, stencil.front.depthFail, stencil.front.pass);
    if (!(old.back == stencil.back))
        glStencilOpSeparate(GL_BACK, stencil.back.fail, stencil.back.depthFail, stencil.back.pass);
    if (old.writeMask != stencil.writeMask)
        glStencilMask(stencil.writeMask);
}

void GlState::forgetTexture(GLuint texture) {
    // One texture can be bound to several units, so the loop does not stop at the first match.
    for (GLuint& bound : textures_)
        if (bound == texture)
            bound = 0;
}

void GlState::forgetFramebuffer(GLuint framebuffer) {
    if (drawFramebuffer_ == framebuffer)
        drawFramebuffer_ = 0;
}

void GlState::forgetVertexArray(GLuint vertexArray) {
    if (vertexArray_ == vertexArray)
        vertexArray_ = 0;
}

void GlState::forgetProgram(GLuint program) {
    if (program_ == program) {
        // GL does not unbind a current program on deletion; it only marks it and keeps it until it
        // is no longer in use. So this method unbinds it itself, where the other forget methods
        // only correct the member.
        glUseProgram(0);
        program_ = 0;
    }
}

} // namespace d3d9port
