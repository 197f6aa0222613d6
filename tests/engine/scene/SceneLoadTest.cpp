/*
 * Writes small JSON scenes, prefabs and assets into a data directory and checks what loading makes
 * of them. SetUp points Assets at that directory; LoadScene then only requests a load, and the
 * following Step carries it out, so results and asset errors are looked for around Step. The
 * Sentry component supplies fields of several kinds for the files to fill. The last part feeds
 * faulty scenes through one parameterised test, which expects a one-line AssetError and no live
 * objects afterwards.
 */
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"
#include "engine/render/Material.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "support/HeadlessFixture.h"

using engine::GameObject;
using engine::SceneManager;
using testing_support::HeadlessTest;

namespace {

enum class Mood { CALM, ANGRY };

}  // namespace

// Ties the text used in files to the enum: "ANGRY" loads as Mood::ANGRY, while an unlisted text
// such as "SAD" or a number without a value such as 7 is an error.
ENGINE_ENUM_NAMES(Mood, {"CALM", Mood::CALM}, {"ANGRY", Mood::ANGRY});

namespace {

// Target for loaded data, with an enum, a number, a list, a colour and three references. The
// defaults differ from what the Yard scene sets, so a field the loader passed over would show.
class Sentry : public engine::Behaviour {
public:
    Mood m_mood = Mood::CALM;
    float m_speed = 1.0f;
    std::vector<int> m_steps;
    engine::Ref<GameObject> m_target;
    engine::Ref<Sentry> m_buddy;
    // Set by a prefab path in the scene, so it refers to the template itself and not to an object
    // in the scene.
    engine::Ref<GameObject> m_template;
    engine::Color m_tint = engine::Color::white();
    // Stays -1 until Awake runs. It is not reflected, so it records a frame and is no field that a
    // file could set.
    int awakeFrame = -1;
    void Awake() override { awakeFrame = engine::Time::frameCount(); }
    // The names given here are the ones a file has to use. A key that matches none of them, such
    // as "m_sped", is rejected with an error and not skipped.
    void Reflect(engine::Fields& f) override {
        f("m_mood", m_mood);
        f("m_speed", m_speed);
        f("m_steps", m_steps);
        f("m_target", m_target);
        f("m_buddy", m_buddy);
        f("m_template", m_template);
        f("m_tint", m_tint);
    }
};
// Makes "type": "Sentry" in a file create this component; an unregistered name such as "Nope" is
// an error.
ENGINE_REGISTER_COMPONENT(Sentry, "Sentry");

class SceneLoadTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        root = dataDir() / "assets";
        std::filesystem::create_directories(root / "Scenes");
        std::filesystem::create_directories(root / "Prefabs");
        engine::Assets::SetRoot(root);
        // The prefab root targets its own child by the id 2. Ids count within one file, so this 2
        // is Lamp even though object 2 of the Yard scene is South.
        Write("Prefabs/Post.prefab.json", R"({"objects": [
            {"id": 1, "name": "Post", "tag": "Guard", "components": [{"type": "Sentry", "m_speed": 2.0, "m_target": {"object": 2}}]},
            {"id": 2, "name": "Lamp", "parent": 1, "position": [0, 3, 0]}]})");
        // North refers to a component of object 2, which is listed after it, so references have to
        // work forwards too. South is a copy of the prefab: its component entry changes m_speed
        // from 2.0 to 4.0 and leaves m_target alone, and the override finds Lamp by its path below
        // the copy's root.
        Write("Scenes/Yard.scene.json", R"({"objects": [
            {"id": 1, "name": "North", "position": [0, 0, 5], "rotation": [0, 90, 0],
             "components": [{"type": "Sentry", "m_mood": "ANGRY", "m_steps": [1, 2, 3], "m_buddy": {"component": 2, "type": "Sentry"},
                             "m_template": "Prefabs/Post"}]},
            {"id": 2, "prefab": "Prefabs/Post", "name": "South", "position": [0, 0, -5],
             "components": [{"type": "Sentry", "m_speed": 4.0}], "overrides": [{"path": "Lamp", "active": false}]}]})");
        Write("Scenes/Other.scene.json", R"({"objects": [{"id": 1, "name": "Other"}]})");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load reads it. An existing file is replaced, but a missing directory is not created, hence
    // the directories made in SetUp.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
    std::filesystem::path root;
};

