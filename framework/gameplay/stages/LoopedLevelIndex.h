#pragma once

namespace PXGameplay {

// The list entry a stage index plays once the index may run past a list of `listLength` levels:
// indices inside the list map to themselves, later ones cycle through the last `loopedLevelBuffer`
// entries for ever. Throws std::out_of_range naming the stage index when no entry fits (negative
// index, empty list, buffer outside 1..listLength).
int LoopedLevelIndex(int stageIndex, int listLength, int loopedLevelBuffer);

}  // namespace PXGameplay
