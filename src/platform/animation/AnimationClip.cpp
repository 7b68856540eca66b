/*
 * Turns JSON text into clips and controllers and refuses bad data while reading, so that sampling
 * can run without checks. The library looks a name up in its own list first; on a miss it reads
 * the file, checks the fields and keeps the finished object for later callers to share. Reading a
 * controller also loads the clips its states name, through the same list of clips. The sampling
 * methods rely on what the parser enforced: key lists that are not empty and times that strictly
 * increase.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/AssetError.h"
#include "platform/core/JsonText.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Resources.h"

namespace rl {

namespace {

using nlohmann::json;

// The second value of the pair tells the caller whether to blend: 0 means the returned key holds
// alone, 1 means that key + 1 exists and t applies. With keys at 0, 0.3 and 0.6 and a time of
// 0.45, the result is the key at 0.3 with t = 0.5. The list must not be empty.
template <class Key>
std::pair<const Key*, float> Bracket(const std::vector<Key>& keys, float time, float& t) {
  // Returns the key at or before `time` and sets t to the share of the way to the next one.
  t = 0.0f;
  if (time <= keys.front().time) return {&keys.front(), 0.0f};
  if (time >= keys.back().time) return {&keys.back(), 0.0f};
  // The two returns above leave a time strictly between the first and the last key, so upper_bound
  // lands neither on begin nor on end and next - 1 is valid.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float value, const Key& key) { return value < key.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  // Strictly increasing times, enforced by ReadKeys, keep this divisor above zero.
  t = (time - a.time) / (b.time - a.time);
  return {&a, 1.0f};
}

/// Reads one asset's JSON text; the label is the file name the errors give.
json ReadDocument(const Resources& resources, const std::string& name, const std::string& label) {
  if (auto problem = Resources::CheckName(name)) throw AssetError(label, "", "", *problem);
  return ParseJsonText(
      ReadWholeFile(resources.PathOf(name), label, Resources::kMaxFileBytes, "no such asset file"),
      label);
}

/// Fails with the file and field at hand.
struct Where {
  // Held by reference, so the label string must outlive every Where built from it.
  const std::string& file;
  std::string field;
  [[noreturn]] void Fail(const std::string& problem) const {
    throw AssetError(file, "", field, problem);
  }
  // Builds the longer path in a new object and leaves this one as it was, so one base serves many
  // fields. root / "bones" / "Hips" gives "bones.Hips", without a leading dot because the root's
  // field is empty.
  Where operator/(const std::string& part) const {
    return Where{file, field.empty() ? part : field + "." + part};
  }
  Where operator[](std::size_t index) const {
    return Where{file, field + "[" + std::to_string(index) + "]"};
  }
};

float ReadNumber(const json& value, const Where& where) {
  if (!value.is_number()) where.Fail("expected a number");
  const std::optional<float> number = FloatFrom(value);
  if (!number) where.Fail(value.dump() + " is too large for a number of a clip");
  return *number;
}

/// [time, x, y, z] with rotations as Euler degrees.
template <class Key>
std::vector<Key> ReadKeys(const json& list, float length, const Where& where) {
  // An empty list is refused because Bracket reads front() and back(); a bone without keys is
  // expressed by leaving the track out.
  if (!list.is_array() || list.empty()) where.Fail("expected a list of keys [time, x, y, z]");
  std::vector<Key> keys;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Where at = where[i];
    const json& entry = list[i];
    if (!entry.is_array() || entry.size() != 4) at.Fail("expected a key [time, x, y, z]");
    Key key;
    key.time = ReadNumber(entry[0], at);
    Vec3 v(ReadNumber(entry[1], at), ReadNumber(entry[2], at), ReadNumber(entry[3], at));
    if (key.time < 0.0f || key.time > length) {
      at.Fail("key time " + std::to_string(key.time) + " is outside the clip (0 to " +
              std::to_string(length) + " seconds)");
    }
    // Equal times fail too, since Bracket divides by the gap between neighbouring keys.
    if (!keys.empty() && key.time <= keys.back().time) at.Fail("key times must increase");
    // Rotations are converted once here, so sampling slerps quaternions and handles no Euler
    // angles.
    if constexpr (std::is_same_v<Key, BoneTrack::RotationKey>) {
      key.value = EulerDegrees(v);
    } else {
      key.value = v;
    }
    keys.push_back(key);
  }
  return keys;
}

std::shared_ptr<AnimationClip> ParseClip(const std::string& name, const std::string& label,
                                         const json& doc) {
  const Where root{label, ""};
  if (!doc.is_object()) root.Fail("expected an object with \"length\" and \"bones\"");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  if (!doc.contains("length")) (root / "length").Fail("missing");
  clip->length = ReadNumber(doc["length"], root / "length");
  // A zero length would break the std::fmod with which Animator wraps looping time.
  if (clip->length <= 0.0f) (root / "length").Fail("must be greater than 0");
  if (!doc.contains("bones") || !doc["bones"].is_object())
    (root / "bones").Fail("expected an object of bone names");
  for (const auto& [boneName, trackData] : doc["bones"].items()) {
    const Where at = root / "bones" / boneName;
    auto role = HumanBoneFromName(boneName);
    if (!role) at.Fail("\"" + boneName + "\" is not a bone name");
    if (!trackData.is_object()) at.Fail("expected {\"rotation\": [...], \"position\": [...]}");
    // The enum value is the index, the same mapping that Track uses. Bones absent from the file
    // keep empty tracks and sample as the caller's fallback.
    BoneTrack& track = clip->tracks[static_cast<std::size_t>(*role)];
    for (const auto& [key, value] : trackData.items()) {
      if (key == "rotation") {
        track.rotations = ReadKeys<BoneTrack::RotationKey>(value, clip->length, at / "rotation");
      } else if (key == "position") {
        track.positions = ReadKeys<BoneTrack::PositionKey>(value, clip->length, at / "position");
      } else {
        (at / key).Fail("unknown track (expected rotation or position)");
      }
    }
  }
  return clip;
}

}  // namespace

Quat AnimationClip::SampleRotation(HumanBone bone, float time, const Quat& fallback) const {
  const auto& keys = Track(bone).rotations;
  if (keys.empty()) return fallback;
  float t = 0.0f;
  auto [key, blend] = Bracket(keys, time, t);
  if (blend == 0.0f) return key->value;
  // key + 1 is valid because Bracket returns a nonzero blend only when a later key exists.
  // glm::slerp takes the shorter arc, so two keys more than 180 degrees apart turn the other way
  // round.
  return glm::slerp(key->value, (key + 1)->value, t);
}

Vec3 AnimationClip::SamplePosition(HumanBone bone, float time, const Vec3& fallback) const {
  const auto& keys = Track(bone).positions;
  if (keys.empty()) return fallback;
  float t = 0.0f;
  auto [key, blend] = Bracket(keys, time, t);
  if (blend == 0.0f) return key->value;
  return Lerp(key->value, (key + 1)->value, t);
}

// Gives the index that transitions store, or -1 when no state has the name. ReadController also
// calls it while the list is still filling, and then it sees just the states read so far.
int AnimatorController::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

// Two requests for one name return the same object. A clip is added after its read has succeeded,
// so a name that failed leaves no entry and is read again on the next request.
std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& name) {
  for (const auto& clip : clips_) {
    if (clip->name == name) return clip;
  }
  const std::string label = name + ".json";
  const std::shared_ptr<AnimationClip> clip = ReadParsedJson(
      label, [&] { return ParseClip(name, label, ReadDocument(resources_, name, label)); });
  clips_.push_back(clip);
  return clip;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(const std::string& name) {
  for (const auto& controller : controllers_) {
    if (controller->name == name) return controller;
  }
  const std::string label = name + ".json";
  auto machine = ReadParsedJson(label, [&] { return ReadController(name, label); });
  controllers_.push_back(machine);
  return machine;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::ReadController(
    const std::string& name, const std::string& label) {
  const json doc = ReadDocument(resources_, name, label);
  const Where root{label, ""};
  if (!doc.is_object()) root.Fail("expected an object with \"states\"");
  auto machine = std::make_shared<AnimatorController>();
  machine->name = name;

  if (doc.contains("parameters")) {
    const Where at = root / "parameters";
    const json& list = doc["parameters"];
    if (!list.is_array()) at.Fail("expected a list of names");
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_string()) at[i].Fail("expected a name");
      machine->parameters.push_back(list[i].get<std::string>());
    }
  }

  if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
    (root / "states").Fail("expected a list of at least one state");
  const json& states = doc["states"];
  for (std::size_t i = 0; i < states.size(); ++i) {
    const Where at = (root / "states")[i];
    const json& s = states[i];
    if (!s.is_object()) at.Fail("expected {\"name\", \"clip\", \"loop\"}");
    AnimatorState state;
    if (!s.contains("name") || !s["name"].is_string()) (at / "name").Fail("expected a name");
    state.name = s["name"].get<std::string>();
    // The name is reserved because the "from" of a transition reads it as a wildcard before
    // looking any state up.
    if (state.name == "Any") (at / "name").Fail("\"Any\" names every state; choose another");
    // Runs before this state is appended, so a hit is an earlier state. Names must be unique
    // because FindState returns the first match, and a second one could not be reached by name.
    if (machine->FindState(state.name) >= 0)
      (at / "name").Fail("a second state named \"" + state.name + "\"");
    if (!s.contains("clip") || !s["clip"].is_string())
      (at / "clip").Fail("expected the asset name of a clip");
    try {
      state.clip = Clip(s["clip"].get<std::string>());
    } catch (const AssetError& e) {
      // The clip's own file is at fault; name the state that uses it as well.
      throw AssetError(e.file, "", e.field,
                       e.problem + " (clip of state \"" + state.name + "\" in " + label + ")");
    }
    if (s.contains("loop")) {
      if (!s["loop"].is_boolean()) (at / "loop").Fail("expected true or false");
      state.loop = s["loop"].get<bool>();
    }
    machine->states.push_back(std::move(state));
  }

  // Read after the states, whatever their order in the file, because "from" and "to" become
  // indices into the finished list.
  if (doc.contains("transitions")) {
    const json& list = doc["transitions"];
    if (!list.is_array()) (root / "transitions").Fail("expected a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Where at = (root / "transitions")[i];
      const json& t = list[i];
      if (!t.is_object()) at.Fail("expected {\"from\", \"to\", \"when\", \"fade\"}");
      AnimatorTransition transition;
      if (!t.contains("from") || !t["from"].is_string()) (at / "from").Fail("expected a state");
      const std::string from = t["from"].get<std::string>();
      // -1 stands for any state here but also for a failed look-up, so the next check tests the
      // text again to tell the two apart.
      transition.from = from == "Any" ? -1 : machine->FindState(from);
      if (from != "Any" && transition.from < 0)
        (at / "from").Fail("no state named \"" + from + "\"");
      if (!t.contains("to") || !t["to"].is_string()) (at / "to").Fail("expected a state");
      transition.to = machine->FindState(t["to"].get<std::string>());
      if (transition.to < 0)
        (at / "to").Fail("no state named \"" + t["to"].get<std::string>() + "\"");
      if (t.contains("when")) {
        if (!t["when"].is_object()) (at / "when").Fail("expected {\"Parameter\": true or false}");
        for (const auto& [parameter, value] : t["when"].items()) {
          if (!value.is_boolean()) (at / "when" / parameter).Fail("expected true or false");
          transition.conditions.emplace_back(parameter, value.get<bool>());
        }
      }
      if (t.contains("atEnd")) {
        if (!t["atEnd"].is_boolean()) (at / "atEnd").Fail("expected true or false");
        transition.atEnd = t["atEnd"].get<bool>();
      }
      // With neither, std::all_of over no conditions would be true and the transition would fire
      // at once.
      if (transition.conditions.empty() && !transition.atEnd)
        at.Fail("a transition needs \"when\" conditions or \"atEnd\"");
      if (t.contains("fade")) {
        transition.fade = ReadNumber(t["fade"], at / "fade");
        if (transition.fade < 0.0f) (at / "fade").Fail("must not be negative");
      }
      machine->transitions.push_back(std::move(transition));
    }
  }
  return machine;
}

}  // namespace rl
