/*
 * Keeps the GL entry points in a single list that is expanded with different macros: here into
 * extern declarations, in GlApi.cpp into null definitions and into the loading code. Because the
 * expansions share the list, the declared, defined and loaded sets cannot drift apart. Load has to
 * succeed, with a context current, before other code in rl::gl calls any of these, since the
 * pointers are null until then. After that a call such as glClear inside the namespace reads like
 * ordinary GL but goes through the loaded pointer.
 */
#pragma once

// The OpenGL ES 3.0 functions the renderer uses, loaded at run time from whichever context the
// host made current (ES 3.0, or desktop GL 3.3 core, which has every one of them). No GL library
// is linked, so the same code serves an EGL context, an SDL window and, later, a browser.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace rl::gl {

// Each row pairs a pointer type from gl3.h with the function's exact name. The name becomes the
// variable and, turned into a string, the key handed to getProc, so it must match GL's spelling.
// Using another GL function takes one new row, with no separate declaration, definition or loading
// line. Every row is required: Load gives up at the first null result, so a function that one of
// the supported contexts lacks would make loading fail there even if it were never called. Each
// row but the last ends in a backslash, which matters when adding at the end.
#define RL_GL_FUNCTIONS(X)                                                     \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                   \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                                     \
  X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                         \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                         \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                               \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                             \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                                       \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                               \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                           \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                               \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                         \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                   \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                 \
  X(PFNGLCLEARPROC, glClear)                                                   \
  X(PFNGLCLEARCOLORPROC, glClearColor)                                         \
  X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                                 \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                                   \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                   \
  X(PFNGLCREATESHADERPROC, glCreateShader)                                     \
  X(PFNGLCULLFACEPROC, glCullFace)                                             \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                   \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                         \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                   \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                       \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                                     \
  X(PFNGLDELETESYNCPROC, glDeleteSync)                                         \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                 \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                         \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                           \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                                           \
  X(PFNGLDISABLEPROC, glDisable)                                               \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                         \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced)                       \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)                   \
  X(PFNGLENABLEPROC, glEnable)                                                 \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)               \
  X(PFNGLFENCESYNCPROC, glFenceSync)                                           \
  X(PFNGLFINISHPROC, glFinish)                                                 \
  X(PFNGLFLUSHPROC, glFlush)                                                   \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)               \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                     \
  X(PFNGLFRONTFACEPROC, glFrontFace)                                           \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                         \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                               \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                             \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                                       \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                               \
  X(PFNGLGETERRORPROC, glGetError)                                             \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                           \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                     \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                             \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                       \
  X(PFNGLGETSTRINGPROC, glGetString)                                           \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                         \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                       \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                       \
  X(PFNGLREADBUFFERPROC, glReadBuffer)                                         \
  X(PFNGLREADPIXELSPROC, glReadPixels)                                         \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                       \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                                     \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                         \
  X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                   \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                   \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                                           \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                           \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                                           \
  X(PFNGLUNIFORM3FPROC, glUniform3f)                                           \
  X(PFNGLUNIFORM4FPROC, glUniform4f)                                           \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                             \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                         \
  X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                       \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                       \
  X(PFNGLVIEWPORTPROC, glViewport)

// For the glClear row this yields `extern PFNGLCLEARPROC glClear;`, which declares a pointer
// variable, not a function. Without extern, each source file including this header would define
// its own copy and linking would fail on duplicates; the one definition comes from RL_GL_DEFINE in
// GlApi.cpp. The semicolon belongs to the macro because the list puts no separator between its
// rows.
#define RL_GL_DECLARE(type, name) extern type name;
// The expansion sits inside rl::gl, so code in that namespace finds the pointers by their plain GL
// names, while code outside has to qualify them. Setting GL_GLES_PROTOTYPES to 0 before including
// gl3.h makes that header supply types and constants without declaring global functions of the
// same names. RL_GL_FUNCTIONS stays defined after this point because GlApi.cpp expands it twice
// more.
RL_GL_FUNCTIONS(RL_GL_DECLARE)
#undef RL_GL_DECLARE

using GetProcAddress = void* (*)(const char* name);

/// Loads every function through `getProc` from the current context; returns the name of the
/// first one missing, or null when all were found.
const char* Load(GetProcAddress getProc);

}  // namespace rl::gl
