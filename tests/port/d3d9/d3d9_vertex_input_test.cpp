// Pixel tests of vertex input: declarations meet shader inputs by semantic, instancing by stream
// frequency, primitive kinds.

#include "render_fixture.h"

#include <d3d9_gl.h>

#include <cstring>

namespace {

using d3d9test::pixel;
using d3d9test::RenderTest;
using d3d9test::targetSize;

constexpr std::uint32_t black = 0x000000FF;

// Drops alpha, so 0xFF8000FF becomes 0xFF8000 and the checks compare colour alone.
std::uint32_t rgb(std::uint32_t rgba) {
    return rgba >> 8;
}

// Taking the array by reference keeps its length, so sizeof data is the size of all elements and
// not of a pointer. The creation reference goes into owned; the returned pointer carries none of
// its own, so callers must not release it.
template <class T, std::size_t n>
IDirect3DVertexBuffer9* vertexBuffer(IDirect3DDevice9* device, const T (&data)[n],
                                     std::vector<IUnknown*>& owned) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    // EXPECT is used because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_EQ(
        device->CreateVertexBuffer(sizeof data, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer, nullptr),
        D3D_OK);
    void* bytes = nullptr;
    // Offset 0 with size 0 locks the whole buffer.
    buffer->Lock(0, 0, &bytes, 0);
    std::memcpy(bytes, data, sizeof data);
    buffer->Unlock();
    owned.push_back(buffer);
    return buffer;
}

// A shader reading colours from TEXCOORD1 (location 3) and NORMAL0 (location 1), declared in the
// opposite order of the declarations below.
const char* const semanticVertexShader = R"(#version 450
layout(location = 1) in vec3 normal0;
layout(location = 3) in vec4 texcoord1;
layout(location = 0) in vec4 position;
out vec3 colour;
void main() { gl_Position = position; colour = texcoord1.w > 0.5 ? normal0 : texcoord1.xyz; }
)";

// Both vertex shaders that are paired with this one name their output colour, which is how the
// stages link.
const char* const colourFragmentShader = R"(#version 450
in vec3 colour;
layout(location = 0) out vec4 result;
void main() { result = vec4(colour, 1); }
)";

// Memory order, declaration order and shader order all differ here, so matching by position in a
// list would fail. Only usage and usage index connect an element to its input.
TEST_F(RenderTest, DeclarationsMeetShaderInputsBySemanticInAnyOrder) {
    // Per vertex: TEXCOORD1 (4 floats), NORMAL0 (3 floats), POSITION0 (4 floats).
    struct Vertex {
        // The members fix the offsets used below: texcoord1 at 0, normal at 4 * 4 = 16, position
        // at 16 + 3 * 4 = 28, with a stride of 44 bytes. A change here must be repeated in the
        // elements.
        float texcoord1[4];
        float normal[3];
        float position[4];
    };
    const Vertex vertices[] = {
        {{0, 0, 0, 1}, {1, 0.5f, 0}, {-1, 1, 0, 1}},
        {{0, 0, 0, 1}, {1, 0.5f, 0}, {1, 1, 0, 1}},
        {{0, 0, 0, 1}, {1, 0.5f, 0}, {1, -1, 0, 1}},
        {{0, 0, 0, 1}, {1, 0.5f, 0}, {-1, -1, 0, 1}},
    };
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 28, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 16, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
        D3DDECL_END(),
    };
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    owned.push_back(declaration);
    useProgram(semanticVertexShader, colourFragmentShader);
    device->SetVertexDeclaration(declaration);
    device->SetStreamSource(0, vertexBuffer(device, vertices, owned), 0, sizeof(Vertex));
    device->SetIndices(quadIndices);
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLEFAN, 0, 0, 4, 0, 2), D3D_OK);
    // TEXCOORD1 has w = 1, so the shader picks the normal (1, 0.5, 0). Its 0.5 becomes 127.5,
    // rounded to 0x80. Had the w of TEXCOORD1 not arrived, the black in its xyz would show
    // instead.
    EXPECT_EQ(rgb(pixel(readBackBuffer(), targetSize, 32, 32)), 0xFF8000u);
}

