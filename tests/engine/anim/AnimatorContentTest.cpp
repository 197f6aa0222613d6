/*
 * Checks what clips do to a scene: they call methods by name, write properties by path and load
 * from content files. Small behaviours count events or disturb playback from inside them, by
 * dropping the controller, destroying the object or throwing. Tests build a controller in code or
 * from JSON, move time on with Advance or whole frames, and read the objects back. Event methods
 * and custom properties must be registered before a clip can reach them, and asset files must be
 * written before they are loaded.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "AnimatorTestKit.h"
#include "engine/anim/AnimatedProperties.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

using namespace anim_test;
using engine::AnimatedProperties;
using engine::Animator;

namespace {

// Counts the animation events that reach it.
class StepCounter : public engine::Behaviour {
public:
    // Raised by both Footstep and Unplug, so a clip that uses the two adds them up in one total.
    int steps = 0;
    std::string lastFoot;
    void Footstep() { ++steps; }
    void Foot(std::string which) { lastFoot = std::move(which); }
    // Lets an exception leave an event handler, for the test that checks how the world deals with
    // it.
    void Stumble() { throw std::runtime_error("tripped"); }
    // Drops the animator's controller from inside one of its own events.
    void Unplug() {
        ++steps;
        GetComponent<engine::Animator>()->SetController(nullptr);
    }
};
// Clips name their receivers as strings, so a method must be registered under its name before an
// event can find it.
ENGINE_REGISTER_METHOD(StepCounter, Unplug);

// Destroys its own object from an animation event; counts every event it sees process-wide.
class SelfDestruct : public engine::Behaviour {
public:
    // Static because the instance is already destroyed when the test reads the count. The total
    // also carries over from one test to the next.
    static inline int calls = 0;
    void Vanish() {
        ++calls;
        // Destroys this behaviour along with its object, so it has to stay the last statement.
        engine::DestroyImmediate(&gameObject());
    }
    void Linger() { ++calls; }
};
// Linger is registered as well, so that its silence in the test comes from the destroyed object
// and not from an unknown name.
ENGINE_REGISTER_METHOD(SelfDestruct, Vanish);
ENGINE_REGISTER_METHOD(SelfDestruct, Linger);
ENGINE_REGISTER_METHOD(StepCounter, Stumble);
ENGINE_REGISTER_METHOD(StepCounter, Footstep);
ENGINE_REGISTER_METHOD(StepCounter, Foot);

// Drops an animator's controller when its own object is switched off.
class UnplugOnDisable : public engine::Behaviour {
public:
    // Stays null unless a test sets it, and OnDisable then does nothing.
    Animator* animator = nullptr;
    void OnDisable() override {
        if (animator) animator->SetController(nullptr);
    }
};

// A property of a test component, registered the way a module adds its own.
class Dial : public engine::Behaviour {
public:
    float level = 0.0f;
};
// Runs during static initialisation, before any test looks up the path; the constant exists only
// to give the call a place to run.
const bool s_dialRegistered = AnimatedProperties::Register(
    {"Dial.level", "",
     [](const engine::GameObject& go) -> std::optional<engine::PropertyValue> {
         const Dial* dial = go.GetComponent<Dial>();
         // An object without a Dial reports no value instead of 0, which would pass for a real
         // level.
         if (!dial) return std::nullopt;
         // A property value has four slots; a single number uses the first and leaves the others
         // at zero.
         return engine::PropertyValue{dial->level, 0, 0, 0};
     },
     [](engine::GameObject& go, const engine::PropertyValue& value) { go.GetComponent<Dial>()->level = value[0]; }});

// The event time is in seconds from the start of the clip, not a fraction of its length: 0.25 in a
// half-second clip is its middle.
ClipPtr WithEvent(float length, bool loop, float at, const std::string& method, const std::string& argument = "") {
    ClipPtr clip = Clip(length, loop);
    clip->AddEvent({at, method, argument});
    return clip;
}

TEST_F(AnimatorTest, AnimationEventFiresOncePerPass) {
    auto controller = Controller({Layer("Base Layer", {{"Walk", WithEvent(0.5f, true, 0.25f, "Footstep")},
                                                       {"Kick", WithEvent(0.5f, false, 0.0f, "Footstep")}})});
    Animator* animator = Animated(controller);
    auto* counter = root->AddComponent<StepCounter>();

    StepSeconds(1.1f);  // passes at 0.25, 0.75; the next is due at 1.25
    EXPECT_EQ(counter->steps, 2);
    // 1.1 + 0.2 = 1.3 seconds, just past the pass due at 1.25.
    animator->Advance(0.2f);
    EXPECT_EQ(counter->steps, 3);
    // Time goes on to 2.9, over the passes at 1.75, 2.25 and 2.75. Events are thus counted for
    // each loop crossed, not once per Advance.
    animator->Advance(1.6f);  // three more passes in one long step
    EXPECT_EQ(counter->steps, 6);

    counter->steps = 0;
    animator->Play("Kick");
    // Four times the length of a clip that does not loop, so an event repeated while the end is
    // held would show up in the count.
    StepSeconds(2.0f);
    EXPECT_EQ(counter->steps, 1) << "an event at the start of a clip fires on entry, and a held end repeats nothing";
}

TEST_F(AnimatorTest, AnEventMaySwapTheControllerWhileLaterEventsAreStillDue) {
    ClipPtr clip = Clip(1.0f, false);
    clip->AddEvent({0.1f, "Unplug", ""});
    clip->AddEvent({0.2f, "Footstep", ""});
    Animator* animator = Animated(Controller({Layer("Base Layer", {{"Wire", clip}})}));
    clip.reset();  // the controller is now the clip's only owner
    auto* counter = root->AddComponent<StepCounter>();
    // One step crosses both 0.1 and 0.2. The first event drops the controller, and the clip with
    // it, so the animator must keep what the second event needs alive until the step is done.
    animator->Advance(0.5f);
    EXPECT_EQ(counter->steps, 2) << "both events of the step ran";
    EXPECT_EQ(animator->controller(), nullptr);
}

TEST_F(AnimatorTest, AnEventThatDestroysItsObjectEndsThatAnimatorsEvents) {
    ClipPtr clip = Clip(1.0f, false);
    clip->AddEvent({0.1f, "Vanish", ""});
    clip->AddEvent({0.2f, "Linger", ""});
    Animated(Controller({Layer("Base Layer", {{"Boom", clip}})}));
    root->AddComponent<SelfDestruct>();
    // The event destroys the root, so its end is observed through a Ref, which then tests false.
    const engine::Ref<engine::GameObject> puppet(root);
    // Thirty frames are half a second, past both event times; a Linger that still ran would make
    // the count 2. This differs from a dropped controller, after which events already due still
    // run.
    Step(30);
    EXPECT_FALSE(puppet);
    EXPECT_EQ(SelfDestruct::calls, 1);
}

TEST_F(AnimatorTest, EventsPassTheirArgumentAndReportAMissingReceiver) {
    auto controller = Controller({Layer("Base Layer", {{"Step", WithEvent(0.5f, false, 0.1f, "Foot", "left")},
                                                       {"Odd", WithEvent(0.5f, false, 0.1f, "NobodyHasThis")}})});
    Animator* animator = Animated(controller);
    auto* counter = root->AddComponent<StepCounter>();
    animator->Advance(0.2f);
    EXPECT_EQ(counter->lastFoot, "left");

    // A missing receiver is reported as a warning that carries the method's name, not thrown, so
    // the log is where to look for it.
    engine::LogCapture log(true);
    animator->Play("Odd");
    animator->Advance(0.2f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NobodyHasThis"));
}

TEST_F(AnimatorTest, AThrowingEventHandlerIsLoggedAndOtherAnimatorsGoOn) {
    // An event at 0.01 seconds falls inside the first frame of 1/60 second, so the handler throws
    // at once.
    auto stumbling = Controller({Layer("Base Layer", {{"Trip", WithEvent(0.5f, true, 0.01f, "Stumble")}})});
    Animated(stumbling);
    root->AddComponent<StepCounter>();
    engine::GameObject* other = Create("Other");
    auto* steady = other->AddComponent<Animator>();
    steady->SetController(Controller({Layer("Base Layer", {{"Walk", Clip(1.0f, true)}})}));

    // With rethrowing on, the exception would leave Step and end the test before the second
    // animator could be checked.
    engine::World::Get().SetRethrowExceptions(false);
    engine::LogCapture log(true);
    Step(3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "tripped"));
    // The clip is one second long, so normalized time equals seconds played: three frames give
    // 0.05. A frame cut short by the other animator's exception would leave it lower.
    EXPECT_NEAR(steady->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f / 60.0f, 1e-4f);
}

TEST_F(AnimatorTest, CopiesPlayTheSameControllerOnTheirOwn) {
    Animator* original = Animated(Controller({Layer("Base Layer", {{"Raise", RaiseArm(1.0f, false)}})}));
    engine::GameObject* copy = engine::Instantiate(*root, nullptr);
    auto* copied = copy->GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    // The copies share the controller object, while the position in the clip belongs to each
    // animator.
    EXPECT_EQ(copied->controller(), original->controller());
    copied->Advance(0.5f);
    // Curve paths are followed from the copy's own root, so its own Arm moves.
    EXPECT_NEAR(copy->transform().Find("Arm")->localPosition().y, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ArmY(), 0.0f) << "the original's child is not driven by the copy";
}

TEST_F(AnimatorTest, CurveMovesOnlyTheAnimatedAxisOfTheChild) {
    Animator* animator = Animated(Controller({Layer("Base Layer", {{"Raise", RaiseArm(1.0f, false)}})}));
    // Nonzero x and z make a mistake visible: writing the whole vector instead of its y alone
    // would wipe them out.
    arm->transform().SetLocalPosition({3.0f, 0.0f, -1.0f});
    animator->Advance(0.5f);
    EXPECT_EQ(arm->transform().localPosition(), engine::Vector3(3.0f, 1.0f, -1.0f));
    EXPECT_EQ(root->transform().localPosition(), engine::Vector3::zero());
}

TEST_F(AnimatorTest, CurvesDriveRotationScaleActivationAndRegisteredProperties) {
    ClipPtr clip = Clip(1.0f, false);
    clip->AddCurve("Arm", "localEulerAngles.y", engine::AnimationCurve::Linear(0, 0, 1, 90));
    clip->AddCurve("Arm", "localScale.x", engine::AnimationCurve::Linear(0, 1, 1, 3));
    clip->AddCurve("Arm/Hand", "m_IsActive", engine::AnimationCurve::Linear(0, 1, 1, 0));
    clip->AddCurve("", "Dial.level", engine::AnimationCurve::Linear(0, 0, 1, 10));
    Animator* animator = Animated(Controller({Layer("Base Layer", {{"Show", clip}})}));
    // The Hand and the Dial arrive after the controller is set but before the first Advance, which
    // is still in time for the curves to bind to them.
    engine::GameObject* hand = Create("Hand", arm);
    auto* dial = root->AddComponent<Dial>();

    // A quarter of the way along the lines: 90 * 0.25 = 22.5 degrees, 1 + 2 * 0.25 = 1.5 scale and
    // 10 * 0.25 = 2.5 on the dial. The activation curve is at 0.75, so the hand stays on.
    animator->Advance(0.25f);
    EXPECT_NEAR(arm->transform().localEulerAngles().y, 22.5f, 1e-3f);
    EXPECT_NEAR(arm->transform().localScale().x, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(arm->transform().localScale().y, 1.0f);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_NEAR(dial->level, 2.5f, 1e-5f);

    // At 0.75 seconds the activation curve has fallen to 0.25.
    animator->Advance(0.5f);
    EXPECT_FALSE(hand->activeSelf()) << "activation switches off below one half";
}

TEST_F(AnimatorTest, AnAnimatedChildThatIsDestroyedIsPassedOverWhileTheOthersPlayOn) {
    ClipPtr clip = RaiseArm(1.0f, false);
    clip->AddCurve("Leg", "localPosition.x", engine::AnimationCurve::Linear(0, 0, 1, 4));
    Animator* animator = Animated(Controller({Layer("Base Layer", {{"Walk", clip}})}));
    engine::GameObject* leg = Create("Leg", root);
    animator->Advance(0.25f);
    // The arm goes after its curve has been bound by the first Advance, so the animator is left
    // holding a target that no longer exists.
    engine::DestroyImmediate(arm);
    arm = nullptr;
    animator->Advance(0.25f);
    // Half of the way to 4, so the leg keeps time although the curve beside it has lost its
    // target.
    EXPECT_NEAR(leg->transform().localPosition().x, 2.0f, 1e-5f);
    // The same name at the same path, yet it stays unmoved: paths are not looked up again after
    // the first binding.
    engine::GameObject* newArm = Create("Arm", root);
    animator->Advance(0.25f);
    EXPECT_EQ(newArm->transform().localPosition(), engine::Vector3::zero()) << "curves stay bound to what they found";
    EXPECT_NEAR(leg->transform().localPosition().x, 3.0f, 1e-5f);
}

TEST_F(AnimatorTest, AHookRunByAnActivationCurveMaySwapTheControllerWhileThePoseIsWritten) {
    ClipPtr clip = Clip(1.0f, false);
    clip->AddCurve("Arm", "m_IsActive", engine::AnimationCurve::Constant(0, 1, 0));
    clip->AddCurve("Leg", "localPosition.y", engine::AnimationCurve::Linear(0, 0, 1, 2));
    Animator* animator = Animated(Controller({Layer("Base Layer", {{"Hide", clip}})}));
    clip.reset();  // the controller is now the clip's only owner
    engine::GameObject* leg = Create("Leg", root);
    // Sets up the chain under test: writing m_IsActive switches the arm off, that runs OnDisable,
    // and the hook drops the controller while the animator is still in the middle of its pose.
    arm->AddComponent<UnplugOnDisable>()->animator = animator;
    animator->Advance(0.5f);
    EXPECT_FALSE(arm->activeSelf());
    EXPECT_EQ(animator->controller(), nullptr);
    // The leg's curve is listed after the arm's, and its value at half a second is 2 * 0.5 = 1.
    EXPECT_NEAR(leg->transform().localPosition().y, 1.0f, 1e-5f) << "the rest of the pose was still written";
}

TEST_F(AnimatorTest, ScreenFadeDrivesImageAlphaAndSkipsObjectsWithoutAnImage) {
    ClipPtr fade = Clip(1.0f, false);
    fade->AddCurve("Arm", "Image.color.a", engine::AnimationCurve::Linear(0, 0, 1, 1));
    fade->AddCurve("", "Image.color.a", engine::AnimationCurve::Linear(0, 0, 1, 1));
    Animator* animator = Animated(Controller({Layer("Base Layer", {{"FadeIn", fade}})}));
    auto* image = arm->AddComponent<engine::Image>();
    // Three different colour channels, so a write to anything but alpha would show in the
    // comparison.
    image->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    animator->Advance(0.25f);
    EXPECT_EQ(image->color(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
    // Passing over a missing Image must not create one either.
    EXPECT_EQ(root->GetComponent<engine::Image>(), nullptr);
}

// The component is an index into the property's values: 0 to 2 for x, y and z, 0 to 3 for r, g, b
// and a, and 0 for a property with a single value. It is ignored when the path is expected to be
// unknown.
struct PropertyPathCase {
    const char* path;
    bool known;
    int component;
};

class PropertyPaths : public ::testing::TestWithParam<PropertyPathCase> {};

TEST_P(PropertyPaths, ResolveToARegisteredPropertyAndComponent) {
    const auto& c = GetParam();
    const auto address = AnimatedProperties::Find(c.path);
    ASSERT_EQ(address.has_value(), c.known) << c.path;
    if (address) {
        EXPECT_EQ(address->component, c.component) << c.path;
    }
}

// Dial.level is one registered name although it contains a dot, so a path cannot simply be cut at
// its last dot. The rejected paths cover a component that does not exist, a vector without a
// component, a component on a single value and an unregistered name.
INSTANTIATE_TEST_SUITE_P(
    Paths, PropertyPaths,
    ::testing::Values(PropertyPathCase{"localPosition.x", true, 0}, PropertyPathCase{"localEulerAngles.y", true, 1},
                      PropertyPathCase{"localScale.z", true, 2}, PropertyPathCase{"m_IsActive", true, 0},
                      PropertyPathCase{"Dial.level", true, 0}, PropertyPathCase{"Image.color.a", true, 3},
                      PropertyPathCase{"Text.color.r", true, 0},
                      PropertyPathCase{"RectTransform.anchoredPosition.y", true, 1},
                      PropertyPathCase{"localPosition.w", false, 0}, PropertyPathCase{"localPosition", false, 0},
                      PropertyPathCase{"m_IsActive.x", false, 0}, PropertyPathCase{"Nothing.x", false, 0}));

class AnimationAssetTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Load resolves names against this root, so it must point at the directory Write fills
        // before a test loads anything.
        engine::Assets::SetRoot(dataDir());
    }
    // Takes the same name that Load is given and adds the file ending itself; folders inside the
    // name, as in Anim/Door/Open, are created on the way.
    void Write(const std::string& path, const std::string& json) {
        const auto file = dataDir() / (path + ".asset.json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a load can read it.
        std::ofstream(file) << json;
    }
};

TEST_F(AnimationAssetTest, ControllerAndClipsLoadFromContentFiles) {
    // Both the keys and the events are written latest first, to show that loading sorts them.
    Write("Anim/Door/Open", R"({"type": "AnimationClip", "m_length": 0.5,
        "m_curves": [{"path": "Panel", "property": "localEulerAngles.y",
                      "curve": {"keys": [{"time": 0.5, "value": 90}, {"time": 0, "value": 0}]}}],
        "m_events": [{"time": 0.5, "functionName": "Opened"}, {"time": 0.1, "functionName": "Creak"}]})");
    // Names in the file become indices on loading: IdleDoorClose is the third state and so the
    // default index is 2, and the transition to IdleDoorOpen points at 1.
    Write("Anim/Door/Door", R"({"type": "AnimatorController", "m_layers": [{"m_name": "Base Layer",
        "m_defaultState": "IdleDoorClose", "m_states": [
          {"m_name": "DoorOpen", "m_clip": "Anim/Door/Open", "m_transitions": [{"m_destination": "IdleDoorOpen"}]},
          {"m_name": "IdleDoorOpen"}, {"m_name": "IdleDoorClose"}]}]})");

    const auto controller = engine::Assets::Load<engine::AnimatorController>("Anim/Door/Door");
    const auto& layer = controller->layers().at(0);
    EXPECT_EQ(layer.defaultStateIndex, 2);
    EXPECT_EQ(layer.m_states[0].m_transitions[0].destinationIndex, 1);
    const auto& clip = *layer.m_states[0].m_clip;
    EXPECT_FLOAT_EQ(clip.curves()[0].curve.Evaluate(0.25f), 45.0f) << "keys are put in time order";
    EXPECT_EQ(clip.events()[0].functionName, "Creak") << "events are put in time order";

    engine::LogCapture quiet(true);  // the clip's events have no receivers here
    Animator* animator = Create("Door")->AddComponent<Animator>();
    engine::GameObject* panel = Create("Panel", &animator->gameObject());
    animator->SetController(controller);
    animator->Play("DoorOpen");
    // Adds no time, so the next step of 0.25 lands exactly half-way through the half-second clip,
    // at 45 of 90 degrees.
    animator->Advance(0.0f);
    animator->Advance(0.25f);
    EXPECT_NEAR(panel->transform().localEulerAngles().y, 45.0f, 1e-3f);
    // 0.55 seconds in all, past the clip's end, where the transition, which has no condition,
    // leads on to IdleDoorOpen.
    animator->Advance(0.3f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("IdleDoorOpen"));
}

TEST_F(AnimationAssetTest, SceneAnimatorPlaysItsControllerFromTheFirstFrame) {
    Write("Anim/Bob", R"({"type": "AnimationClip", "m_length": 1, "m_loop": true,
        "m_curves": [{"path": "Body", "property": "localPosition.y",
                      "curve": {"keys": [{"time": 0, "value": 0, "tangentMode": "Linear"},
                                         {"time": 1, "value": 1, "tangentMode": "Linear"}]}}]})");
    // The layer names no default state, so its only state is the one that must start playing.
    Write("Anim/Prisoner", R"({"type": "AnimatorController", "m_layers": [{"m_states": [
        {"m_name": "Anim-Idle", "m_clip": "Anim/Bob", "m_speed": 0.5}]}]})");
    std::filesystem::create_directories(dataDir() / "Scenes");
    std::ofstream(dataDir() / "Scenes/Cell.scene.json") << R"({"objects": [
        {"id": 1, "name": "Prisoner", "components": [{"type": "Animator", "m_Controller": "Anim/Prisoner"}]},
        {"id": 2, "name": "Body", "parent": 1}]})";
    LoadScene("Cell");  // one frame
    auto* animator = engine::FindObjectOfType<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Anim-Idle"));
    Step(29);  // 30 frames: half a second at half speed is a quarter of the clip
    EXPECT_NEAR(animator->transform().Find("Body")->localPosition().y, 0.25f, 1e-3f);
}

TEST_F(AnimationAssetTest, StartUpAssetCheckRunsTheSameChecksAsALoad) {
    // The two files differ only in the last letter of the property, so the throw can be put down
    // to the path and not to the empty curve both share.
    Write("Anim/Good", R"({"type": "AnimationClip", "m_curves": [{"property": "localScale.y", "curve": {}}]})");
    Write("Anim/Bad", R"({"type": "AnimationClip", "m_curves": [{"property": "localScale.q", "curve": {}}]})");
    EXPECT_NO_THROW(engine::Assets::CheckConfigAsset("Anim/Good"));
    EXPECT_THROW(engine::Assets::CheckConfigAsset("Anim/Bad"), engine::AssetError);
}

// The type picks which asset class to load, and mentions is text the error must contain for its
// message to be of use.
struct BadAsset {
    const char* label;
    const char* type;
    const char* json;
    const char* mentions;
};

// WithParamInterface adds the parameter to an existing fixture; TestWithParam would bring in a
// second test base class.
class BrokenAnimationAssets : public AnimationAssetTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BrokenAnimationAssets, FailWithTheFileAndTheProblem) {
    const BadAsset& c = GetParam();
    Write("Anim/Bad", c.json);
    try {
        if (std::string(c.type) == "clip") engine::Assets::Load<engine::AnimationClip>("Anim/Bad");
        else engine::Assets::Load<engine::AnimatorController>("Anim/Bad");
        // Reached only when the load succeeds. An exception of another type is not caught below
        // and fails the test too.
        FAIL() << c.label << ": loaded";
    } catch (const engine::AssetError& error) {
        const std::string message = error.what();
        // The message must name the file as well as the problem, since a controller can pull in
        // clips from other files.
        EXPECT_NE(message.find("Bad.asset.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << c.label << ": " << message;
    }
}

// The misspelt m_lenght belongs to the case: an unknown field must be refused, or a typing slip in
// a content file would quietly leave the real length unset.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenAnimationAssets,
    ::testing::Values(
        BadAsset{"unknown property", "clip",
                 R"({"type": "AnimationClip", "m_curves": [{"property": "colour.q", "curve": {"keys": []}}]})",
                 "colour.q"},
        BadAsset{"transition to nowhere", "controller",
                 R"({"type": "AnimatorController", "m_layers": [{"m_states": [
                     {"m_name": "A", "m_transitions": [{"m_destination": "Z"}]}]}]})",
                 "\"Z\""},
        BadAsset{"duplicate state", "controller",
                 R"({"type": "AnimatorController", "m_layers": [{"m_states": [{"m_name": "A"}, {"m_name": "A"}]}]})",
                 "two states named \"A\""},
        BadAsset{
            "missing default", "controller",
            R"({"type": "AnimatorController", "m_layers": [{"m_defaultState": "B", "m_states": [{"m_name": "A"}]}]})",
            "\"B\""},
        BadAsset{"wrong type", "clip", R"({"type": "AnimatorController"})", "expected a \"AnimationClip\""},
        BadAsset{"unknown field", "clip", R"({"type": "AnimationClip", "m_lenght": 1})", "m_lenght"}));

}  // namespace
