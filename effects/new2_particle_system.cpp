#include "new2_particle_system.h"

#include "assets/shader_manager.h"
#include "platform/random.h"
#include "platform/result_check.h"

#include <port_com.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace VAREVOZAZ {

namespace {

// Indexed directly by the particle type, so the order of the names defines the types. An entry
// missing after a rise in typeCount would be a null pointer.
const wchar_t* const effectFiles[New2ParticleSystem::typeCount] = {L"h_particles.fx", L"h_particles2.fx",
                                                                   L"h_particles3.fx", L"h_particles4.fx"};

// Corners 0 and 1 sit one unit of least precision above the integer, so that a shader truncating
// the number reads the corner it means however the value was interpolated or rounded.
const float cornerNumbers[4] = {1.1920929e-07f, 1.0000001f, 2.0f, 3.0f};

// The triangles (0, 2, 1) and (3, 1, 2) of the corner quad, shifted by four for each particle.
const std::uint32_t quadOrder[New2ParticleSystem::indicesPerParticle] = {0, 2, 1, 3, 1, 2};

// The corner number from stream 0; two overlapping four-float views of the instance record, so the
// eighth random float is never read.
const D3DVERTEXELEMENT9 particleElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {1, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {1, 12, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    D3DDECL_END()};

void logLine(const char* text) {
    std::fputs(text, stdout);
    std::fputs("\n", stdout);
    // Flushing at once keeps the message from being lost in the output buffer if the program stops
    // abruptly afterwards.
    std::fflush(stdout);
}

} // namespace

New2ParticleSystem::~New2ParticleSystem() {
    portRelease(declaration);
    portRelease(indices);
    portRelease(instances);
    portRelease(corners);
}

int New2ParticleSystem::init(IDirect3DDevice9* targetDevice, std::uint32_t particleCount, int particleType) {
    device = targetDevice;
    // The range is checked before the type indexes the table of file names. A rejected type leaves
    // the effect id and the stored type as they were.
    if (particleType < 0 || particleType >= typeCount)
        return 0;
    effect = ShaderManager::instance()->load(effectFiles[particleType]);
    type = particleType;
    if (effect == -1)
        return 0;
    failed(device->CreateVertexDeclaration(particleElements, &declaration));
    // Must be set before the buffers are created, because their sizes and fill loops read it.
    count = particleCount;
    if (!createInstances()) {
        logLine("New2ParticleSystem::init: Error creating vertexbuffer.");
        return 0;
    }
    if (!createCorners()) {
        logLine("ParticleEmitter::createEmitter: Error creating vertexbuffer.");
        return 0;
    }
    // The indices come last so that render can take a null index buffer as the sign that an
    // earlier buffer failed.
    if (!createIndices()) {
        logLine("ParticleEmitter::createEmitter: Error creating indexbuffer.");
        return 0;
    }
    return 1;
}

bool New2ParticleSystem::createInstances() {
    // A count whose byte size does not fit 32 bits would make a short buffer that the fill overruns.
    if (count > UINT32_MAX / instanceStride)
        return false;
    // With 32 bytes per record, 1000 particles take 32000 bytes, and the loop below fills 8000
    // floats. The managed pool keeps a system copy, so the random values survive a device reset
    // without being drawn again.
    const UINT bytes = count * instanceStride;
    if (failed(
            device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &instances, nullptr)))
        return false;
    void* data = nullptr;
    if (failed(instances->Lock(0, 0, &data, 0)))
        return false;
    float* values = static_cast<float*>(data);
    // All eight floats of a record are drawn, including the one the declaration leaves out;
    // skipping it would shift the random sequence for everything drawn later.
    for (std::uint32_t i = 0; i < count * (instanceStride / sizeof(float)); ++i)
        values[i] = randomSigned();
    instances->Unlock();
    return true;
}

// One set of four corners serves the whole cloud, because instancing replays it for each particle.
bool New2ParticleSystem::createCorners() {
    if (failed(device->CreateVertexBuffer(sizeof cornerNumbers, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                          &corners, nullptr)))
        return false;
    void* data = nullptr;
    if (failed(corners->Lock(0, 0, &data, 0)))
        return false;
    std::memcpy(data, cornerNumbers, sizeof cornerNumbers);
    corners->Unlock();
    return true;
}

