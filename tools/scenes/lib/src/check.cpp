/*
 * Walks a whole Scene and collects every rule breach it finds as a readable message, so a caller
 * can see many problems from one run. checkScene() drives a single Checker through effects,
 * materials, geometries, cameras, nodes and animations; the Checker's message list and its set of
 * used ids are shared by all those steps. Nodes are walked recursively. Animations are checked by
 * resolving their target back into the scene, which gives the number of values each key has to
 * hold.
 */
#include "scenes/collada_writer.h"

#include <cctype>
#include <cmath>
#include <set>

namespace scenes {

namespace {

// XML ids (xs:ID) are NCNames: a letter or "_" first, then letters, digits, ".", "-", "_".
bool isNcName(const std::string& s) {
    // The cast is needed because the cctype functions are undefined for negative char values,
    // which bytes above 127 can be. "3dbox" fails here on its first character, while "box.1"
    // passes both tests.
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) {
        return false;
    }
    for (char c : s) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) {
            return false;
        }
    }
    return true;
}

struct Checker {
    const Scene& scene;
    std::vector<std::string> problems;
    // Shared by all kinds of object, since an XML id must be unique in the document and not just
    // within its library.
    std::set<std::string> ids;

    void problem(const std::string& what) { problems.push_back(what); }

    // A malformed id is reported but never stored, so if it occurs again it is reported as
    // malformed again, not as a duplicate.
    void id(const std::string& id) {
        if (!isNcName(id)) {
            problem("id \"" + id + "\" is not an XML name");
        } else if (!ids.insert(id).second) {
            problem("id \"" + id + "\" is used twice");
        }
    }

    // Stops at the first bad value, so one call adds at most one message however many values are
    // broken.
    void finite(const std::string& where, const std::vector<float>& values) {
        for (float v : values) {
            if (!std::isfinite(v)) {
                problem(where + " holds a number that is not finite");
                return;
            }
        }
    }

