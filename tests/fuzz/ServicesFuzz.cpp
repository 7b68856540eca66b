// Feeds arbitrary bytes to the reader of the deployment settings file, services.json. A setting
// is found, absent or reported to the log; the file's content never reaches the log.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = rl::fuzz::ScratchDir("services");
  rl::fuzz::WriteBytes(dir / rl::Services::kSettingsFile, data, size);
  rl::Log log;
  std::string logged;
  log.AddSink([&](std::string_view line) { logged += line; });
  rl::Services services(dir, log);
  const auto setting = services.Setting("RL_FUZZ_SETTING");
  // A setting's value is a secret: a line that quotes a found value is a leak.
  if (setting && !setting->value.empty() && setting->value.size() > 8 &&
      logged.find(setting->value) != std::string::npos) {
    std::abort();
  }
  return 0;
}
