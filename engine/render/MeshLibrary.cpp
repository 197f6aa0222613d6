/*
 * Keeps one table from asset path to build function and finished mesh: Register fills in the
 * function, and Find runs it on the first request and returns the same mesh from then on.
 */
#include "engine/render/MeshLibrary.h"

#include <map>
#include <stdexcept>

namespace engine {

namespace {

struct Entry {
    MeshLibrary::Builder build = nullptr;
    std::shared_ptr<const Mesh> built;
};

// Filled during static initialisation, so it must exist before the first registration.
std::map<std::string, Entry, std::less<>>& Entries() {
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

}  // namespace

bool MeshLibrary::Register(std::string path, Builder build) {
    // The emplace leaves an existing entry untouched, so the first registration survives the
    // throw.
    if (!Entries().emplace(path, Entry{build, nullptr}).second)
        throw std::logic_error("mesh \"" + path + "\" is registered twice");
    // A value to return lets the macro register by initialising a static bool.
    return true;
}

std::shared_ptr<const Mesh> MeshLibrary::Find(const std::string& path) {
    const auto found = Entries().find(path);
    if (found == Entries().end()) return nullptr;
    Entry& entry = found->second;
    if (!entry.built) entry.built = std::make_shared<const Mesh>(entry.build());
    return entry.built;
}

}  // namespace engine
