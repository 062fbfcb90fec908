#pragma once
// The browser backend reaching into the window backend: the layer check must name this file.
#include "platform/backend/sdl/sdl_backend.hpp"
