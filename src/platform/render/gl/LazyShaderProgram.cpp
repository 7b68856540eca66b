/*
 * Keeps the sources until Build or Get first needs the program, then constructs it in place once;
 * if that throws, the optional stays empty and the next call tries again.
 */
#include "platform/render/gl/LazyShaderProgram.h"

#include <utility>

namespace rl::gl {

LazyShaderProgram::LazyShaderProgram(std::string header, const char* vertex, const char* fragment,
                                     const char* name)
    : header_(std::move(header)), vertex_(vertex), fragment_(fragment), name_(name) {}

void LazyShaderProgram::Build() {
  if (!program_) program_.emplace(header_, vertex_, fragment_, name_);
}

const ShaderProgram& LazyShaderProgram::Get() {
  Build();
  return *program_;
}

}  // namespace rl::gl
