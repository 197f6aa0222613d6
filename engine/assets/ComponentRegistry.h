#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

// Component types by the name content files use, and the methods buttons and animation events call
// by name.
class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    template <class T>
    static bool Register(std::string name) {
        Add(std::move(name), typeid(T), &Make<T>);
        return true;
    }
    // Makes any type added through AddComponent<T> copyable by Instantiate, registered or not.
    template <class T>
    static void Remember() {
        if constexpr (std::is_default_constructible_v<T>) {
            static const bool once = (AddFactoryOnly(typeid(T), &Make<T>), true);
            (void)once;
        }
    }

    static std::unique_ptr<Component> Create(std::string_view name);
    static std::unique_ptr<Component> CreateLike(const Component& original);
    static bool Has(std::string_view name);
    static const std::string& NameOf(const Component& component);
    static std::vector<std::string> Names();

    // Methods with no argument, or one argument given as text in content (ints, floats, strings).
    template <class T>
    static bool RegisterMethod(std::string name, void (T::*method)()) {
        AddMethod(std::move(name), [method](Component& c, std::string_view) {
            auto* typed = dynamic_cast<T*>(&c);
            if (typed) (typed->*method)();
            return typed != nullptr;
        });
        return true;
    }
    template <class T, class Arg>
    static bool RegisterMethod(std::string name, void (T::*method)(Arg)) {
        AddMethod(std::move(name), [method](Component& c, std::string_view argument) {
            auto* typed = dynamic_cast<T*>(&c);
            if (typed) (typed->*method)(ConvertArgument<std::decay_t<Arg>>(argument));
            return typed != nullptr;
        });
        return true;
    }
    // Calls the method on the component if its type (or a base) registered one of that name.
    static bool Invoke(Component& target, std::string_view method, std::string_view argument = {});
    static bool HasMethod(std::string_view method);

private:
    using Invoker = std::function<bool(Component&, std::string_view)>;
    template <class T>
    static std::unique_ptr<Component> Make() {
        return std::unique_ptr<Component>(new T());
    }
    template <class A>
    static A ConvertArgument(std::string_view text);
    static void Add(std::string name, std::type_index type, Factory factory);
    static void AddFactoryOnly(std::type_index type, Factory factory);
    static void AddMethod(std::string name, Invoker invoker);
};

template <class A>
A ComponentRegistry::ConvertArgument(std::string_view text) {
    if constexpr (std::is_same_v<A, std::string>) {
        return std::string(text);
    } else if constexpr (std::is_same_v<A, bool>) {
        return text == "true" || text == "1";
    } else if constexpr (std::is_integral_v<A>) {
        return static_cast<A>(std::stoll(std::string(text.empty() ? "0" : text)));
    } else if constexpr (std::is_floating_point_v<A>) {
        return static_cast<A>(std::stod(std::string(text.empty() ? "0" : text)));
    } else {
        static_assert(sizeof(A) == 0, "unsupported method argument");
    }
}

}  // namespace engine

// At namespace scope in the component's .cpp: ENGINE_REGISTER_COMPONENT(Door, "Door");
#define ENGINE_REGISTER_CONCAT2(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT2(a, b)
#define ENGINE_REGISTER_COMPONENT(Type, Name)                                                     \
    [[maybe_unused]] static const bool ENGINE_REGISTER_CONCAT(s_registeredComponent_, __LINE__) = \
        ::engine::ComponentRegistry::Register<Type>(Name)
#define ENGINE_REGISTER_METHOD(Type, Method)                                                   \
    [[maybe_unused]] static const bool ENGINE_REGISTER_CONCAT(s_registeredMethod_, __LINE__) = \
        ::engine::ComponentRegistry::RegisterMethod<Type>(#Method, &Type::Method)
