/*
 * Answers questions about a component through the game object that owns it, and calls handlers by
 * name from the type's own table.
 */
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

World& Component::world() const {
  return owner_->world();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroying_ && owner_->activeInHierarchy();
}

InvokeResult Component::invoke(std::string_view name, const HandlerArg& arg) {
  const HandlerTable* table = handlerTable();
  const HandlerEntry* entry = table != nullptr ? table->find(name) : nullptr;
  if (entry == nullptr) {
    return InvokeResult::UnknownHandler;
  }
  // Checked only after the lookup, so a bad argument for an unlisted name gives `UnknownHandler`,
  // not `WrongArgument`.
  if (!entry->accepts(arg)) {
    return InvokeResult::WrongArgument;
  }
  entry->call(*this, arg);
  return InvokeResult::Called;
}

void Component::startRoutine(double seconds, std::function<void()> step) {
  world().addRoutine(*this, seconds, std::move(step));
}

}  // namespace engine
