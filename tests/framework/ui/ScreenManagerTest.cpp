/*
 * Tests a stack of UI screens by driving a ScreenManager in a headless scene and comparing two
 * views of the outcome: the manager's own stack and the children of the root canvas. The fixture
 * builds that canvas and hands it to the manager before each test body runs, because a push
 * without a root canvas throws. One table-driven test runs short sequences of operations, then
 * steps a frame so that removed screens are gone before the canvas is read. The remaining tests
 * cover drawing order, refused calls, reported resolutions and the back hook.
 */
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/ui/Screen.h"
#include "framework/ui/ScreenManager.h"
#include "support/HeadlessFixture.h"

using PXUserInterface::Screen;
using PXUserInterface::ScreenManager;

namespace {

constexpr const char* A = "Prefabs/Screens/ScreenA";
constexpr const char* B = "Prefabs/Screens/ScreenB";
constexpr const char* C = "Prefabs/Screens/ScreenC";
constexpr const char* D = "Prefabs/Screens/ScreenD";

class ScreenManagerTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        UseTestAssets("ui");
        engine::GameObject* canvasObject = Create("RootCanvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        scaler->SetReferenceResolution({720, 1280});
        // The manager is fetched, not created, so the tests rely on it starting with an empty
        // stack; FailedCallsLeaveTheStackAndTheCanvasAsTheyWere begins by checking that no screen
        // is current.
        manager = ScreenManager::Instance();
        // Must follow the creation of the canvas. Only the canvas is handed over; the scaler sits
        // on the same object and is never passed to the manager.
        manager->SetRootCanvas(canvas);
    }

    std::vector<std::string> StackNames() const {
        std::vector<std::string> names;
        // Stack entries are references that turn false once their screen is destroyed. Writing
        // "<gone>" for such an entry makes a stale one show up as a readable mismatch instead of a
        // call through null.
        for (const auto& screen : manager->GetScreenStack()) names.push_back(screen ? screen->name() : "<gone>");
        return names;
    }
    // Lists hidden screens as well as visible ones: after PushPush the result holds ScreenA
    // although it is inactive. A screen is missing here only when it was destroyed or moved
    // elsewhere.
    std::vector<std::string> CanvasChildren() const {
        std::vector<std::string> names;
        for (const engine::Transform* child : canvas->transform().children())
            names.push_back(child->gameObject().name());
        return names;
    }

    engine::Canvas* canvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;
    ScreenManager* manager = nullptr;
};

struct StackCase {
    const char* name;
    // Runs against the fixture's manager with its stack still empty, so each case has to push
    // whatever it wants to replace or pop.
    std::function<void(ScreenManager&)> operations;
    std::vector<std::string> stack;           // bottom first, after the operations
    std::vector<std::string> canvasChildren;  // alive at the end of the frame, in drawing order
    bool topVisible = true;                   // a pop shows nothing again
};

// GoogleTest finds this overload by argument lookup and uses it when it reports a parameter.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class ScreenStackTable : public ScreenManagerTest, public testing::WithParamInterface<StackCase> {};

TEST_P(ScreenStackTable, HidesCoveredScreensAndDestroysRemovedOnes) {
    const StackCase& c = GetParam();
    c.operations(*manager);
    // Removed screens are destroyed with the frame, so the canvas may be compared with the
    // expected children only after this step.
    Step();
    EXPECT_EQ(StackNames(), c.stack);
    EXPECT_EQ(CanvasChildren(), c.canvasChildren);
    const auto& stack = manager->GetScreenStack();
    // Has to stop the test, not just record a failure: the lines below call back() on the stack
    // and dereference the current screen.
    ASSERT_FALSE(stack.empty());
    // Writing i + 1 < size leaves out the top screen and avoids the unsigned wrap of size - 1 on
    // an empty stack. With three screens it checks indices 0 and 1; with one screen the loop does
    // not run.
    for (std::size_t i = 0; i + 1 < stack.size(); ++i) {
        EXPECT_FALSE(stack[i]->gameObject().activeSelf()) << stack[i]->name() << " is covered and stays hidden";
    }
    EXPECT_EQ(manager->GetCurrentScreen(), stack.back().Get());
    EXPECT_EQ(manager->GetCurrentScreen()->gameObject().activeSelf(), c.topVisible);
}

