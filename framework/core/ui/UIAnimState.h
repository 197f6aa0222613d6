#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Fields;
}

namespace PXCore::UI {

// A state a UIAnimator may play: the animator state's name and how the object's position follows it.
struct UIAnimState {
    static constexpr std::int32_t HASH_UNKNOWN = -1;

    std::string animationName;
    bool isPositionRelative = false;
    bool overrideFirstPosition = false;
    // The engine's hash of animationName, worked out on first use.
    std::int32_t animationNameHash = HASH_UNKNOWN;

    std::int32_t GetAnimNameHash();
    // After a rename the cached hash no longer matches the name.
    void Rename(std::string name);

    void Reflect(engine::Fields& f);
};

}  // namespace PXCore::UI
