/*
 * Records a scene as it is described through chained calls. Functions of Scene append an element
 * to a list and return a reference to it; the setters of that element store a value or append an
 * entry and return the same object. Nodes point to geometries, materials and cameras instead of
 * copying them, so those objects must stay where they are as long as the nodes are used.
 */
#include "scenes/scene.h"

#include <utility>

namespace scenes {

// Appends without looking for the name, so setting it twice leaves two entries. A single float
// takes the first of the four slots.
Material& Material::set(const std::string& name, float value) {
    params_.push_back({name, MaterialParam::Kind::Float, {value, 0, 0, 0}, {}});
    return *this;
}

Material& Material::set(const std::string& name, Float4 value) {
    params_.push_back({name, MaterialParam::Kind::Float4, value, {}});
    return *this;
}

Material& Material::texture(const std::string& name, const std::string& file) {
    params_.push_back({name, MaterialParam::Kind::Texture2D, {}, file});
    return *this;
}

Camera& Camera::xfov(float degrees) {
    xfov_ = degrees;
    return *this;
}

Camera& Camera::znear(float distance) {
    znear_ = distance;
    return *this;
}

Camera& Camera::zfar(float distance) {
    zfar_ = distance;
    return *this;
}

// Transform steps are kept in call order, and that order matters: translating then rotating
// differs from rotating then translating.
Node& Node::translate(Vec3 offset, const std::string& sid) {
    transforms_.push_back({TransformStep::Kind::Translate, sid, {offset.x, offset.y, offset.z}});
    return *this;
}

Node& Node::rotate(Vec3 axis, float degrees, const std::string& sid) {
    // The angle follows the axis, in degrees: a quarter turn about y is stored as 0, 1, 0, 90.
    transforms_.push_back({TransformStep::Kind::Rotate, sid, {axis.x, axis.y, axis.z, degrees}});
    return *this;
}

Node& Node::scale(Vec3 factors, const std::string& sid) {
    transforms_.push_back({TransformStep::Kind::Scale, sid, {factors.x, factors.y, factors.z}});
    return *this;
}

Node& Node::matrix(const Matrix4& m, const std::string& sid) {
    // Copies the 16 elements in the order in which Matrix4 holds them.
    transforms_.push_back({TransformStep::Kind::Matrix, sid, std::vector<float>(m.m, m.m + 16)});
    return *this;
}

// Stores the addresses of both arguments, so pass the objects held by the scene and not
// temporaries.
Node& Node::draw(const Geometry& geometry, const Material& material) {
    instances_.push_back({&geometry, &material});
    return *this;
}

Node& Node::view(const Camera& camera) {
    cameras_.push_back(&camera);
    return *this;
}

// Returns the new child, not this node, so the rest of a call chain applies to the child.
Node& Node::child(const std::string& id) {
    return children_.emplace_back(id);
}

// Keys stay in call order and are not sorted by time. This form leaves both handles empty.
Animation& Animation::key(float time, std::vector<float> value) {
    keys_.push_back({time, std::move(value), {}, {}});
    return *this;
}

Animation& Animation::key(float time, std::vector<float> value, std::vector<float> inHandle,
                          std::vector<float> outHandle) {
    keys_.push_back({time, std::move(value), std::move(inHandle), std::move(outHandle)});
    return *this;
}

Animation& Animation::matrixKey(float time, const Matrix4& value) {
    return key(time, std::vector<float>(value.m, value.m + 16));
}

Effect& Scene::effect(const std::string& id, const std::string& fxFile) {
    return effects_.emplace_back(Effect{id, fxFile});
}

Material& Scene::material(const std::string& id, const Effect& effect) {
    return materials_.emplace_back(id, effect);
}

const Geometry& Scene::geometry(const std::string& id, Mesh mesh) {
    return geometries_.emplace_back(Geometry{id, std::move(mesh), {}, false});
}

// Goes into the same list as the meshes, with an empty mesh and the last field set to true to tell
// it apart.
const Geometry& Scene::spline(const std::string& id, std::vector<Vec3> points) {
    return geometries_.emplace_back(Geometry{id, {}, std::move(points), true});
}

Camera& Scene::camera(const std::string& id) {
    return cameras_.emplace_back(id);
}

Node& Scene::node(const std::string& id) {
    return nodes_.emplace_back(id);
}

namespace {

// Animation ids come from their targets, with the characters an XML id cannot hold replaced.
std::string animationId(const std::string& target) {
    // For example, "box/spin.ANGLE" becomes "box_spin_ANGLE-anim".
    std::string id = target;
    for (char& c : id) {
        if (c == '/' || c == '.') {
            c = '_';
        }
    }
    return id + "-anim";
}

} // namespace

Animation& Scene::bezier(const std::string& target) {
    return animations_.emplace_back(animationId(target), target, Interpolation::Bezier);
}

Animation& Scene::linear(const std::string& target) {
    return animations_.emplace_back(animationId(target), target, Interpolation::Linear);
}

// The part before the first slash: "box/spin" gives "box". Without a slash, find returns npos and
// the whole target is kept.
std::string targetEntry(const std::string& target) {
    return target.substr(0, target.find('/'));
}

} // namespace scenes
