#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine {

namespace {

bool WithinDistance(const btVector3& offset, btScalar reach) { return offset.length2() <= reach * reach; }

// The nearest point of the box to a point is the point clamped into it.
btScalar PointBoxDistance2(const btVector3& point, const btVector3& half) {
    btVector3 outside(0, 0, 0);
    for (int i = 0; i < 3; ++i) outside[i] = point[i] - std::clamp(point[i], -half[i], half[i]);
    return outside.length2();
}

// The nearest point of the capsule's axis segment to the centre, then as for two spheres.
bool SphereOverlapsCapsule(const btCapsuleShape& capsule, const btVector3& centre, btScalar radius) {
    btVector3 axis(0, 0, 0);
    axis[capsule.getUpAxis()] = 1;
    const btScalar halfHeight = capsule.getHalfHeight();
    const btScalar along = std::clamp(centre.dot(axis), -halfHeight, halfHeight);
    return WithinDistance(centre - axis * along, capsule.getRadius() + radius);
}

// A line segment; a capsule is its axis segment grown by its radius.
struct Segment {
    btVector3 from;
    btVector3 to;
};

Segment AxisOf(const btCapsuleShape& capsule) {
    btVector3 tip(0, 0, 0);
    tip[capsule.getUpAxis()] = capsule.getHalfHeight();
    return {-tip, tip};
}

Segment Placed(const Segment& segment, const btTransform& pose) { return {pose(segment.from), pose(segment.to)}; }

// The squared distance between the closest points of two segments (either may be a single point).
btScalar SegmentDistance2(const Segment& first, const Segment& second) {
    const btVector3 d1 = first.to - first.from;
    const btVector3 d2 = second.to - second.from;
    const btVector3 r = first.from - second.from;
    const btScalar a = d1.length2();
    const btScalar e = d2.length2();
    const btScalar f = d2.dot(r);
    btScalar s = 0;
    btScalar t = 0;
    if (a == 0 && e == 0) return r.length2();
    if (a == 0) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e == 0) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            // The lines' closest points, clamped to the first segment; then the second's point for
            // that, and the first's again when that one had to be clamped. Parallel lines start at s = 0.
            const btScalar b = d1.dot(d2);
            const btScalar denominator = a * e - b * b;
            if (denominator > a * e * btScalar(1e-6))
                s = std::clamp((b * f - c * e) / denominator, btScalar(0), btScalar(1));
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((first.from + d1 * s) - (second.from + d2 * t)).length2();
}

// Whether the segment (in the box's own space) meets the box: the part of it within every slab.
bool SegmentMeetsBox(const Segment& segment, const btVector3& half) {
    const btVector3 d = segment.to - segment.from;
    btScalar enter = 0;
    btScalar leave = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar start = segment.from[i];
        if (std::abs(d[i]) < btScalar(1e-20)) {
            if (start < -half[i] || start > half[i]) return false;
            continue;
        }
        btScalar near = (-half[i] - start) / d[i];
        btScalar far = (half[i] - start) / d[i];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    return true;
}

// A segment clear of a box is nearest to it at one of its ends or at one of the box's edges: were
// its nearest point inside and the box's inside a face, it would run parallel to that face until
// an end or an edge, at the same distance.
bool CapsuleOverlapsBox(const Segment& axis, btScalar radius, const btVector3& half) {
    const btVector3 reach(radius, radius, radius);
    if (!SegmentMeetsBox(axis, half + reach)) return false;
    if (SegmentMeetsBox(axis, half)) return true;
    const btScalar radius2 = radius * radius;
    if (PointBoxDistance2(axis.from, half) <= radius2 || PointBoxDistance2(axis.to, half) <= radius2) return true;
    for (int along = 0; along < 3; ++along) {
        const int u = (along + 1) % 3;
        const int v = (along + 2) % 3;
        for (const btScalar su : {btScalar(-1), btScalar(1)}) {
            for (const btScalar sv : {btScalar(-1), btScalar(1)}) {
                btVector3 corner(0, 0, 0);
                corner[u] = su * half[u];
                corner[v] = sv * half[v];
                corner[along] = half[along];
                btVector3 other = corner;
                other[along] = -half[along];
                if (SegmentDistance2(axis, {other, corner}) <= radius2) return true;
            }
        }
    }
    return false;
}

