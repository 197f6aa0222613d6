#pragma once

#include <optional>

struct CommandLine;

// Game time a level may take under `--autoplay` before it fails: `--max-seconds`, else two
// minutes, so a level that gets stuck always ends with its failed line.
float AutoplayLevelTimeLimit(const CommandLine& cl);

// The seed autoplay plays from: `--seed`, else a fixed one, so a level check repeats.
int AutoplaySeed(const CommandLine& cl);

// `--autoplay`: a driver plays every level from its route; each level that ends prints
// "level <n>: complete in <s> s" or "level <n>: failed in <s> s", and after `--levels N` of them
// the program is asked to end.
class AutoplaySession {
public:
    // Puts the driver in place once the first scene has woken; each level is played from
    // `seed` + its number, so a level's check repeats whatever came before it.
    AutoplaySession(const CommandLine& cl, int seed);
    // Prints "<complete> passed, <failed> failed"; 0 when every level completed, else 1.
    int Finish() const;

    int levelsEnded() const { return m_complete + m_failed; }

private:
    std::optional<int> m_levels;
    float m_timeLimit;
    int m_seed;
    int m_complete = 0;
    int m_failed = 0;
};
