/*
 * Draws the node tree and derives view and projection matrices from a scene's nodes and cameras.
 * The draw overloads pack the frame's values into a CLDrawParams, which drawTree hands down the
 * tree by value while multiplying in each node's local matrix, and drawInstances sends the result
 * to the node's effect. The camera functions take another path: they read a node's stored world
 * matrix, which the draw walk does not use, so updateTransforms belongs before them. A detached
 * node drops out of its parent's walk and can then be drawn on its own through CLNode::draw.
 */
#include "collada/scene.h"

#include "assets/shader_manager.h"

namespace nsDedoZudazu::nsColladaLoader {

namespace {

// Null means the node itself draws nothing: it has no instances, no material, or a material
// without a loaded effect. Its children are still visited.
CLEffect* effectOf(const CLNode& node) {
    if (node.instances.empty() || node.materialEntry == nullptr)
        return nullptr;
    CLEffect* effect = node.materialEntry->effect;
    return effect != nullptr && effect->effectIndex != -1 ? effect : nullptr;
}

// Runs inside every pass of every drawn node. clipDistance is dereferenced here, so the caller's
// pointer must be non-null and stay valid for the whole draw.
void setFrameParameters(ID3DXEffect* effect, const CLDrawParams& p) {
    effect->SetMatrix("Projection", &p.projection);
    effect->SetMatrix("View", &p.view);
    effect->SetMatrix("World", &p.world);
    effect->SetFloat("time", p.time);
    effect->SetVector("cameraPosition", &p.cameraPosition);
    effect->SetFloat("clipDistance", *p.clipDistance);
    effect->SetVector("controlVector", &p.controlVector);
}

} // namespace

void CLNode::drawInstances(const CLDrawParams& p) {
    const CLEffect* found = effectOf(*this);
    if (found == nullptr)
        return;
    ID3DXEffect* effect = VAREVOZAZ::ShaderManager::instance()->getEffect(found->effectIndex);
    if (effect == nullptr)
        return;
    D3DXHANDLE technique = effect->GetTechnique(static_cast<UINT>(p.techniqueIndex));
    // An index beyond the effect's techniques gives a null handle, and the node is skipped.
    if (technique == nullptr)
        return;
    effect->SetTechnique(technique);
    UINT passes = 0;
    // With flags 0, D3DX saves the state the effect changes and restores it in End, so one node's
    // passes do not leak into the next.
    effect->Begin(&passes, 0);
    for (UINT pass = 0; pass < passes; ++pass) {
        effect->BeginPass(pass);
        setFrameParameters(effect, p);
        // Applied after the frame parameters, so a material value for the same parameter would
        // win.
        if (materialEntry->materialObject() != nullptr)
            materialEntry->materialObject()->apply(effect);
        // Parameters set after BeginPass reach the device only through this call; without it the
        // draws below would use older values.
        effect->CommitChanges();
        // Camera instances sit in the same list and are passed over. All geometry of the node is
        // drawn with the one material.
        for (CLInstanceNode* instance : instances)
            if (instance->kind == CLInstanceNode::geometry && instance->target != nullptr)
                static_cast<CLInstanceGeometry*>(instance)->geometryTarget()->draw();
        effect->EndPass();
    }
    effect->End();
}

// Takes p by value, so each node changes its own copy and siblings start from the same parent
// matrix.
int CLNode::drawTree(CLDrawParams p) {
    D3DXMATRIX local;
    // Row vectors put the local matrix first: a local move of 1 under a parent scaled by 2 ends up
    // at 2.
    D3DXMatrixMultiply(&p.world, localMatrix(&local), &p.world);
    drawInstances(p);
    for (CLNode* child : children)
        if (child->drawMode == 1)
            child->drawTree(p);
    return 1;
}

// Draws a subtree on its own under parentWorld, with a zero control vector.
int CLNode::draw(float time, D3DXMATRIX parentWorld, D3DXMATRIX projection, D3DXMATRIX view,
                 D3DXVECTOR4 cameraPosition, const float* clipDistance, int techniqueIndex) {
    return drawTree({time, parentWorld, projection, view, cameraPosition, clipDistance, techniqueIndex,
                     D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f)});
}

