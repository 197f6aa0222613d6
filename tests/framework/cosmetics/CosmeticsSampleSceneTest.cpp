/*
 * Drives the cosmetics sample scene through its own buttons and checks what a player would see.
 * The scene supplies the services and the manager, so Boot and MakeManager are not called. Press
 * finds a button by object name and invokes its click directly, after which the test reads the
 * preview's look and the status text.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/ui/PopUpBase.h"
#include "framework/cosmetics/CosmeticsFixture.h"
#include "framework/gameplay/cosmetics/CosmeticPreview.h"
#include "framework/gameplay/cosmetics/PopUpCosmeticUnlock.h"

using PXGameplay::CosmeticManager;
using PXGameplay::CosmeticPreview;

namespace cosmetics_test {
namespace {

class CosmeticsSampleSceneTest : public CosmeticsTest {
protected:
    void SetUp() override {
        CosmeticsTest::SetUp();
        LoadScene("Samples/Cosmetics");
        Step(2);
        preview = engine::FindObjectOfType<CosmeticPreview>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // preview without checking it again.
        ASSERT_NE(preview, nullptr);
    }
    static void Press(const std::string& name) {
        // The first button with the name is clicked and ends the search. When none matches, FAIL
        // leaves only this helper; the test is marked failed but carries on.
        for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
            if (button->gameObject().name() == name) return button->onClick().Invoke();
        }
        FAIL() << "no button " << name;
    }
    static std::string Status() {
        for (engine::Text* text : engine::FindObjectsOfType<engine::Text>()) {
            if (text->gameObject().name() == "Status") return text->text();
        }
        return "no status text";
    }
    // A preview that shows nothing reads as "none", so a missing look fails a comparison instead
    // of dereferencing null.
    std::string ShownLook() const { return preview->shownLook() ? preview->shownLook()->name() : "none"; }

    CosmeticPreview* preview = nullptr;
};

TEST_F(CosmeticsSampleSceneTest, ShowsTheDefaultLookAndFollowsUnlockEquipAndCycleButtons) {
    EXPECT_EQ(ShownLook(), "OrangeLook");
    EXPECT_EQ(Status(), "Orange Jumpsuit  -  1 of 3 unlocked");

    Press("UnlockGold");
    ASSERT_EQ(engine::FindObjectsOfType<PXGameplay::PopUpCosmeticUnlock>().size(), 1u);
    // The pop-up awards its item after two seconds, and 2.1 goes just past that.
    StepSeconds(2.1f);
    EXPECT_EQ(CosmeticManager::Instance()->GetClientIDOfCurrentCosmetic(), GOLD);
    EXPECT_EQ(ShownLook(), "GoldLook");
    EXPECT_EQ(Status(), "Golden Escapee  -  2 of 3 unlocked");

    // Stripes is still locked, so only gold and orange take part: next wraps from gold to orange,
    // and previous wraps back.
    Press("Next");
    EXPECT_EQ(ShownLook(), "OrangeLook");
    Press("Previous");
    EXPECT_EQ(ShownLook(), "GoldLook");
    Press("EquipOrange");
    EXPECT_EQ(ShownLook(), "OrangeLook");
    // Replaced looks may stay children until the frame ends, so the count is taken one frame
    // later.
    Step();
    EXPECT_EQ(preview->transform().childCount(), 1u) << "earlier looks are gone";

    Press("SkipGold");
    EXPECT_FALSE(CosmeticManager::Instance()->HasSkippedCosmetic(GOLD)) << "an unlocked item is not skipped";
}

}  // namespace
}  // namespace cosmetics_test
