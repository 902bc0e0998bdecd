#pragma once
// One GL texture with its levels (and cube faces or volume slices), and the CPU copies through which
// Direct3D locks read and write it. Every surface of the port lives in one of these: texture levels,
// cube faces, render targets, depth-stencil surfaces and the back buffer.

#include "device_hold.h"
#include "format.h"

#include <d3d9types.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace d3d9port {

struct TextureShape {
    GLenum target; // GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_3D or GL_TEXTURE_2D_MULTISAMPLE
    UINT width;
    UINT height;
    UINT depth;      // 1 unless a volume
    UINT levels;     // levels held in GL (a full chain for automatic mipmaps)
    GLsizei samples; // for GL_TEXTURE_2D_MULTISAMPLE only
};

// Full mip chain length for the given extent.
UINT fullLevelCount(UINT width, UINT height, UINT depth);

class TextureStorage {
public:
    // Null when GL refuses the texture.
    static std::unique_ptr<TextureStorage> create(Device& device, const FormatInfo& format,
                                                  const TextureShape& shape, bool autoGenerateMips);
    TextureStorage(const TextureStorage&) = delete;
    TextureStorage& operator=(const TextureStorage&) = delete;
    ~TextureStorage();

    GLuint name() const { return name_; }
    const FormatInfo& format() const { return format_; }
    const TextureShape& shape() const { return shape_; }
    UINT faceCount() const { return shape_.target == GL_TEXTURE_CUBE_MAP ? 6 : 1; }
    UINT levelWidth(UINT level) const;
    UINT levelHeight(UINT level) const;
    UINT levelDepth(UINT level) const;
    bool autoGenerateMips() const { return autoGenerate_; }

    // Locks a box of one level of one face (box null = all of it). The bytes hold the current
    // contents unless D3DLOCK_DISCARD is given or nothing was written yet.
    HRESULT lock(UINT face, UINT level, const D3DBOX* box, DWORD flags, void** bits, INT* rowPitch,
                 INT* slicePitch);
    HRESULT unlock(UINT face, UINT level);

    // The GPU wrote a level (rendering, clearing, copying into it).
    void markWritten(UINT face, UINT level);
    // Before sampling: automatic mipmaps follow level 0 if it changed.
    void prepareForSampling();
    void generateMips();

private:
    struct Staging {
        std::vector<std::uint8_t> bytes; // the whole level of one face, rows top first
        D3DBOX box{};                    // the locked part
        DWORD flags = 0;
        bool locked = false;
    };

    TextureStorage(Device& device, const FormatInfo& format, const TextureShape& shape, GLuint name,
                   bool autoGenerateMips);
    Staging& staging(UINT face, UINT level) { return staging_[face * shape_.levels + level]; }
    void readLevel(UINT face, UINT level, Staging& staging);
    void uploadBox(UINT face, UINT level, const Staging& staging);

    DeviceHold device_;
    const FormatInfo& format_;
    TextureShape shape_;
    GLuint name_;
    bool autoGenerate_;
    bool mipsStale_ = false;       // level 0 changed since the lower levels were made
    std::vector<Staging> staging_; // face-major, one per (face, level)
    std::vector<bool> written_;    // same index: the level holds defined contents
};

} // namespace d3d9port
