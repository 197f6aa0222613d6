#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// Up to four animated components of one property (x, y, z or r, g, b, a).
using PropertyValue = std::array<float, 4>;

// Something a clip can animate on an object. A curve names it as "<name>.<component>"
// ("localPosition.x", "Image.color.a") or, for a single value, as "<name>" ("m_IsActive").
struct AnimatedProperty {
    std::string name;
    // One letter per component ("xyz", "rgba"); empty for a single value held in component 0.
    std::string components;
    // The current value, or nothing when the object lacks what the property lives on.
    std::function<std::optional<PropertyValue>(const GameObject&)> read;
    std::function<void(GameObject&, const PropertyValue&)> write;
};

struct PropertyAddress {
    const AnimatedProperty* property = nullptr;
    int component = 0;
};

// The properties clips may animate. The engine registers the transform and activation; other
// modules add theirs from a static initialiser (the UI adds "Image.color").
class AnimatedProperties {
public:
    // Returns true so that it can initialise a static; a second registration of a name replaces it.
    static bool Register(AnimatedProperty property);
    // Resolves a curve's property path; empty when no registered property matches.
    static std::optional<PropertyAddress> Find(std::string_view path);
};

}  // namespace engine
