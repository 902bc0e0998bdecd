/*
 * Renders chosen beats of the show through the whole application and reads the resulting surfaces
 * back as pictures or depths. A virtual clock stands in for the real one from construction to
 * destruction: renderAt sets it to the time of the wanted beat and has the application draw a
 * frame. Effects are put on the timeline through add beforehand, and the reading methods return
 * whatever the latest frame left in the targets.
 */
#include "show_frames.h"

#include "show/timeline.h"

#include <d3d9_readback.h>
#include <win32_virtual_clock.h>

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// In nanoseconds, as renderAt adds seconds * 1e9 to it.
constexpr std::int64_t clockOrigin = 1'000'000'000;
constexpr float firstFrameBeat = 4.0f; // the director starts the show clock here

void writePng(const Picture& picture, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height());
    image.format = PNG_FORMAT_RGB;
    // The format above has three bytes per pixel, so alpha is dropped and the rows are packed
    // without gaps, which is what the row stride of 0 tells libpng.
    std::vector<std::uint8_t> rgb;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        rgb.insert(rgb.end(), {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]});
    // A return of 0 means failure. It is only printed, so an unwritable folder doesn't fail a
    // test.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0)
        std::printf("cannot write %s\n", path.c_str());
}

} // namespace

double Rgb::brightest() const {
    return std::max({r, g, b});
}

// right and bottom are exclusive, and the box must be non-empty and lie inside the picture: its
// area is the divisor, and the offsets are not checked.
Rgb Picture::mean(int left, int top, int right, int bottom) const {
    Rgb sum;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * std::size_t(width) + std::size_t(x)) * 4;
            sum.r += rgba[at];
            sum.g += rgba[at + 1];
            sum.b += rgba[at + 2];
        }
    const double count = static_cast<double>((right - left) * (bottom - top));
    return {sum.r / count, sum.g / count, sum.b / count};
}

Picture readSurface(IDirect3DSurface9* surface) {
    Picture picture;
    D3DSURFACE_DESC description{};
    surface->GetDesc(&description);
    picture.width = static_cast<int>(description.Width);
    EXPECT_EQ(d3d9port::readSurfaceRgba8(surface, picture.rgba), D3D_OK);
    return picture;
}

ShowFrames::ShowFrames() {
    // Set before the application is created, so that it starts up on virtual time.
    win32port::useVirtualClock(clockOrigin);
    started = new StartedApp;
}

ShowFrames::~ShowFrames() {
    // The application goes first, while the virtual clock is still in place.
    delete started;
    win32port::useRealClock();
}

bool ShowFrames::add(VAREVOZAZ::EFFECT::Effect* effect, float startBeat, float endBeat) {
    VAREVOZAZ::EFFECT::Timeline* timeline = started->app->showTimeline();
    bool added = false;
    const int index = timeline->add(effect, added);
    timeline->addSpan(index, startBeat, endBeat);
    return added;
}

bool ShowFrames::renderAt(float beat, const std::string& name) {
    // The first call draws an extra frame at the clock's origin, which ties that moment to beat 4.
    // If it fails, clockStarted stays false and the next call tries again.
    if (!clockStarted && started->app->renderFrame() != D3D_OK)
        return false;
    clockStarted = true;
    // Beat 36 is 32 beats after the start, or 15 seconds, so the clock is set to 16,000,000,000.
    const double seconds = static_cast<double>(beat - firstFrameBeat) * 60.0 / 128.0;
    win32port::useVirtualClock(clockOrigin + static_cast<std::int64_t>(seconds * 1e9));
    const auto before = std::chrono::steady_clock::now();
    if (started->app->renderFrame() != D3D_OK)
        return false;
    // The readback falls inside the timed stretch because it has to wait until the device has
    // finished drawing.
    const Picture picture = colourTarget();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - before;
    // Timings and pictures are written only if the environment variable names a folder, which must
    // already exist.
    if (const char* folder = std::getenv("VOSTRA_FRAME_DIR")) {
        std::printf("%s at beat %.2f: %.1f ms\n", name.c_str(), static_cast<double>(beat), took.count());
        const std::string stem = std::string(folder) + "/" + name + "_beat_" + std::to_string(beat);
        writePng(picture, stem + ".png");
        writePng(backBuffer(), stem + "_composite.png");
    }
    // Confirms that the director really arrived at the wanted beat, so a frame drawn at another
    // time isn't taken for a success.
    return std::abs(started->app->currentFrame().beats - beat) < 1e-3f;
}

Picture ShowFrames::colourTarget() const {
    return readSurface(started->app->currentFrame().targets[1]);
}

Picture ShowFrames::shadedTarget() const {
    return readSurface(started->app->currentFrame().targets[0]);
}

Picture ShowFrames::backBuffer() const {
    return readSurface(started->app->backBufferSurface());
}

std::vector<float> ShowFrames::depthTarget() const {
    std::vector<float> depth;
    EXPECT_EQ(d3d9port::readSurfaceFloats(started->app->currentFrame().targets[3], depth), D3D_OK);
    return depth;
}
