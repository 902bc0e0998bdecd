#pragma once
// The GL objects of one pass: its linked program and the uniform buffer of its global block.

#include "effect_reflection.h"

#include <d3d9.h>
#include <string>

namespace d3dx9port {

class PassProgramObjects {
public:
    PassProgramObjects() = default;
    ~PassProgramObjects();
    PassProgramObjects(PassProgramObjects&& other) noexcept;
    PassProgramObjects& operator=(PassProgramObjects&&) = delete;
    PassProgramObjects(const PassProgramObjects&) = delete;

    // Links the program and makes a buffer at least as large as GL's idea of the block; false with the
    // GL log in errors.
    bool create(IDirect3DDevice9* device, const PassProgram& program, std::string& errors);

    unsigned program() const { return program_; }
    // Sends bytes to the buffer and binds it at globalBlockBinding; nothing when the pass has no block.
    void upload(const void* bytes, std::size_t size) const;
    void bind() const;
    std::size_t blockSize() const { return blockSize_; }

private:
    IDirect3DDevice9* device_ = nullptr; // not held: the effect holds the device
    unsigned program_ = 0;
    unsigned buffer_ = 0;
    std::size_t blockSize_ = 0;
};

} // namespace d3dx9port
