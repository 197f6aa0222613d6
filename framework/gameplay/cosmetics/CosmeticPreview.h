#pragma once

#include <string>

#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class Fields;
class GameObject;
class Text;
}  // namespace engine

namespace PXGameplay {

// Shows the equipped cosmetic: a copy of its template under this object, and its name with the
// unlock count in an optional text. Follows every equip.
class CosmeticPreview : public engine::Behaviour {
public:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Reflect(engine::Fields& f) override;

    void HandleCosmeticEquipped(const std::string& clientID);
    void HandleCosmeticUnlocked(const std::string& clientID);

    engine::GameObject* shownLook() const { return m_shownLook.Get(); }

private:
    void ShowEquipped();

    engine::Ref<engine::Text> m_statusText;
    engine::Ref<engine::GameObject> m_shownLook;
};

}  // namespace PXGameplay
