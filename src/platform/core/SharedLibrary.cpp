/*
 * Opens a library with dlopen and looks its symbols up with dlsym, keeping the first failure as
 * text.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace rl {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    // dlerror forgets its message once read, so it is called once and the result kept.
    const char* reason = dlerror();
    problem_ = std::string("cannot load ") + soname + ": " + (reason ? reason : "unknown reason");
  }
}

void* SharedLibrary::Symbol(const char* name) {
  if (handle_ == nullptr) return nullptr;
  void* symbol = dlsym(handle_, name);
  if (symbol == nullptr && problem_.empty()) problem_ = std::string(soname_) + " has no " + name;
  return symbol;
}

}  // namespace rl
