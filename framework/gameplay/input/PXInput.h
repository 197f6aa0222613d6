#pragma once

// Per-finger press queries answered by the services' input controller, which holds presses back
// while a blocking pop-up shows.
class PXInput {
public:
    PXInput() = delete;
    static bool GetMouseButtonDown(int fingerIndex);
    static bool GetMouseButton(int fingerIndex);
    static bool GetMouseButtonUp(int fingerIndex);
};
