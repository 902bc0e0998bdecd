/*
 * Translates Direct3D formats into what GL needs to store, upload and sample them, and works out
 * the memory layout of their rows. The knowledge sits in one constant table, and findFormat
 * returns a pointer into it, or null for a format the port does not support. That pointer stays
 * valid for the whole run and must not be freed. rowPitch and rowCount take such an entry, so
 * callers look the format up and check for null first.
 */
#include "format.h"

namespace d3d9port {

namespace {

// Each of these arrays says where a sampled red, green, blue and alpha come from, in that order.
constexpr GLint plainSwizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
// Alpha reads as 1 whatever the unused fourth byte of an X8 pixel held.
constexpr GLint opaqueSwizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ONE};
// Luminance is stored in the red channel alone: a stored 0.5 is sampled as 0.5, 0.5, 0.5, 1.
constexpr GLint luminanceSwizzle[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
constexpr GLint luminanceAlphaSwizzle[4] = {GL_RED, GL_RED, GL_RED, GL_GREEN};
// Alpha is held in the red channel, and the colour channels read as 0.
constexpr GLint alphaSwizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
// Direct3D samples the missing channels of one- and two-channel float formats as 1.
constexpr GLint redFloatSwizzle[4] = {GL_RED, GL_ONE, GL_ONE, GL_ONE};
// G16R16 uses this one too, although it is not a float format.
constexpr GLint redGreenFloatSwizzle[4] = {GL_RED, GL_GREEN, GL_ONE, GL_ONE};

// X8 formats are held without alpha (GL_RGB8) so that sampling and destination-alpha blending read 1.
constexpr FormatInfo formats[] = {
    {D3DFMT_A8R8G8B8, "A8R8G8B8", FormatKind::Colour, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, true,
     plainSwizzle},
    {D3DFMT_X8R8G8B8, "X8R8G8B8", FormatKind::Colour, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, 4, true,
     opaqueSwizzle},
    {D3DFMT_A8B8G8R8, "A8B8G8R8", FormatKind::Colour, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, true,
     plainSwizzle},
    {D3DFMT_X8B8G8R8, "X8B8G8R8", FormatKind::Colour, GL_RGB8, GL_RGBA, GL_UNSIGNED_BYTE, 4, true,
     opaqueSwizzle},
    {D3DFMT_R5G6B5, "R5G6B5", FormatKind::Colour, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, true,
     plainSwizzle},
    {D3DFMT_A1R5G5B5, "A1R5G5B5", FormatKind::Colour, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2,
     true, plainSwizzle},
    {D3DFMT_A4R4G4B4, "A4R4G4B4", FormatKind::Colour, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2,
     true, plainSwizzle},
    {D3DFMT_A2B10G10R10, "A2B10G10R10", FormatKind::Colour, GL_RGB10_A2, GL_RGBA,
     GL_UNSIGNED_INT_2_10_10_10_REV, 4, true, plainSwizzle},
    {D3DFMT_A2R10G10B10, "A2R10G10B10", FormatKind::Colour, GL_RGB10_A2, GL_BGRA,
     GL_UNSIGNED_INT_2_10_10_10_REV, 4, true, plainSwizzle},
    {D3DFMT_G16R16, "G16R16", FormatKind::Colour, GL_RG16, GL_RG, GL_UNSIGNED_SHORT, 4, true,
     redGreenFloatSwizzle},
    {D3DFMT_A16B16G16R16, "A16B16G16R16", FormatKind::Colour, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, 8, true,
     plainSwizzle},
    {D3DFMT_A8, "A8", FormatKind::Colour, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, false, alphaSwizzle},
    {D3DFMT_L8, "L8", FormatKind::Colour, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, true, luminanceSwizzle},
    {D3DFMT_A8L8, "A8L8", FormatKind::Colour, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, false,
     luminanceAlphaSwizzle},
    {D3DFMT_L16, "L16", FormatKind::Colour, GL_R16, GL_RED, GL_UNSIGNED_SHORT, 2, true, luminanceSwizzle},
    {D3DFMT_R16F, "R16F", FormatKind::Colour, GL_R16F, GL_RED, GL_HALF_FLOAT, 2, true, redFloatSwizzle},
    {D3DFMT_G16R16F, "G16R16F", FormatKind::Colour, GL_RG16F, GL_RG, GL_HALF_FLOAT, 4, true,
     redGreenFloatSwizzle},
    {D3DFMT_A16B16G16R16F, "A16B16G16R16F", FormatKind::Colour, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, true,
     plainSwizzle},
    {D3DFMT_R32F, "R32F", FormatKind::Colour, GL_R32F, GL_RED, GL_FLOAT, 4, true, redFloatSwizzle},
    {D3DFMT_G32R32F, "G32R32F", FormatKind::Colour, GL_RG32F, GL_RG, GL_FLOAT, 8, true, redGreenFloatSwizzle},
    {D3DFMT_A32B32G32R32F, "A32B32G32R32F", FormatKind::Colour, GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, true,
     plainSwizzle},
    {D3DFMT_DXT1, "DXT1", FormatKind::Compressed, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 8, false,
     plainSwizzle},
    {D3DFMT_DXT2, "DXT2", FormatKind::Compressed, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 16, false,
     plainSwizzle},
    {D3DFMT_DXT3, "DXT3", FormatKind::Compressed, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 16, false,
     plainSwizzle},
    {D3DFMT_DXT4, "DXT4", FormatKind::Compressed, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 16, false,
     plainSwizzle},
    {D3DFMT_DXT5, "DXT5", FormatKind::Compressed, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 16, false,
     plainSwizzle},
    {D3DFMT_D24S8, "D24S8", FormatKind::Depth, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4,
     false, plainSwizzle},
    {D3DFMT_D24X8, "D24X8", FormatKind::Depth, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, 4,
     false, plainSwizzle},
    {D3DFMT_D16, "D16", FormatKind::Depth, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2,
     false, plainSwizzle},
    {D3DFMT_D16_LOCKABLE, "D16_LOCKABLE", FormatKind::Depth, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT,
     GL_UNSIGNED_SHORT, 2, false, plainSwizzle},
    {D3DFMT_D32, "D32", FormatKind::Depth, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, 4,
     false, plainSwizzle},
    {D3DFMT_D32F_LOCKABLE, "D32F_LOCKABLE", FormatKind::Depth, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT,
     GL_FLOAT, 4, false, plainSwizzle},
};

} // namespace

// Searches from the start and compares the exact format. DXT2 and DXT3 share a GL format but have
// entries of their own, so each is found under its own name.
const FormatInfo* findFormat(D3DFORMAT format) {
    for (const FormatInfo& info : formats)
        if (info.format == format)
            return &info;
    return nullptr;
}

// Bytes in one row of pixels, or in one row of 4x4 blocks for compressed formats, where
// bytesPerUnit is the size of a block. DXT1 at width 10 has (10 + 3) / 4 = 3 blocks, so 24 bytes;
// widths 1 to 4 still take a whole block.
UINT rowPitch(const FormatInfo& info, UINT width) {
    if (info.kind == FormatKind::Compressed)
        return ((width + 3) / 4) * info.bytesPerUnit;
    // Rows are packed without padding: R5G6B5 at width 3 gives 6 bytes, which is not a multiple of
    // GL's default row alignment of 4.
    return width * info.bytesPerUnit;
}

// The number of rows that rowPitch measures: height 10 gives 3 for a compressed format and 10 for
// the others. Pitch times count is the size of one image.
UINT rowCount(const FormatInfo& info, UINT height) {
    return info.kind == FormatKind::Compressed ? (height + 3) / 4 : height;
}

// Returns text even for a format outside the table, so the result can be printed without a null
// check.
const char* formatName(D3DFORMAT format) {
    const FormatInfo* info = findFormat(format);
    return info != nullptr ? info->name : "unknown format";
}

} // namespace d3d9port
