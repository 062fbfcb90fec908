#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
}

namespace content {

// The boot's and the menu's pictures, drawn by code. The splash pictures are made at start-up; a
// background for each level's theme and the menu's icons (white shapes for images to tint) when
// the menu is first built, once a run.
void RegisterSplashPictures(platform::Engine& engine);
void EnsureMenuPictures(platform::Engine& engine);

// The background picture of a theme's menu entry.
std::string MenuBackground(std::string_view theme);
// The splash pictures, one of which the boot shows at random.
std::vector<std::string> SplashPictures();

}  // namespace content
