// The game in a web page. The page passes its URL parameters as the command line
// (?autoplay&levels=3 is --autoplay --levels 3); assets come packed with the page, progress and
// the log live in the browser's storage.
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GameStart.h"
#include "WebRun.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/platform/web/BrowserStorage.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;
// Where the page's files are: the packed assets, and the folder kept in the browser's storage.
constexpr const char* kAssetsFolder = "/assets";
constexpr const char* kDataFolder = "/data";

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::cerr << "cellbreak: " << error << "\n" << UsageText();
        engine::platform::web::ShowMessage("This address asks for something the game does not know: " + error);
        return kExitUsage;
    }
    if (parsed->help) {
        std::cout << UsageText();
        return kExitOk;
    }
    if (parsed->version) {
        std::cout << "cellbreak " << CELLBREAK_VERSION << "\n";
        return kExitOk;
    }
    // The page has one place for each; a folder from the URL would not be kept or not exist.
    parsed->assetsDir = kAssetsFolder;
    parsed->dataDir = kDataFolder;
    if (const auto code = CheckGameAssets(*parsed)) {
        engine::platform::web::ShowMessage(
            "The game's files are damaged or incomplete; the browser console says which.");
        return *code;
    }

    engine::platform::web::BrowserStorage::Mount(kDataFolder, [cl = *parsed](bool kept) {
        if (!kept)
            engine::platform::web::ShowNotice(
                "This browser keeps no storage for this page: progress will not be kept.");
        OpenPlayerData(cl);
        // A damaged file set aside, or progress reset, is kept so at once.
        engine::platform::web::BrowserStorage::Flush();
        StartWebRun(cl);
    });
    // The runtime stays alive for the storage callback and the main loop.
    return kExitOk;
}
