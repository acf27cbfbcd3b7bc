/*
 * Keeps the game's objects and their components and drives them through frames. `objects_` owns
 * the objects, each object owns its components, and the world's component lists hold plain
 * pointers to them, so those lists are purged before anything is freed. A component is attached,
 * woken, started, updated and finally told of its destruction; these calls go through `guarded`,
 * which turns an exception into a report. `destroy` only sets flags, and `flushDestroys` frees
 * near the end of `step`. Loads asked for with `loadScene` are queued and run last, while
 * `loadSceneNow` and `instantiate` build at once through `SceneBuilder`.
 */
#include "engine/world.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/ads/ad_sdk.h"
#include "engine/animation/animation_system.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/scene_builder.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace engine {

namespace {
// Routines are due when game time has reached their time; the tolerance keeps a sum of
// 1/60 s frames from missing a due time by a rounding error.
constexpr double kTimeTolerance = 1e-9;

// Every world's tree versions come from one count, so no two worlds share a version.
std::atomic<std::uint64_t> g_treeVersions{0};
}  // namespace

// The pre-increment hands out the new count, so versions start at 1 and the initial 0 of
// `treeVersion_` is never one of them. The count is atomic, so worlds on different threads get
// different numbers.
void World::treeChanged() {
  treeVersion_ = ++g_treeVersions;
}

// Members are initialised in the order the class declares them, not the order written here:
// `resources_` and `diagnostics_` must stay declared above the sprite and material libraries that
// are built from them.
World::World(const FileSystem& files, KeyValueStore& store, SystemServices& services)
    : resources_(files),
      store_(store),
      services_(services),
      registry_(std::make_unique<ComponentRegistry>()),
      input_(std::make_unique<Input>()),
      sprites_(std::make_unique<SpriteLibrary>(resources_, diagnostics_)),
      materials_(std::make_unique<MaterialLibrary>(resources_, diagnostics_)),
      renderSettings_(std::make_unique<RenderSettings>()) {
  registerEngineComponents(*registry_);
  components_.reserve(256);
  unstarted_.reserve(256);
  updating_.reserve(256);
  lateUpdating_.reserve(256);
  objects_.reserve(256);
  routines_.reserve(64);
  treeChanged();
}

AnimationSystem& World::animation() {
  if (!animation_) {
    animation_ = std::make_unique<AnimationSystem>(*this);
  }
  return *animation_;
}

World::~World() {
  // Every component hears onDestroy while the others still exist; then all go at once, and
  // with them every handle to them.
  for (auto& object : objects_) {
    // The flags go up before any onDestroy runs, so a component that a handler adds to an existing
    // object is not woken by `attach`.
    object->destroying_ = true;
  }
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* component = components_[i];
    if (component->awoken_) {
      component->destroying_ = true;
      component->awoken_ = false;
      guarded(*component, "onDestroy", [component] { component->onDestroy(); });
    }
  }
  routines_.clear();
  unstarted_.clear();
  updating_.clear();
  lateUpdating_.clear();
  components_.clear();
  objects_.clear();
}

// The object lives on the heap, so the returned reference stays good when `objects_` grows; it
// lasts until the object is freed. The object starts in the current scene and is then moved under
// `parent`, if there is one.
GameObject& World::createObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  treeChanged();
  GameObject& object = *objects_.back();
  object.sceneHandle_ = currentScene_;
  if (parent != nullptr) {
    object.setParent(parent);
  }
  return object;
}

// `buildingDepth_` is a count rather than a flag, so batches may nest: `attach` wakes nothing
// until the outermost one has closed.
World::Construction::Construction(World& world, int sceneHandle, std::size_t expected)
    : world_(world), sceneHandle_(sceneHandle) {
  built_.reserve(expected);
  ++world_.buildingDepth_;
}

World::Construction::~Construction() {
  if (open_) {
    world_.destroyNow(built_);
    --world_.buildingDepth_;
  }
}

GameObject& World::Construction::create(std::string name, bool active) {
  GameObject& object = world_.createObject(std::move(name), nullptr);
  object.sceneHandle_ = sceneHandle_;
  object.activeSelf_ = active;
  // The active flag was set directly, so the epoch has to move here: an answer of
  // `activeInHierarchy` remembered under the old count would otherwise still be believed.
  ++world_.activationEpoch_;
  built_.push_back(&object);
  return object;
}

