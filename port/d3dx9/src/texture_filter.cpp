/*
 * Fills the lower mip levels of a texture on the CPU by averaging blocks of texels. For each face,
 * filterTextureLevels locks a level and the one below it through LevelLock, which hides the
 * differences between 2D, cube and volume textures behind a LevelView. texelLayout then decides
 * whether the format can be handled, and boxFilter reads and writes single channels through the
 * two views. Each level is the source of the next, so they have to be filled from the largest
 * down.
 */
#include "texture_filter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace d3dx9port {

namespace {

// One locked level.
struct LevelView {
    std::uint8_t* bits = nullptr;
    std::size_t rowPitch = 0;
    std::size_t slicePitch = 0;
    UINT width = 1, height = 1, depth = 1;
};

struct TexelLayout {
    unsigned channels; // bytes per texel for byte formats, 1 for R32F
    bool isFloat;
};

// Also serves as the check for supported formats: on false, layout is left untouched and mustn't
// be used. The three four-byte formats share one layout because each byte is averaged on its own,
// whatever channel it holds.
bool texelLayout(D3DFORMAT format, TexelLayout& layout) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
        layout = {4, false};
        return true;
    case D3DFMT_L8:
        layout = {1, false};
        return true;
    case D3DFMT_R32F:
        layout = {1, true};
        return true;
    default:
        return false;
    }
}

// Byte channels come back as 0 to 255, not scaled to 0 to 1; writeChannel expects the same range.
float readChannel(const LevelView& v, UINT x, UINT y, UINT z, unsigned c, const TexelLayout& t) {
    const std::uint8_t* row = v.bits + z * v.slicePitch + y * v.rowPitch;
    if (t.isFloat) {
        float value = 0;
        // memcpy reads the float without assuming that the locked bytes are aligned or typed as
        // float.
        std::memcpy(&value, row + x * 4u, 4);
        return value;
    }
    return row[x * t.channels + c];
}

// Adding 0.5 before the truncating cast rounds to the nearest byte: a mean of 126.75 becomes
// 127.25 and is stored as 127. The clamp keeps 255 from becoming 255.5. Floats are stored
// unrounded.
void writeChannel(LevelView& v, UINT x, UINT y, UINT z, unsigned c, const TexelLayout& t, float value) {
    std::uint8_t* row = v.bits + z * v.slicePitch + y * v.rowPitch;
    if (t.isFloat)
        std::memcpy(row + x * 4u, &value, 4);
    else
        row[x * t.channels + c] = static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

// Each destination texel is the mean of the 2 × 2 (× 2) source texels it covers; a side of 1 in the
// source counts once.
void boxFilter(const LevelView& src, LevelView& dst, const TexelLayout& t) {
    for (UINT z = 0; z < dst.depth; ++z)
        for (UINT y = 0; y < dst.height; ++y)
            for (UINT x = 0; x < dst.width; ++x)
                for (unsigned c = 0; c < t.channels; ++c) {
                    float sum = 0;
                    unsigned count = 0;
                    for (UINT dz = 0; dz < 2; ++dz)
                        for (UINT dy = 0; dy < 2; ++dy)
                            for (UINT dx = 0; dx < 2; ++dx) {
                                const UINT sx = 2 * x + dx, sy = 2 * y + dy, sz = 2 * z + dz;
                                // Samples outside the source are skipped and not counted. From a 4
                                // × 1 source each texel is the mean of two samples, not four. A
                                // 5-wide source has a 2-wide level below it, whose texels read
                                // columns 0 to 1 and 2 to 3, so column 4 isn't used.
                                if (sx < src.width && sy < src.height && sz < src.depth) {
                                    sum += readChannel(src, sx, sy, sz, c, t);
                                    ++count;
                                }
                            }
                    // With no sample inside the source, the divisor of 1 gives 0 instead of
                    // dividing by zero.
                    writeChannel(dst, x, y, z, c, t, sum / static_cast<float>(std::max(count, 1u)));
                }
}

// Locks and unlocks one level of one face, whatever the texture's kind.
class LevelLock {
public:
    // Failure isn't thrown: locked() stays false and must be checked before view() or format() is
    // used. The defaults of view_ and format_ are set before this body runs, so the lock functions
    // can fill them in.
    LevelLock(IDirect3DBaseTexture9* texture, UINT face, UINT level, DWORD flags)
        : texture_(texture), face_(face), level_(level) {
        switch (texture->GetType()) {
        case D3DRTYPE_TEXTURE:
            locked_ = lockFlat(static_cast<IDirect3DTexture9*>(texture), flags);
            break;
        case D3DRTYPE_CUBETEXTURE:
            locked_ = lockCube(static_cast<IDirect3DCubeTexture9*>(texture), flags);
            break;
        case D3DRTYPE_VOLUMETEXTURE:
            locked_ = lockVolume(static_cast<IDirect3DVolumeTexture9*>(texture), flags);
            break;
        default:
            break;
        }
    }
    ~LevelLock() {
        // A lock that failed has nothing to undo.
        if (!locked_)
            return;
        switch (texture_->GetType()) {
        case D3DRTYPE_TEXTURE:
            static_cast<IDirect3DTexture9*>(texture_)->UnlockRect(level_);
            break;
        case D3DRTYPE_CUBETEXTURE:
            static_cast<IDirect3DCubeTexture9*>(texture_)->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face_),
                                                                      level_);
            break;
        // Only the three kinds handled in the constructor can have set locked_, so what remains
        // here is a volume.
        default:
            static_cast<IDirect3DVolumeTexture9*>(texture_)->UnlockBox(level_);
            break;
        }
    }
    // A copy would unlock the same level a second time.
    LevelLock(const LevelLock&) = delete;
    LevelLock& operator=(const LevelLock&) = delete;

    bool locked() const { return locked_; }
    LevelView& view() { return view_; }
    D3DFORMAT format() const { return format_; }

