/*
 * Allocates one immutable GL texture and lets callers read and write its levels through temporary
 * CPU copies. A lock sizes a staging buffer for the whole level, fills it from GL when the level
 * holds contents worth keeping, and returns a pointer to the box's first texel. The matching
 * unlock uploads the result and drops the buffer. The written flags, indexed like the staging
 * slots, decide whether a lock reads back, and a change to level 0 can mark the lower levels stale
 * until the next sampling.
 */
#include "texture_storage.h"

#include "device.h"

#include <algorithm>

namespace d3d9port {

namespace {

// Halves once per level, rounding down, and stops at 1: an extent of 5 gives 5, 2, 1, 1. Without
// the floor of 1, the short side of a non-square texture would reach 0 before the long side does.
UINT levelExtent(UINT extent, UINT level) {
    return std::max(1u, extent >> level);
}

// Right, Bottom and Back are exclusive, so they may equal the extent. Empty and inverted boxes
// fail, which keeps the unsigned subtractions in uploadBox from wrapping.
bool boxFits(const D3DBOX& box, UINT width, UINT height, UINT depth) {
    return box.Left < box.Right && box.Top < box.Bottom && box.Front < box.Back && box.Right <= width &&
           box.Bottom <= height && box.Back <= depth;
}

} // namespace

// Counts the halvings of the largest extent down to 1, plus level 0: 256 × 64 × 1 gives 9 levels.
// An extent of 0 still gives 1.
UINT fullLevelCount(UINT width, UINT height, UINT depth) {
    UINT largest = std::max({width, height, depth});
    UINT levels = 1;
    while (largest > 1) {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

std::unique_ptr<TextureStorage> TextureStorage::create(Device& device, const FormatInfo& format,
                                                       const TextureShape& shape, bool autoGenerateMips) {
    GLuint name = 0;
    glCreateTextures(shape.target, 1, &name);
    const GLsizei w = GLsizei(shape.width), h = GLsizei(shape.height);
    switch (shape.target) {
    case GL_TEXTURE_3D:
        glTextureStorage3D(name, GLsizei(shape.levels), format.internalFormat, w, h, GLsizei(shape.depth));
        break;
    case GL_TEXTURE_2D_MULTISAMPLE:
        glTextureStorage2DMultisample(name, shape.samples, format.internalFormat, w, h, GL_TRUE);
        break;
    default:
        glTextureStorage2D(name, GLsizei(shape.levels), format.internalFormat, w, h);
        break;
    }
    GLint immutable = 0;
    // GL reports a refused allocation only through its error state, but the immutable flag is set
    // solely by a successful storage call, so reading it tells success from failure without
    // touching that state.
    glGetTextureParameteriv(name, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
    if (immutable == 0) {
        glDeleteTextures(1, &name);
        return nullptr;
    }
    if (shape.target != GL_TEXTURE_2D_MULTISAMPLE && format.kind != FormatKind::Depth)
        glTextureParameteriv(name, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
    return std::unique_ptr<TextureStorage>(new TextureStorage(device, format, shape, name, autoGenerateMips));
}

// The two vectors are sized through faceCount(), which reads shape_, so shape_ must stay declared
// before them in the class.
TextureStorage::TextureStorage(Device& device, const FormatInfo& format, const TextureShape& shape,
                               GLuint name, bool autoGenerateMips)
    : device_(device), format_(format), shape_(shape), name_(name), autoGenerate_(autoGenerateMips),
      staging_(faceCount() * shape.levels), written_(faceCount() * shape.levels, false) {}

TextureStorage::~TextureStorage() {
    // The device drops the name before GL does, because GL may give a deleted name to the next
    // texture created.
    device_->forgetTexture(name_);
    glDeleteTextures(1, &name_);
}

UINT TextureStorage::levelWidth(UINT level) const {
    return levelExtent(shape_.width, level);
}
UINT TextureStorage::levelHeight(UINT level) const {
    return levelExtent(shape_.height, level);
}
// Only a volume shrinks in depth; for the other targets the depth is 1 at each level.
UINT TextureStorage::levelDepth(UINT level) const {
    return shape_.target == GL_TEXTURE_3D ? levelExtent(shape_.depth, level) : 1;
}

HRESULT TextureStorage::lock(UINT face, UINT level, const D3DBOX* box, DWORD flags, void** bits,
                             INT* pitchOut, INT* slicePitchOut) {
    // Multisampled and depth storage cannot be locked at all.
    if (bits == nullptr || face >= faceCount() || level >= shape_.levels ||
        shape_.target == GL_TEXTURE_2D_MULTISAMPLE || format_.kind == FormatKind::Depth)
        return D3DERR_INVALIDCALL;
    const UINT width = levelWidth(level), height = levelHeight(level), depth = levelDepth(level);
    const D3DBOX whole{0, 0, width, height, 0, depth};
    const D3DBOX& locked = box != nullptr ? *box : whole;
    Staging& stage = staging(face, level);
    // Each (face, level) has its own slot, so different levels may be locked at once but one level
    // only once. The checks come before any change to the slot, so a refused second lock leaves
    // the first intact.
    if (stage.locked || !boxFits(locked, width, height, depth))
        return D3DERR_INVALIDCALL;
    const bool compressed = format_.kind == FormatKind::Compressed;
    // The OR merges the low bits of both values, so one test demands that each is a multiple of 4,
    // the block size: Left 8 with Top 6 gives 14, remainder 2, and is refused.
    if (compressed && ((locked.Left | locked.Top) % 4 != 0))
        return D3DERR_INVALIDCALL;
    const UINT pitch = rowPitch(format_, width), rows = rowCount(format_, height);
    // The buffer covers the whole level even for a small box, so the pitch stays that of the full
    // row.
    stage.bytes.resize(std::size_t(pitch) * rows * depth);
    if (written_[face * shape_.levels + level] && (flags & D3DLOCK_DISCARD) == 0)
        readLevel(face, level, stage);
    stage.box = locked;
    stage.flags = flags;
    stage.locked = true;
    // Compressed offsets count blocks instead of texels: with 8-byte blocks, Left 8 and Top 4 give
    // row 1 and column 16, so the pointer lies one pitch plus 16 bytes into the slice.
    const std::size_t row = compressed ? locked.Top / 4 : locked.Top;
    const std::size_t column = compressed ? (locked.Left / 4) * format_.bytesPerUnit
                                          : std::size_t(locked.Left) * format_.bytesPerUnit;
    *bits = stage.bytes.data() + std::size_t(locked.Front) * pitch * rows + row * pitch + column;
    if (pitchOut != nullptr)
        *pitchOut = INT(pitch);
    if (slicePitchOut != nullptr)
        *slicePitchOut = INT(pitch * rows);
    return D3D_OK;
}

HRESULT TextureStorage::unlock(UINT face, UINT level) {
    if (face >= faceCount() || level >= shape_.levels)
        return D3DERR_INVALIDCALL;
    Staging& stage = staging(face, level);
    if (!stage.locked)
        return D3DERR_INVALIDCALL;
    stage.locked = false;
    // After a read-only lock nothing is uploaded, so whatever the caller changed in the bytes is
    // lost and the level is not marked as written.
    if ((stage.flags & D3DLOCK_READONLY) == 0) {
        uploadBox(face, level, stage);
        markWritten(face, level);
    }
    // Locks are rare (start-up): the copy is not kept, the GL texture is the one truth.
    stage.bytes = {};
    return D3D_OK;
}

// Expects stage.bytes to be sized for the whole level already, as its size is the limit given to
// GL.
void TextureStorage::readLevel(UINT face, UINT level, Staging& stage) {
    const GLsizei w = GLsizei(levelWidth(level)), h = GLsizei(levelHeight(level)),
                  d = GLsizei(levelDepth(level));
    // These GL calls address a cube face as a z offset, with a depth of 1.
    const GLint layer = shape_.target == GL_TEXTURE_CUBE_MAP ? GLint(face) : 0;
    if (format_.kind == FormatKind::Compressed)
        glGetCompressedTextureSubImage(name_, GLint(level), 0, 0, layer, w, h, d, GLsizei(stage.bytes.size()),
                                       stage.bytes.data());
    else
        glGetTextureSubImage(name_, GLint(level), 0, 0, layer, w, h, d, format_.clientFormat,
                             format_.clientType, GLsizei(stage.bytes.size()), stage.bytes.data());
}

void TextureStorage::uploadBox(UINT face, UINT level, const Staging& stage) {
    const UINT width = levelWidth(level), height = levelHeight(level);
    const GLint lvl = GLint(level);
    const bool cube = shape_.target == GL_TEXTURE_CUBE_MAP;
    if (format_.kind == FormatKind::Compressed) {
        // Blocks cannot be addressed by row length: the whole level goes up.
        const GLsizei size = GLsizei(stage.bytes.size());
        if (cube)
            glCompressedTextureSubImage3D(name_, lvl, 0, 0, GLint(face), GLsizei(width), GLsizei(height), 1,
                                          format_.internalFormat, size, stage.bytes.data());
        else
            glCompressedTextureSubImage2D(name_, lvl, 0, 0, GLsizei(width), GLsizei(height),
                                          format_.internalFormat, size, stage.bytes.data());
        return;
    }
    const D3DBOX& b = stage.box;
    const std::size_t pitch = rowPitch(format_, width);
    // This is the address lock handed out for the same box, so GL starts reading where the caller
    // started writing.
    const std::uint8_t* start = stage.bytes.data() + std::size_t(b.Front) * pitch * height +
                                std::size_t(b.Top) * pitch + std::size_t(b.Left) * format_.bytesPerUnit;
    // The box's rows lie a full level width apart in the buffer. Without the row length, a box 16
    // texels wide in a level of 256 would be read as if its rows were packed 16 apart; the image
    // height does the same for slices.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(width));
    glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, GLint(height));
    const GLsizei w = GLsizei(b.Right - b.Left), h = GLsizei(b.Bottom - b.Top), d = GLsizei(b.Back - b.Front);
    if (shape_.target == GL_TEXTURE_3D)
        glTextureSubImage3D(name_, lvl, GLint(b.Left), GLint(b.Top), GLint(b.Front), w, h, d,
                            format_.clientFormat, format_.clientType, start);
    else if (cube)
        glTextureSubImage3D(name_, lvl, GLint(b.Left), GLint(b.Top), GLint(face), w, h, 1,
                            format_.clientFormat, format_.clientType, start);
    else
        glTextureSubImage2D(name_, lvl, GLint(b.Left), GLint(b.Top), w, h, format_.clientFormat,
                            format_.clientType, start);
    // Unpack settings belong to the context, not the texture, so they go back to 0 (tightly
    // packed) for later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, 0);
}

void TextureStorage::markWritten(UINT face, UINT level) {
    written_[face * shape_.levels + level] = true;
    // Only level 0 feeds the chain, so writes to lower levels leave the flag alone. Any face of a
    // cube raises it.
    if (level == 0 && autoGenerate_)
        mipsStale_ = true;
}

// Puts off the work until the texture is used, so several writes to level 0 cost one generation.
void TextureStorage::prepareForSampling() {
    if (mipsStale_)
        generateMips();
}

void TextureStorage::generateMips() {
    // Cleared before the early return, so storage that cannot have mipmaps made is not tried again
    // at each sampling.
    mipsStale_ = false;
    if (shape_.levels < 2 || format_.kind != FormatKind::Colour)
        return;
    glGenerateTextureMipmap(name_);
    // The lower levels now hold real contents, so a later lock must read them back.
    std::fill(written_.begin(), written_.end(), true);
}

} // namespace d3d9port