void World::Construction::keep() {
  if (open_) {
    open_ = false;
    --world_.buildingDepth_;
  }
}

GameObject& World::createPrimitive(MeshShape shape, std::string name, GameObject* parent) {
  GameObject& object = createObject(std::move(name), parent);
  object.addComponent<MeshRenderer>().shape = shape;
  switch (shape) {
    case MeshShape::Cube:
      object.addComponent<BoxCollider>();
      break;
    case MeshShape::Sphere:
      object.addComponent<SphereCollider>();
      break;
    case MeshShape::Capsule:
    case MeshShape::Cylinder:
      object.addComponent<CapsuleCollider>();
      break;
    case MeshShape::Plane:
    case MeshShape::Quad:
      object.addComponent<MeshCollider>();
      break;
  }
  return object;
}

// Ownership passes to `owner`; the world keeps plain pointers in attach order, which is also the
// order of updates. Waking is skipped during a batch, on an inactive object and on one being
// destroyed. A component left asleep is not started either, since `runPendingStarts` asks for
// `awoken_`.
void World::attach(GameObject& owner, std::unique_ptr<Component> component) {
  Component& added = *component;
  added.owner_ = &owner;
  owner.components_.push_back(std::move(component));
  components_.push_back(&added);
  unstarted_.push_back(&added);
  updating_.push_back(&added);
  lateUpdating_.push_back(&added);
  treeChanged();
  if (buildingDepth_ == 0 && owner.activeInHierarchy() && !owner.destroying_) {
    wakeComponent(added);
  }
}

// Stops an exception at the component that threw it, so the calling loop carries on with the next
// one. The second handler is for thrown values that do not derive from `std::exception`.
template <class Step>
void World::guarded(Component& component, const char* stepName, Step&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    diagnostics_.report("object \"" + component.gameObject().name() + "\", " +
                            typeNameOf(component) + "." + stepName,
                        std::string("threw: ") + e.what());
  } catch (...) {
    diagnostics_.report("object \"" + component.gameObject().name() + "\", " +
                            typeNameOf(component) + "." + stepName,
                        "threw an exception");
  }
}

void World::wakeComponent(Component& component) {
  if (component.awoken_ || component.destroying_) {
    return;
  }
  // Set before the call, so an awake that throws or that leads back here is not run a second time,
  // and the component still counts as awake for start and onDestroy.
  component.awoken_ = true;
  guarded(component, "awake", [&component] { component.awake(); });
}

// Walks down from `object` and stops at an inactive one, leaving its whole subtree as it is.
// Calling it again on a tree that is partly awake does no harm, because `wakeComponent` passes
// over what has already woken.
void World::wake(GameObject& object) {
  if (object.destroying_ || !object.activeSelf_) {
    return;
  }
  // Indexes, not iterators: an awake step may add components or children.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    wakeComponent(*object.components_[i]);
  }
  for (size_t i = 0; i < object.children_.size(); ++i) {
    wake(*object.children_[i]);
  }
}

void World::destroy(GameObject& object) {
  if (object.destroying_) {
    return;
  }
  markDestroying(object);
  pendingDestroys_ = true;
}

void World::markDestroying(GameObject& object) {
  treeChanged();
  object.destroying_ = true;
  for (auto& component : object.components_) {
    component->destroying_ = true;
  }
  for (GameObject* child : object.children_) {
    markDestroying(*child);
  }
}

void World::destroy(Component& component) {
  if (component.destroying_) {
    return;
  }
  component.destroying_ = true;
  treeChanged();
  pendingDestroys_ = true;
}

void World::markSurviveSceneLoads(GameObject& object) {
  // The mark goes on the root because a single load compares the handles of parentless objects;
  // marking a child therefore takes its whole tree along.
  object.root().sceneHandle_ = kSurvivorsScene;
  bool listed = std::any_of(scenes_.begin(), scenes_.end(),
                            [](const LoadedScene& s) { return s.handle == kSurvivorsScene; });
  if (!listed) {
    scenes_.insert(scenes_.begin(), LoadedScene{kSurvivorsScene, std::string(kSurvivorsSceneName)});
  }
}

