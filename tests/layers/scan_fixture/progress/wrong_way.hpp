#pragma once

// Included by no source of its folder, so only the layer check can see this upward include.
#include "presentation/hud_helper.hpp"
