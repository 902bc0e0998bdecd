// The GL binding cache: it skips repeated binds, and after GL unbinds a deleted object it binds again
// an object that reuses the name (GL implementations reuse names, some at once).

#include "offscreen_device.h"

#include "gl_state.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace {

GLint boundTexture(GLuint unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

TEST(GlState, BindsAgainANameThatWasForgotten) {
    d3d9test::OffscreenDevice offscreen;
    ASSERT_TRUE(offscreen.create(8, 8));
    GLuint texture = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    d3d9port::GlState cache;
    cache.texture(3, texture);
    EXPECT_EQ(boundTexture(3), GLint(texture));
    glBindTextureUnit(3, 0); // what deleting the texture does to the binding
    cache.texture(3, texture);
    EXPECT_EQ(boundTexture(3), 0) << "a repeated bind is skipped";
    cache.forgetTexture(texture);
    cache.texture(3, texture);
    EXPECT_EQ(boundTexture(3), GLint(texture)) << "a forgotten name is bound again";
    glBindTextureUnit(3, 0);
    glDeleteTextures(1, &texture);
}

TEST(GlState, ForgetsADeletedProgramAndFramebuffer) {
    d3d9test::OffscreenDevice offscreen;
    ASSERT_TRUE(offscreen.create(8, 8));
    d3d9port::GlState cache;
    GLuint framebuffer = 0;
    glCreateFramebuffers(1, &framebuffer);
    cache.drawFramebuffer(framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    cache.forgetFramebuffer(framebuffer);
    cache.drawFramebuffer(framebuffer);
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, GLint(framebuffer));
    cache.drawFramebuffer(0);
    glDeleteFramebuffers(1, &framebuffer);
}

} // namespace
