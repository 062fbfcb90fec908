#include "app/command_line.hpp"
