#include "Options.h"

#include <charconv>
#include <stdexcept>

namespace rl::app {

namespace {

template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end) {
    throw std::invalid_argument(option + ": \"" + text + "\" is not a valid number");
  }
  return value;
}

}  // namespace

const char* UsageText() {
  return "usage: rescue-line [options]\n"
         "  --help               show this text\n"
         "  --headless           run without a window\n"
         "  --data-dir DIR       folder for the progress file and logs\n"
         "  --assets-dir DIR     folder the game's assets are read from\n"
         "  --frames N           stop after N frames\n"
         "  --dt SECONDS         fixed real seconds per frame (headless; default 1/60)\n"
         "  --scene NAME         start in this scene instead of the boot scene\n"
         "  --seed N             seed for random numbers\n";
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(arg + ": needs a value");
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--data-dir") {
      options.dataDir = value();
    } else if (arg == "--assets-dir") {
      options.assetsDir = value();
    } else if (arg == "--frames") {
      const int frames = ParseNumber<int>(arg, value());
      if (frames < 0) throw std::invalid_argument("--frames: must not be negative");
      options.frames = frames;
    } else if (arg == "--dt") {
      const float dt = ParseNumber<float>(arg, value());
      if (!(dt > 0.0f && dt <= 1.0f)) {
        throw std::invalid_argument("--dt: must be above 0 and at most 1 second");
      }
      options.dt = dt;
    } else if (arg == "--scene") {
      options.scene = value();
    } else if (arg == "--seed") {
      options.seed = ParseNumber<std::uint64_t>(arg, value());
    } else {
      throw std::invalid_argument(arg + ": unknown option (see --help)");
    }
  }
  return options;
}

}  // namespace rl::app
