#include "menu/tema.hpp"
