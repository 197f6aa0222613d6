/*
 * Damages one file in a fresh copy of the shipped assets, runs the game headless over that copy
 * and expects it to stop with exit code 2 and one exact line of output. A Breakage does the
 * damage: it edits the parsed JSON in place, replaces the whole text or deletes the file. The
 * small lookup helpers return references into the parsed document, so a row can change one field
 * and leave the rest as shipped. Each row carries the broken file and the file the line must name,
 * because damage in one file can be found while another is checked.
 */
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "reliability/ReliabilitySupport.h"

using nlohmann::json;

namespace {

// Paths are relative to the assets folder. A row uses the same constant for the file it breaks and
// for the file it expects in the message.
constexpr const char* STAGE = "Scenes/Stages/Yard.scene.json";
constexpr const char* MAIN = "Scenes/Main.scene.json";
constexpr const char* LEVELS = "Stages/Levels.asset.json";
constexpr const char* GUARD = "Prefabs/Characters/Guard.prefab.json";
constexpr const char* GHOST_SAMPLE = "Scenes/Samples/Ghost.scene.json";
// A std::string and not a char pointer, so that the rows can append their own ending with +.
// ASSETS is filled in by InFolder once the scratch folder is known.
const std::string NAMED_BY_THE_STAGE_LOADER =
    "object 'StageLoader' (id 6): field 'm_multiOverrideList': ASSETS/Stages/Levels.asset.json: ";

using Breakage = std::function<void(const std::filesystem::path& file)>;

// The edit is captured by value because the breakage runs long after the row was built. The file
// has to be valid JSON to begin with, or parse throws before anything is edited. Writing it back
// sorts the keys of every object and changes the spacing but keeps list order, so expected
// messages must not depend on the shipped layout.
Breakage EditJson(std::function<void(json&)> edit) {
    return [edit](const std::filesystem::path& file) {
        json document = json::parse(reliability::ReadFile(file));
        edit(document);
        reliability::WriteFile(file, document.dump(1));
    };
}
// Skips the JSON library, so the text may be cut off or malformed, which an edit could not
// produce. Parser positions in the expected message then follow from the text itself: the
// SceneNotJson text is 23 characters long, so the parser meets the end of input at column 24.
Breakage Overwrite(std::string text) {
    return [text](const std::filesystem::path& file) { reliability::WriteFile(file, text); };
}
// Deleting a file that is not there raises no error, so a wrong path in a row shows up only later,
// when the program's output differs from the expected line.
Breakage Remove() {
    return [](const std::filesystem::path& file) { std::filesystem::remove(file); };
}

// Returns a reference into the document, so assigning through it changes what is written back.
// Adding to the "objects" list can move its elements, so a reference taken earlier must not be
// used after that.
json& ObjectWithId(json& scene, int id) {
    for (json& object : scene["objects"])
        if (object["id"] == id) return object;
    // Throwing makes the row fail with a clear reason when an id is renumbered in the shipped
    // content. Otherwise the edit would land nowhere and the row would run against sound assets.
    throw std::logic_error("the shipped content changed: no object " + std::to_string(id));
}
// Finds the first component of that type. The object must come from the document being edited and
// not from a copy, or the change is lost.
json& ComponentOf(json& object, const std::string& type) {
    for (json& component : object["components"])
        if (component["type"] == type) return component;
    throw std::logic_error("the shipped content changed: no " + type + " on " + object["name"].get<std::string>());
}
// In the shipped stage: object 1 is the root 'Yard' (SceneRoot first), object 2 the 'Floor'.
json& Floor(json& stage) { return ObjectWithId(stage, 2); }
// In the main scene: object 5 is the 'GameManager', object 6 the 'StageLoader'.
json& StageLoader(json& main) { return ComponentOf(ObjectWithId(main, 6), "SceneHandler"); }
// In the guard prefab, object 2 is the 'ViewCone'; in the ghost sample, object 2 the 'GhostManager'.
json& VisionCone(json& guard) { return ComponentOf(ObjectWithId(guard, 2), "FieldOfView"); }
json& GhostRecorder(json& sample) { return ComponentOf(ObjectWithId(sample, 2), "GhostManager"); }

// One damaged file and the complaint it must cause. The two file fields differ when the damage is
// noticed through a reference: deleting the level list breaks LEVELS, but the line names MAIN,
// whose stage loader points to it.
struct BrokenContent {
    const char* name;
    const char* brokenFile;
    Breakage breakIt;
    const char* reportedFile;  // the file the error line names
    std::string problem;       // the rest of the line; ASSETS stands for the copied assets folder
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenContent. Failures then show the row's name and not a dump of its bytes.
void PrintTo(const BrokenContent& row, std::ostream* out) { *out << row.name; }

// Replaces only the first ASSETS, 6 characters long, so a problem may hold the marker once. With
// assets in /tmp/x/assets, "ASSETS/Materials/Nope.asset.json" becomes
// "/tmp/x/assets/Materials/Nope.asset.json"; a text without the marker comes back unchanged.
std::string InFolder(std::string problem, const std::filesystem::path& assets) {
    if (const auto at = problem.find("ASSETS"); at != std::string::npos) problem.replace(at, 6, assets.string());
    return problem;
}

class BadContentTest : public ::testing::TestWithParam<BrokenContent> {};

TEST_P(BadContentTest, StopsWithOneLineNamingTheFileBeforeTheGameStarts) {
    reliability::ScratchDir scratch("bad-content");
    const auto assets = scratch.path() / "assets";
    // Every row copies the whole folder again, so damage from one row cannot reach another or the
    // shipped files.
    std::filesystem::copy(CELLBREAK_TEST_ASSETS, assets, std::filesystem::copy_options::recursive);
    GetParam().breakIt(assets / GetParam().brokenFile);

    // The test itself never creates this folder. If it exists after the run, the program made it,
    // which is how the last check tells that start-up went further than the content check.
    const auto dataDir = scratch.path() / "data";
    const reliability::ProgramRun run =
        reliability::RunCellbreak("--headless --assets " + assets.string() + " --data-dir " + dataDir.string());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // Compares the whole output and does not search in it, so a second complaint, a log line or a
    // missing line end fails the row as well.
    EXPECT_EQ(run.output, "cellbreak: " + (assets / GetParam().reportedFile).string() + ": " +
                              InFolder(GetParam().problem, assets) + "\n");
    EXPECT_FALSE(std::filesystem::exists(dataDir)) << "no log or store was opened: the game never started";
}

// The number rows sit at or near the edge of what is allowed: layer 40 against 0..31, and buffers
// of 0 and 100000 just outside 1..99999. A mesh resolution of 0.004 keeps angle times resolution
// under 1 for view angles below 250. The last argument turns row names into test names, so they
// must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Content, BadContentTest,
    ::testing::Values(
        BrokenContent{"UnknownComponent", STAGE, EditJson([](json& s) {
                          Floor(s)["components"].push_back({{"type", "Teleporter"}});
                      }),
                      STAGE, R"(object 'Floor' (id 2): field 'type': unknown component type "Teleporter")"},
        BrokenContent{"ComponentWithoutType", STAGE, EditJson([](json& s) {
                          // With no type to quote, the message can only blame the 'components'
                          // list, unlike the row above, where the unknown name is repeated.
                          Floor(s)["components"].push_back({{"m_speed", 1}});
                      }),
                      STAGE, R"(object 'Floor' (id 2): field 'components': every component needs a "type" name)"},
        BrokenContent{"UnknownField", STAGE,
                      EditJson([](json& s) { ComponentOf(Floor(s), "BoxCollider")["m_isTriger"] = true; }), STAGE,
                      "object 'Floor' (id 2): field 'm_isTriger': unknown field of BoxCollider"},
        BrokenContent{"FieldOfTheWrongKind", STAGE,
                      EditJson([](json& s) { ComponentOf(ObjectWithId(s, 1), "SceneRoot")["m_endPosition"] = "far"; }),
                      STAGE,
                      "object 'Yard' (id 1): field 'm_endPosition': expected a list of 3 numbers, found a string"},
        BrokenContent{"UnknownObjectSetting", STAGE, EditJson([](json& s) { Floor(s)["colour"] = "grey"; }), STAGE,
                      "object 'Floor' (id 2): field 'colour': unknown object setting"},
        BrokenContent{
            "DanglingReference", MAIN, EditJson([](json& s) {
                // 999 must stay an id that no object in the main scene has.
                ComponentOf(ObjectWithId(s, 5), "GameManager")["m_canvas"] = {{"component", 999}, {"type", "Canvas"}};
            }),
            MAIN, "object 'GameManager' (id 5): field 'm_canvas': reference to missing object 999"},
        BrokenContent{
            "ReferenceToAComponentTheObjectLacks", MAIN, EditJson([](json& s) {
                // Object 6 does exist but carries no Canvas, so the lookup gets past the
                // missing-object check and fails on the component.
                ComponentOf(ObjectWithId(s, 5), "GameManager")["m_canvas"] = {{"component", 6}, {"type", "Canvas"}};
            }),
            MAIN,
            R"(object 'GameManager' (id 5): field 'm_canvas': object 'StageLoader' has no component of the referenced type "Canvas")"},
        BrokenContent{"UnknownEnumValue", MAIN, EditJson([](json& s) { StageLoader(s)["m_loader"] = "RANDOM"; }), MAIN,
                      R"(object 'StageLoader' (id 6): field 'm_loader': unknown value "RANDOM")"},
        BrokenContent{"DuplicateObjectId", STAGE, EditJson([](json& s) {
                          // The doubled braces build one object with two keys. Id 2 already
                          // belongs to the Floor, and the newcomer at the end of the list is the
                          // one reported.
                          s["objects"].push_back({{"id", 2}, {"name", "Twin"}});
                      }),
                      STAGE, "object 'Twin' (id 2): field 'id': duplicate object id 2"},
        BrokenContent{"ObjectItsOwnAncestor", STAGE, EditJson([](json& s) { ObjectWithId(s, 1)["parent"] = 2; }), STAGE,
                      "object 'Floor' (id 2): field 'parent': an object cannot be its own ancestor"},
        BrokenContent{"LayerOutOfRange", STAGE, EditJson([](json& s) { Floor(s)["layer"] = 40; }), STAGE,
                      "object 'Floor' (id 2): field 'layer': layer must be within 0..31"},
        BrokenContent{"NoSuchPrefab", STAGE, EditJson([](json& s) {
                          // Id 99 has to be unused in the stage, or the row would run into the
                          // duplicate id as well.
                          s["objects"].push_back({{"id", 99}, {"name", "Ghost"}, {"prefab", "Prefabs/Level/Nope"}});
                      }),
                      STAGE, R"(object 'Ghost' (id 99): field 'prefab': no such prefab "Prefabs/Level/Nope")"},
        BrokenContent{"PrefabWithTwoRoots", "Prefabs/Level/Key.prefab.json", EditJson([](json& p) {
                          // An object without a parent is a root, so this adds a second one beside
                          // the prefab's own.
                          p["objects"].push_back({{"id", 99}, {"name", "Stray"}});
                      }),
                      "Prefabs/Level/Key.prefab.json", "a prefab needs exactly one root object, found 2"},
        BrokenContent{"SceneNotJson", STAGE, Overwrite(R"({"objects": [ {"id": 1,)"), STAGE,
                      "not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 24: syntax error "
                      "while parsing object key - unexpected end of input; expected string literal"},
        BrokenContent{"SceneWithoutObjects", STAGE, Overwrite(R"({"things": []})"), STAGE,
                      R"(expected {"objects": [...]})"},
        // The main scene's stage loader names the level list, and the check reads the main scene
        // before the list's own file: the line names both.
        BrokenContent{"ConfigAssetWithoutType", LEVELS, EditJson([](json& a) { a.erase("type"); }), MAIN,
                      NAMED_BY_THE_STAGE_LOADER + R"(missing "type")"},
        BrokenContent{"ConfigAssetOfAnotherType", LEVELS, EditJson([](json& a) { a["type"] = "LevelBook"; }), MAIN,
                      NAMED_BY_THE_STAGE_LOADER + R"(is a "LevelBook", expected a "MultiSceneListData")"},
        BrokenContent{"ConfigAssetUnknownField", LEVELS, EditJson([](json& a) { a["level"] = json::array(); }), MAIN,
                      NAMED_BY_THE_STAGE_LOADER + R"(unknown field "level")"},
        BrokenContent{"MissingConfigAsset", LEVELS, Remove(), MAIN, NAMED_BY_THE_STAGE_LOADER + "cannot open the file"},
        BrokenContent{"ConfigAssetOfUnknownType", "Stages/Spare.asset.json", Overwrite(R"({"type": "LevelBook"})"),
                      "Stages/Spare.asset.json", R"(unknown asset type "LevelBook")"},
        BrokenContent{
            "MissingMaterial", STAGE,
            EditJson([](json& s) { ComponentOf(Floor(s), "MeshRenderer")["m_Materials"] = {"Materials/Nope"}; }), STAGE,
            "object 'Floor' (id 2): field 'm_Materials': ASSETS/Materials/Nope.asset.json: cannot open the file"},
        BrokenContent{"UnknownMesh", STAGE, EditJson([](json& s) {
                          ComponentOf(Floor(s), "MeshFilter")["m_Mesh"] = "Primitives/Dodecahedron";
                      }),
                      STAGE,
                      "object 'Floor' (id 2): field 'm_Mesh': mesh \"Primitives/Dodecahedron\": not a built-in mesh "
                      "(Primitives/Cube, Sphere, Capsule, Cylinder, Plane or Quad)"},
        BrokenContent{"UnknownSceneInAStageList", LEVELS, EditJson([](json& a) {
                          // Levels count from 0, so index 1 here is the "level 1" of the message.
                          a["levels"][1]["scenes"].push_back({{"m_name", "Stages/Nowhere"}});
                      }),
                      LEVELS, R"(field 'levels': level 1: no scene named "Stages/Nowhere")"},
        BrokenContent{"UnknownStartSceneOfTheStageLoader", MAIN, EditJson([](json& s) {
                          StageLoader(s)["m_startScene"] = {{"m_name", "Stages/Nope"}};
                      }),
                      MAIN, R"(object 'StageLoader': field 'm_startScene': no scene named "Stages/Nope")"},
        BrokenContent{"StageSceneWithoutRoot", STAGE, EditJson([](json& s) {
                          // Must be a reference: with a plain auto the erase would change a copy
                          // and the stage would stay sound.
                          auto& components = ObjectWithId(s, 1)["components"];
                          // Relies on the SceneRoot being first in the list. The stage still loads
                          // as a scene by itself, so the fault is reported against the level list
                          // that uses it as a stage.
                          components.erase(components.begin());  // the SceneRoot
                      }),
                      LEVELS, R"(field 'levels': level 1: scene "Stages/Yard" has no SceneRoot on a root object)"},
        // Ranges the editor keeps a content author within.
        BrokenContent{"NoLoopedLevels", MAIN, EditJson([](json& s) { StageLoader(s)["m_loopedLevelbuffer"] = 0; }),
                      MAIN,
                      "object 'StageLoader': field 'm_loopedLevelbuffer': looped-level buffer 0 is outside 1..99999"},
        BrokenContent{"TooManyLoopedLevels", MAIN,
                      EditJson([](json& s) { StageLoader(s)["m_loopedLevelbuffer"] = 100000; }), MAIN,
                      "object 'StageLoader': field 'm_loopedLevelbuffer': looped-level buffer 100000 is outside "
                      "1..99999"},
        BrokenContent{"EmptyLevelList", LEVELS, EditJson([](json& a) { a["levels"] = json::array(); }), MAIN,
                      "object 'StageLoader': field 'm_multiOverrideList': the level list has no levels"},
        BrokenContent{
            "VisionConeWithoutRays", GUARD, EditJson([](json& p) { VisionCone(p)["m_meshResolution"] = 0.004; }), GUARD,
            "object 'ViewCone': field 'm_meshResolution': view angle x mesh resolution must give at least 1 ray"},
        BrokenContent{"VisionConeWithoutAngle", GUARD, EditJson([](json& p) { VisionCone(p)["m_viewAngle"] = -90; }),
                      GUARD, "object 'ViewCone': field 'm_viewAngle': the view angle must be positive"},
        BrokenContent{"GhostRecorderWithoutRate", GHOST_SAMPLE,
                      EditJson([](json& s) { GhostRecorder(s)["m_frameRate"] = 0; }), GHOST_SAMPLE,
                      "object 'GhostManager': field 'm_frameRate': the sample rate must be above 0 and at most 1000 "
                      "per second"},
        BrokenContent{"GhostRecorderWithAbsurdRate", GHOST_SAMPLE,
                      EditJson([](json& s) { GhostRecorder(s)["m_frameRate"] = 1e30; }), GHOST_SAMPLE,
                      "object 'GhostManager': field 'm_frameRate': the sample rate must be above 0 and at most 1000 "
                      "per second"}),
    [](const ::testing::TestParamInfo<BrokenContent>& info) { return std::string(info.param.name); });

}  // namespace
