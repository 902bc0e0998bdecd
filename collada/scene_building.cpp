// The library steps of CLScene::build: every lookup sees only what earlier libraries created.

#include "collada/scene.h"

#include "assets/shader_manager.h"
#include "collada/animation_elements.h"
#include "collada/camera_elements.h"
#include "collada/geometry_elements.h"
#include "collada/material_elements.h"
#include "collada/scene_elements.h"
#include "collada/technique_common.h"

#include <algorithm>

namespace nsDedoZudazu::nsColladaLoader {

using namespace nsColladaParser;

namespace {

// Picks the items of one element type out of a library, in library order. The dynamic_cast drops
// elements of other types, so the build steps below need no type check of their own. The pointers
// still belong to the parsed document.
template <class Element>
std::vector<Element*> itemsOf(const CPLibraryElement& library) {
    std::vector<Element*> items;
    for (ICPColladaXMLNode* item : library.items)
        if (auto* element = dynamic_cast<Element*>(item))
            items.push_back(element);
    return items;
}

// Turns a geometry without a mesh into a point list, reading just the first source of its spline.
// CLRawData::set takes whole triples, so 10 floats give 3 points and the last float is dropped.
// Null means there is no float data to keep.
CLGeometryEntry* rawDataEntry(const CPGeometry& geometry) {
    if (geometry.spline == nullptr || geometry.spline->sources.empty())
        return nullptr;
    const CPArrayElement* array = geometry.spline->sources.front()->array;
    if (array == nullptr || array->kind != CPArrayElement::floatArray)
        return nullptr;
    const auto& values = static_cast<const CPFloatArray*>(array)->data;
    auto* data = new CLRawData;
    data->set(values.data(), static_cast<std::uint32_t>(values.size()));
    return new CLGeometryEntry{geometry.id, geometry.name, data};
}

// Walks from a geometry instance to its bound material and gives null as soon as a link is absent,
// so camera instances and unbound geometry look the same to the caller.
const CPInstanceMaterial* boundMaterial(const CPInstanceNode& instance) {
    const auto* geometry = dynamic_cast<const CPInstanceGeometry*>(&instance);
    if (geometry == nullptr || geometry->bindMaterial == nullptr ||
        geometry->bindMaterial->techniqueCommon == nullptr)
        return nullptr;
    const ICPTechniqueCommonNode* content = geometry->bindMaterial->techniqueCommon->content;
    if (content == nullptr || content->kind != ICPTechniqueCommonNode::instanceMaterial)
        return nullptr;
    // The kind test above is what permits this cast. CPInstanceMaterial has two bases, so the cast
    // may also have to adjust the pointer.
    return static_cast<const CPInstanceMaterial*>(content);
}

// Passes one effect parameter on to the material. A setparam with no child or with several is
// ignored, as is a value kind other than float, float4 or surface.
void addSetParam(CLMaterial& material, const CPSetParam& setParam) {
    if (setParam.children.size() != 1 || setParam.value == nullptr)
        return;
    const CPParameterNode* value = setParam.value;
    if (value->kind == CPParameterNode::floatValue || value->kind == CPParameterNode::float4Value) {
        material.addParam(setParam.ref, setParam.value);
    } else if (value->kind == CPParameterNode::surfaceValue) {
        const auto* surface = dynamic_cast<const CPParameterSurface*>(value);
        // Only a 2D surface that names an image becomes a texture; other surface types leave the
        // material without that parameter.
        if (surface != nullptr && surface->type == L"2D" && surface->initFrom != nullptr)
            material.addTextureFile(setParam.ref, surface->initFrom->file);
    }
}

} // namespace

// Makes one entry per triangle list, not per geometry: a mesh with three usable lists gives three
// entries with the same id and name. Geometries without a mesh go to rawData instead.
void CLScene::buildGeometries(const CPLibraryElement& library) {
    for (const CPGeometry* geometry : itemsOf<CPGeometry>(library)) {
        if (geometry->mesh == nullptr) {
            if (CLGeometryEntry* entry = rawDataEntry(*geometry))
                rawData.push_back(entry);
            continue;
        }
        // The vertices live in a per-thread buffer that the next expandTriangles call overwrites,
        // so create has to copy them into its vertex buffer before the loop moves on. For an empty
        // list the pointer stays null and the count is 0.
        for (const CPTriangles* triangles : geometry->mesh->triangles) {
            int layout = 0;
            const float* vertices = nullptr;
            const Expansion expansion = expandTriangles(*geometry->mesh, *triangles, layout, vertices);
            // Entries made before this point stay in the scene, but the geometries after it are
            // not looked at, raw data included.
            if (expansion == Expansion::outsideSubset || expansion == Expansion::noMemory)
                return; // content outside the subset, or no memory for it, ends the whole library
            if (expansion == Expansion::badIndices)
                continue; // a bad index list is skipped alone
            auto* entry = new CLGeometryEntry{geometry->id, geometry->name, new CLGeometry};
            // The entry is kept even if create fails; CLGeometry::draw returns early when a buffer
            // or the declaration is null.
            entry->geometry()->create(layout, vertices, static_cast<std::uint32_t>(triangles->count), 0);
            geometries.push_back(entry);
        }
    }
}

// Builds a root with one child per visual scene, so a document with two scenes has both in the
// tree. Neither the root nor these scene nodes get a named entry. Without any visual scene the
// root still exists, just without children.
void CLScene::buildVisualScenes(const CPLibraryElement& library) {
    root = new CLNode;
    for (const CPVisualScene* visualScene : itemsOf<CPVisualScene>(library)) {
        auto* sceneNode = new CLNode;
        root->children.push_back(sceneNode);
        for (const CPNode* node : visualScene->nodes)
            buildNode(*node, *sceneNode);
    }
}

// Builds a node, then its subtree by recursion. The entry is added before the children are built,
// so a parent comes before its descendants in entries.
void CLScene::buildNode(const CPNode& element, CLNode& parent) {
    auto* node = new CLNode;
    entries.push_back(new CLReferenceVisualSceneObject(element.id, node));
    for (CPTransformationElement* transform : element.transforms)
        node->addTransform(transform);
    buildInstances(element, *node);
    parent.children.push_back(node);
    if (element.id == L"taivvass2-node") // drawn before its siblings
        std::rotate(parent.children.begin(), parent.children.end() - 1, parent.children.end());
    for (const CPNode* child : element.childNodes)
        buildNode(*child, *node);
}

void CLScene::buildInstances(const CPNode& element, CLNode& node) {
    for (const CPInstanceNode* instance : element.instances) {
        if (instance->kind == CPInstanceNode::geometry) {
            // A url that matches no geometry adds no instance, yet the material binding below is
            // still followed.
            if (CLGeometryEntry* geometry = findGeometry(instance->url))
                node.instances.push_back(new CLInstanceGeometry(geometry->geometry()));
            if (const CPInstanceMaterial* bound = boundMaterial(*instance)) {
                CLReferenceObject* entry = findEntry(bound->target);
                // Nodes, cameras and materials share one entry list, so the kind must be tested
                // before the cast. A node holds a single materialEntry: with several bound
                // geometries the last material found wins and is used for all of them. If none is
                // found it stays unset and drawInstances skips the node's geometry.
                if (entry != nullptr && entry->kind == CLReferenceObject::material)
                    node.materialEntry = static_cast<CLReferenceMaterialObject*>(entry);
            }
        } else if (instance->kind == CPInstanceNode::camera) {
            CLReferenceObject* entry = findEntry(instance->url);
            // The entry's target is a void pointer, and only kind tells that it holds a CLCamera.
            if (entry != nullptr && entry->kind == CLReferenceObject::camera)
                node.instances.push_back(new CLInstanceCamera(static_cast<CLCamera*>(entry->target)));
        }
    }
}

// Makes one CLAnimation per channel, so an animation that drives two targets becomes two objects.
// Each is added to the list before its keys are built and stays there whatever buildKeys finds.
void CLScene::buildAnimations(const CPLibraryElement& library) {
    for (const CPAnimation* animation : itemsOf<CPAnimation>(library))
        for (const CPChannel* channel : animation->channels) {
            auto* built = new CLAnimation(this, channel->target);
            animations.push_back(built);
            built->buildKeys(*animation, *channel);
        }
}

// Only perspective cameras get an entry. Any other camera cannot be found by id later, so
// buildInstances drops the instances that refer to it.
void CLScene::buildCameras(const CPLibraryElement& library) {
    for (const CPCamera* camera : itemsOf<CPCamera>(library)) {
        if (camera->optics == nullptr || camera->optics->techniqueCommon == nullptr)
            continue;
        const ICPTechniqueCommonNode* content = camera->optics->techniqueCommon->content;
        if (content == nullptr || content->kind != ICPTechniqueCommonNode::perspective)
            continue;
        auto* built = new CLCamera;
        // The optic nodes are shared with the parsed document, not cloned, so the document has to
        // outlive the camera.
        built->optics = static_cast<const CPPerspective*>(content)->optics;
        entries.push_back(new CLReferenceCameraObject(camera->id, built));
    }
}

// Every material gets an entry, even one without an instance_effect, whose url is then empty. The
// effect is not looked up here; the entry only carries the url for it.
void CLScene::buildMaterials(const CPLibraryElement& library) {
    for (const CPMaterial* material : itemsOf<CPMaterial>(library)) {
        auto* built = new CLMaterial;
        std::wstring url;
        if (material->instanceEffect != nullptr) {
            for (const CPSetParam* setParam : material->instanceEffect->setParams)
                addSetParam(*built, *setParam);
            url = material->instanceEffect->url;
        }
        entries.push_back(new CLReferenceMaterialObject(material->id, built, url));
    }
}

// Makes one CLEffect for each NV_import technique whose file loads, so an effect with two such
// techniques yields two objects with the same id.
void CLScene::buildEffects(const CPLibraryElement& library) {
    for (const CPEffect* effect : itemsOf<CPEffect>(library)) {
        if (effect->extra == nullptr)
            continue;
        for (const CPTechnique* technique : effect->extra->techniques) {
            if (technique->profile != L"NV_import" || technique->import == nullptr)
                continue;
            const int index =
                VAREVOZAZ::ShaderManager::instance()->load(importedFileName(technique->import->url));
            // A file that does not load leaves no CLEffect behind, so the effects stored here have
            // a usable index.
            if (index == -1)
                continue;
            auto* built = new CLEffect;
            built->id = effect->id;
            built->effectIndex = index;
            effects.push_back(built);
        }
    }
}

} // namespace nsDedoZudazu::nsColladaLoader
