/*
 * Keeps one process-wide table of recipes and, in each library, the clips made from them; Get
 * looks among the made clips first and runs a recipe only on a miss.
 */
#include "platform/audio/SoundLibrary.h"

#include "platform/core/Assert.h"

namespace rl {

namespace {

// Built on the first call, so a recipe can be registered even during static initialisation.
std::map<std::string, SoundRecipe, std::less<>>& Recipes() {
  static std::map<std::string, SoundRecipe, std::less<>> recipes;
  return recipes;
}

SoundRecipe FindRecipe(std::string_view name) {
  const auto it = Recipes().find(name);
  return it == Recipes().end() ? nullptr : it->second;
}

}  // namespace

void SoundLibrary::AddRecipe(std::string_view name, SoundRecipe make) {
  RL_ASSERT(make != nullptr, "a sound recipe must make something");
  auto [it, added] = Recipes().emplace(std::string(name), make);
  RL_ASSERT(added || it->second == make, "two different recipes for one sound name");
}

const SoundClip* SoundLibrary::Get(std::string_view name) {
  if (auto it = made_.find(name); it != made_.end()) return &it->second;
  const SoundRecipe make = FindRecipe(name);
  if (make == nullptr) return nullptr;
  // Map entries do not move when others are added, so the returned pointer stays good for the
  // library's lifetime; voices hold on to it.
  return &made_.emplace(std::string(name), make()).first->second;
}

std::vector<std::string> SoundLibrary::Names() {
  std::vector<std::string> names;
  names.reserve(Recipes().size());
  for (const auto& [name, make] : Recipes()) names.push_back(name);
  return names;
}

bool SoundLibrary::Knows(std::string_view name) {
  return FindRecipe(name) != nullptr;
}

}  // namespace rl
