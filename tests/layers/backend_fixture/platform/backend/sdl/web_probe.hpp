#pragma once
// The window backend reaching into the browser backend: the layer check must name this file.
#include "platform/backend/web/web_backend.hpp"
