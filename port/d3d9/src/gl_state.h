#pragma once
// The GL state the device sets, remembered so that a call repeating the current value is skipped.
// Everything the device changes in GL goes through here; nothing else touches these bindings.

#include <epoxy/gl.h>

#include <array>

namespace d3d9port {

constexpr unsigned textureUnitCount = 16;
constexpr unsigned colourTargetCount = 4;

struct BlendState {
    bool enabled = false;
    GLenum sourceColour = GL_ONE;
    GLenum destColour = GL_ZERO;
    GLenum sourceAlpha = GL_ONE;
    GLenum destAlpha = GL_ZERO;
    GLenum opColour = GL_FUNC_ADD;
    GLenum opAlpha = GL_FUNC_ADD;
    bool operator==(const BlendState&) const = default;
};

struct StencilFace {
    GLenum func = GL_ALWAYS;
    GLenum fail = GL_KEEP;
    GLenum depthFail = GL_KEEP;
    GLenum pass = GL_KEEP;
    bool operator==(const StencilFace&) const = default;
};

struct StencilState {
    bool enabled = false;
    StencilFace front; // faces Direct3D calls clockwise
    StencilFace back;
    GLint reference = 0;
    GLuint readMask = ~0u;
    GLuint writeMask = ~0u;
    bool operator==(const StencilState&) const = default;
};

struct Rect {
    GLint x = 0;
    GLint y = 0;
    GLsizei width = 0;
    GLsizei height = 0;
    bool operator==(const Rect&) const = default;
};

class GlState {
public:
    void drawFramebuffer(GLuint framebuffer);
    void program(GLuint program);
    void vertexArray(GLuint vertexArray);
    void texture(unsigned unit, GLuint texture);
    void sampler(unsigned unit, GLuint sampler);

    void viewport(const Rect& rect, float minZ, float maxZ);
    void scissor(bool enabled, const Rect& rect);
    void depth(bool test, bool write, GLenum func);
    void cull(bool enabled, GLenum face);
    void polygonMode(GLenum mode);
    void polygonOffset(float slope, float bias);
    void blend(const BlendState& blend);
    void blendColour(GLuint argb);
    void colourMask(unsigned target, unsigned rgbaBits);
    void stencil(const StencilState& stencil);

    // GL unbinds a deleted object from the current context; the cache must agree, or a new object
    // that reuses the name would be taken as already bound.
    void forgetTexture(GLuint texture);
    void forgetFramebuffer(GLuint framebuffer);
    void forgetVertexArray(GLuint vertexArray);
    void forgetProgram(GLuint program);

private:
    GLuint drawFramebuffer_ = 0;
    GLuint program_ = 0;
    GLuint vertexArray_ = 0;
    std::array<GLuint, textureUnitCount> textures_{};
    std::array<GLuint, textureUnitCount> samplers_{};
    Rect viewport_{-1, -1, -1, -1}; // unlike any real rectangle, so the first call sets it
    float minZ_ = 0.0f;
    float maxZ_ = 1.0f;
    bool scissorEnabled_ = false;
    Rect scissor_{-1, -1, -1, -1};
    bool depthTest_ = false;
    bool depthWrite_ = true;
    GLenum depthFunc_ = GL_LESS;
    bool cullEnabled_ = false;
    GLenum cullFace_ = GL_BACK;
    GLenum polygonMode_ = GL_FILL;
    float offsetSlope_ = 0.0f;
    float offsetBias_ = 0.0f;
    BlendState blend_{};
    GLuint blendColour_ = 0;
    std::array<unsigned, colourTargetCount> colourMasks_{0xF, 0xF, 0xF, 0xF};
    StencilState stencil_{};
};

} // namespace d3d9port
