#pragma once

#include <LinearMath/btVector3.h>

namespace engine {

// World yaws in degrees: 0 is +Z, 90 is +X.
struct YawRange {
    float from;
    float to;

    bool operator==(const YawRange&) const = default;
};

// The horizontal wedge that the rays of a flat fan (a vision cone) keep to: rays from `origin`
// with no vertical component whose yaw lies within `yaws`. A shape box no such ray can enter is
// left out of the fan. A wedge of half a turn or more is not convex and culls by height only.
class RaySector {
public:
    RaySector(const btVector3& origin, YawRange yaws);

    const YawRange& yaws() const { return m_yaws; }

    // Whether a ray of unit direction `unit` keeps to the wedge, up to a rounding slack.
    bool Covers(const btVector3& unit) const;
    // False when no ray the wedge covers can enter the box: the box lies off the rays' height, or
    // wholly beside one of the wedge's edges or behind its eye.
    bool MayMeet(const btVector3& low, const btVector3& high) const;
    // A box holding every ray of the wedge up to `reach` long.
    void Bounds(btScalar reach, btVector3& low, btVector3& high) const;

private:
    bool Beside(const btVector3& inward, const btVector3& low, const btVector3& high) const;

    btVector3 m_origin;
    YawRange m_yaws;
    bool m_convex = false;
    btVector3 m_fromEdge{0, 0, 0};  // unit directions of the wedge's edges
    btVector3 m_toEdge{0, 0, 0};
    btVector3 m_fromInward{0, 0, 0};  // unit normals of the edges, pointing into the wedge
    btVector3 m_toInward{0, 0, 0};
    btVector3 m_middle{0, 0, 0};  // the unit direction halfway between the edges
};

}  // namespace engine
