// D3DXCreate…TextureFromFileInMemory: DDS and PNG files decoded on the CPU and copied into new
// managed textures level by level.

#include "dds_reader.h"
#include "dxt_decoder.h"
#include "png_reader.h"
#include "texture_filter.h"

#include <d3dx9tex.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

using d3dx9port::Image;
using d3dx9port::ImageFormat;
using d3dx9port::ImageKind;
using d3dx9port::ImageSubresource;

// The decoded file, DXT levels already decoded; nullopt for a malformed or unknown file.
std::optional<Image> decodeFile(LPCVOID data, UINT size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The signature alone decides the decoder: a file that starts as a PNG but fails to decode is
    // reported as malformed and isn't tried as DDS.
    if (d3dx9port::looksLikePng(bytes, size)) {
        d3dx9port::PngResult png = d3dx9port::readPng(bytes, size);
        if (png.outcome != d3dx9port::PngOutcome::Ok)
            return std::nullopt;
        // A member of a local isn't moved implicitly on return; without std::move the whole pixel
        // buffer would be copied.
        return std::move(png.image);
    }
    d3dx9port::DdsResult dds = d3dx9port::readDds(bytes, size);
    if (dds.outcome != d3dx9port::DdsOutcome::Ok)
        return std::nullopt;
    // Block-compressed levels are unpacked here because deviceFormat has no compressed format to
    // offer and the box filter can't average blocks.
    if (d3dx9port::isBlockCompressed(dds.image.format))
        return d3dx9port::decodeDxtImage(dds.image);
    return std::move(dds.image);
}

// Each format returned here is also one that texelLayout in texture_filter.cpp accepts. A new one
// must be added there too, or files with a single level would fail when the rest of their chain is
// filtered.
D3DFORMAT deviceFormat(ImageFormat format) {
    switch (format) {
    case ImageFormat::A8R8G8B8:
        return D3DFMT_A8R8G8B8;
    case ImageFormat::X8R8G8B8:
        return D3DFMT_X8R8G8B8;
    case ImageFormat::A8B8G8R8:
        return D3DFMT_A8B8G8R8;
    case ImageFormat::L8:
        return D3DFMT_L8;
    case ImageFormat::R32F:
        return D3DFMT_R32F;
    default:
        return D3DFMT_A8R8G8B8; // DXT images arrive decoded
    }
}

// A file with a chain keeps it; one level gets a full chain filtered from it.
UINT textureLevels(const Image& image) {
    // This has to agree with the fill functions, which write image.levels levels and filter the
    // rest. A 256 × 256 file with one level gets a texture of 9; a file with 4 levels gets exactly
    // 4.
    return image.levels > 1 ? image.levels
                            : d3dx9port::fullChainLevels(image.width, image.height, image.depth);
}

// Copies row by row because the file's pitch and the locked one may differ: with file rows of 20
// bytes and a locked pitch of 32, it copies 20 bytes and then steps 20 in the source and 32 in the
// destination. Flat and cube callers pass a slicePitch of 0, which works only while their
// subresources have a depth of 1.
void copyRows(const Image& image, const ImageSubresource& sub, std::uint8_t* bits, std::size_t pitch,
              std::size_t slicePitch) {
    // The smaller pitch bounds the copy, so padding on either side can't make it run past the end
    // of a row.
    const std::size_t rowBytes = std::min(sub.rowPitch, pitch);
    for (unsigned z = 0; z < sub.depth; ++z)
        for (unsigned y = 0; y < sub.height; ++y)
            std::memcpy(bits + z * slicePitch + y * pitch,
                        image.bytes.data() + sub.offset + z * sub.slicePitch + y * sub.rowPitch, rowBytes);
}

HRESULT fillFlat(IDirect3DTexture9* texture, const Image& image) {
    for (UINT level = 0; level < image.levels; ++level) {
        // Each level is unlocked before the next is locked, and all of them before filtering,
        // which takes its own locks on the same levels.
        D3DLOCKED_RECT rect{};
        if (FAILED(texture->LockRect(level, &rect, nullptr, 0)))
            return D3DERR_INVALIDCALL;
        copyRows(image, image.at(0, level), static_cast<std::uint8_t*>(rect.pBits), rect.Pitch, 0);
        texture->UnlockRect(level);
    }
    // Filtering starts from the last level the file supplied. With one level, level 0 feeds level
    // 1, level 1 feeds level 2 and so on; with a chain from the file the texture has no further
    // levels and the call does nothing.
    return d3dx9port::filterTextureLevels(texture, image.levels - 1);
}

