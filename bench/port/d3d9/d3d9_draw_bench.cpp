// CPU time per draw call: the port's device against a raw OpenGL loop making the same draws on the
// same context, measured in the same run; the ratios are printed at the end.
//
// Two workloads: the same state before every draw (what the cache should make nearly free), and a
// texture and the blend state changing before every draw.

#include <offscreen_device.h>

#include <d3d9_gl.h>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int drawsPerFinish = 256; // both loops wait for GL as often, so queues stay alike

// Both loops draw with this one program. Position must arrive at location 0 and the texture
// coordinates at location 2, which is where the raw vertex array puts them.
const char* const vertexShader = R"(#version 450
layout(location = 0) in vec4 position;
layout(location = 2) in vec4 texcoord0;
out vec4 uv;
void main() { gl_Position = position; uv = texcoord0; }
)";

// Binding 0 is the unit both loops fill, the port through SetTexture(0, ...) and the raw loop
// through glBindTextureUnit(0, ...).
const char* const fragmentShader = R"(#version 450
layout(binding = 0) uniform sampler2D image;
in vec4 uv;
layout(location = 0) out vec4 colour;
void main() { colour = texture(image, uv.xy); }
)";

// One device with the objects both loops draw: a tiny triangle fan, two textures.
struct Scene {
    // Owns the device and must outlive the objects below. They are plain pointers and GL names
    // that nothing frees by itself: destroy() has to be called while the device still exists.
    d3d9test::OffscreenDevice offscreen;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    IDirect3DTexture9* textures[2] = {};
    unsigned program = 0;
    // The raw loop's own objects, alike in content.
    GLuint rawVertexArray = 0, rawVertices = 0, rawIndices = 0, rawTextures[2] = {}, rawFramebuffer = 0,
           rawTarget = 0;

    bool create();
    void destroy();
};

// Makes the device first, as the GL calls further down need its context, then the port's objects,
// then their raw twins from the same vertex and index arrays. On false the caller must not go on
// to destroy(), which releases the objects without checking for null.
bool Scene::create() {
    if (!offscreen.create(64, 64))
        return false;
    IDirect3DDevice9* device = offscreen.device;
    // Two groups of four floats, 16 bytes each, make the 32-byte stride that both loops use.
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 16, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                          D3DDECL_END()};
    device->CreateVertexDeclaration(elements, &declaration);
    // Clip-space corners, passed through by the vertex shader. The square is 0.05 wide out of a
    // range of 2, which is 1.6 pixels on a 64-pixel target, so hardly any time goes into filling
    // pixels and the cost of the call itself shows.
    const float data[4][8] = {{-1, 1, 0, 1, 0, 0, 0, 0},
                              {-0.95f, 1, 0, 1, 1, 0, 0, 0},
                              {-0.95f, 0.95f, 0, 1, 1, 1, 0, 0},
                              {-1, 0.95f, 0, 1, 0, 1, 0, 0}};
    const std::uint16_t fan[4] = {0, 1, 2, 3};
    device->CreateVertexBuffer(sizeof data, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vertices, nullptr);
    device->CreateIndexBuffer(sizeof fan, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices,
                              nullptr);
    void* bytes = nullptr;
    // Offset 0 with size 0 locks the whole buffer.
    vertices->Lock(0, 0, &bytes, 0);
    std::memcpy(bytes, data, sizeof data);
    vertices->Unlock();
    indices->Lock(0, 0, &bytes, 0);
    std::memcpy(bytes, fan, sizeof fan);
    indices->Unlock();
    // Taken by reference so that CreateTexture fills the array's own slots. No image is uploaded
    // here or to the raw textures, as the picture drawn does not matter.
    for (IDirect3DTexture9*& texture : textures)
        device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    program = d3d9test::linkProgram(vertexShader, fragmentShader);

    // The glCreate and glNamed functions work on objects by name without binding them, so building
    // the raw twins leaves the bindings the port's device relies on as they were.
    glCreateBuffers(1, &rawVertices);
    glNamedBufferData(rawVertices, sizeof data, data, GL_STATIC_DRAW);
    glCreateBuffers(1, &rawIndices);
    glNamedBufferData(rawIndices, sizeof fan, fan, GL_STATIC_DRAW);
    glCreateVertexArrays(1, &rawVertexArray);
    glVertexArrayVertexBuffer(rawVertexArray, 0, rawVertices, 0, 32);
    glVertexArrayElementBuffer(rawVertexArray, rawIndices);
    // Both attributes read from buffer binding 0, at byte 0 and byte 16 of each 32-byte vertex,
    // matching the declaration above.
    for (GLuint location : {0u, 2u}) {
        glVertexArrayAttribFormat(rawVertexArray, location, 4, GL_FLOAT, GL_FALSE, location == 0 ? 0 : 16);
        glVertexArrayAttribBinding(rawVertexArray, location, 0);
        glEnableVertexArrayAttrib(rawVertexArray, location);
    }
    glCreateTextures(GL_TEXTURE_2D, 2, rawTextures);
    for (GLuint texture : rawTextures)
        glTextureStorage2D(texture, 1, GL_RGBA8, 16, 16);
    glCreateTextures(GL_TEXTURE_2D, 1, &rawTarget);
    glTextureStorage2D(rawTarget, 1, GL_RGB8, 64, 64);
    glCreateFramebuffers(1, &rawFramebuffer);
    glNamedFramebufferTexture(rawFramebuffer, GL_COLOR_ATTACHMENT0, rawTarget, 0);
    return program != 0 && declaration != nullptr && textures[1] != nullptr;
}

