/*
 * Maps an ever-growing stage index onto a finite level list by repeating the list's tail.
 */
#include "framework/gameplay/stages/LoopedLevelIndex.h"

#include <stdexcept>
#include <string>

namespace PXGameplay {

int LoopedLevelIndex(int stageIndex, int listLength, int loopedLevelBuffer) {
    if (stageIndex < 0) throw std::out_of_range("no level for stage index " + std::to_string(stageIndex));
    if (stageIndex < listLength) return stageIndex;
    if (loopedLevelBuffer < 1 || loopedLevelBuffer > listLength) {
        throw std::out_of_range("no level for stage index " + std::to_string(stageIndex) + ": " +
                                std::to_string(listLength) + " levels with a looped buffer of " +
                                std::to_string(loopedLevelBuffer));
    }
    // With 10 levels and a buffer of 3, stage 12 gives 7 + 2 % 3 = 9 and stage 13 starts again at
    // 7.
    return (listLength - loopedLevelBuffer) + (stageIndex - listLength) % loopedLevelBuffer;
}

}  // namespace PXGameplay
