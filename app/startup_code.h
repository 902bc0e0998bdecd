#pragma once
// The codes the start-up returns, each with the texts that name the failed step in lastError. The
// entry function shows "Init error" for every code but started and musicFailed.

enum StartupCode : int {
    started = 0,
    // "Direct3DCreate9", "GetAdapterDisplayMode", "Device type", "CreateDevice", "error creating depth
    // stencil surface", or none (a radial target or the radial effect failed).
    deviceFailed = 1,
    // "Failed to create render target texture.", "GetSurfaceLevel.": a picture or half-size target.
    targetFailed = 3,
    // "shader error": the post or blur effect did not load.
    shaderFailed = 5,
    // "Util", "Error creating vertex buffer", "Error creating index buffer", "GetRenderTarget", "Failed to
    // create font.", "GetDeviceCaps", "PS 2.0 card required.", "Failed to create texture", or none (a
    // display mode could not be enumerated, or a part failed).
    resourceFailed = 6,
    // The message "vostra.mp3 not found" has been shown.
    musicFailed = 7,
};
