#pragma once
// The renderer reaching for an engine folder it does not draw from: the layer check must name this file.
#include "platform/input/input.hpp"
