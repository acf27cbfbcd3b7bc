#include "platform/sdl/frame_inputs.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace platform {

namespace {

// Every list is recorded with its length first, so that records of different lists never
// run into each other.
std::uint64_t count(std::size_t size) {
  return static_cast<std::uint64_t>(size);
}

}  // namespace

bool FrameInputs::record(engine::World& world) {
  taken_.clear();
  if (listedVersion_ != world.treeVersion()) {
    listComponents(world);
  }
  // The tree version stands for the objects, their children and their components in order:
  // with it the rest of the record is read in the same order every frame.
  put(world.treeVersion());
  put(world.screenSize());
  const engine::RenderSettings& settings = world.renderSettings();
  put(settings.ambientSkyColor);
  putMaterial(settings.skybox.get());
  // The engine's lists decide the order cameras and canvases are drawn in.
  const engine::EngineIndex& index = world.index();
  put(count(index.cameras.size()));
  for (const engine::Camera* camera : index.cameras) {
    put(camera);
  }
  put(count(index.canvases.size()));
  for (const engine::Canvas* canvas : index.canvases) {
    put(canvas);
  }
  // A held button darkens the graphics of its object.
  const engine::Button* held = world.input().heldButton();
  put(held != nullptr ? &held->gameObject() : nullptr);
  putObjects(world);
  putComponents();
  return hasKept_ && taken_.size() == kept_.size() &&
         std::memcmp(taken_.data(), kept_.data(), taken_.size()) == 0;
}

void FrameInputs::keep() {
  std::swap(taken_, kept_);
  hasKept_ = true;
  // The next record is as long as this one while nothing changes: room for it now keeps the
  // still frames that follow from growing the buffer.
  taken_.reserve(kept_.capacity());
}

void FrameInputs::putString(const std::string& text) {
  put(count(text.size()));
  const std::size_t at = taken_.size();
  taken_.resize(at + text.size());
  std::copy(text.begin(), text.end(), taken_.begin() + static_cast<std::ptrdiff_t>(at));
}

void FrameInputs::putMaterial(const engine::Material* material) {
  put(material != nullptr);
  if (material == nullptr) {
    return;
  }
  put(material->kind);
  put(material->renderQueue);
  put(material->color);
  putString(material->texture);
  put(count(material->colors.size()));
  for (const engine::Color& color : material->colors) {
    put(color);
  }
  put(material->ambient);
  put(material->moonAt);
  put(material->moonRadius);
  put(material->moonColor);
  put(material->starCount);
  put(material->starsAbove);
  put(material->starColor);
}

void FrameInputs::putObjects(const engine::World& world) {
  for (const auto& object : world.objects()) {
    put(object->activeSelf());
    put(object->isDestroyed());
    const engine::Transform& transform = object->transform();
    // A UI element's local x and y follow from its rectangle and its parent's: the position
    // read here is the laid-out one the picture uses.
    put(transform.localPosition());
    put(transform.localRotation());
    put(transform.localScale());
    const engine::RectTransform* rect = transform.rect();
    put(rect != nullptr);
    if (rect != nullptr) {
      put(rect->anchorMin);
      put(rect->anchorMax);
      put(rect->pivot);
      put(rect->anchoredPosition);
      put(rect->sizeDelta);
      put(rect->root);
    }
    for (const auto& component : object->components()) {
      put(component->enabled());
      put(component->isDestroyed());
    }
  }
}

void FrameInputs::putComponents() {
  for (const engine::Camera* camera : cameras_) {
    put(camera->fieldOfView);
    put(camera->nearClipPlane);
    put(camera->farClipPlane);
    put(camera->main);
    put(camera->depth);
    put(camera->backgroundColor);
  }
  for (const engine::Canvas* canvas : canvases_) {
    put(canvas->renderMode);
    put(canvas->worldCamera.get());
    put(canvas->planeDistance);
    put(canvas->sortingOrder);
    put(canvas->overrideSorting);
  }
  for (const engine::CanvasScaler* scaler : scalers_) {
    put(scaler->scaleWithScreenSize);
    put(scaler->referenceResolution);
    put(scaler->matchWidthOrHeight);
    put(scaler->constantScaleFactor);
  }
  for (const engine::MeshRenderer* mesh : meshes_) {
    put(mesh->shape);
    put(mesh->tint);
    put(mesh->unlit);
    putMaterial(mesh->loadedMaterial());
  }
  for (const engine::Graphic* graphic : graphics_) {
    put(graphic->tint);
  }
  for (const engine::Image* image : images_) {
    const engine::Sprite* sprite = image->sprite();
    put(sprite != nullptr);
    if (sprite != nullptr) {
      putString(sprite->texture);
      put(sprite->rect.min);
      put(sprite->rect.size);
    }
  }
  for (const engine::Text* text : texts_) {
    putString(text->text);
    put(text->fontSize);
    put(text->alignment);
    putString(text->font);
  }
}

void FrameInputs::listComponents(const engine::World& world) {
  listedVersion_ = world.treeVersion();
  cameras_.clear();
  canvases_.clear();
  scalers_.clear();
  meshes_.clear();
  graphics_.clear();
  images_.clear();
  texts_.clear();
  world.findComponents(cameras_);
  world.findComponents(canvases_);
  world.findComponents(scalers_);
  world.findComponents(meshes_);
  world.findComponents(graphics_);
  world.findComponents(images_);
  world.findComponents(texts_);
}

}  // namespace platform
