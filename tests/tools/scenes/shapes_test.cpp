/*
 * Builds each shape of a table and measures the resulting mesh: winding, tangent frames per
 * coordinate set, closedness, facing and signed volume. A row carries the builder and what to
 * expect of it, and one parameterized test runs the whole table, so a new shape needs just a new
 * row. Separate tests pin the order of composed transforms, the layout of the look-at matrix, the
 * seeding of tetrahedra and the room an unknown character takes in text.
 */
#include "mesh_checks.h"

#include "scenes/shapes.h"

#include "test_names.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace scenes;
using namespace scenes::shapes;
using scenes_test::frameAgainstTextureCoordinates;
using scenes_test::frameNotOrthonormal;
using scenes_test::isClosed;
using scenes_test::normalsAgainstWinding;
using scenes_test::signedVolume;

// Selects the checks a row gets: the closed kinds must be watertight and differ in the sign of
// their volume, while an open shape skips the volume and needs a facing predicate.
enum class Surface { ClosedOutward, ClosedInward, Open };

struct ShapeCase {
    const char* name;
    // Held as a function so that the mesh is built inside the test, not while the table is
    // initialised.
    std::function<Mesh()> build;
    Surface surface;
    float volume;    // expected enclosed volume (closed shapes), 0 = not checked
    float tolerance; // relative
    // For open shapes: true where a normal faces the way the shape should face.
    std::function<bool(Vec3 position, Vec3 normal)> facing;
};

// A scale of -1 on one axis turns triangles inside out unless their winding is reversed as well.
// Each 1 x 2 x 3 copy must count as +6; one left inside out would cancel the other and give 0
// instead of 12.
Mesh mirroredBox() {
    Transform mirror = scaling({-1, 1, 1});
    return instances(box({1, 2, 3}), {mirror, translation({3, 0, 0})});
}

// The second set swaps and stretches the axes of the first, so its tangents run along other
// directions. A frame merely copied from the first set would not follow it.
Mesh boxWithTwoSets() {
    Mesh m = box({2, 2, 2}, 2, 2, 2);
    addSecondUvSet(m, [](const Vertex& v) { return Vec3{v.uv[0].y * 3, v.uv[0].x * 2, 0}; });
    return m;
}

// Volume of a cylinder of radius 1 and height 2. The tube row takes 0.75 of it, since a hole of
// half the radius removes a quarter.
const float pi2 = 2 * pi;