// The last argument turns each case's name into the test's suffix, giving
// Operations/ScreenStackTable.HidesCoveredScreensAndDestroysRemovedOnes/PushPush. Names must
// therefore be unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Operations, ScreenStackTable,
                         testing::Values(StackCase{"PushPush",
                                                   [](ScreenManager& m) {
                                                       m.PushScreen(A);
                                                       m.PushScreen(B);
                                                   },
                                                   {"ScreenA", "ScreenB"},
                                                   {"ScreenA", "ScreenB"}},
                                         StackCase{"PushReplace",
                                                   [](ScreenManager& m) {
                                                       m.PushScreen(A);
                                                       // Replacing takes only the top screen: A leaves both
                                                       // the stack and the canvas, and B becomes the sole
                                                       // entry.
                                                       m.ReplaceScreen(B);
                                                   },
                                                   {"ScreenB"},
                                                   {"ScreenB"}},
                                         StackCase{"ReplaceAll",
                                                   [](ScreenManager& m) {
                                                       m.PushScreen(A);
                                                       m.PushScreen(B);
                                                       m.PushScreen(C);
                                                       // All three entries go at once, the two hidden ones
                                                       // included, and D is left alone at the bottom.
                                                       m.ReplaceAllScreens(D);
                                                   },
                                                   {"ScreenD"},
                                                   {"ScreenD"}},
                                         StackCase{"ReplaceAtLevelOne",
                                                   [](ScreenManager& m) {
                                                       m.PushScreen(A);
                                                       m.PushScreen(B);
                                                       // Levels count from 0 at the bottom. In the stack
                                                       // {A, B} level 1 is B, so B is swapped for C and A
                                                       // stays where it was.
                                                       m.ReplaceScreenAtStackLevel(C, 1);
                                                   },
                                                   {"ScreenA", "ScreenC"},
                                                   {"ScreenA", "ScreenC"}},
                                         StackCase{"ReplaceAtLevelAboveTheStackPushes",
                                                   [](ScreenManager& m) {
                                                       m.PushScreen(A);
                                                       // Level 5 does not exist in a stack of one. The call
                                                       // then acts as a push: A is kept and B lands at
                                                       // level 1, not at 5.
                                                       m.ReplaceScreenAtStackLevel(B, 5);
                                                   },
                                                   {"ScreenA", "ScreenB"},
                                                   {"ScreenA", "ScreenB"}},
                                         StackCase{"PushPushPop",
                                                   [](ScreenManager& m) {
                                                       m.PushScreen(A);
                                                       m.PushScreen(B);
                                                       // A was hidden when B covered it, and the pop does
                                                       // not undo that. It is the current screen again but
                                                       // inactive, hence the false at the end of this case.
                                                       m.PopScreen();
                                                   },
                                                   {"ScreenA"},
                                                   {"ScreenA"},
                                                   false},
                                         StackCase{"ReplaceBehindTakesThePlaceOfTheReplaced",
                                                   [](ScreenManager& m) {
                                                       m.PushScreen(A);
                                                       m.PushScreen(B);
                                                       m.PushScreen(C);
                                                       // The second argument asks for D to be placed behind
                                                       // the current screen, C. Once C is gone D has C's
                                                       // old place, still after B in drawing order and not
                                                       // behind it.
                                                       m.ReplaceScreen(D, true);
                                                   },
                                                   {"ScreenA", "ScreenB", "ScreenD"},
                                                   {"ScreenA", "ScreenB", "ScreenD"}}),
                         [](const testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenManagerTest, CopiesKeepTheTemplatesLocalLayoutAndLeaveTheTemplateAlone) {
    Screen* first = manager->PushScreen(A);
    // Pushing the same path twice is allowed and is not treated as a duplicate. It also hides the
    // first copy, which the check on the template's active flag below depends on.
    Screen* second = manager->PushScreen(A);
    ASSERT_NE(first, second);
    EXPECT_EQ(manager->GetScreenStackCount(), 2) << "each push of a path makes its own copy";
    EXPECT_EQ(&first->transform().parent()->gameObject(), &canvas->gameObject());
    // Attaching a copy to the canvas has to keep its local position as the template has it; a
    // parent change that preserved the world position could alter these numbers.
    EXPECT_EQ(second->transform().localPosition(), engine::Vector3(10, 20, 0));

    engine::GameObject* screenTemplate = engine::Resources::Load(A);
    EXPECT_TRUE(screenTemplate->isTemplate());
    EXPECT_TRUE(screenTemplate->activeSelf()) << "hiding a copy must not touch its template";
    EXPECT_EQ(screenTemplate->transform().parent(), nullptr);
    // Compared by address: the model is the template's own Screen component, neither of the two
    // copies on the canvas.
    EXPECT_EQ(&manager->GetScreenModel(A), screenTemplate->GetComponent<Screen>());
}

