#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TemplateRef.h"

namespace rl {

class BehaviourRegistry;

/// An asset given as text instead of a file under the assets folder: a level from elsewhere, or
/// one being edited. `file` names it in messages.
struct AssetText {
  std::string file;
  std::string text;
};

/// Templates and scenes are asset files under the assets folder, loaded by name
/// ("levels/AccidentLevel1" is assets/levels/AccidentLevel1.json). Loaded templates stay cached
/// until ReleaseUnused finds nothing else holding them.
class Resources {
 public:
  Resources(std::filesystem::path assetsDir, const BehaviourRegistry& registry);

  /// Loads (or returns the cached) template; throws AssetError for a missing or bad file.
  std::shared_ptr<const Template> Load(std::string_view name);
  /// Whether something of this name is in the assets, without loading it.
  bool Exists(std::string_view name) const;
  /// From now on every name under `folder` ("levels") is one of `assets` (by name,
  /// "levels/AccidentLevel1") or none: the folder's own files are left unread, so a level given
  /// from elsewhere is played alone. Drops what was cached from the folder.
  void ReplaceFolder(std::string folder, std::map<std::string, AssetText, std::less<>> assets);
  /// Drops every cached template that nothing else references; returns how many.
  std::size_t ReleaseUnused();
  std::size_t CachedCount() const { return cache_.size(); }
  /// Whether the template is being loaded right now (a template that names itself).
  bool IsLoading(std::string_view name) const;
  const std::filesystem::path& AssetsDir() const { return assetsDir_; }
  const BehaviourRegistry& Registry() const { return registry_; }

  /// Why a name is not acceptable (empty, absolute, "..", characters outside
  /// letters, digits, '_', '-', '.' and '/'), or nothing when it is.
  static std::optional<std::string> CheckName(std::string_view name);
  std::filesystem::path PathOf(std::string_view name) const;

  /// Templates that include templates that include templates...: a chain longer than this is
  /// refused, as every level of it deepens the copied hierarchy.
  static constexpr std::size_t kMaxIncludeDepth = 16;
  /// An asset file larger than this is refused unread: the largest the game ships is 30 KiB.
  static constexpr std::uintmax_t kMaxFileBytes = 16 * 1024 * 1024;

 private:
  std::filesystem::path assetsDir_;
  const BehaviourRegistry& registry_;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache_;
  std::vector<std::string> loading_;  ///< names being loaded, outermost first: finds cycles
  /// What ReplaceFolder gave: the folder with its trailing '/', and its assets.
  std::string replacedFolder_;
  std::map<std::string, AssetText, std::less<>> replacement_;
  /// The replacement's asset of this name, or null when the name is not in the replaced folder.
  const AssetText* Replacement(std::string_view name, bool& replaced) const;
};

}  // namespace rl
