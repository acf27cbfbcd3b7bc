#pragma once

#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace platform {

/// The live object at `path`: names from a top object ("Map1/Drawer"), or the same after the
/// name of a loaded scene ("GameScene/Canvas/ItemSlot1"), which then looks in that scene only.
engine::GameObject* findByPath(engine::World& world, std::string_view path);

/// Where a press taps `object`: the screen point (pixels) of the centre of its first enabled
/// collider as the main camera sees it. False with `why` when the object is inactive, has no
/// enabled collider, there is no main camera, the point is behind the camera or off the
/// screen, or a UI element or another collider would take the press there.
bool tapPoint(engine::World& world, engine::GameObject& object, engine::Vec2& point,
              std::string& why);

/// Where a press clicks the UI element `object`: the screen point of its rectangle's centre.
/// False with `why` when it is inactive, not on a canvas, off the screen, or another element
/// lies over its centre.
bool clickPoint(engine::World& world, engine::GameObject& object, engine::Vec2& point,
                std::string& why);

struct PlayCommand;

/// Where a `tap` or `click` command presses: true with `point`, or false with `error` set to
/// the message naming the script line, the command and why ("script line 4: tap Map1/Vase:
/// the object is not active").
bool commandPoint(engine::World& world, const PlayCommand& command, engine::Vec2& point,
                  std::string& error);

}  // namespace platform
