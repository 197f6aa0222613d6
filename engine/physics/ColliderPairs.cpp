#include "engine/physics/ColliderPairs.h"

#include <algorithm>

#include "engine/physics/Collider.h"

namespace engine {

namespace {

constexpr std::size_t kFewestSlots = 64;

}  // namespace

bool ColliderPairs::Add(Collider* a, Collider* b) {
    if (2 * (m_pairs.size() + 1) > m_slots.size()) Grow();
    const Key key = KeyOf(a, b);
    Key& slot = m_slots[SlotOf(key)];
    if (slot.low) return false;
    slot = key;
    m_pairs.push_back(ColliderPair{a, b, Ref<Collider>(a), Ref<Collider>(b)});
    return true;
}

std::vector<ColliderPair> ColliderPairs::RemoveInvolving(const Collider* collider) {
    std::vector<ColliderPair> removed;
    std::erase_if(m_pairs, [&](const ColliderPair& p) {
        if (!p.Involves(collider)) return false;
        removed.push_back(p);
        return true;
    });
    // Open addressing cannot simply blank a slot: the rest are placed again. A collider leaving the
    // world is rare next to the steps that fill the set.
    if (!removed.empty()) Rehash(m_slots.size());
    return removed;
}

void ColliderPairs::Clear() {
    m_pairs.clear();
    std::fill(m_slots.begin(), m_slots.end(), Key{});
}

void ColliderPairs::Grow() { Rehash(std::max(kFewestSlots, m_slots.size() * 2)); }

void ColliderPairs::Rehash(std::size_t slots) {
    m_slots.assign(slots, Key{});
    for (const ColliderPair& pair : m_pairs) {
        const Key key = KeyOf(pair.a, pair.b);
        m_slots[SlotOf(key)] = key;
    }
}

}  // namespace engine