TEST_F(ScreenManagerTest, PushBehindDrawsTheNewScreenJustBehindTheCurrentOneAndStillHidesIt) {
    engine::GameObject* overlay = Create("Overlay", &canvas->gameObject());
    Screen* a = manager->PushScreen(A);
    // Moves the overlay in front of A, so the canvas reads {ScreenA, Overlay} before the second
    // push. The push then has an unrelated sibling whose place it must not disturb.
    overlay->transform().SetAsLastSibling();
    Screen* b = manager->PushScreen(B, true);

    EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"ScreenB", "ScreenA", "Overlay"}));
    // A would be drawn over B, so hiding the covered screen matters even more here: left active,
    // it would sit in front of the new current one.
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_EQ(manager->GetCurrentScreen(), b);
}

TEST_F(ScreenManagerTest, FailedCallsLeaveTheStackAndTheCanvasAsTheyWere) {
    EXPECT_EQ(manager->GetCurrentScreen(), nullptr);
    // A refused call for want of a screen to act on raises logic_error, while a bad path or level
    // raises invalid_argument. The latter derives from logic_error, so these four checks would
    // accept either type, but the invalid_argument checks further down would not accept a plain
    // logic_error.
    EXPECT_THROW(manager->ReplaceScreen(A), std::logic_error);
    // An empty stack is an error even at level 0, unlike a level above a stack that holds
    // something, which pushes.
    EXPECT_THROW(manager->ReplaceScreenAtStackLevel(A, 0), std::logic_error);
    EXPECT_THROW(manager->ReplaceAllScreens(A), std::logic_error);
    EXPECT_THROW(manager->PopScreen(), std::logic_error);
    // Read without stepping a frame first, so a copy that was made and merely marked for
    // destruction could still be seen.
    EXPECT_TRUE(CanvasChildren().empty()) << "no copy is left behind by a refused call";

    Screen* a = manager->PushScreen(A);
    EXPECT_THROW(manager->PushScreen("Prefabs/Screens/Missing"), std::invalid_argument);
    EXPECT_THROW(manager->ReplaceScreen("Prefabs/Screens/NotAScreen"), std::invalid_argument);
    // Too low and too high are treated differently: -1 is refused, whereas a level past the top
    // becomes a push.
    EXPECT_THROW(manager->ReplaceScreenAtStackLevel(B, -1), std::invalid_argument);
    Step();
    EXPECT_EQ(StackNames(), std::vector<std::string>{"ScreenA"});
    EXPECT_EQ(CanvasChildren(), std::vector<std::string>{"ScreenA"});
    // A failed push or replace must not hide the current screen on its way to the error, or the
    // user would be left with nothing visible.
    EXPECT_TRUE(a->gameObject().activeSelf());
}

TEST_F(ScreenManagerTest, OperationsBeforeARootCanvasFail) {
    engine::GameObject* holder = Create("SecondManager");
    holder->SetActive(false);
    // This second manager never receives SetRootCanvas, unlike the fixture's. Path A loads fine in
    // the other tests, so the canvas is the only thing it lacks.
    auto* fresh = holder->AddComponent<ScreenManager>();
    EXPECT_THROW(fresh->PushScreen(A), std::logic_error);
    EXPECT_THROW(fresh->GetCanvasResolution(), std::logic_error);
    EXPECT_EQ(fresh->GetScreenStackCount(), 0);
}

TEST_F(ScreenManagerTest, ReportsTheCanvasResolutions) {
    EXPECT_EQ(manager->GetCanvas(), canvas);
    // The reference resolution is the value SetUp put on the scaler, which shows that the manager
    // reaches the scaler through the canvas. The plain resolution below is the canvas's actual
    // size instead.
    EXPECT_EQ(manager->GetCanvasRefResolution(), engine::Vector2(720, 1280));
    EXPECT_EQ(manager->GetCanvasResolution(), canvas->size());
}

TEST_F(ScreenManagerTest, ScreenBackHookPopsTheCurrentScreenAndShowsNothingBeneath) {
    Screen* a = manager->PushScreen(A);
    Screen* b = manager->PushScreen(B);
    // Taken before the pop because the raw pointer b dangles once the screen is destroyed, while
    // the reference turns false and can still be asked.
    engine::Ref<Screen> popped(b);
    // The hook is reached by its name through the component registry, so renaming it without
    // updating the registration would stop the test here.
    ASSERT_TRUE(engine::ComponentRegistry::Invoke(*b, "OnBackPressed"));
    Step();
    EXPECT_FALSE(popped);
    EXPECT_EQ(manager->GetCurrentScreen(), a);
    EXPECT_FALSE(a->gameObject().activeSelf()) << "a pop does not show the screen beneath again";
}

}  // namespace