private:
    IDirect3DBaseTexture9* texture_;
    UINT face_, level_;
    bool locked_ = false;
    LevelView view_;
    D3DFORMAT format_ = D3DFMT_UNKNOWN;

    // Returns true so that it can end the && chains below, where it runs only after the lock has
    // succeeded.
    bool takeRect(const D3DSURFACE_DESC& desc, const D3DLOCKED_RECT& rect) {
        view_ = {static_cast<std::uint8_t*>(rect.pBits),
                 static_cast<std::size_t>(rect.Pitch),
                 0,
                 desc.Width,
                 desc.Height,
                 1};
        format_ = desc.Format;
        return true;
    }
    bool lockFlat(IDirect3DTexture9* t, DWORD flags) {
        D3DSURFACE_DESC desc{};
        D3DLOCKED_RECT rect{};
        // The description is fetched before the lock, so if that query fails no lock is left open.
        // lockCube and lockVolume keep the same order.
        return SUCCEEDED(t->GetLevelDesc(level_, &desc)) &&
               SUCCEEDED(t->LockRect(level_, &rect, nullptr, flags)) && takeRect(desc, rect);
    }
    bool lockCube(IDirect3DCubeTexture9* t, DWORD flags) {
        D3DSURFACE_DESC desc{};
        D3DLOCKED_RECT rect{};
        const auto face = static_cast<D3DCUBEMAP_FACES>(face_);
        return SUCCEEDED(t->GetLevelDesc(level_, &desc)) &&
               SUCCEEDED(t->LockRect(face, level_, &rect, nullptr, flags)) && takeRect(desc, rect);
    }
    bool lockVolume(IDirect3DVolumeTexture9* t, DWORD flags) {
        D3DVOLUME_DESC desc{};
        D3DLOCKED_BOX box{};
        if (FAILED(t->GetLevelDesc(level_, &desc)) || FAILED(t->LockBox(level_, &box, nullptr, flags)))
            return false;
        view_ = {static_cast<std::uint8_t*>(box.pBits),
                 static_cast<std::size_t>(box.RowPitch),
                 static_cast<std::size_t>(box.SlicePitch),
                 desc.Width,
                 desc.Height,
                 desc.Depth};
        format_ = desc.Format;
        return true;
    }
};

} // namespace

// The largest side decides, halved and rounded down until it is 1: 256 × 64 gives 9 levels, and 5
// goes 5, 2, 1 for 3 levels. Sides of 0 count as 1.
UINT fullChainLevels(UINT width, UINT height, UINT depth) {
    UINT side = std::max({width, height, depth, 1u});
    UINT levels = 1;
    while (side > 1) {
        side >>= 1;
        ++levels;
    }
    return levels;
}

// If sourceLevel is the last level the loops do nothing and the result is D3D_OK, whatever the
// format. On failure, levels already written keep their new contents.
HRESULT filterTextureLevels(IDirect3DBaseTexture9* texture, UINT sourceLevel) {
    const UINT faces = texture->GetType() == D3DRTYPE_CUBETEXTURE ? 6 : 1;
    for (UINT face = 0; face < faces; ++face)
        for (UINT level = sourceLevel + 1; level < texture->GetLevelCount(); ++level) {
            // Both locks end with each pass of the loop, so the level just written is unlocked
            // before the next pass locks it as the source.
            LevelLock source(texture, face, level - 1, D3DLOCK_READONLY);
            LevelLock dest(texture, face, level, 0);
            TexelLayout layout{};
            // The format is known only once the source is locked. Returning from here still
            // unlocks whichever level was locked.
            if (!source.locked() || !dest.locked() || !texelLayout(source.format(), layout))
                return D3DERR_INVALIDCALL;
            boxFilter(source.view(), dest.view(), layout);
        }
    return D3D_OK;
}

} // namespace d3dx9port
