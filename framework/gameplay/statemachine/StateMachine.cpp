/*
 * Runs states from three parallel callback tables indexed by state number. SetState only stores a
 * request; Update compares it with the current state, runs exit and enter callbacks when they
 * differ, then runs the current state's update callback. Both numbers start at -1, so an owner
 * must request a state before the first Update, which otherwise throws.
 */
#include "framework/gameplay/statemachine/StateMachine.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace PXGameplay {

namespace {

std::vector<StateMachine::Function> EmptyCallbacks(int nStates) {
    // Checked before the cast below, which would turn a negative count into a huge size.
    if (nStates < 0) {
        throw std::invalid_argument("state machine needs a non-negative number of states, got " +
                                    std::to_string(nStates));
    }
    return std::vector<StateMachine::Function>(static_cast<std::size_t>(nStates));
}

}  // namespace

StateMachine::StateMachine(int nStates, bool debug)
    : m_debug(debug),
      m_onEnterFunc(EmptyCallbacks(nStates)),
      m_onUpdateFunc(EmptyCallbacks(nStates)),
      m_onExitFunc(EmptyCallbacks(nStates)) {}

// The callbacks are replaced as a set: an argument left out clears the one registered before.
void StateMachine::RegisterState(int state, Function OnEnter, Function OnUpdate, Function OnExit) {
    CheckIndex(state, "register");
    const auto index = static_cast<std::size_t>(state);
    m_onEnterFunc[index] = std::move(OnEnter);
    m_onUpdateFunc[index] = std::move(OnUpdate);
    m_onExitFunc[index] = std::move(OnExit);
}

void StateMachine::SetState(int state) {
    // Only the latest request is kept. Asking for the current state cancels a pending transition
    // and does not run its enter callback again.
    m_NextState = state;
    if (m_debug) {
        engine::Log::Info("SET From " + std::to_string(m_currentState) + " to " + std::to_string(state));
    }
}

void StateMachine::Update() {
    m_time += engine::Time::deltaTime();

    if (m_currentState != m_NextState) {
        // On the first transition the current state is still -1 and there is nothing to exit.
        if (m_currentState >= 0) {
            Execute(m_onExitFunc[static_cast<std::size_t>(m_currentState)]);
        }
        // The exit callback may have redirected the request, so both are read only now.
        if (m_debug) {
            engine::Log::Info("From " + std::to_string(m_currentState) + " to " + std::to_string(m_NextState));
        }
        const int next = m_NextState;
        // The exit callback has already run when a bad target throws here, but m_currentState
        // still names the old state.
        CheckIndex(next, "enter");
        m_lastState = m_currentState;
        m_currentState = next;
        // The state numbers are already updated, so the enter callback sees the new state in
        // GetState and the old one in GetLastState. A SetState made inside it waits for the next
        // Update.
        Execute(m_onEnterFunc[static_cast<std::size_t>(m_currentState)]);
        // Reset after the enter callback, which therefore still reads the time of the previous
        // state; the first update callback reads 0.
        m_time = 0.0f;
    }

    CheckIndex(m_currentState, "update");
    // Runs in the same frame as a transition, so a newly entered state gets its first update at
    // once.
    Execute(m_onUpdateFunc[static_cast<std::size_t>(m_currentState)]);
}

// An empty std::function throws when called, so states without a callback are skipped here.
void StateMachine::Execute(const Function& f) {
    if (f) {
        f();
    }
}

// All three tables have the same size, so checking one covers them all. The operation word goes
// into the error message.
void StateMachine::CheckIndex(int state, const char* operation) const {
    if (state < 0 || static_cast<std::size_t>(state) >= m_onEnterFunc.size()) {
        throw std::out_of_range(std::string("state machine cannot ") + operation + " state " + std::to_string(state) +
                                ": states are 0 to " + std::to_string(static_cast<int>(m_onEnterFunc.size()) - 1));
    }
}

}  // namespace PXGameplay
