/*
 * Checks the order in which names are dealt from a full and a restricted list, and how shuffling
 * changes it. The lists are not read directly: a test deals as many names as a list holds, which
 * shows its order and returns the shared cursor to 0. Shuffles are compared as permutations
 * between two such readings, because each shuffle starts from the order the last one left. A stray
 * deal between readings would shift the cursor and spoil the comparison.
 */
#include "game/ghosts/RandomAINameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"

// The manager's lists and cursor are process-wide; every test starts from a fresh process, so
// from the fixed order with the cursor at 0.
namespace {

constexpr std::size_t FULL = RandomAINameManager::NAME_COUNT;
constexpr std::size_t RESTRICTED = RandomAINameManager::RESTRICTED_NAME_COUNT;

enum class Script { Latin, Han, Hiragana, Hangul, Other };

// Decodes one UTF-8 character and moves at past it. The lead byte gives the length and its low
// bits start the value; each further byte adds six bits. For E3 81 82 the length is 3, the mask 0F
// leaves 3, and the value grows to C1 and then 3042 (hex), a Hiragana letter. The text must be
// valid UTF-8, as the length is not checked against its end.
char32_t NextCodePoint(const std::string& text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) {
        point = (point << 6) | (static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]) & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return point;
}

Script ScriptOfLetter(char32_t c) {
    // Digits, spaces and ASCII punctuation lie below 0x250 as well, so a name that uses them
    // beside Latin letters still counts as Latin.
    if (c < 0x250) return Script::Latin;
    if (c >= 0x3040 && c <= 0x309F) return Script::Hiragana;
    if (c >= 0x4E00 && c <= 0x9FFF) return Script::Han;
    if (c >= 0xAC00 && c <= 0xD7AF) return Script::Hangul;
    return Script::Other;
}

// The one script all characters of name are written in, or Other for a mix.
Script ScriptOf(const std::string& name) {
    std::set<Script> scripts;
    for (std::size_t at = 0; at < name.size();) {
        scripts.insert(ScriptOfLetter(NextCodePoint(name, at)));
    }
    return scripts.size() == 1 ? *scripts.begin() : Script::Other;
}

std::vector<std::string> DealFull(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back(RandomAINameManager::GetRandomName());
    return names;
}

std::vector<std::string> DealRestricted(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back(RandomAINameManager::GetRandomNameRestricted());
    return names;
}

// Dealing a whole list from cursor 0 reads it in order and brings the cursor back to 0.
struct Lists {
    std::vector<std::string> full;
    std::vector<std::string> restricted;
};
Lists ReadBothLists() {
    Lists lists;
    lists.full = DealFull(FULL);
    lists.restricted = DealRestricted(RESTRICTED);
    return lists;
}

// after[k] == before[result[k]]. The names are distinct, so the permutation is unambiguous.
std::vector<std::size_t> PermutationBetween(const std::vector<std::string>& before,
                                            const std::vector<std::string>& after) {
    std::vector<std::size_t> permutation;
    for (const std::string& name : after) {
        // A name missing from before would give before.size(), which is not a valid position, so
        // both readings must hold the same names.
        permutation.push_back(static_cast<std::size_t>(std::find(before.begin(), before.end(), name) - before.begin()));
    }
    return permutation;
}

// Follows the permutation from position 0 until it comes back. {1, 2, 0} gives 3 but {1, 0, 2}
// only 2, so a result equal to the size means one cycle through all positions. The length limit
// ends a walk that never returns to 0.
std::size_t LengthOfCycleThroughZero(const std::vector<std::size_t>& permutation) {
    std::size_t length = 0;
    std::size_t position = 0;
    do {
        position = permutation[position];
        ++length;
    } while (position != 0 && length <= permutation.size());
    return length;
}

