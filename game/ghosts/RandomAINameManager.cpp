/*
 * Keeps two lists of display names, a full one and a restricted one, and deals from them in turn.
 * Each list is put together from the constant tables on its first use and then lives as long as
 * the process. ShuffleList reorders both in place, and the two getters read them through one
 * shared cursor, so the randomness comes from the shuffle and not from the deal. Without an
 * earlier ShuffleList call the names come out in table order.
 */
#include "game/ghosts/RandomAINameManager.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "engine/core/Random.h"

namespace {

// Given names in Latin script.
constexpr auto LATIN_GIVEN_NAMES_1 = std::to_array<std::string_view>({
    "Emma",  "Lucas",  "Olivia", "Noah",  "Mia",    "Leon",   "Sofia", "Mateo",  "Hannah", "Elias",  "Clara",
    "Jonas", "Amelia", "Felix",  "Nora",  "Oscar",  "Ines",   "Hugo",  "Freya",  "Milan",  "Alba",   "Theo",
    "Maja",  "Luca",   "Elena",  "Finn",  "Ida",    "Bruno",  "Lena",  "Adrian", "Vera",   "Tobias", "Julia",
    "Marco", "Zoe",    "Simon",  "Lotte", "Pablo",  "Greta",  "Anton", "Lucia",  "Emil",   "Stella", "Victor",
    "Ayla",  "Henrik", "Selma",  "Dario", "Liv",    "Caspar", "Noemi", "Rafael", "Astrid", "Levi",   "Carla",
    "Nils",  "Iris",   "Mats",   "Paula", "Jasper", "Rosa",   "Kai",
});
// Pins the table's length, so an entry added or lost by accident fails the build. A wanted change
// has to update this number and the totals checked further down.
static_assert(LATIN_GIVEN_NAMES_1.size() == 62);

// Names in Chinese characters.
constexpr auto CHINESE_NAMES_1 = std::to_array<std::string_view>({
    "子涵", "浩然", "欣怡", "宇轩", "梓萱", "俊杰", "思雨", "博文", "雨桐", "子轩",
    "佳怡", "明轩", "诗涵", "志强", "晓月", "天佑", "若琳", "嘉懿", "一诺", "文博",
});
static_assert(CHINESE_NAMES_1.size() == 20);

// Japanese given names in hiragana.
constexpr auto HIRAGANA_NAMES_1 = std::to_array<std::string_view>({
    "さくら",
    "はると",
    "ゆい",
    "そうた",
    "ひなた",
    "あおい",
    "れん",
    "めい",
    "ゆうと",
    "みお",
    "かえで",
});
static_assert(HIRAGANA_NAMES_1.size() == 11);

// Korean given names in Hangul.
constexpr auto HANGUL_NAMES_1 = std::to_array<std::string_view>({
    "민준",
    "서연",
    "지호",
    "하은",
    "도윤",
    "수아",
    "예준",
    "지우",
    "시우",
    "하린",
});
static_assert(HANGUL_NAMES_1.size() == 10);

// Nicknames in Latin script.
constexpr auto NICKNAMES_1 = std::to_array<std::string_view>({
    "Sparky",  "Turbo",  "Pickles", "Nugget",  "Zippy", "Biscuit", "Rocket", "Gizmo",
    "Pebbles", "Noodle", "Skipper", "Waffles", "Blaze", "Comet",   "Pixel",  "Mango",
    "Scout",   "Jinx",   "Bandit",  "Rascal",  "Dash",  "Boomer",  "Sunny",  "Mayhem",
});
static_assert(NICKNAMES_1.size() == 24);

// Given names in Latin script.
constexpr auto LATIN_GIVEN_NAMES_2 = std::to_array<std::string_view>({
    "Liam",   "Ella",    "Ethan",  "Chloe",   "Mason",  "Aria",   "Logan",  "Ruby",   "Owen",  "Ivy",   "Caleb",
    "Nina",   "Isaac",   "Mila",   "Gabriel", "Lara",   "Samuel", "Eva",    "Daniel", "Alma",  "Leo",   "Frida",
    "Arthur", "Maya",    "Tom",    "Anna",    "Jakob",  "Sara",   "Erik",   "Lina",   "Max",   "Ronja", "Paul",
    "Tilda",  "Ben",     "Elin",   "Matteo",  "Giulia", "Diego",  "Carmen", "Andrei", "Ioana", "Tomas", "Zofia",
    "Pedro",  "Beatriz", "Kasper", "Malin",   "Jan",    "Eliska", "Lukas",  "Amira",  "Yusuf", "Leila", "Omar",
    "Nadia",  "Kofi",    "Ama",    "Tariq",   "Yara",   "Malik",
});
static_assert(LATIN_GIVEN_NAMES_2.size() == 61);

// Names in Chinese characters.
constexpr auto CHINESE_NAMES_2 = std::to_array<std::string_view>({
    "家豪", "美玲", "建华", "丽娜", "国强", "婉清", "晨曦", "子墨", "芷晴", "皓轩",
    "雅琪", "宏宇", "静怡", "俊熙", "梦瑶", "伟杰", "可馨", "泽宇", "心悦", "昊天",
});
static_assert(CHINESE_NAMES_2.size() == 20);

// Japanese given names in hiragana.
constexpr auto HIRAGANA_NAMES_2 = std::to_array<std::string_view>({
    "ひまり",
    "いつき",
    "ゆな",
    "たくみ",
    "ことね",
    "だいち",
    "りこ",
    "かいと",
    "あかり",
    "しょう",
    "のぞみ",
});
static_assert(HIRAGANA_NAMES_2.size() == 11);

// Korean given names in Hangul.
constexpr auto HANGUL_NAMES_2 = std::to_array<std::string_view>({
    "서준",
    "지민",
    "하준",
    "채원",
    "주원",
    "윤서",
    "건우",
    "다은",
    "현우",
    "유나",
});
static_assert(HANGUL_NAMES_2.size() == 10);

// Nicknames in Latin script.
constexpr auto NICKNAMES_2 = std::to_array<std::string_view>({
    "Shadow",   "Ziggy", "Ranger",  "Bolt",  "Frosty",  "Pepper",  "Chase",   "Whiskers",
    "Maverick", "Jet",   "Pumpkin", "Tango", "Marbles", "Bubbles", "Scrappy", "Sprout",
    "Ember",    "Goose", "Havoc",   "Taco",  "Pogo",    "Flash",   "Moose",   "Skullcrusher",
});
static_assert(NICKNAMES_2.size() == 24);

// Given names in Latin script.
constexpr auto LATIN_GIVEN_NAMES_3 = std::to_array<std::string_view>({
    "Aiden",
    "Lea",
});
static_assert(LATIN_GIVEN_NAMES_3.size() == 2);

// Online-style handles, Latin script, found only in the restricted list.
constexpr auto ONLINE_HANDLES = std::to_array<std::string_view>({
    "moss_walker",   "Kiwi.J",          "tundra88",      "Pip-Squeak",     "nightowl_K",    "Lumen7",
    "quietstorm",    "RiverRat_22",     "Mellow.M",      "sk8rboy_T",      "SockFox",       "pancake4ever",
    "Orbit_Z",       "grumpy.cat.lady", "nova_blue",     "TinyTitan3",     "Wanderlust.R",  "cheddarchamp",
    "LazyPanda_9",   "LateRiserK",      "zen_master_L",  "PixelPusher",    "frostbyte42",   "Sir.Waddles",
    "bluejay_M",     "CaptainCrumbs",   "sunflower.88",  "DustyTrails7",   "marsh_mallow",  "NeonNomad",
    "Tofu-Tim",      "Rusty.B",         "glimmer_07",    "BeanCounter",    "lilbit_S",      "Quokka4Life",
    "CosmicKarma",   "ironsparrow",     "Rainy_Day_D",   "oddsock11",      "Mr.Parsnip",    "StarlightSue",
    "thunder_toes",  "NachoAverage",    "Koala_Kid",     "BrightSide.B",   "loopy_lou99",   "SnackAttack",
    "wobblyknees",   "Penguin.P",       "chillbean_3",   "MapleMoose",     "cobalt_crow",   "DizzyDaisy",
    "OwlbertE",      "jellyroll_J",     "RocketSloth7",  "paper.plane",    "MidnightMoth",  "GoldenGoat.G",
    "tumbleweed_T",  "Sprocket22",      "honeybadger.H", "Cinnamon_Swirl", "kettle.corn",   "Jumpy_Joe",
    "VelvetThunder", "saltysailor_S",   "Breeze.B",      "pocket_dragon",  "LemonZest_L",   "Ferret_Fury",
    "stormchaser.8", "Snug.Bug",        "MuddyBoots_M",  "Pinwheel_P",     "crunchy.leaf",  "QuackAttack",
    "skyhopper_4",   "BubbleTea.B",     "Zigzag_Z",      "hazelnut_H",     "ToastedMarsh",  "Glowworm.G",
    "yodel_ayhee",   "drift_wood_D",    "CloudNine9",    "NoodleArms_N",   "waffle.iron",   "Pogostick_P",
    "MintyFresh",    "sparrowhawk_S",   "TeaKettle.T",   "bumblebee77",    "Kayak_Kat",     "StickyToffee",
    "Juniper.J",     "puddle_jumper",   "Wombat.W",      "elmtree_E",      "Sleepy_Sloth5",
});
static_assert(ONLINE_HANDLES.size() == 101);

// Rough nicknames of the full list that the restricted list leaves out.
constexpr auto NICKNAMES_NOT_RESTRICTED = std::to_array<std::string_view>({"Mayhem", "Havoc", "Skullcrusher"});

// The entries both lists draw on, before the rough nicknames are taken out: 62 + 24 + 61 + 24 + 2
// = 173.
constexpr std::size_t LATIN_ENTRY_COUNT = LATIN_GIVEN_NAMES_1.size() + NICKNAMES_1.size() + LATIN_GIVEN_NAMES_2.size() +
                                          NICKNAMES_2.size() + LATIN_GIVEN_NAMES_3.size();
// The full list adds the Chinese, hiragana and Hangul tables to the 173 Latin entries: 173 + 20 +
// 11 + 10 + 20 + 11 + 10 = 255.
static_assert(LATIN_ENTRY_COUNT + CHINESE_NAMES_1.size() + HIRAGANA_NAMES_1.size() + HANGUL_NAMES_1.size() +
                  CHINESE_NAMES_2.size() + HIRAGANA_NAMES_2.size() + HANGUL_NAMES_2.size() ==
              RandomAINameManager::NAME_COUNT);
// The restricted list has 173 - 3 + 101 = 271 entries. The subtraction holds only while each
// left-out nickname stands exactly once in the Latin tables: a second "Havoc" there would also be
// erased, and the real list would be shorter than this sum.
static_assert(LATIN_ENTRY_COUNT - NICKNAMES_NOT_RESTRICTED.size() + ONLINE_HANDLES.size() ==
              RandomAINameManager::RESTRICTED_NAME_COUNT);

using NameGroup = std::span<const std::string_view>;

// The tables are arrays of different lengths and so of different types; as spans they fit into one
// initializer list. The insert copies each view into a string of its own, which lets the lists be
// reordered while the tables stay constant.
std::vector<std::string> Concatenate(std::initializer_list<NameGroup> groups) {
    std::vector<std::string> names;
    for (const NameGroup group : groups) {
        names.insert(names.end(), group.begin(), group.end());
    }
    return names;
}

// Compares the whole name, including case, so a longer name that merely contains one of the
// entries is kept.
bool IsLeftOutOfRestricted(std::string_view name) {
    return std::find(NICKNAMES_NOT_RESTRICTED.begin(), NICKNAMES_NOT_RESTRICTED.end(), name) !=
           NICKNAMES_NOT_RESTRICTED.end();
}

// Every step swaps entry i with one strictly before it, so the result is a single cycle through
// all positions and no entry stays where it was.
void ShuffleIntoOneCycle(std::vector<std::string>& list) {
    // The signed index lets an empty list start at -1 and skip the loop. A list with one entry is
    // left as it is.
    for (int i = static_cast<int>(list.size()) - 1; i > 0; --i) {
        // Range leaves out its upper bound, so j is at most i - 1. From A B C, j = 0 and then 0
        // gives C B A and then B C A; j = 1 and then 0 gives A C B and then C A B. Those are the
        // only two results for three entries, and widening the range to i + 1 would let entries
        // stay in place.
        const int j = engine::Random::Range(0, i);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

}  // namespace

// Returns a reference to the one static list, so a shuffle done through it lasts for later deals.
// Before a shuffle the order is that of the tables: indexes 0 to 61 hold the first Latin table and
// index 62 the first Chinese name.
std::vector<std::string>& RandomAINameManager::NameList() {
    static std::vector<std::string> names = Concatenate(
        {LATIN_GIVEN_NAMES_1, CHINESE_NAMES_1, HIRAGANA_NAMES_1, HANGUL_NAMES_1, NICKNAMES_1, LATIN_GIVEN_NAMES_2,
         CHINESE_NAMES_2, HIRAGANA_NAMES_2, HANGUL_NAMES_2, NICKNAMES_2, LATIN_GIVEN_NAMES_3});
    return names;
}

std::vector<std::string>& RandomAINameManager::RestrictedNameList() {
    // The lambda runs once, on the first call, so the filtering is not repeated and a later call
    // does not undo a shuffle.
    static std::vector<std::string> names = [] {
        auto list =
            Concatenate({LATIN_GIVEN_NAMES_1, NICKNAMES_1, LATIN_GIVEN_NAMES_2, NICKNAMES_2, LATIN_GIVEN_NAMES_3});
        // Runs before the handles are added, so only the Latin tables are filtered. It leaves 170
        // entries, and the handles follow from index 170 to 270.
        std::erase_if(list, [](const std::string& name) { return IsLeftOutOfRestricted(name); });
        list.insert(list.end(), ONLINE_HANDLES.begin(), ONLINE_HANDLES.end());
        return list;
    }();
    return names;
}

// A seed of zero or below leaves the generator in its current state. A positive seed restarts
// engine::Random itself, the generator the ghost file shuffle draws from too.
void RandomAINameManager::ShuffleList(int newSeed) {
    if (newSeed > 0) {
        engine::Random::InitState(newSeed);
    }
    // The order of these two calls matters for a seeded result: the first uses up 254 draws and
    // the second continues from there. Each call also starts from the lists' present order, so
    // shuffling again with the same seed does not bring back the first result.
    ShuffleIntoOneCycle(NameList());
    ShuffleIntoOneCycle(RestrictedNameList());
}

std::string RandomAINameManager::GetRandomName() { return Deal(NameList()); }

std::string RandomAINameManager::GetRandomNameRestricted() { return Deal(RestrictedNameList()); }

// Hands out the entry at the cursor and moves the cursor on, back to 0 after the last entry. The
// list must not be empty, since its size is the divisor.
std::string RandomAINameManager::Deal(const std::vector<std::string>& list) {
    // The cursor may come from the other, longer list, so it is wrapped before use: 260, left by
    // the restricted list, becomes 5 in the full list of 255. As both lists share it, a deal from
    // one also moves the place in the other, and names are sure not to repeat early only while a
    // single list is used.
    const std::size_t index = m_currentIndex % list.size();
    m_currentIndex = (index + 1) % list.size();
    // Returned as a copy, so a later shuffle does not change a name already dealt.
    return list[index];
}
