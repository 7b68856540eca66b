/*
 * Compiles a vertex and a fragment body behind one common header, links them and owns the
 * resulting program until destruction. A failed stage or link throws with the driver's log.
 */
#include "platform/render/gl/ShaderProgram.h"

#include <stdexcept>

#include "platform/render/gl/GlApi.h"

namespace rl::gl {
namespace {

GLuint Compile(GLenum kind, const std::string& source, const char* name) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader ") + name + " does not compile: " + log);
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& header, const char* vertex, const char* fragment,
                             const char* name) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, name);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, name);
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // The program keeps attached shaders alive, so this only marks them to be freed along with it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    // A constructor that throws never reaches the destructor, so the program is deleted here.
    glDeleteProgram(id_);
    throw std::runtime_error(std::string("shader ") + name + " does not link: " + log);
  }
}

ShaderProgram::~ShaderProgram() {
  glDeleteProgram(id_);
}

// Asks the driver on each call; a name that is not an active uniform gives -1, which glUniform
// calls ignore.
int ShaderProgram::At(const char* uniform) const {
  return glGetUniformLocation(id_, uniform);
}

}  // namespace rl::gl
