#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLayerPlayer.h"
#include "engine/assets/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/scene/ComponentBase.h"

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    // 1 is one full pass; looping states count on, others stop at 1.
    float normalizedTime = 0.0f;
    // Seconds of one pass at the state's speed.
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    // True for the state's short name ("Idle") and its full name ("Base Layer.Idle").
    bool IsName(std::string_view name) const;
};

struct AnimatorClipInfo {
    std::shared_ptr<const AnimationClip> clip;
    float weight = 1.0f;
};

// Plays the states of an animator controller on its object and the objects below it. Requests
// (Play, CrossFade) take effect at the animator's next update, which the frame's animation stage
// runs for every enabled animator on an active object, by the frame's delta time × speed.
// Disabling it or deactivating its object pauses the playback where it is.
class Animator : public Behaviour {
public:
    static int StringToHash(std::string_view name);

    // layer -1: the first layer with a state of that name. A non-finite normalizedTime keeps the
    // time of a state already playing and starts any other from 0. Unknown states are logged and
    // ignored; a layer index out of range throws std::out_of_range.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = Mathf::NegativeInfinity);
    void Play(int stateHash, int layer = -1, float normalizedTime = Mathf::NegativeInfinity);
    // Blends from the current state over `normalizedDuration` of its length.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = Mathf::NegativeInfinity);
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = Mathf::NegativeInfinity);

    // Layer queries throw std::out_of_range for a layer the controller does not have.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    bool HasState(int layer, int stateHash) const;
    int layerCount() const { return static_cast<int>(m_layers.size()); }
    int GetLayerIndex(std::string_view layerName) const;

    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    // Advances by deltaTime × speed: pending requests, state time, transitions, curves, events.
    // The animation stage calls it; an animator has no per-frame script hook of its own.
    void Advance(float deltaTime);

    const std::shared_ptr<const AnimatorController>& controller() const { return m_Controller; }
    // Starts every layer over in its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    void Reflect(Fields& f) override {
        Behaviour::Reflect(f);
        f("m_Controller", m_Controller);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Rebuild();
    // Layer queries run every frame for UI animators: the check is inline, the report is not.
    const AnimatorLayerPlayer& LayerAt(int layer) const {
        if (layer < 0 || layer >= layerCount()) ThrowNoLayer(layer);
        return m_layers[static_cast<std::size_t>(layer)];
    }
    AnimatorLayerPlayer& LayerAt(int layer) {
        return const_cast<AnimatorLayerPlayer&>(static_cast<const Animator&>(*this).LayerAt(layer));
    }
    [[noreturn]] void ThrowNoLayer(int layer) const;
    void Request(int stateHash, int layer, float normalizedTime, float fadeDuration, std::string_view label);
    AnimatorStateInfo InfoOf(const AnimatorLayerPlayer& layer, const StatePlayback& playback) const;
    void ApplyCurves();
    void FireEvents(const std::vector<const AnimationEvent*>& events);

    std::shared_ptr<const AnimatorController> m_Controller;
    std::shared_ptr<const AnimatorController> m_built;
    std::vector<AnimatorLayerPlayer> m_layers;
    ClipBindings m_bindings;
    AnimationPose m_blended;  // a layer's pose during a cross-fade, kept to reuse its storage
    float m_speed = 1.0f;
};

}  // namespace engine
