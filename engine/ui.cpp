/*
 * Reads UI components from JSON fields, places canvases on the screen or before a camera, finds
 * what lies under a point, and runs button clicks. Canvases and graphics enter the world's index
 * when they wake and leave it in onDestroy; hit testing and text listing start from the canvases
 * there. A root canvas also puts itself in its rectangle's `root`, by which later lookups
 * recognise it, so those lookups need the canvas to have woken. Hit testing and text listing must
 * agree on layer order and on which subtrees they leave out, so both use isCanvasLayer,
 * canvasLayerBelow and startsNestedLayer.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/input.h"
#include "engine/trig.h"
#include "engine/world.h"

namespace engine {

template <>
struct FieldConverter<CanvasRenderMode> {
  // A value that is not a string compares unequal to both names and ends in the error; `out` then
  // keeps its earlier value.
  static bool read(const nlohmann::json& value, const ObjectIds&, CanvasRenderMode& out,
                   std::string& error) {
    if (value == "overlay") {
      out = CanvasRenderMode::ScreenSpaceOverlay;
    } else if (value == "camera") {
      out = CanvasRenderMode::ScreenSpaceCamera;
    } else {
      error = "expected \"overlay\" or \"camera\"";
      return false;
    }
    return true;
  }
};

template <>
struct FieldConverter<TextAnchor> {
  static bool read(const nlohmann::json& value, const ObjectIds&, TextAnchor& out,
                   std::string& error) {
    static constexpr std::pair<std::string_view, TextAnchor> kNames[] = {
        {"upperLeft", TextAnchor::UpperLeft},       {"upperCenter", TextAnchor::UpperCenter},
        {"upperRight", TextAnchor::UpperRight},     {"middleLeft", TextAnchor::MiddleLeft},
        {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
        {"lowerLeft", TextAnchor::LowerLeft},       {"lowerCenter", TextAnchor::LowerCenter},
        {"lowerRight", TextAnchor::LowerRight},
    };
    // The type is tested first because get<std::string>() throws on a JSON value of another type.
    if (value.is_string()) {
      for (const auto& [name, anchor] : kNames) {
        if (value.get<std::string>() == name) {
          out = anchor;
          return true;
        }
      }
    }
    error = "expected an alignment such as \"middleCenter\" or \"upperLeft\"";
    return false;
  }
};

/// A click binding is {"target": id, "handler": "name", "arg": none | int | text |
/// {"object": id}}.
template <>
struct FieldConverter<ClickBinding> {
  // Fills `out` step by step, so after a failure in "arg" it already holds the new target and
  // handler; use it only when this returns true.
  static bool read(const nlohmann::json& value, const ObjectIds& ids, ClickBinding& out,
                   std::string& error) {
    if (!value.is_object() || !value.contains("target") || !value.contains("handler") ||
        !value["handler"].is_string()) {
      error = "expected {\"target\": id, \"handler\": name, \"arg\": ...}";
      return false;
    }
    // A misspelt key such as "args" is refused here; otherwise the binding would load without its
    // argument.
    for (const auto& [key, unused] : value.items()) {
      if (key != "target" && key != "handler" && key != "arg") {
        error = "unknown field " + key + " of a click binding";
        return false;
      }
    }
    if (!FieldConverter<Ref<GameObject>>::read(value["target"], ids, out.target, error)) {
      error = "target: " + error;
      return false;
    }
    out.handler = value["handler"].get<std::string>();
    // A missing or null "arg" means no argument, so what `out` held before must be cleared.
    out.arg = std::monostate{};
    if (value.contains("arg") && !value["arg"].is_null()) {
      const nlohmann::json& arg = value["arg"];
      int number = 0;
      if (arg.is_string()) {
        out.arg = arg.get<std::string>();
      } else if (arg.is_object() && arg.size() == 1 && arg.contains("object")) {
        Ref<GameObject> object;
        if (!FieldConverter<Ref<GameObject>>::read(arg["object"], ids, object, error)) {
          error = "arg: " + error;
          return false;
        }
        out.arg = object;
      } else if (FieldConverter<int>::read(arg, ids, number, error)) {
        out.arg = number;
      } else {
        // Replaces whatever message the integer converter may have left, since that would mention
        // just one of the accepted forms.
        error = "arg: expected an integer, a text or {\"object\": id}";
        return false;
      }
    }
    return true;
  }
};

void Canvas::describeFields(FieldBinder<Canvas>& fields) {
  fields.field("renderMode", &Canvas::renderMode)
      .field("worldCamera", &Canvas::worldCamera)
      .field("planeDistance", &Canvas::planeDistance)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("overrideSorting", &Canvas::overrideSorting);
}

void Canvas::awake() {
  world().index().canvases.push_back(this);
  // One ancestor with a rectangle is enough to make this canvas nested. The test runs once, here,
  // so a rectangle given to an ancestor later does not change the outcome.
  for (GameObject* p = gameObject().parent(); p != nullptr; p = p->parent()) {
    if (p->transform().rect() != nullptr) {
      return;  // a nested canvas is laid out like any other element
    }
  }
  // `root` is a plain pointer to this component, so onDestroy has to clear it before the canvas
  // goes.
  gameObject().transform().makeRect().root = this;
}

void Canvas::onDestroy() {
  EngineIndex::remove(world().index().canvases, this);
  // The rectangle belongs to the transform and can outlive the canvas. The comparison leaves a
  // `root` set by another canvas alone.
  if (RectTransform* rect = gameObject().transform().rect(); rect && rect->root == this) {
    rect->root = nullptr;
  }
}

float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = gameObject().getComponent<CanvasScaler>();
  // A disabled scaler counts as none, which makes one canvas unit one pixel.
  return scaler && scaler->enabled() ? scaler->scaleFactor(world().screenSize()) : 1.0f;
}

Camera* Canvas::eventCamera() const {
  // Camera mode without a camera gives null too, and callers take null to mean an overlay.
  return renderMode == CanvasRenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
}

Vec2 Canvas::rootSize() const {
  Vec2 screen = world().screenSize();
  float scale = scaleFactor();
  // With a 1600 x 900 screen and a scale of 2 the root is 800 x 450 units. A scale of zero or less
  // would break the division, so the screen size is used as it is.
  return scale > 0.0f ? screen * (1.0f / scale) : screen;
}

Mat4 Canvas::rootToWorld() const {
  Vec2 screen = world().screenSize();
  float scale = scaleFactor();
  if (const Camera* camera = eventCamera()) {
    const Transform& t = camera->gameObject().transform();
    // The view is 2 * distance * tan(fov / 2) high at the canvas plane; dividing by the screen's
    // height gives world units per pixel. For 90 degrees, distance 100 and 1000 pixels that is 200
    // / 1000 = 0.2.
    float worldPerPixel =
        screen.y > 0.0f
            ? 2.0f * planeDistance * tanOf(camera->fieldOfView * kDegToRad * 0.5f) / screen.y
            : 1.0f;
    // Canvas units to pixels, then pixels to world. Continuing the example with scale 2, k is 0.4
    // and the root is 500 units high, which comes to 200: the full height of the view.
    float k = scale * worldPerPixel;
    return Mat4::trs(t.position() + t.forward() * planeDistance, t.rotation(), {k, k, k});
  }
  // The root's origin goes to the middle of the screen, (400, 300) on an 800 x 600 one, so world x
  // and y are pixels from the lower-left corner.
  return Mat4::trs({screen.x * 0.5f, screen.y * 0.5f, 0.0f}, {}, {scale, scale, scale});
}

void CanvasScaler::describeFields(FieldBinder<CanvasScaler>& fields) {
  // The data name "scaleFactor" fills constantScaleFactor, because scaleFactor is the method's
  // name here.
  fields.field("scaleWithScreenSize", &CanvasScaler::scaleWithScreenSize)
      .field("referenceResolution", &CanvasScaler::referenceResolution)
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .field("scaleFactor", &CanvasScaler::constantScaleFactor);
}

float CanvasScaler::scaleFactor(Vec2 screen) const {
  // A zero or negative size has no finite logarithm, so such input falls back to the constant
  // factor.
  if (!scaleWithScreenSize || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f ||
      screen.x <= 0.0f || screen.y <= 0.0f) {
    return constantScaleFactor;
  }
  // Blending logarithms lets a doubled width and a halved height cancel out at a match of 0.5. For
  // a 1600 x 600 screen against 800 x 600 the logs are 1 and 0: match 0 gives 2, match 1 gives 1,
  // and 0.5 gives about 1.41.
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  // Keeps the result between the width ratio and the height ratio.
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Graphic::awake() {
  // Hit testing and layout need a rectangle, so a graphic makes its object a UI element if it is
  // not one yet.
  gameObject().transform().makeRect();
  world().index().graphics.push_back(this);
}

void Graphic::onDestroy() {
  EngineIndex::remove(world().index().graphics, this);
}

void Image::describeFields(FieldBinder<Image>& fields) {
  fields.field("sprite", &Image::spritePath)
      .field("color", &Image::tint)
      .field("raycastTarget", &Image::raycastTarget);
}

void Image::awake() {
  // This override replaces the base version, so it must call it to get the rectangle and the index
  // entry.
  Graphic::awake();
  // With an empty path, a sprite given through setSprite stays in place.
  if (!spritePath.empty()) {
    sprite_ = world().sprites().load(spritePath);
  }
}

void Text::describeFields(FieldBinder<Text>& fields) {
  fields.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("font", &Text::font)
      .field("color", &Text::tint)
      .field("raycastTarget", &Text::raycastTarget);
}

void Button::describeFields(FieldBinder<Button>& fields) {
  fields.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

namespace {

// The first component of `target` whose handler `name` takes `arg`, or null.
Component* handlerOwner(GameObject& target, const std::string& name, const HandlerArg& arg,
                        bool& nameFound) {
  // Lets the caller tell an unknown name from a known one that refuses the argument. A refusal
  // does not end the search: a later component may have the same name and accept.
  nameFound = false;
  for (const auto& component : target.components()) {
    const HandlerTable* table = component->handlerTable();
    const HandlerEntry* entry = table ? table->find(name) : nullptr;
    if (entry != nullptr) {
      nameFound = true;
      if (entry->accepts(arg)) {
        return component.get();
      }
    }
  }
  return nullptr;
}

}  // namespace

// Only reports bad bindings and leaves them in the list; click() looks the handlers up afresh and
// passes over those it cannot resolve.
void Button::awake() {
  for (size_t i = 0; i < onClick.size(); ++i) {
    const ClickBinding& binding = onClick[i];
    GameObject* target = binding.target.get();
    std::string where =
        world().describeObject(gameObject()) + ", Button, field onClick[" + std::to_string(i) + "]";
    bool nameFound = false;
    if (target == nullptr) {
      world().diagnostics().report(where, "the binding has no target object");
    } else if (handlerOwner(*target, binding.handler, binding.arg, nameFound) == nullptr) {
      world().diagnostics().report(
          where, nameFound ? "handler \"" + binding.handler + "\" of \"" + target->name() +
                                 "\" does not take this argument"
                           : "no component of \"" + target->name() + "\" has a handler \"" +
                                 binding.handler + "\"");
    }
  }
}

// Does not test `interactable` or whether the button is enabled; that is up to the caller.
void Button::click() {
  InputRecord record{world().frameCount(), "click", World::pathOf(gameObject()), {}};
  for (const ClickBinding& binding : onClick) {
    if (GameObject* target = binding.target.get()) {
      record.handlers.push_back(target->name() + "." + binding.handler);
    }
  }
  // Recorded before the handlers run, so the entry lists the bindings as they stood at the click,
  // whatever a handler changes afterwards.
  world().input().record(std::move(record));
  // Indexes: a handler may change this button's bindings.
  for (size_t i = 0; i < onClick.size(); ++i) {
    GameObject* target = onClick[i].target.get();
    // An earlier handler of this same click may have destroyed the target.
    if (target == nullptr || target->isDestroyed()) {
      continue;
    }
    bool nameFound = false;
    if (Component* owner = handlerOwner(*target, onClick[i].handler, onClick[i].arg, nameFound)) {
      owner->invoke(onClick[i].handler, onClick[i].arg);
    }
  }
}

namespace {

// The ray from the eye through a screen point: the camera's, or straight in for an overlay.
Ray rayThrough(Vec2 screenPoint, const Camera* camera) {
  // An overlay's world x and y are pixels, so its ray runs along +z at the point itself, starting
  // far back so that elements at ordinary depths lie ahead of it.
  return camera ? camera->screenPointToRay(screenPoint)
                : Ray{{screenPoint.x, screenPoint.y, -1.0e6f}, {0.0f, 0.0f, 1.0f}};
}

// Where `ray` meets the rectangle's plane, in its local coordinates; false when it does not.
bool rayToLocalPointInRectangle(const Transform& rect, const Ray& ray, Vec2& localPoint) {
  Mat4 toWorld = rect.localToWorld();
  Vec3 normal = normalized(toWorld.transformVector({0, 0, 1}));
  Vec3 origin = toWorld.translation();
  float denominator = dot(ray.direction, normal);
  // The ray runs almost along the plane, and dividing by this would give a huge or undefined
  // distance.
  if (std::fabs(denominator) < 1e-8f) {
    return false;
  }
  // Solves (ray.origin + t * direction - origin) · normal = 0 for t. For an overlay plane at z =
  // 0, t is 1000000 / 1.
  float t = dot(origin - ray.origin, normal) / denominator;
  // The plane lies behind the ray's start, as for an element behind the camera.
  if (t < 0.0f) {
    return false;
  }
  Vec3 local = toWorld.inverse().transformPoint(ray.at(t));
  localPoint = {local.x, local.y};
  return true;
}

}  // namespace

bool screenPointToLocalPointInRectangle(const Transform& rect, Vec2 screenPoint,
                                        const Camera* camera, Vec2& localPoint) {
  return rayToLocalPointInRectangle(rect, rayThrough(screenPoint, camera), localPoint);
}

Canvas* rootCanvasOf(GameObject& object) {
  // Starts at the object itself, so a root canvas finds itself. Nested canvases are climbed past,
  // since their rectangles have no `root`.
  for (GameObject* at = &object; at != nullptr; at = at->parent()) {
    const RectTransform* rect = at->transform().rect();
    if (rect != nullptr && rect->root != nullptr) {
      return at->getComponent<Canvas>();
    }
  }
  return nullptr;
}

bool isCanvasLayer(Canvas& canvas) {
  if (!canvas.isActiveAndEnabled()) {
    return false;
  }
  Canvas* root = rootCanvasOf(canvas.gameObject());
  if (root == &canvas) {
    return true;
  }
  // From here the canvas is nested or has no root canvas. Its root is checked because disabling
  // that canvas hides its nested layers as well.
  return canvas.overrideSorting && root != nullptr && root->isActiveAndEnabled();
}

Camera* layerCamera(Canvas& layer) {
  Canvas* root = rootCanvasOf(layer.gameObject());
  return root != nullptr ? root->eventCamera() : layer.eventCamera();
}

bool canvasLayerBelow(Canvas& a, Canvas& b) {
  bool aOverlay = layerCamera(a) == nullptr;
  bool bOverlay = layerCamera(b) == nullptr;
  // The kind of layer outranks the order: a camera layer with sortingOrder 10 still lies below an
  // overlay with -5.
  if (aOverlay != bOverlay) {
    return !aOverlay;
  }
  // Strictly less, so equal layers are not below one another; std::stable_sort requires this, and
  // raycastUI relies on it for ties.
  return a.sortingOrder < b.sortingOrder;
}

bool startsNestedLayer(const GameObject& object) {
  const Canvas* canvas = object.getComponent<Canvas>();
  // Whether the canvas is enabled does not matter: a disabled one is still cut out of its parent's
  // tree, and as it is no layer either, its tree is hidden.
  return canvas != nullptr && canvas->overrideSorting;
}

namespace {

// The last raycast target under the point in drawing order (depth first, children after
// their parent, later siblings over earlier ones), leaving out nested layers below `layer`.
void topmostIn(GameObject& object, const GameObject& layer, const Ray& ray, Graphic*& top) {
  // activeSelf is enough, as the walk does not descend below an inactive object and isCanvasLayer
  // has checked the layer's ancestors. The layer's own object is exempt from the nested test, or a
  // nested layer would find nothing.
  if (!object.activeSelf() || object.isDestroyed() ||
      (&object != &layer && startsNestedLayer(object))) {
    return;
  }
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic == nullptr || !graphic->raycastTarget || !graphic->enabled() ||
        graphic->isDestroyed()) {
      continue;
    }
    Vec2 local;
    if (rayToLocalPointInRectangle(object.transform(), ray, local) &&
        object.transform().localRect().contains(local)) {
      // Later hits overwrite earlier ones, and as the walk follows drawing order, the last one
      // left is on top.
      top = graphic;
    }
  }
  // Children are tried even when the parent was missed or its graphic is disabled, because they
  // may reach outside its rectangle.
  for (GameObject* child : object.children()) {
    topmostIn(*child, layer, ray, top);
  }
}

}  // namespace

Graphic* raycastUI(World& world, Vec2 screenPoint) {
  // The layer drawn last among those with a target under the point: a later layer of equal
  // keys is drawn over an earlier one, so it wins ties too.
  Canvas* bestLayer = nullptr;
  Graphic* best = nullptr;
  // With hits in layers of order 1, 3 and 2, the second replaces the first and the third is
  // skipped without a search.
  for (Canvas* canvas : world.index().canvases) {
    if (!isCanvasLayer(*canvas) ||
        (bestLayer != nullptr && canvasLayerBelow(*canvas, *bestLayer))) {
      continue;
    }
    Graphic* top = nullptr;
    // One ray for the whole layer: the same for every graphic under its camera.
    topmostIn(canvas->gameObject(), canvas->gameObject(),
              rayThrough(screenPoint, layerCamera(*canvas)), top);
    // A layer without a hit does not become the best, so it does not block the layers below it.
    if (top != nullptr) {
      bestLayer = canvas;
      best = top;
    }
  }
  return best;
}

namespace {

void textsIn(GameObject& object, const GameObject& layerRoot, std::vector<const Text*>& out) {
  // The same pruning as in topmostIn; the two must change together, or texts would be listed where
  // hit testing does not look.
  if (!object.activeSelf() || object.isDestroyed() ||
      (&object != &layerRoot && startsNestedLayer(object))) {
    return;
  }
  // An object without a rectangle adds no text, but its children are still walked.
  if (const Transform& transform = object.transform(); transform.rect() != nullptr) {
    const Rect rect = transform.localRect();
    for (const auto& component : object.components()) {
      const auto* text = dynamic_cast<const Text*>(component.get());
      if (text != nullptr && text->enabled() && !text->isDestroyed() && text->tint.a > 0.0f &&
          !text->text.empty() && rect.size.x > 0.0f && rect.size.y > 0.0f) {
        out.push_back(text);
      }
    }
  }
  for (GameObject* child : object.children()) {
    textsIn(*child, layerRoot, out);
  }
}

}  // namespace

bool elementCentreOnScreen(GameObject& element, Vec2& point) {
  Canvas* canvas = rootCanvasOf(element);
  if (!element.activeInHierarchy() || canvas == nullptr || element.transform().rect() == nullptr) {
    return false;
  }
  // The local origin is the pivot, so the middle is (0, 0) only for a centred pivot; with the
  // pivot at the lower-left corner of a 100 x 40 rectangle it is (50, 20).
  const Vec2 middle = element.transform().localRect().center();
  const Vec3 at = element.transform().localToWorld().transformPoint({middle.x, middle.y, 0.0f});
  if (Camera* camera = canvas->eventCamera()) {
    const Vec3 s = camera->worldToScreenPoint(at);
    point = {s.x, s.y};
  } else {
    // In an overlay the world position is already in pixels. Neither branch checks that the point
    // lies within the screen's bounds.
    point = {at.x, at.y};
  }
  return true;
}

void visibleTexts(World& world, std::vector<const Text*>& out) {
  out.clear();
  std::vector<Canvas*> layers;
  for (Canvas* canvas : world.index().canvases) {
    if (isCanvasLayer(*canvas)) {
      layers.push_back(canvas);
    }
  }
  // Ties keep the index's order, the same order raycastUI follows, so the last text layer is also
  // the one hit first.
  std::stable_sort(layers.begin(), layers.end(),
                   [](Canvas* a, Canvas* b) { return canvasLayerBelow(*a, *b); });
  for (Canvas* layer : layers) {
    textsIn(layer->gameObject(), layer->gameObject(), out);
  }
}

Button* buttonFor(Graphic& graphic) {
  for (GameObject* at = &graphic.gameObject(); at != nullptr; at = at->parent()) {
    // A disabled button is passed over and the search goes on upwards, but one that is merely not
    // interactable is still returned and hides the buttons above it.
    if (Button* button = at->getComponent<Button>(); button && button->isActiveAndEnabled()) {
      return button;
    }
  }
  return nullptr;
}

}  // namespace engine
