/*
 * Builds the vertex and index lists of the primitives out of flat polygons. Build picks the
 * builder for a kind; the builder computes corners and passes them on with a rough outward
 * direction. AddFlatPolygon is the one place that writes to the mesh, and it settles the normal
 * and the winding. The builders therefore only have to list corners in order around the edge, in
 * either sense.
 */
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kRoundSegments = 10;  // facets around cylinders and cones
constexpr int kSphereSegments = 8;
constexpr int kSphereRings = 5;

// Adds a flat convex polygon (corners in order around its edge) as a fan that shares its
// corners, flipped if needed so that it faces `outward`. Texture coordinates come with the
// corners.
void AddFlatPolygon(PrimitiveMesh& m, std::vector<Vector3> pts, std::vector<Vector2> uvs, Vector3 outward) {
    Vector3 n;
    // The cross products of the fan add up to a normal twice as long as the polygon's area, so
    // larger triangles weigh more.
    for (size_t i = 1; i + 1 < pts.size(); ++i) n += Vector3::Cross(pts[i] - pts[0], pts[i + 1] - pts[0]);
    // A polygon without area, or with fewer than three corners, has no direction to normalize and
    // adds nothing.
    if (n.sqrMagnitude() < 1e-14f) return;
    // Points and texture coordinates are reversed together so that each corner keeps its own; n
    // was computed from the old order and has to turn too.
    if (Vector3::Dot(n, outward) < 0.0f) {
        std::reverse(pts.begin(), pts.end());
        std::reverse(uvs.begin(), uvs.end());
        n = -n;
    }
    n = n.normalized();
    // Indices have 16 bits, so a mesh must stay within 65536 vertices.
    auto base = static_cast<uint16_t>(m.vertices.size());
    for (size_t i = 0; i < pts.size(); ++i) m.vertices.push_back({pts[i], n, uvs[i]});
    // Four corners starting at base 8 give the triangles 8 9 10 and 8 10 11.
    for (size_t i = 1; i + 1 < pts.size(); ++i)
        m.indices.insert(m.indices.end(), {base, uint16_t(base + i), uint16_t(base + i + 1)});
}

void AddFlatTriangle(PrimitiveMesh& m, Vector3 a, Vector3 b, Vector3 c, Vector2 ua, Vector2 ub, Vector2 uc,
                     Vector3 outward) {
    AddFlatPolygon(m, {a, b, c}, {ua, ub, uc}, outward);
}

// A flat quad a-b-c-d (in order around its edge) facing `outward`.
void AddFlatQuad(PrimitiveMesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
    AddFlatPolygon(m, {a, b, c, d}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, outward);
}