bool World::survivesSceneLoads(const GameObject& object) const {
  return object.sceneHandle() == kSurvivorsScene;
}

void World::loadScene(std::string_view name, LoadMode mode) {
  sceneRequests_.push_back(SceneRequest{std::string(name), mode});
}

bool World::loadSceneNow(std::string_view name, LoadMode mode) {
  return carryOutLoad(SceneRequest{std::string(name), mode});
}

void World::step(double deltaSeconds) {
  // Game time is a compensated sum of the steps. A plain running sum gains a rounding error
  // every frame that grows with the time itself: after a few days of play, a wait of whole
  // frames would end a frame early or late, and a play would depend on how long it ran before.
  const double step = deltaSeconds - timeCompensation_;
  const double next = time_ + step;
  timeCompensation_ = (next - time_) - step;
  time_ = next;
  ++frame_;
  input_->process(*this);
  runPendingStarts();
  // Indexes, not iterators: an update may add components (they start next frame).
  bool idle = false;
  for (size_t i = 0; i < updating_.size(); ++i) {
    Component* component = updating_[i];
    if (component->started_ && component->isActiveAndEnabled()) {
      guarded(*component, "update", [component] { component->update(); });
      idle = idle || component->idleUpdate_;
    }
  }
  if (idle) {
    std::erase_if(updating_, [](const Component* c) { return c->idleUpdate_; });
  }
  // Routines come after the updates, so one asked for with 0 seconds during an update runs in the
  // same frame.
  runRoutines();
  if (ads_ != nullptr) {
    ads_->deliverEvents(time_, diagnostics_);
  }
  animation().advance(deltaSeconds);
  idle = false;
  for (size_t i = 0; i < lateUpdating_.size(); ++i) {
    Component* component = lateUpdating_[i];
    if (component->started_ && component->isActiveAndEnabled()) {
      guarded(*component, "lateUpdate", [component] { component->lateUpdate(); });
      idle = idle || component->idleLateUpdate_;
    }
  }
  if (idle) {
    std::erase_if(lateUpdating_, [](const Component* c) { return c->idleLateUpdate_; });
  }
  flushDestroys();
  processSceneLoads();
}

void World::runPendingStarts() {
  bool started = false;
  // The size is read anew each turn, so a component that a start adds and that wakes at once is
  // started in the same pass. One that is asleep or inactive stays listed and is looked at again
  // on the next pass.
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Component* component = unstarted_[i];
    if (!component->started_ && component->awoken_ && component->isActiveAndEnabled()) {
      component->started_ = true;
      started = true;
      guarded(*component, "start", [component] { component->start(); });
    }
  }
  if (started) {
    std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
  }
}

void World::forgetDestroyedComponents() {
  for (std::vector<Component*>* list : {&unstarted_, &updating_, &lateUpdating_}) {
    std::erase_if(*list,
                  [](const Component* c) { return c->destroying_ || c->owner_->destroying_; });
  }
}

// The due time is absolute: asked for 0.5 s at time 2.0, the routine is due at 2.5. A request from
// an owner that is inactive or being destroyed is dropped without a report.
void World::addRoutine(Component& owner, double seconds, std::function<void()> step) {
  if (owner.destroying_ || !owner.owner_->activeInHierarchy()) {
    return;
  }
  routines_.push_back(Routine{Ref<Component>(&owner), time_ + seconds, std::move(step), false});
}

std::size_t World::pendingRoutines() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const Routine& r) {
        const Component* owner = r.owner.get();
        return !r.done && owner != nullptr && !owner->destroying_ &&
               owner->owner_->activeInHierarchy();
      }));
}

