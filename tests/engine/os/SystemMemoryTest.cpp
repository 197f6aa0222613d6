/*
 * Checks the memory size in MB as an override, as the OS answer and as parsed from meminfo text.
 * The override is process-wide state, so a test that needs the OS answer clears it with nullopt.
 */
#include "engine/os/SystemMemory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace engine::os {
namespace {

TEST(SystemMemory, OverrideReplacesTheOsAnswerUntilCleared) {
    const int real = SystemMemoryMB();
    EXPECT_GT(real, 0) << "this machine has some memory";

    // Zero is a forced value like the others; it does not lift the override.
    for (const int forced : {1023, 1024, 0}) {
        OverrideSystemMemoryMB(forced);
        EXPECT_EQ(SystemMemoryMB(), forced);
    }
    OverrideSystemMemoryMB(std::nullopt);
    EXPECT_EQ(SystemMemoryMB(), real);
}

TEST(SystemMemory, OsAnswerAgreesWithProcMeminfo) {
    OverrideSystemMemoryMB(std::nullopt);
    std::ostringstream meminfo;
    meminfo << std::ifstream("/proc/meminfo").rdbuf();
    const auto fromMeminfo = MemTotalMBFromMeminfo(meminfo.str());
    ASSERT_TRUE(fromMeminfo.has_value());
    // Both count physical memory; the kernel reserves a little, so allow a few percent.
    EXPECT_NEAR(SystemMemoryMB(), *fromMeminfo, *fromMeminfo * 0.05 + 1);
}

TEST(SystemMemory, ParsesMemTotalLine) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    // Results are whole MB, rounded down: 1048575 kB / 1024 is 1023.999, so 1023. MemTotal inside
    // a longer name does not count, and without a number the answer is nullopt.
    const Case cases[] = {
        {"MemTotal:        2097152 kB\nMemFree:  10 kB\n", 2048},
        {"MemFree:  10 kB\nMemTotal:\t1048575 kB\n", 1023},
        {"SwapMemTotal: 4096 kB\n", std::nullopt},
        {"MemTotal: kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MemTotalMBFromMeminfo(c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace engine::os
