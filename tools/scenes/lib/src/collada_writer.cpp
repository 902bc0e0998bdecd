/*
 * Turns a Scene into the text of a COLLADA 1.4.1 document, or into a list of problems if the scene
 * breaks a rule. writeCollada() runs checkScene() first, and the code after it relies on that: key
 * widths, key counts and rising times are not tested again. DocumentWriter then writes one library
 * after another into a shared XmlWriter, where each open() has to be balanced by a close().
 * Elements find each other by ids built from the object's id plus a fixed suffix, so a suffix must
 * change in both the definition and its references.
 */
#include "scenes/collada_writer.h"

#include "encoding.h"
#include "xml_writer.h"

#include <bit>
#include <map>
#include <set>
#include <unordered_map>

namespace scenes {

namespace {

// Used both as the id of the visual scene and in the url that instantiates it at the end of the
// document.
constexpr const char* visualSceneId = "VisualScene";
// Triangles and instance_material meet through this symbol; other readers use it to bind.
constexpr const char* materialSymbol = "material";

std::string idRef(const std::string& id) {
    return "#" + id;
}

// One vertex attribute as a COLLADA source: distinct values in the order first met, and the
// index of each corner's value.
struct Stream {
    const char* semantic;
    // The coordinate set, or -1 for an attribute that belongs to none and gets no "set" attribute
    // in the document.
    int set;
    std::string suffix;
    std::vector<float> values;              // three per distinct value
    std::vector<std::uint32_t> cornerIndex; // one per triangle corner
};

// Three floats compared by bit pattern. This makes equality exact and consistent with the hash: 0
// and -0 stay separate entries, and a NaN would match itself.
struct Bits3 {
    std::uint32_t x, y, z;
    bool operator==(const Bits3&) const = default;
};

struct Bits3Hash {
    std::size_t operator()(const Bits3& b) const {
        // Unsigned arithmetic wraps on overflow, so large products are well defined. Collisions
        // cost only time, because the map still compares the full key.
        return (b.x * 73856093u) ^ (b.y * 19349663u) ^ (b.z * 83492791u);
    }
};

template <typename Field>
Stream stream(const Mesh& mesh, const char* semantic, int set, std::string suffix, Field field) {
    // Corners with the values A, B, A yield the values A, B and the corner indices 0, 1, 0.
    // Sharing is decided per attribute, so two vertices that differ only in their normal still
    // share one position.
    Stream s{semantic, set, std::move(suffix), {}, {}};
    std::unordered_map<Bits3, std::uint32_t, Bits3Hash> seen;
    for (std::uint32_t i : mesh.indices) {
        const Vertex& v = mesh.vertices[i];
        Vec3 value = field(v);
        Bits3 key{std::bit_cast<std::uint32_t>(value.x), std::bit_cast<std::uint32_t>(value.y),
                  std::bit_cast<std::uint32_t>(value.z)};
        // The candidate index is the number of values stored so far, three floats each, so it must
        // be taken before the insert below. If the key exists, emplace() leaves the old index in
        // place and that one is used.
        auto [it, added] = seen.emplace(key, static_cast<std::uint32_t>(s.values.size() / 3));
        if (added) {
            s.values.insert(s.values.end(), {value.x, value.y, value.z});
        }
        s.cornerIndex.push_back(it->second);
    }
    return s;
}

// The inputs in the order the show's loader requires: VERTEX, NORMAL, TEXCOORD, TEXTANGENT,
// TEXBINORMAL (one coordinate set), or VERTEX, NORMAL, TEXCOORD x2, then tangent and binormal of
// set 0 and of set 1 (two sets).
std::vector<Stream> streams(const Mesh& mesh) {
    // One coordinate set gives 5 streams, two sets give 8. A stream's place in this list becomes
    // its offset in the triangles, and mesh() expects the positions at place 0.
    std::vector<Stream> out;
    out.push_back(stream(mesh, "VERTEX", -1, "positions", [](const Vertex& v) { return v.position; }));
    out.push_back(stream(mesh, "NORMAL", -1, "normals", [](const Vertex& v) { return v.normal; }));
    // Coordinates and tangents have separate loops because all TEXCOORD inputs must come before
    // the first TEXTANGENT; one merged loop would mix them when there are two sets.
    for (int set = 0; set < mesh.uvSets; ++set) {
        out.push_back(stream(mesh, "TEXCOORD", set, "uv" + std::to_string(set),
                             [set](const Vertex& v) { return v.uv[set]; }));
    }
    for (int set = 0; set < mesh.uvSets; ++set) {
        std::string n = std::to_string(set);
        out.push_back(stream(mesh, "TEXTANGENT", set, "tangents" + n,
                             [set](const Vertex& v) { return v.tangent[set]; }));
        out.push_back(stream(mesh, "TEXBINORMAL", set, "binormals" + n,
                             [set](const Vertex& v) { return v.binormal[set]; }));
    }
    return out;
}

// Writes one document for one scene. It keeps references to the scene and the options, so both
// must outlive it; writeCollada() uses it as a temporary within a single expression.
class DocumentWriter {
public:
    DocumentWriter(const Scene& scene, const WriteOptions& options) : scene_(scene), options_(options) {}

