#pragma once

#include <memory>

#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

class Door;
struct FeedbackSounds;

// The creak of the Door below this object as it swings open.
class DoorFeedback : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

    void Reflect(engine::Fields& f) override;

private:
    std::shared_ptr<const FeedbackSounds> m_sounds;

    engine::Ref<Door> m_door;
    bool m_open = false;
    bool m_watching = false;
};
