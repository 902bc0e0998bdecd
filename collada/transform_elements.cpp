/*
 * Holds the numbers of a node's transformations, filled from the element's text and overwritten in
 * part through set. The subclasses differ in kind, number of floats and diagnostic, and the kind
 * tells the runtime scene how to read the floats. Storage is sized at construction, so a reader
 * can take all count floats even when the text was missing.
 */
#include "collada/transform_elements.h"

#include "collada/number_text.h"

#include <algorithm>

namespace nsDedoZudazu::nsColladaParser {

namespace {

// The diagnostic of translate elements is printed for scale and matrix elements as well.
constexpr const wchar_t* translateDiagnostic =
    L"CPTranslateElement::handleText: less received than expected: %d, %d";

} // namespace

CPTransformationElement::CPTransformationElement(std::int32_t kind, std::int32_t count,
                                                 const wchar_t* diagnostic)
    : values(static_cast<std::size_t>(count), 0.0f), count(count), kind(kind), diagnostic_(diagnostic) {}

int CPTransformationElement::handleAttribute(const wchar_t* name, const wchar_t* value) {
    if (!isNamed(name, L"sid"))
        return 1;
    sid = value;
    return 0;
}

int CPTransformationElement::handleText(const wchar_t* text) {
    readFloatList(text, values.data(), count, diagnostic_);
    return 0;
}

// The range comes from animation channels, which the documents describe: it is cut to the values.
void CPTransformationElement::set(const float* given, int offset, int count) {
    // Cutting keeps each float at its place: on three values, offset 2 and count 4 write only
    // values[2] = given[0], while offset -1 and count 3 write values[0] = given[1] and values[1] =
    // given[2]. A negative count writes nothing.
    const int first = std::max(offset, 0);
    const int last = std::min(offset + std::max(count, 0), this->count);
    for (int i = first; i < last; ++i)
        values[static_cast<std::size_t>(i)] = given[i - offset];
}

CPRotateElement::CPRotateElement()
    : CPTransformationElement(rotate, 4,
                              L"CPRotateElement::handleText: less received than expected: %d, %d") {}

CPTranslateElement::CPTranslateElement() : CPTransformationElement(translate, 3, translateDiagnostic) {}

CPScaleElement::CPScaleElement() : CPTransformationElement(scale, 3, translateDiagnostic) {}

CPMatrixElement::CPMatrixElement() : CPTransformationElement(matrix, 16, translateDiagnostic) {}

CPForceMatrixElement::CPForceMatrixElement()
    : CPTransformationElement(forcedMatrix, 16, translateDiagnostic) {
    // Steps of 5 reach 0, 5, 10 and 15, the diagonal of a 4 × 4 matrix.
    for (int i = 0; i < 16; i += 5)
        values[static_cast<std::size_t>(i)] = 1.0f;
}

} // namespace nsDedoZudazu::nsColladaParser
