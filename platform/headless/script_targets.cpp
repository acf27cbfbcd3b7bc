/*
 * Works out where on the screen a scripted tap or click must press so that the named object is the
 * one that gets it. The path is looked up first; the object then goes through the tap checks, for
 * colliders in the world, or the click checks, for UI elements. Both look at the object's state,
 * then at its screen position, and last cast a ray there to see what would take the press. A
 * refusal comes back as a reason, which is joined with the script line into one message.
 */
#include "platform/headless/script_targets.h"

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "platform/headless/play_script.h"

namespace platform {

namespace {

// The edges count as on the screen, so a point at exactly the screen's width passes.
bool onScreen(engine::World& world, engine::Vec2 p) {
  engine::Vec2 screen = world.screenSize();
  return p.x >= 0.0f && p.y >= 0.0f && p.x <= screen.x && p.y <= screen.y;
}

// An object counts as within itself.
bool isWithin(const engine::GameObject& object, const engine::GameObject& ancestor) {
  for (const engine::GameObject* at = &object; at != nullptr; at = at->parent()) {
    if (at == &ancestor) {
      return true;
    }
  }
  return false;
}

// An empty `rest` gives `top` itself. At each level the first live child of that name is taken,
// and its namesakes are not tried if the path ends in nothing further down.
engine::GameObject* findBelow(engine::GameObject& top, std::string_view rest) {
  engine::GameObject* at = &top;
  while (at != nullptr && !rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view name = rest.substr(0, slash);
    engine::GameObject* found = nullptr;
    for (engine::GameObject* child : at->children()) {
      if (!child->isDestroyed() && child->name() == name) {
        found = child;
        break;
      }
    }
    at = found;
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return at;
}

}  // namespace

// The first name is tried as a scene first and as a top object after that, so a scene wins where
// both readings lead to an object. If the scene reading finds nothing, the whole path is still
// tried from the top objects.
engine::GameObject* findByPath(engine::World& world, std::string_view path) {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (const engine::LoadedScene& scene : world.loadedScenes()) {
    // A scene name alone names no object, so a path of one name is left to the second loop.
    if (scene.name != first || rest.empty()) {
      continue;
    }
    size_t next = rest.find('/');
    std::string_view topName = rest.substr(0, next);
    std::string_view below =
        next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    for (const auto& object : world.objects()) {
      if (object->parent() == nullptr && !object->isDestroyed() &&
          object->sceneHandle() == scene.handle && object->name() == topName) {
        // A top object without the rest of the path does not end the search: another one of the
        // same name may have it.
        if (engine::GameObject* found = findBelow(*object, below)) {
          return found;
        }
      }
    }
  }
  for (const auto& object : world.objects()) {
    if (object->parent() == nullptr && !object->isDestroyed() && object->name() == first) {
      if (engine::GameObject* found = findBelow(*object, rest)) {
        return found;
      }
    }
  }
  return nullptr;
}

bool tapPoint(engine::World& world, engine::GameObject& object, engine::Vec2& point,
              std::string& why) {
  if (!object.activeInHierarchy()) {
    why = "the object is not active";
    return false;
  }
  engine::Collider* collider = nullptr;
  // Only the first enabled collider counts; if its centre is covered, a second one on the same
  // object is not tried.
  for (const auto& component : object.components()) {
    auto* c = dynamic_cast<engine::Collider*>(component.get());
    if (c != nullptr && c->isActiveAndEnabled()) {
      collider = c;
      break;
    }
  }
  if (collider == nullptr) {
    why = "the object has no enabled collider";
    return false;
  }
  engine::Camera* camera = engine::Camera::mainCamera(world);
  if (camera == nullptr) {
    why = "there is no main camera";
    return false;
  }
  engine::Vec3 screen = camera->worldToScreenPoint(collider->worldCenter());
  point = {screen.x, screen.y};
  // The depth is checked as well as the position, because a point behind the camera can still
  // project to a place inside the screen.
  if (screen.z <= camera->nearClipPlane || !onScreen(world, point)) {
    why = "its collider is off the screen";
    return false;
  }
  if (engine::Graphic* graphic = engine::raycastUI(world, point)) {
    why = "the UI element \"" + graphic->gameObject().name() + "\" lies over it";
    return false;
  }
  engine::RaycastHit hit;
  // Objects are compared, not colliders, so a hit on another collider of the same object also
  // passes. On a miss the `||` stops before `hit.collider` is followed.
  if (!engine::raycast(world, camera->screenPointToRay(point), camera->farClipPlane, hit) ||
      &hit.collider->gameObject() != &object) {
    why = hit.collider
              ? "the collider of \"" + hit.collider->gameObject().name() + "\" lies in front of it"
              : "its collider cannot be hit at its centre";
    return false;
  }
  return true;
}

bool clickPoint(engine::World& world, engine::GameObject& object, engine::Vec2& point,
                std::string& why) {
  if (!object.activeInHierarchy()) {
    why = "the element is not active";
    return false;
  }
  if (!engine::elementCentreOnScreen(object, point)) {
    why = "the object is not a UI element on a canvas";
    return false;
  }
  if (!onScreen(world, point)) {
    why = "its centre is off the screen";
    return false;
  }
  engine::Graphic* top = engine::raycastUI(world, point);
  if (top == nullptr) {
    why = "nothing at its centre takes the pointer";
    return false;
  }
  // Both directions are allowed. A button may be hit through its label, a child, and a label may
  // be named while the button above it in the tree takes the pointer. A sibling on top is refused.
  if (!isWithin(top->gameObject(), object) && !isWithin(object, top->gameObject())) {
    why = "the UI element \"" + top->gameObject().name() + "\" lies over it";
    return false;
  }
  return true;
}

bool commandPoint(engine::World& world, const PlayCommand& command, engine::Vec2& point,
                  std::string& error) {
  const bool tap = command.kind == PlayCommand::Kind::Tap;
  engine::GameObject* object = findByPath(world, command.path);
  // This reason stands only if the lookup fails; otherwise the refusing check overwrites it.
  std::string why = "no object at this path";
  if (object != nullptr &&
      (tap ? tapPoint(world, *object, point, why) : clickPoint(world, *object, point, why))) {
    return true;
  }
  error = "script line " + std::to_string(command.line) + ": " + (tap ? "tap " : "click ") +
          command.path + ": " + why;
  return false;
}

}  // namespace platform
