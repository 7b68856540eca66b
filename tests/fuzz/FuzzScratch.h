#pragma once

// A scratch folder for the fuzz targets whose loaders read files: one per target and process, in
// memory (/dev/shm) where there is one, so that a million runs do not wear a disk.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace rl::fuzz {

inline std::filesystem::path ScratchDir(const char* target) {
  std::error_code error;
  std::filesystem::path base = "/dev/shm";
  if (!std::filesystem::is_directory(base, error)) base = std::filesystem::temp_directory_path();
  const std::filesystem::path dir =
      base / ("rescue-line-fuzz-" + std::string(target) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir, error);
  // Removed when the run ends (libFuzzer ends a timed run with exit).
  static std::filesystem::path made;
  made = dir;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  });
  return dir;
}

inline void WriteBytes(const std::filesystem::path& file, const std::uint8_t* data,
                       std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
}

}  // namespace rl::fuzz
