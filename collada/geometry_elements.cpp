/*
 * Builds the geometry branch of the tree and stores its number, name and index arrays. Attributes
 * arrive before content, so a float or name array is sized by its "count" and the text or CDATA
 * that follows fills that fixed storage without growing it. Index storage is sized differently:
 * the triangles element computes it from its own count and the inputs read so far when "p" opens.
 * References between elements are kept as id strings and are not resolved while reading;
 * findSource and findInput serve for looking things up afterwards.
 */
#include "collada/geometry_elements.h"

#include "collada/base64.h"
#include "collada/collada_root.h"
#include "collada/number_text.h"
#include "collada/technique_common.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace nsDedoZudazu::nsColladaParser {

namespace {

struct SemanticName {
    const wchar_t* value;
    std::int32_t code;
};

// Translates the "semantic" attribute into the codes that CPInput stores and CPVertices::findInput
// searches for.
constexpr SemanticName semanticNames[] = {
    {L"POSITION", CPInput::position},
    {L"VERTEX", CPInput::vertex},
    {L"NORMAL", CPInput::normal},
    {L"TEXCOORD", CPInput::texcoord},
    {L"TEXTANGENT", CPInput::textangent},
    {L"TEXBINORMAL", CPInput::texbinormal},
    {L"INPUT", CPInput::input},
    {L"OUTPUT", CPInput::output},
    {L"INTERPOLATION", CPInput::interpolation},
    {L"IN_TANGENT", CPInput::inTangent},
    {L"OUT_TANGENT", CPInput::outTangent},
};

// Indices of a triangle list: every corner has one index per input offset, the largest offset so far
// (none: 0) telling how many. Computed wide, since offsets and counts are the document's.
std::int64_t primitiveCapacity(const CPTriangles& triangles) {
    // Starting at 0 makes negative offsets count as 0, so there is at least one index per corner.
    std::int64_t largestOffset = 0;
    for (const CPInput* input : triangles.inputs)
        largestOffset = std::max<std::int64_t>(largestOffset, input->offset);
    // Widened before the multiplication, so count × 3 cannot overflow; a negative count gives no
    // corners. With offsets 0, 1 and 2 and a count of 10, the capacity is 3 × 30 = 90.
    const std::int64_t corners = std::max<std::int64_t>(triangles.count, 0) * 3;
    std::int64_t capacity = 0;
    // Even 64 bits can overflow here: an offset and a count both near 2^31 give about 1.4 × 10^19.
    // The maximum returned instead is cut to the document's limit by boundedItemCount.
    if (__builtin_mul_overflow(largestOffset + 1, corners, &capacity))
        return std::numeric_limits<std::int64_t>::max();
    return capacity;
}

} // namespace

int CPGeometry::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    const wchar_t* name = readLocalName(reader);
    if (name == nullptr)
        return -1;
    if (isNamed(name, L"mesh")) {
        mesh = adopt<CPMesh>(current);
        return 0;
    }
    if (isNamed(name, L"spline")) {
        spline = adopt<CPSpline>(current);
        return 0;
    }
    return 1;
}

int CPGeometry::handleAttribute(const wchar_t* name, const wchar_t* value) {
    return readIdentity(name, value, true) ? 0 : 1;
}

int CPMesh::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    const wchar_t* name = readLocalName(reader);
    if (name == nullptr)
        return -1;
    if (isNamed(name, L"source")) {
        sources.push_back(adopt<CPSource>(current));
        return 0;
    }
    if (isNamed(name, L"vertices")) {
        vertices = adopt<CPVertices>(current);
        return 0;
    }
    if (isNamed(name, L"triangles")) {
        triangles.push_back(adopt<CPTriangles>(current));
        return 0;
    }
    return 1;
}

// Finds only sources already read, so look up references once the mesh is complete.
CPSource* CPMesh::findSource(const std::wstring& id) const {
    return findById(sources, id);
}

int CPSpline::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"source", sources);
}

int CPSource::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    const wchar_t* name = readLocalName(reader);
    if (name == nullptr)
        return -1;
    // Both array kinds share one member, so the array read last is the one kept; its users must
    // check which kind it is before casting.
    if (isNamed(name, L"float_array")) {
        array = adopt<CPFloatArray>(current);
        return 0;
    }
    if (isNamed(name, L"Name_array")) {
        array = adopt<CPNameArray>(current);
        return 0;
    }
    if (isNamed(name, L"technique_common")) {
        techniqueCommon = adopt<CPTechniqueCommon>(current);
        return 0;
    }
    return 1;
}

int CPSource::handleAttribute(const wchar_t* name, const wchar_t* value) {
    return readIdentity(name, value, false) ? 0 : 1;
}

int CPFloatArray::handleAttribute(const wchar_t* name, const wchar_t* value) {
    if (readIdentity(name, value, false))
        return 0;
    if (!isNamed(name, L"count"))
        return 1;
    // The count is bounded before it is used, so a false declaration cannot force a huge
    // allocation. Without this attribute data stays empty and the content has no room to go to.
    count = boundedItemCount(this, readInt(value));
    data.assign(static_cast<std::size_t>(count), 0.0f);
    return 0;
}

