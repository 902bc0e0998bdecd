// D3DXCreateFontW: a font object holding its description. The program draws no text.

#include <d3dx9core.h>
#include <port_com.h>

#include <cwchar>

namespace {

// Holds a copy of the description and a counted reference on the device, so the device outlives
// the font. The private destructor keeps code outside the class from making one as a local
// variable.
class Font final : public ComObject<ID3DXFont> {
public:
    Font(IDirect3DDevice9* device, const D3DXFONT_DESCW& desc) : device_(device), desc_(desc) {
        device_->AddRef();
    }

    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (device == nullptr)
            return D3DERR_INVALIDCALL;
        // The caller receives its own reference and must release it.
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }
    HRESULT GetDescW(D3DXFONT_DESCW* desc) override {
        if (desc == nullptr)
            return D3DERR_INVALIDCALL;
        *desc = desc_;
        return D3D_OK;
    }

private:
    ~Font() override { device_->Release(); }

    IDirect3DDevice9* device_; // one reference held
    D3DXFONT_DESCW desc_;
};

} // namespace

HRESULT D3DXCreateFontW(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels,
                        BOOL italic, DWORD charSet, DWORD outputPrecision, DWORD quality,
                        DWORD pitchAndFamily, LPCWSTR faceName, ID3DXFont** font) {
    // Cleared before the checks, so a failed call leaves the caller a null pointer.
    if (font != nullptr)
        *font = nullptr;
    // Only a zero height is refused; negative heights pass.
    if (device == nullptr || font == nullptr || height == 0)
        return D3DERR_INVALIDCALL;
    // Zeroed first, so FaceName stays terminated after a copy of at most LF_FACESIZE - 1
    // characters.
    D3DXFONT_DESCW desc{};
    desc.Height = height;
    desc.Width = width;
    desc.Weight = weight;
    desc.MipLevels = mipLevels;
    desc.Italic = italic;
    // These casts keep the low 8 bits: 0x101 becomes 1.
    desc.CharSet = static_cast<BYTE>(charSet);
    desc.OutputPrecision = static_cast<BYTE>(outputPrecision);
    desc.Quality = static_cast<BYTE>(quality);
    desc.PitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName != nullptr)
        std::wcsncpy(desc.FaceName, faceName, LF_FACESIZE - 1);
    *font = new Font(device, desc);
    return D3D_OK;
}