    std::string write() {
        x_.open("COLLADA", {{"xmlns", "http://www.collada.org/2005/11/COLLADASchema"}, {"version", "1.4.1"}});
        asset();
        images();
        effects();
        materials();
        geometries();
        cameras();
        animations();
        visualScene();
        x_.open("scene");
        x_.element("instance_visual_scene", {{"url", idRef(visualSceneId)}}, "");
        // Closes "scene" and the root "COLLADA" element.
        x_.close(2);
        return x_.take();
    }

private:
    // A fixed date: documents must not change from build to build.
    void asset() {
        x_.open("asset");
        x_.open("contributor");
        x_.element("authoring_tool", {}, "vostra scenes");
        x_.close();
        x_.element("created", {}, "2026-01-01T00:00:00Z");
        x_.element("modified", {}, "2026-01-01T00:00:00Z");
        x_.element("unit", {{"name", "meter"}, {"meter", "1"}}, "");
        x_.element("up_axis", {}, "Y_UP");
        x_.close();
    }

    // Texture surfaces refer to images by id (xs:IDREF); the show reads the file name from the
    // surface itself, so each image's id is its file name.
    void images() {
        // Shared over all materials, so a texture used by several parameters gets one image
        // element and its id stays unique.
        std::set<std::string> written;
        // The library is opened at the first texture found, since the schema does not allow an
        // empty one. The other libraries get the same result by returning early.
        bool open = false;
        for (const Material& m : scene_.materials()) {
            for (const MaterialParam& p : m.params()) {
                // The kind is tested first, so that the file field of a numeric parameter never
                // enters the set.
                if (p.kind != MaterialParam::Kind::Texture2D || !written.insert(p.file).second) {
                    continue;
                }
                if (!open) {
                    x_.open("library_images");
                    open = true;
                }
                x_.open("image", {{"id", p.file}, {"name", p.file}});
                x_.element("init_from", {}, p.file);
                x_.close();
            }
        }
        if (open) {
            x_.close();
        }
    }

    void effects() {
        if (scene_.effects().empty()) {
            return;
        }
        x_.open("library_effects");
        for (const Effect& e : scene_.effects()) {
            x_.open("effect", {{"id", e.id}, {"name", e.id}});
            // A plain profile for other readers; the show skips it and compiles the import.
            x_.open("profile_COMMON");
            x_.open("technique", {{"sid", "common"}});
            x_.open("lambert");
            x_.open("diffuse");
            x_.element("color", {}, numbers({e.diffuse.x, e.diffuse.y, e.diffuse.z, e.diffuse.w}));
            // Closes diffuse, lambert, technique and profile_COMMON. The "extra" that follows must
            // be a child of the effect itself, beside the profile.
            x_.close(4);
            x_.open("extra");
            x_.open("technique", {{"profile", "NV_import"}});
            x_.element("import", {{"url", e.fxFile}, {"compiler_options", ""}, {"profile", "fx"}}, "");
            // Closes technique, extra and the effect, leaving the library open for the next one.
            x_.close(3);
        }
        x_.close();
    }

