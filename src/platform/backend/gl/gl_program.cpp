/*
 * Compiles a vertex and a fragment shader, links them into a program the object owns, and turns a
 * failure at either stage into a message with the driver's log. A failed step deletes the GL
 * objects made so far.
 */
#include "platform/backend/gl/gl_program.hpp"

#include <vector>

namespace platform {
namespace {

GLuint Compile(const GlApi& gl, GLenum stage, const char* source, std::string& error) {
    const GLuint shader = gl.CreateShader(stage);
    const char* parts[] = {gl.ShaderHeader(), source};
    // GL joins the two strings in order; null lengths mean that both end with a zero byte.
    gl.ShaderSource(shader, 2, parts, nullptr);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an empty log still reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    gl.DeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_ != 0) gl_->DeleteProgram(id_);
}

bool GlProgram::Build(const GlApi& gl, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    gl_ = &gl;
    const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, vertexSource, error);
    if (vertex == 0) return false;
    const GLuint fragment = Compile(gl, GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fragment == 0) {
        gl.DeleteShader(vertex);
        return false;
    }
    id_ = gl.CreateProgram();
    gl.AttachShader(id_, vertex);
    gl.AttachShader(id_, fragment);
    gl.LinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    GLint length = 0;
    gl.GetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    gl.GetProgramInfoLog(id_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string("shader link: ") + log.data();
    gl.DeleteProgram(id_);
    // Keeps the destructor from deleting the program a second time.
    id_ = 0;
    return false;
}

// Gives -1 for a name the linked program does not use; GL ignores values set there.
GLint GlProgram::Uniform(const char* name) const {
    return gl_->GetUniformLocation(id_, name);
}

}  // namespace platform
