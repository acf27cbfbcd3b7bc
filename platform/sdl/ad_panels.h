#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/ads/ad_viewer.h"

namespace platform {

/// Draws what `viewer` shows over the game: the banner strip, or the full-screen panel with
/// its close button and, for a rewarded advertisement, the seconds left to the reward.
/// `font` may be null (no words are drawn then). `screen` is the drawable size in pixels.
void drawAdPanels(SDL_Renderer& renderer, const AdViewer& viewer, engine::Vec2 screen,
                  TTF_Font* font);

}  // namespace platform
