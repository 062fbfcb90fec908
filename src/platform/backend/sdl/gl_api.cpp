#include "platform/backend/sdl/gl_api.hpp"

#if !defined(__EMSCRIPTEN__)
#include <SDL2/SDL.h>
#endif

namespace platform {

#if defined(__EMSCRIPTEN__)
// The WebGL 2 library links every ES 3.0 function in, so they are taken by address.
bool GlApi::Load(bool gles, std::string& /*error*/) {
    gles_ = gles;
#define TOLVANE_GL_TAKE(member, function) member = &::function;
    TOLVANE_GL_FUNCTIONS(TOLVANE_GL_TAKE)
#undef TOLVANE_GL_TAKE
    return true;
}
#else
bool GlApi::Load(bool gles, std::string& error) {
    gles_ = gles;
#define TOLVANE_GL_LOAD(member, function)                                          \
    member = reinterpret_cast<decltype(member)>(SDL_GL_GetProcAddress(#function)); \
    if (member == nullptr) {                                                       \
        error = "the GL function " #function " is missing";                        \
        return false;                                                              \
    }
    TOLVANE_GL_FUNCTIONS(TOLVANE_GL_LOAD)
#undef TOLVANE_GL_LOAD
    return true;
}
#endif

const char* GlApi::ShaderHeader() const {
    // One source for both: GLSL 3.30 and GLSL ES 3.00 share the syntax used here.
    return gles_ ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                 : "#version 330 core\n";
}

}  // namespace platform
