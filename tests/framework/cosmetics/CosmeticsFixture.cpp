/*
 * Prepares the shared ground for the cosmetics tests: empty services, a preferences store per
 * test, and live objects made from inline JSON. SetUp only opens the store; a test then calls Boot
 * for the services and MakeManager for a manager that has been through its first frame. Services,
 * pop-up count and unlock notifications are process-wide, so teardown and Announced::Stop have to
 * undo what a test has put there.
 */
#include "framework/cosmetics/CosmeticsFixture.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/services/Vavivaza.h"
#include "framework/core/ui/PopUpBase.h"

namespace cosmetics_test {

namespace {

// The document holds exactly one object, so the first root is the one wanted. The name is needed
// for the label passed to the reader, and an object without it makes the string conversion throw.
engine::GameObject* Live(const nlohmann::json& object) {
    const nlohmann::json document = {{"objects", {object}}};
    const auto roots = engine::SceneReader::ReadObjects(document, "inline " + object["name"].get<std::string>());
    return engine::Instantiate(*roots.front());
}

}  // namespace

void CosmeticsTest::SetUp() {
    HeadlessTest::SetUp();
    PXCore::Vavivaza::Instance().Reset();
    engine::PlayerPrefs::Open(dataDir());
}

void CosmeticsTest::TearDown() {
    // Closing what is open keeps the process-wide pop-up count right for a later test.
    for (auto* open : engine::FindObjectsOfType<PXCore::UI::PopUpBase>(true))
        engine::DestroyImmediate(&open->gameObject());
    // The store stays open until the base teardown has returned, so whatever runs during it can
    // still reach the preferences.
    HeadlessTest::TearDown();
    engine::PlayerPrefs::Close();
    PXCore::Vavivaza::Instance().Reset();
}

void CosmeticsTest::Boot() {
    // The id is local to this document: m_saveDataInterface uses it to point back at the same
    // object, and MakeManager can use 1 again in its own document.
    Live({{"id", 1},
          {"name", "Bootstrap"},
          {"components",
           {{{"type", "ProjectSaveDataInterface"}},
            {{"type", "Bootstrap"},
             {"m_saveDataInterface", {{"object", 1}}},
             {"m_coreUIConfig", "Cosmetics/SampleCoreUI"},
             {"m_audioInterface", "Audio/AudioConfig"}}}}});
}

PXGameplay::CosmeticManager* CosmeticsTest::MakeManager(const std::string& subKey) {
    engine::GameObject* holder = Live({{"id", 1},
                                       {"name", "Cosmetics"},
                                       {"components",
                                        {{{"type", "CosmeticManager"},
                                          {"m_subKey", subKey},
                                          {"m_cosmetics", {"Cosmetics/Orange", "Cosmetics/Stripes", "Cosmetics/Gold"}},
                                          {"m_defaultCosmetic", "Cosmetics/Orange"}}}}});
    // The manager sets up its default during its first frame, so callers would find nothing
    // unlocked without this step.
    Step();
    return holder->GetComponent<PXGameplay::CosmeticManager>();
}

std::string CosmeticsTest::PrefsText() const {
    // If the file does not exist the stream has nothing to copy, and the result is an empty string
    // rather than an error.
    std::ifstream in(dataDir() / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void CosmeticsTest::MarkStoreDirty(int value) { PXCore::Pallix::SetInt("best_score", value, "marker"); }

void Announced::Listen() {
    using PXGameplay::UnlockManager;
    // The notifications are static and the delegates hold this object's address, so Stop must be
    // called before the object goes away.
    UnlockManager::CosmeticEquipped.Subscribe(UnlockManager::StringDelegate::Bind(this, &Announced::OnEquipped));
    UnlockManager::CosmeticUnlocked.Subscribe(UnlockManager::StringDelegate::Bind(this, &Announced::OnUnlocked));
    UnlockManager::CosmeticSkipped.Subscribe(UnlockManager::StringDelegate::Bind(this, &Announced::OnSkipped));
}

void Announced::Stop() {
    using PXGameplay::UnlockManager;
    // Newly bound delegates are passed here, so removal depends on two delegates being equal when
    // object and method match.
    UnlockManager::CosmeticEquipped.Unsubscribe(UnlockManager::StringDelegate::Bind(this, &Announced::OnEquipped));
    UnlockManager::CosmeticUnlocked.Unsubscribe(UnlockManager::StringDelegate::Bind(this, &Announced::OnUnlocked));
    UnlockManager::CosmeticSkipped.Unsubscribe(UnlockManager::StringDelegate::Bind(this, &Announced::OnSkipped));
}

}  // namespace cosmetics_test