HRESULT fillCube(IDirect3DCubeTexture9* texture, const Image& image) {
    for (UINT face = 0; face < 6; ++face)
        for (UINT level = 0; level < image.levels; ++level) {
            const auto cubeFace = static_cast<D3DCUBEMAP_FACES>(face);
            D3DLOCKED_RECT rect{};
            if (FAILED(texture->LockRect(cubeFace, level, &rect, nullptr, 0)))
                return D3DERR_INVALIDCALL;
            copyRows(image, image.at(face, level), static_cast<std::uint8_t*>(rect.pBits), rect.Pitch, 0);
            texture->UnlockRect(cubeFace, level);
        }
    // Runs once after all six faces are copied, because filterTextureLevels walks the faces
    // itself; inside the loop it would read faces not yet filled.
    return d3dx9port::filterTextureLevels(texture, image.levels - 1);
}

HRESULT fillVolume(IDirect3DVolumeTexture9* texture, const Image& image) {
    for (UINT level = 0; level < image.levels; ++level) {
        D3DLOCKED_BOX box{};
        if (FAILED(texture->LockBox(level, &box, nullptr, 0)))
            return D3DERR_INVALIDCALL;
        // Volumes need the locked slice pitch as well, since the device may pad between slices as
        // it does between rows.
        copyRows(image, image.at(0, level), static_cast<std::uint8_t*>(box.pBits), box.RowPitch,
                 box.SlicePitch);
        texture->UnlockBox(level);
    }
    return d3dx9port::filterTextureLevels(texture, image.levels - 1);
}

// Decodes the file, checks its kind, creates the texture with make and fills it with fill; on any
// failure *out is null and nothing is left alive.
template <class Texture, class Make, class Fill>
HRESULT createFromFile(IDirect3DDevice9* device, LPCVOID data, UINT size, ImageKind kind, Texture** out,
                       Make make, Fill fill) {
    // Cleared before the other arguments are checked, so every later return but the successful one
    // leaves null.
    if (out != nullptr)
        *out = nullptr;
    if (device == nullptr || data == nullptr || out == nullptr)
        return D3DERR_INVALIDCALL;
    // Decoding and the kind check come before creation, so a bad file, or a cube map given to the
    // 2D function, never reaches the device.
    const std::optional<Image> image = decodeFile(data, size);
    if (!image || image->kind != kind)
        return D3DXERR_INVALIDDATA;
    Texture* texture = nullptr;
    const HRESULT made = make(*image, &texture);
    if (FAILED(made))
        return made;
    const HRESULT filled = fill(texture, *image);
    // The fill functions don't release the texture on failure; the only reference is still held
    // here and has to be dropped before returning.
    if (FAILED(filled)) {
        texture->Release();
        return filled;
    }
    *out = texture;
    return D3D_OK;
}

} // namespace

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                          IDirect3DTexture9** texture) {
    // The managed pool matters to the fill step: its textures can be locked level by level with a
    // usage of 0, which ordinary default-pool textures don't allow.
    return createFromFile(
        device, data, size, ImageKind::Flat, texture,
        [device](const Image& image, IDirect3DTexture9** made) {
            return device->CreateTexture(image.width, image.height, textureLevels(image), 0,
                                         deviceFormat(image.format), D3DPOOL_MANAGED, made, nullptr);
        },
        fillFlat);
}

HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                              IDirect3DCubeTexture9** texture) {
    // Cube faces are square, so the width alone gives the edge length.
    return createFromFile(
        device, data, size, ImageKind::Cube, texture,
        [device](const Image& image, IDirect3DCubeTexture9** made) {
            return device->CreateCubeTexture(image.width, textureLevels(image), 0, deviceFormat(image.format),
                                             D3DPOOL_MANAGED, made, nullptr);
        },
        fillCube);
}

HRESULT D3DXCreateVolumeTextureFromFileInMemory(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                                IDirect3DVolumeTexture9** texture) {
    return createFromFile(
        device, data, size, ImageKind::Volume, texture,
        [device](const Image& image, IDirect3DVolumeTexture9** made) {
            return device->CreateVolumeTexture(image.width, image.height, image.depth, textureLevels(image),
                                               0, deviceFormat(image.format), D3DPOOL_MANAGED, made, nullptr);
        },
        fillVolume);
}
