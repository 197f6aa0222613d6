#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/Fields.h"

namespace engine {

// Config assets (`<root>/<path>.asset.json`, `{"type": "Name", fields…}`) and other loadable
// assets (clips, materials…) by path, loaded once and shared read-only.
class Assets {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // Throws AssetError when the file is missing, malformed or of another type.
    template <class T>
    static std::shared_ptr<const T> Load(const std::string& path) {
        return std::static_pointer_cast<const T>(detail::LoadAssetErased(path, typeid(T)));
    }

    // A reflected type stored as a JSON config asset under `typeName`. The optional check runs on
    // every load: it works out derived data and throws AssetError on content that reads well but
    // cannot work.
    template <class T>
    static bool RegisterType(std::string typeName, void (*check)(T& asset, const std::string& file) = nullptr) {
        AddJsonType(
            typeid(T), std::move(typeName), [] { return std::static_pointer_cast<void>(std::make_shared<T>()); },
            &detail::ReflectErased<T>,
            check ? Checker([check](void* asset, const std::string& file) { check(*static_cast<T*>(asset), file); })
                  : Checker());
        return true;
    }
    // Any other asset kind: the loader gets the path as written and throws AssetError on failure.
    template <class T>
    static bool RegisterLoader(std::function<std::shared_ptr<const T>(const std::string& path)> loader) {
        AddLoader(typeid(T), [loader = std::move(loader)](const std::string& path) {
            return std::static_pointer_cast<const void>(loader(path));
        });
        return true;
    }

    // Reads a config asset file of any registered type (the start-up asset check); throws AssetError.
    static void CheckConfigAsset(const std::string& path);
    // Asset kinds kept in .asset.json files that load through their own function (mixers).
    static bool RegisterCustomType(std::string typeName, std::function<void(const std::string& path)> check);
    static void ClearCache();

    using JsonFactory = std::shared_ptr<void> (*)();
    using Reflector = void (*)(void*, Fields&);
    using Checker = std::function<void(void*, const std::string&)>;
    using Loader = std::function<std::shared_ptr<const void>(const std::string&)>;

private:
    friend std::shared_ptr<const void> detail::LoadAssetErased(const std::string&, const std::type_info&);
    static void AddJsonType(const std::type_info& type, std::string name, JsonFactory factory, Reflector reflect,
                            Checker check);
    static void AddLoader(std::type_index type, Loader loader);
};

}  // namespace engine

#define ENGINE_REGISTER_ASSET(Type, Name)                                                     \
    [[maybe_unused]] static const bool ENGINE_REGISTER_CONCAT(s_registeredAsset_, __LINE__) = \
        ::engine::Assets::RegisterType<Type>(Name)