void CLScene::updateTransforms() {
    if (root == nullptr)
        return;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    root->updateWorld(identity);
}

int CLScene::draw(float time, float, D3DXMATRIX projection, D3DXMATRIX view, D3DXVECTOR4 cameraPosition,
                  const float* clipDistance, D3DXVECTOR4 controlVector, int techniqueIndex) {
    if (root == nullptr)
        return 1;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    root->drawTree(
        {time, identity, projection, view, cameraPosition, clipDistance, techniqueIndex, controlVector});
    return 1;
}

int CLScene::draw(float time, float ignored, D3DXMATRIX projection, D3DXMATRIX view,
                  D3DXVECTOR4 cameraPosition, const float* clipDistance, int techniqueIndex) {
    return draw(time, ignored, projection, view, cameraPosition, clipDistance,
                D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f), techniqueIndex);
}

// An id that is missing or names an entry of another kind is passed on as null. The result is 1
// either way, so it does not tell whether the outputs were written.
int sceneCameraMatrices(CLScene* scene, const wchar_t* nodeId, const wchar_t* cameraId, float aspect,
                        D3DXMATRIX* view, D3DXMATRIX* projection, D3DXVECTOR3* position, float* depthRange) {
    CLReferenceObject* node = scene->findEntry(nodeId);
    CLReferenceObject* camera = scene->findEntry(cameraId);
    cameraMatrices(node != nullptr && node->kind == CLReferenceObject::visualSceneNode
                       ? static_cast<CLNode*>(node->target)
                       : nullptr,
                   camera != nullptr && camera->kind == CLReferenceObject::camera
                       ? static_cast<CLReferenceCameraObject*>(camera)
                       : nullptr,
                   aspect, view, projection, position, depthRange);
    return 1;
}

// The two halves are independent: without a node, view and position keep their old values; without
// a camera, projection and depthRange do.
void cameraMatrices(const CLNode* node, const CLReferenceCameraObject* camera, float aspect, D3DXMATRIX* view,
                    D3DXMATRIX* projection, D3DXVECTOR3* position, float* depthRange) {
    if (node != nullptr) {
        const D3DXMATRIX& w = node->world;
        D3DXMATRIX rotation = w;
        rotation._41 = rotation._42 = rotation._43 = 0.0f;
        rotation._14 = rotation._24 = rotation._34 = 0.0f;
        rotation._44 = 1.0f;
        D3DXMATRIX translation;
        D3DXMatrixTranslation(&translation, -w._41, -w._42, -w._43);
        D3DXMatrixMultiply(view, &translation, &rotation);
        *position = D3DXVECTOR3(w._41, w._42, w._43);
    }
    if (camera != nullptr) {
        float xfov = 0.0f, znear = 0.0f, zfar = 0.0f;
        D3DXMATRIX unused;
        // The matrix from this call has a fixed 16:9 aspect and is thrown away; only the angle and
        // the planes are used, with the caller's aspect. The defaults 45, 1 and 1000 give about
        // 0.785 radians and a depth range of 999.
        camera->projection(&unused, &xfov, &znear, &zfar);
        D3DXMatrixPerspectiveFovRH(projection, xfov * degreesToRadians, aspect, znear, zfar);
        *depthRange = zfar - znear;
    }
}

// Nothing is removed from the tree: mode 0 makes the parent's drawTree skip the node and its
// subtree, while its entry can still be found. A second call returns the same node.
CLNode* detachNode(CLScene* scene, const wchar_t* nodeId) {
    CLReferenceObject* entry = scene->findEntry(nodeId);
    if (entry == nullptr || entry->kind != CLReferenceObject::visualSceneNode)
        return nullptr;
    auto* node = static_cast<CLNode*>(entry->target);
    node->drawMode = 0;
    return node;
}

} // namespace nsDedoZudazu::nsColladaLoader
