/*
 * Implements Lock and Unlock for vertex and index buffers over one GL buffer each. Both classes
 * forward to a BufferStorage, whose constructor settles between mapping and a CPU copy; from then
 * on a null bytes_ means mapping. lock records the range and flags that unlock needs to pass the
 * data to GL, so the two calls must alternate.
 */
#include "buffers.h"
#include "device.h"
#include "fault_injection.h"

#include <new>

namespace d3d9port {

namespace {

// Size 0 is excluded because GL refuses to map an empty range.
bool locksByMapping(UINT size, DWORD usage) {
    return size != 0 && (usage & D3DUSAGE_WRITEONLY) != 0 && (usage & D3DUSAGE_DYNAMIC) == 0;
}

// Read-only returns alone, since GL rejects the read bit combined with invalidation or
// unsynchronised access. DISCARD invalidates the whole buffer, not just the locked range.
GLbitfield mapAccess(DWORD flags) {
    if ((flags & D3DLOCK_READONLY) != 0)
        return GL_MAP_READ_BIT;
    GLbitfield access = GL_MAP_WRITE_BIT;
    if ((flags & D3DLOCK_DISCARD) != 0)
        access |= GL_MAP_INVALIDATE_BUFFER_BIT;
    if ((flags & D3DLOCK_NOOVERWRITE) != 0)
        access |= GL_MAP_UNSYNCHRONIZED_BIT;
    return access;
}

// The pointer is cleared ahead of the injected fault, so a failed lock leaves null in it.
HRESULT lockUnlessFaulted(FaultCall kind, BufferStorage& storage, UINT offset, UINT size, void** data,
                          DWORD flags) {
    if (data == nullptr)
        return D3DERR_INVALIDCALL;
    *data = nullptr;
    if (const HRESULT fault = injectedFailure(kind); FAILED(fault))
        return fault;
    return storage.lock(offset, size, data, flags);
}

} // namespace

BufferStorage::BufferStorage(UINT size, std::uint64_t serial, DWORD usage) : serial_(serial), size_(size) {
    glCreateBuffers(1, &name_);
    glNamedBufferData(name_, GLsizeiptr(size), nullptr, GL_STATIC_DRAW);
    if (locksByMapping(size, usage))
        return;
    // An empty buffer still gets one byte, because a null bytes_ would send its locks down the
    // mapping path.
    bytes_.reset(static_cast<std::uint8_t*>(std::calloc(size == 0 ? 1 : size, 1)));
    if (bytes_ == nullptr)
        throw std::bad_alloc();
}

BufferStorage::~BufferStorage() {
    glDeleteBuffers(1, &name_);
}

HRESULT BufferStorage::lock(UINT offset, UINT size, void** data, DWORD flags) {
    if (data == nullptr || locked_)
        return D3DERR_INVALIDCALL;
    *data = nullptr;
    // Size 0 asks for everything from the offset on: in a 100-byte buffer, offset 40 gives 60
    // bytes. Offset 120 gives 0 here and is refused by the next check.
    if (size == 0)
        size = offset <= size_ ? size_ - offset : 0;
    // Subtracting avoids unsigned wrap-around: offset 16 plus size 0xFFFFFFF8 would wrap to 8 and
    // look valid. The first test keeps the subtraction from going below zero.
    if (offset > size_ || size > size_ - offset)
        return D3DERR_INVALIDCALL;
    if (bytes_ == nullptr) {
        // Reached when the offset equals the buffer size. The copy path accepts that case with an
        // empty range.
        if (size == 0)
            return D3DERR_INVALIDCALL;
        *data = glMapNamedBufferRange(name_, GLintptr(offset), GLsizeiptr(size), mapAccess(flags));
        if (*data == nullptr)
            return D3DERR_INVALIDCALL;
    } else {
        *data = bytes_.get() + offset;
    }
    // Recorded only on success, so a failed lock leaves the buffer unlocked and can be tried
    // again.
    lockedOffset_ = offset;
    lockedSize_ = size;
    lockedFlags_ = flags;
    locked_ = true;
    return D3D_OK;
}

// Unmapping hands mapped writes to GL. With a CPU copy only the locked range is uploaded, so a
// lock of 20 bytes at offset 40 sends bytes 40 to 59, and a read-only lock sends nothing.
HRESULT BufferStorage::unlock() {
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    if (bytes_ == nullptr)
        glUnmapNamedBuffer(name_);
    else if ((lockedFlags_ & D3DLOCK_READONLY) == 0 && lockedSize_ > 0)
        glNamedBufferSubData(name_, GLintptr(lockedOffset_), GLsizeiptr(lockedSize_),
                             bytes_.get() + lockedOffset_);
    return D3D_OK;
}

VertexBuffer::VertexBuffer(Device& device, UINT size, DWORD usage, DWORD fvf, D3DPOOL pool)
    : Resource(device), storage_(size, device.nextSerial(), usage), usage_(usage), fvf_(fvf), pool_(pool) {}

HRESULT VertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    return lockUnlessFaulted(FaultCall::lockVertexBuffer, storage_, offset, size, data, flags);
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

// The serial comes from the device, so caches can tell this buffer from an earlier one whose GL
// name it reuses.
IndexBuffer::IndexBuffer(Device& device, UINT size, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : Resource(device), storage_(size, device.nextSerial(), usage), usage_(usage), format_(format),
      pool_(pool) {}

HRESULT IndexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    return lockUnlessFaulted(FaultCall::lockIndexBuffer, storage_, offset, size, data, flags);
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
