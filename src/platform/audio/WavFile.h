#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rl {

/// 16-bit PCM audio as a RIFF WAVE file.
struct WavData {
  int channels = 2;
  int sampleRate = 44100;             ///< frames per second
  std::vector<std::int16_t> samples;  ///< interleaved
};

/// Writes `wav` to `file` so that a failure keeps the file that was there; false with `error`
/// set on failure.
bool WriteWav(const std::filesystem::path& file, const WavData& wav, std::string* error = nullptr);
/// Reads a 16-bit PCM file; nothing, with `error` set, for anything else.
std::optional<WavData> ReadWav(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace rl