void World::runRoutines() {
  // Routines started while these run wait at least until the next frame.
  const size_t count = routines_.size();
  bool anyDone = false;
  for (size_t i = 0; i < count; ++i) {
    Routine& routine = routines_[i];
    if (routine.done) {
      anyDone = true;
      continue;
    }
    Component* owner = routine.owner.get();
    if (owner == nullptr || owner->destroying_ || !owner->owner_->activeInHierarchy()) {
      routine.done = true;
      anyDone = true;
      continue;
    }
    // With a due time of 1.0, a clock at 0.9999999999 counts as having arrived, as 1e-9 more takes
    // it past 1.0.
    if (time_ + kTimeTolerance < routine.due) {
      continue;
    }
    routine.done = true;
    anyDone = true;
    // The step is moved into a local because it may add routines, and a growing `routines_` would
    // move the entry that `routine` refers to. `done` is already set, so a step that throws is not
    // repeated.
    std::function<void()> step = std::move(routine.step);
    guarded(*owner, "routine", step);
  }
  if (anyDone) {
    std::erase_if(routines_, [](const Routine& r) { return r.done; });
  }
}

// Marks without erasing, so indexes into `routines_` stay good; `runRoutines` removes the entries.
// A marked routine stays dropped even if its owner becomes active again.
void World::dropRoutinesOfInactive() {
  for (Routine& routine : routines_) {
    Component* owner = routine.owner.get();
    if (owner == nullptr || !owner->owner_->activeInHierarchy()) {
      routine.done = true;
    }
  }
}

void World::flushDestroys() {
  // onDestroy may destroy more; go on until nothing is left to remove.
  while (pendingDestroys_) {
    // Cleared before the work, so that a destroy asked for by an onDestroy sets it again and
    // brings another round.
    pendingDestroys_ = false;
    destroyScratch_.clear();
    for (auto& object : objects_) {
      if (object->destroying_) {
        destroyScratch_.push_back(object.get());
      }
    }
    destroyNow(destroyScratch_);
    // Components destroyed on their own, on objects that stay.
    bool loose = false;
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* component = components_[i];
      if (component->destroying_ && !component->owner_->destroying_) {
        loose = true;
        if (component->awoken_) {
          component->awoken_ = false;
          guarded(*component, "onDestroy", [component] { component->onDestroy(); });
        }
      }
    }
    if (loose) {
      // The world's lists come first and the owning lists last: erasing from `object->components_`
      // frees the components, and the tests before it still read them.
      forgetDestroyedComponents();
      treeChanged();
      std::erase_if(components_, [](Component* c) { return c->destroying_; });
      for (auto& object : objects_) {
        std::erase_if(object->components_, [](const auto& c) { return c->destroying_; });
      }
    }
  }
  forgetEmptyScenes();
}

// Frees the objects at once, with their subtrees, in a fixed order: flag, tell, purge the pointer
// lists, unlink from parents that stay, free. Deferred destroys, a single scene load and an
// abandoned batch all come through here.
void World::destroyNow(std::span<GameObject* const> doomed) {
  if (doomed.empty()) {
    return;
  }
  for (GameObject* object : doomed) {
    markDestroying(*object);
  }
  // Tell every doomed component first, while all of them still exist. Indexes, not
  // iterators: onDestroy may create objects. Clearing `awoken_` marks it as told.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* component = components_[i];
    if (component->owner_->destroying_ && component->awoken_) {
      component->awoken_ = false;
      guarded(*component, "onDestroy", [component] { component->onDestroy(); });
    }
  }
  forgetDestroyedComponents();
  std::erase_if(components_, [](Component* c) { return c->owner_->destroying_; });
  treeChanged();
  for (auto& object : objects_) {
    if (object->destroying_ && object->parent_ != nullptr && !object->parent_->destroying_) {
      auto& siblings = object->parent_->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), object.get()), siblings.end());
    }
  }
  std::erase_if(objects_, [](const auto& object) { return object->destroying_; });
  for (Routine& routine : routines_) {
    if (!routine.owner) {
      routine.done = true;
    }
  }
}

// A scene stays listed while a top object bears its handle; children are not looked at. The
// current scene stays even when empty, since new objects without a parent still go there.
void World::forgetEmptyScenes() {
  std::erase_if(scenes_, [this](const LoadedScene& scene) {
    if (scene.handle == currentScene_) {
      return false;
    }
    return std::none_of(objects_.begin(), objects_.end(), [&scene](const auto& object) {
      return object->parent_ == nullptr && object->sceneHandle_ == scene.handle;
    });
  });
}

