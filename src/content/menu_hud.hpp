#pragma once

namespace platform {
class Engine;
}

namespace tolvane {
class HUDHelperMenu;
class MainMenuManager;
}  // namespace tolvane

namespace content {

// The menu's heads-up display: a canvas with every widget of the menu HUD, the options panel, the
// gift window, the social panels and the rating card, each object named after the field that holds
// it (buttons no field holds have plain names, listed in the README), every button wired to the
// menu controller.
tolvane::HUDHelperMenu& BuildMenuHud(platform::Engine& engine, tolvane::MainMenuManager& menu);

}  // namespace content
