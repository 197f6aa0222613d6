/*
 * Tests pop-ups from opening to destruction: their place on the canvas, the moment the close
 * callback runs, and the count and announcements that follow. The fixture configures the core UI
 * and attaches one recorder to the shown, closed and count events and to the sound player. Tests
 * open pop-ups from a prefab path, or from a template built in code where an Outro or a derived
 * type is needed. Closing and destruction are separate moments: Close plays the sound and leads to
 * the callback, while the count falls only when the object goes. That count outlives a test, so
 * teardown has to destroy whatever is still open.
 */
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimatorTestKit.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "framework/core/services/CoreUI.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/services/Vavivaza.h"
#include "framework/core/ui/CoreEvents.h"
#include "framework/core/ui/PopUpBase.h"
#include "framework/core/ui/PopUpSounds.h"
#include "framework/core/ui/UIAnimator.h"
#include "framework/core/ui/UIEvents.h"

using PXCore::Events::CoreEvents;
using PXCore::Events::UIEvents;
using PXCore::UI::PopUpBase;
using PXCore::UI::UIAnimator;

namespace {

// Has no Outro to wait for, so Close calls back at once; tests that need a closing with a duration
// use AnimatedTemplate instead.
constexpr const char* PLAIN = "Prefabs/Popups/PlainPopUp";

// A pop-up that refuses the device's back action.
class StubbornPopUp : public PopUpBase {
public:
    bool AllowHardBackButtonPress() override { return false; }
};

// Everything the pop-ups announce, in order.
struct Announcements {
    std::vector<PopUpBase*> shown;
    // Filled as pop-ups are destroyed, so its pointers may be compared by address but not
    // dereferenced afterwards.
    std::vector<PopUpBase*> closed;
    // One entry per change, holding the new total: opening two pop-ups gives {1, 2}, opening one
    // and destroying it gives {1, 0}.
    std::vector<int> counts;
    std::vector<std::string> sounds;

    void OnShown(PopUpBase* popup) { shown.push_back(popup); }
    void OnClosed(PopUpBase* popup) { closed.push_back(popup); }
    void OnCount(int count) { counts.push_back(count); }
};

class PopUpTest : public anim_test::AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        UseTestAssets("ui");
        UseCoreUI("Prefabs/UI/PopupCanvas");
        // The delegates keep the address of `heard`, a member of this fixture, so they have to be
        // unsubscribed before the fixture is destroyed.
        CoreEvents::PopupShown.Subscribe(CoreEvents::PopupDelegate::Bind(&heard, &Announcements::OnShown));
        CoreEvents::PopupClosed.Subscribe(CoreEvents::PopupDelegate::Bind(&heard, &Announcements::OnClosed));
        UIEvents::PopUpShown.Subscribe(UIEvents::PopUpCountDelegate::Bind(&heard, &Announcements::OnCount));
        // The clip name arrives as a view, so it is stored as a string of its own to stay readable
        // after the call.
        PXCore::UI::SetSoundEffectPlayer([this](std::string_view clip) { heard.sounds.emplace_back(clip); });
    }
    // Recording is switched off first, so the pop-ups destroyed further down no longer reach
    // `heard`. The scene and the core services are reset only after that, while the pop-ups' own
    // hooks can still run.
    void TearDown() override {
        PXCore::UI::SetSoundEffectPlayer({});
        // A delegate bound anew to the same object and method stands for the one subscribed in
        // SetUp, so none of them has to be stored.
        CoreEvents::PopupShown.Unsubscribe(CoreEvents::PopupDelegate::Bind(&heard, &Announcements::OnShown));
        CoreEvents::PopupClosed.Unsubscribe(CoreEvents::PopupDelegate::Bind(&heard, &Announcements::OnClosed));
        UIEvents::PopUpShown.Unsubscribe(UIEvents::PopUpCountDelegate::Bind(&heard, &Announcements::OnCount));
        // The engine's reset runs no hooks; closing what is open keeps the process-wide count and
        // the back-action subscribers right for the next test in this process.
        for (PopUpBase* open : engine::FindObjectsOfType<PopUpBase>(true))
            engine::DestroyImmediate(&open->gameObject());
        AnimatorTest::TearDown();
        PXCore::Vavivaza::Instance().Reset();
    }

    // Resets before initialising, so a test can call it again midway to exchange the canvas
    // configuration that SetUp installed.
    static void UseCoreUI(const std::string& canvasPath) {
        auto config = std::make_shared<PXCore::CoreUIConfig>();
        config->m_popupCanvas = canvasPath;
        PXCore::Vavivaza::Instance().Reset();
        PXCore::Vavivaza::Instance().InitialiseCoreVavivaza(nullptr, nullptr, nullptr,
                                                            std::make_shared<PXCore::CoreUI>(config), {}, nullptr);
    }
    static engine::Canvas* PopupCanvas() { return PXCore::Pallix::Core().coreUI()->GetCanvas(); }

    // A pop-up template with an animator that plays "Intro" (0.2 s) and "Outro" (0.5 s).
    template <class T = PopUpBase>
    engine::GameObject* AnimatedTemplate() {
        engine::GameObject* popupTemplate = engine::World::Get().CreateTemplate("AnimatedPopUp");
        popupTemplate->AddComponent<engine::Animator>()->SetController(anim_test::Controller({anim_test::Layer(
            "Base Layer", {{"Intro", anim_test::Clip(0.2f, false)}, {"Outro", anim_test::Clip(0.5f, false)}})}));
        // The two names are listed here as well as in the controller, because UIAnimator refuses
        // to play a state that is not in its own list.
        auto* ui = popupTemplate->AddComponent<UIAnimator>();
        ui->AddState(PopUpBase::ANIM_INTRO);
        ui->AddState(PopUpBase::ANIM_OUTRO);
        popupTemplate->AddComponent<T>();
        return popupTemplate;
    }

    Announcements heard;
};

