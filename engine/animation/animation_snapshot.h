#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class World;

/// The animation part of a headless snapshot, covering the time since the last call:
/// "started", the states started, oldest first, each {"object": "<path of names from the top
/// object>", "component": "Animation" or "Animator", "state": "<name>", "cause": "play",
/// "default", "trigger" or "next"}; "triggers", the animator triggers set, each {"object",
/// "trigger"}; and "omitted", present only when more than `AnimationSystem::kMaxRecorded` of
/// either kind came in between, the number left out.
nlohmann::json animationSnapshot(World& world);

}  // namespace engine
