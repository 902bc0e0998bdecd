// What each pass of a show frame costs on the off-screen device (1280×720 unless --size WxH says
// otherwise), at chosen beats of every part: the passes are timed through the port's pass profile (each span
// waits for its GL work), and beside each row stands the fill-rate floor, the cost of as many full-screen
// passes of a trivial shader (a clear and one quad each) into targets of the same sizes and formats, measured
// in the same run. Run with LP_NUM_THREADS set as the capture would run.

#include "show_session.h"

#include "app/demo_app.h"
#include "app/show_timing.h"

#include <d3d9_pass_profile.h>
#include <d3dx9.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using d3d9port::PassKind;
using d3d9port::PassSpan;

namespace {

constexpr int fps = 30;
constexpr int framesPerSample = 4; // profiled frames per beat, one show frame apart
constexpr int floorPassesPerSize = 8;

struct Sample {
    const char* part;
    double beat;
};

constexpr Sample samples[] = {
    {"Part55 arcs and title", 40.0}, {"Part51 shard cube", 120.0}, {"Part52 corridor", 190.0},
    {"Part54 corner hall", 248.0},   {"Part53 courtyard", 296.0},  {"Part50 grid", 360.0},
    {"Part50 closing grid", 416.0},
};

const char* const flatEffect = R"(
struct QuadVertex { float4 position : POSITION0; float4 texcoord : TEXCOORD0; };
float4 vsFlat(QuadVertex input) : SV_Position { return input.position; }
float4 psFlat() : SV_Target0 { return float4(0.25, 0.5, 0.75, 1.0); }
technique Flat {
    pass P0 {
        VertexShader = compile vs_3_0 vsFlat();
        PixelShader = compile ps_3_0 psFlat();
        CullMode = None; ZEnable = false; ZWriteEnable = false; AlphaBlendEnable = false;
    }
}
)";

std::int64_t beatNanoseconds(double beat) {
    return std::llround((beat - double(showStartBeatOffset)) * 60.0 / double(showTempo) * 1e9);
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "frame_profile_bench: %s\n", what.c_str());
    std::exit(1);
}

// The post chain after the parts' passes, in the frame director's order: the scene blur (copy,
// horizontal, vertical), the glow chain (copy, extract, two rounds of horizontal and vertical, the
// radial streak), then the bloom down to the composite.
constexpr int sceneBlurSpans = 3;
constexpr int glowChainSpans = 7;

std::string sizeText(const PassSpan& span) {
    return std::to_string(span.width) + "x" + std::to_string(span.height);
}

// Row names for one frame's spans: the parts' passes by their targets, the post chain by position.
std::vector<std::string> labels(const std::vector<PassSpan>& spans, DemoApp& app) {
    std::vector<std::string> names;
    int post = -1; // spans since the first copy, which starts the post chain
    std::map<std::pair<UINT, UINT>, int> bloomLevels;
    for (const PassSpan& span : spans) {
        if (post < 0 && span.kind == PassKind::copy)
            post = 0;
        if (span.kind == PassKind::present)
            names.push_back("present");
        else if (span.target == app.backBufferSurface())
            names.push_back("composite");
        else if (post < 0) {
            if (span.face >= 0)
                names.push_back("environment cube faces " + sizeText(span));
            else if (span.targetCount > 1)
                names.push_back("scene passes (" + std::to_string(span.targetCount) + " targets)");
            else if (span.target == app.sceneSurface())
                names.push_back("occlusion");
            else if (span.width == span.height && span.format == D3DFMT_R32F)
                names.push_back("shadow map " + sizeText(span));
            else if (span.width == span.height)
                names.push_back("reflection " + sizeText(span));
            else
                names.push_back("off-screen pass " + sizeText(span));
        } else if (post < sceneBlurSpans)
            names.push_back("scene blur");
        else if (post < sceneBlurSpans + glowChainSpans)
            names.push_back("glow chain");
        else {
            const auto size = std::make_pair(span.width, span.height);
            const int level = bloomLevels.try_emplace(size, int(bloomLevels.size())).first->second;
            names.push_back("bloom level " + std::to_string(level) + " " + sizeText(span));
        }
        if (post >= 0)
            ++post;
    }
    return names;
}

