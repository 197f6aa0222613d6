/*
 * Start creates the line renderer once and fills it with world-space samples of the spline.
 * FixedUpdate fills it again on each physics step while m_updateInRealtime is set, so a moving or
 * edited spline stays in step with its line.
 */
#include "framework/gameplay/splines/SplineDrawer.h"

#include <cmath>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/gameplay/splines/LineFactory.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(SplineDrawer, "SplineDrawer");

void SplineDrawer::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_updateInRealtime", m_updateInRealtime);
    f("m_spline", m_spline);
    f("m_lineTemplate", m_lineTemplate);
    f("m_lineMat", m_lineMat);
    f("m_lineCurve", m_lineCurve);
    f("m_accuracy", m_accuracy);
}

void SplineDrawer::Start() {
    if (!m_spline) {
        engine::Log::Error("Spline is null (" + gameObject().name() + ")");
        return;
    }
    engine::LineRenderer* line = MakeLine(gameObject(), LineStyle{m_lineTemplate.Get(), m_lineMat, m_lineCurve});
    m_line.Reset(line);
    if (line != nullptr) Fill(*line);
}

void SplineDrawer::FixedUpdate() {
    engine::LineRenderer* line = m_line.Get();
    // The line is null until Start has made one, including when Start stopped for lack of a
    // spline.
    if (m_updateInRealtime && line != nullptr && m_spline) Fill(*line);
}

void SplineDrawer::Fill(engine::LineRenderer& line) const {
    const Spline& spline = *m_spline;
    std::vector<engine::Vector3> points;
    // An accuracy of 100 gives 101 samples at t = 0, 0.01 … 1; a negative one leaves the line
    // empty.
    if (m_accuracy >= 0.0f) {
        const int samples = static_cast<int>(std::floor(m_accuracy)) + 1;
        points.reserve(static_cast<std::size_t>(samples));
        for (int i = 0; i < samples; ++i) points.push_back(spline.GetWorldPoint(static_cast<float>(i) / m_accuracy));
    }
    // Samples come from GetWorldPoint, so the renderer must not apply its own transform again.
    line.SetUseWorldSpace(true);
    line.SetPositions(std::move(points));
}

}  // namespace PXGameplay
