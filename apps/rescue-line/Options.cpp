/*
 * Turns the argument list into an Options value, or throws std::invalid_argument with a message
 * that starts with the option at fault. A single pass from left to right stores each option as it
 * is met and checks its value alone. Rules between two options wait until the pass is over, so
 * they hold in whatever order the options were typed. A value given twice keeps the later one.
 * Paths are stored as given, without looking at the disk.
 */
#include "Options.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/render/gl/Renderer.h"

namespace rl::app {

namespace {

// The whole text has to be the number. from_chars stops at the first character it cannot use, so
// "12px" leaves ptr short of end and is refused, as are a leading space or plus sign and a value
// too large for T. For floating types it does accept "nan" and "inf", so callers must check the
// range themselves.
template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end) {
    throw std::invalid_argument(option + ": \"" + text + "\" is not a valid number");
  }
  return value;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" as the
// height, which ParseNumber refuses. A missing side is an empty text and is refused there too.
void ParseSize(const std::string& text, Options& options) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) {
    throw std::invalid_argument("--size: \"" + text + "\" is not WIDTHxHEIGHT, e.g. 540x960");
  }
  const int w = ParseNumber<int>("--size", text.substr(0, x));
  const int h = ParseNumber<int>("--size", text.substr(x + 1));
  if (w < 16 || h < 16 || w > 8192 || h > 8192) {
    throw std::invalid_argument("--size: width and height must be from 16 to 8192 pixels");
  }
  // Stored only once both sides have passed, so a refused size leaves the options as they were.
  options.width = w;
  options.height = h;
}

}  // namespace

// The defaults and limits in this text are typed by hand, so a change to those in Options,
// ParseOptions or the headless frame count has to be repeated here.
const char* UsageText() {
  return "usage: rescue-line [options]\n"
         "  --help                 show this text\n"
         "  --headless             run without a window (no display needed); renders to memory\n"
         "  --size WxH             window or picture size in pixels (default 540x960)\n"
         "  --frames N             stop after N frames (headless default: 600, or as long as\n"
         "                         the replayed script)\n"
         "  --seconds S            stop after S seconds of the frame clock (not with --frames):\n"
         "                         real time in a window, frames times the frame time when\n"
         "                         headless or with --dt\n"
         "  --dt SECONDS           fixed real seconds per frame (headless default 1/60)\n"
         "  --render-scale S       draw the scene at S (0.25 to 1) of the resolution along each\n"
         "                         side and scale it up; the interface stays sharp (default 1)\n"
         "  --seed N               seed for random numbers (default: from the clock; a replay\n"
         "                         takes the script's seed, else this one, else 0)\n"
         "  --replay FILE          play the input script FILE (on a fresh temporary data\n"
         "                         folder unless --data-dir is given)\n"
         "  --record FILE          write this session's input as an input script to FILE\n"
         "  --screenshot FILE      write a PNG of the last frame to FILE\n"
         "  --screenshot-every N   write a PNG every N frames (needs --screenshot-dir)\n"
         "  --screenshot-dir DIR   folder for --screenshot-every pictures\n"
         "  --audio-out FILE       headless: mix the run's sound into the WAV file FILE\n"
         "  --data-dir DIR         folder for the progress file and the log file\n"
         "  --assets-dir DIR       folder the game's assets are read from\n"
         "  --scene NAME           start in this scene instead of the boot scene\n"
         "  --level-file FILE      play the level file FILE alone, in place of the assets'\n"
         "                         levels (on a fresh temporary data folder unless --data-dir\n"
         "                         is given, so no progress of the player's changes)\n"
         "  --check-assets [FILE]  check every scene, prefab and level (of --assets-dir) for\n"
         "                         what the game needs of them, or only the level file FILE,\n"
         "                         print each problem, and exit with 1 if there is any\n"
         "  --describe-fields      print every behaviour type with its fields (kind, unit,\n"
         "                         range, whether it must be set) and the prefabs, as JSON\n";
}