// A volume of 0 skips the comparison but not the check of the sign. Round shapes get a tolerance
// of one percent or more because flat facets only approximate the curved volume; flat-sided ones
// can be held to 1e-4. The facing predicate may stay null for closed shapes, where it is not
// called.
const ShapeCase shapeCases[] = {
    {"box",
     [] {
         return box({2, 3, 4}, 2, 3, 1);
     },
     Surface::ClosedOutward, 24, 1e-4f, nullptr},
    {"chamfered box",
     [] {
         // With a radius of 0.4 the inner cube has side 2 - 0.8 = 1.2, so 1.728; six slabs give 6
         // * 1.44 * 0.4 = 3.456. Twelve quarter cylinders make three whole ones of length 1.2, and
         // the eight corners make one sphere.
         return chamferedBox({2, 2, 2}, 0.4f, 4);
     },
     Surface::ClosedOutward,
     // inner cube + face slabs + quarter-cylinder edges + sphere corners
     1.728f + 3.456f + 1.8096f + 0.2681f, 0.01f, nullptr},
    {"cylinder", [] { return cylinder(1, 2, 64, 2); }, Surface::ClosedOutward, pi2, 0.01f, nullptr},
    {"tube", [] { return tube(1, 0.5f, 2, 64); }, Surface::ClosedOutward, pi2 * 0.75f, 0.01f, nullptr},
    {"sphere", [] { return sphere(1, 64, 32); }, Surface::ClosedOutward, 4.18879f, 0.01f, nullptr},
    {"torus", [] { return torus(2, 0.5f, 64, 32); }, Surface::ClosedOutward, pi* pi * 2 * 2 * 0.25f, 0.01f,
     nullptr},
    {"room",
     [] {
         // The walls face inward, so 4 * 3 * 5 = 60 counts as negative.
         return room({4, 3, 5});
     },
     Surface::ClosedInward, -60, 1e-4f, nullptr},
    {"extruded concave outline",
     [] {
         // The L has an area of 3 + 2 = 5, which at depth 0.5 gives 2.5. Filling the notch up to
         // the convex hull would give an area of 7 and a volume of 3.5.
         return extrude({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 0.5f);
     },
     Surface::ClosedOutward, 2.5f, 1e-4f, nullptr},
    {"text", [] { return text("VOSTRA 42!", 1, 0.2f, 0.12f); }, Surface::ClosedOutward, 0, 0, nullptr},
    {"rail on an open arc", [] { return rail(arc(3, 0, 90, 32), 0.2f, 16); }, Surface::ClosedOutward,
     pi * 0.04f * 3 * pi / 2, 0.03f, nullptr},
    {"rail on a closed path",
     [] {
         return rail(path({{0, 0, 0}, {4, 1, 0}, {4, 0, 4}, {0, 2, 3}}, 12, true), 0.2f, 12);
     },
     Surface::ClosedOutward, 0, 0, nullptr},
    {"ribbon",
     [] {
         return ribbon(path({{0, 0, 0}, {2, 1, 1}, {4, 0, 0}}, 16), 0.6f, 0.05f);
     },
     Surface::ClosedOutward, 0, 0, nullptr},
    {"tetrahedra", [] { return tetrahedra(7, 12, 1, 3); }, Surface::ClosedOutward, 0, 0, nullptr},
    {"grid of instances", [] { return grid(sphere(0.4f, 12, 6), 4, 3, 1); }, Surface::ClosedOutward, 0, 0,
     nullptr},
    {"rotated and scaled instances",
     [] {
         return instances(torus(1, 0.3f, 64, 32), {compose(rotation({1, 1, 0}, 70), translation({0, 2, 0})),
                                                   compose(scaling({1, 2, 1}), rotation({0, 0, 1}, -30))});
     },
     // one torus as it is, one stretched to twice its volume
     Surface::ClosedOutward, 3 * (2 * pi * pi * 1 * 0.09f), 0.015f, nullptr},
    {"mirrored instances", mirroredBox, Surface::ClosedOutward, 12, 1e-4f, nullptr},
    {"box with two coordinate sets", boxWithTwoSets, Surface::ClosedOutward, 8, 1e-4f, nullptr},
    {"plane", [] { return plane(4, 2, 4, 2); }, Surface::Open, 0, 0,
     [](Vec3, Vec3 n) { return n.y > 0.999f; }},
    {"corridor",
     [] {
         return corridor(path({{0, 0, 0}, {0, 0, -10}}, 4), 3, 2.5f);
     },
     Surface::Open, 0, 0,
     // Every wall faces the corridor's middle line (x = 0, y = 1.25).
     [](Vec3 p, Vec3 n) {
         // The difference points from the vertex to the middle line at the same z. A vertex at y =
         // 0 with an upward normal gives 1.25; a downward one gives -1.25 and fails.
         return dot(n, Vec3{0, 1.25f, p.z} - p) > 0;
     }},
};

class ShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, IsSoundWithOrthonormalFramesFollowingTheTextureCoordinates) {
    const ShapeCase& c = GetParam();
    Mesh mesh = c.build();
    // Without triangles the loops below could pass with nothing examined.
    ASSERT_GT(mesh.triangleCount(), 0u);
    // The checkers answer with a description of the fault, so comparing with an empty string
    // prints it on failure.
    EXPECT_EQ(normalsAgainstWinding(mesh), "");
    for (int set = 0; set < mesh.uvSets; ++set) {
        EXPECT_EQ(frameNotOrthonormal(mesh, set), "") << "set " << set;
        EXPECT_EQ(frameAgainstTextureCoordinates(mesh, set), "") << "set " << set;
    }
    if (c.surface == Surface::Open) {
        EXPECT_FALSE(isClosed(mesh));
        for (const Vertex& v : mesh.vertices) {
            // Stops at the first wrong vertex instead of reporting a whole wall.
            ASSERT_TRUE(c.facing(v.position, v.normal))
                << v.position.x << " " << v.position.y << " " << v.position.z;
        }
        // An open surface encloses nothing, so the sign and size of a volume would mean nothing.
        return;
    }
    EXPECT_TRUE(isClosed(mesh));
    float volume = signedVolume(mesh);
    if (c.surface == Surface::ClosedOutward) {
        EXPECT_GT(volume, 0);
    } else {
        EXPECT_LT(volume, 0);
    }
    if (c.volume != 0) {
        EXPECT_NEAR(volume, c.volume, std::abs(c.volume) * c.tolerance);
    }
}

