#pragma once
// Frames of the show at chosen beats: the real start-up and frame director on the off-screen
// display, music off, the show clock driven by a virtual clock. Parts under test are added to the
// show's timeline for their spans; their picture is read from the frame's targets.
//
// With VOSTRA_FRAME_DIR set, the colour target and the back buffer of every rendered frame are also
// written there as PNGs, and the time each frame took to render is printed.

#include "tests/assets/started_app.h"

#include "show/effect.h"

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    double r = 0, g = 0, b = 0;
    double brightest() const;
};

// Pixels of a surface as read back: red, green, blue, alpha, rows top first.
struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0;

    int height() const { return width == 0 ? 0 : static_cast<int>(rgba.size() / 4 / std::size_t(width)); }
    // The mean colour of a rectangle of the picture.
    Rgb mean(int left, int top, int right, int bottom) const;
};

Picture readSurface(IDirect3DSurface9* surface);

class ShowFrames {
public:
    ShowFrames();
    ~ShowFrames();
    ShowFrames(const ShowFrames&) = delete;
    ShowFrames& operator=(const ShowFrames&) = delete;

    int initCode() const { return started->initCode; }
    // Adds the effect to the timeline for [startBeat, endBeat); false when its init failed.
    bool add(VAREVOZAZ::EFFECT::Effect* effect, float startBeat, float endBeat);
    // Renders the frame at that show beat; beats must rise from one call to the next. The first call
    // also renders the show's first frame, which starts its clock.
    bool renderAt(float beat, const std::string& name);
    // The frame's colour target (the parts' picture), its occlusion-shaded copy in target 0, its
    // depth target, and the composite in the back buffer.
    Picture colourTarget() const;
    Picture shadedTarget() const;
    Picture backBuffer() const;
    std::vector<float> depthTarget() const;

private:
    StartedApp* started = nullptr;
    bool clockStarted = false;
};
