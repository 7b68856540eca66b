// A module loaded at run time whose thread storage is the only holder of a heap block: the
// block must count as reachable, and the leak check must not crash while finding that out.
#include <cstdlib>

namespace {
thread_local void* held = nullptr;
}

extern "C" void HoldABlock() {
  held = std::malloc(1000);
}
