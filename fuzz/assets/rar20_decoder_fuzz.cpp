// Any bytes as one RAR 2.0 member: the first three give the declared size (up to 16 MiB, so a short
// stream of long matches walks the window's wrap), the rest is the data area. Every step must stay
// inside the window and the output, and the member must end.

#include <rar20_decoder.h>

#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::uint32_t unpacked = data[0] | std::uint32_t{data[1]} << 8 | std::uint32_t{data[2]} << 16;
    std::vector<std::uint8_t> stream(data + 3, data + size);
    ArchiveBuffer archive{stream.data(), static_cast<std::uint32_t>(stream.size()), 0};
    PackedSource source{&archive, archive.size};
    static const auto window = std::make_unique<std::uint8_t[]>(Rar20::windowSize);
    const std::unique_ptr<std::uint8_t[]> output(new std::uint8_t[unpacked]);
    std::uint32_t count = 0;
    Rar20Decoder decoder;
    decoder.decodeMember(window.get(), source, {false, unpacked, output.get(), unpacked, &count});
    return 0;
}
