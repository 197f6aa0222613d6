#pragma once

#include <optional>
#include <string_view>

namespace engine::os {

// Physical memory of the machine in MB (1 MB = 1024 × 1024 bytes); 0 when the OS will not say.
int SystemMemoryMB();

// Replaces the OS answer until cleared with std::nullopt (tests of memory-dependent features).
void OverrideSystemMemoryMB(std::optional<int> megabytes);

// The "MemTotal:" line of /proc/meminfo text, in MB.
std::optional<int> MemTotalMBFromMeminfo(std::string_view meminfo);

}  // namespace engine::os
