/*
 * Checks which animation state an upgrade button asks for as money and level change. The fixture
 * builds a button whose scene object carries both the animator and the button script, gives the
 * animator one clip per state and registers the same names with the UI animator. Tests then change
 * the bank or press the button and step frames before reading the current state. The press
 * animation is the one that ends by itself, after which the button must choose its resting state
 * again.
 */
#include <string>

#include <gtest/gtest.h>

#include "UpgradesFixture.h"
#include "engine/anim/AnimatorTestKit.h"
#include "framework/core/ui/UIAnimator.h"
#include "framework/gameplay/upgrades/SimpleBank.h"
#include "framework/gameplay/upgrades/UpgradeButton.h"
#include "framework/gameplay/upgrades/UpgradeManager.h"

using PXCore::UI::UIAnimator;
using PXGameplay::SimpleBank;
using PXGameplay::UpgradeButton;
using PXGameplay::UpgradeManager;

namespace {

class UpgradeButtonAnimationTest : public upgrades_test::UpgradesTest {
protected:
    void SetUp() override {
        UpgradesTest::SetUp();
        Boot();
    }
    // A button whose animator knows the button's four states; "Press" lasts half a second.
    UpgradeButton* MakeAnimatedButton(const std::string& type) {
        // The button and animator fields refer to object 1, the button itself, and the cost text
        // is the child with id 2.
        engine::GameObject* go = Spawn(nlohmann::json::array(
            {{{"id", 1},
              {"name", "Button"},
              {"components",
               {{{"type", "Button"}},
                {{"type", "Animator"}},
                {{"type", "UIAnimator"}},
                {{"type", "UpgradeButton"},
                 {"m_type", type},
                 {"m_cost", {{"object", 2}}},
                 {"m_button", {{"object", 1}}},
                 {"m_uiAnimator", {{"object", 1}}}}}}},
             {{"id", 2}, {"name", "Cost"}, {"parent", 1}, {"components", {{{"type", "Text"}}}}}}));
        // The clip names must match the states added below. "Press" is the only clip that does not
        // loop, so it is the only one that can finish.
        go->GetComponent<engine::Animator>()->SetController(
            anim_test::Controller({anim_test::Layer("Base", {{"Default", anim_test::Clip(1.0f, true)},
                                                             {"Disabled", anim_test::Clip(1.0f, true)},
                                                             {"Max", anim_test::Clip(1.0f, true)},
                                                             {"Press", anim_test::Clip(0.5f, false)}})}));
        animator = go->GetComponent<UIAnimator>();
        for (const char* state : {"Default", "Disabled", "Max", "Press"}) animator->AddState(state);
        return go->GetComponent<UpgradeButton>();
    }

    UIAnimator* animator = nullptr;
};

TEST_F(UpgradeButtonAnimationTest, TheButtonPlaysTheStateOfWhatTheBankCanPay) {
    auto data = LinearUpgrade(10, 0.0f);
    // With a cap of 1 and a flat price of 10, a single purchase both empties the bank and reaches
    // the cap. "Max" must therefore win over "Disabled", which the empty bank alone would call
    // for.
    data->SetLevelCap({true, false, 1});
    UpgradeManager::Instance()->Register("Speed", data, 0);
    UpgradeButton* button = MakeAnimatedButton("Speed");
    Step(2);
    EXPECT_EQ(animator->GetCurrentAnim(), "Disabled");

    SimpleBank::Instance()->OverrideMoney(10);
    Step(2);
    EXPECT_EQ(animator->GetCurrentAnim(), "Default");

    button->OnPressed();
    Step(2);
    EXPECT_EQ(animator->GetCurrentAnim(), "Max") << "the purchase reached the cap";
}

TEST_F(UpgradeButtonAnimationTest, ThePressAnimationEndsInTheStateOfWhatTheBankCanPay) {
    UpgradeManager::Instance()->Register("Speed", LinearUpgrade(10, 0.0f), 0);
    SimpleBank::Instance()->OverrideMoney(10);
    UpgradeButton* button = MakeAnimatedButton("Speed");
    Step(2);
    button->PlayPressAnim();
    Step(2);
    EXPECT_EQ(animator->GetCurrentAnim(), "Press");
    // 0.6 s, on top of the two frames already played, outlasts the half-second clip. The bank
    // still holds 10, so the button returns to "Default".
    StepSeconds(0.6f);
    EXPECT_EQ(animator->GetCurrentAnim(), "Default");

    // The bank is emptied before the second press animation, so ending in "Disabled" shows that
    // the resting state is chosen afresh and not restored from before.
    SimpleBank::Instance()->OverrideMoney(0);
    button->PlayPressAnim();
    StepSeconds(0.7f);
    EXPECT_EQ(animator->GetCurrentAnim(), "Disabled");
}

}  // namespace