// The fill-rate floor: one full-screen pass of the flat shader (a clear and a quad) into a target of
// a size and format, in milliseconds, each pass its own span as in the frame.
class FillFloor {
public:
    explicit FillFloor(DemoApp& app) : app_(app), device_(app.direct3dDevice()) {
        if (FAILED(D3DXCreateEffect(device_, flatEffect, UINT(std::char_traits<char>::length(flatEffect)),
                                    nullptr, nullptr, 0, nullptr, &effect_, nullptr)))
            fail("the flat effect does not compile");
    }
    ~FillFloor() { effect_->Release(); }

    double passMilliseconds(UINT w, UINT h, D3DFORMAT format) {
        const auto key = std::make_tuple(w, h, format);
        auto found = measured_.find(key);
        if (found == measured_.end())
            found = measured_.emplace(key, measure(w, h, format)).first;
        return found->second;
    }

private:
    double measure(UINT w, UINT h, D3DFORMAT format) {
        IDirect3DTexture9* textures[2] = {};
        IDirect3DSurface9* surfaces[2] = {};
        for (int i = 0; i < 2; ++i) {
            if (FAILED(device_->CreateTexture(w, h, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT,
                                              &textures[i], nullptr)))
                fail("cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " target");
            textures[i]->GetSurfaceLevel(0, &surfaces[i]);
        }
        IDirect3DSurface9* savedTarget = nullptr;
        IDirect3DSurface9* savedDepth = nullptr;
        device_->GetRenderTarget(0, &savedTarget);
        device_->GetDepthStencilSurface(&savedDepth);
        device_->SetDepthStencilSurface(nullptr);
        d3d9port::startPassProfile(device_);
        for (int pass = 0; pass < floorPassesPerSize + 1; ++pass)
            drawFlat(surfaces[pass % 2]);
        std::vector<PassSpan> spans;
        d3d9port::stopPassProfile(device_, spans);
        device_->SetRenderTarget(0, savedTarget);
        device_->SetDepthStencilSurface(savedDepth);
        savedTarget->Release();
        if (savedDepth != nullptr)
            savedDepth->Release();
        for (int i = 0; i < 2; ++i) {
            surfaces[i]->Release();
            textures[i]->Release();
        }
        double total = 0.0;
        for (std::size_t i = 1; i < spans.size(); ++i) // the first pays for the new targets
            total += spans[i].milliseconds;
        return total / double(spans.size() - 1);
    }

    void drawFlat(IDirect3DSurface9* target) {
        device_->SetRenderTarget(0, target);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        UINT passes = 0;
        effect_->SetTechnique(effect_->GetTechniqueByName("Flat"));
        effect_->Begin(&passes, 0);
        effect_->BeginPass(0);
        app_.drawScreenQuad();
        effect_->EndPass();
        effect_->End();
    }

    DemoApp& app_;
    IDirect3DDevice9* device_;
    ID3DXEffect* effect_ = nullptr;
    std::map<std::tuple<UINT, UINT, D3DFORMAT>, double> measured_;
};

struct Row {
    std::string label;
    double milliseconds = 0.0; // per frame
    double floorMilliseconds = 0.0;
    double spans = 0.0; // per frame
};

void addSpan(std::vector<Row>& rows, const std::string& label, const PassSpan& span, FillFloor& floor) {
    Row* row = nullptr;
    for (Row& existing : rows)
        if (existing.label == label)
            row = &existing;
    if (row == nullptr)
        row = &rows.emplace_back(Row{label});
    const double scale = 1.0 / framesPerSample;
    row->milliseconds += span.milliseconds * scale;
    row->spans += scale;
    if (span.kind == PassKind::present) {
        D3DSURFACE_DESC desc{};
        DemoApp::instance()->backBufferSurface()->GetDesc(&desc);
        row->floorMilliseconds += floor.passMilliseconds(desc.Width, desc.Height, desc.Format) * scale;
    } else {
        row->floorMilliseconds += floor.passMilliseconds(span.width, span.height, span.format) * scale;
    }
}

// Processor time of one frame: the calling thread's (the program, the driver's vertex work and
// binning, all serial) and the whole process's (with the rasteriser's worker threads).
struct ProcessorTime {
    double mainMilliseconds = 0.0;
    double allMilliseconds = 0.0;
};

double cpuMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

void printRows(const Sample& sample, const std::vector<Row>& rows, double readMilliseconds,
               const ProcessorTime& processor) {
    double frame = 0.0, floorTotal = 0.0;
    for (const Row& row : rows) {
        frame += row.milliseconds;
        floorTotal += row.floorMilliseconds;
    }
    std::printf(
        "\n%s, beat %g: %.1f ms a frame (%.1f frames/s), fill-rate floor %.1f ms; read-back %.1f ms\n",
        sample.part, sample.beat, frame, 1000.0 / frame, floorTotal, readMilliseconds);
    std::printf("processor time a frame: %.1f ms on the calling thread, %.1f ms in all threads\n",
                processor.mainMilliseconds, processor.allMilliseconds);
    std::printf("  %-40s %8s %6s %6s %10s %8s\n", "pass", "ms", "share", "spans", "floor ms", "x floor");
    for (const Row& row : rows)
        std::printf("  %-40s %8.2f %5.1f%% %6.1f %10.2f %8.1f\n", row.label.c_str(), row.milliseconds,
                    100.0 * row.milliseconds / frame, row.spans, row.floorMilliseconds,
                    row.milliseconds / row.floorMilliseconds);
}

// With --spans, every span of the last profiled frame of each beat is listed too.
void printSpans(const std::vector<PassSpan>& spans, const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < spans.size(); ++i)
        std::printf("    %-40s %8.2f ms %4u draws %2u clears %u targets\n", names[i].c_str(),
                    spans[i].milliseconds, spans[i].draws, spans[i].clears, spans[i].targetCount);
}

} // namespace

