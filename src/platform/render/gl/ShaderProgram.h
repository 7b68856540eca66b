#pragma once

#include <string>

namespace rl::gl {

/// One linked vertex + fragment program; throws std::runtime_error with the driver's log when a
/// stage does not compile or the program does not link.
class ShaderProgram {
 public:
  /// `header` is the version (and precision) lines put in front of both bodies; `name` goes into
  /// the error message.
  ShaderProgram(const std::string& header, const char* vertex, const char* fragment,
                const char* name);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  unsigned Id() const { return id_; }
  int At(const char* uniform) const;

 private:
  unsigned id_ = 0;
};

}  // namespace rl::gl
