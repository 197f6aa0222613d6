#pragma once

#include <cstdint>

#include "engine/scene/ComponentBase.h"

// The keys the player carries. Sits on the player's object and picks up every "Key" it touches.
class Inventory : public engine::Behaviour {
public:
    enum class ObjectType : std::int32_t { Key = 0 };
    static constexpr const char* KEY_TAG = "Key";

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool HasObject(ObjectType objectType) const;
    void UseObject(ObjectType objectType);
    void HandleResetEvent();

    std::int32_t keys() const { return m_keys; }

    void Reflect(engine::Fields& f) override;

private:
    std::int32_t m_keys = 0;
};
