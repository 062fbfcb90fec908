#pragma once
// The window backend with SDL and the shared renderer, as it should.
#include <SDL2/SDL.h>

#include "platform/backend/gl/frame_stats.hpp"
