#pragma once

#include "framework/core/events/Event.h"

class Character;

// The game's notification hub: whoever raises a game-wide notification and whoever listens to it
// meet only here. Never instantiated.
class GameplayEvents {
public:
    GameplayEvents() = delete;

    using BasicDelegate = PXCore::Handler<>;
    // Receives the guard that has spotted the player or a freed prisoner.
    using PrisonerAttack = PXCore::Handler<Character*>;

    static PXCore::Event<BasicDelegate> ResetEvent;
    static PXCore::Event<BasicDelegate> StartGameEvent;
    static PXCore::Event<BasicDelegate> LoadNextSceneEvent;
    static PXCore::Event<PrisonerAttack> PrisonerAttackEvent;
    static PXCore::Event<BasicDelegate> LevelComplete;
    static PXCore::Event<BasicDelegate> StageComplete;
    static PXCore::Event<BasicDelegate> GameOver;
    static PXCore::Event<BasicDelegate> RestartedGame;
    static PXCore::Event<BasicDelegate> GameStarted;

    static void SendResetEvent();
    static void SendStartGameEvent();
    static void SendLoadNextSceneEvent();
    static void SendPrisonerAttackEvent(Character* guard);
    static void SendLevelCompleteEvent();
    static void SendStageCompleteEvent();
    static void SendGameOverEvent();
    static void SendRestartGameEvent();
    static void SendGameStartedEvent();
};
