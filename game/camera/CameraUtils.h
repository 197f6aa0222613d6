#pragma once

namespace PXGameplay {

// Screen-shape questions.
class CameraUtils {
public:
    CameraUtils() = delete;

    // Height over width beyond which a screen counts as tall.
    static constexpr float STANDARD_ASPECT = 1.8f;

    // True on screens strictly taller than STANDARD_ASPECT.
    static bool PlayingOnLargeDevice();
};

}  // namespace PXGameplay
