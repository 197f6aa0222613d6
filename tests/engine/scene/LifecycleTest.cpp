/*
 * Checks the order and timing of behaviour hooks by comparing journals. Recorders and a few
 * smaller behaviours append entries while Step runs frames, or while a call such as SetActive
 * takes effect at once. Take returns the entries and empties the journal, so a comparison covers
 * what happened since the last Take. Many tests start with Step and Take to get the Awake,
 * OnEnable and Start entries out of the way. Whether FixedUpdate appears depends on the time left
 * over from earlier frames.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/World.h"
#include "support/HeadlessFixture.h"

using engine::GameObject;
using testing_support::HeadlessTest;

namespace {

// Behaviours with some of the frame hooks: none, Update alone, and LateUpdate from a base class.
class Silent : public engine::Behaviour {};
class UpdateOnly : public engine::Behaviour {
public:
    // Set once AddComponent has returned, which is early enough because Update waits for a frame.
    std::string label;
    void Update() override { HookRecorder::Journal().push_back(label + ":Update"); }
};
class LateNoter : public engine::Behaviour {
public:
    std::string label;
    void LateUpdate() override { HookRecorder::Journal().push_back(label + ":LateUpdate"); }
};
class LateFromItsBase : public LateNoter {};

class LifecycleTest : public HeadlessTest {
protected:
    // The journal is static and may hold entries of an earlier test, so it is emptied before the
    // body runs.
    void SetUp() override {
        HeadlessTest::SetUp();
        HookRecorder::Journal().clear();
    }
    // The label arrives after AddComponent, so on an active object Awake and OnEnable are
    // journalled as "?". On an inactive one they come later and carry the label.
    HookRecorder* Recorder(GameObject* go, const std::string& label) {
        auto* r = go->AddComponent<HookRecorder>();
        r->label = label;
        return r;
    }
    std::vector<std::string> Take() {
        // auto makes a copy here; a reference would be emptied by the next line.
        auto out = HookRecorder::Journal();
        HookRecorder::Journal().clear();
        return out;
    }
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartBeforeFirstFixedUpdateAndUpdate) {
    GameObject* go = Create("a");
    HookRecorder* r = go->AddComponent<HookRecorder>();  // label set after Awake: reads "?"
    r->label = "a";
    EXPECT_EQ(Take(), (Journal{"?:Awake", "?:OnEnable"}));
    // 1/60 s frames against a 0.02 s fixed step: the first frame has no physics step.
    Step();
    EXPECT_EQ(Take(), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
    // Two frames add up to 0.033 s, enough for one 0.02 s step, with 0.013 s carried over.
    Step();
    EXPECT_EQ(Take(), (Journal{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstFixedUpdateWhenAStepIsDue) {
    GameObject* go = Create("a");
    Recorder(go, "a");
    Take();
    // A single frame as long as the fixed step, so a physics step is due in the very first frame
    // and Start has to come before it.
    Step(1, 0.02f);
    EXPECT_EQ(Take(), (Journal{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, UpdateOrderIsCreationOrderAndNewcomersWaitForTheNextFrame) {
    GameObject* first = Create("first");
    HookRecorder* a = Recorder(first, "a");
    Recorder(Create("second"), "b");
    Step();
    Take();
    a->onUpdate = [&] {
        a->onUpdate = nullptr;
        Recorder(Create("third"), "c");
    };
    Step();
    // The newcomer wakes in the middle of a's Update, still labelled "?", but gets neither Update
    // nor LateUpdate in this frame.
    EXPECT_EQ(Take(), (Journal{"a:FixedUpdate", "b:FixedUpdate", "a:Update", "?:Awake", "?:OnEnable", "b:Update",
                               "a:LateUpdate", "b:LateUpdate"}));
    Step();
    const Journal next = Take();
    // The next frame opens with the newcomer's Start, ahead of the hooks of a and b.
    EXPECT_EQ(next.front(), "c:Start");
}

// Behaviours that leave a frame hook alone are not called for it again; the others keep their turn
// in creation order while behaviours before them are destroyed and the world closes the gaps.
TEST_F(LifecycleTest, EveryFrameHookReachesTheBehavioursThatHaveItAsTheWorldChanges) {
    GameObject* doomed = Create("doomed");
    doomed->AddComponent<Silent>();
    auto update = [](GameObject* go, const std::string& label) { go->AddComponent<UpdateOnly>()->label = label; };
    update(doomed, "u1");
    GameObject* stays = Create("stays");
    stays->AddComponent<LateFromItsBase>()->label = "late";
    stays->AddComponent<Silent>();
    update(stays, "u2");

    // late was added before u2 yet comes last, because LateUpdate runs after the Updates of the
    // whole world.
    const Journal all{"u1:Update", "u2:Update", "late:LateUpdate"};
    const Journal afterDestroy{"u2:Update", "late:LateUpdate"};
    const Journal withNewcomer{"u2:Update", "u3:Update", "late:LateUpdate"};
    struct Case {
        const char* when;
        std::function<void()> change;
        Journal expected;
    };
    // The cases share one world and must run in this order, each going on from what the one before
    // left. A frame without a change follows the destroy and the newcomers, to show that the new
    // order lasts.
    const Case cases[] = {
        {"first frame", [] {}, all},
        {"second frame", [] {}, all},
        {"after the destroy", [&] { engine::DestroyImmediate(doomed); }, afterDestroy},
        {"a frame later", [] {}, afterDestroy},
        {"newcomers' first frame",
         [&] {
             GameObject* late = Create("late");
             late->AddComponent<Silent>();
             update(late, "u3");
         },
         withNewcomer},
        {"newcomers' second frame", [] {}, withNewcomer},
    };
    for (const Case& c : cases) {
        // The change falls between frames, so a newcomer is there when the frame begins and gets
        // its Update in it, unlike one made during another's Update.
        c.change();
        Step();
        EXPECT_EQ(Take(), c.expected) << c.when;
    }
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationDoesNotAwakeAgain) {
    GameObject* parent = Create("parent");
    GameObject* child = Create("child", parent);
    Recorder(parent, "p");
    Recorder(child, "c");
    Step();
    Take();
    // The child keeps its own active flag but becomes inactive through its parent. Both get
    // OnDisable, parent first.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), (Journal{"p:OnDisable", "c:OnDisable"}));
    Step();
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    // Both had their Awake before, so reactivation brings OnEnable alone.
    EXPECT_EQ(Take(), (Journal{"p:OnEnable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesOnFirstActivation) {
    GameObject* parent = Create("parent");
    // Deactivated before the child exists, so the recorder is added to an object that is inactive
    // in the hierarchy and no hook runs. By the time Awake comes the label is set.
    parent->SetActive(false);
    GameObject* child = Create("child", parent);
    Recorder(child, "c");
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"c:Awake", "c:OnEnable"}));
}

TEST_F(LifecycleTest, DisablingABehaviourCallsOnDisableAndSkipsItsUpdates) {
    HookRecorder* r = Recorder(Create("a"), "a");
    Step();
    Take();
    r->SetEnabled(false);
    EXPECT_EQ(Take(), (Journal{"a:OnDisable"}));
    // SetEnabled acts at once, and the frame after it brings no hook of the disabled behaviour,
    // FixedUpdate and LateUpdate included.
    Step();
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Journal{"a:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndDestroyImmediateIsNot) {
    GameObject* a = Create("a");
    HookRecorder* ra = Recorder(a, "a");
    GameObject* b = Create("b");
    Recorder(b, "b");
    Step();
    Take();
    engine::Ref<GameObject> refA(a);
    // Destroys a from within its own Update. It still gets this frame's LateUpdate, and its
    // OnDisable and OnDestroy come after the last frame hook of b.
    ra->onUpdate = [&] { engine::Destroy(a); };
    Step();
    EXPECT_EQ(Take(), (Journal{"a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate",
                               "a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(refA);
    engine::Ref<GameObject> refB(b);
    // No Step follows: the hooks have run and the ref is empty by the time the call returns.
    engine::DestroyImmediate(b);
    EXPECT_EQ(Take(), (Journal{"b:OnDisable", "b:OnDestroy"}));
    EXPECT_FALSE(refB);
    EXPECT_EQ(engine::World::Get().liveObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildrenAndEmptiesTheirRefs) {
    GameObject* parent = Create("parent");
    GameObject* child = Create("child", parent);
    HookRecorder* childRecorder = Recorder(child, "c");
    // Destroy is called on the parent, while the ref watches a component of the child, to show
    // that destruction reaches down the tree.
    engine::Ref<HookRecorder> ref(childRecorder);
    engine::Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Take().back(), "c:OnDestroy");
}

TEST_F(LifecycleTest, InactiveObjectsGetOnDestroyOnlyIfTheyWereEverAwake) {
    GameObject* sleeping = Create("sleeping");
    sleeping->SetActive(false);
    // Under an inactive parent the recorder is not woken, so destroying it brings neither
    // OnDisable nor OnDestroy.
    GameObject* inner = Create("inner", sleeping);
    Recorder(inner, "never");
    engine::DestroyImmediate(sleeping);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ApplicationPauseAndQuitReachActiveBehaviours) {
    Recorder(Create("a"), "a");
    Step();
    Take();
    // These calls reach the hooks directly, without a frame. Quit neither disables nor destroys
    // the behaviour; its entry stands alone.
    engine::PlayerLoop::Pause(true);
    engine::PlayerLoop::Pause(false);
    engine::PlayerLoop::Quit();
    EXPECT_EQ(Take(), (Journal{"a:Pause", "a:Resume", "a:Quit"}));
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    // With rethrowing off, an exception from a hook is logged with the hook and the object's name
    // instead of leaving Step.
    engine::World::Get().SetRethrowExceptions(false);
    HookRecorder* bad = Recorder(Create("broken"), "bad");
    Recorder(Create("fine"), "good");
    Step();
    Take();
    bad->onUpdate = [] { throw std::runtime_error("boom"); };
    engine::LogCapture capture(true);
    Step();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Update of 'broken'"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "boom"));
    const Journal j = Take();
    // good was created after bad, so its Update comes after the throw and shows that the rest of
    // the frame still ran.
    EXPECT_NE(std::find(j.begin(), j.end(), "good:Update"), j.end());
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    Recorder(Create("a"), "a");
    // This frame leaves 0.0167 s towards the next fixed step. With the 0.1 s below that makes
    // 0.1167 s, which is five steps and a rest, away from the boundary where rounding could change
    // the count.
    Step();
    Take();
    engine::Time::SetTimeScale(0.5f);
    Step(12);  // 0.2 s real at half speed is 0.1 s of game time: five 0.02 s steps
    const Journal j = Take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:FixedUpdate"), 5);
}

}  // namespace

namespace {

// Removes itself in Awake, while AddComponent is still running; OnEnable must not follow. The
// counter is static because no instance is left to ask.
class SelfRemover : public engine::Behaviour {
public:
    static inline int enables = 0;
    void Awake() override { engine::DestroyImmediate(this); }
    void OnEnable() override { ++enables; }
};

TEST_F(LifecycleTest, ABehaviourMayDestroyItselfInAwake) {
    GameObject* go = Create("host");
    // The result is not kept, as the component is already gone when the call returns.
    go->AddComponent<SelfRemover>();
    EXPECT_EQ(go->GetComponent<SelfRemover>(), nullptr);
    EXPECT_EQ(SelfRemover::enables, 0);
    // Runs a frame after the removal, so that a leftover entry for the behaviour would have a
    // chance to show.
    Step();
}

TEST_F(LifecycleTest, ResettingTheEngineDestroysLiveObjectsWithTheirHooks) {
    Recorder(Create("a"), "a");
    Step();
    Take();
    // No frame is run here. The journal does not belong to the engine, so the entries can still be
    // read after the reset.
    engine::ResetEngine();
    EXPECT_EQ(Take(), (Journal{"a:OnDisable", "a:OnDestroy"}));
}

}  // namespace
