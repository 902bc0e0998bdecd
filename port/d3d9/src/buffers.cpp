#include "buffers.h"
#include "device.h"

#include <new>

namespace d3d9port {

BufferStorage::BufferStorage(UINT size, std::uint64_t serial)
    : serial_(serial), bytes_(static_cast<std::uint8_t*>(std::calloc(size == 0 ? 1 : size, 1))), size_(size) {
    if (bytes_ == nullptr)
        throw std::bad_alloc();
    glCreateBuffers(1, &name_);
    glNamedBufferData(name_, GLsizeiptr(size), nullptr, GL_STATIC_DRAW);
}

BufferStorage::~BufferStorage() {
    glDeleteBuffers(1, &name_);
}

HRESULT BufferStorage::lock(UINT offset, UINT size, void** data, DWORD flags) {
    if (data == nullptr || locked_)
        return D3DERR_INVALIDCALL;
    *data = nullptr;
    if (size == 0)
        size = offset <= size_ ? UINT(size_) - offset : 0;
    if (offset > size_ || size > size_ - offset)
        return D3DERR_INVALIDCALL;
    lockedOffset_ = offset;
    lockedSize_ = size;
    lockedFlags_ = flags;
    locked_ = true;
    *data = bytes_.get() + offset;
    return D3D_OK;
}

HRESULT BufferStorage::unlock() {
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    if ((lockedFlags_ & D3DLOCK_READONLY) == 0 && lockedSize_ > 0)
        glNamedBufferSubData(name_, GLintptr(lockedOffset_), GLsizeiptr(lockedSize_),
                             bytes_.get() + lockedOffset_);
    return D3D_OK;
}

VertexBuffer::VertexBuffer(Device& device, UINT size, DWORD usage, DWORD fvf, D3DPOOL pool)
    : Resource(device), storage_(size, device.nextSerial()), usage_(usage), fvf_(fvf), pool_(pool) {}

HRESULT VertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    return storage_.lock(offset, size, data, flags);
}

HRESULT VertexBuffer::Unlock() {
    return storage_.unlock();
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (desc == nullptr)
        return D3DERR_INVALIDCALL;
    *desc = {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage_, pool_, storage_.size(), fvf_};
    return D3D_OK;
}

IndexBuffer::IndexBuffer(Device& device, UINT size, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : Resource(device), storage_(size, device.nextSerial()), usage_(usage), format_(format), pool_(pool) {}

HRESULT IndexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    return storage_.lock(offset, size, data, flags);
}

HRESULT IndexBuffer::Unlock() {
    return storage_.unlock();
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
    if (desc == nullptr)
        return D3DERR_INVALIDCALL;
    *desc = {format_, D3DRTYPE_INDEXBUFFER, usage_, pool_, storage_.size()};
    return D3D_OK;
}

VertexBuffer* portVertexBuffer(IDirect3DVertexBuffer9* buffer) {
    return dynamic_cast<VertexBuffer*>(buffer);
}
IndexBuffer* portIndexBuffer(IDirect3DIndexBuffer9* buffer) {
    return dynamic_cast<IndexBuffer*>(buffer);
}

} // namespace d3d9port
