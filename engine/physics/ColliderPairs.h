#pragma once

#include <cstddef>
#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class Collider;

// Two colliders in contact; `a` and `b` keep the order Bullet reported them in.
struct ColliderPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    Ref<Collider> aRef;
    Ref<Collider> bRef;

    bool Involves(const Collider* c) const { return a == c || b == c; }
};

// Pairs in the order they were found, looked up in constant time whichever way round.
class ColliderPairs {
public:
    // False when the pair is there already.
    bool Add(const ColliderPair& pair) {
        if (!m_keys.insert(KeyOf(pair)).second) return false;
        m_pairs.push_back(pair);
        return true;
    }
    bool Contains(const ColliderPair& pair) const { return m_keys.count(KeyOf(pair)) != 0; }
    // Takes out every pair with `collider` and returns them.
    std::vector<ColliderPair> RemoveInvolving(const Collider* collider) {
        std::vector<ColliderPair> removed;
        std::erase_if(m_pairs, [&](const ColliderPair& p) {
            if (!p.Involves(collider)) return false;
            m_keys.erase(KeyOf(p));
            removed.push_back(p);
            return true;
        });
        return removed;
    }
    const std::vector<ColliderPair>& pairs() const { return m_pairs; }

private:
    struct Key {
        const Collider* low;
        const Collider* high;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            const std::size_t h = std::hash<const void*>()(k.low);
            return h ^ (std::hash<const void*>()(k.high) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
        }
    };
    static Key KeyOf(const ColliderPair& p) {
        return std::less<const Collider*>()(p.a, p.b) ? Key{p.a, p.b} : Key{p.b, p.a};
    }

    std::vector<ColliderPair> m_pairs;
    std::unordered_set<Key, KeyHash> m_keys;
};

}  // namespace engine
