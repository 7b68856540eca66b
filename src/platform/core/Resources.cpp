/*
 * Turns asset names into parsed templates and keeps them in a cache for later calls. A name is
 * checked first, then looked up in the cache, and only then is its text taken from the replacement
 * assets or from disk and parsed. The parser is handed this same object, so loading can nest; the
 * stack of names in progress is what stops cycles and overly deep chains. A template enters the
 * cache only once it has parsed completely, so a failed load leaves nothing behind.
 */
#include "platform/core/Resources.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/AssetError.h"
#include "platform/core/JsonText.h"
#include "platform/core/RegularFile.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateParser.h"

namespace rl {

// The base class is initialised before the members, so the message is built while the parameters
// still hold their text; the moves come after. Empty parts are left out: "a.json", "", "speed",
// "too low" gives a.json: field "speed": too low.
AssetError::AssetError(std::string file_, std::string objectPath_, std::string field_,
                       std::string problem_)
    : std::runtime_error([&] {
        std::string message = file_;
        if (!objectPath_.empty()) message += ": object \"" + objectPath_ + "\"";
        if (!field_.empty()) message += ": field \"" + field_ + "\"";
        return message + ": " + problem_;
      }()),
      file(std::move(file_)),
      objectPath(std::move(objectPath_)),
      field(std::move(field_)),
      problem(std::move(problem_)) {}

Resources::Resources(std::filesystem::path assetsDir, const BehaviourRegistry& registry)
    : assetsDir_(std::move(assetsDir)), registry_(registry) {}

std::optional<std::string> Resources::CheckName(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.front() == '/') return "a name is relative to the assets folder, not absolute";
  if (name.find_first_not_of(
          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./") !=
      std::string_view::npos) {
    return "a name may hold only letters, digits, '_', '-', '.' and '/'";
  }
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "a/", start becomes 2, equal to the
  // size, and the empty last segment is refused.
  while (start <= name.size()) {
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view segment = name.substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == "..") {
      return "the name would leave the assets folder";
    }
    start = slash + 1;
  }
  return std::nullopt;
}

// Appends the extension as text, so a dot in the name survives: "a.b" becomes "a.b.json". The name
// is not checked here, and an absolute one would discard the assets folder when joined.
std::filesystem::path Resources::PathOf(std::string_view name) const {
  return assetsDir_ / (std::string(name) + ".json");
}

void Resources::ReplaceFolder(std::string folder,
                              std::map<std::string, AssetText, std::less<>> assets) {
  // The added slash keeps "levels" from matching "levels2/x". It must be set before the erase
  // below, which reads it. A second call drops the earlier replacement.
  replacedFolder_ = std::move(folder) + "/";
  replacement_ = std::move(assets);
  std::erase_if(cache_,
                [&](const auto& entry) { return entry.first.starts_with(replacedFolder_); });
}

// A null result with `replaced` true means the name must not be sought on disk. The pointer lasts
// until the next ReplaceFolder.
const AssetText* Resources::Replacement(std::string_view name, bool& replaced) const {
  replaced = !replacedFolder_.empty() && name.starts_with(replacedFolder_);
  if (!replaced) return nullptr;
  auto it = replacement_.find(name);
  return it == replacement_.end() ? nullptr : &it->second;
}

bool Resources::Exists(std::string_view name) const {
  if (CheckName(name)) return false;
  if (cache_.find(name) != cache_.end()) return true;
  bool replaced = false;
  const AssetText* given = Replacement(name, replaced);
  if (replaced) return given != nullptr;
  // Whatever is there counts: a name taken by a folder or a pipe is a broken asset, reported when
  // it is loaded, not one that silently does not exist.
  std::error_code error;
  return std::filesystem::exists(PathOf(name), error);
}

std::shared_ptr<const Template> Resources::Load(std::string_view name) {
  bool replaced = false;
  const AssetText* given = Replacement(name, replaced);
  const std::string label = given != nullptr ? given->file : std::string(name) + ".json";
  if (auto problem = CheckName(name)) throw AssetError(label, "", "", *problem);
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  if (IsLoading(name)) {
    throw AssetError(label, "", "", "the template includes itself");
  }

  if (replaced && given == nullptr) throw AssetError(label, "", "", "no such asset file");
  const std::string text =
      given != nullptr ? given->text
                       : ReadWholeFile(PathOf(name), label, kMaxFileBytes, "no such asset file");
  // The stack holds only the enclosing templates here, so with 16 in progress the seventeenth is
  // refused.
  if (loading_.size() >= kMaxIncludeDepth) {
    throw AssetError(label, "", "",
                     "templates include one another more than " + std::to_string(kMaxIncludeDepth) +
                         " deep (from " + loading_.front() + ")");
  }
  const nlohmann::json document = ParseJsonText(text, label);

  loading_.emplace_back(name);
  std::shared_ptr<Template> result;
  try {
    result = ReadParsedJson(
        label, [&] { return ParseTemplate(std::string(name), label, document, *this); });
  } catch (...) {
    // Without this, a later attempt at the same name would be reported as including itself.
    loading_.pop_back();
    throw;
  }
  loading_.pop_back();
  cache_.emplace(std::string(name), result);
  return result;
}

bool Resources::IsLoading(std::string_view name) const {
  return std::find(loading_.begin(), loading_.end(), name) != loading_.end();
}

std::size_t Resources::ReleaseUnused() {
  // Releasing one template can free the last holder of another: repeat until nothing changes.
  std::size_t released = 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = cache_.begin(); it != cache_.end();) {
      // A count of 1 means the cache is the sole holder.
      if (it->second.use_count() == 1) {
        it = cache_.erase(it);
        ++released;
        changed = true;
      } else {
        ++it;
      }
    }
  }
  return released;
}

}  // namespace rl