// GoogleTest needs unique parameter names without spaces, so row names pass through testName and
// must stay distinct.
INSTANTIATE_TEST_SUITE_P(Builders, ShapeTest, testing::ValuesIn(shapeCases),
                         [](const auto& info) { return tools_test::testName(info.param.name); });

TEST(Transforms, ComposeAppliesTheFirstThenTheSecond) {
    // Rotating (1, 0, 0) gives (0, 1, 0), and moving that gives (1, 1, 0). The opposite order
    // would end at (0, 2, 0).
    Transform t = compose(rotation({0, 0, 1}, 90), translation({1, 0, 0}));
    Vec3 p = t.point({1, 0, 0});
    EXPECT_NEAR(p.x, 1, 1e-6f);
    EXPECT_NEAR(p.y, 1, 1e-6f);
    EXPECT_NEAR(p.z, 0, 1e-6f);
}

TEST(Transforms, LookAtPosesACameraLookingDownItsMinusZAtTheTarget) {
    // The eye looks along -z already, so the rotation part is the identity and the eye's position
    // stands in elements 3, 7 and 11.
    Matrix4 m = lookAt({0, 5, 10}, {0, 5, 0});
    // Columns: right, up, back; translation in the last column (COLLADA order, row after row).
    EXPECT_NEAR(m.m[0], 1, 1e-6f);
    EXPECT_NEAR(m.m[5], 1, 1e-6f);
    EXPECT_NEAR(m.m[10], 1, 1e-6f);
    EXPECT_FLOAT_EQ(m.m[3], 0);
    EXPECT_FLOAT_EQ(m.m[7], 5);
    EXPECT_FLOAT_EQ(m.m[11], 10);
    Matrix4 down = lookAt({0, 0, 0}, {3, 0, 0});
    EXPECT_NEAR(down.m[2], -1, 1e-6f); // back (third column) points away from the target
}

TEST(Tetrahedra, SameSeedSameShapesOtherSeedOtherShapes) {
    Mesh a = tetrahedra(3, 5, 1, 2), b = tetrahedra(3, 5, 1, 2), c = tetrahedra(4, 5, 1, 2);
    // Equal sizes are required before the loop indexes both meshes.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        EXPECT_TRUE(a.vertices[i].position == b.vertices[i].position);
    }
    EXPECT_FALSE(a.vertices[0].position == c.vertices[0].position);
}

TEST(Text, UnknownCharactersAreSkippedButKeepTheirPlace) {
    Mesh known = text("A", 1, 0.1f, 0.1f);
    Mesh withUnknown = text("#A", 1, 0.1f, 0.1f);
    ASSERT_EQ(known.vertices.size(), withUnknown.vertices.size());
    // Equal vertex counts show that the unknown character drew nothing, so the shift of the first
    // vertex is the advance it still took.
    EXPECT_FLOAT_EQ(withUnknown.vertices[0].position.x - known.vertices[0].position.x, 1.0f);
}

} // namespace