TEST_F(SceneLoadTest, ALoadTakesEffectOnTheNextFrameWithFieldsEnumsReferencesAndPrefabOverrides) {
    SceneManager::LoadScene("Yard");
    // The request alone creates nothing; the objects appear in the next Step.
    EXPECT_EQ(engine::FindObjectOfType<Sentry>(), nullptr);
    Step();
    auto sentries = engine::FindObjectsOfType<Sentry>();
    ASSERT_EQ(sentries.size(), 2u);
    // Results come in the order the objects are listed in the file, so North is first.
    Sentry* north = sentries[0];
    Sentry* south = sentries[1];
    EXPECT_EQ(north->name(), "North");
    // Awake ran in frame 1, the same Step that carried out the load.
    EXPECT_EQ(north->awakeFrame, 1);
    EXPECT_EQ(north->m_mood, Mood::ANGRY);
    EXPECT_EQ(north->m_steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(north->m_buddy.Get(), south);
    ASSERT_TRUE(north->m_template);
    EXPECT_TRUE(north->m_template->isTemplate());
    // The reference and Resources::Load give the same template, not two copies of it.
    EXPECT_EQ(north->m_template.Get(), engine::Resources::Load("Prefabs/Post"));
    // A turn of 90 degrees about y takes forward from (0, 0, 1) to (1, 0, 0). The distance is
    // compared with a tolerance because the rotation is computed in floats.
    EXPECT_NEAR((north->transform().forward() - engine::Vector3(1, 0, 0)).magnitude(), 0.0f, 1e-5f);

    EXPECT_EQ(south->name(), "South");
    // The tag comes from the prefab, as the scene entry sets none; name, position and speed are
    // its own.
    EXPECT_EQ(south->tag(), "Guard");
    EXPECT_FLOAT_EQ(south->m_speed, 4.0f);
    ASSERT_TRUE(south->m_target);
    EXPECT_EQ(south->m_target->name(), "Lamp");
    EXPECT_EQ(&south->m_target->transform().parent()->gameObject(), &south->gameObject()) << "remapped into the copy";
    EXPECT_FALSE(south->m_target->activeSelf());
    EXPECT_EQ(south->transform().position(), engine::Vector3(0, 0, -5));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Yard");
    EXPECT_EQ(south->gameObject().scene(), SceneManager::GetActiveScene());
}

TEST_F(SceneLoadTest, AdditiveLoadsInRequestOrderAndAsynchronousUnload) {
    SceneManager::LoadScene("Yard");
    Step();
    SceneManager::LoadScene("Other", engine::LoadSceneMode::Additive);
    SceneManager::LoadScene("Other", engine::LoadSceneMode::Additive);
    Step();
    // Loading the same scene twice adds two separate scenes, so with Yard there are three.
    // Additive loads leave the active scene as it was.
    EXPECT_EQ(SceneManager::sceneCount(), 3u);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Yard");
    auto op = SceneManager::UnloadSceneAsync("Yard");
    ASSERT_NE(op, nullptr);
    // The operation is handed out before the work is done and reports completion after the next
    // Step.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine::FindObjectsOfType<Sentry>().size(), 2u) << "objects stay until the frame ends";
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(engine::FindObjectsOfType<Sentry>().empty());
    EXPECT_EQ(SceneManager::sceneCount(), 2u);
}

TEST_F(SceneLoadTest, SingleLoadReplacesScenesButNotObjectsThatSurviveLoads) {
    SceneManager::LoadScene("Yard");
    Step();
    GameObject* keeper = Create("keeper");
    SceneManager::DontDestroyOnLoad(*keeper);
    // Tracks the object across the load; a raw pointer could not tell whether the object is still
    // there.
    engine::Ref<GameObject> kept(keeper);
    SceneManager::LoadScene("Other");
    Step();
    EXPECT_TRUE(kept);
    EXPECT_TRUE(engine::FindObjectsOfType<Sentry>().empty());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Other");
}

TEST_F(SceneLoadTest, AnUnknownSceneIsLoggedAndIgnored) {
    engine::LogCapture capture(true);
    SceneManager::LoadScene("Nowhere", engine::LoadSceneMode::Additive);
    Step();
    // An unknown name ends in a logged error and Step returns normally, unlike a scene file with
    // faulty content, which makes Step throw.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Nowhere"));
}

TEST_F(SceneLoadTest, NestingFarBeyondAnyContentFailsAsOneLineInsteadOfExhaustingTheStack) {
    // 200000 nested lists stand far above the limit of 256, and the brackets are balanced, so
    // depth is the only thing wrong with them.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // A config asset is copied whole while it loads, a scene field is walked.
    Write("Deep.asset.json", R"({"type": "Material", "m_color": )" + deep + "}");
    Write("Scenes/Deep.scene.json",
          R"({"objects": [{"id": 1, "components": [{"type": "Sentry", "m_steps": )" + deep + "}]}]}");
    // Runs one load and expects an AssetError that names the file and the limit. A missing error
    // is recorded without ending the test, so the second file is still tried.
    const auto expectNestingError = [](const std::function<void()>& load, const std::string& file) {
        try {
            load();
            ADD_FAILURE() << "expected an asset error for " << file;
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(file + ": nested deeper than 256 levels"), std::string::npos)
                << e.what();
        }
    };
    expectNestingError([] { engine::Assets::CheckConfigAsset("Deep"); }, "Deep.asset.json");
    expectNestingError(
        [this] {
            SceneManager::LoadScene("Deep");
            // The scene is read during Step, so the error surfaces here and not from LoadScene.
            Step();
        },
        "Deep.scene.json");
    EXPECT_EQ(engine::World::Get().liveObjectCount(), 0u);
}

