/*
 * Provides a read-only IStream over bytes copied at creation, so the caller's buffer isn't needed
 * afterwards. SHCreateMemStream builds a MemoryStream, whose StreamBytes member holds the copy for
 * the stream's whole life and gives it up when the last reference is released. Allocation failures
 * travel as std::bad_alloc inside and are turned into null or E_OUTOFMEMORY at the interface.
 */
#include <shlwapi.h>

#include <port_com.h>
#include <spare_block.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Documents and archives of one stream after another.
portmemory::SpareBlock& spareBlock() {
    static portmemory::SpareBlock spare;
    return spare;
}

// The stream's own copy of its bytes. From 2 MiB on it is a spare block (see spare_block.h): from
// the heap, a block that size goes back to the system when freed and is faulted in again, page by
// page, for the next stream.
class StreamBytes {
public:
    StreamBytes(const BYTE* data, std::size_t size) : size_(size), capacity_(size) {
        // malloc(0) may return null, which would look like a failure, so an empty stream still
        // asks for one byte.
        void* storage = isSpareBlock() ? spareBlock().take(capacity_) : std::malloc(size == 0 ? 1 : size);
        if (storage == nullptr)
            throw std::bad_alloc();
        bytes_ = static_cast<BYTE*>(storage);
        // data may be null for an empty stream, and memcpy mustn't be given null.
        if (size != 0)
            std::memcpy(bytes_, data, size);
    }
    StreamBytes(const StreamBytes&) = delete;
    StreamBytes& operator=(const StreamBytes&) = delete;
    ~StreamBytes() {
        // The test uses size_, which never changes, so the block goes back to where it came from;
        // a spare block is returned with its real capacity.
        if (isSpareBlock())
            spareBlock().keep(bytes_, capacity_);
        else
            std::free(bytes_);
    }

    const BYTE* data() const { return bytes_; }
    std::size_t size() const { return size_; }

private:
    bool isSpareBlock() const { return size_ >= portmemory::spareBlockFrom; }

    BYTE* bytes_ = nullptr;
    std::size_t size_;
    std::size_t capacity_; // of a spare block, which may be larger than asked for
};

class MemoryStream final : public ComObject<IStream> {
public:
    MemoryStream(const BYTE* data, std::size_t size) : bytes_(data, size) {}

    HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
        if (buffer == nullptr && size != 0)
            return STG_E_INVALIDPOINTER;
        // Seek may leave the position past the end; nothing is available there, and the test keeps
        // the unsigned subtraction from wrapping.
        const ULONGLONG available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
        const ULONG count = static_cast<ULONG>(std::min<ULONGLONG>(size, available));
        if (count != 0)
            std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        if (read != nullptr)
            *read = count;
        // With 10 bytes and position 8, a read of 4 copies 2, moves to 10 and gives S_FALSE. A
        // read of 0 bytes gives S_OK even at the end.
        return count == size ? S_OK : S_FALSE;
    }

    HRESULT Write(const void*, ULONG, ULONG* written) override {
        if (written != nullptr)
            *written = 0;
        return STG_E_ACCESSDENIED;
    }

    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        LONGLONG base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<LONGLONG>(position_);
            break;
        case STREAM_SEEK_END:
            base = static_cast<LONGLONG>(bytes_.size());
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        const LONGLONG target = base + move.QuadPart;
        // A target before the start is refused and leaves the position as it was; one past the end
        // is accepted.
        if (target < 0)
            return STG_E_INVALIDFUNCTION;
        position_ = static_cast<ULONGLONG>(target);
        if (newPosition != nullptr)
            newPosition->QuadPart = position_;
        return S_OK;
    }

    HRESULT SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }

    HRESULT Stat(STATSTG* stat, DWORD) override {
        if (stat == nullptr)
            return STG_E_INVALIDPOINTER;
        *stat = {};
        stat->type = 2; // STGTY_STREAM
        stat->cbSize.QuadPart = bytes_.size();
        return S_OK;
    }

    // The clone copies the bytes instead of sharing them and starts at the same position; from
    // then on the two move independently.
    HRESULT Clone(IStream** stream) override {
        if (stream == nullptr)
            return STG_E_INVALIDPOINTER;
        MemoryStream* copy = nullptr;
        try {
            copy = new MemoryStream(bytes_.data(), bytes_.size());
        } catch (const std::bad_alloc&) {
            *stream = nullptr;
            return E_OUTOFMEMORY;
        }
        copy->position_ = position_;
        *stream = copy;
        return S_OK;
    }

private:
    StreamBytes bytes_;
    ULONGLONG position_ = 0;
};

} // namespace

IStream* SHCreateMemStream(const BYTE* data, UINT size) {
    if (data == nullptr && size != 0)
        return nullptr;
    // If the constructor throws, new frees the object's memory itself, so nothing is left to
    // release.
    try {
        return new MemoryStream(data, size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
