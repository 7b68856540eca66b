#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace rl {

/// Makes one sound from nothing but numbers (see SoundSynth).
using SoundRecipe = SoundClip (*)();

/// Sounds by name, each synthesised the first time it is asked for (a few milliseconds) and kept
/// from then on, so nothing is made on the start-up path. The recipes are the game's content: the
/// game registers them before it reads any file, since a sound field is checked against them
/// when its file is read.
class SoundLibrary {
 public:
  /// Adds `make` as the recipe of `name`; registering the same recipe again changes nothing.
  /// The recipes are one table for the process, as the behaviour actions are.
  static void AddRecipe(std::string_view name, SoundRecipe make);
  /// The clip named `name`, made now if it is not yet; null for a name no recipe has.
  const SoundClip* Get(std::string_view name);
  /// Every name a recipe exists for, in alphabetical order.
  static std::vector<std::string> Names();
  static bool Knows(std::string_view name);

 private:
  std::map<std::string, SoundClip, std::less<>> made_;
};

}  // namespace rl