TEST_F(PopUpTest, ShownPopupGoesOnTopOfTheCanvasKeepingItsLayoutAndIsCounted) {
    engine::Canvas* canvas = PopupCanvas();
    ASSERT_NE(canvas, nullptr);
    // Gives the canvas another child, so that being last among the siblings says something about
    // the first pop-up's placement.
    Create("Backdrop", &canvas->gameObject());

    PopUpBase* first = PopUpBase::ShowPopup<PopUpBase>(PLAIN);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().parent(), &canvas->transform());
    EXPECT_EQ(first->transform().GetSiblingIndex(), canvas->transform().childCount() - 1) << "drawn on top";
    EXPECT_EQ(first->transform().localPosition(), engine::Vector3(5, -7, 0));
    EXPECT_EQ(engine::Resources::Load(PLAIN)->transform().parent(), nullptr) << "the template stays as it was";

    PopUpBase* second = PopUpBase::ShowPopup<PopUpBase>(*AnimatedTemplate());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->transform().GetSiblingIndex(), canvas->transform().childCount() - 1);
    EXPECT_EQ(heard.shown, (std::vector<PopUpBase*>{first, second}));
    EXPECT_EQ(heard.counts, (std::vector<int>{1, 2}));
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
    EXPECT_TRUE(PopUpBase::IsTherePopupActive());
}

TEST_F(PopUpTest, CloseWithoutOutroCallsBackBeforeDestructionAndBeforeTheCountFalls) {
    // Declared empty first because the callback captures it by reference. It is filled when
    // ShowPopup returns, well before Close makes the callback read it.
    engine::Ref<PopUpBase> popup;
    int calls = 0;
    popup.Reset(PopUpBase::ShowPopup<PopUpBase>(PLAIN, [&] {
        ++calls;
        EXPECT_TRUE(popup) << "still alive while its callback runs";
        EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
        EXPECT_TRUE(heard.closed.empty());
    }));
    // Kept for comparing with the closed announcement at the end, when the reference itself has
    // already turned null.
    PopUpBase* raw = popup.Get();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(CoreEvents::SystemBackPressed.HandlerCount(), 1u);

    popup->Close();
    // Also proves that the expectations inside the callback were really evaluated, and that Close
    // ran it directly without waiting for a frame.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(heard.sounds, std::vector<std::string>{"ButtonNegative"});
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1) << "the count falls with the object, not in Close";
    Step();
    EXPECT_FALSE(popup);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    EXPECT_EQ(heard.closed, std::vector<PopUpBase*>{raw});
    EXPECT_EQ(heard.counts, (std::vector<int>{1, 0}));
    EXPECT_EQ(CoreEvents::SystemBackPressed.HandlerCount(), 0u) << "a destroyed pop-up no longer hears the back action";
}

