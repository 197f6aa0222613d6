/*
 * Checks a set of collider pairs that ignores the order within a pair, yet lists each pair as
 * first given and in insertion order. AllPairs mixes the orientation of its pairs, so lookups are
 * tried both ways round. One test fills the table and repeats the adds flipped; the other removes,
 * swaps and clears, and checks lookups after each change.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/ColliderPairs.h"
#include "PhysicsFixture.h"

namespace {

using engine::Collider;
using engine::ColliderPairs;

class ColliderPairsTest : public PhysicsTest {
protected:
    // Enough colliders that all their pairs outgrow the table several times over.
    std::vector<Collider*> Colliders(int count) {
        std::vector<Collider*> out;
        // Boxes 1 m wide, placed every 3 m, do not touch.
        for (int i = 0; i < count; ++i)
            out.push_back(Box("c" + std::to_string(i), {static_cast<float>(i) * 3.0f, 0, 0}, {1, 1, 1}));
        return out;
    }

    // Every pair (i, j) with i < j, some listed one way round and some the other.
    static std::vector<std::pair<Collider*, Collider*>> AllPairs(const std::vector<Collider*>& colliders) {
        std::vector<std::pair<Collider*, Collider*>> out;
        // An odd i + j keeps the order and an even one flips it: (0, 1) stays, (0, 2) becomes (2,
        // 0). Each pair comes once, so 40 colliders give 40 * 39 / 2 = 780.
        for (std::size_t i = 0; i < colliders.size(); ++i)
            for (std::size_t j = i + 1; j < colliders.size(); ++j)
                out.emplace_back((i + j) % 2 ? colliders[i] : colliders[j], (i + j) % 2 ? colliders[j] : colliders[i]);
        return out;
    }
};

TEST_F(ColliderPairsTest, PairsAreFoundEitherWayRoundOnceEachInTheOrderTheyCame) {
    const std::vector<Collider*> colliders = Colliders(40);
    const auto all = AllPairs(colliders);
    ColliderPairs pairs;
    for (const auto& [a, b] : all) {
        EXPECT_FALSE(pairs.Contains(a, b));
        EXPECT_TRUE(pairs.Add(a, b));
    }
    ASSERT_EQ(pairs.pairs().size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& [a, b] = all[i];
        EXPECT_EQ(pairs.pairs()[i].a, a);
        EXPECT_EQ(pairs.pairs()[i].b, b);
        EXPECT_EQ(pairs.pairs()[i].aRef.Get(), a);
        EXPECT_TRUE(pairs.Contains(a, b));
        EXPECT_TRUE(pairs.Contains(b, a));
        // The flipped pair counts as a duplicate: Add returns false and the list keeps its size.
        EXPECT_FALSE(pairs.Add(b, a));
    }
    EXPECT_EQ(pairs.pairs().size(), all.size());
    EXPECT_FALSE(pairs.Contains(colliders[0], colliders[0]));
}

TEST_F(ColliderPairsTest, RemovingOneCollidersPairsClearingAndSwappingLeaveTheRestFindable) {
    const std::vector<Collider*> colliders = Colliders(24);
    const auto all = AllPairs(colliders);
    ColliderPairs pairs;
    for (const auto& [a, b] : all) pairs.Add(a, b);

    Collider* leaving = colliders[5];
    // Collider 5 is in 23 of the 276 pairs. They come back in insertion order, and 253 stay.
    const std::vector<engine::ColliderPair> removed = pairs.RemoveInvolving(leaving);
    std::vector<std::pair<Collider*, Collider*>> expected;
    for (const auto& pair : all)
        if (pair.first == leaving || pair.second == leaving) expected.push_back(pair);
    ASSERT_EQ(removed.size(), expected.size());
    for (std::size_t i = 0; i < removed.size(); ++i) EXPECT_EQ(std::make_pair(removed[i].a, removed[i].b), expected[i]);
    // Lookups must still find the pairs that stayed, even though removal changed the list around
    // them.
    for (const auto& [a, b] : all) EXPECT_EQ(pairs.Contains(a, b), a != leaving && b != leaving);
    EXPECT_EQ(pairs.pairs().size(), all.size() - removed.size());

    ColliderPairs other;
    other.Add(colliders[1], colliders[2]);
    pairs.Swap(other);
    EXPECT_EQ(pairs.pairs().size(), 1u);
    EXPECT_TRUE(pairs.Contains(colliders[2], colliders[1]));
    // The swap gave other the 253 pairs, (0, 23) among them, and left the single pair in pairs.
    EXPECT_TRUE(other.Contains(colliders[0], colliders[23]));

    other.Clear();
    EXPECT_TRUE(other.pairs().empty());
    for (const auto& [a, b] : all) EXPECT_FALSE(other.Contains(a, b));
    // This pair was present before Clear, so a true result shows that the duplicate check forgot
    // it too.
    EXPECT_TRUE(other.Add(colliders[0], colliders[1]));
    EXPECT_TRUE(other.Contains(colliders[1], colliders[0]));
}

}  // namespace
