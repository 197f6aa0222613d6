#pragma once

#include <string>
#include <vector>

#include "framework/gameplay/cosmetics/CosmeticManager.h"
#include "support/HeadlessFixture.h"

namespace cosmetics_test {

inline const std::string ORANGE = "prisoner_orange";
inline const std::string STRIPES = "prisoner_stripes";
inline const std::string GOLD = "prisoner_gold";

// Booted services (with a canvas for pop-ups) and, on request, a cosmetic manager whose order is
// the three shipped cosmetics with the orange one as everybody's default.
class CosmeticsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void Boot();
    // Made and run through its first frame.
    PXGameplay::CosmeticManager* MakeManager(const std::string& subKey = "skins");
    // The preferences file as it is on disk now; empty before the first save.
    std::string PrefsText() const;
    // A value written to the store but not to disk, so that the next save changes the file.
    static void MarkStoreDirty(int value);
};

// Every id the unlock manager announced, by notification.
struct Announced {
    std::vector<std::string> equipped;
    std::vector<std::string> unlocked;
    std::vector<std::string> skipped;

    void OnEquipped(const std::string& id) { equipped.push_back(id); }
    void OnUnlocked(const std::string& id) { unlocked.push_back(id); }
    void OnSkipped(const std::string& id) { skipped.push_back(id); }

    void Listen();
    void Stop();
};

}  // namespace cosmetics_test
