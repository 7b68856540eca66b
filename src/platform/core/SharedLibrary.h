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

// A table of a library's functions, listed once as an X-macro of their C names:
//   #define RL_FOO_FUNCTIONS(X) X(fooOpen) X(fooClose)
// Each becomes a pointer of the function's own type, named as the function, in the namespace the
// table is written in. The API's header declares them with RL_LIBRARY_TABLE_DECLARE and its
// `std::string Load();`; its .cpp defines them with RL_LIBRARY_TABLE_DEFINE and `Load` with
// RL_LIBRARY_TABLE_LOAD (opened at run time) or RL_LIBRARY_TABLE_LINK (linked in).
#define RL_LIBRARY_TABLE_DECLARE(LIST) LIST(RL_LIBRARY_TABLE_EXTERN_)
#define RL_LIBRARY_TABLE_DEFINE(LIST) LIST(RL_LIBRARY_TABLE_POINTER_)

// `Load` opens `soname` and finds every function the first time; later calls only repeat the
// answer: an empty string, or what is missing (the library with the system loader's reason, or
// the first function not found in it).
#define RL_LIBRARY_TABLE_LOAD(LIST, soname) \
  std::string Load() {                      \
    static const std::string problem = [] { \
      ::rl::SharedLibrary library(soname);  \
      LIST(RL_LIBRARY_TABLE_FIND_)          \
      return std::string();                 \
    }();                                    \
    return problem;                         \
  }

// `Load` points the table at the functions linked into the program; nothing can be missing.
#define RL_LIBRARY_TABLE_LINK(LIST) \
  std::string Load() {              \
    LIST(RL_LIBRARY_TABLE_ASSIGN_)  \
    return std::string();           \
  }

#define RL_LIBRARY_TABLE_EXTERN_(name) extern decltype(&::name) name;
#define RL_LIBRARY_TABLE_POINTER_(name) decltype(&::name) name = nullptr;
#define RL_LIBRARY_TABLE_FIND_(name) \
  if (!library.Find(name, #name)) return library.Problem();
#define RL_LIBRARY_TABLE_ASSIGN_(name) name = &::name;
