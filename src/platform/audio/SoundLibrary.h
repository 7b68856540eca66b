#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace rl {

/// The game's sounds by name, each synthesised the first time it is asked for (a few
/// milliseconds) and kept from then on, so nothing is made on the start-up path.
class SoundLibrary {
 public:
  /// The clip named `name`, made now if it is not yet; null for a name no recipe has.
  const SoundClip* Get(std::string_view name);
  /// Every name a recipe exists for, in alphabetical order.
  static std::vector<std::string> Names();
  static bool Knows(std::string_view name);

 private:
  std::map<std::string, SoundClip, std::less<>> made_;
};

}  // namespace rl
