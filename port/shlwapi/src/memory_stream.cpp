#include <shlwapi.h>

#include <port_com.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

class MemoryStream final : public ComObject<IStream> {
public:
    explicit MemoryStream(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {}

    HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
        if (buffer == nullptr && size != 0)
            return STG_E_INVALIDPOINTER;
        const ULONGLONG available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
        const ULONG count = static_cast<ULONG>(std::min<ULONGLONG>(size, available));
        if (count != 0)
            std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        if (read != nullptr)
            *read = count;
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

    HRESULT Clone(IStream** stream) override {
        if (stream == nullptr)
            return STG_E_INVALIDPOINTER;
        auto* copy = new (std::nothrow) MemoryStream(bytes_);
        if (copy != nullptr)
            copy->position_ = position_;
        *stream = copy;
        return copy != nullptr ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::vector<BYTE> bytes_;
    ULONGLONG position_ = 0;
};

} // namespace

IStream* SHCreateMemStream(const BYTE* data, UINT size) {
    if (data == nullptr && size != 0)
        return nullptr;
    try {
        return new MemoryStream(std::vector<BYTE>(data, data + size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
