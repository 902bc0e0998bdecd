/*
 * Turns a Direct3D element list into a GL vertex array and keeps that array's buffer bindings
 * current. create checks the list, and the constructor then fixes each attribute's format and
 * stream once. Later, bindStream and bindIndices attach buffers and skip GL calls when nothing has
 * changed. Those bindings must be changed only through these two methods, or the remembered state
 * no longer matches the vertex array.
 */
#include "declaration.h"

#include "d3d9_gl.h"
#include "device.h"
#include "diagnostics.h"

namespace d3d9port {

namespace {

// Shaders read these attributes as floats. Normalised integers are scaled, others keep their
// value: a byte of 255 reads 1.0 as UBYTE4N and 255.0 as UBYTE4.
struct AttributeFormat {
    GLint size; // components, or GL_BGRA for D3DCOLOR's byte order
    GLenum type;
    GLboolean normalised;
};

// Indexed by D3DDECLTYPE.
constexpr AttributeFormat attributeFormats[] = {
    {1, GL_FLOAT, GL_FALSE},                       // FLOAT1
    {2, GL_FLOAT, GL_FALSE},                       // FLOAT2
    {3, GL_FLOAT, GL_FALSE},                       // FLOAT3
    {4, GL_FLOAT, GL_FALSE},                       // FLOAT4
    {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE},          // D3DCOLOR
    {4, GL_UNSIGNED_BYTE, GL_FALSE},               // UBYTE4
    {2, GL_SHORT, GL_FALSE},                       // SHORT2
    {4, GL_SHORT, GL_FALSE},                       // SHORT4
    {4, GL_UNSIGNED_BYTE, GL_TRUE},                // UBYTE4N
    {2, GL_SHORT, GL_TRUE},                        // SHORT2N
    {4, GL_SHORT, GL_TRUE},                        // SHORT4N
    {2, GL_UNSIGNED_SHORT, GL_TRUE},               // USHORT2N
    {4, GL_UNSIGNED_SHORT, GL_TRUE},               // USHORT4N
    {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE}, // UDEC3 (w reads the top two bits)
    {4, GL_INT_2_10_10_10_REV, GL_TRUE},           // DEC3N (w reads the top two bits)
    {2, GL_HALF_FLOAT, GL_FALSE},                  // FLOAT16_2
    {4, GL_HALF_FLOAT, GL_FALSE},                  // FLOAT16_4
};

constexpr WORD endStream = 0xFF;

} // namespace

// elements must not be null and should end with the D3DDECL_END marker, which is not stored.
VertexDeclaration* VertexDeclaration::create(Device& device, const D3DVERTEXELEMENT9* elements,
                                             HRESULT* result) {
    std::vector<D3DVERTEXELEMENT9> list;
    for (const D3DVERTEXELEMENT9* e = elements; e->Stream != endStream; ++e) {
        // These limits protect later code: the stream indexes bound_ and shifts a bit in
        // usedStreams_, and the type indexes attributeFormats. The length test also stops a list
        // that lacks its end marker.
        if (list.size() == MAXD3DDECLLENGTH || e->Stream >= streamCount || e->Type >= D3DDECLTYPE_UNUSED) {
            *result = D3DERR_INVALIDCALL;
            return nullptr;
        }
        list.push_back(*e);
    }
    *result = D3D_OK;
    return new VertexDeclaration(device, std::move(list));
}

VertexDeclaration::VertexDeclaration(Device& device, std::vector<D3DVERTEXELEMENT9> elements)
    : device_(device), elements_(std::move(elements)) {
    glCreateVertexArrays(1, &vertexArray_);
    GLint maxAttributes = 16;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttributes);
    for (const D3DVERTEXELEMENT9& e : elements_) {
        const int location = attributeLocation(e.Usage, e.UsageIndex);
        // An element without a location is left out of the vertex array but stays in elements_, so
        // GetDeclaration still returns it.
        if (location < 0 || location >= maxAttributes) {
            // The key holds the usage above the low byte and the index in it: usage 5 with index 3
            // gives 1283.
            reportOnce("declaration usage without an attribute location", e.Usage * 256u + e.UsageIndex);
            continue;
        }
        const AttributeFormat& format = attributeFormats[e.Type];
        glVertexArrayAttribFormat(vertexArray_, GLuint(location), format.size, format.type, format.normalised,
                                  e.Offset);
        // The binding number is the stream number, so bindStream can pass its stream straight to
        // GL.
        glVertexArrayAttribBinding(vertexArray_, GLuint(location), e.Stream);
        glEnableVertexArrayAttrib(vertexArray_, GLuint(location));
        // Elements in streams 0 and 2 give the mask 5.
        usedStreams_ |= 1u << e.Stream;
    }
}

VertexDeclaration::~VertexDeclaration() {
    // The device has to drop the name before it is deleted, because GL may give the same name to a
    // later vertex array.
    device_->forgetVertexArray(vertexArray_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// The returned pointer carries its own reference, which the caller must release.
HRESULT VertexDeclaration::GetDevice(IDirect3DDevice9** device) {
    if (device == nullptr)
        return D3DERR_INVALIDCALL;
    *device = publicDevice(*device_);
    (*device)->AddRef();
    return D3D_OK;
}

HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
    if (count == nullptr)
        return D3DERR_INVALIDCALL;
    // The end marker counts, so three elements report 4. Null elements asks for the count alone;
    // otherwise the array must have room for that many, as *count is written but not read.
    const UINT total = UINT(elements_.size()) + 1;
    if (elements != nullptr) {
        for (std::size_t i = 0; i < elements_.size(); ++i)
            elements[i] = elements_[i];
        elements[elements_.size()] = D3DDECL_END();
    }
    *count = total;
    return D3D_OK;
}

void VertexDeclaration::bindStream(unsigned stream, const StreamBinding& binding) {
    StreamBinding& bound = bound_[stream];
    // Serials are compared rather than GL names, since a new buffer can have a deleted one's name.
    // The divisor is separate GL state and is checked on its own.
    if (bound.serial != binding.serial || bound.offset != binding.offset || bound.stride != binding.stride)
        glVertexArrayVertexBuffer(vertexArray_, stream, binding.buffer, binding.offset, binding.stride);
    if (bound.divisor != binding.divisor)
        glVertexArrayBindingDivisor(vertexArray_, stream, binding.divisor);
    bound = binding;
}

// The index buffer binding belongs to the vertex array, so it is remembered per declaration.
void VertexDeclaration::bindIndices(std::uint64_t serial, GLuint buffer) {
    if (boundIndices_ != serial)
        glVertexArrayElementBuffer(vertexArray_, buffer);
    boundIndices_ = serial;
}

// Null for a null pointer or an object of another class.
VertexDeclaration* portDeclaration(IDirect3DVertexDeclaration9* declaration) {
    return dynamic_cast<VertexDeclaration*>(declaration);
}

} // namespace d3d9port