int main(int argc, char** argv) {
    bool listSpans = false;
    int width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--spans")
            listSpans = true;
        else if (arg != "--size" || i + 1 == argc || std::sscanf(argv[++i], "%dx%d", &width, &height) != 2)
            fail("usage: frame_profile_bench [--spans] [--size WxH]");
    }
    ShowSession show;
    if (std::string problem = show.start(width, height); !problem.empty())
        fail(problem);
    DemoApp& app = *DemoApp::instance();
    FillFloor floor(app);
    const std::int64_t frame = 1'000'000'000 / fps;
    std::vector<std::uint8_t> rgba;
    for (const Sample& sample : samples) {
        const std::int64_t at = beatNanoseconds(sample.beat);
        for (int warm = 2; warm > 0; --warm)
            if (std::string problem = show.renderAt(at - warm * frame); !problem.empty())
                fail(problem);
        std::vector<Row> rows;
        std::vector<PassSpan> lastSpans;
        std::vector<std::string> lastNames;
        double readMilliseconds = 0.0;
        ProcessorTime processor;
        for (int k = 0; k < framesPerSample; ++k) {
            const double mainStart = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
            const double allStart = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
            d3d9port::startPassProfile(app.direct3dDevice());
            if (std::string problem = show.renderAt(at + k * frame); !problem.empty())
                fail(problem);
            std::vector<PassSpan> spans;
            d3d9port::stopPassProfile(app.direct3dDevice(), spans);
            processor.mainMilliseconds +=
                (cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - mainStart) / framesPerSample;
            processor.allMilliseconds +=
                (cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - allStart) / framesPerSample;
            const auto readStart = std::chrono::steady_clock::now();
            if (std::string problem = show.readFrame(rgba); !problem.empty())
                fail(problem);
            readMilliseconds +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - readStart)
                    .count() /
                framesPerSample;
            const std::vector<std::string> names = labels(spans, app);
            for (std::size_t i = 0; i < spans.size(); ++i)
                addSpan(rows, names[i], spans[i], floor);
            lastSpans = std::move(spans);
            lastNames = names;
        }
        printRows(sample, rows, readMilliseconds, processor);
        if (listSpans)
            printSpans(lastSpans, lastNames);
    }
    return 0;
}
