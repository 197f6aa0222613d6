#pragma once

#include <functional>
#include <type_traits>
#include <vector>

namespace PXGameplay {

// Table-driven state machine. States are 0..n-1; each may have enter, per-frame and exit callbacks.
// SetState only records a request; the owner's once-per-frame Update carries out the last request,
// so requests made anywhere during a frame take effect together at the next step.
class StateMachine {
public:
    using Function = std::function<void()>;

    // Owners pass their state enumeration's COUNT.
    template <typename Enum>
    requires std::is_enum_v<Enum>
    explicit StateMachine(Enum nStates) : StateMachine(static_cast<int>(nStates), false) {}

    // Throws std::invalid_argument for a negative number of states.
    explicit StateMachine(int nStates, bool debug = false);

    // Replaces the callbacks of state; any may be empty. Throws std::out_of_range for a state
    // outside 0..n-1.
    void RegisterState(int state, Function OnEnter = {}, Function OnUpdate = {}, Function OnExit = {});
    template <typename Enum>
    requires std::is_enum_v<Enum>
    void RegisterState(Enum state, Function OnEnter = {}, Function OnUpdate = {}, Function OnExit = {}) {
        RegisterState(static_cast<int>(state), std::move(OnEnter), std::move(OnUpdate), std::move(OnExit));
    }

    // Requests a transition at the next Update. A state outside 0..n-1 makes that Update throw.
    void SetState(int state);
    template <typename Enum>
    requires std::is_enum_v<Enum>
    void SetState(Enum state) { SetState(static_cast<int>(state)); }

    // Compares with the current state, not a pending request.
    bool IsState(int state) const { return m_currentState == state; }
    template <typename Enum>
    requires std::is_enum_v<Enum>
    bool IsState(Enum state) const { return IsState(static_cast<int>(state)); }

    int GetState() const { return m_currentState; }
    int GetLastState() const { return m_lastState; }
    float GetStateTime() const { return m_time; }

    // The step, once per frame: adds the frame time, carries out a pending transition (exit,
    // enter, time reset) and runs the current state's per-frame callback. Throws std::out_of_range
    // when the state to enter, or the current state, is outside 0..n-1; a rejected target is not
    // entered and leaves the current state as it was.
    void Update();

    static void Execute(const Function& f);

private:
    void CheckIndex(int state, const char* operation) const;

    int m_currentState = -1;
    int m_NextState = -1;
    int m_lastState = -1;
    bool m_debug;
    std::vector<Function> m_onEnterFunc;
    std::vector<Function> m_onUpdateFunc;
    std::vector<Function> m_onExitFunc;
    float m_time = 0.0f;
};

}  // namespace PXGameplay
