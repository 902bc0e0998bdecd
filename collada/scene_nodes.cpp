/*
 * Turns each node's list of transform elements into a local matrix and carries world matrices down
 * the tree. The matrices are rebuilt from the elements' current numbers at each call, so values
 * written by an animation show up at the next updateWorld. A matrix given to setMatrix sits in an
 * extra entry at the end of the list and replaces the composed result. Everything uses row
 * vectors, so the left factor of a product applies first.
 */
#include "collada/scene_nodes.h"

#include "collada/scene_entries.h"
#include "collada/transform_elements.h"

#include <algorithm>

namespace nsDedoZudazu::nsColladaLoader {

using namespace nsColladaParser;

namespace {

D3DXMATRIX identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// The document writes a matrix row by row with the translation in its last column; with row vectors
// the translation belongs in the last row, while the rotation block is kept as written.
void documentMatrix(const float* v, D3DXMATRIX& matrix) {
    float* m = &matrix.m[0][0];
    std::copy_n(v, 16, m);
    m[12] = v[3];
    m[13] = v[7];
    m[14] = v[11];
    // The copy also brought the translation into the fourth column, which must be zero for row
    // vectors; m[15] stays as the document gave it.
    m[3] = m[7] = m[11] = 0.0f;
}

// Starts from the identity, so an element of a kind not handled here has no effect on the product.
void entryMatrix(CLTransformEntry& entry) {
    const CPTransformationElement& element = *entry.element;
    const float* v = element.getValues();
    D3DXMatrixIdentity(&entry.matrix);
    if (element.kind == CPTransformationElement::matrix) {
        documentMatrix(v, entry.matrix);
    } else if (element.kind == CPTransformationElement::rotate) {
        const D3DXVECTOR3 axis(v[0], v[1], v[2]);
        D3DXMatrixRotationAxis(&entry.matrix, &axis, v[3] * degreesToRadians);
    } else if (element.kind == CPTransformationElement::scale) {
        D3DXMatrixScaling(&entry.matrix, v[0], v[1], v[2]);
    } else if (element.kind == CPTransformationElement::translate) {
        D3DXMatrixTranslation(&entry.matrix, v[0], v[1], v[2]);
    }
}

// Looks at the last entry alone: a transform added after a forced one makes localMatrix compose
// the list again.
bool forcedLast(const std::vector<CLTransformEntry*>& transforms) {
    return !transforms.empty() && transforms.back()->element->kind == CPTransformationElement::forcedMatrix;
}

} // namespace

CLNode::CLNode() : world(identity()) {}

int CLNode::addTransform(CPTransformationElement* element) {
    transforms.push_back(new CLTransformEntry{element->sid, identity(), element});
    return 1;
}

CLTransformEntry* CLNode::findTransform(const std::wstring& sid) const {
    for (CLTransformEntry* entry : transforms)
        if (entry->sid == sid)
            return entry;
    return nullptr;
}

D3DXMATRIX* CLNode::localMatrix(D3DXMATRIX* out) {
    D3DXMatrixIdentity(out);
    for (CLTransformEntry* entry : transforms) {
        // The forced matrix exists only in its entry; entryMatrix would overwrite it with the
        // identity.
        if (entry->element->kind == CPTransformationElement::forcedMatrix)
            continue;
        entryMatrix(*entry);
        // The new entry goes on the left, so later entries act on a point first: translate (5, 0,
        // 0) followed by scale 2 takes x = 1 to 1 * 2 + 5 = 7.
        D3DXMatrixMultiply(out, &entry->matrix, out);
    }
    if (forcedLast(transforms))
        *out = transforms.back()->matrix;
    return out;
}

// The node's own world must be complete before the loop, since the children multiply by it.
void CLNode::updateWorld(D3DXMATRIX parentWorld) {
    D3DXMATRIX local;
    D3DXMatrixMultiply(&world, localMatrix(&local), &parentWorld);
    for (CLNode* child : children)
        child->updateWorld(world);
}

// Reuses a forced entry that is already last, so repeated calls do not lengthen the list.
int CLNode::setMatrix(D3DXMATRIX m) {
    if (!forcedLast(transforms))
        addTransform(new CPForceMatrixElement);
    if (dynamic_cast<CPForceMatrixElement*>(transforms.back()->element) != nullptr)
        transforms.back()->matrix = m;
    return 1;
}

} // namespace nsDedoZudazu::nsColladaLoader
