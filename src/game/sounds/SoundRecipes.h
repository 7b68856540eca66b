#pragma once

namespace rl::game {

/// Gives the engine's sound library the recipe of every sound the game plays, under the names
/// that level, scene and prefab files use (docs/sound.md). Called with the behaviours' own
/// registration, before any file is read; calling it again changes nothing.
void RegisterSoundRecipes();

}  // namespace rl::game
