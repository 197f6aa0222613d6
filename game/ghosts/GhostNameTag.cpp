/*
 * Gives a tag its name once, in Start, and from then on only places and turns it. The shuffle has
 * to come before the deal, or the first tags would take names in list order. Only the seed of the
 * first tag to start counts, since the shuffled flag is shared by the whole process.
 */
#include "game/ghosts/GhostNameTag.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/ghosts/RandomAINameManager.h"

ENGINE_REGISTER_COMPONENT(GhostNameTag, "GhostNameTag");

namespace {

// Names are shuffled once per process, then dealt one per tag, so tags never repeat a name
// until the list runs out.
void ShuffleNamesOnce(int seed) {
    static bool shuffled = false;
    if (shuffled) return;
    RandomAINameManager::ShuffleList(seed);
    shuffled = true;
}

}  // namespace

void GhostNameTag::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_target", m_target);
    f("m_offset", m_offset);
    f("m_shuffleSeed", m_shuffleSeed);
    f("m_restrictedNames", m_restrictedNames);
}

void GhostNameTag::Start() {
    ShuffleNamesOnce(m_shuffleSeed);
    if (auto* label = GetComponentInChildren<engine::Text>()) {
        label->SetText(m_restrictedNames ? RandomAINameManager::GetRandomNameRestricted()
                                         : RandomAINameManager::GetRandomName());
    }
    LateUpdate();
}

void GhostNameTag::LateUpdate() {
    // Without a target the tag stays where it last was, and without a main camera it keeps its
    // rotation.
    if (engine::GameObject* target = m_target.Get()) transform().SetPosition(target->transform().position() + m_offset);
    if (engine::Camera* camera = engine::Camera::main()) transform().SetRotation(camera->transform().rotation());
}