    void mesh(const Geometry& g) {
        // A spline carries points instead of triangles, so it leaves before the triangle test,
        // which would otherwise reject it.
        if (g.isSpline) {
            if (g.splinePoints.size() < 2) {
                problem("spline \"" + g.id + "\" needs two points or more");
            }
            return;
        }
        if (g.mesh.triangleCount() == 0) {
            problem("geometry \"" + g.id + "\" has no triangles");
        }
        for (const Vertex& v : g.mesh.vertices) {
            // Both coordinate sets are tested whatever the mesh's uvSets says, so values in an
            // unused set must be finite as well.
            const Vec3* all[] = {&v.position,   &v.normal,     &v.uv[0],       &v.uv[1],
                                 &v.tangent[0], &v.tangent[1], &v.binormal[0], &v.binormal[1]};
            for (const Vec3* p : all) {
                if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) {
                    problem("geometry \"" + g.id + "\" holds a number that is not finite");
                    return;
                }
            }
        }
    }

    void node(const Node& n) {
        id(n.id());
        // Sids need to be unique only among the transforms of one node, hence a fresh set per
        // call. Two nodes may both have a "rotate" step, because an animation target names the
        // node first.
        std::set<std::string> sids;
        for (const TransformStep& t : n.transforms()) {
            if (!isNcName(t.sid)) {
                problem("node \"" + n.id() + "\" has a transform sid \"" + t.sid +
                        "\" that is not an XML name");
            } else if (!sids.insert(t.sid).second) {
                problem("node \"" + n.id() + "\" has two transforms with sid \"" + t.sid + "\"");
            }
            finite("node \"" + n.id() + "\"", t.values);
        }
        for (const Node::Instance& i : n.instances()) {
            if (i.geometry->isSpline) {
                problem("node \"" + n.id() + "\" draws the spline \"" + i.geometry->id +
                        "\"; splines are point lists");
            }
        }
        // Children go through the same checks and add to the same id set, so a child may not reuse
        // the id of a node elsewhere in the tree.
        for (const Node& c : n.children()) {
            node(c);
        }
    }

    // Depth first: a node is compared before its children, and its whole subtree before its next
    // sibling. The pointer refers into the scene's own containers; null means no node has the id.
    const Node* findNode(const std::deque<Node>& nodes, const std::string& id) {
        for (const Node& n : nodes) {
            if (n.id() == id) {
                return &n;
            }
            if (const Node* found = findNode(n.children(), id)) {
                return found;
            }
        }
        return nullptr;
    }

    // How many values the target element takes; 0 when it names nothing.
    std::size_t targetWidth(const std::string& entry, const std::string& sid, const std::string& member) {
        // Once a node has the id, the answer comes from its transforms alone; an unknown sid gives
        // 0 without trying cameras or materials.
        if (const Node* n = findNode(scene.nodes(), entry)) {
            for (const TransformStep& t : n->transforms()) {
                if (t.sid == sid) {
                    if (member.empty()) {
                        return t.values.size();
                    }
                    // The show writes one component: ANGLE of a rotation, X, Y or Z of a vector.
                    bool rotate = t.kind == TransformStep::Kind::Rotate;
                    bool vector =
                        t.kind == TransformStep::Kind::Translate || t.kind == TransformStep::Kind::Scale;
                    // The component has to suit the kind of step: "ANGLE" on a rotation gives 1,
                    // but "ANGLE" on a translation gives 0 and is reported as targeting nothing.
                    bool known = (rotate && member == "ANGLE") ||
                                 (vector && (member == "X" || member == "Y" || member == "Z"));
                    return known ? 1 : 0;
                }
            }
            return 0;
        }
        for (const Camera& c : scene.cameras()) {
            if (c.id() == entry) {
                return (sid == "xfov" || sid == "znear" || sid == "zfar") && member.empty() ? 1 : 0;
            }
        }
        for (const Material& m : scene.materials()) {
            if (m.id() == entry) {
                for (const MaterialParam& p : m.params()) {
                    // Texture parameters are passed over because they hold a file name, not
                    // numbers that keys could drive.
                    if (p.name == sid && p.kind != MaterialParam::Kind::Texture2D) {
                        return p.kind == MaterialParam::Kind::Float ? 1 : 4;
                    }
                }
            }
        }
        return 0;
    }

    void animation(const Animation& a) {
        id(a.id());
        const std::string& target = a.target();
        std::size_t slash = target.find('/');
        // The search for the dot starts at the slash because ids may contain dots themselves. For
        // "door/rotateY.ANGLE" the slash is at 4 and the dot at 12, so the sid is the 7 characters
        // from 5, "rotateY", and the member is "ANGLE".
        std::size_t dot = target.find('.', slash == std::string::npos ? 0 : slash);
        std::string sid =
            slash == std::string::npos
                ? ""
                : target.substr(slash + 1, dot == std::string::npos ? std::string::npos : dot - slash - 1);
        std::string member = dot == std::string::npos ? "" : target.substr(dot + 1);
        std::size_t width = targetWidth(targetEntry(target), sid, member);
        std::string what = "animation of \"" + target + "\"";
        // The key checks below compare against the width, so without a target they would only add
        // misleading messages.
        if (width == 0) {
            problem(what + " targets nothing in the scene");
            return;
        }
        // The writer's handles() reads the second key while working on the first, so it depends on
        // this minimum.
        if (a.keys().size() < 2) {
            problem(what + " needs two keys or more");
        }
        for (std::size_t k = 0; k < a.keys().size(); ++k) {
            const Key& key = a.keys()[k];
            if (key.value.size() != width) {
                problem(what + " key " + std::to_string(k) + " has " + std::to_string(key.value.size()) +
                        " values, the target takes " + std::to_string(width));
            }
            // Written as a negated "greater" so that equal times and NaN fail too. The writer
            // divides by differences of key times.
            if (k > 0 && !(key.time > a.keys()[k - 1].time)) {
                problem(what + " key times do not increase at key " + std::to_string(k));
            }
            // Handles come in pairs or not at all: with only one given, the other has size 0,
            // which differs from the width.
            bool handles = !key.inHandle.empty() || !key.outHandle.empty();
            if (handles && (key.inHandle.size() != width || key.outHandle.size() != width)) {
                problem(what + " key " + std::to_string(k) + " needs both handles with " +
                        std::to_string(width) + " values");
            }
            finite(what, key.value);
        }
        // The show interpolates linear keys only as whole matrices or translate/scale vectors.
        if (a.interpolation() == Interpolation::Linear && (width != 3 && width != 16)) {
            problem(what + " is linear but writes " + std::to_string(width) +
                    " values; only 3 or 16 are applied");
        }
    }
};

} // namespace

std::vector<std::string> checkScene(const Scene& scene) {
    Checker c{scene, {}, {}};
    // Several parameters may share a texture, but the writer emits one image per file, so only the
    // first use may claim the id.
    std::set<std::string> images;
    for (const Effect& e : scene.effects()) {
        c.id(e.id);
        // The show cuts an import url after its last "%" (an escaped path separator).
        if (e.fxFile.empty() || e.fxFile.find_first_of(" \t\n%") != std::string::npos) {
            c.problem("effect \"" + e.id + "\" needs an .fx file name without spaces or \"%\"");
        }
    }
    for (const Material& m : scene.materials()) {
        c.id(m.id());
        for (const MaterialParam& p : m.params()) {
            // The file name serves as an id, so it must be an XML name: "stone.dds" passes,
            // "tex/stone.dds" does not.
            if (p.kind == MaterialParam::Kind::Texture2D && images.insert(p.file).second) {
                c.id(p.file); // the image element that the surface refers to by id
            }
        }
    }
    for (const Geometry& g : scene.geometries()) {
        c.id(g.id);
        c.mesh(g);
    }
    for (const Camera& cam : scene.cameras()) {
        c.id(cam.id());
        // The negated form also rejects NaN, for which every comparison is false.
        if (!(cam.znear() > 0 && cam.zfar() > cam.znear())) {
            c.problem("camera \"" + cam.id() + "\" needs 0 < znear < zfar");
        }
    }
    if (scene.nodes().empty()) {
        c.problem("the scene has no nodes");
    }
    for (const Node& n : scene.nodes()) {
        c.node(n);
    }
    for (const Animation& a : scene.animations()) {
        c.animation(a);
    }
    return c.problems;
}

} // namespace scenes
