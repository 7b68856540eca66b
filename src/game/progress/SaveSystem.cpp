#include "game/progress/SaveSystem.h"

#include <unistd.h>
#include <vector>

#include "game/progress/PlayerDataFormat.h"
#include "game/progress/SaveFileOps.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/ReplaceFile.h"

namespace rl::game {

namespace {

SaveFileOps* fileOps = nullptr;
SaveFileOps& Ops() {
  return fileOps != nullptr ? *fileOps : DiskFileOps();
}

/// What this run learned about the progress file when it loaded it. A file that exists but could
/// not be read may still hold the player's progress: it is never saved over in the same run.
class ProgressFileGuard final : public FrameSystem {
 public:
  static ProgressFileGuard& Of(Engine& engine) { return engine.GetSystem<ProgressFileGuard>(); }
  std::string refusal;  ///< why this run does not save; empty while it may
};

std::filesystem::path KeptCopyName(const std::filesystem::path& path, int n) {
  std::filesystem::path copy = path;
  copy += ".damaged-" + std::to_string(n);
  return copy;
}

bool Taken(const std::filesystem::path& name) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(name, ignored));
}

/// A damaged copy kept, or why none could be.
struct KeptCopy {
  std::filesystem::path name;  ///< empty when no copy could be kept
  bool before = false;         ///< the same bytes were kept by an earlier run, under `name`
  bool pruned = false;         ///< the copies between the first and the newest made room for it
  std::string why;
};

/// Makes room for one more copy when every name is taken: the first copy (the player's oldest
/// progress) and the newest stay, renamed "-1" and "-2", and the ones between go. A damaged file
/// that keeps coming back would otherwise stop every save once the names ran out.
void PruneKeptCopies(const std::filesystem::path& path) {
  for (int n = 2; n < SaveSystem::kMaximumKeptCopies; ++n) Ops().Remove(KeptCopyName(path, n));
  std::string ignored;
  Ops().Replace(KeptCopyName(path, SaveSystem::kMaximumKeptCopies), KeptCopyName(path, 2), ignored);
}

/// Keeps the bytes of `source` (the progress file, or where its link leads) under the first free
/// name "<file>.damaged-N" beside `path`, unless a copy holds them already.
KeptCopy KeepDamagedCopy(const std::filesystem::path& path, const std::filesystem::path& source) {
  KeptCopy kept;
  int first = 0;
  for (int n = 1; n <= SaveSystem::kMaximumKeptCopies; ++n) {
    const std::filesystem::path name = KeptCopyName(path, n);
    if (!Taken(name)) {
      if (first == 0) first = n;
    } else if (Ops().SameBytes(source, name)) {
      // A damage the game cannot mend (a full disk stops the fresh save) comes back at every
      // start: one copy of it is enough.
      kept.name = name;
      kept.before = true;
      return kept;
    }
  }
  if (first == 0) {
    PruneKeptCopies(path);
    kept.pruned = true;
    first = 3;
  }
  for (int n = first; n <= SaveSystem::kMaximumKeptCopies; ++n) {
    bool exists = false;
    if (Ops().KeepCopy(source, KeptCopyName(path, n), kept.why, exists)) {
      kept.name = KeptCopyName(path, n);
      return kept;
    }
    if (!exists) return kept;
  }
  kept.why = "every name up to \".damaged-" + std::to_string(SaveSystem::kMaximumKeptCopies) +
             "\" was taken while the copy was made";
  return kept;
}

/// Where the progress file's bytes are: the file, or the end of the link standing in its place.
std::filesystem::path ProgressTarget(const std::filesystem::path& path) {
  std::string ignored;
  return LinkTarget(path, ignored).value_or(path);
}

/// Keeps the file as found under a damaged-copy name and logs `problem` with where it went
/// ("; <keptAs> <copy>"). When no copy can be made the run does not save over the file, for the
/// reason `refusal`.
void KeepFileAsFound(Engine& engine, const std::filesystem::path& path, const std::string& problem,
                     const char* keptAs, const char* refusal) {
  const KeptCopy copy = KeepDamagedCopy(path, ProgressTarget(path));
  if (copy.name.empty()) {
    ProgressFileGuard::Of(engine).refusal = refusal;
    engine.GetLog().Write(path.string() + ": " + problem + "; no copy could be kept (" + copy.why +
                          "), so the game does not save over the file");
    return;
  }
  if (copy.pruned) {
    engine.GetLog().Write(path.string() + ": " + std::to_string(SaveSystem::kMaximumKeptCopies) +
                          " damaged copies were kept; the first and the newest stay, as " +
                          KeptCopyName(path, 1).string() + " and " +
                          KeptCopyName(path, 2).string() + ", and the ones between are removed");
  }
  engine.GetLog().Write(path.string() + ": " + problem + "; " + keptAs + " " + copy.name.string() +
                        (copy.before ? " (the same bytes, kept before)" : ""));
}

