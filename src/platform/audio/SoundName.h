#pragma once

#include <string>

#include "platform/core/Fields.h"

namespace rl {

/// The name of one of the game's sounds in level, scene and prefab data. A name no recipe has
/// fails when the file is read; an empty name means no sound.
struct SoundName {
  std::string name;

  bool Empty() const { return name.empty(); }
};

template <>
struct FieldTraits<SoundName> {
  static void Read(const nlohmann::json& value, SoundName& out, FieldReader& reader);
  static void Copy(const SoundName& source, SoundName& target, const CopyMap&) { target = source; }
  static void Write(const SoundName& value, nlohmann::json& out, FieldWriter& writer);
  /// A choice of the sounds there are, "" (no sound) first.
  static void Describe(FieldDescription& d);
};

}  // namespace rl
