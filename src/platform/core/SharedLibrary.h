#pragma once

#include <string>

namespace rl {

/// A shared library opened at run time by its soname, for the rest of the process: what it
/// starts (a mixer's thread, an event handler) may outlive whoever opened it, so it is never
/// closed. Find looks its functions up; the first thing missing is kept as the problem.
class SharedLibrary {
 public:
  explicit SharedLibrary(const char* soname);

  /// Sets `function` to the library's function `name`; false, with the problem kept, when the
  /// library did not open or has no such function.
  template <typename Function>
  bool Find(Function& function, const char* name) {
    function = reinterpret_cast<Function>(Symbol(name));
    return function != nullptr;
  }

  /// Empty, or what is missing: the library with the system loader's reason, or the first
  /// function not found in it.
  const std::string& Problem() const { return problem_; }

 private:
  void* Symbol(const char* name);

  const char* soname_;
  void* handle_ = nullptr;
  std::string problem_;
};

}  // namespace rl
