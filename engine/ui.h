#pragma once

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/colored.h"
#include "engine/component.h"
#include "engine/handlers.h"
#include "engine/sprite.h"
#include "engine/transform.h"

namespace engine {

template <class T>
class FieldBinder;
class World;

/// How a canvas is placed: over the screen in pixels, or in front of a camera.
enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

/// The root of a UI tree. A root canvas (no UI ancestor) fills the screen: its size is the
/// screen's in pixels divided by its scale factor (see `CanvasScaler`). An overlay canvas lives
/// in screen space (x and y are pixels); a camera canvas stands `planeDistance` in front of
/// `worldCamera`, filling its view, and acts as an overlay while it has no camera.
/// Canvases with a higher `sortingOrder` lie on top; overlays lie on top of camera canvases.
///
/// A canvas under another canvas's tree (a nested canvas) is laid out like any other element.
/// It is drawn as part of its parent canvas, in tree order, unless it has `overrideSorting`:
/// then it is a layer of its own, placed by its own `sortingOrder` among the root canvases
/// and left out of its parent's tree, and it keeps its root canvas's render mode and camera
/// (its own `renderMode`, `worldCamera` and `planeDistance` are not used). Like a disabled
/// root canvas, a disabled one with `overrideSorting` hides its tree.
class Canvas : public Component, public RootRect {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;
  int sortingOrder = 0;
  /// A nested canvas only: whether it is drawn and hit as a layer of its own.
  bool overrideSorting = false;

  static void describeFields(FieldBinder<Canvas>& fields);

  /// Canvas units per screen pixel's worth: from the object's `CanvasScaler`, else 1.
  float scaleFactor() const;
  /// The camera the canvas is seen through, or null for an overlay.
  Camera* eventCamera() const;

  Vec2 rootSize() const override;
  Mat4 rootToWorld() const override;

 protected:
  void awake() override;
  void onDestroy() override;
};

/// Scales a canvas with the screen against a reference resolution: the scale factor is
/// 2^lerp(log2(screen.w / ref.w), log2(screen.h / ref.h), matchWidthOrHeight).
/// Without `scaleWithScreenSize` it is `scaleFactor` as set.
class CanvasScaler : public Component {
 public:
  bool scaleWithScreenSize = true;
  Vec2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;
  float constantScaleFactor = 1.0f;

  static void describeFields(FieldBinder<CanvasScaler>& fields);
  float scaleFactor(Vec2 screen) const;
};

/// Something drawn on a canvas that can take the pointer.
class Graphic : public Component, public Colored {
 public:
  Color tint;
  /// Whether presses over it stop here (and at the UI) instead of going on to the world.
  bool raycastTarget = true;

  Color color() const override { return tint; }
  void setColor(Color c) override { tint = c; }

 protected:
  void awake() override;
  void onDestroy() override;
};

/// A picture: a sprite tinted by its colour, or a plain rectangle of its colour.
class Image : public Graphic {
 public:
  /// "path#name" of an atlas sprite or the path of a single image; loaded when it wakes.
  std::string spritePath;

  static void describeFields(FieldBinder<Image>& fields);
  const Sprite* sprite() const { return sprite_.get(); }
  void setSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

 protected:
  void awake() override;

 private:
  SpritePtr sprite_;
};

/// Where a text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// A UI text in UTF-8, drawn with a font in `fontSize` pixels (canvas units).
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Font resource name: "Title" is `Fonts/Title.ttf` (else `.otf`) of the content folder;
  /// empty, or a name that cannot be had, is the default font.
  std::string font;

  static void describeFields(FieldBinder<Text>& fields);
};

/// What a button calls when clicked: the handler `handler` of the first component of `target`
/// that has it, with `arg`.
struct ClickBinding {
  Ref<GameObject> target;
  std::string handler;
  HandlerArg arg;
};

/// Calls its bindings when a press that began on it is released over it, while interactable.
/// A binding whose target or handler does not exist is reported when the button wakes and
/// skipped when it fires.
class Button : public Component {
 public:
  bool interactable = true;
  std::vector<ClickBinding> onClick;

  static void describeFields(FieldBinder<Button>& fields);
  /// Calls every binding, in order.
  void click();

 protected:
  void awake() override;
};

/// The local point in `rect`'s own space (origin at its pivot) where `screenPoint` (pixels)
/// meets the rectangle's plane, seen through `camera` (null: screen space). False when the
/// point's ray runs along the plane or away from it.
bool screenPointToLocalPointInRectangle(const Transform& rect, Vec2 screenPoint,
                                        const Camera* camera, Vec2& localPoint);

/// The screen point (pixels) of the middle of `element`'s rectangle, seen through its canvas's
/// camera. False when it is not an active UI element on a canvas.
bool elementCentreOnScreen(GameObject& element, Vec2& point);

/// The root canvas an object's UI tree hangs from, or null.
Canvas* rootCanvasOf(GameObject& object);

/// Whether `canvas` is drawn and hit as a layer of its own: an active, enabled root canvas,
/// or an active, enabled nested canvas with `overrideSorting` whose root canvas is active and
/// enabled.
bool isCanvasLayer(Canvas& canvas);

/// The camera a canvas layer is seen through: its root canvas's (null: an overlay).
Camera* layerCamera(Canvas& layer);

/// Whether canvas layer `a` lies below `b` by their keys: camera layers below overlays, then
/// the lower `sortingOrder`. Layers of equal keys lie in the order their canvases woke, the
/// later on top (a stable sort of the world's canvases keeps it).
bool canvasLayerBelow(Canvas& a, Canvas& b);

/// Whether the tree of a canvas layer leaves out `object` and everything below it: it holds a
/// nested canvas with `overrideSorting`, a layer of its own.
bool startsNestedLayer(const GameObject& object);

/// The topmost raycast-target graphic under `screenPoint`, or null: the layers are searched
/// in the order they are drawn (see `canvasLayerBelow`), each layer's tree depth first.
Graphic* raycastUI(World& world, Vec2 screenPoint);

/// Every text drawn now, in drawing order, into `out` (cleared first; its capacity is kept):
/// the canvas layers in the order `canvasLayerBelow` gives, each layer's tree depth first,
/// parents before children. A text counts when its object is active in its layer, it is
/// enabled, not fully transparent, its rectangle has an area and its text is not empty.
void visibleTexts(World& world, std::vector<const Text*>& out);

/// The button that takes a press on `graphic`: the nearest active, enabled button on it or
/// an ancestor, or null.
Button* buttonFor(Graphic& graphic);

}  // namespace engine
