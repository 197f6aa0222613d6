/*
 * Lets Bullet choose the contact algorithm for two shape types, then replaces its three compound
 * choices with wrappers.
 */
#include "engine/physics/CollisionConfiguration.h"

namespace engine {

// The base constructor has already made these create functions, so the wrappers can refer to them.
CollisionConfiguration::CollisionConfiguration()
    : m_compoundWithCompound(*m_compoundCompoundCreateFunc),
      m_compoundFirst(*m_compoundCreateFunc),
      m_compoundSecond(*m_swappedCompoundCreateFunc) {}

btCollisionAlgorithmCreateFunc* CollisionConfiguration::getCollisionAlgorithmCreateFunc(int shapeType0,
                                                                                        int shapeType1) {
    btCollisionAlgorithmCreateFunc* bullets =
        btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(shapeType0, shapeType1);
    // Comparing pointers leaves the choice by shape type to Bullet.
    if (bullets == m_compoundCompoundCreateFunc) return &m_compoundWithCompound;
    if (bullets == m_compoundCreateFunc) return &m_compoundFirst;
    if (bullets == m_swappedCompoundCreateFunc) return &m_compoundSecond;
    return bullets;
}

}  // namespace engine