int CPFloatArray::handleText(const wchar_t* text) {
    // The size of data is the most that is stored, whatever the text holds; the message is for
    // text with fewer numbers than declared.
    readFloatList(text, data.data(), static_cast<int>(data.size()),
                  L"CPFloatArray::handleText: less received than expected: %d, %d");
    return 0;
}

int CPFloatArray::handleCData(const wchar_t* content) {
    // The decoded bytes are the floats' own bits: "AACAPw==" gives 00 00 80 3F, which is 1.0.
    decodeBase64Words(content, data.data(), data.size());
    return 0;
}

int CPNameArray::handleAttribute(const wchar_t* name, const wchar_t* value) {
    if (readIdentity(name, value, false))
        return 0;
    if (!isNamed(name, L"count"))
        return 1;
    count = boundedItemCount(this, readInt(value));
    // Sized here so that handleText can write each word into an existing string; names beyond the
    // words found stay empty.
    names.assign(static_cast<std::size_t>(count), std::wstring());
    return 0;
}

int CPNameArray::handleText(const wchar_t* text) {
    readWordList(text, names.data(), static_cast<int>(names.size()),
                 L"CPNameArray::handleText: less received than expected: %d, %d");
    return 0;
}

int CPParam::handleAttribute(const wchar_t* attribute, const wchar_t* value) {
    if (isNamed(attribute, L"name")) {
        name = value;
        return 0;
    }
    if (!isNamed(attribute, L"type"))
        return 1;
    if (isNamed(value, L"float"))
        type = floatType;
    else if (isNamed(value, L"Name"))
        type = nameType;
    return 0;
}

int CPAccessor::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"param", params);
}

int CPAccessor::handleAttribute(const wchar_t* name, const wchar_t* value) {
    if (isNamed(name, L"source"))
        source = stripReference(value);
    else if (isNamed(name, L"count"))
        count = readInt(value);
    else if (isNamed(name, L"offset"))
        offset = readInt(value);
    else if (isNamed(name, L"stride"))
        stride = readInt(value);
    else
        return 1;
    return 0;
}

int CPInput::handleAttribute(const wchar_t* name, const wchar_t* value) {
    if (isNamed(name, L"semantic")) {
        // Each name and each code occurs once in the table, so running on after a match changes
        // nothing.
        for (const SemanticName& entry : semanticNames)
            if (isNamed(value, entry.value))
                semantic = entry.code;
    } else if (isNamed(name, L"source")) {
        source = stripReference(value);
    } else if (isNamed(name, L"offset")) {
        offset = readInt(value);
    } else if (isNamed(name, L"set")) {
        set = readInt(value);
    } else {
        return 1;
    }
    return 0;
}

int CPVertices::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"input", inputs);
}

int CPVertices::handleAttribute(const wchar_t* name, const wchar_t* value) {
    return readIdentity(name, value, false) ? 0 : 1;
}

// Returns the first input with that semantic in document order, or null, which callers must
// handle.
CPInput* CPVertices::findInput(std::int32_t semantic) const {
    for (CPInput* input : inputs)
        if (input->semantic == semantic)
            return input;
    return nullptr;
}

int CPTriangles::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    const wchar_t* name = readLocalName(reader);
    if (name == nullptr)
        return -1;
    if (isNamed(name, L"input")) {
        inputs.push_back(adopt<CPInput>(current));
        return 0;
    }
    if (isNamed(name, L"p")) {
        // The capacity is fixed at this moment, so the inputs have to precede "p": one that
        // follows with a larger offset does not enlarge the storage. Inputs at offsets 0 and 1
        // with a count of 12 give 2 × 36 = 72 indices, or the document's limit if that is smaller.
        primitive = adopt<CPPrimitive>(current, boundedItemCount(this, primitiveCapacity(*this)));
        return 0;
    }
    return 1;
}

int CPTriangles::handleAttribute(const wchar_t* name, const wchar_t* value) {
    if (!isNamed(name, L"count"))
        return 1;
    // Kept as written, even when negative; primitiveCapacity and boundedItemCount do the limiting
    // when storage is needed.
    count = readInt(value);
    return 0;
}

// The member capacity is declared before indices and so is initialized first; this->capacity reads
// that clamped member, where plain capacity would be the parameter and a negative one would become
// a huge size.
CPPrimitive::CPPrimitive(std::int32_t capacity)
    : capacity(std::max(capacity, 0)), indices(static_cast<std::size_t>(this->capacity), 0) {}

int CPPrimitive::handleText(const wchar_t* text) {
    readIntList(text, indices.data(), capacity,
                L"CPPrimitive::handleText: less received than expected: %d, %d");
    return 0;
}

int CPPrimitive::handleCData(const wchar_t* content) {
    // Each group of four bytes is one index, lowest byte first: "AQAAAA==" decodes to 01 00 00 00,
    // the index 1.
    decodeBase64Words(content, indices.data(), indices.size());
    return 0;
}

} // namespace nsDedoZudazu::nsColladaParser
