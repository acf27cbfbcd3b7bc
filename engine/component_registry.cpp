/*
 * Finds component types by scene name or C++ type, scanning in registration order, so the first of
 * two equal entries wins.
 */
#include "engine/component_registry.h"

namespace engine {

// The result points into `types_`, so a later `add` may invalidate it.
const ComponentType* ComponentRegistry::find(std::string_view name) const {
  for (const ComponentType& type : types_) {
    if (type.name == name) {
      return &type;
    }
  }
  return nullptr;
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
  for (const ComponentType& entry : types_) {
    if (entry.type == type) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace engine