TEST(RandomAINameManager, FullListMixesScriptsInItsFixedOrder) {
    struct Run {
        std::size_t count;
        Script script;
    };
    // The counts add up to 255, and the Latin runs to 62 + 24 + 61 + 24 + 2 = 173, the number the
    // next test expects. The two runs of 24 are entries 104-127 and 230-253.
    const std::vector<Run> layout{
        {62, Script::Latin},  {20, Script::Han},   {11, Script::Hiragana}, {10, Script::Hangul},
        {24, Script::Latin},  {61, Script::Latin}, {20, Script::Han},      {11, Script::Hiragana},
        {10, Script::Hangul}, {24, Script::Latin}, {2, Script::Latin},
    };
    const auto full = DealFull(FULL);
    std::size_t position = 0;
    for (const Run& run : layout) {
        for (std::size_t i = 0; i < run.count; ++i, ++position) {
            EXPECT_EQ(ScriptOf(full[position]), run.script) << "entry " << position + 1 << ": " << full[position];
        }
    }
    EXPECT_EQ(position, FULL);
    EXPECT_EQ(std::set<std::string>(full.begin(), full.end()).size(), FULL) << "names are expected to be distinct";
}

TEST(RandomAINameManager, RestrictedListIsTheLatinEntriesLessThreeNicknamesThenNewHandles) {
    const auto [full, restricted] = ReadBothLists();
    for (const std::string& name : restricted) {
        EXPECT_EQ(ScriptOf(name), Script::Latin) << name;
    }

    std::vector<std::string> latinOfFull;
    std::vector<std::size_t> latinPositions;
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (ScriptOf(full[i]) == Script::Latin) {
            latinOfFull.push_back(full[i]);
            latinPositions.push_back(i + 1);
        }
    }
    ASSERT_EQ(latinOfFull.size(), 173u);

    // Walk both in order: every restricted entry of the first 170 is the next Latin entry of the
    // full list, with exactly three nicknames (entries 104-127 or 230-253) skipped.
    std::size_t skipped = 0;
    std::size_t next = 0;
    const auto skip = [&] {
        const std::size_t entry = latinPositions[next];
        EXPECT_TRUE((entry >= 104 && entry <= 127) || (entry >= 230 && entry <= 253))
            << "left out a non-nickname: " << latinOfFull[next];
        ++skipped;
        ++next;
    };
    for (std::size_t r = 0; r < 170; ++r) {
        while (next < latinOfFull.size() && latinOfFull[next] != restricted[r]) {
            skip();
        }
        ASSERT_LT(next, latinOfFull.size()) << "restricted entry " << r << " is out of order: " << restricted[r];
        ++next;
    }
    // Latin entries left after the last match count as skipped too; 173 less the 170 matched
    // leaves 3.
    while (next < latinOfFull.size()) {
        skip();
    }
    EXPECT_EQ(skipped, 3u);

    const std::set<std::string> fullNames(full.begin(), full.end());
    const std::set<std::string> handles(restricted.begin() + 170, restricted.end());
    EXPECT_EQ(handles.size(), 101u);
    for (const std::string& handle : handles) {
        EXPECT_EQ(fullNames.count(handle), 0u) << handle << " is not a new handle";
    }
}

TEST(RandomAINameManager, AfterAShuffleEveryNameIsDealtOnceThenTheFirstAgain) {
    const std::vector<std::string> original = DealFull(FULL);
    RandomAINameManager::ShuffleList(3);

    const std::vector<std::string> dealt = DealFull(FULL);
    EXPECT_EQ(std::multiset<std::string>(dealt.begin(), dealt.end()),
              std::multiset<std::string>(original.begin(), original.end()));
    // The whole list has been dealt, so the cursor has wrapped to 0.
    EXPECT_EQ(RandomAINameManager::GetRandomName(), dealt.front());
}

TEST(RandomAINameManager, ShuffleLeavesNoEntryInPlaceAndFormsOneCycle) {
    const Lists before = ReadBothLists();
    RandomAINameManager::ShuffleList();
    const Lists after = ReadBothLists();

    for (const auto& [old, shuffled] :
         {std::pair{&before.full, &after.full}, std::pair{&before.restricted, &after.restricted}}) {
        for (std::size_t i = 0; i < old->size(); ++i) {
            EXPECT_NE((*old)[i], (*shuffled)[i]) << "position " << i << " kept its name";
        }
        EXPECT_EQ(LengthOfCycleThroughZero(PermutationBetween(*old, *shuffled)), old->size());
    }
}