    void materials() {
        if (scene_.materials().empty()) {
            return;
        }
        x_.open("library_materials");
        for (const Material& m : scene_.materials()) {
            x_.open("material", {{"id", m.id()}, {"name", m.id()}});
            // Without parameters the instance is a single element with no children; otherwise it
            // stays open around its setparam elements.
            if (m.params().empty()) {
                x_.element("instance_effect", {{"url", idRef(m.effect().id)}}, "");
            } else {
                x_.open("instance_effect", {{"url", idRef(m.effect().id)}});
                for (const MaterialParam& p : m.params()) {
                    setparam(p);
                }
                x_.close();
            }
            x_.close();
        }
        x_.close();
    }

    void setparam(const MaterialParam& p) {
        x_.open("setparam", {{"ref", p.name}});
        // The kind decides which fields count: Float takes only the x of the value, Float4 takes
        // all four components, and Texture2D ignores the value and uses the file.
        switch (p.kind) {
        case MaterialParam::Kind::Float:
            x_.element("float", {}, number(p.value.x));
            break;
        case MaterialParam::Kind::Float4:
            x_.element("float4", {}, numbers({p.value.x, p.value.y, p.value.z, p.value.w}));
            break;
        case MaterialParam::Kind::Texture2D:
            x_.open("surface", {{"type", "2D"}});
            x_.element("init_from", {}, p.file);
            x_.close();
            break;
        }
        x_.close();
    }

    // The count is the number of floats in either encoding, not the length of the text. perLine
    // only affects the layout of plain text and has no effect with Base64.
    void floatArray(const std::string& id, const std::vector<float>& values, std::size_t perLine) {
        Attributes a = {{"id", id}, {"count", std::to_string(values.size())}};
        if (options_.arrays == ArrayEncoding::Base64) {
            x_.cdataElement("float_array", a, base64(values));
        } else {
            x_.element("float_array", a, numbers(values, perLine));
        }
    }

    // stride 0: one float per param.
    void accessor(const std::string& arrayId, std::size_t count,
                  const std::vector<std::pair<const char*, const char*>>& params, std::size_t stride = 0) {
        x_.open("technique_common");
        // The stride is how many floats one element spans. Three float params give 3 by default,
        // but a matrix is a single float4x4 param over 16 floats, so its caller has to pass the
        // stride itself.
        x_.open("accessor", {{"source", idRef(arrayId)},
                             {"count", std::to_string(count)},
                             {"stride", std::to_string(stride == 0 ? params.size() : stride)}});
        for (const auto& [name, type] : params) {
            x_.element("param", {{"name", name}, {"type", type}}, "");
        }
        x_.close(2);
    }

    // Expects three floats per element, so 12 values make a count of 4. The flag changes only the
    // param names, S, T, P instead of X, Y, Z; texture coordinates are written with all three
    // components too.
    void vectorSource(const std::string& id, const std::vector<float>& values, bool textureCoordinates) {
        x_.open("source", {{"id", id}});
        floatArray(id + "-array", values, 3);
        if (textureCoordinates) {
            accessor(id + "-array", values.size() / 3, {{"S", "float"}, {"T", "float"}, {"P", "float"}});
        } else {
            accessor(id + "-array", values.size() / 3, {{"X", "float"}, {"Y", "float"}, {"Z", "float"}});
        }
        x_.close();
    }

    void geometries() {
        if (scene_.geometries().empty()) {
            return;
        }
        x_.open("library_geometries");
        for (const Geometry& g : scene_.geometries()) {
            x_.open("geometry", {{"id", g.id}, {"name", g.id}});
            if (g.isSpline) {
                spline(g);
            } else {
                mesh(g);
            }
            x_.close();
        }
        x_.close();
    }

    void spline(const Geometry& g) {
        // The points are flattened to x, y, z triples, the layout vectorSource() expects.
        std::vector<float> values;
        for (Vec3 p : g.splinePoints) {
            values.insert(values.end(), {p.x, p.y, p.z});
        }
        x_.open("spline", {{"closed", "false"}});
        vectorSource(g.id + "-points", values, false);
        x_.open("control_vertices");
        x_.element("input", {{"semantic", "POSITION"}, {"source", idRef(g.id + "-points")}}, "");
        x_.close(2);
    }

