/*
 * Reads, writes and replays input recordings. Parsing checks each field in turn and throws an
 * AssetError naming the place, so a script that comes out has a usable screen size and events in
 * frame order. ApplyFrame relies on both: it walks the events with one index and scales positions
 * by the screen size. ApplyScriptEvent is the one way into the engine for live and replayed events
 * alike, except that a tap must first be split by the player into a press and a later release.
 */
#include "platform/host/InputScript.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/AssetError.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/RegularFile.h"
#include "platform/core/ReplaceFile.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace rl {

namespace {

using Json = nlohmann::json;

// Used in both directions, by ParseDocument to read names and by ToJson to write them. A new type
// needs its row here, and also a case in ApplyScriptEvent and a place in the message that lists
// the types.
constexpr std::pair<const char*, ScriptEvent::Type> kTypes[] = {
    {"pointerDown", ScriptEvent::Type::PointerDown},
    {"pointerMove", ScriptEvent::Type::PointerMove},
    {"pointerUp", ScriptEvent::Type::PointerUp},
    {"tap", ScriptEvent::Type::Tap},
    {"keyDown", ScriptEvent::Type::KeyDown},
    {"keyUp", ScriptEvent::Type::KeyUp},
    {"pause", ScriptEvent::Type::Pause},
    {"resume", ScriptEvent::Type::Resume}};
constexpr std::pair<const char*, Key> kKeys[] = {
    {"Space", Key::Space}, {"Escape", Key::Escape}, {"Enter", Key::Enter}};

template <class E, std::size_t N>
const char* NameOf(const std::pair<const char*, E> (&table)[N], E value) {
  for (const auto& [name, v] : table) {
    if (v == value) return name;
  }
  // Reached only by a value without a row in the table. Parsing would refuse "?" as an unknown
  // name.
  return "?";
}

bool IsPointer(ScriptEvent::Type t) {
  return t == ScriptEvent::Type::PointerDown || t == ScriptEvent::Type::PointerMove ||
         t == ScriptEvent::Type::PointerUp;
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& file) {
  return ReadParsedJson(file, [&] { return ParseDocument(ParseJsonText(text, file), file); });
}

InputScript InputScript::ParseDocument(const nlohmann::json& root, const std::string& file) {
  // Always throws, and the checks below count on it: they go on to use the value just tested
  // without an else.
  const auto fail = [&](const std::string& where, const std::string& field,
                        const std::string& what) -> void {
    throw AssetError(file, where, field, what);
  };
  if (!root.is_object()) fail("", "", "expected an object with version, screen and events");
  if (!root.contains("version") || !root["version"].is_number_integer()) {
    fail("", "version", "expected a whole number");
  }
  // IntegerFrom gives an empty optional for a number that does not fit an int. An empty optional
  // differs from any version, so this one test refuses it too.
  if (IntegerFrom<int>(root["version"]) != kVersion) {
    fail("", "version",
         "unsupported version " + root["version"].dump() + " (expected " +
             std::to_string(kVersion) + ")");
  }
  InputScript script;
  const auto readVec2 = [&](const Json& v, const std::string& where, const char* field) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      fail(where, field, "expected a list of two numbers");
    }
    const std::optional<float> x = FloatFrom(v[0]);
    const std::optional<float> y = FloatFrom(v[1]);
    if (!x || !y) fail(where, field, v.dump() + ": a number is too large for a pixel position");
    return Vec2(*x, *y);
  };
  if (!root.contains("screen")) fail("", "screen", "missing (the [width, height] in pixels)");
  script.screenSize = readVec2(root["screen"], "", "screen");
  // ApplyFrame divides by this size, so a zero must not get through.
  if (!(script.screenSize.x >= 1.0f && script.screenSize.y >= 1.0f)) {
    fail("", "screen", "width and height must be at least 1 pixel");
  }
  if (root.contains("frameSeconds")) {
    const Json& times = root["frameSeconds"];
    if (!times.is_array()) fail("", "frameSeconds", "expected a list of seconds");
    for (std::size_t i = 0; i < times.size(); ++i) {
      // An entry that yields no float becomes 0, which the range test refuses, so both kinds of
      // bad entry share one message.
      const float t = FloatFrom(times[i]).value_or(0.0f);
      if (!(t > 0.0f && t <= 1.0f)) {
        fail("", "frameSeconds[" + std::to_string(i) + "]",
             "expected seconds above 0 and at most 1");
      }
      script.frameSeconds.push_back(t);
    }
  }
  if (root.contains("wallClock")) {
    const Json& clock = root["wallClock"];
    if (!clock.is_number_integer()) {
      fail("", "wallClock", "expected whole seconds since 1970-01-01 UTC");
    }
    const std::optional<std::int64_t> seconds = IntegerFrom<std::int64_t>(clock);
    if (!seconds || *seconds < 0 || *seconds > kMaxWallClock) {
      fail("", "wallClock",
           clock.dump() + " is outside 0 to " + std::to_string(kMaxWallClock) +
               " (1970-01-01 to 2200-01-01 in whole seconds)");
    }
    script.wallClock = *seconds;
  }
  if (root.contains("seed")) {
    // The JSON library stores whole numbers from 0 up as unsigned, so this refuses negatives and
    // fractions while the full 64-bit range stays open to seeds.
    if (!root["seed"].is_number_unsigned()) fail("", "seed", "expected a whole number from 0");
    script.seed = root["seed"].get<std::uint64_t>();
  }
  if (!root.contains("events") || !root["events"].is_array()) fail("", "events", "expected a list");
  // Starts at the lowest frame allowed. Equal frames pass, so 3, 3, 5 is accepted and keeps its
  // order within frame 3, while 3, 2 is refused.
  std::int64_t previous = 1;
  const Json& events = root["events"];
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::string where = "events[" + std::to_string(i) + "]";
    const Json& e = events[i];
    if (!e.is_object()) fail(where, "", "expected an object");
    ScriptEvent event;
    if (!e.contains("frame") || !e["frame"].is_number_integer()) {
      fail(where, "frame", "expected a whole number");
    }
    const std::optional<std::int64_t> frame = IntegerFrom<std::int64_t>(e["frame"]);
    if (!frame || *frame < 1 || *frame > kMaxFrame) {
      fail(where, "frame",
           e["frame"].dump() + " is outside 1 to " + std::to_string(kMaxFrame) +
               " (frames count from 1; the last is a day at 60 frames a second)");
    }
    event.frame = *frame;
    if (event.frame < previous) {
      fail(where, "frame",
           "frame " + std::to_string(event.frame) + " comes after frame " +
               std::to_string(previous) + ": events must be in frame order");
    }
    previous = event.frame;
    if (!e.contains("type") || !e["type"].is_string()) fail(where, "type", "expected a string");
    const std::string type = e["type"].get<std::string>();
    bool known = false;
    for (const auto& [name, value] : kTypes) {
      if (type == name) {
        event.type = value;
        known = true;
      }
    }
    if (!known) {
      fail(where, "type",
           "unknown type \"" + type +
               "\" (expected pointerDown, pointerMove, pointerUp, tap, keyDown, keyUp, pause or "
               "resume)");
    }
    // Each type requires only its own fields. Pause and resume need none beyond frame and type,
    // and fields that a type does not use are ignored.
    if (IsPointer(event.type)) {
      if (!e.contains("position")) fail(where, "position", "missing");
      event.position = readVec2(e["position"], where, "position");
      if (e.contains("device")) {
        const Json& d = e["device"];
        // Compared as JSON values, so a device that is not a string matches neither name and ends
        // in the same error.
        if (d == "mouse") {
          event.device = ScriptEvent::Device::Mouse;
        } else if (d == "touch") {
          event.device = ScriptEvent::Device::Touch;
        } else {
          fail(where, "device", "expected \"mouse\" or \"touch\"");
        }
      }
      if (e.contains("finger")) {
        const std::optional<int> finger = IntegerFrom<int>(e["finger"]);
        if (!finger || *finger < 0) fail(where, "finger", "expected a whole number from 0");
        event.finger = *finger;
      }
    } else if (event.type == ScriptEvent::Type::Tap) {
      if (!e.contains("element") || !e["element"].is_string() ||
          e["element"].get<std::string>().empty()) {
        fail(where, "element", "expected the name of a user-interface element");
      }
      event.element = e["element"].get<std::string>();
    } else if (event.type == ScriptEvent::Type::KeyDown || event.type == ScriptEvent::Type::KeyUp) {
      if (!e.contains("key") || !e["key"].is_string()) fail(where, "key", "expected a key name");
      const std::string key = e["key"].get<std::string>();
      bool found = false;
      for (const auto& [name, value] : kKeys) {
        if (key == name) {
          event.key = value;
          found = true;
        }
      }
      if (!found)
        fail(where, "key", "unknown key \"" + key + "\" (expected Space, Escape or Enter)");
    }
    script.events.push_back(std::move(event));
  }
  return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
  return Parse(ReadWholeFile(file, file.string(), kMaxFileBytes, "cannot open the input script"),
               file.string());
}

