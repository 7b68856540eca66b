// Feeds arbitrary bytes to the settings-file reader. It must take every input without failing,
// and what it makes of it must survive a write and a second read unchanged and without a problem.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/progress/SettingsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rl::game;
  std::vector<std::string> problems;
  const PlayerSettings settings =
      ParseSettings(std::string_view(reinterpret_cast<const char*>(data), size), problems);
  std::vector<std::string> again;
  if (ParseSettings(FormatSettings(settings), again) != settings || !again.empty()) std::abort();
  return 0;
}
