// LeakSanitizer over heap blocks held only in the thread storage of a module loaded with dlopen,
// as the GL driver and the sound library are: the check must neither crash nor call them leaks.
// It crashed ("Tracer caught signal 11") without the ASAN_OPTIONS of the asan test preset.
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

#include <cstdio>
#include <thread>

int main() {
  void* module = dlopen(RL_HELD_MODULE, RTLD_NOW);
  if (!module) {
    std::fprintf(stderr, "dynamic TLS leak check: %s\n", dlerror());
    return 1;
  }
  auto hold = reinterpret_cast<void (*)()>(dlsym(module, "HoldABlock"));
  if (!hold) return 1;
  hold();
  bool leaked = false;
  std::thread other([&] {
    hold();
    // Checked while this thread still holds its block in its own storage.
    leaked = __lsan_do_recoverable_leak_check() != 0;
  });
  other.join();
  std::printf("dynamic TLS leak check: %s\n", leaked ? "blocks reported as leaks" : "passed");
  return leaked ? 1 : 0;
}
