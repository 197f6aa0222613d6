#pragma once

#include <cstdint>

#include "engine/assets/Fields.h"

namespace PXGameplay {

// With `isCapped` alone the upgrade stops at `maxLevel`; with `cappedInternal` as well its level
// keeps rising but its effect stops growing there.
struct UpgradeLevelCap {
    bool isCapped = false;
    bool cappedInternal = false;
    std::int32_t maxLevel = 0;

    bool IsInternal() const { return isCapped && cappedInternal; }

    void Reflect(engine::Fields& f) {
        f("isCapped", isCapped);
        f("cappedInternal", cappedInternal);
        f("maxLevel", maxLevel);
    }
};

}  // namespace PXGameplay
