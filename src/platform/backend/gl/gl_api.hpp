/*
 * One list of GL functions drives everything here: GlApi expands it to declare a pointer for each
 * entry, and Load expands it again to look each one up by name and check it. Adding a line to the
 * list therefore adds the member, its lookup and its missing-function error together, while a call
 * to an unlisted function does not compile. Load must succeed before a member is called. Users
 * such as FramePresenter and FrameTarget hold a reference to the GlApi, not a copy, so it has to
 * outlive them.
 */
#pragma once

// The GL entry points the renderer uses, loaded at run time through the getProc function the
// backend passes (SDL_GL_GetProcAddress on the desktop, the WebGL 2 library's own functions in the
// browser), so the renderer links no GL library, includes nothing of SDL or the browser, and the
// same code drives desktop GL 3.3 core and GLES 3.0 / WebGL 2. Internal to the backends.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
// Has to be defined before glcorearb.h is included: without it the header gives only the pointer
// typedefs, and decltype(&::glClear) below would have no function to name. The guard avoids a
// redefinition when the build already sets it. decltype does not evaluate its operand, so naming a
// function this way creates no reference for the linker to resolve.
#define GL_GLEXT_PROTOTYPES 1  // declarations only: their types name the pointers below
#endif
#include <GL/glcorearb.h>
#endif

#include <string>

