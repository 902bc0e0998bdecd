/*
 * Converts between packed ARGB colours, 8 bits a channel, and four floats from 0 to 1.
 */
#include <d3dx9math.h>

namespace {

constexpr FLOAT channelScale = 1.0f / 255.0f;

FLOAT channelOf(D3DCOLOR argb, int shift) {
    return FLOAT((argb >> shift) & 0xFF) * channelScale;
}

DWORD byteOf(FLOAT channel) {
    // Written as a negation so that NaN also gives 0.
    if (!(channel > 0.0f)) {
        return 0;
    }
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return channel >= 1.0f ? 0xFF : DWORD(channel * 255.0f + 0.5f);
}

} // namespace

D3DXCOLOR::D3DXCOLOR(D3DCOLOR argb)
    : r(channelOf(argb, 16)), g(channelOf(argb, 8)), b(channelOf(argb, 0)), a(channelOf(argb, 24)) {}

D3DXCOLOR::operator D3DCOLOR() const {
    return (byteOf(a) << 24) | (byteOf(r) << 16) | (byteOf(g) << 8) | byteOf(b);
}