void Scene::destroy() {
    glDeleteFramebuffers(1, &rawFramebuffer);
    glDeleteTextures(1, &rawTarget);
    glDeleteTextures(2, rawTextures);
    glDeleteVertexArrays(1, &rawVertexArray);
    glDeleteBuffers(1, &rawVertices);
    glDeleteBuffers(1, &rawIndices);
    IDirect3DDevice9* device = offscreen.device;
    d3d9port::deleteProgram(device, program);
    // A Direct3D 9 device keeps a reference to whatever is bound to it. Unbinding first lets the
    // Release calls below drop the last references.
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    device->SetVertexDeclaration(nullptr);
    for (IDirect3DTexture9* texture : textures)
        texture->Release();
    indices->Release();
    vertices->Release();
    declaration->Release();
}

void portDraws(benchmark::State& state, Scene& s, bool changing) {
    IDirect3DDevice9* device = s.offscreen.device;
    d3d9port::setProgram(device, s.program);
    int draw = 0;
    for (auto _ : state) {
        // Without changing, this is false throughout: texture 0 and no blending. With it, draws 0,
        // 2, 4 use texture 0 unblended and draws 1, 3, 5 use texture 1 blended, so both states
        // differ from the draw before.
        const bool odd = changing && (draw & 1) != 0;
        device->SetVertexDeclaration(s.declaration);
        device->SetStreamSource(0, s.vertices, 0, 32);
        device->SetIndices(s.indices);
        device->SetTexture(0, s.textures[odd ? 1 : 0]);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, odd ? TRUE : FALSE);
        // A fan of 2 triangles takes 4 indices, the same 4 that the raw loop passes to
        // glDrawElements.
        device->DrawIndexedPrimitive(D3DPT_TRIANGLEFAN, 0, 0, 4, 0, 2);
        if (++draw % drawsPerFinish == 0)
            glFinish();
    }
    // The timer has stopped by now. This drains what is left, so it does not spill into the next
    // run: of 300 draws, 256 were waited for inside the loop and 44 are waited for here.
    glFinish();
    state.SetItemsProcessed(state.iterations());
}

// What a hand-written GL renderer issues for the same draws: binds and the draw, every time. It changes
// GL state behind the device's cache, so these run after the port's.
void rawDraws(benchmark::State& state, Scene& s, bool changing) {
    // Set once outside the timed loop, as the port's program is.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.rawFramebuffer);
    glViewport(0, 0, 64, 64);
    glUseProgram(s.program);
    int draw = 0;
    for (auto _ : state) {
        const bool odd = changing && (draw & 1) != 0;
        // The vertex array carries the vertex format, vertex buffer and index buffer together, so
        // this one bind does the work of the port's declaration, stream and index calls.
        glBindVertexArray(s.rawVertexArray);
        glBindTextureUnit(0, s.rawTextures[odd ? 1 : 0]);
        if (odd)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glDrawElements(GL_TRIANGLE_FAN, 4, GL_UNSIGNED_SHORT, nullptr);
        if (++draw % drawsPerFinish == 0)
            glFinish();
    }
    glFinish();
    state.SetItemsProcessed(state.iterations());
}

// Collects the CPU time per iteration of every run, then prints port/raw ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Takes single runs and, when there are repetitions, their mean, which is reported after
        // them and replaces them; median and deviation are passed over. The benchmarks set no time
        // unit, so the figures are in the library's default, nanoseconds.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                cpuNanoseconds_[run.run_name.str()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        // These names must equal the registered ones. Options such as MinTime or Repetitions on a
        // registration add a suffix to the run name, and the lookup would then find nothing and
        // print no ratio.
        for (const char* workload : {"same_state", "changing_state"}) {
            const auto port = cpuNanoseconds_.find(std::string("port_draw/") + workload);
            const auto raw = cpuNanoseconds_.find(std::string("raw_gl_draw/") + workload);
            if (port != cpuNanoseconds_.end() && raw != cpuNanoseconds_.end())
                std::printf("CPU time per draw, port / raw GL (%s): %.2f (%.0f ns / %.0f ns)\n", workload,
                            port->second / raw->second, port->second, raw->second);
        }
    }

private:
    std::map<std::string, double> cpuNanoseconds_;
};

} // namespace

int main(int argc, char** argv) {
    Scene scene;
    if (!scene.create()) {
        std::fprintf(stderr, "no offscreen device\n");
        return 1;
    }
    // Registered ahead of the raw loops because benchmarks run in this order unless the command
    // line asks for interleaving. The lambdas hold the scene by reference, so it has to live until
    // the runs are over, and take changing by value, as the loop variable is gone by then.
    for (bool changing : {false, true})
        benchmark::RegisterBenchmark(
            changing ? "port_draw/changing_state" : "port_draw/same_state",
            [&scene, changing](benchmark::State& state) { portDraws(state, scene, changing); });
    for (bool changing : {false, true})
        benchmark::RegisterBenchmark(
            changing ? "raw_gl_draw/changing_state" : "raw_gl_draw/same_state",
            [&scene, changing](benchmark::State& state) { rawDraws(state, scene, changing); });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    // Only after the last run, and before the scene's device goes away at the end of main.
    scene.destroy();
    return 0;
}
