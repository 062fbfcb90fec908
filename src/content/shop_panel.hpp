#pragma once

namespace platform {
class Engine;
}

namespace tolvane {
class LojaManager;
}

namespace content {

// The shop: its own canvas with the shop controller on it and the panel under it (the status line
// msgErro, the coin packs, the advert-removal offer, the coin counter, the restore and close
// buttons), each object named after the field that holds it. The first one made survives scene
// loads together with its panel; one that comes with a later menu visit is dropped by the shop.
tolvane::LojaManager& BuildShopPanel(platform::Engine& engine);

}  // namespace content
