#pragma once
// What the renderer may include: GL, itself and the engine's core, render, ui and math.
#include <GLES3/gl3.h>

#include "platform/backend/gl/gl_api.hpp"
#include "platform/core/log.hpp"
#include "platform/math/math.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/text.hpp"
