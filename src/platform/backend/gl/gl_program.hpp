#pragma once

#include <string>

#include "platform/backend/gl/gl_api.hpp"

namespace platform {

// A linked shader program built from one source per stage; the version line comes from the API,
// so the same source builds for GL 3.3 core and GLES 3.0. Deleted with its owner.
class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // False with the compiler's or linker's message in `error`.
    bool Build(const GlApi& gl, const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint Id() const { return id_; }
    GLint Uniform(const char* name) const;

  private:
    const GlApi* gl_ = nullptr;
    GLuint id_ = 0;
};

}  // namespace platform
