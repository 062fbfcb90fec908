/*
 * Fills the GL function table one name at a time and supplies the shader prefix that matches the
 * kind of context.
 */
#include "platform/backend/gl/gl_api.hpp"

namespace platform {

bool GlApi::Load(bool gles, GetProc getProc, std::string& error) {
    gles_ = gles;
    if (getProc == nullptr) {
        error = "no way to load the GL functions was given";
        return false;
    }
// The return leaves Load itself, so members listed after the first missing function are not looked
// up.
#define TOLVANE_GL_LOAD(member, function)                            \
    member = reinterpret_cast<decltype(member)>(getProc(#function)); \
    if (member == nullptr) {                                         \
        error = "the GL function " #function " is missing";          \
        return false;                                                \
    }
    TOLVANE_GL_FUNCTIONS(TOLVANE_GL_LOAD)
#undef TOLVANE_GL_LOAD
    return true;
}
// Has to come first in the source, as GLSL wants #version before other code.
const char* GlApi::ShaderHeader() const {
    // One source for both: GLSL 3.30 and GLSL ES 3.00 share the syntax used here.
    return gles_ ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                 : "#version 330 core\n";
}

}  // namespace platform