    void mesh(const Geometry& g) {
        // Built once and used three times below: for the sources, for the inputs and for the index
        // list. All three passes must go through it in the same order, or the offsets would point
        // at the wrong indices.
        std::vector<Stream> all = streams(g.mesh);
        x_.open("mesh");
        for (const Stream& s : all) {
            vectorSource(g.id + "-" + s.suffix, s.values, std::string(s.semantic) == "TEXCOORD");
        }
        // COLLADA has the VERTEX input refer to a "vertices" element, which in turn names the
        // positions source; the other inputs refer to their sources directly.
        std::string vertices = g.id + "-vertices";
        x_.open("vertices", {{"id", vertices}});
        x_.element("input", {{"semantic", "POSITION"}, {"source", idRef(g.id + "-positions")}}, "");
        x_.close();
        x_.open("triangles",
                {{"material", materialSymbol}, {"count", std::to_string(g.mesh.triangleCount())}});
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Stream& s = all[i];
            // The first input goes through the vertices element. This holds only as long as
            // streams() puts the positions first.
            std::string source = i == 0 ? vertices : g.id + "-" + s.suffix;
            std::string offset = std::to_string(i);
            if (s.set < 0) {
                x_.element("input", {{"semantic", s.semantic}, {"source", idRef(source)}, {"offset", offset}},
                           "");
            } else {
                x_.element("input",
                           {{"semantic", s.semantic},
                            {"source", idRef(source)},
                            {"offset", offset},
                            {"set", std::to_string(s.set)}},
                           "");
            }
        }
        // Each corner lists one index per input, in input order (offsets 0 .. k-1).
        std::vector<std::uint32_t> p;
        // The indices are interleaved corner by corner. With 5 inputs the first corner fills
        // entries 0 to 4, the second 5 to 9, and a triangle takes 15.
        for (std::size_t c = 0; c < g.mesh.indices.size(); ++c) {
            for (const Stream& s : all) {
                p.push_back(s.cornerIndex[c]);
            }
        }
        if (options_.arrays == ArrayEncoding::Base64) {
            x_.cdataElement("p", {}, base64(p));
        } else {
            // One line of text per triangle: three corners times the number of inputs.
            x_.element("p", {}, integers(p, 3 * all.size()));
        }
        x_.close(2);
    }

    void cameras() {
        if (scene_.cameras().empty()) {
            return;
        }
        x_.open("library_cameras");
        for (const Camera& c : scene_.cameras()) {
            x_.open("camera", {{"id", c.id()}, {"name", c.id()}});
            x_.open("optics");
            x_.open("technique_common");
            x_.open("perspective");
            // The sids let an animation channel address these values. They must match the three
            // names that targetWidth() accepts for a camera.
            x_.element("xfov", {{"sid", "xfov"}}, number(c.xfov()));
            x_.element("znear", {{"sid", "znear"}}, number(c.znear()));
            x_.element("zfar", {{"sid", "zfar"}}, number(c.zfar()));
            // Closes perspective, technique_common, optics and the camera.
            x_.close(4);
        }
        x_.close();
    }

    void animations();
    void animation(const Animation& a);
    void visualScene() {
        x_.open("library_visual_scenes");
        x_.open("visual_scene", {{"id", visualSceneId}, {"name", visualSceneId}});
        // Only top-level nodes are started here; node() descends into the children and nests them
        // inside their parent.
        for (const Node& n : scene_.nodes()) {
            node(n);
        }
        x_.close(2);
    }
    void node(const Node& n);

