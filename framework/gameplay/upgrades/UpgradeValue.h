#pragma once

#include <vector>

#include "engine/assets/Fields.h"

namespace PXGameplay {

// How an upgrade's effect grows with its level; the same rules as its cost, without truncation.
struct UpgradeValue {
    bool exponential = false;
    bool quadratic = false;
    float initialValue = 0.0f;
    float increaseValue = 0.0f;
    std::vector<float> manualEntry;

    void Reflect(engine::Fields& f) {
        f("exponential", exponential);
        f("quadratic", quadratic);
        f("initialValue", initialValue);
        f("increaseValue", increaseValue);
        f("manualEntry", manualEntry);
    }
};

}  // namespace PXGameplay
