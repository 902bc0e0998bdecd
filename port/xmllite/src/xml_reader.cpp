#include "prolog_guard.h"
#include "utf8_text.h"

#include <port_com.h>
#include <xmllite.h>

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <cstdint>
#include <new>
#include <string>

namespace {

// Every libxml2 option that could reach outside the stream or expand entities stays off: no DTD
// loading or default attributes, no entity substitution, no XInclude; NONET in addition.
constexpr int parserOptions = XML_PARSE_NONET;

// External entities and DTDs are never loaded, whatever a document names.
xmlParserInputPtr refuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

// Errors reach the caller as results; libxml2's own printing (encoding errors bypass the reader's
// handler) is silenced.
void ignoreGenericError(void*, const char*, ...) {}

HRESULT resultOfParserError(int code) {
    switch (code) {
    case XML_ERR_NO_MEMORY:
        return E_OUTOFMEMORY;
    case XML_ERR_DOCUMENT_EMPTY:
    case XML_ERR_TAG_NOT_FINISHED:
        return MX_E_INPUTEND;
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
    case XML_ERR_ENCODING_NAME:
    case XML_ERR_INVALID_ENCODING:
    case XML_ERR_MISSING_ENCODING:
        return MX_E_ENCODING;
    default:
        return WC_E_SYNTAX;
    }
}

bool isNamedNode(XmlNodeType type) {
    return type == XmlNodeType_Element || type == XmlNodeType_EndElement || type == XmlNodeType_Attribute ||
           type == XmlNodeType_ProcessingInstruction;
}

class XmlReader final : public ComObject<IXmlReader> {
public:
    ~XmlReader() override { detach(); }

    HRESULT SetInput(IStream* input) override {
        detach();
        if (input == nullptr)
            return S_OK;
        input->AddRef();
        input_ = input;
        reader_ = xmlReaderForIO(readInput, nullptr, this, nullptr, nullptr, parserOptions);
        if (reader_ == nullptr) {
            const HRESULT failure = FAILED(streamFailure_) ? streamFailure_ : E_OUTOFMEMORY;
            detach();
            return failure;
        }
        xmlTextReaderSetStructuredErrorHandler(reader_, recordError, this);
        return S_OK;
    }

    HRESULT GetProperty(UINT property, LONG_PTR* value) override {
        if (value == nullptr)
            return E_INVALIDARG;
        if (property != XmlReaderProperty_DtdProcessing)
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
        if (FAILED(failure_) || ended_)
            return FAILED(failure_) ? failure_ : S_FALSE;
        if (reader_ == nullptr)
            return XML_E_READERNOINPUT;
        const HRESULT result = advance();
        if (result == S_OK && nodeType != nullptr)
            *nodeType = nodeType_;
        return result;
    }

    HRESULT GetNodeType(XmlNodeType* nodeType) override {
        if (nodeType == nullptr)
            return E_INVALIDARG;
        *nodeType = nodeType_;
        return S_OK;
    }

    HRESULT MoveToFirstAttribute() override { return moveToAttribute(xmlTextReaderMoveToFirstAttribute); }
    HRESULT MoveToNextAttribute() override { return moveToAttribute(xmlTextReaderMoveToNextAttribute); }

    HRESULT MoveToElement() override {
        if (!onElement())
            return S_FALSE;
        if (nodeType_ == XmlNodeType_Attribute)
            xmlTextReaderMoveToElement(reader_);
        changePosition(XmlNodeType_Element);
        return S_OK;
    }

    HRESULT GetLocalName(LPCWSTR* localName, UINT* length) override {
        if (localName == nullptr)
            return E_INVALIDARG;
        if (localNamePosition_ != position_) {
            localName_.assign(isNamedNode(nodeType_) ? xmlTextReaderConstLocalName(reader_) : nullptr);
            localNamePosition_ = position_;
        }
        return handOut(localName_, localName, length);
    }

