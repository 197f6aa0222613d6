/*
 * Keeps a prisoner inert until the player touches its trigger, then hands its body to the flock
 * and, while guards are reported, to the inherited chase. Free and Reset are opposites for the
 * look, the kinematic flag and the trigger. The state handlers switch the flock agent on and off
 * so that flocking and chasing do not compete for the body. The player's list of freed prisoners
 * is shared state: Free adds to it and DeadOnEnter removes from it.
 */
#include "game/characters/Prisoner.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/gameplay/flocking/FlockAgent.h"
#include "framework/gameplay/flocking/FlockManager.h"
#include "game/characters/Player.h"
#include "game/core/GameManager.h"

ENGINE_REGISTER_COMPONENT(Prisoner, "Prisoner");

void Prisoner::Reflect(engine::Fields& f) {
    PrisonerParent::Reflect(f);
    f("m_body", m_body);
    f("m_rightLeg", m_rightLeg);
    f("m_leftLeg", m_leftLeg);
    f("m_head", m_head);
    f("m_rightHand", m_rightHand);
    f("m_leftHand", m_leftHand);
    f("m_worldCanvas", m_worldCanvas);
}

void Prisoner::Awake() {
    PrisonerParent::Awake();
    m_flockAgent.Reset(GetComponent<PXGameplay::FlockAgent>());
    m_sphereCollider.Reset(GetComponent<engine::SphereCollider>());
    m_guardsTarget.clear();
    m_stateMachine.emplace(States::COUNT);
    PXGameplay::StateMachine& machine = *m_stateMachine;
    machine.RegisterState(States::WAITING_START_GAME, [this] { IdleOnEnter(); });
    machine.RegisterState(States::IDLE, [this] { IdleOnEnter(); });
    machine.RegisterState(
        States::FOLLOW, [this] { FollowOnEnter(); }, [this] { FollowOnUpdate(); });
    machine.RegisterState(
        States::ATTACK, [this] { AttackOnEnter(); }, [this] { AttackOnUpdate(); });
    machine.RegisterState(States::DEAD, [this] { DeadOnEnter(); });
}

void Prisoner::Start() {
    // The base Start already calls the virtual Reset, which enters WAITING_START_GAME and so needs
    // the FlockAgent found in Awake. The flock manager is looked up only afterwards, so Reset must
    // not depend on it.
    PrisonerParent::Start();
    GameManager* manager = GameManager::Instance();
    PXGameplay::FlockManager* flock = manager ? manager->FlockManager() : nullptr;
    if (!flock) throw std::logic_error("prisoner '" + name() + "' needs the game manager's flock manager");
    m_flockManager.Reset(flock);
    flock->RegisterFlockAgent(&Agent());
    Reset();
}

void Prisoner::OnDestroy() {
    // The flock forgets every agent at once: a stage unloads all its prisoners together.
    if (PXGameplay::FlockManager* flock = m_flockManager.Get()) flock->ClearAgentList();
}

PXGameplay::FlockAgent& Prisoner::Agent() const {
    if (PXGameplay::FlockAgent* agent = m_flockAgent.Get()) return *agent;
    throw std::logic_error("prisoner '" + name() + "' has no FlockAgent");
}

// Takes the swap as a member function pointer, so the list of six parts is written once for both
// looks.
void Prisoner::ForEachPart(void (MeshChanger::*swap)() const) const {
    for (const MeshChanger* part : {&m_body, &m_leftLeg, &m_rightLeg, &m_head, &m_leftHand, &m_rightHand})
        (part->*swap)();
}

// Freeing.

void Prisoner::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(PLAYER_TAG)) return;
    GameManager* manager = GameManager::Instance();
    // The tag only tells that a player touched the trigger; the player itself comes from the game
    // manager. Without one the prisoner stays as it is.
    if (::Player* player = manager ? manager->Player() : nullptr) Free(*player);
}