TEST_F(SceneLoadTest, AMaterialNamesItsTextureAndABadTextureFailsAsOneLine) {
    Write("Tiled.asset.json", R"({"type": "Material", "m_texture": "FloorTiles", "m_textureScale": 2})");
    const auto tiled = engine::Assets::Load<engine::Material>("Tiled");
    EXPECT_EQ(tiled->texture(), engine::ProceduralTexture::FloorTiles);
    EXPECT_FLOAT_EQ(tiled->textureScale(), 2.0f);
    // Each pair is an asset text and a part of the message expected for it: first a texture name
    // that does not exist, then a scale of 0, where 2 was accepted above.
    const std::pair<const char*, const char*> broken[] = {
        {R"({"type": "Material", "m_texture": "Marble"})", "unknown value \"Marble\""},
        {R"({"type": "Material", "m_texture": "FloorTiles", "m_textureScale": 0})", "field 'm_textureScale'"},
    };
    for (const auto& [text, expected] : broken) {
        Write("Bad.asset.json", text);
        // Both texts are written under the same name, so the cache is emptied before each check to
        // keep an earlier load from standing in for the new file.
        engine::Assets::ClearCache();
        try {
            engine::Assets::CheckConfigAsset("Bad");
            ADD_FAILURE() << "expected an asset error for " << text;
        } catch (const engine::AssetError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Bad.asset.json"), std::string::npos) << message;
            EXPECT_NE(message.find(expected), std::string::npos) << message;
        }
    }
}

struct BrokenCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* label;
    const char* scene;
    const char* expected;  // part of the one-line error
};

// Builds on the scene fixture, so each case starts with the same directory, prefab and Sentry
// type.
class BrokenSceneTest : public SceneLoadTest, public ::testing::WithParamInterface<BrokenCase> {};

