#pragma once
// A vertex declaration and the GL vertex array that realises it: each element goes to the attribute
// location of its semantic (attributeLocation), reading from the binding of its stream.

#include "device_hold.h"

#include <d3d9.h>
#include <port_com.h>

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace d3d9port {

constexpr unsigned streamCount = 16;

// What a vertex array binding was last given, so repeated draws skip the GL calls.
struct StreamBinding {
    std::uint64_t serial = 0; // of the buffer (BufferStorage::serial), 0 for none
    GLuint buffer = 0;
    GLintptr offset = 0;
    GLsizei stride = 0;
    GLuint divisor = 0;
    bool operator==(const StreamBinding&) const = default;
};

class VertexDeclaration final : public ComObject<IDirect3DVertexDeclaration9> {
public:
    // Null (with *result set) when an element is malformed.
    static VertexDeclaration* create(Device& device, const D3DVERTEXELEMENT9* elements, HRESULT* result);
    ~VertexDeclaration() override;

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;

    GLuint vertexArray() const { return vertexArray_; }
    unsigned usedStreams() const { return usedStreams_; } // bit per stream
    void bindStream(unsigned stream, const StreamBinding& binding);
    void bindIndices(std::uint64_t serial, GLuint buffer);

private:
    VertexDeclaration(Device& device, std::vector<D3DVERTEXELEMENT9> elements);

    DeviceHold device_;
    std::vector<D3DVERTEXELEMENT9> elements_; // without the end marker
    GLuint vertexArray_ = 0;
    unsigned usedStreams_ = 0;
    std::array<StreamBinding, streamCount> bound_{};
    std::uint64_t boundIndices_ = 0; // serial of the element buffer
};

VertexDeclaration* portDeclaration(IDirect3DVertexDeclaration9* declaration);

} // namespace d3d9port