bool New2ParticleSystem::createIndices() {
    const UINT bytes = count * indicesPerParticle * sizeof(std::uint16_t);
    if (failed(device->CreateIndexBuffer(bytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices,
                                         nullptr)))
        return false;
    // render takes a system without its index buffer for one whose init failed, so a buffer that
    // cannot be filled is not kept.
    void* data = nullptr;
    if (failed(indices->Lock(0, 0, &data, 0))) {
        portRelease(indices);
        return false;
    }
    // Only the first particle's six are drawn; the rest wrap past 16383 particles, harmlessly.
    std::uint16_t* values = static_cast<std::uint16_t*>(data);
    for (std::uint32_t i = 0; i < count; ++i)
        for (UINT k = 0; k < indicesPerParticle; ++k)
            values[i * indicesPerParticle + k] = static_cast<std::uint16_t>(4 * i + quadOrder[k]);
    indices->Unlock();
    return true;
}

// Like the other setters, this touches no device state and may be called before or after init. The
// result is 1 whatever the arguments.
int New2ParticleSystem::setSpeed(float x, float y, float z, float w) {
    speed = D3DXVECTOR4(x, y, z, w);
    return 1;
}

int New2ParticleSystem::setSystemSize(float x, float y, float z, float w) {
    systemSize = D3DXVECTOR4(x, y, z, w);
    return 1;
}

int New2ParticleSystem::setSize(float value) {
    size = value;
    return 1;
}

int New2ParticleSystem::setColour(float r, float g, float b, float a) {
    colour = D3DXVECTOR4(r, g, b, a);
    return 1;
}

int New2ParticleSystem::setTexture(IDirect3DBaseTexture9* value) {
    // No reference is added, so the caller must keep the texture alive for as long as this system
    // may render with it.
    texture = value;
    return 1;
}

void New2ParticleSystem::setParameters(ID3DXEffect* fx, const FrameContext* ctx, const D3DXMATRIX* projection,
                                       const D3DXMATRIX* view, const D3DXMATRIX* world,
                                       const D3DXVECTOR4* cameraPosition, const D3DXVECTOR4& controlVector) {
    fx->SetMatrix("Projection", projection);
    fx->SetMatrix("View", view);
    fx->SetMatrix("World", world);
    fx->SetVector("cameraPosition", cameraPosition);
    fx->SetVector("ParticleSpeed", &speed);
    fx->SetVector("ParticleSystemSize", &systemSize);
    fx->SetVector("ParticleColour", &colour);
    fx->SetFloat("ParticleSize", size);
    fx->SetVector("controlVector", &controlVector);
    fx->SetFloat("time", ctx->seconds);
    // The fallback is looked up on every call, so a system without its own texture follows
    // whichever frame context it is given.
    fx->SetTexture("BaseTexture", texture != nullptr ? texture : ctx->targetTextures[2]);
    fx->SetTexture("DepthTexture", ctx->targetTextures[3]);
}

void New2ParticleSystem::drawInstances() {
    device->SetVertexDeclaration(declaration);
    device->SetIndices(indices);
    device->SetStreamSource(0, corners, 0, cornerStride);
    // Stream 0 supplies the indexed quad and repeats it count times. The count shares this word
    // with the flag in bit 30, and the limit in createInstances keeps it well below that bit.
    device->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | count);
    device->SetStreamSource(1, instances, 0, instanceStride);
    // The divider of 1 advances the random record once per quad, so all four corners of a particle
    // see the same values.
    device->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1);
    // The vertex and triangle counts describe a single instance: with 500 particles, these two
    // triangles become 1000.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
    // Stream frequencies are device state that outlives the draw; left set, they would make later
    // ordinary draws instanced.
    device->SetStreamSourceFreq(0, 1);
    device->SetStreamSourceFreq(1, 1);
}

int New2ParticleSystem::render(const FrameContext* ctx, const D3DXMATRIX* projection, const D3DXMATRIX* view,
                               const D3DXMATRIX* world, const D3DXVECTOR4* cameraPosition,
                               D3DXVECTOR4 controlVector) {
    // A system whose init failed has nothing complete to draw; its owner renders it all the same.
    if (effect == -1 || indices == nullptr)
        return 1;
    ShaderManager* shaders = ShaderManager::instance();
    ID3DXEffect* fx = nullptr;
    UINT passes = 0;
    shaders->beginTechnique(effect, "Test", &passes, &fx);
    for (UINT pass = 0; pass < passes; ++pass) {
        shaders->beginPass(effect, pass);
        setParameters(fx, ctx, projection, view, world, cameraPosition, controlVector);
        // The parameters were changed inside an active pass, so they must be committed here;
        // otherwise the draw would use the values from before the pass began.
        fx->CommitChanges();
        drawInstances();
        shaders->endPass(effect);
    }
    shaders->end(effect);
    return 1;
}

} // namespace VAREVOZAZ
