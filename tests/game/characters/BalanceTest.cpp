#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/Guard.h"
#include "game/characters/Player.h"
#include "game/characters/PlayfieldFixture.h"
#include "game/characters/Prisoner.h"
#include "game/events/GameplayEvents.h"

// The fights a level is built around, played with the shipped characters: a lone player caught by
// a guard is beaten, a crowd of three freed prisoners beats one guard, and two guards need a bigger
// crowd. Watching guards stand a few metres ahead of the player and see it on their own.
namespace {

struct Fight {
    int prisoners;
    int guards;
    bool playerWins;
};

// The guards pick their victims at random and the ragdolls fly at random: each fight is played
// with each of these seeds, so that an outcome is the balance and not a lucky draw.
constexpr int kSeeds[] = {1, 2, 3};

std::string Describe(const Fight& fight) {
    return "player + " + std::to_string(fight.prisoners) + " prisoners against " + std::to_string(fight.guards) +
           " guards";
}

class BalanceTest : public character_tests::PlayfieldTest,
                    public ::testing::WithParamInterface<std::tuple<Fight, int>> {
protected:
    // The player with `count` freed prisoners around it, the game started.
    void GatherCrowd(int count) {
        m_player = SpawnPlayer();
        for (int i = 0; i < count; ++i) {
            // A ring within the reach of the player's touch.
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            SpawnPrisoner({0.8f * std::sin(angle), 0, 0.8f * std::cos(angle)});
        }
        Step();
        GameplayEvents::SendStartGameEvent();
        StepSeconds(0.5f);
    }

    // Guards side by side five metres ahead, looking back at the player.
    void PostGuards(int count) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject* guard = engine::Instantiate(*engine::Resources::Load("Prefabs/Characters/Guard"));
            guard->transform().SetPosition(
                {1.5f * static_cast<float>(i) - 0.75f * static_cast<float>(count - 1), 0, 5});
            guard->transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
            m_guards.push_back(guard->GetComponent<Guard>());
        }
    }

    bool AllGuardsDead() const {
        for (const Guard* guard : m_guards)
            if (!guard->IsDead()) return false;
        return true;
    }

    Player* m_player = nullptr;
    std::vector<Guard*> m_guards;
};

TEST_P(BalanceTest, TheCrowdDecidesWhoWins) {
    const auto [fight, seed] = GetParam();
    engine::Random::InitState(seed);
    GatherCrowd(fight.prisoners);
    ASSERT_EQ(static_cast<int>(m_player->Prisoners().size()), fight.prisoners) << "every prisoner freed";
    PostGuards(fight.guards);

    bool fought = false;
    for (int frame = 0; frame < 60 * 30 && !m_player->IsDead() && !AllGuardsDead(); ++frame) {
        Step();
        fought = fought || m_player->IsState(Player::States::ATTACK);
    }
    ASSERT_TRUE(fought) << Describe(fight) << ": the guards saw the player";
    ASSERT_TRUE(m_player->IsDead() || AllGuardsDead()) << Describe(fight) << ": the fight ended";
    EXPECT_EQ(AllGuardsDead(), fight.playerWins)
        << Describe(fight) << ": " << m_player->Prisoners().size() << " prisoners left, player "
        << (m_player->IsDead() ? "dead" : "alive");
    EXPECT_NE(m_player->IsDead(), fight.playerWins) << Describe(fight);
}

INSTANTIATE_TEST_SUITE_P(Fights, BalanceTest,
                         ::testing::Combine(::testing::Values(Fight{0, 1, false}, Fight{1, 1, false},
                                                              Fight{2, 1, false}, Fight{3, 1, true}, Fight{5, 1, true},
                                                              Fight{0, 2, false}, Fight{3, 2, false},
                                                              Fight{10, 2, true}, Fight{12, 2, true}),
                                            ::testing::ValuesIn(kSeeds)),
                         [](const ::testing::TestParamInfo<std::tuple<Fight, int>>& info) {
                             const Fight fight = std::get<0>(info.param);
                             return std::to_string(fight.prisoners) + "PrisonersAgainst" +
                                    std::to_string(fight.guards) + "GuardsSeed" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