    const Scene& scene_;
    const WriteOptions& options_;
    XmlWriter x_;
};

// The sid, not this element name, is what tells apart two steps of the same kind within a node.
const char* transformElement(TransformStep::Kind kind) {
    switch (kind) {
    case TransformStep::Kind::Translate:
        return "translate";
    case TransformStep::Kind::Rotate:
        return "rotate";
    case TransformStep::Kind::Scale:
        return "scale";
    case TransformStep::Kind::Matrix:
        return "matrix";
    }
    return "";
}

// The schema wants transforms first, then camera instances, then geometry instances, then
// child nodes; the show keeps each kind in document order, so nothing is lost by this order.
void DocumentWriter::node(const Node& n) {
    x_.open("node", {{"id", n.id()}, {"name", n.id()}, {"type", "NODE"}});
    for (const TransformStep& t : n.transforms()) {
        // Transforms are written in the node's own order, because their product depends on it.
        // Sixteen values are laid out as four rows of four.
        x_.element(transformElement(t.kind), {{"sid", t.sid}},
                   numbers(t.values, t.values.size() == 16 ? 4 : 0));
    }
    for (const Camera* c : n.cameras()) {
        x_.element("instance_camera", {{"url", idRef(c->id())}}, "");
    }
    for (const Node::Instance& i : n.instances()) {
        x_.open("instance_geometry", {{"url", idRef(i.geometry->id)}});
        x_.open("bind_material");
        x_.open("technique_common");
        // The symbol has to equal the material attribute on the triangles, and the target chooses
        // the material for this instance. One geometry can therefore be drawn with different
        // materials by different nodes.
        x_.element("instance_material", {{"symbol", materialSymbol}, {"target", idRef(i.material->id())}},
                   "");
        x_.close(3);
    }
    for (const Node& c : n.children()) {
        node(c);
    }
    x_.close();
}

void DocumentWriter::animations() {
    if (scene_.animations().empty()) {
        return;
    }
    x_.open("library_animations");
    for (const Animation& a : scene_.animations()) {
        animation(a);
    }
    x_.close();
}

// Handles as (time, value) pairs: times a third of the way to the neighbouring keys, values
// given by the key or, by default, along the slope through the neighbours (flat at the ends).
struct Handles {
    // Interleaved per key and component: time, value, time, value. A key with three components
    // adds six floats to each list.
    std::vector<float> in, out;
};

// Needs at least two keys, since the first one looks ahead to the second. Keys at times 0, 3, 6
// with values 0, 6, 3 give the middle key a slope of (3 - 0) / 6 = 0.5, so its handles are (2,
// 5.5) and (4, 6.5).
Handles handles(const std::vector<Key>& keys) {
    Handles h;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const Key& key = keys[k];
        // The first key has no earlier neighbour and borrows the gap to the next one; likewise the
        // last key reuses its gap before. With keys at 0 and 3, the first in-handle lies at time
        // -1.
        float before = k > 0 ? key.time - keys[k - 1].time : keys[k + 1].time - key.time;
        float after = k + 1 < keys.size() ? keys[k + 1].time - key.time : before;
        for (std::size_t c = 0; c < key.value.size(); ++c) {
            // Stays zero for the first and last key, so their default handles repeat the key's own
            // value.
            float slope = 0;
            if (k > 0 && k + 1 < keys.size()) {
                slope = (keys[k + 1].value[c] - keys[k - 1].value[c]) / (keys[k + 1].time - keys[k - 1].time);
            }
            // A handle given by the key replaces only the value; its time is still a third of the
            // gap.
            float in = key.inHandle.empty() ? key.value[c] - slope * before / 3 : key.inHandle[c];
            float out = key.outHandle.empty() ? key.value[c] + slope * after / 3 : key.outHandle[c];
            h.in.insert(h.in.end(), {key.time - before / 3, in});
            h.out.insert(h.out.end(), {key.time + after / 3, out});
        }
    }
    return h;
}

