#ifdef TOLVANE_HAS_WINDOW
// The PNG reader the screenshot tests check files with.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#endif