// Separating axes: the three face normals of each box and the nine crosses of their edges. The
// small allowance keeps near-parallel edges, whose cross is mostly rounding, from separating boxes.
bool BoxesOverlap(const btVector3& halfA, const btTransform& poseA, const btVector3& halfB, const btTransform& poseB) {
    const btMatrix3x3 rotation = poseA.getBasis().transposeTimes(poseB.getBasis());  // B's axes in A's space
    const btVector3 t = poseA.invXform(poseB.getOrigin());
    btMatrix3x3 absolute;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) absolute[i][j] = std::abs(rotation[i][j]) + btScalar(1e-6);
    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > halfA[i] + absolute[i].dot(halfB)) return false;
    for (int j = 0; j < 3; ++j) {
        const btScalar reachA = halfA.x() * absolute[0][j] + halfA.y() * absolute[1][j] + halfA.z() * absolute[2][j];
        const btScalar along = t.x() * rotation[0][j] + t.y() * rotation[1][j] + t.z() * rotation[2][j];
        if (std::abs(along) > reachA + halfB[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const btScalar reachA = halfA[i1] * absolute[i2][j] + halfA[i2] * absolute[i1][j];
            const btScalar reachB = halfB[j1] * absolute[i][j2] + halfB[j2] * absolute[i][j1];
            const btScalar along = t[i2] * rotation[i1][j] - t[i1] * rotation[i2][j];
            if (std::abs(along) > reachA + reachB) return false;
        }
    }
    return true;
}

btVector3 HalfExtentsOf(const btCollisionShape& box) {
    return static_cast<const btBoxShape&>(box).getHalfExtentsWithMargin();
}

// Sphere first, then capsule, then box: each pair of kinds is tested one way round only.
int KindOrder(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: return 0;
        case CAPSULE_SHAPE_PROXYTYPE: return 1;
        case BOX_SHAPE_PROXYTYPE: return 2;
        default: return 3;
    }
}

}  // namespace

bool SphereOverlapsShape(const btCollisionShape& shape, const btVector3& centre, btScalar radius) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return WithinDistance(centre, static_cast<const btSphereShape&>(shape).getRadius() + radius);
        case BOX_SHAPE_PROXYTYPE: return PointBoxDistance2(centre, HalfExtentsOf(shape)) <= radius * radius;
        case CAPSULE_SHAPE_PROXYTYPE:
            return SphereOverlapsCapsule(static_cast<const btCapsuleShape&>(shape), centre, radius);
        default: return false;
    }
}

bool ShapesOverlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                   const btTransform& poseB) {
    if (KindOrder(a) > KindOrder(b)) return ShapesOverlap(b, poseB, a, poseA);
    switch (a.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return SphereOverlapsShape(b, poseB.invXform(poseA.getOrigin()),
                                       static_cast<const btSphereShape&>(a).getRadius());
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(a);
            const Segment axis = Placed(AxisOf(capsule), poseA);
            if (b.getShapeType() == BOX_SHAPE_PROXYTYPE) {
                const Segment inBox{poseB.invXform(axis.from), poseB.invXform(axis.to)};
                return CapsuleOverlapsBox(inBox, capsule.getRadius(), HalfExtentsOf(b));
            }
            if (b.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
            const auto& other = static_cast<const btCapsuleShape&>(b);
            const btScalar reach = capsule.getRadius() + other.getRadius();
            return SegmentDistance2(axis, Placed(AxisOf(other), poseB)) <= reach * reach;
        }
        case BOX_SHAPE_PROXYTYPE:
            return b.getShapeType() == BOX_SHAPE_PROXYTYPE &&
                   BoxesOverlap(HalfExtentsOf(a), poseA, HalfExtentsOf(b), poseB);
        default: return false;
    }
}

}  // namespace engine
