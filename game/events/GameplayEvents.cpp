/*
 * Defines the game-wide events and a thin static sender for each. A sender passes straight on to
 * its event's Send and keeps no state, so a notification reaches listeners only through the event
 * they subscribed to. Each event is given its qualified name as a string.
 */
#include "game/events/GameplayEvents.h"

// Constant-initialised, so components created by other static initialisers may already subscribe.
constinit PXCore::Event<GameplayEvents::BasicDelegate> GameplayEvents::ResetEvent{"GameplayEvents::ResetEvent"};
// constinit makes the build fail if an initialiser ever needs run-time code, so the start-up
// guarantee cannot be lost unnoticed.
constinit PXCore::Event<GameplayEvents::BasicDelegate> GameplayEvents::StartGameEvent{"GameplayEvents::StartGameEvent"};
constinit PXCore::Event<GameplayEvents::BasicDelegate> GameplayEvents::LoadNextSceneEvent{
    "GameplayEvents::LoadNextSceneEvent"};
// The one event here that carries an argument: its handlers must accept a Character pointer.
constinit PXCore::Event<GameplayEvents::PrisonerAttack> GameplayEvents::PrisonerAttackEvent{
    "GameplayEvents::PrisonerAttackEvent"};
constinit PXCore::Event<GameplayEvents::BasicDelegate> GameplayEvents::LevelComplete{"GameplayEvents::LevelComplete"};
constinit PXCore::Event<GameplayEvents::BasicDelegate> GameplayEvents::StageComplete{"GameplayEvents::StageComplete"};
constinit PXCore::Event<GameplayEvents::BasicDelegate> GameplayEvents::GameOver{"GameplayEvents::GameOver"};
constinit PXCore::Event<GameplayEvents::BasicDelegate> GameplayEvents::RestartedGame{"GameplayEvents::RestartedGame"};
constinit PXCore::Event<GameplayEvents::BasicDelegate> GameplayEvents::GameStarted{"GameplayEvents::GameStarted"};

void GameplayEvents::SendResetEvent() { ResetEvent.Send(); }
void GameplayEvents::SendStartGameEvent() { StartGameEvent.Send(); }
void GameplayEvents::SendLoadNextSceneEvent() { LoadNextSceneEvent.Send(); }
void GameplayEvents::SendPrisonerAttackEvent(Character* guard) { PrisonerAttackEvent.Send(guard); }
void GameplayEvents::SendLevelCompleteEvent() { LevelComplete.Send(); }
void GameplayEvents::SendStageCompleteEvent() { StageComplete.Send(); }
void GameplayEvents::SendGameOverEvent() { GameOver.Send(); }
void GameplayEvents::SendRestartGameEvent() { RestartedGame.Send(); }
// Raises GameStarted, which is separate from the StartGameEvent raised by SendStartGameEvent; a
// listener to one does not hear the other.
void GameplayEvents::SendGameStartedEvent() { GameStarted.Send(); }
