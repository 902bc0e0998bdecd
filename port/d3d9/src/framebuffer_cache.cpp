/*
 * Builds GL framebuffer objects from sets of attachments and hands back the same object for the
 * same set. A lookup that misses creates the framebuffer, attaches the textures, checks it and
 * stores it under its key. Dropping an entry tells GlState first, so that its remembered binding
 * does not keep the name of a deleted framebuffer.
 */
#include "framebuffer_cache.h"

#include "diagnostics.h"

namespace d3d9port {

namespace {

void attach(GLuint framebuffer, GLenum point, const Attachment& attachment) {
    // Surface::attachment gives -1 for anything but a cube map; 0 or more picks the one face to
    // attach.
    if (attachment.layer >= 0)
        glNamedFramebufferTextureLayer(framebuffer, point, attachment.texture, attachment.level,
                                       attachment.layer);
    else
        glNamedFramebufferTexture(framebuffer, point, attachment.texture, attachment.level);
}

bool uses(const FramebufferKey& key, GLuint texture) {
    if (key.depth.texture == texture)
        return true;
    for (const Attachment& colour : key.colour)
        if (colour.texture == texture)
            return true;
    return false;
}

} // namespace

GLuint FramebufferCache::get(const FramebufferKey& key) {
    auto found = framebuffers_.find(key);
    if (found != framebuffers_.end())
        return found->second;
    GLuint framebuffer = 0;
    glCreateFramebuffers(1, &framebuffer);
    std::array<GLenum, colourTargetCount> drawBuffers{};
    for (unsigned i = 0; i < colourTargetCount; ++i) {
        const Attachment& colour = key.colour[i];
        drawBuffers[i] = colour.texture != 0 ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        if (colour.texture != 0)
            attach(framebuffer, GL_COLOR_ATTACHMENT0 + i, colour);
    }
    if (key.depth.texture != 0)
        attach(framebuffer, key.depthPoint, key.depth);
    // Output i goes to colour attachment i, with gaps kept: targets in slots 0 and 2 give
    // attachment 0, NONE, attachment 2, NONE.
    glNamedFramebufferDrawBuffers(framebuffer, GLsizei(colourTargetCount), drawBuffers.data());
    glNamedFramebufferReadBuffer(framebuffer, key.colour[0].texture != 0 ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    const GLenum status = glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER);
    // An incomplete framebuffer is reported but still stored, so the next call with this key
    // returns it without a new check.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        reportOnce("incomplete framebuffer, status", status);
    framebuffers_.emplace(key, framebuffer);
    return framebuffer;
}

void FramebufferCache::forgetTexture(GLuint texture, GlState& gl) {
    for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
        if (uses(it->first, texture)) {
            gl.forgetFramebuffer(it->second);
            glDeleteFramebuffers(1, &it->second);
            // erase returns the entry after the removed one, so only the other branch steps the
            // iterator.
            it = framebuffers_.erase(it);
        } else {
            ++it;
        }
    }
}

void FramebufferCache::deleteAll(GlState& gl) {
    for (auto& [key, framebuffer] : framebuffers_) {
        gl.forgetFramebuffer(framebuffer);
        glDeleteFramebuffers(1, &framebuffer);
    }
    framebuffers_.clear();
}

} // namespace d3d9port