std::string InputScript::ToJson() const {
  // One event per line keeps recorded files readable and their diffs small.
  std::string out = "{\"version\": " + std::to_string(kVersion) +
                    ", \"screen\": " + Json::array({screenSize.x, screenSize.y}).dump() +
                    ", \"wallClock\": " + std::to_string(wallClock) +
                    (seed ? ", \"seed\": " + std::to_string(*seed) : std::string()) +
                    ", \"events\": [";
  // Each event is dumped from a JSON object, whose keys come out in alphabetical order: a mouse
  // press reads device, frame, position, type. That keeps the lines of repeated recordings alike.
  for (std::size_t i = 0; i < events.size(); ++i) {
    const ScriptEvent& e = events[i];
    Json j = Json::object();
    j["frame"] = e.frame;
    j["type"] = NameOf(kTypes, e.type);
    if (IsPointer(e.type)) {
      j["position"] = Json::array({e.position.x, e.position.y});
      j["device"] = e.device == ScriptEvent::Device::Touch ? "touch" : "mouse";
      // Written for touches only; a mouse event read back takes the default finger.
      if (e.device == ScriptEvent::Device::Touch) j["finger"] = e.finger;
    } else if (e.type == ScriptEvent::Type::Tap) {
      j["element"] = e.element;
    } else if (e.type == ScriptEvent::Type::KeyDown || e.type == ScriptEvent::Type::KeyUp) {
      j["key"] = NameOf(kKeys, e.key);
    }
    out += (i ? ",\n  " : "\n  ") + j.dump();
  }
  out += events.empty() ? "]" : "\n]";
  // Left out when empty, as the seed is when unset; ParseDocument treats both as optional.
  if (!frameSeconds.empty()) {
    // Nine significant digits bring every float back bit for bit.
    out += ",\n\"frameSeconds\": [";
    char number[32];
    for (std::size_t i = 0; i < frameSeconds.size(); ++i) {
      // No separator before the first number, a comma between numbers, and a new line before every
      // tenth: entries 0 to 9 share a line and entry 10 starts the next. The longest separator and
      // number together fit well within the 32 characters.
      std::snprintf(number, sizeof number, "%s%.9g", i ? (i % 10 ? ", " : ",\n  ") : "",
                    static_cast<double>(frameSeconds[i]));
      out += number;
    }
    out += "]";
  }
  out += "}\n";
  return out;
}