// Expects the arguments without the program's name.
Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the option and moves i onto it, so the loop's own step then passes
    // over it: for "--frames 300", i goes from the option to 300 and on to what follows. The
    // reference arg was bound before the move and still names the option in error messages.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(arg + ": needs a value");
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--check-assets") {
      options.checkAssets = true;
      // The file is optional, so a following argument that starts with two dashes is left for the
      // loop to read as the next option.
      if (i + 1 < args.size() && !args[i + 1].starts_with("--")) options.checkFile = value();
    } else if (arg == "--describe-fields") {
      options.describeFields = true;
    } else if (arg == "--level-file") {
      options.levelFile = value();
      if (options.levelFile->empty()) throw std::invalid_argument("--level-file: needs a file");
    } else if (arg == "--data-dir") {
      options.dataDir = value();
    } else if (arg == "--assets-dir") {
      options.assetsDir = value();
    } else if (arg == "--size") {
      ParseSize(value(), options);
    } else if (arg == "--frames") {
      const auto frames = ParseNumber<std::int64_t>(arg, value());
      if (frames < 1) throw std::invalid_argument("--frames: must be at least 1");
      options.frames = frames;
    } else if (arg == "--seconds") {
      const double seconds = ParseNumber<double>(arg, value());
      // Written as a negation because every comparison with NaN is false, so NaN is refused here.
      // Infinity is above 0 and needs the second test.
      if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        throw std::invalid_argument("--seconds: must be above 0");
      }
      options.seconds = seconds;
    } else if (arg == "--dt") {
      const float dt = ParseNumber<float>(arg, value());
      // The negation refuses NaN here as well, and the upper bound refuses infinity.
      if (!(dt > 0.0f && dt <= 1.0f)) {
        throw std::invalid_argument("--dt: must be above 0 and at most 1 second");
      }
      options.dt = dt;
    } else if (arg == "--render-scale") {
      const float scale = ParseNumber<float>(arg, value());
      static_assert(Renderer::kMinRenderScale == 0.25f, "the help and this message say 0.25");
      if (!(scale >= Renderer::kMinRenderScale && scale <= 1.0f)) {
        throw std::invalid_argument("--render-scale: must be from 0.25 to 1");
      }
      options.renderScale = scale;
    } else if (arg == "--scene") {
      options.scene = value();
      if (options.scene->empty()) throw std::invalid_argument("--scene: needs a scene name");
    } else if (arg == "--seed") {
      // Parsed as unsigned, so "-1" is refused. A seed of 0 still counts as given, since the field
      // is an optional.
      options.seed = ParseNumber<std::uint64_t>(arg, value());
    } else if (arg == "--replay") {
      options.replay = value();
    } else if (arg == "--record") {
      options.record = value();
    } else if (arg == "--screenshot") {
      options.screenshot = value();
    } else if (arg == "--screenshot-every") {
      const int every = ParseNumber<int>(arg, value());
      // 0 cannot be let through: in screenshotEvery it means that no interval was given, which the
      // checks after the loop rely on.
      if (every < 1) throw std::invalid_argument("--screenshot-every: must be at least 1");
      options.screenshotEvery = every;
    } else if (arg == "--screenshot-dir") {
      options.screenshotDir = value();
    } else if (arg == "--audio-out") {
      options.audioOut = value();
    } else {
      throw std::invalid_argument(arg + ": unknown option (see --help)");
    }
  }
  if (options.frames && options.seconds) {
    throw std::invalid_argument("--seconds: give either --frames or --seconds, not both");
  }
  if (options.screenshotEvery > 0 && !options.screenshotDir) {
    throw std::invalid_argument("--screenshot-every: needs --screenshot-dir DIR");
  }
  // The reverse of the check above: a folder without an interval would never receive a picture.
  if (options.screenshotDir && options.screenshotEvery == 0) {
    throw std::invalid_argument("--screenshot-dir: needs --screenshot-every N");
  }
  // The run only captures its mix when headless; a window sends the sound to the speakers.
  if (options.audioOut && !options.headless) {
    throw std::invalid_argument("--audio-out: only with --headless (a window plays its sound)");
  }
  if (options.levelFile && options.scene) {
    throw std::invalid_argument("--level-file: plays the game's scenes; not with --scene");
  }
  // Replaying and recording may be combined, which writes the replayed session to a second file.
  if (options.replay && options.record && *options.replay == *options.record) {
    throw std::invalid_argument("--record: would overwrite the script given to --replay");
  }
  return options;
}

}  // namespace rl::app
