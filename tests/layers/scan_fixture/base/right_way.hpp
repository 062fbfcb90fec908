#pragma once

#include "platform/core/event.hpp"
