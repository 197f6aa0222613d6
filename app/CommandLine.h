#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the player or a script asked for on the command line.
struct CommandLine {
    // Empty when not given: the default is worked out only when needed (DefaultDataDir).
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::string scene = "Main";
    std::optional<int> level;
    std::optional<int> seed;
    std::optional<int> frames;
    std::optional<int> levels;
    std::optional<float> maxSeconds;
    std::optional<std::filesystem::path> screenshot;
    // Window size; a side not given follows the other at 9:16, neither given sizes the window to the display.
    std::optional<int> width;
    std::optional<int> height;
    bool headless = false;
    bool autoplay = false;
    bool resetProgress = false;
    bool help = false;
    bool version = false;
};

// The most game time `--max-seconds` gives a level: a day.
constexpr float MAX_LEVEL_SECONDS = 24 * 60 * 60;

// Parses argv; on a usage mistake returns nullopt and fills `error` with one line.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// $XDG_DATA_HOME/cellbreak, else ~/.local/share/cellbreak, else cellbreak-data in the working
// directory; nullopt with `error` set to one line when none of them can be had.
std::optional<std::filesystem::path> DefaultDataDir(std::string& error);
