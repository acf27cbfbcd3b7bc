#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/ref.h"

namespace engine {

class Component;
class GameObject;

/// The argument an animation event or a button binding passes to a named handler: none, an
/// integer, a text or an object.
using HandlerArg = std::variant<std::monostate, int, std::string, Ref<GameObject>>;

/// What became of a call by name.
enum class InvokeResult { Called, UnknownHandler, WrongArgument };

/// One public operation of a component type that content may call by name.
struct HandlerEntry {
  std::string_view name;
  /// Whether the handler takes the kind of argument `arg` holds.
  bool (*accepts)(const HandlerArg& arg);
  void (*call)(Component& self, const HandlerArg& arg);
};

/// The named handlers of one component type, chained to those of its base type.
struct HandlerTable {
  std::span<const HandlerEntry> entries;
  const HandlerTable* base = nullptr;

  /// The handler called `name` in this table or its bases, or null.
  const HandlerEntry* find(std::string_view name) const {
    for (const HandlerTable* table = this; table != nullptr; table = table->base) {
      for (const HandlerEntry& entry : table->entries) {
        if (entry.name == name) {
          return &entry;
        }
      }
    }
    return nullptr;
  }
};

namespace detail {

template <class M>
struct MemberFunction;
template <class C>
struct MemberFunction<void (C::*)()> {
  using Class = C;
  using Arg = std::monostate;
};
template <class C, class A>
struct MemberFunction<void (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
};

}  // namespace detail

/// A table entry for `Method`, a member function of a component taking nothing, an `int`, a
/// text (`std::string` or `const std::string&`) or a `Ref<GameObject>`. A handler that takes
/// nothing ignores any argument it is given, as bindings that pass one to it expect.
template <auto Method>
constexpr HandlerEntry bindHandler(std::string_view name) {
  using Traits = detail::MemberFunction<decltype(Method)>;
  using C = typename Traits::Class;
  using A = typename Traits::Arg;
  static_assert(std::is_same_v<A, std::monostate> || std::is_same_v<A, int> ||
                    std::is_same_v<A, std::string> || std::is_same_v<A, Ref<GameObject>>,
                "a named handler takes nothing, an int, a text or a Ref<GameObject>");
  HandlerEntry entry{name, nullptr, nullptr};
  entry.accepts = [](const HandlerArg& arg) {
    if constexpr (std::is_same_v<A, std::monostate>) {
      (void)arg;
      return true;
    } else {
      return std::holds_alternative<A>(arg);
    }
  };
  entry.call = [](Component& self, const HandlerArg& arg) {
    C& target = static_cast<C&>(self);
    if constexpr (std::is_same_v<A, std::monostate>) {
      (void)arg;
      (target.*Method)();
    } else {
      (target.*Method)(std::get<A>(arg));
    }
  };
  return entry;
}

}  // namespace engine
