/*
 * Drives the layers of an animator controller and turns their playback into property writes and
 * event calls. Play and CrossFade only resolve a name or hash to a state index and leave a request
 * with that layer's player. Advance then steps the layers, applies their poses and fires the
 * events gathered on the way. m_built is the controller the players were made from; when it
 * differs from m_Controller, Request and Advance rebuild first. The const queries do not, so they
 * answer for the controller last built.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/anim/AnimatorHash.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator, "Animator");

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = AnimatorStringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

int Animator::StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

void Animator::Awake() { Rebuild(); }

void Animator::OnEnable() { AnimatorSystem::Add(*this); }

void Animator::OnDisable() { AnimatorSystem::Remove(*this); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_Controller = std::move(controller);
    Rebuild();
}

void Animator::Rebuild() {
    // The layer players point into the controller's layers, so m_built shares ownership of it even
    // if m_Controller is changed through the fields.
    m_built = m_Controller;
    m_layers.clear();
    // Bindings are keyed by clip address, which means nothing once the controller that held those
    // clips is gone.
    m_bindings.Clear();
    if (!m_built) return;
    for (const AnimatorLayer& layer : m_built->layers()) {
        if (layer.defaultStateIndex < 0 || static_cast<std::size_t>(layer.defaultStateIndex) >= layer.m_states.size()) {
            // Refused once, not on every later update.
            m_Controller.reset();
            m_built.reset();
            m_layers.clear();
            throw std::logic_error("Animator on '" + name() + "': its controller was not prepared (layer \"" +
                                   layer.m_name + "\" has no default state); call AnimatorController::Prepare()");
        }
        m_layers.emplace_back(layer);
    }
}

void Animator::ThrowNoLayer(int layer) const {
    throw std::out_of_range("Animator on '" + name() + "': no layer " + std::to_string(layer) + " (it has " +
                            std::to_string(layerCount()) + ")");
}

void Animator::Request(int stateHash, int layer, float normalizedTime, float fadeDuration, std::string_view label) {
    // A controller swapped in through the fields (Instantiate, tools) takes over here.
    if (m_built != m_Controller) Rebuild();
    // Tested before the layer index, so without a controller even an index out of range is logged
    // and does not throw.
    if (!m_built) {
        Log::Warning("Animator on '" + name() + "' has no controller: state " + std::string(label) + " not played");
        return;
    }
    int layerIndex = layer;
    int state = -1;
    if (layer < 0) {
        // Any negative layer searches from layer 0 up and stops at the first one that has the
        // state; layerIndex then names that layer.
        for (int l = 0; l < layerCount() && state < 0; ++l) {
            state = m_built->FindState(static_cast<std::size_t>(l), stateHash);
            layerIndex = l;
        }
    } else {
        LayerAt(layer);  // throws for a layer out of range
        state = m_built->FindState(static_cast<std::size_t>(layer), stateHash);
    }
    if (state < 0) {
        Log::Warning("Animator on '" + name() + "': no state " + std::string(label) +
                     (layer < 0 ? std::string() : " on layer " + std::to_string(layer)));
        return;
    }
    LayerAt(layerIndex).Request(StateRequest{state, normalizedTime, fadeDuration});
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // The time is passed on as it is, even when not finite, because the layer player decides
    // whether that means keeping the current time.
    Request(StringToHash(stateName), layer, normalizedTime, 0.0f, "\"" + std::string(stateName) + "\"");
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    Request(stateHash, layer, normalizedTime, 0.0f, "with hash " + std::to_string(stateHash));
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer, float normalizedTimeOffset) {
    // Unlike Play, a non-finite offset becomes 0 here, so a cross-fade to the state already
    // playing starts it over, even with a duration of 0.
    const float offset = std::isfinite(normalizedTimeOffset) ? normalizedTimeOffset : 0.0f;
    Request(StringToHash(stateName), layer, offset, std::max(normalizedDuration, 0.0f),
            "\"" + std::string(stateName) + "\"");
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedTimeOffset) {
    const float offset = std::isfinite(normalizedTimeOffset) ? normalizedTimeOffset : 0.0f;
    Request(stateHash, layer, offset, std::max(normalizedDuration, 0.0f), "with hash " + std::to_string(stateHash));
}

AnimatorStateInfo Animator::InfoOf(const AnimatorLayerPlayer& layer, const StatePlayback& playback) const {
    const AnimatorState& state = layer.StateAt(playback.state);
    AnimatorStateInfo info;
    info.shortNameHash = state.shortNameHash;
    info.fullPathHash = state.fullPathHash;
    info.normalizedTime = playback.normalizedTime;
    info.speed = state.m_speed;
    info.loop = layer.StateLoops(playback.state);
    // A 3 second clip at speed 1.5 reports 2 seconds. Speed 0 would divide by zero, so the
    // unscaled length is given, and a negative speed counts by its size.
    info.length = state.m_speed == 0.0f ? layer.StateLength(playback.state)
                                        : layer.StateLength(playback.state) / std::fabs(state.m_speed);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const AnimatorLayerPlayer& player = LayerAt(layer);
    return InfoOf(player, player.current());
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    const AnimatorLayerPlayer& player = LayerAt(layer);
    // Outside a transition the result is a default info, with both hashes 0 and length 0.
    return player.next() ? InfoOf(player, *player.next()) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const { return LayerAt(layer).inTransition(); }

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    const AnimatorLayerPlayer& player = LayerAt(layer);
    const auto& clip = player.StateAt(player.current().state).m_clip;
    if (!clip) return {};
    // The weight is what the incoming state leaves over: a fade that is a quarter done gives 0.75,
    // and no fade gives 1.
    return {AnimatorClipInfo{clip, 1.0f - player.blendWeight()}};
}

bool Animator::HasState(int layer, int stateHash) const {
    // Throws for a bad layer, and also keeps the next line from using a null m_built, since there
    // are no layers without a controller.
    LayerAt(layer);
    return m_built->FindState(static_cast<std::size_t>(layer), stateHash) >= 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int l = 0; l < layerCount(); ++l)
        if (m_layers[static_cast<std::size_t>(l)].layer().m_name == layerName) return l;
    return -1;
}

void Animator::Advance(float deltaTime) {
    if (m_built != m_Controller) Rebuild();
    // An event handler may swap the controller; the events gathered point into this one.
    const std::shared_ptr<const AnimatorController> playing = m_built;
    std::vector<const AnimationEvent*> events;
    // All layers gather into one list first, and events fire only after the curves are applied, so
    // handlers see this update's pose.
    for (AnimatorLayerPlayer& layer : m_layers) layer.Advance(deltaTime * m_speed, events);
    ApplyCurves();
    FireEvents(events);
}

void Animator::ApplyCurves() {
    // Layers are written in order with no weight between them, so where two animate the same
    // component the later one wins.
    for (const AnimatorLayerPlayer& layer : m_layers) {
        const auto bindingOf = [&](const StatePlayback& playback) -> std::shared_ptr<BoundClip> {
            const auto& clip = layer.StateAt(playback.state).m_clip;
            return clip ? m_bindings.For(*clip, gameObject()) : nullptr;
        };
        // Call this only for a state with a clip. The result may run past the clip's length (1.5
        // passes of 2 seconds give 3), and Sample wraps or clamps it.
        const auto timeOf = [&](const StatePlayback& playback) {
            return playback.normalizedTime * layer.StateAt(playback.state).m_clip->length();
        };
        const std::shared_ptr<BoundClip> current = bindingOf(layer.current());
        if (!layer.next()) {
            if (current) ApplyPose(current->Sample(timeOf(layer.current())));
            continue;
        }
        // Copied before the next state samples: both states may play the same clip.
        m_blended.clear();
        // If the current state has no clip, the pose stays empty and BlendPose adds the next
        // state's values at full strength, whatever the blend weight.
        if (current) m_blended = current->Sample(timeOf(layer.current()));
        if (const std::shared_ptr<BoundClip> next = bindingOf(*layer.next()))
            BlendPose(m_blended, next->Sample(timeOf(*layer.next())), layer.blendWeight());
        ApplyPose(m_blended);
    }
}

void Animator::FireEvents(const std::vector<const AnimationEvent*>& events) {
    if (events.empty()) return;
    // A handler may destroy this animator, so the reference is tested before each event and the
    // loop stops when it is gone.
    const Ref<Animator> self(this);
    for (const AnimationEvent* event : events) {
        if (!self) return;
        // Collected anew for each event, as a handler may add or remove components while the list
        // is being walked. The references let a component destroyed by an earlier receiver be
        // passed over.
        std::vector<Ref<Component>> receivers;
        for (const auto& component : gameObject().components()) receivers.emplace_back(component.get());
        bool received = false;
        for (const Ref<Component>& receiver : receivers) {
            if (receiver) received |= ComponentRegistry::Invoke(*receiver, event->functionName, event->stringParameter);
        }
        if (!received) {
            Log::Warning("Animation event \"" + event->functionName + "\" on '" + name() +
                         "' has no receiver: no component registered a method of that name");
        }
    }
}

}  // namespace engine