    HRESULT GetValue(LPCWSTR* value, UINT* length) override {
        if (value == nullptr)
            return E_INVALIDARG;
        if (valuePosition_ != position_) {
            const bool hasValue = reader_ != nullptr && nodeType_ != XmlNodeType_Element &&
                                  nodeType_ != XmlNodeType_EndElement && nodeType_ != XmlNodeType_None;
            value_.assign(hasValue ? xmlTextReaderConstValue(reader_) : nullptr);
            valuePosition_ = position_;
        }
        return handOut(value_, value, length);
    }

    BOOL IsDefault() override {
        return nodeType_ == XmlNodeType_Attribute && xmlTextReaderIsDefault(reader_) == 1;
    }

    BOOL IsEmptyElement() override {
        return nodeType_ == XmlNodeType_Element && xmlTextReaderIsEmptyElement(reader_) == 1;
    }

    HRESULT GetLineNumber(UINT* lineNumber) override {
        if (lineNumber == nullptr)
            return E_INVALIDARG;
        *lineNumber =
            errorLine_ != 0
                ? errorLine_
                : (reader_ != nullptr ? static_cast<UINT>(xmlTextReaderGetParserLineNumber(reader_)) : 0);
        return S_OK;
    }

    HRESULT GetDepth(UINT* depth) override {
        if (depth == nullptr)
            return E_INVALIDARG;
        *depth = reader_ != nullptr && nodeType_ != XmlNodeType_None
                     ? static_cast<UINT>(xmlTextReaderDepth(reader_))
                     : 0;
        return S_OK;
    }

    BOOL IsEOF() override { return ended_; }

private:
    // One libxml2 step, translated; nodes XmlLite does not report (document, end of entity) are passed.
    HRESULT advance() {
        for (;;) {
            const int step = xmlTextReaderRead(reader_);
            if (step == 0) {
                if (FAILED(streamFailure_))
                    return fail(streamFailure_);
                ended_ = true;
                changePosition(XmlNodeType_None);
                releaseInput();
                return S_FALSE;
            }
            if (step < 0)
                return fail(failureCause());
            switch (xmlTextReaderNodeType(reader_)) {
            case XML_READER_TYPE_ELEMENT:
                return arrive(XmlNodeType_Element);
            case XML_READER_TYPE_END_ELEMENT:
                return arrive(XmlNodeType_EndElement);
            case XML_READER_TYPE_TEXT:
                return arrive(XmlNodeType_Text);
            case XML_READER_TYPE_CDATA:
                return arrive(XmlNodeType_CDATA);
            case XML_READER_TYPE_PROCESSING_INSTRUCTION:
                return arrive(XmlNodeType_ProcessingInstruction);
            case XML_READER_TYPE_COMMENT:
                return arrive(XmlNodeType_Comment);
            case XML_READER_TYPE_WHITESPACE:
            case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
                return arrive(XmlNodeType_Whitespace);
            case XML_READER_TYPE_DOCUMENT_TYPE:
            case XML_READER_TYPE_ENTITY_REFERENCE:
            case XML_READER_TYPE_ENTITY:
            case XML_READER_TYPE_NOTATION:
                return fail(WC_E_DTDPROHIBITED);
            default:
                break;
            }
        }
    }

    HRESULT failureCause() const {
        if (guard_.refused())
            return WC_E_DTDPROHIBITED;
        return FAILED(streamFailure_) ? streamFailure_ : resultOfParserError(parserError_);
    }

    HRESULT arrive(XmlNodeType type) {
        changePosition(type);
        return S_OK;
    }

    HRESULT fail(HRESULT code) {
        failure_ = code;
        if (errorLine_ == 0)
            errorLine_ = static_cast<UINT>(xmlTextReaderGetParserLineNumber(reader_));
        changePosition(XmlNodeType_None);
        releaseInput();
        return code;
    }

    // Once the document has ended or failed nothing more is read: libxml2's state, the stream and the
    // copies of large values go at once rather than with the reader, which its owner may keep.
    void releaseInput() {
        if (reader_ != nullptr)
            xmlFreeTextReader(reader_);
        reader_ = nullptr;
        portRelease(input_);
        localName_ = xmllite::WideText();
        value_ = xmllite::WideText();
    }

