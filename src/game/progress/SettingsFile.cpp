/*
 * Loads and saves the player's switches as a small text file in the data folder; Load answers a
 * failed check with defaults, and Save writes only while this run holds the folder's lock.
 */
#include "game/progress/SettingsFile.h"

#include <string>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/RegularFile.h"
#include "platform/core/ReplaceFile.h"

namespace rl::game {

std::filesystem::path SettingsFile::PathIn(const std::filesystem::path& dataDir) {
  return dataDir / kFileName;
}

PlayerSettings SettingsFile::Load(Engine& engine) {
  const std::filesystem::path path = PathIn(engine.DataDir());
  const std::string label = path.string() + ": ";
  Log& log = engine.GetLog();
  std::error_code ec;
  // Links are followed, so a dangling one counts as not found. A failed query throws nothing and
  // lands in the "not a file" branch below, which writes nothing.
  const auto type = std::filesystem::status(path, ec).type();
  if (type == std::filesystem::file_type::not_found) {
    // The result is ignored: without the lock nothing is written, yet the defaults still apply.
    Save(engine, PlayerSettings{});
    return {};
  }
  if (type != std::filesystem::file_type::regular) {
    log.Write(label + "not a file; using the default settings");
    return {};
  }
  const FileContents file = ReadRegularFile(path, kMaxBytes);
  if (!file.problem.empty()) {
    log.Write(label + "cannot be read: " + file.problem + "; using the default settings");
    return {};
  }
  // Exactly 65536 bytes still pass; 65537 give the defaults before any parsing.
  if (file.size > kMaxBytes) {
    log.Write(label + "larger than " + SizeText(kMaxBytes) +
              ", not a settings file; using the default settings");
    return {};
  }
  std::vector<std::string> problems;
  const PlayerSettings settings = ParseSettings(file.bytes, problems);
  for (const std::string& problem : problems) log.Write(label + problem);
  return settings;
}

bool SettingsFile::Save(Engine& engine, const PlayerSettings& settings) {
  const std::filesystem::path path = PathIn(engine.DataDir());
  if (!engine.DataLock().Held()) {
    engine.GetLog().Write(path.string() + ": settings not saved: " + engine.DataLock().Problem());
    return false;
  }
  std::string why;
  if (!ReplaceFileWith(path, FormatSettings(settings), &why)) {
    engine.GetLog().Write(path.string() +
                          ": settings not saved, the previous file is kept: " + why);
    return false;
  }
  // Raised only once the replacement succeeded, so a failed save announces nothing.
  engine.OnDataWritten().Raise(path);
  return true;
}

}  // namespace rl::game
