/*
 * Turns the argument list into a CommandLine in one left-to-right pass, where an option given
 * twice keeps its last value. Small lambdas fetch and check an option's value, and the strict
 * number parsers refuse text with anything left over. A mistake stops the pass with one line in
 * `error` and no result. The default data folder is worked out separately, from the environment
 * first and the working directory last, so a run that doesn't need it can't fail on it.
 */
#include "CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <system_error>

namespace {

// from_chars takes a leading minus but no plus sign or leading space. The pointer test refuses
// trailing text, so "12x" fails although 12 was read, and an empty or overflowing number comes
// back as an error code.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Plain decimal seconds ("90", "0.5"): no sign, spaces, exponent, hexadecimal or infinity.
bool ParseSeconds(const std::string& text, float& out) {
    // Without a point this is npos, so the first substr covers the whole text and the fraction
    // test is skipped. Both parts must have digits: ".5" and "5." are refused, and so is "1.2.3",
    // whose second part "2.3" still holds a point.
    const std::size_t point = text.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::string_view view(text);
    if (!digits(view.substr(0, point)) || (point != std::string::npos && !digits(view.substr(point + 1)))) return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

// A variable that is set but empty counts as unset; otherwise the path would become relative to
// the working directory. Only the last choice can fail, so `error` is written only there. The
// folder is named here, not created.
std::optional<std::filesystem::path> DefaultDataDir(std::string& error) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "cellbreak";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "cellbreak";
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) {
        error = "no folder for progress: HOME and XDG_DATA_HOME are unset and the working directory cannot be read (" +
                ec.message() + "); give one with --data-dir";
        return std::nullopt;
    }
    return here / "cellbreak-data";
}

std::string UsageText() {
    return "usage: cellbreak [options]\n"
           "  --data-dir DIR       where progress, settings and the log are kept (default: $XDG_DATA_HOME/cellbreak)\n"
           "  --assets DIR         read the game's content from DIR\n"
           "  --scene NAME         open scene NAME instead of Main (samples: Samples/<Name>)\n"
           "  --level N            start at level N\n"
           "  --reset-progress     forget saved progress and settings first\n"
           "  --seed N             seed the random generator\n"
           "  --headless           no window and no audio device; fixed 1/60 s frames\n"
           "  --autoplay           drive the player along each level's route\n"
           "  --levels N           stop after N levels have ended\n"
           "  --frames N           stop after N frames\n"
           "  --max-seconds S      fail a level that takes longer than S seconds of game time\n"
           "  --screenshot FILE    write the last rendered frame to FILE (PNG) at exit\n"
           "  --width W --height H window size (default: portrait 9:16, 80% of the display's height)\n"
           "  --help, --version\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` onto the value, so the loop's own increment then steps past it. The next
        // argument is taken whatever it looks like: "--scene --headless" asks for a scene called
        // "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Stores into `field` only once the number has passed, so a refused value leaves the
        // option unset. The smallest int as `minimum` means no lower bound, and the message then
        // leaves the bound out.
        auto intValue = [&](auto& field, int minimum) {
            std::string text;
            int parsed = 0;
            if (!value(text)) return false;
            if (!ParseInt(text, parsed) || parsed < minimum) {
                const bool bounded = minimum != std::numeric_limits<int>::min();
                error = arg + " needs a whole number" + (bounded ? " of at least " + std::to_string(minimum) : "") +
                        ", not '" + text + "'";
                return false;
            }
            field = parsed;
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a mistake later in the line is still reported instead
            // of the help.
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--autoplay") {
            cl.autoplay = true;
        } else if (arg == "--reset-progress") {
            cl.resetProgress = true;
        } else if (arg == "--data-dir" || arg == "--assets") {
            if (!value(text)) return std::nullopt;
            // An empty folder name would quietly mean the working directory.
            if (text.empty()) {
                error = arg + " needs a folder, not an empty name";
                return std::nullopt;
            }
            (arg == "--data-dir" ? cl.dataDir : cl.assetsDir) = text;
        } else if (arg == "--scene") {
            // Any name is accepted at this point; CheckGameAssets finds out whether the scene
            // exists.
            if (!value(cl.scene)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(text)) return std::nullopt;
            cl.screenshot = text;
        } else if (arg == "--level") {
            // Zero is a valid level here, while the counts and window sides below start at 1.
            if (!intValue(cl.level, 0)) return std::nullopt;
        } else if (arg == "--seed") {
            if (!intValue(cl.seed, std::numeric_limits<int>::min())) return std::nullopt;
        } else if (arg == "--frames") {
            if (!intValue(cl.frames, 1)) return std::nullopt;
        } else if (arg == "--levels") {
            if (!intValue(cl.levels, 1)) return std::nullopt;
        } else if (arg == "--width") {
            if (!intValue(cl.width, 1)) return std::nullopt;
        } else if (arg == "--height") {
            if (!intValue(cl.height, 1)) return std::nullopt;
        } else if (arg == "--max-seconds") {
            float seconds = 0;
            if (!value(text)) return std::nullopt;
            // Zero parses but is refused, since a level needs some time to run. The upper bound is
            // inclusive: 86400 passes and 86401 does not.
            if (!ParseSeconds(text, seconds) || !(seconds > 0) || seconds > MAX_LEVEL_SECONDS) {
                error = "--max-seconds needs a decimal number of seconds above 0 and at most " +
                        std::to_string(static_cast<int>(MAX_LEVEL_SECONDS)) + ", not '" + text + "'";
                return std::nullopt;
            }
            cl.maxSeconds = seconds;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
        // The caller must pass `error` in empty: text already in it would end the parse after the
        // first option.
        if (!error.empty()) return std::nullopt;
    }
    return cl;
}
