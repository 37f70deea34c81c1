/*
 * Checks the ray and overlap tests for boxes and spheres in two ways. Hand-worked cases come first
 * and pin down touching, grazing, starting inside and parallel edges, where the expected number is
 * known exactly. Randomised runs follow: shapes from RandomShapes go through the exact test and
 * through a crude sampled answer, and the two must agree wherever sampling can decide. The
 * sampling helpers are templates that take the maker, the exact test and the containment test as
 * function pointers, so one loop serves boxes and spheres alike.
 */
#include "engine/physics/Intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RandomShapes.h"

using engine::Obb;
using engine::Quaternion;
using engine::RayContact;
using engine::Sphere;
using engine::Vector3;
namespace Intersection = engine::Intersection;
using physics_test::RandomShapes;
using physics_test::Support;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
// The last argument is half extents, so the faces lie at -1 and +1 on each axis. A ray from z = -5
// along +z therefore enters at distance 5 - 1 = 4.
const Obb kUnitBox({0, 0, 0}, Quaternion::identity(), {1, 1, 1});
}  // namespace

TEST(Intersection, RayObbCases) {
    const Obb turned({3, 1, 2}, Quaternion::Euler(0, 30, 0), {1, 2, 1});
    struct Case {
        const char* what;
        Obb box;
        Vector3 origin, dir;
        float maxDistance;
        bool hit;
        float distance;
        Vector3 normal;
    };
    // The two surface rows fix the boundary rule: an origin on a face hits at distance 0 when the
    // ray goes in and misses when it goes out. An origin strictly inside is a miss. The turned
    // rows start 5 and 9 from the centre along axes with half extent 1, which gives 4 and 8, and
    // their expected normals are the box's own axes rather than world axes.
    const Case cases[] = {
        {"straight on", kUnitBox, {0, 0, -5}, {0, 0, 1}, 100, true, 4, {0, 0, -1}},
        {"too short", kUnitBox, {0, 0, -5}, {0, 0, 1}, 3.9f, false, 0, {}},
        {"unbounded", kUnitBox, {0, 0, -5}, {0, 0, 1}, kInf, true, 4, {0, 0, -1}},
        {"from above", kUnitBox, {0.5f, 7, 0.2f}, {0, -1, 0}, 100, true, 6, {0, 1, 0}},
        {"origin inside", kUnitBox, {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
        {"box behind", kUnitBox, {0, 0, 5}, {0, 0, 1}, 100, false, 0, {}},
        {"parallel outside a slab", kUnitBox, {0, 1.01f, -5}, {0, 0, 1}, 100, false, 0, {}},
        {"grazing a face", kUnitBox, {0, 1, -5}, {0, 0, 1}, 100, true, 4, {0, 0, -1}},
        {"on the surface, inwards", kUnitBox, {0, 0, -1}, {0, 0, 1}, 100, true, 0, {0, 0, -1}},
        {"on the surface, outwards", kUnitBox, {0, 0, -1}, {0, 0, -1}, 100, false, 0, {}},
        {"turned box, along its axis", turned, turned.center - turned.axis[2] * 5, turned.axis[2], 100, true,
         4, -turned.axis[2]},
        {"turned box, along its side", turned, turned.center + turned.axis[0] * 9, -turned.axis[0], 100, true,
         8, turned.axis[0]},
    };
    for (const Case& c : cases) {
        RayContact hit;
        ASSERT_EQ(Intersection::RayObb(c.origin, c.dir, c.maxDistance, c.box, hit), c.hit) << c.what;
        // On a miss the row's distance and normal are placeholders and the contents of hit are not
        // specified here, so nothing more is compared.
        if (!c.hit) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        EXPECT_TRUE(hit.normal == c.normal) << c.what;
        EXPECT_TRUE(hit.point == c.origin + c.dir * hit.distance) << c.what;
    }
}

TEST(Intersection, RaySphereCases) {
    const Sphere s{{0, 0, 0}, 1};
    struct Case {
        const char* what;
        Vector3 origin, dir;
        float maxDistance;
        bool hit;
        float distance;
        Vector3 normal;
    };
    // A tangent ray counts as a hit: at height 1 it meets the unit sphere at (0, 1, 0), 5 along
    // the ray, with the normal at right angles to it. The slanted ray starts sqrt(9 + 16) = 5 from
    // the centre and aims straight at it, so it hits at 5 - 1 = 4.
    const Case cases[] = {
        {"straight on", {0, 0, -5}, {0, 0, 1}, 100, true, 4, {0, 0, -1}},
        {"too short", {0, 0, -5}, {0, 0, 1}, 3.9f, false, 0, {}},
        {"origin inside", {0, 0.5f, 0}, {0, 0, 1}, 100, false, 0, {}},
        {"pointing away", {0, 0, -5}, {0, 0, -1}, 100, false, 0, {}},
        {"tangent", {0, 1, -5}, {0, 0, 1}, 100, true, 5, {0, 1, 0}},
        {"just past the edge", {0, 1.01f, -5}, {0, 0, 1}, 100, false, 0, {}},
        {"slanted",
         {-3, 0, -4},
         Vector3(3, 0, 4).normalized(),
         kInf,
         true,
         4,
         Vector3(-3, 0, -4).normalized()},
    };
    for (const Case& c : cases) {
        RayContact hit;
        ASSERT_EQ(Intersection::RaySphere(c.origin, c.dir, c.maxDistance, s, hit), c.hit) << c.what;
        if (!c.hit) continue;
        // Looser than the box test's 1e-4, since near a tangent a tiny rounding error under a
        // square root grows into a much larger one in the distance.
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, 2e-3f) << c.what;
    }
}

TEST(Intersection, ObbObbFacesTouchAndParallelEdges) {
    // Same orientation: every edge cross product is zero, which must not fake a separation.
    Quaternion q = Quaternion::Euler(10, 20, 30);
    Obb a({0, 0, 0}, q, {1, 1, 1});
    // Moves the second box along a shared face axis. Both half extents are 1, so the faces meet at
    // d = 2, which 1.999 and 2.01 bracket.
    auto shifted = [&](float d) { return Obb(a.axis[0] * d, q, {1, 1, 1}); };
    EXPECT_TRUE(Intersection::ObbObb(a, shifted(1.0f)));
    EXPECT_TRUE(Intersection::ObbObb(a, shifted(1.999f)));
    EXPECT_FALSE(Intersection::ObbObb(a, shifted(2.01f)));
    EXPECT_TRUE(Intersection::ObbObb(a, a));
    // A thin plate inside a big box.
    Obb plate({0, 0, 0}, q, {50, 0.001f, 50});
    // Stays in the plate's own plane, 3 out along both wide axes and well within their half extent
    // of 50. Only the thin axis can then separate the small box: the half extents add up to 0.001
    // + 0.1 = 0.101, so lifting it by 0.11 clears the plate.
    Vector3 onPlate = plate.axis[0] * 3 + plate.axis[2] * 3;
    EXPECT_TRUE(Intersection::ObbObb(plate, Obb(onPlate, q, {0.1f, 0.1f, 0.1f})));
    EXPECT_FALSE(Intersection::ObbObb(plate, Obb(onPlate + plate.axis[1] * 0.11f, q, {0.1f, 0.1f, 0.1f})));
}

TEST(Intersection, ObbObbSeparatedOnlyByAnEdgeAxis) {
    // A's edge along z at x = sqrt 2 faces B's edge along y at x = d - sqrt 2: no face axis separates them
    // for d below 2 + 2 sqrt 2, so only the axis z x y can tell them apart.
    Obb a({0, 0, 0}, Quaternion::Euler(0, 0, 45), {1, 1, 1});
    // Along x each box reaches sqrt 2 from its centre, so they part once d exceeds about 2.828;
    // 3.0 and 2.8 lie on either side. At d = 3 a slanted face axis of A still shows overlap: the
    // centres are 3 / sqrt 2 = 2.12 apart on it, while the boxes reach 1 and 1.71.
    auto b = [](float d) { return Obb({d, 0, 0}, Quaternion::Euler(0, 45, 0), {1, 1, 1}); };
    EXPECT_FALSE(Intersection::ObbObb(a, b(3.0f)));
    // Swapping the arguments swaps the roles in the edge cross products, and the answer must not
    // depend on that.
    EXPECT_FALSE(Intersection::ObbObb(b(3.0f), a));
    EXPECT_TRUE(Intersection::ObbObb(a, b(2.8f)));
}

TEST(Intersection, SphereAgainstBoxAndSphere) {
    EXPECT_FALSE(Intersection::SphereObb({{1.5f, 1.5f, 1.5f}, 0.8f}, kUnitBox));  // corner is 0.866 away
    EXPECT_TRUE(Intersection::SphereObb({{1.5f, 1.5f, 1.5f}, 0.9f}, kUnitBox));
    EXPECT_TRUE(Intersection::SphereObb({{2, 0, 0}, 1.0f}, kUnitBox));  // touching a face
    EXPECT_FALSE(Intersection::SphereObb({{2, 0, 0}, 0.99f}, kUnitBox));
    EXPECT_TRUE(Intersection::SphereObb({{0.2f, 0, 0}, 0.01f}, kUnitBox));  // inside
    Obb turned({0, 0, 0}, Quaternion::Euler(0, 45, 0), {1, 1, 1});
    // The edge of the turned box is at x = 1.414, so the gaps to the two centres are 0.486 and
    // 0.586, either side of the radius 0.5.
    EXPECT_TRUE(Intersection::SphereObb({{1.9f, 0, 0}, 0.5f}, turned));  // corner at x = 1.414
    EXPECT_FALSE(Intersection::SphereObb({{2.0f, 0, 0}, 0.5f}, turned));
    // Touching counts as overlap: the radii add up to 3, exactly the distance between the centres.
    EXPECT_TRUE(Intersection::SphereSphere({{0, 0, 0}, 1}, {{3, 0, 0}, 2}));
    EXPECT_FALSE(Intersection::SphereSphere({{0, 0, 0}, 1}, {{3.01f, 0, 0}, 2}));
}

namespace {

// What sampling can prove about two convex shapes: a common point proves overlap, and a direction along
// which their projections do not meet proves separation. Anything else stays undecided.
enum class Verdict { Overlap, Separate, Undecided };

// Tries to prove overlap first, with points drawn from a and looked up in b, then tries random
// directions for a gap. Support(s, d) is used as the farthest reach of s along d, so -Support(b,
// -d) is where b begins. If a spans -1 to 1 and b spans 2 to 4 along d, then 1 < 2 proves a gap.
// Both orders are compared, so one direction also covers its opposite.
template <class A, class B>
Verdict Sample(RandomShapes& r, const A& a, const B& b, bool (*contains)(const B&, Vector3)) {
    for (int i = 0; i < 400; ++i)
        if (contains(b, r.PointIn(a))) return Verdict::Overlap;
    for (int i = 0; i < 400; ++i) {
        Vector3 d = r.UnitVector();
        if (Support(a, d) < -Support(b, -d) || Support(b, d) < -Support(a, -d)) return Verdict::Separate;
    }
    return Verdict::Undecided;
}

// Draws pairs from a fixed seed, so a failing case number can be reproduced. Undecided pairs are
// skipped, and the final count keeps the test from passing on skips alone: more than 1500 of the
// 3000 must be decided. The helper returns void because ASSERT_EQ needs that, and a failure there
// ends this helper but not the checks its caller makes next.
template <class A, class B>
void CheckAgainstSampling(const char* what, bool (*exact)(const A&, const B&), A (*makeA)(RandomShapes&),
                          B (*makeB)(RandomShapes&), bool (*contains)(const B&, Vector3)) {
    RandomShapes r(1234);
    int decided = 0;
    const int kCases = 3000;
    for (int i = 0; i < kCases; ++i) {
        A a = makeA(r);
        B b = makeB(r);
        Verdict v = Sample(r, a, b, contains);
        if (v == Verdict::Undecided) continue;
        ++decided;
        ASSERT_EQ(exact(a, b), v == Verdict::Overlap) << what << " case " << i;
    }
    EXPECT_GT(decided, kCases / 2) << what << ": sampling decided too few cases to mean much";
}

Obb SomeBox(RandomShapes& r) {
    return r.Box({-3, -3, -3}, {3, 3, 3}, 0.05f, 2.5f);
}
Sphere SomeBall(RandomShapes& r) {
    return r.Ball({-3, -3, -3}, {3, 3, 3}, 0.05f, 2.5f);
}

}  // namespace

TEST(Intersection, OverlapTestsAgreeWithSampling) {
    CheckAgainstSampling<Obb, Obb>("box-box", Intersection::ObbObb, SomeBox, SomeBox,
                                   Intersection::ObbContains);
    CheckAgainstSampling<Sphere, Obb>("sphere-box", Intersection::SphereObb, SomeBall, SomeBox,
                                      Intersection::ObbContains);
    CheckAgainstSampling<Sphere, Sphere>("sphere-sphere", Intersection::SphereSphere, SomeBall, SomeBall,
                                         Intersection::SphereContains);
}

namespace {

// Walks the ray in small steps and returns the first distance at which it is inside the shape, or -1.
template <class S>
float FirstInside(Vector3 o, Vector3 d, float maxDistance, const S& s, bool (*contains)(const S&, Vector3),
                  float step) {
    // An origin inside the shape gives exactly 0, which the caller tells apart from a later entry.
    // The walk may step over a chord shorter than step, so -1 does not prove a miss.
    for (float t = 0; t <= maxDistance; t += step)
        if (contains(s, o + d * t)) return t;
    return -1.0f;
}

template <class S>
void CheckRayAgainstSampling(const char* what, S (*make)(RandomShapes&),
                             bool (*ray)(Vector3, Vector3, float, const S&, RayContact&),
                             bool (*contains)(const S&, Vector3),
                             bool (*onSurface)(const S&, const RayContact&)) {
    RandomShapes r(99);
    const float kStep = 0.002f;
    int hits = 0;
    for (int i = 0; i < 1500; ++i) {
        S s = make(r);
        Vector3 o = r.InBox({-6, -6, -6}, {6, 6, 6});
        // Aim near the shape most of the time, so that hits are common.
        Vector3 d = r.Chance(0.8f) ? (r.InBox({-2, -2, -2}, {2, 2, 2}) - o).normalized() : r.UnitVector();
        // A target that coincides with the origin leaves no direction to test.
        if (d == Vector3::zero()) continue;
        float maxDistance = r.Uniform(1.0f, 12.0f);
        RayContact hit;
        bool exact = ray(o, d, maxDistance, s, hit);
        float sampled = FirstInside(o, d, maxDistance, s, contains, kStep);
        if (sampled == 0.0f) {
            ASSERT_FALSE(exact) << what << " case " << i << ": a ray starting inside must not hit";
        } else if (sampled > 0.0f) {
            ASSERT_TRUE(exact) << what << " case " << i;
            // The shape is convex, so the true entry lies between the last sample outside and the
            // first one inside. If the walk first finds itself inside at 3.002, the exact distance
            // must lie from 3.000 to 3.002, give or take 1e-4 for rounding.
            EXPECT_LE(hit.distance, sampled + 1e-4f) << what << " case " << i;
            EXPECT_GE(hit.distance, sampled - kStep - 1e-4f) << what << " case " << i;
            ++hits;
        }
        if (exact) {
            // A hit the walk stepped over can only be a graze; it still has to be on the surface.
            EXPECT_TRUE(onSurface(s, hit)) << what << " case " << i;
            EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-4f);
            EXPECT_LE(Vector3::Dot(hit.normal, d), 1e-4f) << "the normal faces the ray";
        }
    }
    EXPECT_GT(hits, 100) << what;  // enough real hits for the comparison to mean something
}

// Works in the box's own frame, where the point must be within the half extents on all three axes.
// If the normal is -axis[1] and that half extent is 2, ln is (0, -1, 0) and l[1] must be -2 to
// within 1e-3.
bool OnBoxSurface(const Obb& b, const RayContact& h) {
    Vector3 l = b.ToLocal(h.point);
    Vector3 ln = {Vector3::Dot(h.normal, b.axis[0]), Vector3::Dot(h.normal, b.axis[1]),
                  Vector3::Dot(h.normal, b.axis[2])};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(l[i]) > b.halfExtents[i] + 1e-3f) return false;
        // The normal is the outward normal of the face the point lies on.
        if (std::fabs(std::fabs(ln[i]) - 1.0f) < 1e-4f && std::fabs(l[i] - ln[i] * b.halfExtents[i]) > 1e-3f)
            return false;
    }
    return true;
}

// The second condition ties the normal to the point: going one radius from the centre along it
// must arrive at the hit. An inward normal would end up on the far side of the sphere.
bool OnSphereSurface(const Sphere& s, const RayContact& h) {
    return std::fabs(Vector3::Distance(h.point, s.center) - s.radius) < 1e-3f &&
           Vector3::Distance(s.center + h.normal * s.radius, h.point) < 2e-3f;
}

}  // namespace

TEST(Intersection, RayTestsAgreeWithSampling) {
    CheckRayAgainstSampling<Obb>("ray-box", SomeBox, Intersection::RayObb, Intersection::ObbContains,
                                 OnBoxSurface);
    CheckRayAgainstSampling<Sphere>("ray-sphere", SomeBall, Intersection::RaySphere,
                                    Intersection::SphereContains, OnSphereSurface);
}