    bool onElement() const {
        return reader_ != nullptr && (nodeType_ == XmlNodeType_Element || nodeType_ == XmlNodeType_Attribute);
    }

    HRESULT moveToAttribute(int (*move)(xmlTextReaderPtr)) {
        if (!onElement())
            return S_FALSE;
        // libxml2 reports namespace declarations as attributes too, as XmlLite does.
        if (move(reader_) != 1)
            return S_FALSE;
        changePosition(XmlNodeType_Attribute);
        return S_OK;
    }

    void changePosition(XmlNodeType type) {
        nodeType_ = type;
        ++position_;
    }

    static HRESULT handOut(const xmllite::WideText& text, LPCWSTR* out, UINT* length) {
        *out = text.text();
        if (length != nullptr)
            *length = static_cast<UINT>(text.size());
        return S_OK;
    }

    void detach() {
        releaseInput();
        failure_ = S_OK;
        streamFailure_ = S_OK;
        parserError_ = XML_ERR_OK;
        errorLine_ = 0;
        ended_ = false;
        guard_ = xmllite::PrologGuard();
        changePosition(XmlNodeType_None);
    }

    static int readInput(void* context, char* buffer, int length) {
        auto* self = static_cast<XmlReader*>(context);
        ULONG read = 0;
        const HRESULT result = self->input_->Read(buffer, static_cast<ULONG>(length), &read);
        if (FAILED(result)) {
            self->streamFailure_ = result;
            return -1;
        }
        return static_cast<int>(self->guard_.admit(buffer, read));
    }

    // Keeps the first fatal error (the one that stopped the parser) and its line; prints nothing.
    static void recordError(void* context, xmlErrorPtr error) {
        auto* self = static_cast<XmlReader*>(context);
        if (error == nullptr || error->level != XML_ERR_FATAL || self->parserError_ != XML_ERR_OK)
            return;
        self->parserError_ = error->code;
        self->errorLine_ = error->line > 0 ? static_cast<UINT>(error->line) : 0;
    }

    xmlTextReaderPtr reader_ = nullptr;                   // libxml2's reader over input_, null without input
    IStream* input_ = nullptr;                            // our reference to the stream being read
    HRESULT failure_ = S_OK;                              // the failure every later Read repeats
    HRESULT streamFailure_ = S_OK;                        // the stream's own failure, when reading it failed
    int parserError_ = XML_ERR_OK;                        // libxml2's code of the fatal error, if any
    UINT errorLine_ = 0;                                  // line of that error (0 when none)
    bool ended_ = false;                                  // the document has been read to its end
    xmllite::PrologGuard guard_;                          // keeps a document type declaration from the parser
    XmlNodeType nodeType_ = XmlNodeType_None;             // the node (or attribute) the reader is on
    std::uint64_t position_ = 0;                          // changes with every move; keys the cached texts
    std::uint64_t localNamePosition_ = ~std::uint64_t{0}; // position localName_ was made for
    std::uint64_t valuePosition_ = ~std::uint64_t{0};     // position value_ was made for
    xmllite::WideText localName_;                         // wide copy of the current local name
    xmllite::WideText value_;                             // wide copy of the current value
};

} // namespace

HRESULT CreateXmlReader(REFIID riid, void** reader, IMalloc* malloc) {
    if (reader == nullptr)
        return E_INVALIDARG;
    *reader = nullptr;
    if (malloc != nullptr)
        return E_INVALIDARG;
    if (!(riid == IID_IXmlReader) && !(riid == IID_IUnknown))
        return E_NOINTERFACE;
    xmlInitParser();
    xmlSetExternalEntityLoader(refuseExternalEntity);
    xmlSetGenericErrorFunc(nullptr, ignoreGenericError);
    auto* created = new (std::nothrow) XmlReader();
    if (created == nullptr)
        return E_OUTOFMEMORY;
    *reader = static_cast<IXmlReader*>(created);
    return S_OK;
}
