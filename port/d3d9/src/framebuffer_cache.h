#pragma once
// GL framebuffers, one per distinct set of attachments, made on first use and kept until one of
// their textures goes away.

#include "gl_state.h"
#include "surface.h"

#include <array>
#include <map>

namespace d3d9port {

struct FramebufferKey {
    std::array<Attachment, colourTargetCount> colour{}; // texture 0 = no target in that slot
    Attachment depth{};
    GLenum depthPoint = GL_DEPTH_STENCIL_ATTACHMENT;
    bool operator<(const FramebufferKey& other) const {
        if (colour != other.colour)
            return colour < other.colour;
        if (!(depth == other.depth))
            return depth < other.depth;
        return depthPoint < other.depthPoint;
    }
};

class FramebufferCache {
public:
    FramebufferCache() = default;
    FramebufferCache(const FramebufferCache&) = delete;
    FramebufferCache& operator=(const FramebufferCache&) = delete;

    GLuint get(const FramebufferKey& key);
    void forgetTexture(GLuint texture, GlState& gl);
    void deleteAll(GlState& gl);

private:
    std::map<FramebufferKey, GLuint> framebuffers_;
};

} // namespace d3d9port