namespace platform {

// X(member, gl function)
#define TOLVANE_GL_FUNCTIONS(X)                                         \
    X(ActiveTexture, glActiveTexture)                                   \
    X(AttachShader, glAttachShader)                                     \
    X(BindBuffer, glBindBuffer)                                         \
    X(BindFramebuffer, glBindFramebuffer)                               \
    X(BindRenderbuffer, glBindRenderbuffer)                             \
    X(BindTexture, glBindTexture)                                       \
    X(BindVertexArray, glBindVertexArray)                               \
    X(BlendFuncSeparate, glBlendFuncSeparate)                           \
    X(BlitFramebuffer, glBlitFramebuffer)                               \
    X(BufferData, glBufferData)                                         \
    X(BufferSubData, glBufferSubData)                                   \
    X(CheckFramebufferStatus, glCheckFramebufferStatus)                 \
    X(Clear, glClear)                                                   \
    X(ClearColor, glClearColor)                                         \
    X(ColorMask, glColorMask)                                           \
    X(CompileShader, glCompileShader)                                   \
    X(CreateProgram, glCreateProgram)                                   \
    X(CreateShader, glCreateShader)                                     \
    X(CullFace, glCullFace)                                             \
    X(DeleteBuffers, glDeleteBuffers)                                   \
    X(DeleteFramebuffers, glDeleteFramebuffers)                         \
    X(DeleteProgram, glDeleteProgram)                                   \
    X(DeleteRenderbuffers, glDeleteRenderbuffers)                       \
    X(DeleteShader, glDeleteShader)                                     \
    X(DeleteTextures, glDeleteTextures)                                 \
    X(DeleteVertexArrays, glDeleteVertexArrays)                         \
    X(DepthFunc, glDepthFunc)                                           \
    X(DepthMask, glDepthMask)                                           \
    X(Disable, glDisable)                                               \
    X(DisableVertexAttribArray, glDisableVertexAttribArray)             \
    X(DrawArrays, glDrawArrays)                                         \
    X(DrawBuffers, glDrawBuffers)                                       \
    X(DrawElements, glDrawElements)                                     \
    X(DrawElementsInstanced, glDrawElementsInstanced)                   \
    X(Enable, glEnable)                                                 \
    X(EnableVertexAttribArray, glEnableVertexAttribArray)               \
    X(Finish, glFinish)                                                 \
    X(FramebufferRenderbuffer, glFramebufferRenderbuffer)               \
    X(FramebufferTexture2D, glFramebufferTexture2D)                     \
    X(FrontFace, glFrontFace)                                           \
    X(GenBuffers, glGenBuffers)                                         \
    X(GenerateMipmap, glGenerateMipmap)                                 \
    X(GenFramebuffers, glGenFramebuffers)                               \
    X(GenRenderbuffers, glGenRenderbuffers)                             \
    X(GenTextures, glGenTextures)                                       \
    X(GenVertexArrays, glGenVertexArrays)                               \
    X(GetError, glGetError)                                             \
    X(GetIntegerv, glGetIntegerv)                                       \
    X(GetProgramInfoLog, glGetProgramInfoLog)                           \
    X(GetProgramiv, glGetProgramiv)                                     \
    X(GetShaderInfoLog, glGetShaderInfoLog)                             \
    X(GetShaderiv, glGetShaderiv)                                       \
    X(GetString, glGetString)                                           \
    X(GetUniformLocation, glGetUniformLocation)                         \
    X(LinkProgram, glLinkProgram)                                       \
    X(PixelStorei, glPixelStorei)                                       \
    X(PolygonOffset, glPolygonOffset)                                   \
    X(ReadBuffer, glReadBuffer)                                         \
    X(ReadPixels, glReadPixels)                                         \
    X(RenderbufferStorageMultisample, glRenderbufferStorageMultisample) \
    X(Scissor, glScissor)                                               \
    X(ShaderSource, glShaderSource)                                     \
    X(TexImage2D, glTexImage2D)                                         \
    X(TexParameteri, glTexParameteri)                                   \
    X(Uniform1f, glUniform1f)                                           \
    X(Uniform1i, glUniform1i)                                           \
    X(Uniform2f, glUniform2f)                                           \
    X(Uniform3f, glUniform3f)                                           \
    X(Uniform4f, glUniform4f)                                           \
    X(UniformMatrix4fv, glUniformMatrix4fv)                             \
    X(UseProgram, glUseProgram)                                         \
    X(VertexAttrib4f, glVertexAttrib4f)                                 \
    X(VertexAttribDivisor, glVertexAttribDivisor)                       \
    X(VertexAttribPointer, glVertexAttribPointer)                       \
    X(Viewport, glViewport)

// The loaded functions, for the context current when Load ran.
class GlApi {
  public:
// For the entry X(Clear, glClear) this gives `decltype(&::glClear) Clear = nullptr;`. The type
// comes from the GL header's own declaration, so arguments and calling convention are checked as
// in a direct call, and Load casts the looked-up address to the same type. A pointer stays null
// until Load reaches its entry, and calling it before then is undefined behaviour.
#define TOLVANE_GL_MEMBER(member, function) decltype(&::function) member = nullptr;
    // Expanded in the public part so that renderers can write gl.Clear(...) as they would
    // glClear(...). A const GlApi& is enough for that: const stops the pointers being replaced,
    // not the functions being called. There is no semicolon here because each expansion ends with
    // its own. Member names share the class's scope, so a new entry must not be called Load, Gles
    // or ShaderHeader.
    TOLVANE_GL_FUNCTIONS(TOLVANE_GL_MEMBER)
#undef TOLVANE_GL_MEMBER

    // The address of a GL function by name (null: missing), for the context current now.
    using GetProc = void* (*)(const char* name);

    // Loads every function through `getProc`; false with the first missing name in `error`.
    bool Load(bool gles, GetProc getProc, std::string& error);
    // True for GLES 3.0 or WebGL 2, false for desktop GL. It repeats what Load's caller said and
    // is not asked of the context.
    bool Gles() const {
        return gles_;
    }
    // The version line and precision statements every shader starts with.
    const char* ShaderHeader() const;

  private:
    // Load sets this before its first lookup, so it holds the caller's value even when Load then
    // fails. ShaderHeader picks its #version line by it, so Load must run before a shader is
    // compiled; otherwise a GLES context would be handed the desktop header.
    bool gles_ = false;
};

}  // namespace platform
