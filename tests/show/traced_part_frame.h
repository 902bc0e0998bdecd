#pragma once
// One frame of a part on the shared application's device, as the frame director runs it (update,
// clear, render inside a scene), with what the effects were given meanwhile.

#include "tests/assets/started_app.h"

#include "show/effect.h"

#include <d3dx9_trace.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TracedPartFrame {
public:
    // The part is initialised by the caller; the frame's targets are the application's.
    explicit TracedPartFrame(StartedApp& started) : started(started) {
        D3DSURFACE_DESC description{};
        started.app->currentFrame().targets[1]->GetDesc(&description);
        started.app->direct3dDevice()->CreateDepthStencilSurface(description.Width, description.Height,
                                                                 D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                                                 &depthStencil, nullptr);
    }
    ~TracedPartFrame() {
        if (depthStencil != nullptr)
            depthStencil->Release();
    }
    TracedPartFrame(const TracedPartFrame&) = delete;
    TracedPartFrame& operator=(const TracedPartFrame&) = delete;

    // Renders the part at that show beat with the frame's tint; returns what its effects were given.
    std::vector<d3dx9port::EffectEvent> drawAt(VAREVOZAZ::EFFECT::Effect& part, float beat,
                                               const D3DXVECTOR4& tint) {
        IDirect3DDevice9* device = started.app->direct3dDevice();
        FrameContext context = started.app->currentFrame();
        context.beats = beat;
        context.seconds = beat * 60.0f / 128.0f;
        context.deltaSeconds = 1.0f / 30.0f;
        context.tint = tint;
        d3dx9port::EffectTrace trace;
        part.update(context);
        device->SetDepthStencilSurface(depthStencil);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        part.render(context);
        device->EndScene();
        device->SetDepthStencilSurface(nullptr);
        return trace.events();
    }

    bool ready() const { return depthStencil != nullptr; }

private:
    StartedApp& started;
    IDirect3DSurface9* depthStencil = nullptr;
};

// The values given to the parameter of that name, in the order they were set.
inline std::vector<std::vector<float>> valuesSet(const std::vector<d3dx9port::EffectEvent>& events,
                                                 const std::string& parameter) {
    std::vector<std::vector<float>> values;
    for (const d3dx9port::EffectEvent& event : events)
        if (event.kind == d3dx9port::EffectEvent::valueSet && event.parameter == parameter)
            values.push_back(event.values);
    return values;
}

// A part made and initialised once for a whole test suite on the shared application, playing the
// spans a suite gives in its SetUpTestSuite, with one traced frame to draw it.
template <class Part>
class PartOnSharedApp : public ::testing::Test {
protected:
    static void startPart(std::initializer_list<std::pair<float, float>> spans) {
        StartedApp& started = sharedApp();
        if (started.initCode != 0)
            return;
        part = std::make_unique<Part>();
        initResult = part->init(1280, 1024, 16.0f / 9.0f, started.app->direct3dDevice(), 128.0f);
        for (const auto& [start, end] : spans)
            part->addSpan(start, end);
        frame = std::make_unique<TracedPartFrame>(started);
    }
    static void TearDownTestSuite() {
        frame.reset();
        part.reset();
    }
    void SetUp() override {
        ASSERT_EQ(sharedApp().initCode, 0);
        ASSERT_EQ(initResult, 0);
        ASSERT_TRUE(frame->ready());
    }

    static inline std::unique_ptr<Part> part;
    static inline std::unique_ptr<TracedPartFrame> frame;
    static inline int initResult = -1;
};
