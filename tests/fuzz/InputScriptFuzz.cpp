// Feeds arbitrary text to the input-script reader. A script is read or refused with an
// AssetError; whatever is read must be written and read back to the same events.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/AssetError.h"
#include "platform/host/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  rl::InputScript script;
  try {
    script = rl::InputScript::Parse(text, "fuzz.json");
  } catch (const rl::AssetError&) {
    return 0;
  }
  const rl::InputScript again = rl::InputScript::Parse(script.ToJson(), "again.json");
  if (again.events.size() != script.events.size() || again.wallClock != script.wallClock ||
      again.frameSeconds != script.frameSeconds || again.seed != script.seed) {
    std::abort();
  }
  for (std::size_t i = 0; i < script.events.size(); ++i) {
    if (again.events[i].frame != script.events[i].frame ||
        again.events[i].type != script.events[i].type) {
      std::abort();
    }
  }
  return 0;
}
