#include "game/feedback/DoorFeedback.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "game/feedback/FeedbackSounds.h"
#include "game/level/Door.h"

ENGINE_REGISTER_COMPONENT(DoorFeedback, "DoorFeedback");

void DoorFeedback::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_sounds", m_sounds);
}

void DoorFeedback::Start() { m_door.Reset(gameObject().GetComponentInChildren<Door>(true)); }

void DoorFeedback::Update() {
    const Door* door = m_door.Get();
    if (!door) return;
    // Every Start has run by the first Update: a door that starts open makes no sound, nor does
    // one a restart closes again.
    if (m_watching && door->IsOpened() && !m_open && m_sounds) PlayFeedbackSound(m_sounds->m_doorOpen);
    m_open = door->IsOpened();
    m_watching = true;
}
