#pragma once

namespace engine {

// The platform pointer cursor. The window back-end shows or hides it; touch screens have none.
class Cursor {
public:
    static bool visible() { return s_visible; }
    static void SetVisible(bool visible) { s_visible = visible; }

private:
    static inline bool s_visible = true;
};

}  // namespace engine
