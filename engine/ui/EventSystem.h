#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;
class Graphic;

// Delivers pointer presses, releases and clicks to the top-most UI element under each finger and
// keeps the currently selected object. The first enabled one in the scenes does the work.
class EventSystem : public Behaviour {
public:
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
    void SetSelectedGameObject(GameObject* object) { m_selected.Reset(object); }

    // The top-most raycast-target graphic under a screen point, across every screen-space canvas
    // (higher sorting order first, later siblings over earlier ones).
    static Graphic* RaycastTop(Vector2 screenPoint);
    static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);

    // The frame's UI event step: lays canvases out and handles the fingers' presses and releases.
    static void ProcessFrame();

private:
    void Process();

    Ref<GameObject> m_selected;
    std::array<Ref<GameObject>, Input::kMaxPointers> m_pressed;
    std::array<Ref<GameObject>, Input::kMaxPointers> m_clickTarget;
};

}  // namespace engine