void World::processSceneLoads() {
  if (sceneRequests_.empty()) {
    return;
  }
  // Loads asked for while these are carried out wait for the next frame.
  sceneRequestsInFlight_.swap(sceneRequests_);
  for (const SceneRequest& request : sceneRequestsInFlight_) {
    carryOutLoad(request);
  }
  sceneRequestsInFlight_.clear();
}

namespace {

// The file of scene `name`, or none when the name cannot be one.
std::optional<std::string> sceneFile(std::string_view name) {
  std::string path = "Scenes/" + std::string(name);
  if (!Resources::isSafePath(path)) {
    return std::nullopt;
  }
  return path + ".json";
}

}  // namespace

bool World::hasScene(std::string_view name) const {
  std::optional<std::string> file = sceneFile(name);
  return file && resources_.loadFile(*file).has_value();
}

void World::shareParsedContent(std::shared_ptr<ContentCache> cache) {
  parsed_ = std::move(cache);
}

// Builds the new scene before touching the old ones, so a failed build leaves the loaded scenes in
// place. A plan found in the cache spares reading and parsing the file.
bool World::carryOutLoad(const SceneRequest& request) {
  std::string file = "Scenes/" + request.name + ".json";
  int handle = 0;
  std::vector<GameObject*> created;
  std::optional<SceneLoadError> error;
  const ScenePlan* kept = nullptr;
  if (parsed_) {
    if (auto found = parsed_->scenes.find(file); found != parsed_->scenes.end()) {
      kept = found->second.get();
    }
  }
  if (kept != nullptr) {
    handle = nextSceneHandle_++;
    error = SceneBuilder::buildPlanned(*this, file, *kept, handle, nullptr, created);
  } else {
    std::optional<std::string> text;
    if (sceneFile(request.name)) {
      text = resources_.loadFile(file);
    }
    if (!text) {
      diagnostics_.report(file, "scene \"" + request.name + "\" not found; nothing was loaded");
      return false;
    }
    handle = nextSceneHandle_++;
    if (parsed_) {
      // Parsed and checked once, kept when it builds.
      std::shared_ptr<const ScenePlan> plan;
      error = SceneBuilder::buildAndPlan(*this, file, *text, handle, nullptr, created, plan);
      if (!error) {
        parsed_->scenes.emplace(file, std::move(plan));
      }
    } else {
      error = SceneBuilder::build(*this, file, *text, handle, nullptr, created);
    }
  }
  if (error) {
    diagnostics_.report(error->describe(), "the scene was not loaded");
    return false;
  }
  if (request.mode == LoadMode::Single) {
    destroyScratch_.clear();
    // Top objects are enough, as `destroyNow` takes their subtrees. An additive load skips this
    // block and leaves `currentScene_` alone, so objects created later without a parent still go
    // to the earlier scene.
    for (auto& object : objects_) {
      if (object->parent_ == nullptr && object->sceneHandle_ != kSurvivorsScene &&
          object->sceneHandle_ != handle) {
        destroyScratch_.push_back(object.get());
      }
    }
    std::vector<GameObject*> doomed(destroyScratch_);
    destroyNow(doomed);
    std::erase_if(scenes_, [](const LoadedScene& s) { return s.handle != kSurvivorsScene; });
    currentScene_ = handle;
  }
  scenes_.push_back(LoadedScene{handle, request.name});
  // Wake in file order; an awake step may destroy objects of this very scene.
  for (GameObject* object : created) {
    if (!object->destroying_ && object->activeInHierarchy()) {
      for (size_t i = 0; i < object->components_.size(); ++i) {
        wakeComponent(*object->components_[i]);
      }
    }
  }
  runPendingStarts();
  return true;
}

GameObject* World::findObject(std::string_view path) const {
  // For "Root/A/B", `first` is "Root" and `rest` goes from "A/B" to "B" to empty. Several top
  // objects may share a name: when the path breaks off under one, the next is tried. Inactive
  // objects are found too.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& object : objects_) {
    if (object->destroying_ || object->parent_ != nullptr || object->name_ != first) {
      continue;
    }
    GameObject* at = object.get();
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    while (at != nullptr && !rest.empty()) {
      size_t next = rest.find('/');
      std::string_view name = rest.substr(0, next);
      GameObject* found = nullptr;
      for (GameObject* child : at->children_) {
        if (!child->destroying_ && child->name_ == name) {
          found = child;
          break;
        }
      }
      at = found;
      rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
    }
    if (at != nullptr) {
      return at;
    }
  }
  return nullptr;
}

