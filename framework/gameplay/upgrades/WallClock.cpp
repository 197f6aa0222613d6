/*
 * Supplies the current time in Unix seconds through one replaceable clock: Current reads and Use
 * overwrites the same function-local static, which starts out as the system clock.
 */
#include "framework/gameplay/upgrades/WallClock.h"

#include <chrono>

namespace PXGameplay {

namespace {

class SystemWallClock final : public WallClock {
public:
    std::int64_t UnixSeconds() const override {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
    }
};

std::shared_ptr<const WallClock>& ClockInUse() {
    static std::shared_ptr<const WallClock> clock = std::make_shared<SystemWallClock>();
    return clock;
}

}  // namespace

const WallClock& WallClock::Current() { return *ClockInUse(); }

// A reference taken from Current earlier dangles if this drops the replaced clock's last owner.
void WallClock::Use(std::shared_ptr<const WallClock> clock) {
    ClockInUse() = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}

}  // namespace PXGameplay
