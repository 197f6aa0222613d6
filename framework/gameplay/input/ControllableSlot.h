#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace PXGameplay {

// Holds a control receiver. When the receiver is an engine object (the player component), the slot
// reads empty once that object is destroyed, so a stage unload never leaves a dangling receiver.
template <class Interface>
class ControllableSlot {
public:
    void Set(Interface* receiver) {
        m_receiver = receiver;
        m_owner.Reset(dynamic_cast<engine::Object*>(receiver));
        m_ownedByEngine = m_owner.Get() != nullptr;
    }
    void Clear() { Set(nullptr); }

    Interface* Get() const {
        if (m_ownedByEngine && !m_owner) return nullptr;
        return m_receiver;
    }

private:
    Interface* m_receiver = nullptr;
    engine::Ref<engine::Object> m_owner;
    bool m_ownedByEngine = false;
};

}  // namespace PXGameplay
