#pragma once

#include <memory>
#include <string>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"

namespace engine {

// Reads `<root>/<path>.asset.json` of type `typeName` into `record`, failing with an AssetError
// that names the file. Returns the file's name for follow-up checks.
std::string ReadConfigFile(const std::string& path, const std::string& typeName, void* record,
                           Assets::Reflector reflect);

// Registers T as a JSON config asset whose loads are followed by `check(asset, file)`, which fixes
// up derived data and throws AssetError on content that reads well but cannot work.
template <class T>
bool RegisterCheckedConfig(const std::string& typeName, void (*check)(T& asset, const std::string& file)) {
    Assets::RegisterType<T>(typeName);
    return Assets::RegisterLoader<T>([typeName, check](const std::string& path) {
        auto asset = std::make_shared<T>();
        const std::string file = ReadConfigFile(path, typeName, asset.get(), &detail::ReflectErased<T>);
        check(*asset, file);
        return std::shared_ptr<const T>(std::move(asset));
    });
}

}  // namespace engine
