// The canvas properties clips animate: colours of images and texts (screen fades), fill amounts
// and anchored positions (slides).
#include "engine/anim/AnimatedProperties.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// G is a component with color() and SetColor(). The getter answers nullopt when the object has no
// G, while the setter goes straight to the component and so needs an object that has one.
template <class G>
AnimatedProperty GraphicColor(std::string name) {
    return {std::move(name), "rgba",
            [](const GameObject& go) -> std::optional<PropertyValue> {
                const G* graphic = go.GetComponent<G>();
                if (!graphic) return std::nullopt;
                const Color& c = graphic->color();
                return PropertyValue{c.r, c.g, c.b, c.a};
            },
            [](GameObject& go, const PropertyValue& v) {
                go.GetComponent<G>()->SetColor(Color(v[0], v[1], v[2], v[3]));
            }};
}

// The bool exists so that its initializer runs the registrations during static initialization;
// nothing has to call into this code.
const bool s_registered = [] {
    AnimatedProperties::Register(GraphicColor<Image>("Image.color"));
    AnimatedProperties::Register(GraphicColor<Text>("Text.color"));
    AnimatedProperties::Register(
        {"Image.fillAmount", "",
         [](const GameObject& go) -> std::optional<PropertyValue> {
             const Image* image = go.GetComponent<Image>();
             if (!image) return std::nullopt;
             // A single number travels in slot 0 and the rest is padding: a fill of 0.25 becomes
             // {0.25, 0, 0, 0}, and the setter reads back v[0] alone.
             return PropertyValue{image->fillAmount(), 0, 0, 0};
         },
         [](GameObject& go, const PropertyValue& v) { go.GetComponent<Image>()->SetFillAmount(v[0]); }});
    AnimatedProperties::Register({"RectTransform.anchoredPosition", "xy",
                                  [](const GameObject& go) -> std::optional<PropertyValue> {
                                      RectTransform* rect = go.GetComponent<RectTransform>();
                                      if (!rect) return std::nullopt;
                                      const Vector2 p = rect->anchoredPosition();
                                      // Slots 0 and 1 carry x and y, so (10, -4) becomes {10, -4,
                                      // 0, 0}; the setter ignores the last two.
                                      return PropertyValue{p.x, p.y, 0, 0};
                                  },
                                  [](GameObject& go, const PropertyValue& v) {
                                      go.GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(v[0], v[1]));
                                  }});
    return true;
}();

}  // namespace

}  // namespace engine