void DocumentWriter::animation(const Animation& a) {
    const std::vector<Key>& keys = a.keys();
    // The first key stands for all of them, because checkScene() has made sure that every key has
    // the width of the target.
    std::size_t width = keys.front().value.size();
    std::vector<float> times, values;
    std::string interpolations;
    const char* name = a.interpolation() == Interpolation::Bezier ? "BEZIER" : "LINEAR";
    for (const Key& k : keys) {
        times.push_back(k.time);
        values.insert(values.end(), k.value.begin(), k.value.end());
        // COLLADA wants one interpolation name per key, so the same name is repeated: three keys
        // give "BEZIER BEZIER BEZIER".
        interpolations += (interpolations.empty() ? "" : " ") + std::string(name);
    }
    const std::string& id = a.id();
    x_.open("animation", {{"id", id}});
    x_.open("source", {{"id", id + "-input"}});
    floatArray(id + "-input-array", times, 0);
    accessor(id + "-input-array", keys.size(), {{"TIME", "float"}});
    x_.close();
    x_.open("source", {{"id", id + "-output"}});
    floatArray(id + "-output-array", values, width == 16 ? 4 : 0);
    std::vector<std::pair<const char*, const char*>> params;
    // A matrix is described as one param, so the number of params and the number of floats per key
    // differ.
    if (width == 16) {
        params = {{"TRANSFORM", "float4x4"}};
    } else {
        static constexpr const char* names[] = {"X", "Y", "Z", "W"};
        for (std::size_t c = 0; c < width; ++c) {
            // A single value is called "VALUE"; wider keys take their names in order, so three
            // components become X, Y, Z.
            params.push_back({width == 1 ? "VALUE" : names[c], "float"});
        }
    }
    // The width is passed as the stride because params.size() would be 1 for a matrix instead of
    // 16.
    accessor(id + "-output-array", keys.size(), params, width);
    x_.close();
    x_.open("source", {{"id", id + "-interpolation"}});
    x_.element("Name_array", {{"id", id + "-interpolation-array"}, {"count", std::to_string(keys.size())}},
               interpolations);
    accessor(id + "-interpolation-array", keys.size(), {{"INTERPOLATION", "Name"}});
    x_.close();
    bool bezier = a.interpolation() == Interpolation::Bezier;
    if (bezier) {
        Handles h = handles(keys);
        // The loop holds pointers into h, which avoids copying the lists; h has to live until the
        // loop ends.
        for (auto [suffix, data] : {std::pair{"-intangent", &h.in}, std::pair{"-outtangent", &h.out}}) {
            x_.open("source", {{"id", id + suffix}});
            floatArray(id + suffix + "-array", *data, 2 * width);
            std::vector<std::pair<const char*, const char*>> pairs;
            for (std::size_t c = 0; c < width; ++c) {
                // Each component contributes a pair, X for the handle's time and Y for its value.
                // Three components give 6 params, and with the default stride of 0 that also
                // becomes the stride, matching the layout built by handles().
                pairs.insert(pairs.end(), {{"X", "float"}, {"Y", "float"}});
            }
            accessor(id + suffix + "-array", keys.size(), pairs);
            x_.close();
        }
    }
    x_.open("sampler", {{"id", id + "-sampler"}});
    x_.element("input", {{"semantic", "INPUT"}, {"source", idRef(id + "-input")}}, "");
    x_.element("input", {{"semantic", "OUTPUT"}, {"source", idRef(id + "-output")}}, "");
    x_.element("input", {{"semantic", "INTERPOLATION"}, {"source", idRef(id + "-interpolation")}}, "");
    // Must follow the same condition as the tangent sources above, or a linear sampler would refer
    // to ids that were never written.
    if (bezier) {
        x_.element("input", {{"semantic", "IN_TANGENT"}, {"source", idRef(id + "-intangent")}}, "");
        x_.element("input", {{"semantic", "OUT_TANGENT"}, {"source", idRef(id + "-outtangent")}}, "");
    }
    x_.close();
    // The target is written exactly as the animation holds it, the same string that checkScene()
    // resolved against the scene.
    x_.element("channel", {{"source", idRef(id + "-sampler")}, {"target", a.target()}}, "");
    x_.close();
}

} // namespace

// All problems found are returned together, and the document is filled in only if there are none,
// so a partly written one is never handed out.
WriteResult writeCollada(const Scene& scene, const WriteOptions& options) {
    WriteResult result;
    result.problems = checkScene(scene);
    if (result.ok()) {
        result.document = DocumentWriter(scene, options).write();
    }
    return result;
}

} // namespace scenes
