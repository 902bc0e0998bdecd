#pragma once
// The record the frame director hands to every active part each frame: where to render and what
// time it is. Refilled at the start of every frame; the target pointers stay valid for the run.

#include <d3d9.h>
#include <d3dx9math.h>

struct FrameContext {
    IDirect3DSurface9** targets = nullptr;        // scene colour, glow colour, normals, depth (R32F)
    IDirect3DTexture9** targetTextures = nullptr; // the same four targets as textures
    D3DXVECTOR4 tint{0.0f, 0.0f, 0.0f, 0.0f};     // control vector the parts pass to their shaders
    float deltaSeconds = 0.0f;                    // clock time since the previous frame
    float deltaBeats = 0.0f;                      // the same interval in beats
    float seconds = 0.0f;                         // show time: music position with music, else the clock
    float beats = 0.0f;                           // seconds × 128 / 60
    D3DXVECTOR3 cameraMove{0.0f, 0.0f, 0.0f};     // camera adjustment inputs; zero in every frame
    D3DXVECTOR3 cameraTurn{0.0f, 0.0f, 0.0f};
};
