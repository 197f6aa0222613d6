/*
 * Implements the line component's checked point access, its conversion to world space and its
 * straight width ramp.
 */
#include "engine/render/LineRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LineRenderer, "LineRenderer");

namespace {

[[noreturn]] void OutOfRange(std::size_t index, std::size_t count) {
    throw std::out_of_range("line position " + std::to_string(index) + " is outside the " + std::to_string(count) +
                            " positions");
}

}  // namespace

void LineRenderer::SetPosition(std::size_t index, const Vector3& position) {
    if (index >= m_Positions.size()) OutOfRange(index, m_Positions.size());
    m_Positions[index] = position;
}

const Vector3& LineRenderer::GetPosition(std::size_t index) const {
    if (index >= m_Positions.size()) OutOfRange(index, m_Positions.size());
    return m_Positions[index];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    // World-space points are returned as they are, so moving the object does not move the line.
    if (m_UseWorldSpace) return m_Positions;
    std::vector<Vector3> world;
    world.reserve(m_Positions.size());
    for (const Vector3& p : m_Positions) world.push_back(transform().TransformPoint(p));
    return world;
}

void LineRenderer::SetWidths(float start, float end) {
    m_WidthCurve = AnimationCurve::Linear(0.0f, start, 1.0f, end);
    // The widths passed in already include the multiplier. With a curve value of 2 and a
    // multiplier of 3, the end being kept arrives as 6; leaving the 3 in place would make it 18.
    m_WidthMultiplier = 1.0f;
}

}  // namespace engine
