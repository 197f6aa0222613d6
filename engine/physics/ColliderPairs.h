#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// Pairs in the order they were found, looked up in constant time whichever way round. Filled
// afresh at every physics step, so it keeps its storage when cleared and makes the weak handles of
// a pair only when the pair is new.
class ColliderPairs {
public:
    // False when the pair is there already.
    bool Add(Collider* a, Collider* b);
    bool Contains(const Collider* a, const Collider* b) const {
        return !m_slots.empty() && m_slots[SlotOf(KeyOf(a, b))].low != nullptr;
    }
    bool Contains(const ColliderPair& pair) const { return Contains(pair.a, pair.b); }
    // Takes out every pair with `collider` and returns them.
    std::vector<ColliderPair> RemoveInvolving(const Collider* collider);
    // Empties the set and keeps its storage.
    void Clear();
    void Swap(ColliderPairs& other) noexcept {
        m_pairs.swap(other.m_pairs);
        m_slots.swap(other.m_slots);
    }
    const std::vector<ColliderPair>& pairs() const { return m_pairs; }

private:
    // An empty slot has no colliders; a pair never has a null one.
    struct Key {
        const Collider* low = nullptr;
        const Collider* high = nullptr;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(const Collider* a, const Collider* b) {
        return std::less<const Collider*>()(a, b) ? Key{a, b} : Key{b, a};
    }
    // Where the key is, or the empty slot where it would go. The table is never more than half full.
    std::size_t SlotOf(const Key& key) const {
        const std::size_t mask = m_slots.size() - 1;
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(key.low) * 0x9e3779b97f4a7c15ull ^
                          reinterpret_cast<std::uintptr_t>(key.high) * 0xc2b2ae3d27d4eb4full;
        h ^= h >> 32;
        for (std::size_t i = static_cast<std::size_t>(h);; ++i) {
            const Key& slot = m_slots[i & mask];
            if (!slot.low || slot == key) return i & mask;
        }
    }
    void Grow();
    void Rehash(std::size_t slots);

    std::vector<ColliderPair> m_pairs;
    std::vector<Key> m_slots;  // open addressing, a power of two in size
};

}  // namespace engine