// Loads one faulty scene and checks the error's file name, its expected part and that it holds no
// line break.
TEST_P(BrokenSceneTest, FailsWithOneLineNamingFileObjectAndFieldAndLeavesNothingBehind) {
    Write("Scenes/Broken.scene.json", GetParam().scene);
    SceneManager::LoadScene("Broken");
    try {
        Step();
        // Reached only if Step did not throw. FAIL returns from the test at once, so the object
        // count below is then not checked.
        FAIL() << "expected an asset error";
    } catch (const engine::AssetError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Broken.scene.json"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // Objects made before the fault was met have to be gone again. In "failsAfterParenting", A and
    // its child B already exist when B's m_speed is refused.
    EXPECT_EQ(engine::World::Get().liveObjectCount(), 0u);
}

// Apart from its one fault each scene is kept minimal, so the message can be tied to a single
// cause. The expected text is matched as a part, which lets some cases check the object's name and
// id and others just the field. In "numberBeyondDouble" the syntax is fine, but 1e999 exceeds the
// largest double, about 1.8e308, and is reported as invalid JSON.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"badJson", R"({"objects": [)", "not valid JSON"},
        BrokenCase{"numberBeyondDouble", R"({"objects": [{"id": 1, "name": "A", "position": [1e999, 0, 0]}]})",
                   "not valid JSON"},
        BrokenCase{"noObjects", R"({"things": []})", "expected {\"objects\""},
        BrokenCase{"unknownType", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Nope"}]}]})",
                   "object 'A' (id 1): field 'type': unknown component type \"Nope\""},
        BrokenCase{"unknownField",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Sentry", "m_sped": 1}]}]})",
                   "field 'm_sped': unknown field of Sentry"},
        BrokenCase{"wrongKind",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Sentry", "m_speed": "fast"}]}]})",
                   "field 'm_speed': expected a number, found a string"},
        BrokenCase{"badEnum",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Sentry", "m_mood": "SAD"}]}]})",
                   "field 'm_mood': unknown value \"SAD\""},
        BrokenCase{"enumNumberOfNoValue",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Sentry", "m_mood": 7}]}]})",
                   "field 'm_mood': no value numbered 7"},
        BrokenCase{
            "dangling",
            R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Sentry", "m_target": {"object": 9}}]}]})",
            "field 'm_target': reference to missing object 9"},
        BrokenCase{"badParent", R"({"objects": [{"id": 1, "name": "A", "parent": 4}]})",
                   "field 'parent': reference to missing object 4"},
        // Fails once the child already hangs under its parent, which is listed first.
        BrokenCase{
            "failsAfterParenting",
            R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B", "parent": 1, "components": [{"type": "Sentry", "m_speed": "fast"}]}]})",
            "object 'B' (id 2): field 'm_speed': expected a number"},
        BrokenCase{"badVector", R"({"objects": [{"id": 1, "name": "A", "position": [1, 2]}]})",
                   "field 'position': expected a list of 3"},
        BrokenCase{"missingPrefab", R"({"objects": [{"id": 1, "name": "A", "prefab": "Prefabs/None"}]})",
                   "no such prefab"},
        BrokenCase{"duplicateId", R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})",
                   "duplicate object id 1"},
        BrokenCase{"badColour",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Sentry", "m_tint": "#12"}]}]})",
                   "field 'm_tint': not a colour: \"#12\""},
        // Control characters quoted from the file are escaped, so the message stays one line.
        BrokenCase{"controlCharactersInName",
                   R"({"objects": [{"id": 1, "name": "Line\nBreak\u007f", "components": [{"type": "Nope"}]}]})",
                   R"(object 'Line\nBreak\x7F' (id 1): field 'type')"},
        BrokenCase{"unknownSetting", R"({"objects": [{"id": 1, "name": "A", "colour": 3}]})",
                   "field 'colour': unknown object setting"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.label; });

}  // namespace
