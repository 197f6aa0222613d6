#pragma once

#include <cstdint>
#include <memory>

namespace PXGameplay {

// Where the offline-earnings rules take the time of day from; tests put in a clock they set.
class WallClock {
public:
    virtual ~WallClock() = default;
    // Whole seconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t UnixSeconds() const = 0;

    // The clock in use: the system's unless another was put in.
    static const WallClock& Current();
    // Puts `clock` in use; null goes back to the system's clock.
    static void Use(std::shared_ptr<const WallClock> clock);
};

}  // namespace PXGameplay
