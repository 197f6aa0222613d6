// Content files as the game reads them, with every component and asset kind of the game
// registered: the text is read both as a scene (objects, components, references, prefab
// instances from the shipped prefabs) and as a config asset of whatever type it names. Either
// reader takes it or refuses it with one AssetError line that names the file; nothing else may
// escape.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneReader.h"
#include "engine/audio/Audio.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::Require;

// The shipped assets seen through a folder of our own, so that the input can sit beside them as
// one more asset file.
const std::filesystem::path& AssetRoot() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path made = fuzz_support::ScratchDir() / "assets";
        std::filesystem::create_directories(made);
        for (const auto& entry : std::filesystem::directory_iterator(CELLBREAK_FUZZ_ASSETS)) {
            std::filesystem::create_directory_symlink(entry.path(), made / entry.path().filename());
        }
        engine::Audio::Init(engine::AudioMode::Null);
        return made;
    }();
    return root;
}

void CheckRefusal(const engine::AssetError& error, const std::string& file) {
    const std::string_view message = error.what();
    Require(message.starts_with(file), "an asset error does not name the file: " + std::string(message));
    Require(message.size() > file.size() + 2, "an asset error does not say what is wrong");
    Require(fuzz_support::IsOneLine(message), "an asset error is not one line: " + std::string(message));
}

void ReadAsScene(const std::string& file) {
    try {
        engine::SceneReader::ReadObjects(engine::SceneReader::ParseFile(file), file);
    } catch (const engine::AssetError& error) {
        CheckRefusal(error, file);
    }
}

void ReadAsConfigAsset(const std::string& name, const std::string& file) {
    try {
        engine::Assets::CheckConfigAsset(name);
    } catch (const engine::AssetError& error) {
        CheckRefusal(error, file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& root = AssetRoot();
    const fuzz_support::FreshEngine freshEngine;
    engine::Assets::SetRoot(root);
    const std::string file = (root / "Fuzz.asset.json").string();
    fuzz_support::WriteFile(file, fuzz_support::AsText(data, size));
    ReadAsScene(file);
    ReadAsConfigAsset("Fuzz", file);
    return 0;
}
