/*
 * Puts the IXmlReader interface on top of the scanner. Read moves the scanner to the next node,
 * and attributeIndex_ is a cursor that decides whether the getters answer for that node or for one
 * of its attributes. SetInput has to come before the first Read, and Read sets the cursor back on
 * the node. Names and values are handed out as pointers into the scanner's own texts, so they hold
 * only until the next Read or SetInput.
 */
#include "xml_scanner.h"

#include <port_com.h>
#include <xmllite.h>

#include <new>

namespace {

constexpr std::size_t onElement = static_cast<std::size_t>(-1); // attributeIndex_ when not on one

class XmlReader final : public ComObject<IXmlReader> {
public:
    HRESULT SetInput(IStream* input) override {
        // Drops the earlier input with all its state first, so a reader can be used for one
        // document after another.
        scanner_.attach(input);
        attributeIndex_ = onElement;
        return S_OK;
    }

    HRESULT GetProperty(UINT property, LONG_PTR* value) override {
        if (value == nullptr || property != XmlReaderProperty_DtdProcessing)
            return E_INVALIDARG;
        *value = DtdProcessing_Prohibit;
        return S_OK;
    }

    // Only the prohibition of document type definitions is offered: this reader never processes one.
    HRESULT SetProperty(UINT property, LONG_PTR value) override {
        if (property == XmlReaderProperty_DtdProcessing && value == DtdProcessing_Prohibit)
            return S_OK;
        return E_INVALIDARG;
    }

    HRESULT Read(XmlNodeType* nodeType) override {
        if (nodeType != nullptr)
            *nodeType = XmlNodeType_None;
        // After the end or a failure the scanner has given its stream up but still has an answer,
        // S_FALSE or the stored failure; without those two tests it would be taken for a reader
        // without input.
        if (!scanner_.attached() && !scanner_.ended() && !scanner_.failed())
            return XML_E_READERNOINPUT;
        attributeIndex_ = onElement;
        const HRESULT result = scanner_.next();
        // At the end next() returns S_FALSE and the caller keeps XmlNodeType_None.
        if (result == S_OK && nodeType != nullptr)
            *nodeType = scanner_.type();
        return result;
    }

    HRESULT GetNodeType(XmlNodeType* nodeType) override {
        if (nodeType == nullptr)
            return E_INVALIDARG;
        *nodeType = onAttribute() ? XmlNodeType_Attribute : scanner_.type();
        return S_OK;
    }

    HRESULT MoveToFirstAttribute() override { return moveToAttribute(0); }

    HRESULT MoveToNextAttribute() override {
        // From the node itself this is the first attribute. After the last one the result is
        // S_FALSE and the cursor stays where it is.
        return moveToAttribute(onAttribute() ? attributeIndex_ + 1 : 0);
    }

    HRESULT MoveToElement() override {
        if (!onAttribute())
            return S_FALSE;
        attributeIndex_ = onElement;
        return S_OK;
    }

    HRESULT GetLocalName(LPCWSTR* localName, UINT* length) override {
        if (localName == nullptr)
            return E_INVALIDARG;
        std::size_t size = 0;
        *localName =
            onAttribute() ? scanner_.attributeLocalName(attributeIndex_, size) : scanner_.localName(size);
        if (length != nullptr)
            *length = static_cast<UINT>(size);
        return S_OK;
    }

    HRESULT GetValue(LPCWSTR* value, UINT* length) override {
        if (value == nullptr)
            return E_INVALIDARG;
        std::size_t size = 0;
        *value = onAttribute() ? scanner_.attributeValue(attributeIndex_, size) : scanner_.value(size);
        if (length != nullptr)
            *length = static_cast<UINT>(size);
        return S_OK;
    }

    // Without a DTD no attribute is ever a default.
    BOOL IsDefault() override { return FALSE; }

    BOOL IsEmptyElement() override {
        // False while on an attribute, even if the element around it is empty.
        return !onAttribute() && scanner_.type() == XmlNodeType_Element && scanner_.emptyElement();
    }

    HRESULT GetLineNumber(UINT* lineNumber) override {
        if (lineNumber == nullptr)
            return E_INVALIDARG;
        *lineNumber = scanner_.line();
        return S_OK;
    }

    // Attributes lie one level below their element.
    HRESULT GetDepth(UINT* depth) override {
        if (depth == nullptr)
            return E_INVALIDARG;
        *depth = scanner_.type() == XmlNodeType_None ? 0 : scanner_.depth() + (onAttribute() ? 1 : 0);
        return S_OK;
    }

    BOOL IsEOF() override { return scanner_.ended(); }

private:
    bool onAttribute() const { return attributeIndex_ != onElement; }

    // Elements and the XML declaration carry attributes.
    HRESULT moveToAttribute(std::size_t index) {
        // On S_FALSE the cursor is unchanged. The check here is what keeps attributeIndex_ within
        // range for the scanner, which does not check it.
        const XmlNodeType type = scanner_.type();
        if ((type != XmlNodeType_Element && type != XmlNodeType_XmlDeclaration) ||
            index >= scanner_.attributeCount())
            return S_FALSE;
        attributeIndex_ = index;
        return S_OK;
    }

    xmllite::XmlScanner scanner_;
    std::size_t attributeIndex_ = onElement; // the attribute the reader is on, or onElement
};

} // namespace

HRESULT CreateXmlReader(REFIID riid, void** reader, IMalloc* malloc) {
    if (reader == nullptr)
        return E_INVALIDARG;
    *reader = nullptr;
    // A caller's own allocator is refused rather than silently ignored.
    if (malloc != nullptr)
        return E_INVALIDARG;
    if (!(riid == IID_IXmlReader) && !(riid == IID_IUnknown))
        return E_NOINTERFACE;
    // Without nothrow a shortage of memory would leave as an exception instead of E_OUTOFMEMORY.
    auto* created = new (std::nothrow) XmlReader();
    if (created == nullptr)
        return E_OUTOFMEMORY;
    *reader = static_cast<IXmlReader*>(created);
    return S_OK;
}
