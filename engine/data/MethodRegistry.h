#pragma once
// The methods that authored hooks may call, by target type and name. Each subsystem's
// registration function adds its own; a hook listener names a method and, optionally,
// one argument of an object reference, an integer, a float, a text or a boolean.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

using MethodArgument = std::variant<std::monostate, Ref<Object>, int, float, std::string, bool>;

enum class ArgumentKind { None, Object, Int, Float, String, Bool };

ArgumentKind KindOf(const MethodArgument& argument);
std::string_view KindName(ArgumentKind kind);

class MethodRegistry {
  public:
    struct Method {
        std::string typeName;
        std::string name;
        ArgumentKind argument = ArgumentKind::None;
        std::function<bool(const Object&)> accepts;  // is the target of the registered type
        std::function<void(Object&, const MethodArgument&)> call;
    };

    template <typename T>
    static void Add(std::string typeName, std::string name, void (T::*method)()) {
        Register({std::move(typeName), std::move(name), ArgumentKind::None, Accepts<T>(),
                  [method](Object& target, const MethodArgument&) {
                      (static_cast<T&>(target).*method)();
                  }});
    }

    template <typename T, typename Arg>
    static void Add(std::string typeName, std::string name, void (T::*method)(Arg)) {
        using Plain = std::remove_cvref_t<Arg>;
        Method entry{std::move(typeName), std::move(name), ArgumentKind::None, Accepts<T>(), {}};
        if constexpr (std::is_pointer_v<Plain>) {
            using Target = std::remove_pointer_t<Plain>;
            entry.argument = ArgumentKind::Object;
            entry.call = [method](Object& target, const MethodArgument& argument) {
                Object* object = std::get<Ref<Object>>(argument).get();
                (static_cast<T&>(target).*method)(dynamic_cast<Target*>(object));
            };
        } else {
            entry.argument = std::is_same_v<Plain, bool>    ? ArgumentKind::Bool
                             : std::is_same_v<Plain, int>   ? ArgumentKind::Int
                             : std::is_same_v<Plain, float> ? ArgumentKind::Float
                                                            : ArgumentKind::String;
            static_assert(std::is_same_v<Plain, bool> || std::is_same_v<Plain, int> ||
                              std::is_same_v<Plain, float> || std::is_same_v<Plain, std::string>,
                          "hook methods take an object pointer, int, float, bool or std::string");
            entry.call = [method](Object& target, const MethodArgument& argument) {
                (static_cast<T&>(target).*method)(std::get<Plain>(argument));
            };
        }
        Register(std::move(entry));
    }

    // A static function, called through a hook whose target is of type T.
    template <typename T>
    static void AddStatic(std::string typeName, std::string name, void (*function)()) {
        Register({std::move(typeName), std::move(name), ArgumentKind::None, Accepts<T>(),
                  [function](Object&, const MethodArgument&) { function(); }});
    }
    template <typename T, typename Arg>
    static void AddStatic(std::string typeName, std::string name, void (*function)(Arg)) {
        using Plain = std::remove_cvref_t<Arg>;
        static_assert(std::is_same_v<Plain, bool> || std::is_same_v<Plain, int> ||
                      std::is_same_v<Plain, float> || std::is_same_v<Plain, std::string>);
        const ArgumentKind kind = std::is_same_v<Plain, bool>    ? ArgumentKind::Bool
                                  : std::is_same_v<Plain, int>   ? ArgumentKind::Int
                                  : std::is_same_v<Plain, float> ? ArgumentKind::Float
                                                                 : ArgumentKind::String;
        Register({std::move(typeName), std::move(name), kind, Accepts<T>(),
                  [function](Object&, const MethodArgument& argument) {
                      function(std::get<Plain>(argument));
                  }});
    }

    // The method of this name taking this kind of argument that the target accepts.
    static const Method* Find(const Object& target, std::string_view name, ArgumentKind argument);
    // Whether any type registers a method of this name (for data checks).
    static bool Knows(std::string_view name);
    static void Register(Method method);

  private:
    template <typename T>
    static std::function<bool(const Object&)> Accepts() {
        return [](const Object& target) { return dynamic_cast<const T*>(&target) != nullptr; };
    }
};

}  // namespace engine
