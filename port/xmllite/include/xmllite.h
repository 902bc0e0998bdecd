#pragma once
// The XmlLite pull reader: one node per Read, with its type, local name and value; attributes are
// visited from their element. Document type definitions are never processed: this port accepts only
// DtdProcessing_Prohibit, and a document that carries one ends the reading with WC_E_DTDPROHIBITED.
// Nothing outside the given stream is ever read (no external entities, no DTD loading, no network).

#include <objidl.h>
#include <windows.h>

struct IMalloc; // custom allocators are not supported; CreateXmlReader wants null

enum XmlNodeType {
    XmlNodeType_None = 0,
    XmlNodeType_Element = 1,
    XmlNodeType_Attribute = 2,
    XmlNodeType_Text = 3,
    XmlNodeType_CDATA = 4,
    XmlNodeType_ProcessingInstruction = 7,
    XmlNodeType_Comment = 8,
    XmlNodeType_DocumentType = 10,
    XmlNodeType_Whitespace = 13,
    XmlNodeType_EndElement = 15,
    XmlNodeType_XmlDeclaration = 17,
};

enum XmlReaderProperty {
    XmlReaderProperty_MultiLanguage = 0,
    XmlReaderProperty_ConformanceLevel = 1,
    XmlReaderProperty_RandomAccess = 2,
    XmlReaderProperty_XmlResolver = 3,
    XmlReaderProperty_DtdProcessing = 4,
    XmlReaderProperty_ReadState = 5,
    XmlReaderProperty_MaxElementDepth = 6,
    XmlReaderProperty_MaxEntityExpansion = 7,
};

enum DtdProcessing {
    DtdProcessing_Prohibit = 0,
    DtdProcessing_Parse = 1,
};

// Failures of this port's reader, in the result range XmlLite uses. Once Read has failed, every later
// Read returns the same code.
constexpr HRESULT MX_E_INPUTEND = static_cast<HRESULT>(0xC00CEE01u); // document ended too early
constexpr HRESULT MX_E_ENCODING = static_cast<HRESULT>(0xC00CEE02u); // bytes not in the declared encoding
constexpr HRESULT WC_E_SYNTAX = static_cast<HRESULT>(0xC00CEE2Du);   // not well-formed XML
constexpr HRESULT WC_E_DTDPROHIBITED = static_cast<HRESULT>(0xC00CEE3Bu);  // a document type definition
constexpr HRESULT XML_E_READERNOINPUT = static_cast<HRESULT>(0xC00CEF0Fu); // Read before SetInput

struct IXmlReader : IUnknown {
    // The input stream; the reader holds its own reference until the next SetInput or its release.
    // Null detaches the input. The stream is read from its current position, block by block.
    virtual HRESULT SetInput(IStream* input) = 0;
    virtual HRESULT GetProperty(UINT property, LONG_PTR* value) = 0;
    virtual HRESULT SetProperty(UINT property, LONG_PTR value) = 0;
    // S_OK with the next node's type, S_FALSE at the end of the document, a failure code otherwise.
    virtual HRESULT Read(XmlNodeType* nodeType) = 0;
    virtual HRESULT GetNodeType(XmlNodeType* nodeType) = 0;
    // S_FALSE when the element has no (further) attribute; the position then stays where it was.
    virtual HRESULT MoveToFirstAttribute() = 0;
    virtual HRESULT MoveToNextAttribute() = 0;
    virtual HRESULT MoveToElement() = 0;
    // The texts stay valid until the next Read, move or SetInput. The length (may be null) excludes the
    // terminating zero.
    virtual HRESULT GetLocalName(LPCWSTR* localName, UINT* length) = 0;
    virtual HRESULT GetValue(LPCWSTR* value, UINT* length) = 0;
    // Whether the current attribute came from a DTD default rather than the document (never, here).
    virtual BOOL IsDefault() = 0;
    virtual BOOL IsEmptyElement() = 0;
    virtual HRESULT GetLineNumber(UINT* lineNumber) = 0;
    virtual HRESULT GetDepth(UINT* depth) = 0;
    virtual BOOL IsEOF() = 0;

protected:
    ~IXmlReader() = default;
};

constexpr IID IID_IXmlReader = {0x7279FC81, 0x709D, 0x4095, {0xB6, 0x3D, 0x69, 0xFE, 0x4B, 0x0D, 0x90, 0x30}};

// Creates a reader for IID_IXmlReader (one reference, owned by the caller). The allocator must be null.
HRESULT CreateXmlReader(REFIID riid, void** reader, IMalloc* malloc);
