#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Fields;
}

namespace PXGameplay {

// One look the player can unlock, skip and equip; a config asset of type "CosmeticData".
struct CosmeticData {
    std::string clientID;
    // Shown as the item's name, unchanged.
    std::string localKey;
    // The template the look is made from; empty when the item has none.
    engine::Ref<engine::GameObject> gameObject;
    // Sprite path of the item's picture; empty when it has none.
    std::string displayImage;

    void Reflect(engine::Fields& f);
};

}  // namespace PXGameplay
