#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class BoxCollider;
class CapsuleCollider;
class GameObject;
class SphereCollider;
class Text;
class World;
enum class MeshShape;
}  // namespace engine

namespace game {

/// Draws a translucent solid over its object's collider, with a text label that follows the
/// solid on the screen. A debug aid: `ColVisual` adds it to event objects switched on in their
/// scene.
class ColliderVisualizer : public engine::Component {
 public:
  /// The outline colours, all at alpha 50/255. `purple` and `maroon` are drawn in the same
  /// yellow as `yellow`.
  enum class VisualizerColorType {
    Red = 0,
    Green = 1,
    Blue = 2,
    yellow = 3,
    purple = 4,
    maroon = 5
  };

  /// Compares colour types by their numbers and hashes each to its number.
  struct VisualizerColorTypeComparer {
    bool operator()(VisualizerColorType a, VisualizerColorType b) const {
      return static_cast<int>(a) == static_cast<int>(b);
    }
    std::size_t operator()(VisualizerColorType t) const {
      return static_cast<std::size_t>(static_cast<int>(t));
    }
  };

  using ColorTable = std::unordered_map<VisualizerColorType, engine::Color,
                                        VisualizerColorTypeComparer, VisualizerColorTypeComparer>;

  /// The reference resolution of the label canvas: 800 × 600.
  static constexpr engine::Vec2 ReferenceResolution{800.0f, 600.0f};
  /// The colour of each type, made once.
  static const ColorTable& VisualizerColorDictionary();
  /// The one label canvas all visualizers share; made on first use in the active scene, and
  /// again once that one is gone.
  static engine::GameObject& ColliderVisualizerCanvas(engine::World& world);
  /// The font of the labels: the built-in font's name, which draws as the game's default font.
  static const std::string& Font();

  /// Draws the collider in the colour of `visualizerColor`.
  void Initialize(VisualizerColorType visualizerColor, const std::string& message, int fontSize);
  /// Draws the object's collider (box, sphere or capsule) as a solid of `color`, with a label
  /// reading `message` in `fontSize`. Any other collider, or none, draws nothing.
  void Initialize(engine::Color color, const std::string& message, int fontSize);

  /// The solid and the label while they exist.
  engine::GameObject* visualizer() const { return _visualizer.get(); }
  engine::Text* label() const { return _label.get(); }

 protected:
  void lateUpdate() override;
  void onDestroy() override;

 private:
  engine::GameObject& CreateVisualizer(engine::MeshShape primitiveType);
  void SetVisualizerTransform(const engine::BoxCollider& collider);
  void SetVisualizerTransform(const engine::SphereCollider& collider);
  /// False (and reported) for an axis other than 0, 1 or 2.
  bool SetVisualizerTransform(const engine::CapsuleCollider& collider);
  void CreateLabel(const std::string& message, int fontSize);

  engine::Ref<engine::GameObject> _visualizer;
  engine::Ref<engine::Text> _label;
  static engine::Ref<engine::GameObject> _colliderVisualizerCanvas;
};

}  // namespace game
