#pragma once

#include <stdexcept>
#include <string>

#include "engine/assets/Fields.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "framework/ui/ScreenManager.h"
#include "support/HeadlessFixture.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
class Character;
class GameManager;
class Player;
class Prisoner;

namespace character_tests {

// Sets one reflected field of a live component, the way content would have set it.
template <class T>
void SetField(engine::Component& component, const std::string& name, T value) {
    class Setter : public engine::Fields {
    public:
        Setter(const std::string& n, T v) : m_name(n), m_value(std::move(v)) {}
        bool found = false;

    protected:
        void Visit(const engine::FieldRef& field) override {
            if (m_name != field.name) return;
            *static_cast<T*>(field.value) = m_value;
            found = true;
        }

    private:
        std::string m_name;
        T m_value;
    } setter(name, std::move(value));
    component.Reflect(setter);
    if (!setter.found) throw std::logic_error("no field " + name);
}

// A level floor, the game manager with its camera rig, flock and joystick, and the real player
// prefab. The game manager's own level building is switched off: the test places what it needs.
class PlayfieldTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override;

    // The player prefab at `position`; its first frame has not run yet.
    Player* SpawnPlayer(const engine::Vector3& position = {0, 0, 0});
    Prisoner* SpawnPrisoner(const engine::Vector3& position);
    // A stand-in guard: a character that only takes and deals hits.
    Character* SpawnGuard(const engine::Vector3& position, float health = 10.0f);
    // A trigger box tagged "FinishLine" across the level at `z`.
    engine::Collider* SpawnFinishLine(float z);
    // Solid bars across the level at `z`, `width` wide: nothing walks through, as cell bars.
    void SpawnBars(float z, float width);
    engine::Collider& CapsuleOf(Character& character);

    // Whatever screen is on top of the stack, as T.
    template <class T>
    T* TopScreen() const {
        PXUserInterface::Screen* screen = PXUserInterface::ScreenManager::Instance()->GetCurrentScreen();
        return screen ? dynamic_cast<T*>(screen) : nullptr;
    }

    GameManager* m_manager = nullptr;
};

}  // namespace character_tests
