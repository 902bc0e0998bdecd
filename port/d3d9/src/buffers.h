#pragma once
// Vertex and index buffers. A static write-only buffer (geometry filled once) is locked by mapping the
// GL buffer itself, so its bytes are written once and held once. Every other buffer keeps a CPU copy
// that Lock hands out and Unlock uploads in the locked range; the copy starts as zero pages from
// calloc, not as a cleared array.

#include "resource.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace d3d9port {

class BufferStorage {
public:
    BufferStorage(UINT size, std::uint64_t serial, DWORD usage);
    BufferStorage(const BufferStorage&) = delete;
    BufferStorage& operator=(const BufferStorage&) = delete;
    ~BufferStorage();

    GLuint name() const { return name_; }
    std::uint64_t serial() const { return serial_; }
    UINT size() const { return size_; }
    HRESULT lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT unlock();

private:
    GLuint name_ = 0;
    std::uint64_t serial_; // unique for the device's lifetime, unlike GL names, which are reused
    struct FreeBytes {
        void operator()(std::uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<std::uint8_t, FreeBytes> bytes_; // what the GL buffer holds (size_ bytes); null
                                                     // when locks map the GL buffer
    UINT size_;
    UINT lockedOffset_ = 0;
    UINT lockedSize_ = 0;
    DWORD lockedFlags_ = 0;
    bool locked_ = false;
};

class VertexBuffer final : public Resource<IDirect3DVertexBuffer9, D3DRTYPE_VERTEXBUFFER> {
public:
    VertexBuffer(Device& device, UINT size, DWORD usage, DWORD fvf, D3DPOOL pool);
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    const BufferStorage& storage() const { return storage_; }

private:
    BufferStorage storage_;
    DWORD usage_;
    DWORD fvf_;
    D3DPOOL pool_;
};

class IndexBuffer final : public Resource<IDirect3DIndexBuffer9, D3DRTYPE_INDEXBUFFER> {
public:
    IndexBuffer(Device& device, UINT size, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
    const BufferStorage& storage() const { return storage_; }
    GLenum indexType() const { return format_ == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT; }
    UINT indexSize() const { return format_ == D3DFMT_INDEX32 ? 4 : 2; }

private:
    BufferStorage storage_;
    DWORD usage_;
    D3DFORMAT format_;
    D3DPOOL pool_;
};

// The port's buffers behind interfaces; null for null or foreign objects.
VertexBuffer* portVertexBuffer(IDirect3DVertexBuffer9* buffer);
IndexBuffer* portIndexBuffer(IDirect3DIndexBuffer9* buffer);

} // namespace d3d9port
