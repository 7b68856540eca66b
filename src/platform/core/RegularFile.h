#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace rl {

/// What reading a file gave: its bytes, or why there are none.
struct FileContents {
  std::string bytes;
  std::uintmax_t size = 0;  ///< the file's whole size, more than `bytes` holds when over the limit
  std::string problem;      ///< empty when the bytes were read
  bool missing = false;     ///< no file of that name: the one case where nothing is at stake
};

/// Reads a regular file of at most `limit` bytes; a larger one is left unread, `size` saying how
/// large it is.
/// Anything else in its place (a folder, a named pipe, a device) is refused before a byte is
/// read, and is opened, if at all, without waiting on it: a pipe with no writer, or a device
/// that never ends, would otherwise hang the game or fill its memory.
FileContents ReadRegularFile(const std::filesystem::path& path, std::uintmax_t limit);

/// Reads the whole of a regular file of at most `limit` bytes for a loader, or throws
/// AssetError naming `label` and what was wrong; `missing` is the problem a missing file gives.
std::string ReadWholeFile(const std::filesystem::path& path, const std::string& label,
                          std::uintmax_t limit, const std::string& missing);

/// Opens a regular file for appending, creating it when there is none, with the same care as
/// ReadRegularFile (a pipe in its place would block the open until a reader comes). Returns the
/// descriptor, or -1 with `problem` set.
int OpenToAppend(const std::filesystem::path& path, std::string& problem);

/// "16 MiB", "64 KiB", "200 bytes": a limit as the messages give it.
std::string SizeText(std::uintmax_t bytes);

}  // namespace rl
