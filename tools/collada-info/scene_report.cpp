/*
 * Turns a finished scene into a report by walking its lists and following their pointers, without
 * changing anything. Both printers share the same counting helpers, so their totals agree; the
 * text form adds details on each spline, named entry and animation. Names pass through utf8 on the
 * way out, and the JSON form also escapes them with jsonString. The scene must be built and linked
 * first, since null links are printed as missing, unresolved or not loaded.
 */
#include "scene_report.h"

#include "collada/camera_elements.h"
#include "collada/material_elements.h"

#include <windows.h>

#include <sstream>
#include <vector>

using namespace nsDedoZudazu::nsColladaLoader;
using nsDedoZudazu::nsColladaParser::CPParameterNode;

namespace {

// The ANSI code page of the program's platform layer is UTF-8.
std::string utf8(const std::wstring& text) {
    // The first call only measures and the second converts. Passing the length explicitly leaves
    // the terminator out of the count, so one "é" gives a size of 2 and an empty name gives 0.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Blank lines are dropped, so the diagnostics count covers only lines with text: "a", an empty
// line and "b" give 2.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            result.push_back(line);
    return result;
}

// Each comparison adds 0 or 1. The printers pass 0 for nodes, 1 for cameras and 2 for materials.
std::size_t countKind(const CLScene& scene, std::int32_t kind) {
    std::size_t count = 0;
    for (const CLReferenceObject* entry : scene.entries)
        count += entry->kind == kind;
    return count;
}

// Only a stride of 96 is tested, so every other value gets the 60-byte name; a new vertex layout
// needs its own case here. The JSON report prints the stride itself.
const char* layoutName(const CLGeometry& geometry) {
    return geometry.stride == 96 ? "96-byte (8 inputs)" : "60-byte (5 inputs)";
}

// The first key speaks for the whole animation, and the empty test has to come before keys[0] is
// read.
const char* interpolationOf(const CLAnimation& animation) {
    if (animation.keys.empty())
        return "none";
    return animation.keys[0]->kind == CLAnimationSampler::bezier ? "BEZIER" : "LINEAR";
}

// A binding may have no parameter, shown as "?". Any kind other than float and float4 is reported
// as a matrix.
const char* parameterKind(const CPParameterNode* value) {
    if (value == nullptr)
        return "?";
    return value->kind == CPParameterNode::floatValue    ? "float"
           : value->kind == CPParameterNode::float4Value ? "float4"
                                                         : "matrix";
}

// The cast of entry.target is unchecked, so the caller must already know from entry.kind that this
// is a visual scene node.
void printNode(std::ostream& out, const CLReferenceObject& entry) {
    const auto& node = *static_cast<const CLNode*>(entry.target);
    const auto* material = node.materialEntry;
    out << "  node " << utf8(entry.name) << ": " << node.transforms.size() << " transforms, "
        << node.instances.size() << " instances, material " << (material ? utf8(material->name) : "none")
        << '\n';
}

// The values printed are those projection() reports, not the raw optics, of which only the number
// is shown. The matrix is there because the call takes one; it is not printed.
void printCamera(std::ostream& out, const CLReferenceObject& entry) {
    float xfov = 0, znear = 0, zfar = 0;
    D3DXMATRIX projection;
    static_cast<const CLReferenceCameraObject&>(entry).projection(&projection, &xfov, &znear, &zfar);
    out << "  camera " << utf8(entry.name) << ": xfov " << xfov << ", znear " << znear << ", zfar " << zfar
        << " (" << static_cast<const CLCamera*>(entry.target)->optics.size() << " optics)\n";
}

// Relies on the entry being a material whose materialObject() is not null. An effect that was not
// loaded is still named by its URL, so the reader can see what was asked for.
void printMaterial(std::ostream& out, const CLReferenceObject& entry) {
    const auto& reference = static_cast<const CLReferenceMaterialObject&>(entry);
    const CLMaterial& material = *reference.materialObject();
    out << "  material " << utf8(entry.name) << ": effect " << utf8(reference.effectUrl)
        << (reference.effect != nullptr ? " (loaded)" : " (not loaded)") << '\n';
    for (const CLParamBinding* binding : material.params)
        out << "    param " << utf8(binding->name) << " " << parameterKind(binding->parameter) << '\n';
    // Textures are a separate list from the parameters, and one that could not be found is kept in
    // the output as missing instead of being left out.
    for (const CLParamBinding* binding : material.textures)
        out << "    texture " << utf8(binding->name) << (binding->texture != nullptr ? "" : " (missing)")
            << '\n';
}

// An animation counts as resolved when its element pointer is set, the same test the text report
// uses for each animation line.
std::size_t resolvedAnimations(const CLScene& scene) {
    std::size_t count = 0;
    for (const CLAnimation* animation : scene.animations)
        count += animation->element != nullptr;
    return count;
}

} // namespace

