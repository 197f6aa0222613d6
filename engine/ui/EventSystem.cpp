/*
 * Lays out the root canvases and turns finger presses and releases into handler calls on UI
 * elements. ProcessFrame does the layout first, so hit tests see this frame's rectangles, and then
 * lets the current EventSystem process the fingers; without one, layout still runs but no events
 * go out. A press is raycast to the top graphic, and handlers are searched from there up through
 * the parents. The owners found are kept per finger in m_pressed and m_clickTarget until the
 * release, which decides whether a click follows.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/GuardedCall.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(EventSystem, "EventSystem");

namespace {

// Hooks ProcessFrame into the player loop during static initialisation. The comma expression only
// gives the constant a value; nothing reads it.
[[maybe_unused]] const bool s_installed =
    (PlayerLoop::SetSystem(FrameStage::UIEvents, &EventSystem::ProcessFrame), true);

// Draw order: parents before children, siblings in order; so the last hit is the top-most.
void CollectGraphics(Transform& t, std::vector<Graphic*>& out) {
    // An inactive object drops its whole subtree, while a disabled graphic drops only itself and
    // its children are still visited.
    if (!t.gameObject().activeInHierarchy()) return;
    for (const auto& c : t.gameObject().components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
    for (Transform* child : t.children()) {
        if (child->gameObject().GetComponent<Canvas>()) continue;  // nested canvases sort on their own
        CollectGraphics(*child, out);
    }
}

bool Contains(const Graphic& g, Vector2 point) {
    const auto* rt = g.rectTransform();
    if (!rt) return false;
    const auto corners = rt->GetWorldCorners();
    // Tests the axis-aligned box around the corners, so a rotated element is hit anywhere within
    // its bounds.
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const auto& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    // The maximum edges are excluded so that neighbours sharing an edge are not both hit: with
    // spans 0 to 100 and 100 to 200, x = 100 belongs to the second.
    return point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax;
}

std::vector<Canvas*> ScreenCanvasesTopFirst() {
    std::vector<Canvas*> canvases;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->renderMode() == RenderMode::ScreenSpaceOverlay) canvases.push_back(c);
    // Stable: equal sorting orders keep creation order, the later one drawn over.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    // Reversing after the sort also reverses ties: A, B, C with orders 0, 5, 5 become C, B, A.
    std::reverse(canvases.begin(), canvases.end());
    return canvases;
}

// Returns the handler on the nearest object at or above `from`. `owner` is written only on
// success, so callers set it to null beforehand; a null `from` finds nothing.
template <class Handler>
Handler* FindHandler(GameObject* from, GameObject** owner) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            // A component that is not a Behaviour has no enabled state to check and stays
            // eligible.
            if (b && !b->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<Handler*>(c.get())) {
                if (owner) *owner = &t->gameObject();
                return h;
            }
        }
    }
    return nullptr;
}

// Runs one control's pointer handler; one that throws is logged by the control's name and the
// frame's other pointer events still go out. The name is taken first: the handler may destroy it.
template <class Call>
void Deliver(const char* what, const GameObject& control, Call&& call) {
    const std::string name = control.name();
    CallGuarded(std::forward<Call>(call), [&] { return std::string(what) + " of '" + name + "'"; });
}

}  // namespace

EventSystem* EventSystem::current() { return FindObjectOfType<EventSystem>(); }

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<Graphic*> hits;
    for (Canvas* canvas : ScreenCanvasesTopFirst()) {
        std::vector<Graphic*> graphics;
        // Nested screen-space canvases have their own entry in the canvas list, so skipping them
        // in the collection does not lose their graphics.
        CollectGraphics(canvas->transform(), graphics);
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
            if ((*it)->raycastTarget() && Contains(**it, screenPoint)) hits.push_back(*it);
    }
    return hits;
}

Graphic* EventSystem::RaycastTop(Vector2 screenPoint) {
    const auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::ProcessFrame() {
    for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
        // A nested canvas is placed by the layout pass of its root.
        if (!canvas->isRootCanvas()) continue;
        canvas->LayOut();
    }
    if (EventSystem* system = current()) system->Process();
}

void EventSystem::Process() {
    for (int finger = 0; finger < Input::kMaxPointers; ++finger) {
        const Vector3 p = Input::pointerPosition(finger);
        PointerEventData data{finger, Vector2(p.x, p.y), nullptr};
        if (Input::GetMouseButtonDown(finger)) {
            Graphic* hit = RaycastTop(data.position);
            GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
            GameObject* downOwner = nullptr;
            GameObject* clickOwner = nullptr;
            IPointerDownHandler* down = FindHandler<IPointerDownHandler>(hitObject, &downOwner);
            FindHandler<IPointerClickHandler>(hitObject, &clickOwner);
            // A control that handles only clicks still counts as pressed, through its click owner.
            m_pressed[finger].Reset(downOwner ? downOwner : clickOwner);
            m_clickTarget[finger].Reset(clickOwner);
            GameObject* selectableOwner = nullptr;
            FindHandler<Selectable>(hitObject, &selectableOwner);
            // Each press moves the selection, and one that lands on no Selectable clears it.
            m_selected.Reset(selectableOwner);
            data.pointerPress = m_pressed[finger].Get();
            // Delivered last, so a selection made by the handler itself is not overwritten.
            if (down) Deliver("the press", *downOwner, [&] { down->OnPointerDown(data); });
        }
        // Not an else branch: when a finger goes down and up within one frame, both flags can be
        // set, and the press is then handled before the release.
        if (Input::GetMouseButtonUp(finger)) {
            GameObject* pressed = m_pressed[finger].Get();
            data.pointerPress = pressed;
            if (pressed) {
                GameObject* upOwner = nullptr;
                // The search starts at the pressed object, so the release reaches it wherever the
                // finger is now.
                if (auto* up = FindHandler<IPointerUpHandler>(pressed, &upOwner))
                    Deliver("the release", *upOwner, [&] { up->OnPointerUp(data); });
            }
            // A click needs the release over the element that took the press.
            if (GameObject* clickTarget = m_clickTarget[finger].Get()) {
                // Hit-tested afresh, as the finger may have moved and the release handler may have
                // changed the tree. Owners are compared, not graphics: pressing a button's label
                // and releasing on its background is still a click.
                Graphic* hit = RaycastTop(data.position);
                GameObject* releaseOwner = nullptr;
                auto* click = FindHandler<IPointerClickHandler>(hit ? &hit->gameObject() : nullptr, &releaseOwner);
                if (click && releaseOwner == clickTarget)
                    Deliver("the click", *clickTarget, [&] { click->OnPointerClick(data); });
            }
            m_pressed[finger].Reset();
            m_clickTarget[finger].Reset();
        }
    }
}

}  // namespace engine
