/*
 * Packs shader versions into single DWORDs, takes them apart again, and declares the filter bits
 * and the record that a capabilities query fills in. The high word tells pixel from vertex shaders
 * and the low word holds major and minor in a byte each, so versions of one kind can be compared
 * as plain integers.
 */
#pragma once
// The device capabilities record and the shader version encoding.

#include "d3d9types.h"

// D3DPS_VERSION(3, 0) gives 0xFFFF0300. Neither argument is masked, so both must stay within 0 ...
// 255.
constexpr DWORD D3DPS_VERSION(DWORD major, DWORD minor) {
    return 0xFFFF0000u | (major << 8) | minor;
}
constexpr DWORD D3DVS_VERSION(DWORD major, DWORD minor) {
    return 0xFFFE0000u | (major << 8) | minor;
}
// The mask drops the shader kind, so this serves both encodings: 0xFFFE0300 >> 8 is 0xFFFE03, and
// its low byte is 3.
constexpr DWORD D3DSHADER_VERSION_MAJOR(DWORD version) {
    return (version >> 8) & 0xFF;
}
constexpr DWORD D3DSHADER_VERSION_MINOR(DWORD version) {
    return version & 0xFF;
}

// StretchRectFilterCaps, TextureFilterCaps.
constexpr DWORD D3DPTFILTERCAPS_MINFPOINT = 0x00000100;
constexpr DWORD D3DPTFILTERCAPS_MINFLINEAR = 0x00000200;
constexpr DWORD D3DPTFILTERCAPS_MIPFPOINT = 0x00010000;
constexpr DWORD D3DPTFILTERCAPS_MIPFLINEAR = 0x00020000;
constexpr DWORD D3DPTFILTERCAPS_MAGFPOINT = 0x01000000;
constexpr DWORD D3DPTFILTERCAPS_MAGFLINEAR = 0x02000000;

// Caps2.
constexpr DWORD D3DCAPS2_CANAUTOGENMIPMAP = 0x40000000;

struct D3DCAPS9 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD Caps;
    DWORD Caps2;
    DWORD Caps3;
    DWORD PresentationIntervals; // D3DPRESENT_INTERVAL_* bits the device honours
    DWORD TextureFilterCaps;
    DWORD CubeTextureFilterCaps;
    DWORD VolumeTextureFilterCaps;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD MaxVolumeExtent;
    DWORD MaxAnisotropy;
    DWORD MaxSimultaneousTextures;
    DWORD MaxStreams;
    DWORD MaxStreamStride;
    DWORD MaxPrimitiveCount;
    DWORD MaxVertexIndex;
    DWORD VertexShaderVersion; // D3DVS_VERSION(major, minor)
    DWORD MaxVertexShaderConst;
    DWORD PixelShaderVersion; // D3DPS_VERSION(major, minor)
    DWORD NumSimultaneousRTs; // render targets bound at once
    DWORD StretchRectFilterCaps;
    DWORD MaxVertexShader30InstructionSlots;
    DWORD MaxPixelShader30InstructionSlots;
};