bool InputScript::Save(const std::filesystem::path& file, std::string* error) const {
  return ReplaceFileWith(file, ToJson(), error);
}

// Translates one event and queues it on Input. Position, finger and key are copied whatever the
// type, and `e.type` is set in each case that reaches the Push at the end.
void ApplyScriptEvent(Engine& engine, const ScriptEvent& event) {
  Input& input = engine.GetSystem<Input>();
  InputEvent e;
  e.position = event.position;
  e.fingerId = event.finger;
  e.key = event.key;
  const bool touch = event.device == ScriptEvent::Device::Touch;
  switch (event.type) {
    case ScriptEvent::Type::PointerDown:
      e.type = touch ? InputEvent::Type::TouchDown : InputEvent::Type::PointerDown;
      break;
    case ScriptEvent::Type::PointerMove:
      e.type = touch ? InputEvent::Type::TouchMove : InputEvent::Type::PointerMove;
      break;
    case ScriptEvent::Type::PointerUp:
      e.type = touch ? InputEvent::Type::TouchUp : InputEvent::Type::PointerUp;
      break;
    case ScriptEvent::Type::KeyDown:
      e.type = InputEvent::Type::KeyDown;
      break;
    case ScriptEvent::Type::KeyUp:
      e.type = InputEvent::Type::KeyUp;
      break;
    case ScriptEvent::Type::Pause:
      // Pausing is a state of the engine and not input, so pause and resume return without
      // queueing anything.
      engine.SetApplicationPaused(true);
      return;
    case ScriptEvent::Type::Resume:
      engine.SetApplicationPaused(false);
      return;
    case ScriptEvent::Type::Tap:
      return;  // the player turns taps into a press and a release
  }
  input.Push(e);
}

