// Any bytes through the reader: every node's texts and attributes are read, as the COLLADA reader does.

#include <shlwapi.h>
#include <xmllite.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IXmlReader* reader = nullptr;
    if (CreateXmlReader(IID_IXmlReader, reinterpret_cast<void**>(&reader), nullptr) != S_OK)
        return 0;
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    reader->SetInput(stream);
    stream->Release();
    XmlNodeType type = XmlNodeType_None;
    while (reader->Read(&type) == S_OK) {
        LPCWSTR text = nullptr;
        UINT length = 0;
        reader->GetLocalName(&text, &length);
        reader->GetValue(&text, &length);
        if (text[length] != 0)
            __builtin_trap(); // values are zero-terminated where their length says
        for (HRESULT hr = reader->MoveToFirstAttribute(); hr == S_OK; hr = reader->MoveToNextAttribute()) {
            reader->GetLocalName(&text, &length);
            if (reader->GetValue(&text, &length) != S_OK || text[length] != 0)
                __builtin_trap();
        }
        reader->IsEmptyElement();
    }
    reader->Release();
    return 0;
}
