/*
 * Makes a controller's layer data playable and finds states by hash. Loading runs CheckLoaded,
 * which calls Prepare to check the graph and fill in the hashes and indices; controllers built in
 * code must call Prepare themselves before an Animator accepts them. Names are resolved to indices
 * here once, so playback follows transitions without comparing strings.
 */
#include "engine/anim/AnimatorController.h"

#include <stdexcept>

#include "engine/anim/AnimatorHash.h"
#include "engine/assets/Assets.h"

namespace engine {

namespace {

// The initializer registers the asset type as a side effect at program start; the bool is only
// there to hold its result.
const bool s_registered =
    Assets::RegisterType<AnimatorController>("AnimatorController", &AnimatorController::CheckLoaded);

int IndexOfName(const AnimatorLayer& layer, std::string_view name) {
    for (std::size_t i = 0; i < layer.m_states.size(); ++i)
        if (layer.m_states[i].m_name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

int AnimatorController::FindState(std::size_t layer, int hash) const {
    const auto& states = m_layers.at(layer).m_states;
    // Both hashes are tried state by state, so if two states share a hash value the lower index
    // wins.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

void AnimatorController::Prepare() {
    for (std::size_t l = 0; l < m_layers.size(); ++l) {
        AnimatorLayer& layer = m_layers[l];
        // The name must be settled before the state loop, because it goes into each full path
        // hash, as in "Base Layer.Idle".
        if (layer.m_name.empty()) layer.m_name = l == 0 ? "Base Layer" : "Layer " + std::to_string(l);
        const std::string where = "layer \"" + layer.m_name + "\"";
        if (layer.m_states.empty()) throw std::invalid_argument(where + " has no states");
        for (std::size_t s = 0; s < layer.m_states.size(); ++s) {
            AnimatorState& state = layer.m_states[s];
            if (state.m_name.empty())
                throw std::invalid_argument(where + ": state " + std::to_string(s) + " has no name");
            // The search returns the first match, so a repeated name gives an earlier index: in
            // Idle, Hit, Idle the third state finds 0 instead of 2.
            if (IndexOfName(layer, state.m_name) != static_cast<int>(s))
                throw std::invalid_argument(where + ": two states named \"" + state.m_name + "\"");
            state.shortNameHash = AnimatorStringToHash(state.m_name);
            state.fullPathHash = AnimatorStringToHash(layer.m_name + "." + state.m_name);
        }
        // Runs after the names are known to be unique, so each destination can mean one state
        // only.
        for (AnimatorState& state : layer.m_states) {
            for (AnimatorTransition& transition : state.m_transitions) {
                transition.destinationIndex = IndexOfName(layer, transition.m_destination);
                if (transition.destinationIndex < 0)
                    throw std::invalid_argument(where + ": state \"" + state.m_name + "\" has a transition to \"" +
                                                transition.m_destination + "\", which is not a state of the layer");
                if (transition.m_duration < 0.0f)
                    throw std::invalid_argument(where + ": state \"" + state.m_name +
                                                "\" has a negative transition duration");
            }
        }
        // Index 0 is valid here because a layer without states was refused above.
        layer.defaultStateIndex = layer.m_defaultState.empty() ? 0 : IndexOfName(layer, layer.m_defaultState);
        if (layer.defaultStateIndex < 0)
            throw std::invalid_argument(where + ": default state \"" + layer.m_defaultState +
                                        "\" is not a state of the layer");
    }
}

void AnimatorController::CheckLoaded(AnimatorController& controller, const std::string& file) {
    try {
        controller.Prepare();
    } catch (const std::invalid_argument& error) {
        // Rethrown with the file and field, which Prepare does not know; other exception types
        // pass through unchanged.
        throw AssetError(file, "", "m_layers", error.what());
    }
}

}  // namespace engine