/// Removes the temporary files of saves that a crash or a kill cut short, beside the file the
/// saves replace. Only the run that holds the data folder does this, so no save in progress
/// loses its file.
void RemoveUnfinishedSaves(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const std::string prefix = target.filename().string() + ".new";
  std::error_code error;
  std::vector<std::filesystem::path> unfinished;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename().string().starts_with(prefix)) unfinished.push_back(it->path());
  }
  for (const auto& file : unfinished) Ops().Remove(file);
}

}  // namespace

void SaveSystem::UseFileOps(SaveFileOps* ops) {
  fileOps = ops;
}

std::optional<PlayerData> SaveSystem::LoadPlayerData(Engine& engine) {
  Log& log = engine.GetLog();
  // Each read judges the file anew: a copy that takes the folder over from another reads it again.
  ProgressFileGuard::Of(engine).refusal.clear();
  const std::filesystem::path path = PathIn(engine.DataDir());
  const std::string label = path.string();
  const bool owner = engine.DataLock().Held();
  if (owner) RemoveUnfinishedSaves(ProgressTarget(path));

  const FileRead file = Ops().ReadFile(path, kMaximumFileSize);
  if (file.missing) {
    log.Write("No game saved!");
    return std::nullopt;
  }
  if (!file.problem.empty()) {
    // The progress may be whole behind a passing fault (permissions, a disk error): the game
    // plays from a fresh record and leaves the file for a later run.
    ProgressFileGuard::Of(engine).refusal =
        "the progress file could not be read at start and is left as it is";
    log.Write(label + ": cannot read the progress file: " + file.problem +
              "; the game plays from a fresh record and does not save over the file");
    return std::nullopt;
  }

  // A file that was read but holds no record is kept beside the new one, never lost.
  const auto damaged = [&](const std::string& problem) -> std::optional<PlayerData> {
    if (owner) {
      KeepFileAsFound(engine, path, problem, "the file is kept as",
                      "the damaged progress file could not be kept and is left as it is");
    } else {
      log.Write(label + ": " + problem);
    }
    return std::nullopt;
  };

  if (file.size > kMaximumFileSize) {
    return damaged("the progress file is " + std::to_string(file.size) +
                   " bytes, too large for a progress record");
  }
  std::size_t end = 0;
  auto decoded = DecodeNrbfObject(file.bytes, &end);
  if (auto* refused = std::get_if<NrbfError>(&decoded)) {
    // Not "Game Loaded": nothing was.
    return damaged("offset " + std::to_string(refused->offset) + ": field \"" + refused->field +
                   "\": " + refused->problem);
  }
  log.Write("Game Loaded");
  auto record = PlayerDataFrom(std::get<NrbfObject>(decoded));
  if (auto* problem = std::get_if<std::string>(&record)) return damaged(*problem);
  if (end < file.bytes.size() && owner) {
    // The record is whole and is used; the bytes after it are not the game's, and the next save
    // would drop them, so the file as found is kept too.
    const std::size_t extra = file.bytes.size() - end;
    KeepFileAsFound(engine, path,
                    std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow") +
                        " the progress record, which is used",
                    "the file as found is kept as",
                    "the progress file holds more than a record and could not be kept");
  }
  return std::get<PlayerData>(record);
}

bool SaveSystem::SavePlayerData(Engine& engine, const PlayerData& playerData) {
  const std::filesystem::path path = PathIn(engine.DataDir());
  Log& log = engine.GetLog();
  if (!engine.DataLock().Held()) {
    log.Write(path.string() + ": game not saved: " + engine.DataLock().Problem());
    return false;
  }
  if (const std::string& refusal = ProgressFileGuard::Of(engine).refusal; !refusal.empty()) {
    log.Write(path.string() + ": game not saved: " + refusal);
    return false;
  }
  // A link in the file's place is the player's choice of where the progress lives: it stays,
  // and the file it leads to is replaced, from a temporary file beside that one.
  std::string linkProblem;
  const std::optional<std::filesystem::path> target = LinkTarget(path, linkProblem);
  if (!target) {
    log.Write(path.string() + ": game not saved, the previous save is kept: " + linkProblem);
    return false;
  }
  const auto bytes = EncodePlayerData(playerData);
  SaveFileOps& ops = Ops();
  // A name of its own for every save: a file left by a save cut short is never written into.
  static unsigned serial = 0;
  std::filesystem::path temporary;
  std::string why;
  bool written = false;
  bool taken = false;
  for (int attempt = 0; attempt < 8 && !written; ++attempt) {
    temporary = *target;
    temporary += ".new-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    taken = false;
    written = ops.WriteFile(temporary, bytes, why, &taken);
    if (!written && !taken) break;
  }
  if (!written) {
    if (!taken) ops.Remove(temporary);  // a name that was taken holds someone else's file
    log.Write(path.string() + ": game not saved, the previous save is kept: " + why);
    return false;
  }
  if (!ops.Replace(temporary, *target, why)) {
    ops.Remove(temporary);
    log.Write(path.string() + ": game not saved, the previous save is kept: " + why);
    return false;
  }
  log.Write("Game Saved");
  engine.OnDataWritten().Raise(path);
  return true;
}

void SaveSystem::DeleteCurrentSave(Engine& engine) {
  Ops().Remove(PathIn(engine.DataDir()));
  engine.GetLog().Write("Save DELETED");
}

}  // namespace rl::game
