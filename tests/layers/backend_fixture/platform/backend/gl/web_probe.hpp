#pragma once
// The renderer reaching for the browser: the layer check must name this file.
#include <emscripten/html5.h>
