#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the player or a script asked for on the command line.
struct CommandLine {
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

// Parses argv; on a usage mistake returns nullopt and fills `error` with one line.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
std::filesystem::path DefaultDataDir();
