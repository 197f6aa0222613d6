/*
 * Gives a test its own ghost folder and points the streaming-assets path at it for the length of
 * the test.
 */
#include "game/ghosts/GhostTestSupport.h"

#include <fstream>
#include <iterator>

#include "game/ghosts/StreamingAssets.h"

namespace ghost_testing {

void GhostTest::SetUp() {
    HeadlessTest::SetUp();
    m_streamingAssets = dataDir() / "StreamingAssets";
    std::filesystem::create_directories(ghostFolder());
    StreamingAssets::OverridePath(m_streamingAssets.string());
}

void GhostTest::TearDown() {
    // Clears the override so that a later test in the same process does not look in this test's
    // folder.
    StreamingAssets::OverridePath(std::nullopt);
    HeadlessTest::TearDown();
}

void GhostTest::WriteGhostFile(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path path = ghostFolder() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // ASSERT_TRUE returns from this method only; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(out.good()) << path;
}

std::vector<std::uint8_t> GhostTest::ReadGhostFile(const std::string& relative) const {
    std::ifstream in(ghostFolder() / relative, std::ios::binary);
    // A file that cannot be opened yields an empty vector, the same as an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace ghost_testing