TEST(RandomAINameManager, SameSeedGivesTheSameShuffleWhateverCameBefore) {
    const Lists start = ReadBothLists();
    RandomAINameManager::ShuffleList(7);
    const Lists once = ReadBothLists();
    // Moves the generator on, so the second seeded shuffle does not start from the state the first
    // one left.
    engine::Random::Range(0, 1000);
    RandomAINameManager::ShuffleList();
    const Lists unseeded = ReadBothLists();
    RandomAINameManager::ShuffleList(7);
    const Lists seededAgain = ReadBothLists();

    // The second seeded shuffle starts from a different order of names, so the resulting lists
    // cannot be compared directly; the moves must match instead.
    EXPECT_EQ(PermutationBetween(unseeded.full, seededAgain.full), PermutationBetween(start.full, once.full));
    EXPECT_EQ(PermutationBetween(unseeded.restricted, seededAgain.restricted),
              PermutationBetween(start.restricted, once.restricted));
    EXPECT_NE(PermutationBetween(once.full, unseeded.full), PermutationBetween(start.full, once.full));
}

class NonPositiveSeed : public ::testing::TestWithParam<int> {};

TEST_P(NonPositiveSeed, ContinuesFromTheGeneratorsState) {
    const Lists start = ReadBothLists();
    RandomAINameManager::ShuffleList(7);
    const Lists seeded = ReadBothLists();
    // Seeding by hand and then passing a value of 0 or less must repeat the moves of
    // ShuffleList(7). That holds only if such a value leaves the generator's state alone instead
    // of seeding it again.
    engine::Random::InitState(7);
    RandomAINameManager::ShuffleList(GetParam());
    const Lists continued = ReadBothLists();

    EXPECT_EQ(PermutationBetween(seeded.full, continued.full), PermutationBetween(start.full, seeded.full));
    EXPECT_EQ(PermutationBetween(seeded.restricted, continued.restricted),
              PermutationBetween(start.restricted, seeded.restricted));
}

INSTANTIATE_TEST_SUITE_P(RandomAINameManager, NonPositiveSeed, ::testing::Values(0, -1, -25));

TEST(RandomAINameManager, OneCursorServesBothListsAndShufflingKeepsIt) {
    const Lists fixed = ReadBothLists();

    EXPECT_EQ(RandomAINameManager::GetRandomName(), fixed.full[0]);
    // This reads index 1, not 0, because the deal from the full list already moved the shared
    // cursor.
    EXPECT_EQ(RandomAINameManager::GetRandomNameRestricted(), fixed.restricted[1]);
    EXPECT_EQ(RandomAINameManager::GetRandomName(), fixed.full[2]);

    RandomAINameManager::ShuffleList(11);
    const std::string fourth = RandomAINameManager::GetRandomName();
    // The cursor is at 4 here; FULL - 4 more deals bring it back to 0, so the next reading starts
    // at the front and its entry 3 can be compared with the fourth name.
    DealFull(FULL - 4);
    const std::vector<std::string> shuffled = DealFull(FULL);
    EXPECT_EQ(fourth, shuffled[3]);
}

TEST(RandomAINameManager, FullListReadPastItsEndWrapsByItsOwnLength) {
    const Lists fixed = ReadBothLists();
    DealRestricted(260);

    // The cursor stands at 260, still inside the restricted list but past the 255 names of the
    // full one, so the deals read index 260 - 255 = 5 and then 6.
    EXPECT_EQ(RandomAINameManager::GetRandomName(), fixed.full[260 - FULL]);
    EXPECT_EQ(RandomAINameManager::GetRandomName(), fixed.full[261 - FULL]);
}

}  // namespace
