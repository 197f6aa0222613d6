/*
 * Declares the component that keeps a line renderer filled with samples of a referenced spline.
 * Its settings can be changed at run time, but they reach the line only when it is next filled.
 */
#pragma once

#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/Fields.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"
#include "framework/gameplay/splines/Spline.h"

namespace PXGameplay {

// Shows a spline as a line of m_accuracy + 1 samples, optionally refreshed after every physics step.
class SplineDrawer : public engine::Behaviour {
public:
    engine::LineRenderer* LineRender() const { return m_line.Get(); }
    // Call it before Start: without a spline Start makes no line, and a spline set later does not
    // create one.
    void SetSpline(Spline* spline) { m_spline.Reset(spline); }
    void SetAccuracy(float accuracy) { m_accuracy = accuracy; }
    void SetUpdateInRealtime(bool update) { m_updateInRealtime = update; }

    void Start() override;
    void FixedUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    void Fill(engine::LineRenderer& line) const;

    bool m_updateInRealtime = false;
    engine::Ref<Spline> m_spline;
    engine::Ref<engine::GameObject> m_lineTemplate;
    std::shared_ptr<const engine::Material> m_lineMat;
    engine::AnimationCurve m_lineCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.1f);
    float m_accuracy = 100.0f;
    // Set by Start, so LineRender() gives null before that.
    engine::Ref<engine::LineRenderer> m_line;
};

}  // namespace PXGameplay
