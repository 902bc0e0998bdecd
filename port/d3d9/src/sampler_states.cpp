/*
 * Supplies the Direct3D sampler defaults and writes a full set of sampler states into a GL sampler
 * object. The small helpers translate address modes and filters, and the results are set on the
 * sampler by name, so it need not be bound. Nothing is compared with earlier values; each call
 * sends the states again.
 */
#include "sampler_states.h"

#include "diagnostics.h"
#include "render_states.h"

#include <algorithm>

namespace d3d9port {

namespace {

GLenum addressMode(DWORD d3dAddress) {
    switch (d3dAddress) {
    case D3DTADDRESS_WRAP:
        return GL_REPEAT;
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    // Mirrors once around 0 and then clamps: -0.25 reads the same place as 0.25, while -3 and 3
    // both read the edge.
    case D3DTADDRESS_MIRRORONCE:
        return GL_MIRROR_CLAMP_TO_EDGE;
    default:
        reportOnce("unknown D3DTEXTUREADDRESS, using WRAP", d3dAddress);
        return GL_REPEAT;
    }
}

bool linear(DWORD d3dFilter) {
    // Relies on the enum order NONE, POINT, LINEAR, ANISOTROPIC: anisotropic counts as linear
    // here, and its degree is set as a separate parameter.
    return d3dFilter >= D3DTEXF_LINEAR;
}

GLenum minification(DWORD minFilter, DWORD mipFilter) {
    const bool linearMin = linear(minFilter);
    switch (mipFilter) {
    case D3DTEXF_NONE:
        // GL filters without MIPMAP in their name read only the base level, which is what a mip
        // filter of NONE asks for.
        return linearMin ? GL_LINEAR : GL_NEAREST;
    case D3DTEXF_POINT:
        return linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    default:
        return linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
}

} // namespace

SamplerStates defaultSamplerStates() {
    // States not set below stay 0: a transparent black border, no LOD bias, and level 0 as the
    // most detailed.
    SamplerStates states{};
    states[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    states[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    states[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    states[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    states[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    states[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    states[D3DSAMP_MAXANISOTROPY] = 1;
    return states;
}

void applySamplerStates(GLuint sampler, const SamplerStates& states, float maxAnisotropy) {
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(addressMode(states[D3DSAMP_ADDRESSU])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(addressMode(states[D3DSAMP_ADDRESSV])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLint(addressMode(states[D3DSAMP_ADDRESSW])));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                        linear(states[D3DSAMP_MAGFILTER]) ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                        GLint(minification(states[D3DSAMP_MINFILTER], states[D3DSAMP_MIPFILTER])));
    const DWORD border = states[D3DSAMP_BORDERCOLOR];
    // Reorders 0xAARRGGBB to red, green, blue, alpha: 0xFF800000 becomes about 0.502, 0, 0, 1.
    const float rgba[4] = {float((border >> 16) & 0xFF) / 255.0f, float((border >> 8) & 0xFF) / 255.0f,
                           float(border & 0xFF) / 255.0f, float(border >> 24) / 255.0f};
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, rgba);
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, asFloat(states[D3DSAMP_MIPMAPLODBIAS]));
    // MAXMIPLEVEL names the most detailed level used.
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(states[D3DSAMP_MAXMIPLEVEL]));
    const bool anisotropic =
        states[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC || states[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
    // With a limit of 1 the parameter is left alone. Otherwise it is written even when no filter
    // is anisotropic, so that 1 replaces a higher value from an earlier call. With a limit of 16,
    // a wanted 0 becomes 1 and 32 becomes 16.
    if (maxAnisotropy > 1.0f) {
        const float wanted = anisotropic ? float(std::max<DWORD>(1, states[D3DSAMP_MAXANISOTROPY])) : 1.0f;
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY, std::min(wanted, maxAnisotropy));
    }
}

} // namespace d3d9port
