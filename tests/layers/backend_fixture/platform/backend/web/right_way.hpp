#pragma once
// The browser backend drawing with the shared renderer, as it should.
#include <emscripten/html5.h>

#include "platform/backend/gl/scene_renderer.hpp"