TEST_F(RenderTest, InstancingDrawsACopyPerInstanceRecord) {
    // Stream 0: the corners of a unit square (corner number as POSITION0, like the particles).
    const float corners[] = {0, 1, 2, 3};
    // Stream 1: per instance the square's top-left corner (x, y) and a colour (TEXCOORD1).
    struct Instance {
        float x, y, r, g;
    };
    // Each square is one clip-space unit wide and high, a quarter of the target. The four records
    // start at top left, top right, bottom left and bottom right, so each instance can be checked
    // in its own quadrant.
    const Instance instances[] = {{-1, 1, 1, 0}, {0, 1, 0, 1}, {-1, 0, 1, 1}, {0, 0, 0.5f, 0.25f}};
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {1, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
        D3DDECL_END(),
    };
    // Corners run clockwise from the top left: 1 and 2 move right, 2 and 3 move down. Corner 2 of
    // the record at (-1, 1) therefore lands at (0, 0).
    const char* placeInstance = R"(#version 450
layout(location = 0) in float corner;
layout(location = 3) in vec4 instance;
out vec3 colour;
void main() {
    vec2 offset = vec2(corner == 1.0 || corner == 2.0 ? 1.0 : 0.0, corner >= 2.0 ? -1.0 : 0.0);
    gl_Position = vec4(instance.xy + offset, 0, 1);
    colour = vec3(instance.zw, 0);
}
)";
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    ASSERT_EQ(device->CreateIndexBuffer(sizeof indices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                        &indexBuffer, nullptr),
              D3D_OK);
    owned.push_back(indexBuffer);
    void* bytes = nullptr;
    indexBuffer->Lock(0, 0, &bytes, 0);
    std::memcpy(bytes, indices, sizeof indices);
    indexBuffer->Unlock();
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    owned.push_back(declaration);
    useProgram(placeInstance, colourFragmentShader);
    device->SetVertexDeclaration(declaration);
    device->SetIndices(indexBuffer);
    device->SetStreamSource(0, vertexBuffer(device, corners, owned), 0, 4);
    // On the indexed stream the number is how many instances to draw, here 4.
    device->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | 4);
    device->SetStreamSource(1, vertexBuffer(device, instances, owned), 0, sizeof(Instance));
    // On the instance stream the number is how many instances share one record; 1 moves to the
    // next record for each copy.
    device->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // The vertex and primitive counts describe a single copy. The repetition comes only from the
    // frequency of stream 0.
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    const auto pixels = readBackBuffer();
    EXPECT_EQ(rgb(pixel(pixels, targetSize, 16, 16)), 0xFF0000u);
    EXPECT_EQ(rgb(pixel(pixels, targetSize, 48, 16)), 0x00FF00u);
    EXPECT_EQ(rgb(pixel(pixels, targetSize, 16, 48)), 0xFFFF00u);
    // 0.5 * 255 = 127.5 rounds to 0x80 and 0.25 * 255 = 63.75 to 0x40.
    EXPECT_EQ(rgb(pixel(pixels, targetSize, 48, 48)), 0x804000u);

    // Frequencies back to 1: one copy, stream 1 read per vertex.
    device->SetStreamSourceFreq(0, 1);
    // Both streams have to be reset, since the frequencies are device state that outlasts the
    // draw.
    device->SetStreamSourceFreq(1, 1);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // Vertices 2 and 3 both land on (0, -1), because (-1, 0) + (1, -1) equals (0, 0) + (0, -1).
    // The second triangle then has no area.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
    const auto single = readBackBuffer();
    // Vertex i now takes record i: one triangle from (-1, 1), (1, 1) and (0, -1), nothing below it.
    EXPECT_NE(pixel(single, targetSize, 32, 16), black);
    // At row 48 y is about -0.52 and the triangle spans only x from -0.24 to 0.24. Columns 16 and
    // 48 lie at about -0.48 and 0.52, outside it, whereas instancing would have filled both.
    EXPECT_EQ(pixel(single, targetSize, 16, 48), black);
    EXPECT_EQ(pixel(single, targetSize, 48, 48), black);
}

TEST_F(RenderTest, DrawsStripsListsAndUnindexedPrimitives) {
    const unsigned solid = useProgram(d3d9test::passThroughVertexShader, d3d9test::fillFragmentShader);
    fill(solid, 1, 1, 1);
    // Four corners in strip order: top-left, top-right, bottom-left, bottom-right.
    const float strip[4][8] = {{-1, 1, 0, 1, 0, 0, 0, 0},
                               {1, 1, 0, 1, 0, 0, 0, 0},
                               {-1, -1, 0, 1, 0, 0, 0, 0},
                               {1, -1, 0, 1, 0, 0, 0, 0}};
    device->SetVertexDeclaration(quadDeclaration);
    // Eight floats per vertex make the stride of 32 bytes.
    device->SetStreamSource(0, vertexBuffer(device, strip, owned), 0, 32);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    const auto whole = readBackBuffer();
    // The strip's triangles meet on the line from top right to bottom left. Both pixels lie just
    // below it, near its two ends, so they need the second triangle (1, 2, 3): pixel (10, 54) is
    // at about x = -0.67, y = -0.70.
    EXPECT_NE(pixel(whole, targetSize, 10, 54), black);
    EXPECT_NE(pixel(whole, targetSize, 54, 10), black);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // The same buffer read as a list uses vertices 0, 1 and 2 only, so the lower-right half stays
    // black.
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK); // the upper-left triangle only
    const auto half = readBackBuffer();
    EXPECT_NE(pixel(half, targetSize, 10, 10), black);
    EXPECT_EQ(pixel(half, targetSize, 54, 54), black);
    // The primitive types end at 6, the triangle fan, so 9 must be turned down with an error.
    EXPECT_EQ(device->DrawPrimitive(D3DPRIMITIVETYPE(9), 0, 1), D3DERR_INVALIDCALL);
}

} // namespace
