#include "engine/physics/RaySector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

// A ray this far (as the sine of an angle) outside the wedge still counts as keeping to it: the
// caller's yaws and directions are rounded. Culling allows for twice as much.
constexpr btScalar kCoverSlack = 1e-4f;
constexpr btScalar kCullSlack = 2 * kCoverSlack;

btVector3 Heading(float yawDegrees) {
    const float radians = yawDegrees * Mathf::Deg2Rad;
    return {std::sin(radians), 0, std::cos(radians)};
}

}  // namespace

RaySector::RaySector(const btVector3& origin, YawRange yaws) : m_origin(origin), m_yaws(yaws) {
    m_convex = std::isfinite(yaws.from) && std::isfinite(yaws.to) && std::abs(yaws.to - yaws.from) < 180.0f;
    if (!m_convex) return;
    m_fromEdge = Heading(std::min(yaws.from, yaws.to));
    m_toEdge = Heading(std::max(yaws.from, yaws.to));
    m_middle = Heading((yaws.from + yaws.to) / 2);
    // Turning by a growing yaw runs from +Z towards +X: the inward side of the first edge lies a
    // quarter turn on, that of the last a quarter turn back. Both edges' half-planes also hold the
    // way straight back when the wedge is narrow; the half-plane ahead of the middle does not.
    m_fromInward = btVector3(m_fromEdge.z(), 0, -m_fromEdge.x());
    m_toInward = btVector3(-m_toEdge.z(), 0, m_toEdge.x());
}

bool RaySector::Covers(const btVector3& unit) const {
    if (unit.y() != 0) return false;
    if (!m_convex) return true;
    return m_fromInward.dot(unit) >= -kCoverSlack && m_toInward.dot(unit) >= -kCoverSlack &&
           m_middle.dot(unit) >= -kCoverSlack;
}

bool RaySector::MayMeet(const btVector3& low, const btVector3& high) const {
    // As the ray-box test sees a ray without a vertical component: only its own height's slab counts.
    if (m_origin.y() < low.y() || m_origin.y() > high.y()) return false;
    if (!m_convex) return true;
    return !(Beside(m_fromInward, low, high) || Beside(m_toInward, low, high) || Beside(m_middle, low, high));
}

bool RaySector::Beside(const btVector3& inward, const btVector3& low, const btVector3& high) const {
    // Points a covered ray can reach keep inward.dot(p - origin) >= -kCullSlack * |p - origin|; the
    // points that do not form a convex set, so the box is wholly outside once its corners are.
    for (const btScalar x : {low.x(), high.x()}) {
        for (const btScalar z : {low.z(), high.z()}) {
            const btVector3 offset(x - m_origin.x(), 0, z - m_origin.z());
            if (inward.dot(offset) + kCullSlack * offset.length() >= 0) return false;
        }
    }
    return true;
}

void RaySector::Bounds(btScalar reach, btVector3& low, btVector3& high) const {
    low = high = m_origin;
    auto include = [&](const btVector3& direction) {
        const btVector3 end = m_origin + direction * reach;
        low.setMin(end);
        high.setMax(end);
    };
    if (m_convex) {
        include(m_fromEdge);
        include(m_toEdge);
    }
    // The arc bulges farthest along an axis it passes.
    for (const btVector3& axis : {btVector3(1, 0, 0), btVector3(-1, 0, 0), btVector3(0, 0, 1), btVector3(0, 0, -1)})
        if (Covers(axis)) include(axis);
}

}  // namespace engine
