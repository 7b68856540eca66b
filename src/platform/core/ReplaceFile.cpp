/*
 * Has new content written to a neighbouring file and renames that over the target only once
 * writing succeeded; ReplaceFileWith merely supplies a writer for bytes in memory.
 */
#include "platform/core/ReplaceFile.h"

#include <fstream>

namespace rl {

bool ReplaceFile(const std::filesystem::path& file,
                 const std::function<bool(const std::filesystem::path& partial)>& write,
                 std::string* error) {
  const std::filesystem::path partial = file.string() + ".part";
  std::error_code ec;
  if (!write(partial)) {
    if (error) *error = "cannot write " + partial.string();
    std::filesystem::remove(partial, ec);
    return false;
  }
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    // The message is built before the removal below, which reuses `ec` and would overwrite the
    // reason.
    if (error) *error = "cannot write " + file.string() + ": " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

bool ReplaceFileWith(const std::filesystem::path& file, const std::string& bytes,
                     std::string* error) {
  return ReplaceFile(
      file,
      [&](const std::filesystem::path& partial) {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Flushing first makes errors of buffered data, such as a full disk, show in the stream
        // state returned here.
        out.flush();
        return static_cast<bool>(out);
      },
      error);
}

}  // namespace rl
