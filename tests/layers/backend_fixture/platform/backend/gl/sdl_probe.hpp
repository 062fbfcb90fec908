#pragma once
// The renderer reaching for SDL: the layer check must name this file.
#include <SDL2/SDL.h>