// The point at step i of a circle around the y axis. Step `segments` comes back to step 0 up to
// rounding, so callers can pass i + 1 without wrapping it.
Vector3 Ring(float radius, float y, int i, int segments) {
    float a = float(i) / float(segments) * 2.0f * Mathf::PI;
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

void BuildBox(PrimitiveMesh& m) {
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n = axes[axis] * sign;
            // The other two axes follow cyclically and span the face: for z (axis 2) they are x
            // and y.
            Vector3 u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f;
            Vector3 c = n * 0.5f;
            AddFlatQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
}

// The cap is a single polygon. Adding 0.5 moves its disc of radius 0.5 into 0..1 texture space:
// the rim point x = 0.5, z = 0 gets (1, 0.5).
void AddCap(PrimitiveMesh& m, float y, Vector3 outward) {
    std::vector<Vector3> pts;
    std::vector<Vector2> uvs;
    for (int i = 0; i < kRoundSegments; ++i) {
        Vector3 p = Ring(0.5f, y, i, kRoundSegments);
        pts.push_back(p);
        uvs.push_back({p.x + 0.5f, p.z + 0.5f});
    }
    AddFlatPolygon(m, pts, uvs, outward);
}

void BuildCylinder(PrimitiveMesh& m) {
    for (int i = 0; i < kRoundSegments; ++i) {
        Vector3 b0 = Ring(0.5f, -1.0f, i, kRoundSegments), b1 = Ring(0.5f, -1.0f, i + 1, kRoundSegments);
        Vector3 t0 = Ring(0.5f, 1.0f, i, kRoundSegments), t1 = Ring(0.5f, 1.0f, i + 1, kRoundSegments);
        Vector3 mid = (b0 + b1) * 0.5f;
        // The middle of the facet's base edge, with its height dropped, points straight away from
        // the axis.
        AddFlatQuad(m, b0, b1, t1, t0, Vector3{mid.x, 0, mid.z});
    }
    AddCap(m, 1.0f, Vector3::up());
    AddCap(m, -1.0f, Vector3::down());
}

void BuildCone(PrimitiveMesh& m) {
    for (int i = 0; i < kRoundSegments; ++i) {
        Vector3 b0 = Ring(0.5f, -0.5f, i, kRoundSegments), b1 = Ring(0.5f, -0.5f, i + 1, kRoundSegments);
        Vector3 mid = (b0 + b1) * 0.5f;
        // The direction need not be the exact normal. It only has to lie on the same side of the
        // facet, which leans outwards and up.
        AddFlatTriangle(m, {0, 0.5f, 0}, b0, b1, {0.5f, 1}, {0, 0}, {1, 0}, Vector3{mid.x, 0.5f, mid.z});
    }
    AddCap(m, -0.5f, Vector3::down());
}

void BuildSphere(PrimitiveMesh& m) {
    auto point = [](int ring, int seg) {
        float theta = float(ring) / float(kSphereRings) * Mathf::PI;
        float phi = float(seg) / float(kSphereSegments) * 2.0f * Mathf::PI;
        return Vector3{0.5f * std::sin(theta) * std::cos(phi), 0.5f * std::cos(theta),
                       0.5f * std::sin(theta) * std::sin(phi)};
    };
    for (int r = 0; r < kSphereRings; ++r) {
        for (int s = 0; s < kSphereSegments; ++s) {
            Vector3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            // The sphere is centred on the origin, so a facet's centre also serves as its outward
            // direction.
            Vector3 centre = (a + b + c + d) * 0.25f;
            // At the top pole a and b coincide, at the bottom pole c and d do, so one triangle
            // fills the facet. A quad there would add a triangle without area.
            if (r == 0)
                AddFlatTriangle(m, a, c, d, {0, 0}, {1, 1}, {0, 1}, centre);
            else if (r == kSphereRings - 1)
                AddFlatTriangle(m, a, b, c, {0, 0}, {1, 0}, {1, 1}, centre);
            else
                AddFlatQuad(m, a, b, c, d, centre);
        }
    }
}

void BuildPlane(PrimitiveMesh& m) {
    // A 10 × 10 plane as one quad: the texture (if any) spans it once.
    AddFlatQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, Vector3::up());
}

void BuildQuad(PrimitiveMesh& m) {
    // In this order the corners wind towards +z, so AddFlatPolygon reverses them to face -z; u
    // still grows with x.
    AddFlatPolygon(m, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}},
                   {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Vector3::back());
}

}  // namespace

// A value that matches no case gives an empty mesh.
PrimitiveMesh PrimitiveMesh::Build(PrimitiveKind kind) {
    PrimitiveMesh m;
    switch (kind) {
        case PrimitiveKind::Box:
            BuildBox(m);
            break;
        case PrimitiveKind::Cylinder:
            BuildCylinder(m);
            break;
        case PrimitiveKind::Sphere:
            BuildSphere(m);
            break;
        case PrimitiveKind::Cone:
            BuildCone(m);
            break;
        case PrimitiveKind::Plane:
            BuildPlane(m);
            break;
        case PrimitiveKind::Quad:
            BuildQuad(m);
            break;
    }
    return m;
}

}  // namespace engine
