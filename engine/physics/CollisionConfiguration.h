#pragma once

#include <btBulletCollisionCommon.h>

#include "engine/physics/SoleChildCollisionAlgorithm.h"

namespace engine {

// Bullet's default pairing of shapes with contact algorithms, except that pairs whose compounds
// have one child each go straight to the algorithm for the shapes underneath.
class CollisionConfiguration final : public btDefaultCollisionConfiguration {
public:
    CollisionConfiguration();

    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int shapeType0, int shapeType1) override;

private:
    SoleChildCollisionAlgorithm::CreateFunc m_compoundWithCompound;
    SoleChildCollisionAlgorithm::CreateFunc m_compoundFirst;
    SoleChildCollisionAlgorithm::CreateFunc m_compoundSecond;
};

}  // namespace engine
