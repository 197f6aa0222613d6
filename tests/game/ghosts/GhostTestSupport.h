#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/HeadlessFixture.h"

namespace ghost_testing {

// A headless engine whose streaming-assets root is a fresh folder of the test's data directory.
class GhostTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path ghostFolder() const { return m_streamingAssets / "GhostData"; }
    // Writes bytes as <ghost folder>/<relative>.
    void WriteGhostFile(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> ReadGhostFile(const std::string& relative) const;

private:
    std::filesystem::path m_streamingAssets;
};

}  // namespace ghost_testing
