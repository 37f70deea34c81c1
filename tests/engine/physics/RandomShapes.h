/*
 * Draws random points, directions, rotations, boxes and balls from one seeded generator, and
 * measures how far a shape reaches along a direction. Each draw advances the shared rng, so adding
 * or reordering calls changes the shapes that follow for the same seed.
 */
#pragma once
// Random shapes and poses shared by the physics tests.
#include <cmath>
#include <random>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Obb.h"
#include "engine/physics/Sphere.h"

namespace physics_test {

using engine::Obb;
using engine::Quaternion;
using engine::Sphere;
using engine::Vector3;

struct RandomShapes {
    std::mt19937 rng;
    explicit RandomShapes(unsigned seed) : rng(seed) {}

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    bool Chance(float p) { return Uniform(0.0f, 1.0f) < p; }
    Vector3 InBox(Vector3 lo, Vector3 hi) {
        return {Uniform(lo.x, hi.x), Uniform(lo.y, hi.y), Uniform(lo.z, hi.z)};
    }
    // Three independent normal draws favour no direction, unlike a normalised point from a cube.
    // Very short vectors are drawn again, since dividing by a length near zero would lose
    // precision.
    Vector3 UnitVector() {
        std::normal_distribution<float> n;
        for (;;) {
            Vector3 v{n(rng), n(rng), n(rng)};
            if (v.magnitude() > 1e-3f) return v.normalized();
        }
    }
    // Four normal draws scaled to unit length spread evenly over all rotations.
    Quaternion Rotation() {
        std::normal_distribution<float> n;
        return Quaternion(n(rng), n(rng), n(rng), n(rng)).normalized();
    }
    Obb Box(Vector3 lo, Vector3 hi, float minHalf, float maxHalf) {
        return Obb(InBox(lo, hi), Rotation(),
                   {Uniform(minHalf, maxHalf), Uniform(minHalf, maxHalf), Uniform(minHalf, maxHalf)});
    }
    Sphere Ball(Vector3 lo, Vector3 hi, float minR, float maxR) {
        return {InBox(lo, hi), Uniform(minR, maxR)};
    }
    // A point spread evenly through a box or a sphere.
    Vector3 PointIn(const Obb& b) {
        return b.center + b.axis[0] * Uniform(-b.halfExtents.x, b.halfExtents.x) +
               b.axis[1] * Uniform(-b.halfExtents.y, b.halfExtents.y) +
               b.axis[2] * Uniform(-b.halfExtents.z, b.halfExtents.z);
    }
    Vector3 PointIn(const Sphere& s) {
        for (;;) {
            // Points of the cube outside the unit ball are thrown away, so about 52% are kept and
            // the density stays even.
            Vector3 v = InBox({-1, -1, -1}, {1, 1, 1});
            if (v.sqrMagnitude() <= 1.0f) return s.center + v * s.radius;
        }
    }
};

// Largest projection of a convex shape on a direction.
inline float Support(const Obb& b, Vector3 d) {
    // The absolute values pick the corner farthest along d, whichever way the axes point.
    return Vector3::Dot(b.center, d) + b.halfExtents.x * std::fabs(Vector3::Dot(b.axis[0], d)) +
           b.halfExtents.y * std::fabs(Vector3::Dot(b.axis[1], d)) +
           b.halfExtents.z * std::fabs(Vector3::Dot(b.axis[2], d));
}
inline float Support(const Sphere& s, Vector3 d) {
    // The whole radius is added, so d must be a unit vector here.
    return Vector3::Dot(s.center, d) + s.radius;
}

}  // namespace physics_test
