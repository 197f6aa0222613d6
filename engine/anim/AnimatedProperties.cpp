/*
 * Keeps one program-wide table of animatable properties and turns a curve's text path into a
 * pointer to an entry plus a component index. The transform and activation entries are added
 * during static initialisation, through the same Register other modules use. Find hands out
 * pointers into the table, so entries are replaced in place and never removed.
 */
#include "engine/anim/AnimatedProperties.h"

#include <deque>

#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// A deque keeps the addresses of registered properties stable as more are added.
std::deque<AnimatedProperty>& Registry() {
    // Built on first use, so static initialisers in other source files may register before this
    // file's own have run.
    static std::deque<AnimatedProperty> properties;
    return properties;
}

AnimatedProperty* Named(std::string_view name) {
    for (auto& property : Registry())
        if (property.name == name) return &property;
    return nullptr;
}

// The unused fourth component is zero, and ToVector drops it again.
PropertyValue FromVector(const Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }
Vector3 ToVector(const PropertyValue& v) { return {v[0], v[1], v[2]}; }

// Wraps a getter and setter pair. A write replaces all three components, so to change only y a
// caller must first read the value and keep x and z.
AnimatedProperty TransformProperty(std::string name, Vector3 (*get)(const Transform&),
                                   void (*set)(Transform&, const Vector3&)) {
    return {std::move(name), "xyz",
            [get](const GameObject& go) -> std::optional<PropertyValue> { return FromVector(get(go.transform())); },
            [set](GameObject& go, const PropertyValue& value) { set(go.transform(), ToVector(value)); }};
}

// The bool exists only so that its initialiser runs the registrations before clips are resolved.
const bool s_builtIns = [] {
    AnimatedProperties::Register(TransformProperty(
        "localPosition", [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); }));
    AnimatedProperties::Register(TransformProperty(
        "localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, const Vector3& v) { t.SetLocalEulerAngles(v); }));
    AnimatedProperties::Register(TransformProperty(
        "localScale", [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const Vector3& v) { t.SetLocalScale(v); }));
    // Activation is a step: on from one half up.
    AnimatedProperties::Register({"m_IsActive", "",
                                  [](const GameObject& go) -> std::optional<PropertyValue> {
                                      return PropertyValue{go.activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
                                  },
                                  [](GameObject& go, const PropertyValue& value) {
                                      const bool active = value[0] >= 0.5f;
                                      // SetActive is called only on a change, so sampling the same
                                      // state again does not repeat the activation.
                                      if (go.activeSelf() != active) go.SetActive(active);
                                  }});
    return true;
}();

}  // namespace

bool AnimatedProperties::Register(AnimatedProperty property) {
    // Assigning over the old entry keeps addresses already handed out valid, and they then use the
    // new functions. Their component index is not worked out again, so a replacement should keep
    // the component order.
    if (AnimatedProperty* existing = Named(property.name)) *existing = std::move(property);
    else Registry().push_back(std::move(property));
    return true;
}

std::optional<PropertyAddress> AnimatedProperties::Find(std::string_view path) {
    // Only a single-valued property matches by its bare name; "localPosition" alone has no dot and
    // fails below.
    if (const AnimatedProperty* whole = Named(path); whole && whole->components.empty())
        return PropertyAddress{whole, 0};
    // The last dot is the separator because names may contain dots: "Image.color.a" splits into
    // "Image.color" and 'a', index 3 of "rgba". Exactly one letter must follow it.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot + 2 != path.size()) return std::nullopt;
    const AnimatedProperty* property = Named(path.substr(0, dot));
    if (!property) return std::nullopt;
    // A single-valued property has no letters to find, so "m_IsActive.x" is rejected here.
    const std::size_t component = property->components.find(path.back());
    if (component == std::string::npos) return std::nullopt;
    return PropertyAddress{property, static_cast<int>(component)};
}

}  // namespace engine
