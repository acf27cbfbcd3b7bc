#pragma once

#include "engine/math.h"

namespace engine {

/// A component that has a colour animation can drive: images, texts and mesh renderers.
/// Colour curves of an animation clip set the colour of the first such component of the
/// object they name.
class Colored {
 public:
  virtual ~Colored() = default;
  virtual Color color() const = 0;
  virtual void setColor(Color color) = 0;
};

}  // namespace engine
