#pragma once

namespace engine {

class Animator;

// The animators the frame's animation stage advances: those enabled on active objects.
class AnimatorSystem {
public:
    static void Add(Animator& animator);
    static void Remove(Animator& animator);
    // Advances every listed animator that is still enabled and active by Time::deltaTime().
    static void AdvanceAll();
};

}  // namespace engine