void printText(std::ostream& out, const SceneReport& report) {
    const CLScene& scene = *report.scene;
    out << "geometry entries: " << scene.geometries.size() << '\n';
    for (const CLGeometryEntry* entry : scene.geometries) {
        const CLGeometry& geometry = *entry->geometry();
        out << "  " << utf8(entry->id) << ": " << geometry.triangleCount << " triangles, "
            << layoutName(geometry) << (geometry.vertexBuffer != nullptr ? "" : ", buffers not created")
            << '\n';
    }
    // Printed only when something was skipped, whereas the JSON form always writes the number so
    // that scripts find the key.
    if (report.skippedGeometries > 0)
        out << "  skipped: " << report.skippedGeometries << " triangle lists outside the loader's subset\n";
    out << "spline point lists: " << scene.rawData.size() << '\n';
    for (const CLGeometryEntry* entry : scene.rawData)
        out << "  " << utf8(entry->id) << ": " << entry->rawData()->pointCount << " points\n";
    out << "named entries: " << countKind(scene, 0) << " nodes, " << countKind(scene, 1) << " cameras, "
        << countKind(scene, 2) << " materials\n";
    // Entries keep the scene's order, with kinds mixed. The last branch takes everything that is
    // neither node nor camera and casts it to a material, so a new kind would need a branch of its
    // own before it.
    for (const CLReferenceObject* entry : scene.entries) {
        if (entry->kind == CLReferenceObject::visualSceneNode)
            printNode(out, *entry);
        else if (entry->kind == CLReferenceObject::camera)
            printCamera(out, *entry);
        else
            printMaterial(out, *entry);
    }
    out << "effects: " << scene.effects.size() << '\n';
    out << "animations: " << scene.animations.size() << " (" << resolvedAnimations(scene) << " resolved)\n";
    for (const CLAnimation* animation : scene.animations)
        out << "  " << utf8(animation->target) << ": " << animation->keys.size() << " keys, "
            << interpolationOf(*animation) << ", "
            << (animation->element != nullptr ? "resolved" : "unresolved") << '\n';
    const std::vector<std::string> printed = lines(report.diagnostics);
    out << "reader diagnostics: " << printed.size() << '\n';
    for (const std::string& line : printed)
        out << "  " << line << '\n';
}

void printJson(std::ostream& out, const SceneReport& report) {
    const CLScene& scene = *report.scene;
    // Counts are written as bare numbers and the keys are fixed text, so only names and
    // diagnostics need escaping.
    out << "{\"geometries\":" << scene.geometries.size()
        << ",\"skippedTriangleLists\":" << report.skippedGeometries << ",\"splines\":" << scene.rawData.size()
        << ",\"nodes\":" << countKind(scene, 0) << ",\"cameras\":" << countKind(scene, 1)
        << ",\"materials\":" << countKind(scene, 2) << ",\"effects\":" << scene.effects.size()
        << ",\"animations\":" << scene.animations.size()
        << ",\"resolvedAnimations\":" << resolvedAnimations(scene) << ",\"geometryEntries\":[";
    // The comma goes before every element except the first, so an empty list comes out as [].
    for (std::size_t i = 0; i < scene.geometries.size(); ++i)
        out << (i ? "," : "") << "{\"id\":" << jsonString(utf8(scene.geometries[i]->id))
            << ",\"triangles\":" << scene.geometries[i]->geometry()->triangleCount
            << ",\"stride\":" << scene.geometries[i]->geometry()->stride << "}";
    out << "],\"diagnostics\":[";
    const std::vector<std::string> printed = lines(report.diagnostics);
    for (std::size_t i = 0; i < printed.size(); ++i)
        out << (i ? "," : "") << jsonString(printed[i]);
    out << "]}\n";
}