std::string World::describeObject(const GameObject& object) const {
  int handle = object.sceneHandle();
  for (const LoadedScene& scene : scenes_) {
    if (scene.handle == handle && handle != kSurvivorsScene) {
      return "Scenes/" + scene.name + ".json: object \"" + object.name() + "\"";
    }
  }
  return "object \"" + object.name() + "\"";
}

std::string World::pathOf(const GameObject& object) {
  std::string path = object.name();
  for (const GameObject* p = object.parent(); p != nullptr; p = p->parent()) {
    path = p->name() + "/" + path;
  }
  return path;
}

GameObject* World::deliverTap(Vec2 screenPoint) {
  Camera* camera = Camera::mainCamera(*this);
  if (camera == nullptr) {
    return nullptr;
  }
  RaycastHit hit;
  if (!raycast(*this, camera->screenPointToRay(screenPoint), camera->farClipPlane, hit)) {
    return nullptr;
  }
  GameObject& object = hit.collider->gameObject();
  // Recorded before the handlers run, so the path is the one the object had when tapped, even if a
  // handler gives it another parent.
  input_->record({frame_, "tap", pathOf(object), {}});
  // Indexes: a tap handler may add components.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* component = object.components_[i].get();
    if (auto* tappable = dynamic_cast<Tappable*>(component);
        tappable != nullptr && component->isActiveAndEnabled()) {
      guarded(*component, "onTap", [tappable] { tappable->onTap(); });
    }
  }
  return &object;
}

void World::guardedClick(Button& button) {
  guarded(button, "click", [&button] { button.click(); });
}

GameObject* World::instantiate(std::string_view path, GameObject* parent) {
  std::string file = std::string(path) + ".json";
  // The text is read once per file and kept; a missing file is not remembered, so a later call
  // looks again. With a content cache the parsed plan is kept as well, though only if the build
  // succeeds.
  auto cached = prefabTexts_.find(file);
  if (cached == prefabTexts_.end()) {
    std::optional<std::string> text = resources_.loadFile(file);
    if (!text) {
      diagnostics_.report(file, "prefab \"" + std::string(path) + "\" not found");
      return nullptr;
    }
    cached = prefabTexts_.emplace(file, std::move(*text)).first;
  }
  std::vector<GameObject*> created;
  int scene = parent ? parent->sceneHandle() : currentScene_;
  std::optional<SceneLoadError> error;
  if (parsed_ == nullptr) {
    error = SceneBuilder::build(*this, file, cached->second, scene, parent, created);
  } else if (auto planned = parsed_->prefabs.find(file); planned != parsed_->prefabs.end()) {
    error = SceneBuilder::buildPlanned(*this, file, *planned->second, scene, parent, created);
  } else {
    std::shared_ptr<const ScenePlan> plan;
    error = SceneBuilder::buildAndPlan(*this, file, cached->second, scene, parent, created, plan);
    if (!error) {
      parsed_->prefabs.emplace(file, std::move(plan));
    }
  }
  if (error) {
    diagnostics_.report(error->describe(), "the prefab was not built");
    return nullptr;
  }
  for (GameObject* object : created) {
    if (!object->destroying_ && object->activeInHierarchy()) {
      for (size_t i = 0; i < object->components_.size(); ++i) {
        wakeComponent(*object->components_[i]);
      }
    }
  }
  // `created` may hold children too, so the result is the first object directly under `parent`. An
  // awake step may have moved it elsewhere, in which case the first one created is returned.
  for (GameObject* object : created) {
    if (object->parent_ == parent) {
      return object;
    }
  }
  return created.empty() ? nullptr : created.front();
}

std::string World::typeNameOf(const Component& component) const {
  // `typeid` on a reference to a polymorphic type gives the type of the actual object, not
  // `Component`, so a derived class is looked up under its own type.
  if (const ComponentType* type = registry_->find(std::type_index(typeid(component)))) {
    return type->name;
  }
  return typeid(component).name();
}

}  // namespace engine