// The Outro lasts 0.5 s and the second close comes 0.3 s into it. At 0.7 s in total the first run
// would long be over, but the restarted one is only 0.4 s old. Another 0.2 s brings it to 0.6 s,
// past its end, and the callback runs once for both closes.
TEST_F(PopUpTest, CloseWithOutroCallsBackWhenItEndsAndASecondCloseRestartsIt) {
    int calls = 0;
    engine::Ref<PopUpBase> popup(PopUpBase::ShowPopup<PopUpBase>(*AnimatedTemplate(), [&] { ++calls; }));
    ASSERT_TRUE(popup);
    popup->Close();
    StepSeconds(0.3f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(popup);

    popup->Close();
    EXPECT_EQ(heard.sounds.size(), 2u) << "every close plays its sound";
    StepSeconds(0.4f);
    EXPECT_EQ(calls, 0) << "the second close started the Outro over";
    EXPECT_TRUE(popup);
    StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(popup);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    // Another full second would expose a late call left over from the first close.
    StepSeconds(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(PopUpTest, BackActionClosesOnlyALoneWillingPopup) {
    struct Case {
        const char* label;
        int plain;     // plain pop-ups to open
        int stubborn;  // pop-ups that refuse the back action
        int closedCalls;
    };
    // The pop-ups left open follow from the fields as plain + stubborn - closedCalls: 1 + 0 - 1 =
    // 0, then 2 + 0 - 0 = 2, then 0 + 1 - 0 = 1. With two open, not even the topmost one closes.
    for (const Case& c :
         {Case{"one pop-up", 1, 0, 1}, Case{"two pop-ups", 2, 0, 0}, Case{"refusing pop-up", 0, 1, 0}}) {
        SCOPED_TRACE(c.label);
        int calls = 0;
        for (int i = 0; i < c.plain; ++i) PopUpBase::ShowPopup<PopUpBase>(PLAIN, [&] { ++calls; });
        for (int i = 0; i < c.stubborn; ++i) {
            PopUpBase::ShowPopup<StubbornPopUp>(*AnimatedTemplate<StubbornPopUp>(), [&] { ++calls; });
        }
        engine::Input::PressBack();
        Step(2);
        EXPECT_EQ(calls, c.closedCalls);
        EXPECT_EQ(PopUpBase::NumPopupsActive(), c.plain + c.stubborn - c.closedCalls);
        // Clears what the case left open before the next one starts. The callbacks refer to
        // `calls`, which lives for one round of the loop only, and a leftover pop-up would also
        // spoil the next count.
        for (PopUpBase* open : engine::FindObjectsOfType<PopUpBase>()) engine::Destroy(&open->gameObject());
        Step();
        ASSERT_EQ(PopUpBase::NumPopupsActive(), 0);
    }
}

TEST_F(PopUpTest, PopupThatCannotOpenIsNeitherPlacedNorCounted) {
    engine::LogCapture log(true);
    EXPECT_EQ(PopUpBase::ShowPopup<PopUpBase>("Prefabs/Popups/Missing"), nullptr);

    // Here the asset loads and a copy is made, but the requested component is not on it. The call
    // returns null without destroying that copy, which is why the test looks it up and removes it.
    EXPECT_EQ(PopUpBase::ShowPopup<StubbornPopUp>(PLAIN), nullptr) << "the copy has no StubbornPopUp";
    PopUpBase* stray = engine::FindObjectOfType<PopUpBase>();
    ASSERT_NE(stray, nullptr);
    EXPECT_NE(stray->transform().parent(), &PopupCanvas()->transform()) << "left where it was created";
    engine::Destroy(&stray->gameObject());
    Step();
    // Opening and destruction have to be paired: a copy that was never counted up must not take
    // the count to -1 when it goes.
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0) << "destroying a copy that never opened counts nothing down";
    EXPECT_TRUE(heard.shown.empty());
    EXPECT_TRUE(heard.closed.empty());
    EXPECT_TRUE(heard.counts.empty());

    // Exchanged last, since the checks above compare with the canvas from SetUp. PLAIN opens
    // normally under that configuration, so only the canvas setting can make the next call fail.
    UseCoreUI("");
    EXPECT_EQ(PopUpBase::ShowPopup<PopUpBase>(PLAIN), nullptr) << "no canvas to show it on";
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpTest, OpeningAgainOnlyReplacesTheCallbackAndTheButtonHookCloses) {
    int first = 0, second = 0;
    PopUpBase* popup = PopUpBase::ShowPopup<PopUpBase>(PLAIN, [&] { ++first; });
    // A second initialisation swaps the callback but neither counts the pop-up nor subscribes it
    // to the back action again; a double count would never return to 0 after one destruction.
    popup->InitialiseBase([&] { ++second; });
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1) << "one pop-up is counted once";
    EXPECT_EQ(CoreEvents::SystemBackPressed.HandlerCount(), 1u);

    ASSERT_TRUE(engine::ComponentRegistry::Invoke(*popup, "OnClosedPopUpPressed"));
    // Closes again within the same frame, while the object still exists. The sound plays a second
    // time, hence two entries below, but the callback has already been used up.
    popup->Close();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "the closing is reported once";
    EXPECT_EQ(heard.sounds.size(), 2u);
    Step();
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

}  // namespace
