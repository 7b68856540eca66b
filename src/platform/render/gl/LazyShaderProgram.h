#pragma once

#include <optional>
#include <string>

#include "platform/render/gl/ShaderProgram.h"

namespace rl::gl {

/// A shader program compiled and linked when it is first used, or earlier through Build: a frame
/// pays only for the programs it draws with, and the others can be built in frames with time to
/// spare. Building throws as ShaderProgram's constructor does.
class LazyShaderProgram {
 public:
  /// The bodies and the name must outlive the program (the sources in Shaders.h do).
  LazyShaderProgram(std::string header, const char* vertex, const char* fragment, const char* name);

  bool Built() const { return program_.has_value(); }
  void Build();

  unsigned Id() { return Get().Id(); }
  int At(const char* uniform) { return Get().At(uniform); }

 private:
  const ShaderProgram& Get();

  std::string header_;
  const char* vertex_;
  const char* fragment_;
  const char* name_;
  std::optional<ShaderProgram> program_;
};

}  // namespace rl::gl
