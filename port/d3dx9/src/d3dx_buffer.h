#pragma once
// ID3DXBuffer holding a copy of some bytes.

#include <d3dx9core.h>
#include <port_com.h>

#include <string_view>
#include <vector>

namespace d3dx9port {

class Buffer final : public ComObject<ID3DXBuffer> {
public:
    // The text and a terminating zero byte.
    explicit Buffer(std::string_view text) : bytes_(text.begin(), text.end()) { bytes_.push_back('\0'); }
    LPVOID GetBufferPointer() override { return bytes_.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

private:
    std::vector<char> bytes_;
};

} // namespace d3dx9port