InputScriptPlayer::InputScriptPlayer(InputScript script, std::string file)
    : script_(std::move(script)), file_(std::move(file)) {}

std::int64_t InputScriptPlayer::LastFrame() const {
  // Looks at all events because the last one need not end last: a tap on frame 60 followed by a
  // pause on frame 60 gives 61, as the tap's release comes a frame later. An empty script gives 0.
  std::int64_t last = 0;
  for (const ScriptEvent& e : script_.events) {
    last = std::max(last, e.type == ScriptEvent::Type::Tap ? e.frame + 1 : e.frame);
  }
  return last;
}

// Call with rising frame numbers: `next_` only moves forward. Events of frames that were passed
// over are not lost, since the test is "at or before" and they play on the next call.
void InputScriptPlayer::ApplyFrame(Engine& engine, std::int64_t frame, Vec2 screenSize) {
  // Releases owed by earlier taps go first. With taps on frames 10 and 11, frame 11 first releases
  // the old press and then makes the new one, so the two never overlap.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->frame <= frame) {
      ApplyScriptEvent(engine, *it);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Fits recorded positions to the present screen. A script made at 1080 x 1920 and played at 540
  // x 960 has a scale of 0.5, so (200, 800) becomes (100, 400).
  const Vec2 scale = screenSize / script_.screenSize;
  while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
    ScriptEvent e = script_.events[next_++];
    if (e.type == ScriptEvent::Type::Tap) {
      const UiSystem* ui =
          engine.ActiveScene() ? engine.ActiveScene()->FindSystem<UiSystem>() : nullptr;
      // The element is looked up when the tap falls due, before this frame runs, so it has to be
      // there already from the frame before.
      const RectTransform* element = ui ? ui->FindElement(e.element) : nullptr;
      if (!element) {
        throw std::runtime_error(file_ + ": frame " + std::to_string(e.frame) + ": tap on \"" +
                                 e.element +
                                 "\", but no visible user-interface element has that name");
      }
      ScriptEvent press;
      press.frame = e.frame;
      press.type = ScriptEvent::Type::PointerDown;
      // Taken from the element's present rectangle, so it is already in this screen's pixels and
      // must not be scaled.
      press.position = element->ScreenRect().Center();
      ApplyScriptEvent(engine, press);
      // Copies the press, position included, so the release lands on the same spot even if the
      // element has moved by then.
      ScriptEvent release = press;
      release.type = ScriptEvent::Type::PointerUp;
      release.frame = e.frame + 1;
      // Kept for the next frame, so that the engine runs one frame with the pointer down in
      // between.
      pending_.push_back(release);
      continue;
    }
    e.position *= scale;
    ApplyScriptEvent(engine, e);
  }
}

}  // namespace rl
