#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/picture_table.hpp"

namespace platform {
class Engine;
}

namespace content {

// The boot's and the menu's pictures, drawn by code on other threads (see StartInBackground: in
// the browser, where they are first asked for). The splash pictures are
// started at start-up; a background for each level's theme and the menu's icons (white shapes
// for images to tint) when the splash is shown, so they are ready when the menu opens; a menu
// built without a splash before it draws them itself. Once a run.
void RegisterSplashPictures(platform::Engine& engine);
void StartMenuPictures(platform::Engine& engine);
void EnsureMenuPictures(platform::Engine& engine);
platform::PictureBatch DrawMenuPictures();

// The background picture of a theme's menu entry.
std::string MenuBackground(std::string_view theme);
// The splash pictures, one of which the boot shows at random.
std::vector<std::string> SplashPictures();
// The game's icon, `side` pixels square: the middle of the sunset splash (booth, barrier, car).
std::shared_ptr<platform::Texture> DrawAppIcon(int side);

}  // namespace content