void Prisoner::Free(::Player& player) {
    ForEachPart(&MeshChanger::SwapToNormal);
    player.Prisoners().emplace_back(this);
    MainBody().SetIsKinematic(false);
    // With the trigger off, a second touch cannot put the same prisoner on the player's list
    // twice.
    if (engine::SphereCollider* trigger = m_sphereCollider.Get()) trigger->SetEnabled(false);
    Machine().SetState(States::FOLLOW);
    if (const engine::GameObject* notice = m_worldCanvas.Get()) {
        const engine::Vector3 at = player.transform().position();
        const engine::Transform& model = notice->transform();
        // The notice appears at the player's x and z, raised by the model's own height: a player
        // at y 0.5 and a model at y 2 put it at 2.5.
        engine::Instantiate(*notice, engine::Vector3{at.x, at.y + model.position().y, at.z}, model.rotation());
    }
}

// States.

void Prisoner::IdleOnEnter() { Agent().SetCanMove(false); }

void Prisoner::FollowOnEnter() {
    // Only a return from a fight has a chase routine to end; left running, it would go on driving
    // the body against the flock. The leftover velocity is cleared so that it does not carry into
    // following.
    if (Machine().GetLastState() == static_cast<int>(States::ATTACK)) {
        PlayIdleAnimation();
        StopAllRoutines();
        engine::Rigidbody& body = MainBody();
        body.SetVelocity(engine::Vector3::zero());
        body.SetAngularVelocity(engine::Vector3::zero());
    }
    Agent().SetCanMove(true);
}

void Prisoner::FollowOnUpdate() {
    GameManager* manager = GameManager::Instance();
    if (const ::Player* player = manager ? manager->Player() : nullptr)
        transform().LookAt(player->transform().position());
    // The animation follows the body's actual speed, so a follower at 1.9 stands idle and one at
    // exactly 2.0 runs.
    if (MainBody().velocity().magnitude() < RUN_SPEED) {
        PlayIdleAnimation();
    } else {
        PlayRunAnimation();
    }
}

void Prisoner::AttackOnEnter() {
    PrisonerParent::AttackOnEnter();
    // The chase routine now moves the body, so the flock agent has to let go of it until FOLLOW is
    // entered again.
    Agent().SetCanMove(false);
}

void Prisoner::AttackOnUpdate() {
    PrisonerParent::AttackOnUpdate();
    // The base update has already tried the other reported guards, so the prisoner goes back to
    // following only when none of them is alive.
    if (!m_guardTarget) Machine().SetState(States::FOLLOW);
}

void Prisoner::DeadOnEnter() {
    StopAllRoutines();
    Agent().SetCanMove(false);
    engine::Rigidbody& body = MainBody();
    body.SetVelocity(engine::Vector3::zero());
    body.SetAngularVelocity(engine::Vector3::zero());
    GameManager* manager = GameManager::Instance();
    // Leaving the list keeps the dead prisoner from being chosen among the player's freed ones.
    // Comparing by pointer removes every entry for it.
    if (::Player* player = manager ? manager->Player() : nullptr)
        std::erase_if(player->Prisoners(), [this](const engine::Ref<Character>& freed) { return freed.Get() == this; });
}

// Notifications and damage.

void Prisoner::Hitted(float damage) {
    Character::Hitted(damage);
    if (IsDead()) Machine().SetState(States::DEAD);
}

void Prisoner::Reset() {
    PrisonerParent::Reset();
    ForEachPart(&MeshChanger::SwapToFade);
    m_guardsTarget.clear();
    // Kinematic again, so physics does not push the waiting prisoner about, and the trigger is
    // switched back on so that it can be freed anew.
    MainBody().SetIsKinematic(true);
    if (engine::SphereCollider* trigger = m_sphereCollider.Get()) trigger->SetEnabled(true);
    Machine().SetState(States::WAITING_START_GAME);
}

void Prisoner::HandleStartGameEvent() { Machine().SetState(States::IDLE); }

void Prisoner::HandlePrisionerAttack(Character* guard) {
    PrisonerParent::HandlePrisionerAttack(guard);
    // The base call records the guard in any state, but only a follower starts fighting. In ATTACK
    // the new guard just joins the list, and the running chase is not restarted.
    if (IsState(States::FOLLOW)) Machine().SetState(States::ATTACK);
}
