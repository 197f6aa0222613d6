/*
 * Maps component names and C++ types to factories, and method names to invokers, so that content
 * can create components and call methods by text. Creation by name and copying by type use
 * separate tables, because a type may have a factory without a name. Lookups that miss return
 * null, false or a shared fallback string rather than throwing.
 */
#include "engine/assets/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/scene/Component.h"

namespace engine {

namespace {

struct Tables {
    std::map<std::string, ComponentRegistry::Factory, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> names;
    std::unordered_map<std::type_index, ComponentRegistry::Factory> factories;
    std::map<std::string, std::vector<std::function<bool(Component&, std::string_view)>>, std::less<>> methods;
};

Tables& T() {
    static Tables tables;
    return tables;
}

// NameOf returns a reference, so its fallback must outlive the call.
const std::string kUnregistered;

}  // namespace

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
    T().names[type] = name;
    T().factories[type] = factory;
    // The name is moved last, after the copy stored above.
    T().byName[std::move(name)] = factory;
}

// Gives the type a factory for CreateLike but no name, so Create cannot find it. emplace leaves an
// existing entry alone.
void ComponentRegistry::AddFactoryOnly(std::type_index type, Factory factory) { T().factories.emplace(type, factory); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = T().byName.find(name);
    return it == T().byName.end() ? nullptr : it->second();
}

std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& original) {
    auto it = T().factories.find(typeid(original));
    return it == T().factories.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return T().byName.contains(name); }

const std::string& ComponentRegistry::NameOf(const Component& component) {
    auto it = T().names.find(typeid(component));
    return it == T().names.end() ? kUnregistered : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : T().byName) out.push_back(name);
    return out;
}

void ComponentRegistry::AddMethod(std::string name, Invoker invoker) {
    T().methods[std::move(name)].push_back(std::move(invoker));
}

bool ComponentRegistry::Invoke(Component& target, std::string_view method, std::string_view argument) {
    auto it = T().methods.find(method);
    if (it == T().methods.end()) return false;
    // Several types can register the same method name. Each invoker tries a cast to its own type,
    // and the first that fits runs, in order of registration: if a base class registered before a
    // derived one, the base's entry handles the derived component.
    for (const auto& invoker : it->second)
        if (invoker(target, argument)) return true;
    return false;
}

bool ComponentRegistry::HasMethod(std::string_view method) { return T().methods.contains(method); }

}  // namespace engine
