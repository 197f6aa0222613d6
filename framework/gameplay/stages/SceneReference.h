#pragma once

#include <string>

#include "engine/assets/Fields.h"

// Names a scene asset in configuration; an empty name names no scene.
class SceneReference {
public:
    SceneReference() = default;
    explicit SceneReference(std::string name) : m_name(std::move(name)) {}

    const std::string& GetName() const { return m_name; }
    bool Exists() const { return !m_name.empty(); }

    void Reflect(engine::Fields& f) { f("m_name", m_name); }

private:
    std::string m_name;
};
