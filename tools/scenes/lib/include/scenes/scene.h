#pragma once

#include "scenes/mesh.h"
#include "scenes/vec.h"

#include <deque>
#include <string>
#include <vector>

// The content of one COLLADA document, described in code: effects, materials, geometries,
// cameras, a tree of nodes and animations. Ids are the document's ids ("Box01-node",
// "Camera02-camera", plain material names) and are what the show looks up.
namespace scenes {

struct Float4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// An effect imports its shading from an .fx file in the archive; `diffuse` is the flat colour
// other COLLADA readers show in its place.
struct Effect {
    std::string id;
    std::string fxFile;
    Float4 diffuse = {0.8f, 0.8f, 0.8f, 1};
};

struct MaterialParam {
    enum class Kind { Float, Float4, Texture2D };
    std::string name;
    Kind kind = Kind::Float;
    Float4 value;     // Float uses x
    std::string file; // Texture2D: archive member name of the image
};

class Material {
public:
    Material(std::string id, const Effect& effect) : id_(std::move(id)), effect_(&effect) {}

    Material& set(const std::string& name, float value);
    Material& set(const std::string& name, Float4 value);
    Material& texture(const std::string& name, const std::string& file);

    const std::string& id() const { return id_; }
    const Effect& effect() const { return *effect_; }
    const std::vector<MaterialParam>& params() const { return params_; }

private:
    std::string id_;
    const Effect* effect_;
    std::vector<MaterialParam> params_;
};

// A triangle mesh, or a spline point list (which the show keeps as raw points).
struct Geometry {
    std::string id;
    Mesh mesh;
    std::vector<Vec3> splinePoints;
    bool isSpline = false;
};

class Camera {
public:
    explicit Camera(std::string id) : id_(std::move(id)) {}

    // Field of view in degrees (the show uses it as the vertical one), near and far planes.
    Camera& xfov(float degrees);
    Camera& znear(float distance);
    Camera& zfar(float distance);

    const std::string& id() const { return id_; }
    float xfov() const { return xfov_; }
    float znear() const { return znear_; }
    float zfar() const { return zfar_; }

private:
    std::string id_;
    float xfov_ = 45, znear_ = 1, zfar_ = 1000;
};

// One element of a node's transform list; sid names it for animation channels.
struct TransformStep {
    enum class Kind { Translate, Rotate, Scale, Matrix };
    Kind kind = Kind::Translate;
    std::string sid;
    std::vector<float> values; // 3, 4 (axis and angle in degrees) or 16 (row after row)
};

class Node {
public:
    explicit Node(std::string id) : id_(std::move(id)) {}

    // Transforms compose in the order written: the last one applies to the geometry first.
    Node& translate(Vec3 offset, const std::string& sid = "translate");
    Node& rotate(Vec3 axis, float degrees, const std::string& sid);
    Node& scale(Vec3 factors, const std::string& sid = "scale");
    Node& matrix(const Matrix4& m, const std::string& sid = "matrix");
    // Draws the geometry with the material.
    Node& draw(const Geometry& geometry, const Material& material);
    // Carries the camera: its view comes from this node's world matrix.
    Node& view(const Camera& camera);
    // A new child node; returns the child.
    Node& child(const std::string& id);

    struct Instance {
        const Geometry* geometry;
        const Material* material;
    };

    const std::string& id() const { return id_; }
    const std::vector<TransformStep>& transforms() const { return transforms_; }
    const std::vector<Instance>& instances() const { return instances_; }
    const std::vector<const Camera*>& cameras() const { return cameras_; }
    const std::deque<Node>& children() const { return children_; }

private:
    std::string id_;
    std::vector<TransformStep> transforms_;
    std::vector<Instance> instances_;
    std::vector<const Camera*> cameras_;
    std::deque<Node> children_;
};

// A key of an animation channel. Bezier keys may give the values of their tangent handles;
// without them the curve passes smoothly through its keys and rests flat at both ends.
struct Key {
    float time = 0; // seconds
    std::vector<float> value;
    std::vector<float> inHandle;  // Bezier only: handle values before the key (empty: automatic)
    std::vector<float> outHandle; // Bezier only: handle values after the key (empty: automatic)
};

enum class Interpolation { Linear, Bezier };

// One channel: keys written into the element named by target ("Box01-node/rotateY.ANGLE",
// "Camera01-camera/xfov", "glowmat/cc7").
class Animation {
public:
    Animation(std::string id, std::string target, Interpolation interpolation)
        : id_(std::move(id)), target_(std::move(target)), interpolation_(interpolation) {}

    Animation& key(float time, std::vector<float> value);
    Animation& key(float time, std::vector<float> value, std::vector<float> inHandle,
                   std::vector<float> outHandle);
    // A key of a whole <matrix> transform (16 values).
    Animation& matrixKey(float time, const Matrix4& value);

    const std::string& id() const { return id_; }
    const std::string& target() const { return target_; }
    Interpolation interpolation() const { return interpolation_; }
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::string id_;
    std::string target_;
    Interpolation interpolation_;
    std::vector<Key> keys_;
};

class Scene {
public:
    Effect& effect(const std::string& id, const std::string& fxFile);
    Material& material(const std::string& id, const Effect& effect);
    const Geometry& geometry(const std::string& id, Mesh mesh);
    const Geometry& spline(const std::string& id, std::vector<Vec3> points);
    Camera& camera(const std::string& id);
    // A top-level node of the visual scene.
    Node& node(const std::string& id);
    Animation& bezier(const std::string& target);
    Animation& linear(const std::string& target);

    const std::deque<Effect>& effects() const { return effects_; }
    const std::deque<Material>& materials() const { return materials_; }
    const std::deque<Geometry>& geometries() const { return geometries_; }
    const std::deque<Camera>& cameras() const { return cameras_; }
    const std::deque<Node>& nodes() const { return nodes_; }
    const std::deque<Animation>& animations() const { return animations_; }

private:
    std::deque<Effect> effects_;
    std::deque<Material> materials_;
    std::deque<Geometry> geometries_;
    std::deque<Camera> cameras_;
    std::deque<Node> nodes_;
    std::deque<Animation> animations_;
};

// The id of the element an animation target names: "Box01-node" of "Box01-node/rotateY.ANGLE".
std::string targetEntry(const std::string& target);

} // namespace scenes
